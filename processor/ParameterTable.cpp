/*
 * Turns two constant lists into the lookup arrays that give a parameter's ID, name, range and
 * default by index, and into a map from ID to index. One list has a row for each single parameter,
 * the other a row for each run of numbered ones; together they cover 0..593 without gap or
 * overlap. buildParameterTable sizes the arrays, writes both lists through set and fills the map
 * last. The map's keys point into the stored ID strings, so the IDs must not change once it is
 * filled. Before the build the arrays are empty and indexOf finds nothing.
 */
#include "processor/ParameterTable.h"

namespace
{
// Every range starts at 0 (skew 1) and ends at end; interval 0 is continuous,
// 0.0078125 (1/128) the step of a MIDI velocity; def is the real default.
struct Single
{
    // The position in the table is written out in each row, so rows can be grouped by purpose
    // instead of by number: modulation matrix slot 1 uses 489..494 and also 578, 579, 586 and 587.
    // A repeated index would silently overwrite the earlier entry.
    int index;
    // The key for indexOf. It must differ from every other ID in both lists, including the
    // numbered ones the families generate, and lookups compare it byte for byte, so case counts.
    const char* id;
    // Display text, stored exactly as written. No lookup here uses it, so it does not have to be
    // unique.
    const char* name;
    // All three are in real units, not in the normalised 0..1. Transpose has end 24, interval 1
    // and default 12: 25 positions, with the default at 12 / 24 = 0.5 of the range. The default is
    // stored as given and is not snapped to the interval.
    float end, interval, def;
};

// Parameters at consecutive indices from firstIndex whose IDs and names end
// in their number n = firstN..lastN.
struct Family
{
    // The index of member firstN, whatever that number is. Hexa Pitch counts from 0, so
    // hexa_pitch_step0 is 366; customscale_button counts from 1, so customscale_button1 is 564.
    // The run takes lastN - firstN + 1 indices, which no other row may use.
    int firstIndex;
    // The number follows the prefix directly, without padding or separator, so a separator has to
    // be part of the prefix: "dark_button1_step" gives dark_button1_step3, while the name prefix
    // "Dark Button1_" gives Dark Button1_3.
    const char* idPrefix;
    const char* namePrefix;
    // Both ends are inclusive, so equal numbers describe one parameter, as in the hexa_knobrange
    // row 3..3.
    int firstN, lastN;
    // Shared by the whole run. A member that differs needs a row of its own: hexa_knobrange is
    // split into 1..2, 3..3 and 4..5 because number 3 defaults to 1 and the others to 0.
    float end, interval, def;
};

// index, ID, name, range end, interval, default
constexpr Single singles[] = {
    // Engine selector and Acid.
    { 0, "seqtype", "Seq Type", 4, 1, 0 },
    { 97, "acid_direction", "Acid Direction", 5, 1, 0 },
    { 98, "acid_start", "Acid Start", 15, 1, 0 },
    { 99, "acid_size", "Acid Size", 15, 1, 15 },
    { 100, "acid_velo", "Acid Velo", 1, 0.0078125f, 0.63f },
    { 101, "acid_gate", "Acid Gate", 1, 0, 0.5f },
    { 102, "acid_acclevel", "Acid Acc Lev", 1, 0, 0.5f },

    // Dark.
    { 155, "dark_velo", "Dark Velo", 1, 0.0078125f, 0.63f },
    { 156, "dark_gate", "Dark Gate", 1, 0, 0.5f },
    { 157, "dark_knobrange", "Dark KnobRange", 4, 1, 0 },
    { 158, "dark_restart", "Dark ReStart", 1, 1, 0 },
    { 159, "dark_resync", "Dark ReSync", 1, 1, 0 },

    // M5816.
    { 288, "m5816_direction", "M5816 Direction1", 4, 1, 0 },
    { 289, "m5816_start", "M5816 Start", 15, 1, 0 },
    { 290, "m5816_size", "M5816 Size", 15, 1, 15 },
    { 291, "m5816_gate", "M5816 Gate", 1, 0, 0.5f },
    { 292, "m5816_repeatdiv", "M5816 RepeatDiv", 3, 0, 0 },
    { 293, "m5816_restart", "M5816 ReStart", 1, 1, 0 },
    { 294, "m5816_resync", "M5816 ReSync", 1, 1, 0 },

    // Step16.
    { 359, "step16_start", "Step16 Start", 15, 1, 0 },
    { 360, "step16_size", "Step16 Size", 15, 1, 15 },
    { 361, "step16_velo", "Step16 Velo", 1, 0.0078125f, 0.63f },
    { 362, "step16_gate", "Step16 Gate", 1, 0, 0.5f },
    { 363, "step16_repeatprob", "Step16 Repeat Prob", 1, 0, 1 },
    { 364, "step16_restart", "Step16 ReStart", 1, 1, 0 },
    { 365, "step16_resync", "Step16 ReSync", 1, 1, 0 },

    // Hexa.
    { 390, "hexa_velorange1", "Hexa VeloRange1", 1, 0, 0 },
    { 391, "hexa_velorange2", "Hexa VeloRange2", 1, 0, 1 },
    { 392, "hexa_gaterange1", "Hexa GateRange1", 1, 0, 0 },
    { 393, "hexa_gaterange2", "Hexa GateRange2", 1, 0, 1 },
    { 394, "hexa_prob1", "Hexa Prob", 1, 0, 1 },

    // Modulation generator 1.
    { 395, "mod_onoff1", "Mod1 OnOff", 1, 1, 1 },
    { 397, "mod_typemenu1", "Mod1 Type ", 2, 1, 0 },
    { 399, "mod_smooth1", "Mod1 Smooth", 1, 0, 0 },
    { 401, "mod_lfo1_wave", "LFO1 Wave", 5, 1, 0 },
    { 402, "mod_lfo1_rate", "LFO1 Rate", 1, 0, 0.3f },
    { 403, "mod_lfo1_ratesync", "LFO1 Rate Sync", 1, 1, 0 },
    { 404, "mod_lfo1_phase", "LFO1 Phase", 1, 0, 0 },
    { 409, "mod_stepseq1_dir", "Step SEQ1 Dir", 5, 1, 0 },
    { 410, "mod_stepseq1_spd", "Step SEQ1 Speed", 19, 1, 7 },
    { 411, "mod_stepseq1_size", "Step SEQ1 Size", 14, 1, 14 },
    { 447, "mod_gridseq1_dir", "Grid SEQ1 Dir", 5, 1, 0 },
    { 448, "mod_gridseq1_spd", "Grid SEQ1 Speed", 19, 1, 7 },
    { 449, "mod_gridseq1_size", "Grid SEQ1 Size", 14, 1, 14 },
    { 450, "mod_gridseq1_onvalue", "Grid SEQ1 OnVal", 1, 0, 1 },
    { 451, "mod_gridseq1_offvalue", "Grid SEQ1 OffVal", 1, 0, 0 },

    // Modulation generator 2.
    { 396, "mod_onoff2", "Mod2 OnOff", 1, 1, 1 },
    { 398, "mod_typemenu2", "Mod2 Type", 2, 1, 0 },
    { 400, "mod_smooth2", "Mod2 Smooth", 1, 0, 0 },
    { 405, "mod_lfo2_wave", "LFO2 Wave", 5, 1, 0 },
    { 406, "mod_lfo2_rate", "LFO2 Rate", 1, 0, 0.3f },
    { 407, "mod_lfo2_ratesync", "LFO2 Rate Sync", 1, 1, 0 },
    { 408, "mod_lfo2_phase", "LFO2 Phase", 1, 0, 0 },
    { 428, "mod_stepseq2_dir", "Step SEQ2 Dir", 5, 1, 0 },
    { 429, "mod_stepseq2_spd", "Step SEQ2 Speed", 19, 1, 7 },
    { 430, "mod_stepseq2_size", "Step SEQ2 Size", 14, 1, 14 },
    { 468, "mod_gridseq2_dir", "Grid SEQ2 Dir", 5, 1, 0 },
    { 469, "mod_gridseq2_spd", "Grid SEQ2 Speed", 19, 1, 7 },
    { 470, "mod_gridseq2_size", "Grid SEQ2 Size", 14, 1, 14 },
    { 471, "mod_gridseq2_onvalue", "Grid SEQ2 OnVal", 1, 0, 1 },
    { 472, "mod_gridseq2_offvalue", "Grid SEQ2 OffVal", 1, 0, 0 },

    // Modulation matrix slot 1.
    { 489, "modmatrix1_source", "ModMtrx1 Source", 1, 1, 0 },
    { 490, "modmatrix1_target", "ModMtrx1 Target", 3, 1, 0 },
    { 491, "modmatrix1_target_seq", "ModMtrx1 Target Seq", 5, 1, 0 },
    { 492, "modmatrix1_target_midi", "ModMtrx1 Target Midi", 2, 1, 0 },
    { 493, "modmatrix1_target_cc", "ModMtrx1 Target CC", 127, 1, 0 },
    { 494, "modmatrix1_depth", "ModMtrx1 Depth", 1, 0, 0.5f },
    { 578, "modmatrix1_min", "ModMtrx1 Min", 1, 0, 0 },
    { 579, "modmatrix1_range", "ModMtrx1 Range", 1, 0, 1 },
    { 586, "modmatrix1_seqemenubutton", "ModMtrx1 Target SeqEngine ON/OFF", 1, 1, 0 },
    { 587, "modmatrix1_target_seqe", "ModMtrx1 Target SeqEngine", 25, 1, 0 },

    // Modulation matrix slot 2.
    { 495, "modmatrix2_source", "ModMtrx2 Source", 1, 1, 0 },
    { 496, "modmatrix2_target", "ModMtrx2 Target", 3, 1, 0 },
    { 497, "modmatrix2_target_seq", "ModMtrx2 Target Seq", 5, 1, 0 },
    { 498, "modmatrix2_target_midi", "ModMtrx2 Target Midi", 2, 1, 0 },
    { 499, "modmatrix2_target_cc", "ModMtrx2 Target CC", 127, 1, 0 },
    { 500, "modmatrix2_depth", "ModMtrx2 Depth", 1, 0, 0.5f },
    { 580, "modmatrix2_min", "ModMtrx2 Min", 1, 0, 0 },
    { 581, "modmatrix2_range", "ModMtrx2 Range", 1, 0, 1 },
    { 588, "modmatrix2_seqemenubutton", "ModMtrx2 Target SeqEngine ON/OFF", 1, 1, 0 },
    { 589, "modmatrix2_target_seqe", "ModMtrx2 Target SeqEngine", 25, 1, 0 },

    // Modulation matrix slot 3.
    { 501, "modmatrix3_source", "ModMtrx3 Source", 1, 1, 0 },
    { 502, "modmatrix3_target", "ModMtrx3 Target", 3, 1, 0 },
    { 503, "modmatrix3_target_seq", "ModMtrx3 Target Seq", 5, 1, 0 },
    { 504, "modmatrix3_target_midi", "ModMtrx3 Target Midi", 2, 1, 0 },
    { 505, "modmatrix3_target_cc", "ModMtrx3 Target CC", 127, 1, 0 },
    { 506, "modmatrix3_depth", "ModMtrx3 Depth", 1, 0, 0.5f },
    { 582, "modmatrix3_min", "ModMtrx3 Min", 1, 0, 0 },
    { 583, "modmatrix3_range", "ModMtrx3 Range", 1, 0, 1 },
    { 590, "modmatrix3_seqemenubutton", "ModMtrx3 Target SeqEngine ON/OFF", 1, 1, 0 },
    { 591, "modmatrix3_target_seqe", "ModMtrx3 Target SeqEngine", 25, 1, 0 },

    // Modulation matrix slot 4.
    { 507, "modmatrix4_source", "ModMtrx4 Source", 1, 1, 0 },
    { 508, "modmatrix4_target", "ModMtrx4 Target", 3, 1, 0 },
    { 509, "modmatrix4_target_seq", "ModMtrx4 Target Seq", 5, 1, 0 },
    { 510, "modmatrix4_target_midi", "ModMtrx4 Target Midi", 2, 1, 0 },
    { 511, "modmatrix4_target_cc", "ModMtrx4 Target CC", 127, 1, 0 },
    { 512, "modmatrix4_depth", "ModMtrx4 Depth", 1, 0, 0.5f },
    { 584, "modmatrix4_min", "ModMtrx4 Min", 1, 0, 0 },
    { 585, "modmatrix4_range", "ModMtrx4 Range", 1, 0, 1 },
    { 592, "modmatrix4_seqemenubutton", "ModMtrx4 Target SeqEngine ON/OFF", 1, 1, 0 },
    { 593, "modmatrix4_target_seqe", "ModMtrx4 Target SeqEngine", 25, 1, 0 },

    // Pattern, chainer, MIDI switches, step record, global settings.
    { 513, "pattern_snapshot", "Pattern Snapshot", 11, 1, 0 },
    { 514, "chainer_onoff", "Chainer OnOff", 1, 1, 0 },
    { 515, "chainer_size", "Chainer Size", 15, 1, 3 },
    { 516, "chainer_speed", "Chainer Speed", 5, 1, 2 },
    { 533, "midiinput_input", "MidiInput OnOff", 1, 1, 0 },
    { 534, "midi_mute", "Midi Mute", 1, 1, 0 },
    { 535, "midi_learn", "Midi Learn", 1, 1, 0 },
    { 536, "midi_steprec", "Midi StepRec", 1, 1, 0 },
    { 553, "global_goct", "Global Oct", 5, 1, 2 },
    { 554, "global_transp", "Transpose", 24, 1, 12 },
    { 555, "global_swing", "Swing", 1, 0, 0 },
    { 556, "global_root", "Root Note", 11, 1, 0 },
    { 557, "global_scale", "Note Scale", 23, 1, 0 },
    { 558, "global_clock", "Global Clock", 17, 1, 5 },
    { 559, "midiout_ch", "MidiOut CH", 15, 1, 0 },
    { 560, "midiout_chlock", "MidiOut CH Lock", 1, 1, 0 },
    { 561, "roottransp_onoff", "Root Transp", 1, 1, 0 },
    { 562, "customscale_onoff", "Custom Scale", 1, 1, 0 },
    { 563, "scalelock", "Scale Lock", 1, 1, 0 },
    { 576, "miditrig_onoff", "Midi Trig OnOff", 1, 1, 0 },
    { 577, "miditrig_mode", "Midi Trig Mode", 2, 1, 0 },
};

// first index, ID prefix, name prefix, first and last number, range end, interval, default
constexpr Family families[] = {
    // Engine selector and Acid.
    { 1, "acid_pitch_step", "Acid Pitch", 1, 16, 12, 1, 0 },
    { 17, "acid_oct_step", "Acid Oct", 1, 16, 4, 1, 2 },
    { 33, "acid_acc_step", "Acid Acc", 1, 16, 1, 1, 0 },
    { 49, "acid_slide_step", "Acid Slide", 1, 16, 1, 1, 0 },
    { 65, "acid_onoff_step", "Acid OnOff", 1, 16, 1, 1, 1 },
    { 81, "acid_lock_step", "Acid Lock", 1, 16, 1, 1, 0 },

    // Dark.
    { 103, "dark_pitch_step", "Dark Pitch", 1, 16, 60, 1, 0 },
    { 119, "dark_button1_step", "Dark Button1_", 1, 16, 2, 1, 0 },
    { 135, "dark_button2_step", "Dark Button2_", 1, 16, 2, 1, 0 },
    { 151, "dark_direction", "Dark Direction", 1, 2, 2, 1, 0 },
    { 153, "dark_transp", "Dark Transp", 1, 2, 2, 1, 1 },

    // M5816.
    { 160, "m5816_pitch_step", "M5816 Pitch", 1, 16, 12, 1, 0 },
    { 176, "m5816_oct_step", "M5816 Oct", 1, 16, 4, 1, 2 },
    { 192, "m5816_velo_step", "M5816 Velo", 1, 16, 1, 0, 0.75f },
    { 208, "m5816_stepcount_step", "M5816 StepCount", 1, 16, 7, 1, 0 },
    { 224, "m5816_gateaction_step", "M5816 GateAction", 1, 16, 3, 1, 0 },
    { 240, "m5816_slide_step", "M5816 Slide", 1, 16, 1, 1, 0 },
    { 256, "m5816_skip_step", "M5816 Skip", 1, 16, 1, 1, 0 },
    { 272, "m5816_lock_step", "M5816 Lock", 1, 16, 1, 1, 0 },

    // Step16.
    { 295, "step16_pitch_step", "Step16 Pitch", 1, 16, 12, 1, 0 },
    { 311, "step16_oct_step", "Step16 Oct", 1, 16, 4, 1, 2 },
    { 327, "step16_action_step", "Step16 Action", 1, 16, 7, 1, 0 },
    { 343, "step16_lock_step", "Step16 Lock", 1, 16, 1, 1, 0 },

    // Hexa.
    { 366, "hexa_pitch_step", "Hexa Pitch", 0, 6, 12, 1, 0 },
    { 373, "hexa_stepbehave", "Hexa StepBehave", 1, 5, 1, 0, 0.5f },
    { 378, "hexa_step0behave", "Hexa Step 0 Behave", 1, 7, 1, 0, 0.5f },
    { 385, "hexa_knobrange", "Hexa KnobRange", 1, 2, 1, 0, 0 },
    { 387, "hexa_knobrange", "Hexa KnobRange", 3, 3, 1, 0, 1 },
    { 388, "hexa_knobrange", "Hexa KnobRange", 4, 5, 1, 0, 0 },

    // Modulation generator 1.
    { 412, "mod_stepseq1_step", "Step SEQ1 Step", 1, 16, 1, 0, 0 },
    { 452, "mod_gridseq1_step", "Grid SEQ1 Step", 1, 16, 1, 0, 0 },

    // Modulation generator 2.
    { 431, "mod_stepseq2_step", "Step SEQ2 Step", 1, 16, 1, 0, 0 },
    { 473, "mod_gridseq2_step", "Grid SEQ2 Step", 1, 16, 1, 0, 0 },

    // Pattern, chainer, MIDI switches, step record, global settings.
    { 517, "chainer_step", "Chainer Step", 1, 16, 11, 1, 0 },
    { 537, "steprec_step", "StepRec Step", 1, 16, 1, 1, 0 },
    { 564, "customscale_button", "CScale Bttn", 1, 12, 1, 1, 1 },
};
} // namespace

// Writes one entry at the same position in the four arrays. They must already have their full
// size: juce::Array::set appends when the index lies past the end, so on empty arrays the second
// single, index 97, would land at position 1.
void ParameterTable::set (int index, const juce::String& id, const juce::String& name,
                          float end, float interval, float def)
{
    // Replaces the string whose text a map key may view, so no entry may be set after indexById
    // has been filled.
    ids.set (index, id);
    names.set (index, name);
    // With start 0 and skew 1 the normalised value is simply value / end: a Dark Pitch of 15 in
    // the range 0..60 is 0.25. An interval of 0 leaves values unsnapped.
    ranges.set (index, juce::NormalisableRange<float> (0.0f, end, interval, 1.0f));
    defaults.set (index, def);
}

// Wraps the string in a view for the overload below, which is enough because the view is needed
// only during the call.
int ParameterTable::indexOf (const juce::String& id) const
{
    // The length is in bytes and leaves out the terminating null. Keys are built with the same two
    // calls, and since views compare by length as well as content, both sides have to measure
    // alike.
    return indexOf (std::string_view (id.toRawUTF8(), id.getNumBytesAsUTF8()));
}

// The map hashes and compares the characters, not their address, so a view of text stored anywhere
// finds its entry. Callers must test for -1 before using the result as an index, because the
// getters do not check for it.
int ParameterTable::indexOf (std::string_view id) const
{
    const auto it = indexById.find (id);
    return it == indexById.end() ? -1 : it->second;
}

// The order of the steps matters: size the arrays, write the entries, then index the IDs. The map
// comes last because its keys point at the final ID strings.
void ParameterTable::buildParameterTable()
{
    // Creates blank entries first, so that set can replace any position in any order.
    ids.resize (numParameters);
    names.resize (numParameters);
    ranges.resize (numParameters);
    defaults.resize (numParameters);
    // Emptied before any ID is assigned, since assigning a string can free the text that an
    // existing key points to.
    indexById.clear();

    // Each row carries its index and no index occurs in both lists, so it makes no difference that
    // the singles are written before the families.
    for (const auto& p : singles)
        set (p.index, p.id, p.name, p.end, p.interval, p.def);

    // The member number becomes an index relative to firstN. For acid_oct_step, n = 3 gives 17 + 3
    // - 1 = 19; for hexa_pitch_step, n = 6 gives 366 + 6 - 0 = 372, just below the next family at
    // 373.
    for (const auto& f : families)
        for (int n = f.firstN; n <= f.lastN; ++n)
            set (f.firstIndex + n - f.firstN, f.idPrefix + juce::String (n), f.namePrefix + juce::String (n),
                 f.end, f.interval, f.def);

    // The keys view the IDs' own text, which stays where it is.
    for (int i = 0; i < numParameters; ++i)
        indexById.emplace (std::string_view (ids.getReference (i).toRawUTF8(), ids.getReference (i).getNumBytesAsUTF8()), i);

    // emplace ignores a key that is already present, so two equal IDs leave the map short of 594
    // entries. Two indices that no row fills collide in the same way, as both keep a blank ID. The
    // check runs in debug builds only.
    jassert ((int) indexById.size() == numParameters);
}
