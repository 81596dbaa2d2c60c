// The MIDI trigger modes through the processor, at every host block size:
// a trigger start plays exactly one step at the trigger's own sample (the
// step whose start lies nearest) and the next step follows at its own
// (swung) start; a release counts at its own sample, also while the host is
// stopped; trigger notes at one sample count once. Every run ends with every
// note-on matched by its note-off.

#include "engine/UnitScenarioSupport.h"

#include <random>

namespace orvanta::test
{
namespace
{
constexpr double L = sixteenthAt120;
constexpr int acidEngine = 0, darkEngine = 1, m5816Engine = 2, step16Engine = 3;

// Step index i (0..15) of a unit plays note 48 + i.
Settings stepIndexNotes (int seqType)
{
    Settings s;
    if (seqType == darkEngine)
    {
        s.emplace_back ("dark_knobrange", 4.0f); // knob k plays 48 + k
        for (int i = 0; i < 16; ++i)
            s.emplace_back (stepId ("dark_pitch_step", i + 1), static_cast<float> (i));
        return s;
    }
    return orvanta::test::stepIndexNotes (seqType == m5816Engine ? "m5816" : seqType == step16Engine ? "step16" : "acid");
}

// Sample at which the clock starts step j of a run from ppq 0 (44.1 kHz, 1/16,
// steps of `length` samples): even steps at ceil(j * length) - 1, odd steps
// `swing` of a step later.
std::int64_t clockStart (int j, double swing, double length = L)
{
    const double at = (j % 2 == 1 ? j + swing : static_cast<double> (j)) * length;
    return j == 0 ? 0 : static_cast<std::int64_t> (std::ceil (at)) - 1;
}

struct Trigger
{
    std::int64_t sample;
    bool on;
    int channel = 1;
};

struct TriggerRun
{
    int mode = 0;
    double swing = 0.0;
    double bpm = 120.0;
    std::vector<Trigger> triggers;
    std::int64_t length = 0; // samples played from ppq 0 before the transport stops
    int seqType = acidEngine;
    Settings extra;          // further parameters
};

juce::MidiMessage triggerMessage (const Trigger& t)
{
    return t.on ? juce::MidiMessage::noteOn (t.channel, 48, static_cast<juce::uint8> (100))
                : juce::MidiMessage::noteOff (t.channel, 48);
}

// Plays a run; returns the MIDI up to the stop, without the text events of
// empty blocks. Every note must have ended by the end of the first stopped
// block.
std::vector<OutputEvent> playEvents (const TriggerRun& run, const BlockSizer& sizes, int maxBlock = 4096, int preparedBlock = 0)
{
    ProcessorHarness h (44100.0, maxBlock, preparedBlock);
    h.setParameter ("seqtype", static_cast<float> (run.seqType));
    for (const auto& [id, value] : join (stepIndexNotes (run.seqType), run.extra))
        h.setParameter (juce::String (id), value);
    h.setParameter ("global_swing", static_cast<float> (run.swing));
    h.setParameter ("miditrig_onoff", 1.0f);
    h.setParameter ("miditrig_mode", static_cast<float> (run.mode));
    for (const auto& t : run.triggers)
        h.addInputMidi (t.sample, triggerMessage (t));

    h.setTempo (run.bpm);
    h.play (0.0);
    h.run (run.length, sizes);
    const auto stopAt = h.now();
    h.stop();
    h.run (512, 512);

    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events(), 64);
    auto events = h.eventsBetween (0, stopAt);
    events.erase (std::remove_if (events.begin(), events.end(), [] (const OutputEvent& e) { return e.isTextEvent(); }),
                  events.end());
    return events;
}

std::vector<Note> play (const TriggerRun& run, const BlockSizer& sizes)
{
    return notesOf (playEvents (run, sizes));
}

// The same notes at every block size; returns those of 512-sample blocks.
std::vector<Note> playAtEveryBlockSize (const TriggerRun& run)
{
    const auto reference = play (run, fixedBlockSize (512));
    for (const auto& blocks : scenarioBlockSizes())
        if (blocks.fixedSize != 512)
            EXPECT_TRUE (sameNotes (reference, play (run, blocks.sizer()))) << "block " << blocks.name;
    return reference;
}

//==============================================================================
// A trigger start at `sample` plays step `step` there; the next note-on is
// step + 1 at its clock start.
struct StartCase
{
    std::string name;
    double swing;
    std::int64_t sample;
    int step;
};

void PrintTo (const StartCase& c, std::ostream* os) { *os << c.name; }

std::vector<StartCase> startCases()
{
    std::vector<StartCase> cases;
    // Around a step start: up to 12 samples early counts as on the step.
    struct Boundary { const char* name; double swing; std::int64_t at; int step; };
    const Boundary boundaries[] = {
        { "Step1", 0.0, clockStart (1, 0.0), 1 },
        { "Step2", 0.0, clockStart (2, 0.0), 2 },
        { "Swing05NominalStep1", 0.5, clockStart (1, 0.0), 1 }, // step 1 waits for its swung start
        { "Swing05SwungStep1", 0.5, clockStart (1, 0.5), 1 },
        { "Swing05Step2", 0.5, clockStart (2, 0.5), 2 },
    };
    for (const auto& b : boundaries)
        for (const int offset : { -12, -3, -1, 0, 1, 3, 12 })
            cases.push_back ({ std::string (b.name) + (offset < 0 ? "Minus" : "Plus") + std::to_string (std::abs (offset)),
                               b.swing, b.at + offset, b.step });

    // Inside a step: the nearer start wins.
    cases.push_back ({ "QuarterIntoStep0", 0.0, 1400, 0 });
    cases.push_back ({ "ThreeQuartersIntoStep0", 0.0, 4200, 1 });
    cases.push_back ({ "Swing05NearerStep0", 0.5, 4000, 0 });
    cases.push_back ({ "Swing05NearerSwungStep1", 0.5, 4400, 1 });
    cases.push_back ({ "Swing05Issue6000", 0.5, 6000, 1 });
    cases.push_back ({ "Swing05AfterSwungStep1", 0.5, 9000, 1 });
    return cases;
}

class TriggerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P (TriggerStart, PlaysOneStepAtTheTriggerAndTheNextAtItsOwnStart)
{
    const auto& c = GetParam();
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        TriggerRun run;
        run.mode = mode;
        run.swing = c.swing;
        run.triggers = { { c.sample, true } };
        const auto next = clockStart (c.step + 1, c.swing);
        run.length = next + 64;

        const auto ons = onsOf (playAtEveryBlockSize (run));
        ASSERT_EQ (2u, ons.size()) << ::testing::PrintToString (ons);
        EXPECT_EQ (c.sample, ons[0].sample);
        EXPECT_EQ (48 + c.step, ons[0].note);
        EXPECT_EQ (next, ons[1].sample);
        EXPECT_EQ (49 + c.step, ons[1].note);
    }
}

INSTANTIATE_TEST_SUITE_P (Offsets, TriggerStart, ::testing::ValuesIn (startCases()),
                          [] (const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

//==============================================================================
// A trigger exactly between two step starts, as many samples from each, plays
// the earlier step; a sample later it plays the later one. At several tempos
// (steps of 5512.5, 7350, 6615 and 4828.5 samples), with and without swing;
// the later step follows at its own start.
struct TieCase
{
    double bpm;
    double swing;
};

void PrintTo (const TieCase& c, std::ostream* os) { *os << c.bpm << " bpm swing " << c.swing; }

class TriggerTie : public ::testing::TestWithParam<TieCase> {};

TEST_P (TriggerTie, GoesToTheEarlierStep)
{
    const auto& c = GetParam();
    const double length = 44100.0 * 60.0 / c.bpm / 4.0;
    int ties = 0;
    for (int j = 0; j < 8; ++j)
    {
        const auto from = clockStart (j, c.swing, length), to = clockStart (j + 1, c.swing, length);
        if ((to - from) % 2 != 0)
            continue;
        ++ties;
        const auto tie = (from + to) / 2;
        for (const auto& [at, step] : { std::pair { tie, j }, std::pair { tie + 1, j + 1 } })
        {
            SCOPED_TRACE ("steps " + std::to_string (j) + " at " + std::to_string (from) + " and " + std::to_string (j + 1)
                          + " at " + std::to_string (to) + ", trigger at " + std::to_string (at));
            TriggerRun run;
            run.bpm = c.bpm;
            run.swing = c.swing;
            run.triggers = { { at, true } };
            const auto next = clockStart (step + 1, c.swing, length);
            run.length = next + 64;

            const auto ons = onsOf (playAtEveryBlockSize (run));
            ASSERT_EQ (2u, ons.size()) << ::testing::PrintToString (ons);
            EXPECT_EQ (at, ons[0].sample);
            EXPECT_EQ (48 + step, ons[0].note);
            EXPECT_EQ (next, ons[1].sample);
            EXPECT_EQ (49 + step, ons[1].note);
        }
    }
    EXPECT_GE (ties, 1);
}

INSTANTIATE_TEST_SUITE_P (Tempos, TriggerTie,
                          ::testing::Values (TieCase { 120.0, 0.0 }, TieCase { 120.0, 0.5 }, TieCase { 90.0, 0.0 },
                                             TieCase { 90.0, 0.25 }, TieCase { 100.0, 0.0 }, TieCase { 100.0, 0.5 },
                                             TieCase { 137.0, 0.0 }, TieCase { 137.0, 0.3 }),
                          [] (const ::testing::TestParamInfo<TieCase>& info)
                          {
                              return "Bpm" + std::to_string (static_cast<int> (info.param.bpm)) + "Swing"
                                   + std::to_string (static_cast<int> (info.param.swing * 100.0));
                          });

//==============================================================================
// A trigger start moves no unit on by more than the one step it plays.
class TriggerStartUnits : public ::testing::TestWithParam<int> {};

TEST_P (TriggerStartUnits, SwungStepStartedByATriggerIsNotPlayedAgain)
{
    TriggerRun run;
    run.seqType = GetParam();
    run.mode = 0;
    run.swing = 0.5;
    run.triggers = { { 6000, true } };
    run.length = clockStart (4, 0.5) + 64;

    const auto ons = onsOf (playAtEveryBlockSize (run));
    ASSERT_EQ (4u, ons.size()) << ::testing::PrintToString (ons);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (49 + k, ons[static_cast<size_t> (k)].note) << "note-on " << k;
        EXPECT_EQ (k == 0 ? 6000 : clockStart (k + 1, 0.5), ons[static_cast<size_t> (k)].sample) << "note-on " << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Units, TriggerStartUnits, ::testing::Values (acidEngine, darkEngine, m5816Engine, step16Engine));

//==============================================================================
TEST (TriggerToggle, StartStopAndStartAgainInQuickSuccession)
{
    TriggerRun run;
    run.mode = 0;
    run.triggers = { { 1000, true }, { 1500, true }, { 1600, false }, { 2000, true } };
    run.length = 6000;
    const auto notes = playAtEveryBlockSize (run);
    const std::vector<Note> expected { { 1000, true, 48, 80, 1 }, { 1500, false, 48, 0, 1 },
                                       { 2000, true, 48, 80, 1 }, { 2000 + 2756, false, 48, 0, 1 },
                                       { 5512, true, 49, 80, 1 } };
    EXPECT_TRUE (sameNotes (expected, notes));
}

TEST (TriggerToggle, TwoTriggerNotesAtOneSampleStartOnce)
{
    TriggerRun run;
    run.mode = 0;
    run.triggers = { { 1000, true, 1 }, { 1000, true, 2 } };
    run.length = 6000;
    const auto ons = onsOf (playAtEveryBlockSize (run));
    ASSERT_EQ (2u, ons.size()) << ::testing::PrintToString (ons);
    EXPECT_EQ (1000, ons[0].sample);
    EXPECT_EQ (5512, ons[1].sample);
}

//==============================================================================
TEST (TriggerHeld, ReleaseStopsAtItsOwnSample)
{
    // Held at 10, released at 6000: step 1 starts at 5512 and ends at 6000,
    // whatever the host's block size.
    TriggerRun run;
    run.mode = 1;
    run.triggers = { { 10, true }, { 6000, false } };
    run.length = 3 * 5513;
    const auto notes = playAtEveryBlockSize (run);
    const std::vector<Note> expected { { 10, true, 48, 80, 1 }, { 10 + 2756, false, 48, 0, 1 },
                                       { 5512, true, 49, 80, 1 }, { 6000, false, 49, 0, 1 } };
    EXPECT_TRUE (sameNotes (expected, notes));
}

TEST (TriggerHeld, PressAndReleaseInOneBlockPlayTheirOwnSamples)
{
    TriggerRun run;
    run.mode = 1;
    run.triggers = { { 5400, true }, { 5700, false }, { 5800, true }, { 7000, false } };
    run.length = 3 * 5513;
    const auto notes = playAtEveryBlockSize (run);
    const std::vector<Note> expected { { 5400, true, 49, 80, 1 }, { 5700, false, 49, 0, 1 },
                                       { 5800, true, 49, 80, 1 }, { 7000, false, 49, 0, 1 } };
    EXPECT_TRUE (sameNotes (expected, notes));
}

// Mode 1 with the trigger note released or pressed while the host is stopped.
std::vector<OutputEvent> heldAcrossAStop (bool heldAtRestart, int blockSize)
{
    ProcessorHarness h;
    h.setParameter ("miditrig_onoff", 1.0f);
    h.setParameter ("miditrig_mode", 1.0f);
    h.play (0.0);
    h.addInputMidi (10, triggerMessage ({ 10, true }));
    h.run (20000, blockSize);
    h.stop();
    h.run (4096, blockSize);
    // While stopped: released (and, in the second case, pressed again).
    h.addInputMidi (h.now() + 100, triggerMessage ({ 0, false }));
    if (heldAtRestart)
        h.addInputMidi (h.now() + 1000, triggerMessage ({ 0, true }));
    h.run (4096, blockSize);
    h.clearEvents();
    h.play (0.0);
    h.run (22000, blockSize); // steps 0..3
    h.stop();
    h.run (1024, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events());
    return h.events();
}

TEST (TriggerHeld, ReleaseWhileTheHostIsStoppedIsNotForgotten)
{
    for (const int blockSize : { 1, 64, 512, 4096 })
    {
        const auto events = heldAcrossAStop (false, blockSize);
        EXPECT_TRUE (onsOf (notesOf (events)).empty()) << "block " << blockSize << ": " << describeNotes (events);
    }
}

TEST (TriggerHeld, PressWhileTheHostIsStoppedRunsFromTheStart)
{
    for (const int blockSize : { 64, 4096 })
    {
        const auto ons = onsOf (notesOf (heldAcrossAStop (true, blockSize)));
        ASSERT_EQ (4u, ons.size()) << "block " << blockSize;
        EXPECT_EQ (ons[1].sample - ons[0].sample, 5512) << "block " << blockSize;
    }
}

//==============================================================================
TEST (TriggerSteps, TwoTriggerNotesAtOneSampleCountOnce)
{
    TriggerRun run;
    run.mode = 2;
    run.triggers = { { 700, true, 1 }, { 700, true, 2 }, { 800, false, 1 }, { 800, false, 2 },
                     { 3000, true, 1 }, { 9000, true, 2 } };
    run.length = 12000;
    const auto ons = onsOf (playAtEveryBlockSize (run));
    ASSERT_EQ (3u, ons.size()) << ::testing::PrintToString (ons);
    const std::int64_t at[] = { 700, 3000, 9000 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (at[i], ons[i].sample);
        EXPECT_EQ (48 + static_cast<int> (i), ons[i].note); // no step skipped
    }
}

//==============================================================================
// Random trigger streams (presses, releases, presses on two channels at one
// sample) give the same MIDI at every block size, in every mode, with and
// without swing.
struct StreamCase
{
    int mode;
    double swing;
};

void PrintTo (const StreamCase& c, std::ostream* os) { *os << "mode " << c.mode << " swing " << c.swing; }

class TriggerStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P (TriggerStream, SameMidiAtEveryBlockSize)
{
    TriggerRun run;
    run.mode = GetParam().mode;
    run.swing = GetParam().swing;
    run.length = 120000;
    run.extra = { { "acid_slide_step3", 1.0f }, { "acid_gate", 0.9f } };

    std::mt19937 random (static_cast<std::uint32_t> (17 + run.mode));
    std::uniform_int_distribution<std::int64_t> gap (1, 9000);
    bool held = false;
    for (std::int64_t at = gap (random); at < run.length; at += gap (random))
    {
        held = ! held;
        run.triggers.push_back ({ at, held });
        if (held && at % 3 == 0)
            run.triggers.push_back ({ at, true, 2 }); // the same press on a second channel
    }

    const auto notes = playAtEveryBlockSize (run);
    EXPECT_GE (onsOf (notes).size(), 5u);
}

INSTANTIATE_TEST_SUITE_P (Modes, TriggerStream,
                          ::testing::Values (StreamCase { 0, 0.0 }, StreamCase { 1, 0.0 }, StreamCase { 2, 0.0 },
                                             StreamCase { 0, 0.5 }, StreamCase { 1, 0.5 }, StreamCase { 2, 0.5 }));

//==============================================================================
// Blocks longer than the processor was prepared for play exactly as blocks of
// the prepared size: notes, trigger events and modulation MIDI.
TEST (OversizedBlocks, PlayAsBlocksOfThePreparedSize)
{
    TriggerRun run;
    run.mode = 1;
    run.swing = 0.25;
    run.triggers = { { 700, true }, { 17000, false }, { 17001, true }, { 30001, false }, { 30001, true } };
    run.length = 60000;
    // A grid generator on the pitch bend, a step generator on the pitch and the swing.
    run.extra = { { "mod_typemenu1", 2.0f }, { "mod_gridseq1_step2", 1.0f }, { "mod_gridseq1_step5", 1.0f },
                  { "mod_gridseq1_spd", 4.0f },
                  { "mod_typemenu2", 1.0f }, { "mod_stepseq2_step2", 0.5f }, { "mod_stepseq2_step3", 0.9f },
                  { "modmatrix1_depth", 1.0f }, { "modmatrix1_target_midi", 2.0f }, { "modmatrix1_target", 2.0f },
                  { "modmatrix2_source", 1.0f }, { "modmatrix2_depth", 1.0f }, { "modmatrix2_target_seq", 1.0f },
                  { "modmatrix2_target", 1.0f },
                  { "modmatrix3_source", 1.0f }, { "modmatrix3_depth", 0.8f }, { "modmatrix3_seqemenubutton", 1.0f },
                  { "modmatrix3_target_seqe", 13.0f } };

    const auto reference = rawEvents (playEvents (run, fixedBlockSize (512), 8192, 512));
    ASSERT_GE (onsOf (notesOf (playEvents (run, fixedBlockSize (512), 8192, 512))).size(), 8u);
    ASSERT_GE (reference.size(), 400u); // the pitch bend sends every 128 samples
    for (const int size : { 4096, 1500, 8192 })
        EXPECT_EQ (reference, rawEvents (playEvents (run, fixedBlockSize (size), 8192, 512))) << "block " << size;
    EXPECT_EQ (reference, rawEvents (playEvents (run, randomBlockSizes (3, 1, 8192), 8192, 512))) << "random blocks";
}
} // namespace
} // namespace orvanta::test
