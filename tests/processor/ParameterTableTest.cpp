/*
 * Checks the table that gives each parameter its index, ID, name, range and default. Sampled rows
 * are compared field by field with literal values, one pass over the whole table checks what must
 * hold at every index, and a last test ties the named index constants to the IDs they stand for. A
 * table is empty of use until buildParameterTable() has run, so each test works on one that is
 * already built. A change to an entry's position, text or range has to be made in these expected
 * values too.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "processor/ParameterTable.h"

namespace
{
// One expected entry. Rows are filled by position, and the last three fields are all floats, so a
// swapped end, interval or default still compiles. Start and skew have no field because the test
// expects 0 and 1 for every row.
struct TableRow
{
    // Used in both directions: to fetch the entry, and as the result expected when its ID is
    // looked up.
    int index;
    const char* id;
    // Compared character for character, so the trailing space in "Mod1 Type " counts.
    const char* name;
    // The highest real value, not a number of choices: an end of 24 with interval 1 gives 25
    // positions.
    float end;
    // Zero means a continuous range: index 292 can take any value from 0 to 3, not just whole
    // ones.
    float interval;
    // In real units, so the transpose has 12 here and not 0.5. It is the stored value before
    // snapping: 0.63 for acid_velo lies between grid points, the nearest being 81/128, about
    // 0.633.
    float def;
};

class ParameterTableTest : public ::testing::TestWithParam<TableRow>
{
protected:
    static const ParameterTable& table()
    {
        // Built on the first call and then shared by all the rows, so the whole table is not
        // rebuilt for each one. The lambda lets the non-const build step run before the result
        // becomes const.
        static const ParameterTable t = []
        {
            ParameterTable built;
            built.buildParameterTable();
            return built;
        }();
        return t;
    }
};

TEST_P (ParameterTableTest, EntryMatches)
{
    const auto& row = GetParam();
    const auto& t = table();
    EXPECT_EQ (t.getParameterId (row.index), juce::String (row.id));
    EXPECT_EQ (t.getParameterName (row.index), juce::String (row.name));
    const auto range = t.getParameterRange (row.index);
    EXPECT_FLOAT_EQ (range.start, 0.0f);
    EXPECT_FLOAT_EQ (range.end, row.end);
    EXPECT_FLOAT_EQ (range.interval, row.interval);
    // A skew of 1 makes the mapping linear, so a normalised 0.5 is the middle of the range: 12 of
    // 24.
    EXPECT_FLOAT_EQ (range.skew, 1.0f);
    EXPECT_FLOAT_EQ (t.getParameterDefault (row.index), row.def);
    // Looks the entry up the other way, from ID to index. A second entry with the same ID earlier
    // in the table could make this fail even though the row itself is right.
    EXPECT_EQ (t.indexOf (row.id), row.index);
}

// A power of two, so the step is exact in a float and 128 of them make exactly 1.
constexpr float v = 1.0f / 128.0f;

// Family starts and ends, and every odd entry of the table.
INSTANTIATE_TEST_SUITE_P (Entries, ParameterTableTest, ::testing::Values (
    TableRow { 0, "seqtype", "Seq Type", 4, 1, 0 },
    TableRow { 1, "acid_pitch_step1", "Acid Pitch1", 12, 1, 0 },
    TableRow { 16, "acid_pitch_step16", "Acid Pitch16", 12, 1, 0 },
    TableRow { 17, "acid_oct_step1", "Acid Oct1", 4, 1, 2 },
    TableRow { 80, "acid_onoff_step16", "Acid OnOff16", 1, 1, 1 },
    TableRow { 96, "acid_lock_step16", "Acid Lock16", 1, 1, 0 },
    TableRow { 100, "acid_velo", "Acid Velo", 1, v, 0.63f },
    TableRow { 102, "acid_acclevel", "Acid Acc Lev", 1, 0, 0.5f },
    TableRow { 103, "dark_pitch_step1", "Dark Pitch1", 60, 1, 0 },
    TableRow { 125, "dark_button1_step7", "Dark Button1_7", 2, 1, 0 },
    TableRow { 150, "dark_button2_step16", "Dark Button2_16", 2, 1, 0 },
    TableRow { 152, "dark_direction2", "Dark Direction2", 2, 1, 0 },
    TableRow { 153, "dark_transp1", "Dark Transp1", 2, 1, 1 },
    TableRow { 159, "dark_resync", "Dark ReSync", 1, 1, 0 },
    TableRow { 160, "m5816_pitch_step1", "M5816 Pitch1", 12, 1, 0 },
    TableRow { 207, "m5816_velo_step16", "M5816 Velo16", 1, 0, 0.75f },
    TableRow { 287, "m5816_lock_step16", "M5816 Lock16", 1, 1, 0 },
    TableRow { 288, "m5816_direction", "M5816 Direction1", 4, 1, 0 },
    TableRow { 292, "m5816_repeatdiv", "M5816 RepeatDiv", 3, 0, 0 },
    TableRow { 294, "m5816_resync", "M5816 ReSync", 1, 1, 0 },
    TableRow { 295, "step16_pitch_step1", "Step16 Pitch1", 12, 1, 0 },
    TableRow { 363, "step16_repeatprob", "Step16 Repeat Prob", 1, 0, 1 },
    TableRow { 365, "step16_resync", "Step16 ReSync", 1, 1, 0 },
    TableRow { 366, "hexa_pitch_step0", "Hexa Pitch0", 12, 1, 0 },
    TableRow { 372, "hexa_pitch_step6", "Hexa Pitch6", 12, 1, 0 },
    TableRow { 378, "hexa_step0behave1", "Hexa Step 0 Behave1", 1, 0, 0.5f },
    TableRow { 386, "hexa_knobrange2", "Hexa KnobRange2", 1, 0, 0 },
    TableRow { 387, "hexa_knobrange3", "Hexa KnobRange3", 1, 0, 1 },
    TableRow { 394, "hexa_prob1", "Hexa Prob", 1, 0, 1 },
    TableRow { 396, "mod_onoff2", "Mod2 OnOff", 1, 1, 1 },
    TableRow { 397, "mod_typemenu1", "Mod1 Type ", 2, 1, 0 },
    TableRow { 398, "mod_typemenu2", "Mod2 Type", 2, 1, 0 },
    TableRow { 402, "mod_lfo1_rate", "LFO1 Rate", 1, 0, 0.3f },
    TableRow { 408, "mod_lfo2_phase", "LFO2 Phase", 1, 0, 0 },
    TableRow { 427, "mod_stepseq1_step16", "Step SEQ1 Step16", 1, 0, 0 },
    TableRow { 429, "mod_stepseq2_spd", "Step SEQ2 Speed", 19, 1, 7 },
    TableRow { 451, "mod_gridseq1_offvalue", "Grid SEQ1 OffVal", 1, 0, 0 },
    TableRow { 488, "mod_gridseq2_step16", "Grid SEQ2 Step16", 1, 0, 0 },
    TableRow { 489, "modmatrix1_source", "ModMtrx1 Source", 1, 1, 0 },
    TableRow { 493, "modmatrix1_target_cc", "ModMtrx1 Target CC", 127, 1, 0 },
    TableRow { 506, "modmatrix3_depth", "ModMtrx3 Depth", 1, 0, 0.5f },
    TableRow { 512, "modmatrix4_depth", "ModMtrx4 Depth", 1, 0, 0.5f },
    TableRow { 513, "pattern_snapshot", "Pattern Snapshot", 11, 1, 0 },
    TableRow { 532, "chainer_step16", "Chainer Step16", 11, 1, 0 },
    TableRow { 552, "steprec_step16", "StepRec Step16", 1, 1, 0 },
    TableRow { 554, "global_transp", "Transpose", 24, 1, 12 },
    TableRow { 555, "global_swing", "Swing", 1, 0, 0 },
    TableRow { 558, "global_clock", "Global Clock", 17, 1, 5 },
    TableRow { 561, "roottransp_onoff", "Root Transp", 1, 1, 0 },
    TableRow { 562, "customscale_onoff", "Custom Scale", 1, 1, 0 },
    TableRow { 575, "customscale_button12", "CScale Bttn12", 1, 1, 1 },
    TableRow { 577, "miditrig_mode", "Midi Trig Mode", 2, 1, 0 },
    TableRow { 578, "modmatrix1_min", "ModMtrx1 Min", 1, 0, 0 },
    TableRow { 585, "modmatrix4_range", "ModMtrx4 Range", 1, 0, 1 },
    TableRow { 586, "modmatrix1_seqemenubutton", "ModMtrx1 Target SeqEngine ON/OFF", 1, 1, 0 },
    TableRow { 587, "modmatrix1_target_seqe", "ModMtrx1 Target SeqEngine", 25, 1, 0 },
    TableRow { 593, "modmatrix4_target_seqe", "ModMtrx4 Target SeqEngine", 25, 1, 0 }));

TEST (ParameterTableWhole, EveryIdIsUniqueAndEveryEntryIsFilled)
{
    ParameterTable t;
    t.buildParameterTable();
    // ASSERT rather than EXPECT, because the loop below uses every index up to numParameters and
    // makes no sense on a table of another size.
    ASSERT_EQ (t.size(), ParameterTable::numParameters);
    std::set<juce::String> seen;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        EXPECT_TRUE (t.getParameterId (i).isNotEmpty()) << i;
        // insert() returns false in second if the ID is already in the set, so a duplicate is
        // reported at its later index.
        EXPECT_TRUE (seen.insert (t.getParameterId (i)).second) << t.getParameterId (i);
        // A range from 0 to 0 would have no width, and normalising a value divides by that width.
        EXPECT_GT (t.getParameterRangeEnd (i), 0.0f) << i;
        EXPECT_GE (t.getParameterDefault (i), 0.0f) << i;
        EXPECT_LE (t.getParameterDefault (i), t.getParameterRangeEnd (i)) << i;
    }
    // An unknown ID gives -1, which is no valid index, so a caller has to check for it before
    // using the result.
    EXPECT_EQ (t.indexOf ("no_such_parameter"), -1);
}

// The names the code uses instead of numbers stand for the parameters their
// names say.
TEST (ParameterTableWhole, NamedIndicesNameTheirParameters)
{
    ParameterTable table;
    table.buildParameterTable();
    using PT = ParameterTable;
    // Block bounds are inclusive: the last of the acid block is the entry at 102 itself. Where a
    // constant is computed the sum is checked too: the hexa pitches start at 366, and with 7 of
    // them the last is 366 + 7 - 1 = 372, hexa_pitch_step6.
    const std::pair<int, const char*> named[] = {
        { PT::seqTypeIndex, "seqtype" },
        { PT::acidPitchStep1, "acid_pitch_step1" },      { PT::acidOctaveStep1, "acid_oct_step1" },
        { PT::acidAccentStep1, "acid_acc_step1" },       { PT::acidSlideStep1, "acid_slide_step1" },
        { PT::acidOnOffStep1, "acid_onoff_step1" },      { PT::acidLockStep1, "acid_lock_step1" },
        { PT::acidStartIndex, "acid_start" },            { PT::acidSizeIndex, "acid_size" },
        { PT::acidGateIndex, "acid_gate" },
        { PT::acidBlock.last, "acid_acclevel" },
        { PT::darkPitchStep1, "dark_pitch_step1" },      { PT::darkButton1Step1, "dark_button1_step1" },
        { PT::darkButton2Step1, "dark_button2_step1" },  { PT::darkRestartIndex, "dark_restart" },
        { PT::darkResyncIndex, "dark_resync" },
        { PT::m5816PitchStep1, "m5816_pitch_step1" },    { PT::m5816OctaveStep1, "m5816_oct_step1" },
        { PT::m5816VelocityStep1, "m5816_velo_step1" },  { PT::m5816StepCountStep1, "m5816_stepcount_step1" },
        { PT::m5816GateActionStep1, "m5816_gateaction_step1" }, { PT::m5816SlideStep1, "m5816_slide_step1" },
        { PT::m5816SkipStep1, "m5816_skip_step1" },      { PT::m5816LockStep1, "m5816_lock_step1" },
        { PT::m5816StartIndex, "m5816_start" },          { PT::m5816SizeIndex, "m5816_size" },
        { PT::m5816RestartIndex, "m5816_restart" },      { PT::m5816ResyncIndex, "m5816_resync" },
        { PT::step16PitchStep1, "step16_pitch_step1" },  { PT::step16OctaveStep1, "step16_oct_step1" },
        { PT::step16ActionStep1, "step16_action_step1" }, { PT::step16LockStep1, "step16_lock_step1" },
        { PT::step16StartIndex, "step16_start" },        { PT::step16SizeIndex, "step16_size" },
        { PT::step16RestartIndex, "step16_restart" },    { PT::step16ResyncIndex, "step16_resync" },
        { PT::hexaPitchStep0, "hexa_pitch_step0" },
        { PT::hexaPitchStep0 + PT::numHexaPitches - 1, "hexa_pitch_step6" },
        { PT::hexaBlock.last, "hexa_prob1" },                  { PT::modGenBlock.first, "mod_onoff1" },
        { PT::modOnOff1Index, "mod_onoff1" },            { PT::modOnOff2Index, "mod_onoff2" },
        { PT::modMatrixBlock.last, "modmatrix4_depth" },       { PT::patternSnapshotIndex, "pattern_snapshot" },
        { PT::midiInputIndex, "midiinput_input" },       { PT::midiMuteIndex, "midi_mute" },
        { PT::midiLearnIndex, "midi_learn" },            { PT::midiStepRecIndex, "midi_steprec" },
        { PT::stepRecBlock.first, "steprec_step1" },           { PT::stepRecBlock.last, "steprec_step16" },
        { PT::globalOctaveIndex, "global_goct" },        { PT::globalTransposeIndex, "global_transp" },
        { PT::globalSwingIndex, "global_swing" },        { PT::globalRootIndex, "global_root" },
        { PT::globalScaleIndex, "global_scale" },        { PT::globalClockIndex, "global_clock" },
        { PT::midiOutChannelIndex, "midiout_ch" },       { PT::midiOutChannelLockIndex, "midiout_chlock" },
        { PT::rootTransposeOnIndex, "roottransp_onoff" }, { PT::customScaleOnIndex, "customscale_onoff" },
        { PT::scaleLockIndex, "scalelock" },             { PT::customScaleButtonFirst, "customscale_button1" },
        { PT::customScaleButtonLast, "customscale_button12" },
    };
    // The ID is looked up and compared with the constant, so an entry inserted in the table
    // without moving the constants after it shows up here. A misspelt ID fails as well, since it
    // gives -1. EXPECT carries on after a mismatch, so one run lists them all by ID.
    for (const auto& [index, id] : named)
        EXPECT_EQ (table.indexOf (id), index) << id;
}
} // namespace
