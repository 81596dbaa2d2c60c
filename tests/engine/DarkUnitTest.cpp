// The Dark unit through the processor: step orders of the cycle builder with
// Jump, Stop, Off and Skip, row directions and transposes, the knob range,
// restart and resync, the chainer's display copy, the modulation targets.

#include "engine/UnitScenarioSupport.h"

#include "engine/Orvanta_SeqUnit_Dark.h"

#include <set>

namespace orvanta::test
{
namespace
{
// Checks the Dark sequencer unit by giving each step its own pitch, so that the notes heard spell
// out the order in which steps were picked. Small setting lists are joined onto that base, run
// through the processor for a number of clock steps, and compared with the expected notes. Cases
// with fixed settings sit in one table and run at several block sizes; a second group changes
// parameters while playing. The plain tests look at engine state, the display value or random
// orders, where no single note list can be written down. The last fixture goes round the processor
// and drives one unit directly, feeding it hand-made modulation signals block by block.
constexpr int darkEngine = 1;
// Expected wherever a case leaves dark_velo alone: 0.63 * 127 = 80.01, which plays as 80.
constexpr int darkVelocity = 80; // 0.63
constexpr float darkGate = 0.5f;

// Knob range 4 (five octaves) and knob k - 1 on step k: step k plays note 47 + k.
Settings stepNumberNotes()
{
    // At range 4 one knob unit is one semitone, so the pitches run without gaps from 48 (step 1,
    // knob 0) to 63 (step 16, knob 15). No two steps share a note, which is what lets a note be
    // read back as a step.
    Settings s { { "dark_knobrange", 4.0f } };
    for (int k = 1; k <= 16; ++k)
        s.emplace_back (stepId ("dark_pitch_step", k), static_cast<float> (k - 1));
    return s;
}

// The tests that read the order back use the inverse, note - 47, in their lambdas; a new base note
// has to be changed in both directions.
int noteOfStep (int step) { return 47 + step; }

// Gives the listed steps the same value of one button parameter. Steps not listed get no entry and
// keep whatever value they had.
Settings buttons (const char* family, std::initializer_list<int> steps, int value)
{
    Settings s;
    for (int step : steps)
        s.emplace_back (stepId (family, step), static_cast<float> (value));
    return s;
}
// Jump and Stop are two values of the same parameter, as are Off and Skip, so one step can't be
// both Jump and Stop. A step can be Jump and Skip together, because those sit on different
// buttons; the skippedJumpOn5EndsAfter4 case depends on that.
Settings jumpOn (std::initializer_list<int> steps) { return buttons ("dark_button2_step", steps, 1); }
Settings stopOn (std::initializer_list<int> steps) { return buttons ("dark_button2_step", steps, 2); }
Settings offOn (std::initializer_list<int> steps) { return buttons ("dark_button1_step", steps, 1); }
Settings skipOn (std::initializer_list<int> steps) { return buttons ("dark_button1_step", steps, 2); }

// Leaves the cycle builder with no step to pick. The case that uses it expects silence on all 18
// clock steps.
Settings allSkip()
{
    Settings s;
    for (int k = 1; k <= 16; ++k)
        s.emplace_back (stepId ("dark_button1_step", k), 2.0f);
    return s;
}

// Step numbers (0 = silent) to the notes of stepNumberNotes().
std::vector<int> notesOfSteps (const std::vector<int>& steps)
{
    // Zero needs its own branch: the pitch formula would turn it into note 47 instead of a silent
    // slot.
    std::vector<int> notes;
    for (int step : steps)
        notes.push_back (step > 0 ? noteOfStep (step) : -1);
    return notes;
}

// Knob 60 on every step at knob range 1 (two octaves): note 48 + 23.
Settings knob60Range1()
{
    // The knob is scaled by 23 / 59 here: 60 * 23 / 59 = 23.39, cut to 23, so every step plays 71.
    // With all steps alike, only a change of range can alter the note.
    Settings s { { "dark_knobrange", 1.0f } };
    for (int k = 1; k <= 16; ++k)
        s.emplace_back (stepId ("dark_pitch_step", k), 60.0f);
    return s;
}

// One row of the table: settings to apply and the notes they must give. The rows are filled by
// position, so the order of the fields matters, and the last two may be left out.
struct DarkCase
{
    const char* name;
    Settings settings;
    // One entry for each clock step; its size also decides how long the scenario runs.
    std::vector<int> notePerClockStep; // -1: silent
    // Holds the MIDI value after conversion, not the parameter: dark_velo 1 gives 127 and 0 gives
    // 1. A note-on with velocity 0 would count as a note-off in MIDI.
    int velocity = darkVelocity;
    // Holds the gate after clamping, so a case that sets dark_gate to 0 expects 0.03 and one that
    // sets 1 expects 0.99.
    float gate = darkGate;
};

// The Jump cases pin these rules. A single Jump ends the cycle on its step, counted in playing
// direction: on 5 it gives 1-5 forward, but 8, 7, 6, 5 when row 1 runs backward. Two Jumps bound
// the loop from the very first note, also across rows: 4 and 12 give nine steps. A skipped Jump
// step is not played yet still ends the cycle, so Jump and Skip on 5 give 1-4.
std::vector<DarkCase> darkCases()
{
    // Off and Skip differ in time, not just in sound. Off on 3 keeps a silent slot, so the cycle
    // stays 16 long; Skip on 3 closes the gap, so it is 15 long and step 1 returns at clock step
    // 15. Most lists therefore run past one cycle, to show where it wraps.
    const auto base = stepNumberNotes();
    return {
        { "defaults", base, notesOfSteps (cycleOf (range (1, 16), 20)) },
        { "jumpOn5RepeatsSteps1to5", join (base, jumpOn ({ 5 })), notesOfSteps (cycleOf (range (1, 5), 12)) },
        { "jumpsOn3And6Loop3to6", join (base, jumpOn ({ 3, 6 })), notesOfSteps (cycleOf (range (3, 6), 10)) },
        { "jumpOn5Row1Backward", join (join (base, jumpOn ({ 5 })), { { "dark_direction1", 1.0f } }),
          notesOfSteps (cycleOf (range (8, 5), 10)) },
        { "jumpsOn3And6Row1Backward", join (join (base, jumpOn ({ 3, 6 })), { { "dark_direction1", 1.0f } }),
          notesOfSteps (cycleOf (range (6, 3), 10)) },
        { "jumpOn12InRow2", join (base, jumpOn ({ 12 })), notesOfSteps (cycleOf (range (1, 12), 16)) },
        { "jumpsOn10And13InRow2", join (base, jumpOn ({ 10, 13 })), notesOfSteps (cycleOf (range (10, 13), 10)) },
        { "jumpsOn4And12AcrossRows", join (base, jumpOn ({ 4, 12 })), notesOfSteps (cycleOf (range (4, 12), 20)) },
        { "skippedJumpOn5EndsAfter4", join (join (base, jumpOn ({ 5 })), skipOn ({ 5 })),
          notesOfSteps (cycleOf (range (1, 4), 10)) },
        { "skipOn3", join (base, skipOn ({ 3 })),
          notesOfSteps (cycleOf (concat (range (1, 2), range (4, 16)), 18)) },
        { "allSkipIsSilent", join (base, allSkip()), std::vector<int> (18, -1) },
        { "offOn3IsASilentSlot", join (base, offOn ({ 3 })),
          notesOfSteps (cycleOf (concat (concat (range (1, 2), { 0 }), range (4, 16)), 18)) },
        { "stopOn4HoldsAfterIt", join (base, stopOn ({ 4 })), notesOfSteps (concat (range (1, 4), std::vector<int> (10, 0))) },
        { "row2Backward", join (base, { { "dark_direction2", 1.0f } }),
          notesOfSteps (cycleOf (concat (range (1, 8), range (16, 9)), 18)) },
        { "rowTransposes", join (base, { { "dark_transp1", 0.0f }, { "dark_transp2", 2.0f } }),
          [] {
              // Transpose value 0 means an octave down and 2 an octave up. Step 1 moves from 48 to
              // 36 and step 9 from 56 to 68.
              std::vector<int> notes;
              for (int step : cycleOf (range (1, 16), 18))
                  notes.push_back (noteOfStep (step) + (step <= 8 ? -12 : 12));
              return notes;
          }() },
        { "knob60Range0", { { "dark_knobrange", 0.0f }, { "dark_pitch_step1", 60.0f }, { "dark_pitch_step2", 30.0f } },
          [] {
              // Knobs that are not set stay on 48. The scaled knob is cut, not rounded: 30 * 11 /
              // 59 = 5.59 gives 5. Entries 16 and 17 are steps 1 and 2 again, in the second cycle.
              auto notes = std::vector<int> (18, 48);
              notes[0] = notes[16] = 48 + 11; // 60 * 11 / 59
              notes[1] = notes[17] = 48 + 5;  // 30 * 11 / 59
              return notes;
          }() },
        { "knob60Range4", { { "dark_knobrange", 4.0f }, { "dark_pitch_step1", 60.0f }, { "dark_pitch_step2", 30.0f } },
          [] {
              // At range 4 the scale is 59 / 59, so knobs 60 and 30 give exactly 60 and 30
              // semitones.
              auto notes = std::vector<int> (18, 48);
              notes[0] = notes[16] = 48 + 60;
              notes[1] = notes[17] = 48 + 30;
              return notes;
          }() },
        { "velocityAndShortGate", join (base, { { "dark_velo", 1.0f }, { "dark_gate", 0.25f } }),
          notesOfSteps (cycleOf (range (1, 16), 17)), 127, 0.25f },
        { "gateBelowTheMinimumPlays0_03", join (base, { { "dark_velo", 0.0f }, { "dark_gate", 0.0f } }),
          notesOfSteps (cycleOf (range (1, 16), 17)), 1, 0.03f },
        // Modulation targets 14-16 through the matrix.
        { "transpose1TargetUp", join (base, constantEngineModulation (14, 1.0f)),
          [] {
              // A full signal on target 14 lifts row 1 by one octave and leaves row 2: step 8 goes
              // from 55 to 67, step 9 stays on 56.
              std::vector<int> notes;
              for (int step : cycleOf (range (1, 16), 17))
                  notes.push_back (noteOfStep (step) + (step <= 8 ? 12 : 0));
              return notes;
          }() },
        { "transpose1TargetHalfRoundsToEven", join (base, constantEngineModulation (14, 0.5f)),
          notesOfSteps (cycleOf (range (1, 16), 17)) },
        { "transpose2TargetDown", join (base, constantEngineModulation (15, 0.6f, true)),
          [] {
              // A strength of 0.6 rounds to a whole octave, here downward and on row 2 only: step
              // 9 falls from 56 to 44.
              std::vector<int> notes;
              for (int step : cycleOf (range (1, 16), 17))
                  notes.push_back (noteOfStep (step) - (step > 8 ? 12 : 0));
              return notes;
          }() },
        { "knobRangeTargetSilentKeepsTheRange", join (knob60Range1(), constantEngineModulation (16, 0.0f)),
          std::vector<int> (17, 48 + 23) },
        { "knobRangeTargetUpToFiveOctaves", join (knob60Range1(), constantEngineModulation (16, 1.0f)),
          std::vector<int> (17, 48 + 60) },
        { "longGateStopsAt0_99", join (base, { { "dark_gate", 1.0f } }), notesOfSteps (cycleOf (range (1, 16), 17)),
          darkVelocity, 0.99f },
    };
}

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of the bytes of the struct.
void PrintTo (const DarkCase& c, std::ostream* os) { *os << c.name; }

using DarkParam = std::tuple<DarkCase, BlockSizeCase>;

// Pairs each table row with each block size. The expected notes don't depend on the block size, so
// a note that moves when a step falls elsewhere in a block fails the test.
class DarkStepOrder : public ::testing::TestWithParam<DarkParam>
{
};

TEST_P (DarkStepOrder, PlaysTheStepsOnTheGridAndEndsEveryNote)
{
    const auto& [c, blocks] = GetParam();
    const int clockSteps = static_cast<int> (c.notePerClockStep.size());
    const auto run = runScenario (darkEngine, c.settings, clockSteps, blocks.sizer());

    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, gridNotes (c.notePerClockStep, c.velocity, c.gate)));
}

INSTANTIATE_TEST_SUITE_P (Cases, DarkStepOrder, ::testing::Combine (::testing::ValuesIn (darkCases()), ::testing::ValuesIn (scenarioBlockSizes())),
                          caseAndBlockSizeTestName<DarkCase>);

//==============================================================================
// Runs that change something while playing.
using DarkRunning = ::testing::TestWithParam<BlockSizeCase>;

TEST_P (DarkRunning, RestartLeavesTheStopState)
{
    const auto run = runScenario (darkEngine, join (stepNumberNotes(), stopOn ({ 4 })), 16, GetParam().sizer(),
                                  { { 8, "dark_restart", 1.0f } });
    // The Stop on 4 leaves clock steps 4-7 silent. The restart at clock step 8 plays step 1 on
    // that same clock step, and the Stop then takes hold again after step 4.
    auto steps = concat (range (1, 4), std::vector<int> (4, 0));
    steps = concat (steps, concat (range (1, 4), std::vector<int> (4, 0)));
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, gridNotes (notesOfSteps (steps), darkVelocity, darkGate)));
}

TEST_P (DarkRunning, SkipSetAndClearedMidCycleWaitsForTheNextCycle)
{
    // Step 10 becomes Skip at clock step 4 and On again at clock step 6: this
    // cycle passes it by, the next one plays it.
    const auto run = runScenario (darkEngine, stepNumberNotes(), 32, GetParam().sizer(),
                                  { { 4, "dark_button1_step10", 2.0f }, { 6, "dark_button1_step10", 0.0f } });
    // With step 10 gone the rest moves up: step 11 plays on clock step 9, and the next cycle
    // starts on clock step 15 instead of 16. Clearing the Skip at clock step 6 comes before step
    // 10 would have been due, but doesn't bring it back into the running cycle.
    const auto steps = concat (concat (range (1, 9), range (11, 16)), range (1, 16));
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, gridNotes (notesOfSteps (concat (steps, { 1, 2 })), darkVelocity, darkGate)));
}

TEST_P (DarkRunning, ResyncPlaysTheStepOfTheClockPositionInAFreshCycle)
{
    // Jump on 5: the cycle is 1-5. A restart at clock step 3 shifts the
    // cycle against the clock; the resync at clock step 12 re-derives it:
    // twelve picks of 1-5 from a fresh cycle, so clock step 12 plays step 3.
    const auto run = runScenario (darkEngine, join (stepNumberNotes(), jumpOn ({ 5 })), 16, GetParam().sizer(),
                                  { { 3, "dark_restart", 1.0f }, { 12, "dark_resync", 1.0f } });
    // Without the resync, clock step 12 would have played step 5, since the restart put the cycle
    // three steps behind the clock. Twelve picks make two full turns of five plus two, so the next
    // one is step 3.
    std::vector<int> steps { 1, 2, 3, 1, 2, 3, 4, 5, 1, 2, 3, 4, 3, 4, 5, 1 };
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, gridNotes (notesOfSteps (steps), darkVelocity, darkGate)));
}

TEST_P (DarkRunning, ChangeOfThePlayedRecordBeginsANewCycle)
{
    // Snapshot 2 (with the same notes) from clock step 5, snapshot 1 again
    // from clock step 8: each change starts its record's cycle afresh.
    const auto run = runScenario (darkEngine, stepNumberNotes(), 12, GetParam().sizer(),
                                  { { 5, "pattern_snapshot", 1.0f, true }, { 8, "pattern_snapshot", 0.0f, true } },
                                  [] (ProcessorHarness& h) { setSnapshotValues (h, darkEngine, 1, stepNumberNotes()); });
    // Both snapshots hold the same notes, so a switch shows only through the cycle: had it carried
    // on, clock step 5 would have played step 6 instead of step 1.
    const std::vector<int> steps { 1, 2, 3, 4, 5, 1, 2, 3, 1, 2, 3, 4 };
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, gridNotes (notesOfSteps (steps), darkVelocity, darkGate)));
}

TEST_P (DarkRunning, StopStateEndsTheNoteByTheOwnSnapshotGate)
{
    // The Stop step's note ends by the unclamped gate of the own snapshot,
    // the notes before it by their gate clamped to 0.99.
    const auto run = runScenario (darkEngine, join (join (stepNumberNotes(), stopOn ({ 3 })), { { "dark_gate", 1.0f } }), 6,
                                  GetParam().sizer());
    // Built note by note because gridNotes() takes one gate for the whole list, while here the
    // last note has its own. Clock steps 3-5 have no entry: the unit is in its stop state.
    const std::vector<ExpectedNote> expected { noteAt (0, noteOfStep (1), darkVelocity, 0.99f),
                                               noteAt (1, noteOfStep (2), darkVelocity, 0.99f),
                                               noteAt (2, noteOfStep (3), darkVelocity, 0.999999f) };
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, expected));
}

INSTANTIATE_TEST_SUITE_P (Blocks, DarkRunning, ::testing::ValuesIn (scenarioBlockSizes()), blockSizeTestName);

//==============================================================================
TEST (DarkUnit, TransportStopEndsTheStopStateAndRestartsTheCycle)
{
    // The Jump on 6 lies behind the Stop on 4 and must never be reached. If the stop state failed
    // to hold, steps 5 and 6 would sound.
    ProcessorHarness h;
    h.setParameter ("seqtype", 1.0f);
    setParameters (h, join (join (stepNumberNotes(), stopOn ({ 4 })), jumpOn ({ 6 })));

    h.play (0.0);
    h.run (stepStart (8, sixteenthAt120), 512);
    EXPECT_TRUE (h.engine().getDarkUnit().isStopped());
    // The display value is read only after publishing. It counts steps from 0, so step 4 shows as
    // 3.
    h.publishDisplay();
    EXPECT_EQ (3, static_cast<int> (h.engine().getStepPositionValue().getValue())) << "the display holds on the Stop step";

    h.stop();
    // The stop state is checked after two blocks with the transport halted. The events are cleared
    // only after them, so that the second pass is judged on its own notes.
    h.run (1024, 512);
    EXPECT_FALSE (h.engine().getDarkUnit().isStopped());
    h.clearEvents();

    h.play (0.0);
    // Ends where clock step 4 would begin, so exactly four notes fit in. Playing from step 1 again
    // shows that the old cycle position is gone as well as the stop state.
    h.run (stepStart (4, sixteenthAt120), 512);
    EXPECT_EQ ((std::vector<int> { 1, 2, 3, 4 }),
               playedOrder (ScenarioRun { h.events(), 0 }, [] (int note) { return note - 47; }));
}

TEST (DarkUnit, EngineSwitchResyncsToTheClockStep)
{
    // Acid plays clock steps 0-4; the switch to Dark at clock step 5 resyncs
    // it: five picks of the 1-5 cycle, so it plays step 1 of the next turn
    // (the sixth step of a fresh cycle).
    const auto run = runScenario (0, join (stepNumberNotes(), jumpOn ({ 5 })), 9, fixedBlockSize (256),
                                  { { 5, "seqtype", 1.0f } });
    // Only notes from clock step 5 on are counted, since the earlier ones belong to the other
    // engine and their pitches don't stand for Dark steps. Clock steps 5-8 leave four notes.
    std::vector<int> darkSteps;
    for (const auto& e : run.events)
        if (e.isNoteOn() && e.sample >= stepStart (5, sixteenthAt120))
            darkSteps.push_back (e.message.getNoteNumber() - 47);
    EXPECT_EQ ((std::vector<int> { 1, 2, 3, 4 }), darkSteps);
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (DarkUnit, RandomRowsPlayEveryStepOfARowOncePerCycle)
{
    const auto run = runScenario (darkEngine, join (stepNumberNotes(), { { "dark_direction1", 2.0f }, { "dark_direction2", 2.0f } }),
                                  64, fixedBlockSize (512));
    const auto order = playedOrder (run, [] (int note) { return note - 47; });
    // Stops the test if a note is missing or extra; the loop below takes iterators up to 64
    // entries and would otherwise run past the end.
    ASSERT_EQ (64u, order.size());
    // Gathered over all four cycles, because a single shuffle may happen to come out in rising
    // order.
    bool anyShuffled = false;
    for (size_t cycle = 0; cycle < 4; ++cycle)
    {
        const auto begin = order.begin() + static_cast<std::ptrdiff_t> (cycle * 16);
        // A set drops duplicates, so a step played twice in a row's turn makes it smaller than 8.
        // For row 2, eight different steps with 9 as the lowest and 16 as the highest can only be
        // 9-16.
        const std::set<int> row1 (begin, begin + 8), row2 (begin + 8, begin + 16);
        EXPECT_EQ (8u, row1.size());
        EXPECT_EQ (8u, row2.size());
        EXPECT_EQ (1, *row1.begin());
        EXPECT_EQ (9, *row2.begin());
        EXPECT_EQ (16, *row2.rbegin());
        anyShuffled = anyShuffled || ! std::is_sorted (begin, begin + 16);
    }
    EXPECT_TRUE (anyShuffled);
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (DarkUnit, RandomRowWithOneJumpPlaysOnlyStepsUpToIt)
{
    const auto run = runScenario (darkEngine, join (join (stepNumberNotes(), jumpOn ({ 4 })), { { "dark_direction1", 2.0f } }),
                                  48, fixedBlockSize (512));
    // The order is random, so the test checks the bound and not a sequence. The Jump on 4 has to
    // limit which steps are drawn, not merely end the cycle when step 4 comes up, or steps 5-8
    // could sound before it.
    for (int step : playedOrder (run, [] (int note) { return note - 47; }))
        EXPECT_LE (step, 4);
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (DarkUnit, ChainedSnapshotPlaysWhileTheDisplayFollowsTheOwnSnapshot)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 1.0f);
    // Both records start out with the same notes, so the Jump added to snapshot 2 below is what
    // tells them apart.
    setForOwnAndSnapshot (h, darkEngine, 1, stepNumberNotes());
    h.engine().setSnapshotValue (darkEngine, 1, "dark_button2_step3", 1.0f); // snapshot 2: jump on 3
    chainOneSnapshot (h, 1);

    h.play (0.0);
    h.run (stepStart (7, sixteenthAt120), 300);
    EXPECT_EQ ((std::vector<int> { 1, 2, 3, 1, 2, 3, 1 }),
               playedOrder (ScenarioRun { h.events(), 0 }, [] (int note) { return note - 47; }));
    h.publishDisplay();
    // The own snapshot has no Jump, so its seventh step is step 7, shown as 6. Following the
    // chained snapshot, whose cycle is 1-3, would show 0 here.
    EXPECT_EQ (6, static_cast<int> (h.engine().getStepPositionValue().getValue()));
}

TEST (DarkUnit, PatternRecordsFollowParametersAndSnapshotValues)
{
    ProcessorHarness h;
    // Has to come first on this harness: nothing else in this test sets up the record that the
    // next line reads.
    checkPatternRecords (h, darkEngine);
    EXPECT_FALSE (h.engine().getDarkUnit().getPattern (11).available[1].get()) << "a Skip step leaves the cycle at once";
}

//==============================================================================
// Sums of slots and clamps of the targets, on the unit directly: one step at
// the start of each block of 64 samples, with slots aimed at targets with
// constant signals.
class DarkTargets : public ::testing::Test
{
protected:
    // Also the size of each signal buffer, so a slot's value holds for the whole block.
    static constexpr int blockLength = 64;

    // Plays one step; returns the note it started (-1 for none).
    int playStep (int clockStep, std::initializer_list<std::pair<int, float>> slots)
    {
        // The view keeps pointers into the signal member, so the buffers outlive it. Slots are
        // filled from 0 in the order given, and the same target may appear twice to test the sum.
        // A call must not pass more than ModSignalView::numSlots pairs, since the index is not
        // checked.
        ModSignalView view;
        size_t slot = 0;
        for (const auto& [target, value] : slots)
        {
            signal[slot].fill (value);
            view.channels[slot] = signal[slot].data();
            view.targets[slot] = target;
            ++slot;
        }
        view.numSamples = blockLength;

        juce::MidiBuffer out;
        UnitBlock block { out, view, held, nullptr, blockStart, blockLength, 1 };
        // The step starts first and the unit is then advanced through the block. Moving blockStart
        // on afterwards makes the next call continue the same timeline.
        unit.startStep (block, { 0, clockStep, -1 });
        unit.advance (block, 1, blockLength);
        blockStart += blockLength;

        int note = -1;
        for (const auto metadata : out)
            if (metadata.getMessage().isNoteOn())
                note = metadata.getMessage().getNoteNumber();
        return note;
    }

    // Kept for the whole test, so calls build on each other: every playStep() moves the unit one
    // step on, and the clock steps passed in have to follow one another.
    Orvanta_SeqUnit_Dark unit;
    HeldNoteQueue held;
    std::array<std::array<float, blockLength>, ModSignalView::numSlots> signal {};
    std::int64_t blockStart = 0;
};

TEST_F (DarkTargets, RowTransposeTargetsMoveByWholeOctavesTiesToEven)
{
    // With all knobs at 0 a note is 48 plus the row's transpose and nothing else: 48 or 60 in row
    // 1, 36 or 48 in row 2.
    unit.setParameter ("dark_transp2", 0.0f); // row 2 at -12
    for (int k = 1; k <= 16; ++k)
        unit.setParameter ("dark_pitch_step" + juce::String (k), 0.0f);

    EXPECT_EQ (48, playStep (0, { { 14, 0.5f } })) << "0.5 rounds to 0";
    EXPECT_EQ (60, playStep (1, { { 14, 0.6f } }));
    EXPECT_EQ (60, playStep (2, { { 14, 0.7f }, { 14, 0.7f } })) << "the sum is clamped to 1";
    EXPECT_EQ (48, playStep (3, { { 15, -1.0f } })) << "target 15 leaves row 1 alone";
    // Plays out the rest of row 1 without modulation, so that the next call lands on step 9, the
    // first of row 2.
    for (int k = 4; k < 8; ++k)
        playStep (k, {});
    EXPECT_EQ (36, playStep (8, {}));
    EXPECT_EQ (36, playStep (9, { { 15, -1.0f } })) << "row 2 clamps at -12";
    // The slots sum to 2, which is clamped to 1 and so adds one octave: 48 - 12 + 12 = 48. Two
    // octaves would have given 60.
    EXPECT_EQ (48, playStep (10, { { 15, 1.0f }, { 15, 1.0f } })) << "-12 + 12 * 1 after the clamp";
    EXPECT_EQ (36, playStep (11, { { 14, 1.0f } })) << "target 14 leaves row 2 alone";
}

TEST_F (DarkTargets, KnobRangeTarget)
{
    // Each call below plays the next step, so the four steps it reaches all need the knob at 60 to
    // make their notes comparable.
    unit.setParameter ("dark_pitch_step1", 60.0f);
    unit.setParameter ("dark_pitch_step2", 60.0f);
    unit.setParameter ("dark_pitch_step3", 60.0f);
    unit.setParameter ("dark_pitch_step4", 60.0f);
    unit.setParameter ("dark_knobrange", 1.0f);

    // The signal is multiplied by 4, added to the range of 1, then cut and clamped to 0-4. The
    // knob follows the result: 60 * 23 / 59 gives 23 at range 1, 60 * 11 / 59 gives 11 at range 0,
    // and 60 * 35 / 59 = 35.59 gives 35 at range 2.
    EXPECT_EQ (48 + 23, playStep (0, { { 16, 0.0f } })) << "a silent slot leaves the range";
    EXPECT_EQ (48 + 60, playStep (1, { { 16, 1.0f } })) << "range 1 + 4: five octaves";
    EXPECT_EQ (48 + 11, playStep (2, { { 16, -0.3f } })) << "1 - 1.2 clamps to 0: one octave";
    EXPECT_EQ (48 + 35, playStep (3, { { 16, 0.3f } })) << "1 + 1.2 truncates to 2: three octaves";
}
} // namespace
} // namespace orvanta::test
