// The M5816 unit through the processor: step counts with the four gate
// actions, repeat divisions, slides and ties, skip, the play window and its
// directions, restart and resync, the chainer's display copy, the modulation
// targets.

#include "engine/UnitScenarioSupport.h"

#include <set>

namespace orvanta::test
{
namespace
{
// The same number selects the unit in the seqtype parameter, which the harness tests and the
// engine switch below set as 2.0f.
constexpr int m5816Engine = 2;
// 0.75 * 127 = 95.25, rounded to 95.
constexpr int m5816Velocity = 95; // 0.75
constexpr float m5816Gate = 0.5f;

// Step i (0..15) plays note 48 + i.
Settings stepIndexNotes() { return orvanta::test::stepIndexNotes ("m5816"); }

// Does not wrap: callers pass indices 0 to 15 and reduce window positions past 15 themselves.
int noteOfIndex (int index) { return 48 + index; }

// One step (index 0..15) with a step count and a gate action.
Settings heldStep (int index, int stepCount, int gateAction)
{
    // Parameter names count steps from 1. The step count is the number of additional clock steps,
    // so 3 makes the step last four. The gate action is 0 for a held note, 1 for repeats, 2 for
    // one short note followed by silence and 3 for a rest.
    return { { stepId ("m5816_stepcount_step", index + 1), static_cast<float> (stepCount) },
             { stepId ("m5816_gateaction_step", index + 1), static_cast<float> (gateAction) } };
}

// Takes the real number of steps, while the parameter stores one less: window (4, 4, 0) sends a
// start of 4 and a size of 3 and plays steps 4 to 7. Directions are 0 forward, 1 backward, 2 back
// and forth, 3 the same with both ends played twice, and 4 random.
Settings window (int start, int size, int direction)
{
    return { { "m5816_start", static_cast<float> (start) }, { "m5816_size", static_cast<float> (size - 1) },
             { "m5816_direction", static_cast<float> (direction) } };
}

// Expected notes of plain steps: entry k is the step index played at clock step k, -1 silent.
std::vector<ExpectedNote> plainSteps (const std::vector<int>& indices, float gate = m5816Gate, int velocity = m5816Velocity)
{
    // Each entry takes exactly one clock step, so this suits only steps without a step count.
    // Longer steps are written with noteAt and joined to forwardFrom.
    std::vector<int> notes;
    for (int index : indices)
        notes.push_back (index >= 0 ? noteOfIndex (index) : -1);
    return gridNotes (notes, velocity, gate);
}

// The indices 0 to count - 1, so upTo (16) is one full cycle.
std::vector<int> upTo (int count) { return range (0, count - 1); }

// Plain steps index..: step `index` played at clock step `clockStep` and the
// following ones in order.
std::vector<ExpectedNote> forwardFrom (int clockStep, int index, int count)
{
    // forwardFrom (5, 2, 3) gives notes 50, 51 and 52 on clock steps 5, 6 and 7. Index and clock
    // step are separate because a held step shifts all later steps against the clock.
    std::vector<ExpectedNote> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (noteAt (clockStep + i, noteOfIndex (index + i), m5816Velocity, m5816Gate));
    return notes;
}

// One row of the table: the settings, how long to run, and every note that may sound.
struct M5816Case
{
    const char* name;
    Settings settings;
    // Given separately because the notes do not reveal it: one note may cover several clock steps,
    // and a silent case has none at all.
    int clockSteps;
    std::vector<ExpectedNote> expected;
};

// Lets GoogleTest show the case name in a failure instead of the bytes of the struct.
void PrintTo (const M5816Case& c, std::ostream* os) { *os << c.name; }

std::vector<M5816Case> m5816Cases()
{
    // Each row starts from these notes. A setting joined later wins, which is how the slide rows
    // give two neighbouring steps the same pitch.
    const auto base = stepIndexNotes();
    const int v = m5816Velocity;
    // With step count 3, step 1 covers clock steps 1 to 4. Held, it ends at 3 + 0.5 steps after
    // its start. Repeating at division 2, which is parameter value 1, it sounds on 1 and 3; at
    // division 3 on 1 and 4; at division 4 only on 1. A note written with five values ends in a
    // later clock step: { 0, 48, v, 1, 0.5f } starts on step 0 and ends halfway through step 1,
    // which is how a slide into the same pitch looks.
    return {
        { "defaults", base, 20, plainSteps (cycleOf (upTo (16), 20)) },
        // Step count 3 on step 1: the step lasts clock steps 1-4.
        { "heldNoteLastsStepCountPlusGate", join (base, heldStep (1, 3, 0)), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 3.5f) }, forwardFrom (5, 2, 3)) },
        { "repeatEveryClockStep", join (base, heldStep (1, 3, 1)), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f), noteAt (2, 49, v, 0.5f), noteAt (3, 49, v, 0.5f),
                    noteAt (4, 49, v, 0.5f) },
                  forwardFrom (5, 2, 3)) },
        { "repeatDivision2", join (join (base, heldStep (1, 3, 1)), { { "m5816_repeatdiv", 1.0f } }), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f), noteAt (3, 49, v, 0.5f) }, forwardFrom (5, 2, 3)) },
        { "repeatDivision3", join (join (base, heldStep (1, 3, 1)), { { "m5816_repeatdiv", 2.0f } }), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f), noteAt (4, 49, v, 0.5f) }, forwardFrom (5, 2, 3)) },
        { "repeatDivision4", join (join (base, heldStep (1, 3, 1)), { { "m5816_repeatdiv", 3.0f } }), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f) }, forwardFrom (5, 2, 3)) },
        { "repeatDivision2OverSevenSteps", join (join (base, heldStep (0, 7, 1)), { { "m5816_repeatdiv", 1.0f } }), 10,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (2, 48, v, 0.5f), noteAt (4, 48, v, 0.5f), noteAt (6, 48, v, 0.5f) },
                  forwardFrom (8, 1, 2)) },
        { "singleNoteThenSilence", join (base, heldStep (1, 3, 2)), 8,
          concat ({ noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f) }, forwardFrom (5, 2, 3)) },
        { "restIsSilent", join (base, heldStep (1, 3, 3)), 8, concat ({ noteAt (0, 48, v, 0.5f) }, forwardFrom (5, 2, 3)) },
        { "restWithoutStepCount", join (base, heldStep (2, 0, 3)), 5,
          concat (forwardFrom (0, 0, 2), forwardFrom (3, 3, 2)) },
        { "skipStep2", join (base, { { "m5816_skip_step3", 1.0f } }), 18,
          plainSteps (cycleOf ({ 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 18)) },
        { "skipEveryStepIsSilent",
          [&]
          {
              // Copies the base before adding to it, because the other rows still need it
              // unchanged.
              auto s = base;
              // With every step skipped the unit finds nothing to play. The row expects silence
              // and a run that still comes to its end.
              for (int i = 1; i <= 16; ++i)
                  s.emplace_back (stepId ("m5816_skip_step", i), 1.0f);
              return s;
          }(),
          8, {} },
        { "windowForward", join (base, window (4, 4, 0)), 10, plainSteps (cycleOf ({ 4, 5, 6, 7 }, 10)) },
        { "windowBackward", join (base, window (4, 4, 1)), 10, plainSteps (cycleOf ({ 7, 6, 5, 4 }, 10)) },
        { "windowBackAndForth", join (base, window (4, 4, 2)), 14, plainSteps (cycleOf ({ 4, 5, 6, 7, 6, 5 }, 14)) },
        { "windowBackAndForthRepeatedEnds", join (base, window (4, 4, 3)), 18,
          plainSteps (cycleOf ({ 4, 5, 6, 7, 7, 6, 5, 4 }, 18)) },
        { "windowWrapsPastStep15", join (base, window (14, 4, 0)), 9, plainSteps (cycleOf ({ 14, 15, 0, 1 }, 9)) },
        { "windowOfOneStep", join (base, window (9, 1, 2)), 5, plainSteps (cycleOf ({ 9 }, 5)) },
        { "locksDoNotChangePlayback",
          [&]
          {
              auto s = base;
              // Locks every step and then expects the plain cycle, so a lock must have no effect
              // on what is played.
              for (int i = 1; i <= 16; ++i)
                  s.emplace_back (stepId ("m5816_lock_step", i), 1.0f);
              return s;
          }(),
          17, plainSteps (cycleOf (upTo (16), 17)) },
        { "gateAndStepVelocity", join (base, { { "m5816_gate", 0.25f }, { "m5816_velo_step2", 1.0f }, { "m5816_velo_step3", 0.0f } }), 4,
          { noteAt (0, 48, v, 0.25f), noteAt (1, 49, 127, 0.25f), noteAt (2, 50, 1, 0.25f), noteAt (3, 51, v, 0.25f) } },
        // Modulation targets 17 and 18 through the matrix.
        { "startTargetMovesTheWindow", join (base, constantEngineModulation (17, 0.2f)), 18,
          plainSteps (cycleOf ({ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2 }, 18)) },
        { "silentSizeTargetKeepsSixteenSteps", join (base, constantEngineModulation (18, 0.0f)), 18,
          plainSteps (cycleOf (upTo (16), 18)) },
        { "sizeTargetNeverLeavesTheSixteenSteps", join (join (base, { { "m5816_size", 3.0f } }), constantEngineModulation (18, 1.0f)),
          18, plainSteps (cycleOf (upTo (16), 18)) },
        { "sizeTargetShortensTheWindow", join (base, constantEngineModulation (18, 0.5f, true)), 12,
          plainSteps (cycleOf (upTo (9), 12)) },
        // Slides: a slid note is not ended by its gate.
        { "slideTiesIntoTheSamePitch", join (base, { { "m5816_slide_step1", 1.0f }, { "m5816_pitch_step2", 0.0f } }), 4,
          concat ({ { 0, 48, v, 1, 0.5f } }, forwardFrom (2, 2, 2)) },
        { "slideOverlapsADifferentPitch", join (base, { { "m5816_slide_step1", 1.0f } }), 4,
          concat ({ { 0, 48, v, 1, 0.5f }, noteAt (1, 49, v, 0.5f) }, forwardFrom (2, 2, 2)) },
        { "slideIntoARepeatRetriggers",
          join (join (base, { { "m5816_slide_step1", 1.0f }, { "m5816_pitch_step2", 0.0f } }), heldStep (1, 0, 1)), 4,
          concat ({ { 0, 48, v, 1, 0.5f }, noteAt (1, 48, v, 0.5f) }, forwardFrom (2, 2, 2)) },
        { "slideOfARepeatingStepOnlyFromItsLastRepeat",
          join (join (join (base, heldStep (1, 3, 1)), { { "m5816_repeatdiv", 1.0f }, { "m5816_slide_step2", 1.0f } }),
                { { "m5816_pitch_step3", 1.0f } }),
          7, { noteAt (0, 48, v, 0.5f), noteAt (1, 49, v, 0.5f), { 3, 49, v, 5, 0.5f }, noteAt (6, 51, v, 0.5f) } },
        { "slideHoldsThroughARest", join (join (base, { { "m5816_slide_step1", 1.0f } }), heldStep (1, 1, 3)), 5,
          concat ({ { 0, 48, v, 3, 0.5f } }, forwardFrom (3, 2, 2)) },
    };
}

using M5816Param = std::tuple<M5816Case, BlockSizeCase>;

// An empty fixture that gives the suite its name and pairs a step case with a block size.
class M5816StepOrder : public ::testing::TestWithParam<M5816Param>
{
};

TEST_P (M5816StepOrder, PlaysTheStepsOnTheGridAndEndsEveryNote)
{
    const auto& [c, blocks] = GetParam();
    // The case sets its own run length, since it cannot be taken from the number of expected
    // notes.
    const auto run = runScenario (m5816Engine, c.settings, c.clockSteps, blocks.sizer());
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, c.expected));
}

// Every case runs at every block size, so long holds and slides are also tested across block
// boundaries.
INSTANTIATE_TEST_SUITE_P (Cases, M5816StepOrder,
                          ::testing::Combine (::testing::ValuesIn (m5816Cases()), ::testing::ValuesIn (scenarioBlockSizes())),
                          caseAndBlockSizeTestName<M5816Case>);

//==============================================================================
using M5816Running = ::testing::TestWithParam<BlockSizeCase>;

TEST_P (M5816Running, RestartBeginsANewCycle)
{
    // Without the restart, clock step 5 would play index 5. The cycle begins again on that very
    // step and goes on from there, no longer in line with the clock.
    const auto run = runScenario (m5816Engine, stepIndexNotes(), 8, GetParam().sizer(), { { 5, "m5816_restart", 1.0f } });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, plainSteps ({ 0, 1, 2, 3, 4, 0, 1, 2 })));
}

TEST_P (M5816Running, ResyncBringsTheCycleToTheClockPosition)
{
    // The restart on clock step 3 leaves the cycle three steps behind, so clock step 8 plays index
    // 5. The resync on 9 does not begin a new cycle; it jumps to index 9, where an undisturbed run
    // would be.
    const auto run = runScenario (m5816Engine, stepIndexNotes(), 12, GetParam().sizer(),
                                  { { 3, "m5816_restart", 1.0f }, { 9, "m5816_resync", 1.0f } });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, plainSteps ({ 0, 1, 2, 0, 1, 2, 3, 4, 5, 9, 10, 11 })));
}

TEST_P (M5816Running, ChangeOfThePlayedRecordBeginsANewCycle)
{
    // Snapshot 1 is played from clock step 5 and snapshot 0 again from 8. Both changes begin at
    // index 0: returning does not pick up the place where snapshot 0 was left.
    const auto run = runScenario (m5816Engine, stepIndexNotes(), 12, GetParam().sizer(),
                                  { { 5, "pattern_snapshot", 1.0f, true }, { 8, "pattern_snapshot", 0.0f, true } },
                                  [] (ProcessorHarness& h) { setSnapshotValues (h, m5816Engine, 1, stepIndexNotes()); });
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, plainSteps ({ 0, 1, 2, 3, 4, 0, 1, 2, 0, 1, 2, 3 })));
}

// Restart, resync and record changes must land on the same clock step whatever the block size.
INSTANTIATE_TEST_SUITE_P (Blocks, M5816Running, ::testing::ValuesIn (scenarioBlockSizes()), blockSizeTestName);

//==============================================================================
TEST (M5816Unit, RandomDirectionNeverRepeatsAStepWithinACycle)
{
    // The second window runs past the last step: 13, 14, 15, 0, 1, 2.
    for (const auto& [start, size] : { std::pair { 0, 16 }, std::pair { 13, 6 } })
    {
        // One clock step for each played step, so the run holds exactly six complete cycles.
        const auto run = runScenario (m5816Engine, join (stepIndexNotes(), window (start, size, 4)), size * 6, fixedBlockSize (512));
        // Turns the notes back into step indices, the reverse of noteOfIndex.
        const auto order = playedOrder (run, [] (int note) { return note - 48; });
        // Must stop the test on failure, because the slices below step through the vector on the
        // assumption that six full cycles are there.
        ASSERT_EQ (static_cast<size_t> (size * 6), order.size());

        std::set<int> windowSteps;
        for (int i = 0; i < size; ++i)
            windowSteps.insert ((start + i) % 16);

        bool anyShuffled = false;
        for (size_t cycle = 0; cycle < 6; ++cycle)
        {
            const auto begin = order.begin() + static_cast<std::ptrdiff_t> (cycle * static_cast<size_t> (size));
            const std::vector<int> played (begin, begin + size);
            // A cycle has as many entries as the window has steps. If the two sets are equal,
            // every step was played once, and a repeated step would show up as another one
            // missing.
            EXPECT_EQ (windowSteps, std::set<int> (played.begin(), played.end())) << "cycle " << cycle;
            anyShuffled = anyShuffled || ! std::is_sorted (played.begin(), played.end());
        }
        EXPECT_TRUE (anyShuffled);
        EXPECT_TRUE (noHangingNotes (run));
    }
}

TEST (M5816Unit, EngineSwitchResyncsToTheClockStep)
{
    // The switch comes at clock step 6 in a window of four steps: 6 % 4 = 2, so the notes are 2, 3
    // and then 0. A unit that began afresh would play 0, 1, 2.
    const auto run = runScenario (0, join (stepIndexNotes(), window (0, 4, 0)), 9, fixedBlockSize (256), { { 6, "seqtype", 2.0f } });
    EXPECT_EQ ((std::vector<int> { 2, 3, 0 }), notesFromClockStep (run, 6));
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (M5816Unit, ChainedSnapshotKeepsItsHoldsWhileTheDisplayFollowsTheOwnSnapshot)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 2.0f);
    // Sets the same pitches in the own snapshot and in snapshot 3; the two lines that follow then
    // give each a different step that lasts longer.
    setForOwnAndSnapshot (h, m5816Engine, 3, stepIndexNotes());
    // In snapshot 3, index 1 is held over four clock steps. The chainer plays this record, so the
    // hold must be heard but must not slow the display.
    setSnapshotValues (h, m5816Engine, 3, heldStep (1, 3, 0));
    // The suffix counts from 1, so this is index 2. It alone makes the display stand still for one
    // clock step.
    h.setParameter ("m5816_stepcount_step3", 1.0f); // own snapshot: step 2 lasts two clock steps
    chainOneSnapshot (h, 3);

    h.play (0.0);
    const auto shown = shownSteps (h, 7, 256);
    h.stop();
    h.run (512, 512);

    // Index 1 starts on clock step 1 and ends at 4.5. Indices 2 and 3 follow on clock steps 5 and
    // 6, the last two of the seven.
    const auto expected = concat ({ noteAt (0, 48, m5816Velocity, 0.5f), noteAt (1, 49, m5816Velocity, 3.5f) }, forwardFrom (5, 2, 2));
    // Stopping at the start of clock step 7 closes the expected stream at the same point as the
    // recorded one.
    EXPECT_TRUE (sameNotes (expectedStream (expected, stepStart (7, sixteenthAt120)), notesOf (h.events())))
        << describeNotes (h.events(), 48);
    // The own snapshot lingers on index 2 and has reached 5 by the end, while the heard one is
    // only at 3. The two positions advance independently.
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 2, 3, 4, 5 }), shown);
}

TEST (M5816Unit, ShownStepStaysOnTheHeldStep)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 2.0f);
    // Index 1 rests for three clock steps, one plus a step count of 2. The display must stay on it
    // even though nothing sounds.
    setParameters (h, heldStep (1, 2, 3));
    h.play (0.0);
    EXPECT_EQ ((std::vector<int> { 0, 1, 1, 1, 2 }), shownSteps (h, 5, 512));
}

TEST (M5816Unit, PatternRecordsFollowParametersAndSnapshotValues)
{
    // A new harness keeps the compared records free of settings made elsewhere.
    ProcessorHarness h;
    checkPatternRecords (h, m5816Engine);
}

} // namespace
} // namespace orvanta::test
