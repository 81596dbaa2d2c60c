/*
 * Feeds MIDI notes to the processor and checks which parameters they write, for step recording and
 * for key control. Notes enter through processBlock but take effect later, while messages are
 * pumped, so the tests wait for the pending input to drain before reading values. Recording cases
 * list the written parameters, the next position and the flags; other parameters must match a copy
 * taken after the setup. Steps and flags count from 1 in the tables, while the position counts
 * from 0.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "ProcessorMidiInput.h"
#include "StateTestSupport.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
using namespace orvanta::test;
using PT = ParameterTable;

// The index of step s (1..16) of the row whose step 1 is at step1.
constexpr int at (int step1, int s) { return step1 + s - 1; }

// Gives the tests access to getPosition(), the 0-based step that the next note will go to.
class Probe : public OrvantaAudioProcessor
{
public:
    int position() const { return getPosition(); }
};

std::set<int> flagsOn (const OrvantaAudioProcessor& p)
{
    std::set<int> on;
    for (int s = 1; s <= 16; ++s)
        if (p.getParameterNormalised (at (PT::stepRecBlock.first, s)) > 0.5f)
            on.insert (s);
    return on;
}

// The divisor is 12, not 11, because the row has thirteen values: note 84 is recorded as semitone
// 12 of octave 4 instead of opening a fifth octave above it.
float pitch (int semitone) { return static_cast<float> (semitone) / 12.0f; }
float octave (int o) { return static_cast<float> (o) / 4.0f; }

struct RecordCase
{
    const char* name;
    int engine;
    int sizeIndex, size;      // sizeIndex -1: leave sizes alone
    // Switching on flag N moves the recording to that step, so 13 makes the first note land on
    // step 13, position 12.
    int startFlag;            // "steprec_step" N switched on first, 0: none
    std::vector<int> notes;
    std::map<int, float> written; // parameter index -> normalised; everything else keeps its value
    int position;             // 0-based step of the next note
    std::set<int> flags;      // step-record flags on at the end (1-based)
};

void PrintTo (const RecordCase& c, std::ostream* os) { *os << c.name; }

class StepRecording : public ::testing::TestWithParam<RecordCase> {};

TEST_P (StepRecording, NotesLandInTheCurrentEnginesSteps)
{
    const auto& c = GetParam();
    Probe p;
    p.setParameterNormalised (ParameterTable::seqTypeIndex, static_cast<float> (c.engine) / 4.0f);
    if (c.sizeIndex >= 0)
        p.setParameterNormalised (c.sizeIndex, static_cast<float> (c.size) / 15.0f);
    // The start parameters do not move the recording.
    for (int start : { PT::acidStartIndex, PT::m5816StartIndex, PT::step16StartIndex })
        p.setParameterNormalised (start, 5.0f / 15.0f);
    if (c.startFlag > 0)
        p.setParameterNormalised (at (PT::stepRecBlock.first, c.startFlag), 1.0f);
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, 1.0f);
    // Copied after the engine, size, start and flag are set, so those settings count as unchanged
    // in the comparison below.
    const auto before = allValues (p);

    // All notes in one block, each released again; the timer handles them in order.
    juce::MidiBuffer midi;
    int position = 0;
    for (int note : c.notes)
    {
        // Each note takes two sample positions, one for on and one for off, which keeps the events
        // in order and well inside the block of 64 samples. The releases must not advance the
        // recording.
        const auto on = noteOn (note), off = noteOff (note);
        midi.addEvent (on.data(), 3, position++);
        midi.addEvent (off.data(), 3, position++);
    }
    juce::AudioBuffer<float> audio (1, 64);
    p.prepareToPlay (44100.0, 64);
    p.processBlock (audio, midi);
    // The notes are written while messages are pumped, not inside processBlock. Reading earlier
    // would see old values, so the test stops here if input is still pending at the limit.
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return ! p.hasMidiInputPending(); }, 2000));

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        // These sixteen indices are the step-record flags, which change with each recorded note
        // and are checked as a set through flagsOn instead.
        if (i >= 537 && i <= 552)
            continue;
        const auto expected = c.written.count (i) != 0 ? c.written.at (i) : before[static_cast<size_t> (i)];
        EXPECT_NEAR (p.getParameterNormalised (i), expected, 1e-6) << p.getParameterTable().getParameterId (i);
    }
    EXPECT_EQ (p.position(), c.position);
    EXPECT_EQ (flagsOn (p), c.flags);
}

// A note from 24 to 84 is split after subtracting 24: 46 gives 22, so octave 1 and semitone 10. In
// the wrapping Acid case, size 3 means four steps, so this fifth note overwrites step 1, leaving
// position 1. Each note also switches on the flag of the step after it. A recording may start
// beyond the size: M5816 writes step 13 and then wraps to step 1. Dark stores one value over 60
// semitones, so note 50 becomes 26 / 60.
INSTANTIATE_TEST_SUITE_P (Table, StepRecording, ::testing::Values (
    RecordCase { "AcidPitchesAndOctaves", 0, PT::acidSizeIndex, 15, 0, { 24, 35, 36, 72, 84 },
                 { { at (PT::acidPitchStep1, 1), pitch (0) }, { at (PT::acidPitchStep1, 2), pitch (11) },
                   { at (PT::acidPitchStep1, 3), pitch (0) }, { at (PT::acidPitchStep1, 4), pitch (0) },
                   { at (PT::acidPitchStep1, 5), 1.0f },
                   { at (PT::acidOctaveStep1, 1), octave (0) }, { at (PT::acidOctaveStep1, 2), octave (0) },
                   { at (PT::acidOctaveStep1, 3), octave (1) }, { at (PT::acidOctaveStep1, 4), octave (4) },
                   { at (PT::acidOctaveStep1, 5), octave (4) } },
                 5, { 2, 3, 4, 5, 6 } },
    RecordCase { "AcidWrapsAfterItsSize", 0, PT::acidSizeIndex, 3, 0, { 30, 31, 32, 33, 46 },
                 { { at (PT::acidPitchStep1, 1), pitch (10) }, { at (PT::acidPitchStep1, 2), pitch (7) },
                   { at (PT::acidPitchStep1, 3), pitch (8) }, { at (PT::acidPitchStep1, 4), pitch (9) },
                   { at (PT::acidOctaveStep1, 1), octave (1) }, { at (PT::acidOctaveStep1, 2), octave (0) },
                   { at (PT::acidOctaveStep1, 3), octave (0) }, { at (PT::acidOctaveStep1, 4), octave (0) } },
                 1, { 1, 2, 3, 4 } },
    RecordCase { "M5816FromStep13WrapsWithSize7", 2, PT::m5816SizeIndex, 7, 13, { 61 },
                 { { at (PT::m5816PitchStep1, 13), pitch (1) }, { at (PT::m5816OctaveStep1, 13), octave (3) } },
                 0, { 1, 13 } },
    RecordCase { "Step16", 3, PT::step16SizeIndex, 15, 0, { 48, 60, 83 },
                 { { at (PT::step16PitchStep1, 1), pitch (0) }, { at (PT::step16PitchStep1, 2), pitch (0) },
                   { at (PT::step16PitchStep1, 3), pitch (11) },
                   { at (PT::step16OctaveStep1, 1), octave (2) }, { at (PT::step16OctaveStep1, 2), octave (3) },
                   { at (PT::step16OctaveStep1, 3), octave (4) } },
                 3, { 2, 3, 4 } },
    RecordCase { "DarkRecordsSemitonesOverAllSixteenSteps", 1, PT::acidSizeIndex, 3, 16, { 84, 24, 50 },
                 { { at (PT::darkPitchStep1, 16), 1.0f }, { at (PT::darkPitchStep1, 1), 0.0f },
                   { at (PT::darkPitchStep1, 2), 26.0f / 60.0f } },
                 2, { 1, 2, 3, 16 } },
    RecordCase { "HexaWritesNothingButTheFlagsWrap", 4, -1, 0, 15, { 40, 41, 42 },
                 {}, 1, { 1, 2, 15, 16 } },
    RecordCase { "NotesOutsideTheRangeAreIgnored", 0, PT::acidSizeIndex, 15, 4, { 23, 85, 0, 127 },
                 {}, 3, { 4 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (StepRecording, PositionKeepsAcrossEngineSwitches)
{
    Probe p;
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, 1.0f);
    // Two notes move the position to 2, so after the switch note 62 must land on step 3 of the new
    // engine: 62 - 24 = 38, which is octave 3, semitone 2.
    processMidiBlockAndApply (p, { noteOn (60), noteOn (61) });
    p.setParameterNormalised (ParameterTable::seqTypeIndex, 0.75f); // Step16
    processMidiBlockAndApply (p, { noteOn (62) });
    EXPECT_NEAR (p.getParameterNormalised (at (PT::step16PitchStep1, 3)), pitch (2), 1e-6);
    EXPECT_EQ (p.position(), 3);
}

TEST (StepRecording, OffMeansNothingIsRecorded)
{
    Probe p;
    const auto before = allValues (p);
    // The result is asserted so that the unchanged values below show ignored notes, not notes
    // still waiting to be handled.
    ASSERT_TRUE (processMidiBlockAndPump (p, { noteOn (60), noteOn (61) }));
    EXPECT_EQ (allValues (p), before);
    EXPECT_EQ (p.position(), 0);
}

TEST (StepRecording, UndoTakesBackARecordedNote)
{
    Probe p;
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, 1.0f);
    p.beginNewTransaction();
    const auto before = allValues (p);
    processMidiBlockAndApply (p, { noteOn (67) });
    ASSERT_NE (allValues (p), before);
    // One recorded note writes a pitch, an octave and a flag, and this single undo must take back
    // all of them, since the whole parameter set is compared.
    p.undo();
    EXPECT_EQ (allValues (p), before);
}

//==============================================================================
struct KeyCase
{
    const char* name;
    bool keyControl, stepRecord;
    std::vector<int> notes;
    // Both are given in every case, so a note meant for one is also checked for leaving the other
    // at its starting value, 0.0 for the snapshot and 0.5 for the transposition.
    float snapshot, transpose; // normalised "pattern_snapshot" and "global_transp" afterwards
};

void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyControl : public ::testing::TestWithParam<KeyCase> {};

TEST_P (KeyControl, NotesSelectTheSnapshotAndTranspose)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor p;
    p.setParameterNormalised (ParameterTable::midiInputIndex, c.keyControl ? 1.0f : 0.0f);
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, c.stepRecord ? 1.0f : 0.0f);

    juce::MidiBuffer midi;
    int position = 0;
    for (int note : c.notes)
    {
        const auto on = noteOn (note);
        // Only note-ons are sent, one sample apart, so the order of the list decides which note
        // comes last.
        midi.addEvent (on.data(), 3, position++);
    }
    juce::AudioBuffer<float> audio (1, 64);
    p.prepareToPlay (44100.0, 64);
    p.processBlock (audio, midi);
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return ! p.hasMidiInputPending(); }, 2000));

    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::patternSnapshotIndex), c.snapshot, 1e-6);
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::globalTransposeIndex), c.transpose, 1e-6);
}

// Notes 36 to 47 select a snapshot as (note - 36) / 11, so 41 gives 5 / 11. Notes 60 to 84
// transpose as (note - 60) / 24, so 61 gives 1 / 24 and 72 would be the neutral 0.5. The two
// ranges act independently: 84 followed by 47 sets both. With step recording on as well, the notes
// no longer reach key control.
INSTANTIATE_TEST_SUITE_P (Table, KeyControl, ::testing::Values (
    KeyCase { "LowestKeysSelectSnapshots", true, false, { 36 }, 0.0f, 0.5f },
    KeyCase { "Note47SelectsSnapshot12", true, false, { 47 }, 1.0f, 0.5f },
    KeyCase { "LastNoteOfTheBlockWins", true, false, { 47, 41 }, 5.0f / 11.0f, 0.5f },
    KeyCase { "Note60TransposesDown", true, false, { 60 }, 0.0f, 0.0f },
    KeyCase { "Note84TransposesUp", true, false, { 84, 47 }, 1.0f, 1.0f },
    KeyCase { "Note61", true, false, { 61 }, 0.0f, 1.0f / 24.0f },
    KeyCase { "NotesOutsideTheTableDoNothing", true, false, { 35, 48, 50, 59, 85 }, 0.0f, 0.5f },
    KeyCase { "OffDoesNothing", false, false, { 47, 84 }, 0.0f, 0.5f },
    KeyCase { "StepRecordTakesTheNotes", true, true, { 47, 84 }, 0.0f, 0.5f }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
