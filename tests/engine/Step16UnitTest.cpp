// The Step16 unit through the processor: the step actions (repeats, mute,
// skip, turn, return) and the orders they give, the play window, the repeat
// probability, restart and resync, the chainer's display copy and the
// modulation targets 19-21.

#include "engine/UnitScenarioSupport.h"

namespace orvanta::test
{
namespace
{
// The same number is the seqtype value of this unit, set as 3.0f in the tests that work on a
// harness.
constexpr int step16Engine = 3;
// 0.63 * 127 = 80.01, rounded to 80.
constexpr int step16Velocity = 80; // 0.63
constexpr float step16Gate = 0.5f;

// The values are sent to the action parameters as they are, so the order must match the unit's. x1
// to x4 give the total number of times a step plays, so x4 is one note and three repeats.
enum Action { x1 = 0, x2 = 1, x3 = 2, x4 = 3, mute = 4, skip = 5, turn = 6, ret = 7 };

// Step i (0..15) plays note 48 + i.
Settings stepIndexNotes() { return orvanta::test::stepIndexNotes ("step16"); }

// Takes an index from 0, whereas the cases below speak of step numbers from 1; played() converts
// between them.
int noteOfIndex (int index) { return 48 + index; }

// Step numbers 1..16 as the editor shows them.
Settings actions (std::initializer_list<std::pair<int, Action>> steps)
{
    // The numbers already count from 1 like the parameter names, so nothing is added. Steps that
    // are not listed keep the action they have.
    Settings s;
    for (const auto& [number, action] : steps)
        s.emplace_back (stepId ("step16_action_step", number), static_cast<float> (action));
    return s;
}

// The start counts from 0 and the size parameter holds one less than the number of steps: window
// (4, 4) plays step numbers 5 to 8, and window (14, 4) plays 15, 16, 1, 2.
Settings window (int start, int size)
{
    return { { "step16_start", static_cast<float> (start) }, { "step16_size", static_cast<float> (size - 1) } };
}

// Expected notes: entry k is the step number (1..16) played at clock step k, 0 silent.
std::vector<ExpectedNote> played (const std::vector<int>& numbers, float gate = step16Gate, int velocity = step16Velocity)
{
    // Number 1 is note 48. 0 becomes the -1 that gridNotes reads as silence, so played ({ 1, 0, 3
    // }) expects 48, nothing, 50.
    std::vector<int> notes;
    for (int number : numbers)
        notes.push_back (number > 0 ? noteOfIndex (number - 1) : -1);
    return gridNotes (notes, velocity, gate);
}

// Lets the expected orders be written as sums of ranges. It is confined to this file's unnamed
// namespace, so vectors elsewhere do not gain the operator.
std::vector<int> operator+ (const std::vector<int>& a, const std::vector<int>& b) { return concat (a, b); }

// One row of the table. Every entry takes one clock step, so the order is enough to give both the
// notes and the length of the run.
struct Step16Case
{
    const char* name;
    Settings settings;
    std::vector<int> order; // step number per clock step, 0 silent
};

// Makes GoogleTest report a failing row by its name.
void PrintTo (const Step16Case& c, std::ostream* os) { *os << c.name; }

std::vector<Step16Case> step16Cases()
{
    const auto base = stepIndexNotes();
    // Refers to base without copying it, which works because the lambda is used only inside this
    // function.
    const auto with = [&base] (const Settings& s) { return join (base, s); };
    // The skip action on all sixteen steps leaves nothing to play; the row that uses it expects
    // silence for as long as it runs.
    Settings allSkipped;
    for (int i = 1; i <= 16; ++i)
        allSkipped.emplace_back (stepId ("step16_action_step", i), static_cast<float> (skip));
    // Every step is locked, and the row still expects the default cycle.
    Settings locks;
    for (int i = 1; i <= 16; ++i)
        locks.emplace_back (stepId ("step16_lock_step", i), 1.0f);

    // A turn step plays once and reverses the run, so a turn on 5 gives 1 2 3 4 5 4 3 2 1 2. A
    // return step does not play: a return on 5 repeats 1 2 3 4. With both in the cycle, the one
    // reached first decides. A mute takes its clock step in silence, while a skip takes none, so
    // the next step moves up. Repeats that the probability rejects still take their time: x4 on 2
    // at probability 0 gives 1 2 0 0 0 3.
    return {
        { "defaults", base, cycleOf (range (1, 16), 20) },
        { "turnOn5", with (actions ({ { 5, turn } })), { 1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3, 4, 5, 4 } },
        { "turnOn16", with (actions ({ { 16, turn } })), range (1, 15) + range (16, 2) + range (1, 4) },
        { "turnOn1IsSilent", with (actions ({ { 1, turn } })), { 0, 0, 0, 0, 0 } },
        { "turnInAWrappingWindow", with (join (window (14, 6), actions ({ { 2, turn } }))),
          { 15, 16, 1, 2, 1, 16, 15, 16, 1, 2, 1 } },
        { "stepsAfterTheTurnNeverPlay", with (actions ({ { 3, turn }, { 6, x1 } })), cycleOf ({ 1, 2, 3, 2 }, 10) },
        { "returnOn5", with (actions ({ { 5, ret } })), cycleOf ({ 1, 2, 3, 4 }, 10) },
        { "returnOn2", with (actions ({ { 2, ret } })), { 1, 1, 1, 1, 1 } },
        { "returnBeforeATurnWins", with (actions ({ { 3, ret }, { 5, turn } })), cycleOf ({ 1, 2 }, 6) },
        { "x2On2", with (actions ({ { 2, x2 } })), { 1, 2, 2, 3, 4 } },
        { "x3On2", with (actions ({ { 2, x3 } })), { 1, 2, 2, 2, 3 } },
        { "x4On2", with (actions ({ { 2, x4 } })), { 1, 2, 2, 2, 2, 3 } },
        { "x4AtRepeatProbability0", with (join (actions ({ { 2, x4 } }), { { "step16_repeatprob", 0.0f } })),
          { 1, 2, 0, 0, 0, 3 } },
        { "x2OnTheLastStepOfAWindow", with (join (window (0, 3), actions ({ { 3, x2 } }))), { 1, 2, 3, 3, 1, 2, 3, 3, 1 } },
        { "muteKeepsItsClockStep", with (actions ({ { 2, mute } })), { 1, 0, 3, 4 } },
        { "skipTakesNoTime", with (actions ({ { 3, skip } })), { 1, 2, 4, 5, 6 } },
        { "allSkippedIsSilent", with (allSkipped), { 0, 0, 0, 0 } },
        { "skippedWindowPlaysNothingOutsideIt", with (join (window (0, 4), actions ({ { 1, skip }, { 2, skip }, { 3, skip }, { 4, skip } }))),
          { 0, 0, 0, 0 } },
        { "window", with (window (4, 4)), cycleOf ({ 5, 6, 7, 8 }, 10) },
        { "windowWrapsPastStep16", with (window (14, 4)), cycleOf ({ 15, 16, 1, 2 }, 9) },
        { "windowOfOneStep", with (window (9, 1)), cycleOf ({ 10 }, 4) },
        { "locksDoNotChangePlayback", with (locks), cycleOf (range (1, 16), 17) },
        // Modulation targets 19-21 through the matrix.
        { "startTargetMovesTheWindow", with (constantEngineModulation (19, 0.2f)), cycleOf (range (4, 16) + range (1, 3), 18) },
        { "silentSizeTargetKeepsSixteenSteps", with (constantEngineModulation (20, 0.0f)), cycleOf (range (1, 16), 18) },
        { "sizeTargetNeverLeavesTheSixteenSteps", with (join ({ { "step16_size", 3.0f } }, constantEngineModulation (20, 1.0f))),
          cycleOf (range (1, 16), 18) },
        { "sizeTargetShortensTheWindow", with (constantEngineModulation (20, 0.5f, true)), cycleOf (range (1, 9), 12) },
        { "repeatProbabilityTargetRaisesTheChance",
          with (join (join (actions ({ { 2, x4 } }), { { "step16_repeatprob", 0.0f } }), constantEngineModulation (21, 1.0f))),
          { 1, 2, 2, 2, 2, 3 } },
        { "repeatProbabilityTargetLowersTheChance", with (join (actions ({ { 2, x4 } }), constantEngineModulation (21, 1.0f, true))),
          { 1, 2, 0, 0, 0, 3 } },
    };
}

using Step16Param = std::tuple<Step16Case, BlockSizeCase>;

// Holds nothing itself; it names the suite and pairs a case with a block size.
class Step16StepOrder : public ::testing::TestWithParam<Step16Param>
{
};

TEST_P (Step16StepOrder, PlaysTheStepsOnTheGridAndEndsEveryNote)
{
    const auto& [c, blocks] = GetParam();
    // The number of entries sets the length of the run, so muted and rejected steps have to be
    // written as 0.
    const auto run = runScenario (step16Engine, c.settings, static_cast<int> (c.order.size()), blocks.sizer());
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, played (c.order)));
}

// Runs every case at every block size; the expected notes do not change with it.
INSTANTIATE_TEST_SUITE_P (Cases, Step16StepOrder,
                          ::testing::Combine (::testing::ValuesIn (step16Cases()), ::testing::ValuesIn (scenarioBlockSizes())),
                          caseAndBlockSizeTestName<Step16Case>);

//==============================================================================
using Step16Running = ::testing::TestWithParam<BlockSizeCase>;

TEST_P (Step16Running, RestartBeginsANewCycle)
{
    // Clock step 5 would play step number 6 without the restart. It plays 1 instead, and the cycle
    // goes on from there.
    const auto run = runScenario (step16Engine, stepIndexNotes(), 8, GetParam().sizer(), { { 5, "step16_restart", 1.0f } });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, played ({ 1, 2, 3, 4, 5, 1, 2, 3 })));
}

TEST_P (Step16Running, RestartKeepsTheRunningDirection)
{
    // Without the restart, clock step 5 would play 2. Starting over in the forward direction would
    // give 1, so the expected 4 shows that the direction survives.
    const auto run = runScenario (step16Engine, join (stepIndexNotes(), actions ({ { 4, turn } })), 9, GetParam().sizer(),
                                  { { 5, "step16_restart", 1.0f } });
    // 1 2 3 4 3, then the restart: a fresh backward run from the turn step.
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, played ({ 1, 2, 3, 4, 3, 4, 3, 2, 1 })));
}

TEST_P (Step16Running, ResyncBringsTheCycleToTheClockPosition)
{
    // After the restart on clock step 3 the cycle lags by three, and clock step 8 plays step
    // number 6. The resync on 9 moves to number 10, the place of an undisturbed run, and not to 1.
    const auto run = runScenario (step16Engine, stepIndexNotes(), 12, GetParam().sizer(),
                                  { { 3, "step16_restart", 1.0f }, { 9, "step16_resync", 1.0f } });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, played ({ 1, 2, 3, 1, 2, 3, 4, 5, 6, 10, 11, 12 })));
}

TEST_P (Step16Running, ChangeOfThePlayedRecordBeginsANewCycle)
{
    // The played record changes on clock step 5 and changes back on 8, and each time the cycle
    // begins at step 1. Both snapshots hold the same notes, so the order shows the position and
    // nothing else.
    const auto run = runScenario (step16Engine, stepIndexNotes(), 12, GetParam().sizer(),
                                  { { 5, "pattern_snapshot", 1.0f, true }, { 8, "pattern_snapshot", 0.0f, true } },
                                  [] (ProcessorHarness& h) { setSnapshotValues (h, step16Engine, 1, stepIndexNotes()); });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, played ({ 1, 2, 3, 4, 5, 1, 2, 3, 1, 2, 3, 4 })));
}

// The same events must take effect on the same clock step at every block size.
INSTANTIATE_TEST_SUITE_P (Blocks, Step16Running, ::testing::ValuesIn (scenarioBlockSizes()), blockSizeTestName);

//==============================================================================
TEST (Step16Unit, RepeatProbabilityOneHalfSoundsAboutHalfTheRepeats)
{
    // Step 1 "x4" alone in a window of one: one note and three repeats a cycle.
    const auto run = runScenario (step16Engine, join (join (stepIndexNotes(), window (0, 1)),
                                                      join (actions ({ { 1, x4 } }), { { "step16_repeatprob", 0.5f } })),
                                  400, fixedBlockSize (512));
    // Counts note ons only, since one cycle brings between one and four of them.
    const auto ons = onsOf (notesOf (run.events));
    // 100 first notes and about 150 of the 300 repeats.
    EXPECT_GT (ons.size(), 100u + 110u);
    // The test sets no seed, so the limits are wide. The number of sounding repeats has a standard
    // deviation of about 9, and 40 either side of 150 leaves ample room.
    EXPECT_LT (ons.size(), 100u + 190u);
    // The first play of the step does not depend on the probability. It must come at clock steps
    // 0, 4, 8 and so on, exactly on the grid, in all 100 cycles.
    for (size_t k = 0; k < 100; ++k)
        EXPECT_TRUE (std::any_of (ons.begin(), ons.end(), [k] (const Note& n) { return n.sample == stepStart (static_cast<int> (k * 4), sixteenthAt120); }))
            << "cycle " << k;
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (Step16Unit, VelocityGateAndOctaves)
{
    const auto run = runScenario (step16Engine,
                                  { { "step16_velo", 1.0f }, { "step16_gate", 0.25f }, { "step16_oct_step2", 0.0f },
                                    { "step16_oct_step3", 4.0f }, { "step16_pitch_step3", 12.0f } },
                                  3, fixedBlockSize (100));
    // Octave value 0 lowers the second note by 24 semitones, 48 - 24 = 24. Value 4 raises the
    // third by 24, and its pitch of 12 comes on top: 48 + 24 + 12 = 84.
    EXPECT_TRUE (playsExactly (run, { noteAt (0, 48, 127, 0.25f), noteAt (1, 24, 127, 0.25f), noteAt (2, 84, 127, 0.25f) }));
}

TEST (Step16Unit, MuteLetsTheSoundingNoteEndAtItsGate)
{
    // A gate of 0.99 and a "M" step: the first note ends at its gate, inside
    // the muted step's time, not at the muted step's start.
    const auto run = runScenario (step16Engine, join (join (stepIndexNotes(), actions ({ { 2, mute } })), { { "step16_gate", 0.99f } }),
                                  3, fixedBlockSize (64));
    // The muted step sends no note of its own but keeps clock step 1 for itself, so step 3 (note
    // 50) starts on clock step 2. The first note keeps its full 0.99 of a step.
    EXPECT_TRUE (playsExactly (run, { noteAt (0, 48, step16Velocity, 0.99f), noteAt (2, 50, step16Velocity, 0.99f) }));
}

TEST (Step16Unit, EngineSwitchResyncsToTheClockStep)
{
    // At the switch on clock step 6 the window of four steps is at 6 % 4 = 2. These values count
    // from 0, so 2, 3, 0 stands for step numbers 3, 4 and 1.
    const auto run = runScenario (0, join (stepIndexNotes(), window (0, 4)), 9, fixedBlockSize (256), { { 6, "seqtype", 3.0f } });
    EXPECT_EQ ((std::vector<int> { 2, 3, 0 }), notesFromClockStep (run, 6));
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (Step16Unit, ChainedSnapshotPlaysWhileTheDisplayFollowsTheOwnSnapshot)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 3.0f);
    // Gives both records the same notes, so that only the actions set below tell them apart.
    setForOwnAndSnapshot (h, step16Engine, 3, stepIndexNotes());
    // The record that the chainer plays repeats step 2 twice, which must be heard and must not
    // hold up the display.
    setSnapshotValues (h, step16Engine, 3, actions ({ { 2, x3 } }));
    h.setParameter ("step16_action_step3", static_cast<float> (turn)); // own snapshot: 1 2 3 2 1 2 ...
    chainOneSnapshot (h, 3);

    h.play (0.0);
    const auto shown = shownSteps (h, 7, 256);
    h.stop();
    h.run (512, 512);

    // Seven clock steps of snapshot 3: the three plays of step 2 take clock steps 1 to 3, so step
    // 5 is the last one to start before the stop.
    EXPECT_TRUE (sameNotes (expectedStream (played ({ 1, 2, 2, 2, 3, 4, 5 }), stepStart (7, sixteenthAt120)), notesOf (h.events())))
        << describeNotes (h.events(), 48);
    // The display counts from 0 and follows the turn on step 3: 1 2 3 2 1 2 3 appears as 0, 1, 2,
    // 1, 0, 1, 2.
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 1, 0, 1, 2 }), shown);
}

TEST (Step16Unit, ShownStepFollowsRepeatsAndMutes)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 3.0f);
    setParameters (h, actions ({ { 2, x3 }, { 3, mute }, { 4, skip } }));
    h.play (0.0);
    // Step 2 is shown for each of its three plays and the muted step for its one silent clock
    // step. The skipped step 4 (index 3) takes no time and is never shown, so the display goes
    // from 2 to 4.
    EXPECT_EQ ((std::vector<int> { 0, 1, 1, 1, 2, 4 }), shownSteps (h, 6, 512));
}

TEST (Step16Unit, PatternRecordsFollowParametersAndSnapshotValues)
{
    // The shared check starts from an untouched harness, so its results depend only on what it
    // sets itself.
    ProcessorHarness h;
    checkPatternRecords (h, step16Engine);
}

} // namespace
} // namespace orvanta::test
