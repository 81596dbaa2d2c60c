// The master clock and the unit base on their own: step grid, swing, chain
// counting, play directions and the modulation readers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/WymMasterClock.h"
#include "engine/WymSeqUnitBase.h"

namespace
{
// Runs the clock over `blocks` blocks of `blockSize` samples from ppq 0 with
// the host position following the samples.
std::vector<WymMasterClock::Step> runClock (WymMasterClock& clock, int blocks, int blockSize,
                                            const ModSignalView& mod = {}, double bpm = 120.0, double rate = 44100.0)
{
    // Collects steps with offsets counted from the start of the whole run. The tempo and rate
    // passed in must match the clock's own, or the host position and the step length drift apart.
    std::vector<WymMasterClock::Step> steps;
    // A copy, because the caller's view is const and numSamples has to match the block size.
    ModSignalView view = mod;
    view.numSamples = blockSize;
    for (int b = 0; b < blocks; ++b)
    {
        // Worked out afresh from the block number, so no rounding error adds up. Block 1 of 512
        // samples at 120 BPM starts at beat 512 * 2 / 44100, about 0.0232.
        const double ppq = static_cast<double> (b) * blockSize * bpm / 60.0 / rate;
        clock.beginBlock (ppq, view, blockSize);
        WymMasterClock::Step step;
        int from = 0;
        // Each search begins one sample after the step just found; starting on the same sample
        // would find that step again.
        while (clock.nextStep (from, step))
        {
            step.offset += b * blockSize; // absolute
            steps.push_back (step);
            // The offset is absolute by now, so the block's start comes off again. Step 1 at 5512
            // lies in block 10, which starts at 5120, and the search goes on at 393.
            from = step.offset - b * blockSize + 1;
        }
    }
    return steps;
}

// The default division 5 is the sixteenth, four steps per beat.
WymMasterClock makeClock (float division = 5.0f)
{
    WymMasterClock clock;
    clock.setSampleRate (44100.0f);
    clock.setTempo (120.0f);
    clock.setClockDivision (division);
    clock.restart();
    return clock;
}
} // namespace

TEST (MasterClock, SixteenthsAt120Every5512AndAHalfSamples)
{
    auto clock = makeClock();
    EXPECT_DOUBLE_EQ (5512.5, clock.getStepLengthInSamples());
    // 102400 samples hold the starts of steps 0 to 18.
    const auto steps = runClock (clock, 200, 512);
    ASSERT_GE (steps.size(), 18u);
    for (size_t k = 0; k < steps.size(); ++k)
    {
        // Step 0 is a case of its own because ceil(0) - 1 would be -1. Step 1 gives 5513 - 1 =
        // 5512 and step 2 gives 11025 - 1 = 11024.
        const auto expected = k == 0 ? 0 : static_cast<int> (std::ceil (static_cast<double> (k) * 5512.5)) - 1;
        EXPECT_EQ (expected, steps[k].offset) << k;
        EXPECT_EQ (static_cast<int> (k), steps[k].number) << "the number counts the cycles";
    }
}

TEST (MasterClock, DivisionTableFollowsItsRule)
{
    // The table goes in groups of three, and the base doubles from one group to the next. Index 5
    // is the last entry of group 1 with base 1, index 8 that of group 2 with base 2, and so its
    // step is twice as long.
    for (int k = 0; k < 6; ++k)
    {
        const float scale = static_cast<float> (1 << k);
        EXPECT_FLOAT_EQ (0.5f * scale, ClockDivisions::get (3 * k).base);
        EXPECT_FLOAT_EQ (1.5f, ClockDivisions::get (3 * k).factor);
        EXPECT_FLOAT_EQ (0.25f * scale, ClockDivisions::get (3 * k + 1).base);
        EXPECT_FLOAT_EQ (0.67f, ClockDivisions::get (3 * k + 1).factor);
        EXPECT_FLOAT_EQ (0.5f * scale, ClockDivisions::get (3 * k + 2).base);
        EXPECT_FLOAT_EQ (1.0f, ClockDivisions::get (3 * k + 2).factor);
    }
}

TEST (MasterClock, SwingHalfDelaysOddStepsBy2756Samples)
{
    auto clock = makeClock();
    clock.setSwing (0.5f);
    const auto steps = runClock (clock, 200, 512);
    ASSERT_GE (steps.size(), 16u);
    for (int k = 0; k < 16; ++k)
    {
        const int nominal = k == 0 ? 0 : static_cast<int> (std::ceil (k * 5512.5)) - 1;
        // Half of 5512.5 is 2756.25. Step 1 lands at ceil(8268.75) - 1 = 8268, which is 5512 +
        // 2756; even steps stay on the grid.
        EXPECT_EQ (k % 2 == 1 ? nominal + 2756 : nominal, steps[static_cast<size_t> (k)].offset) << k;
    }
}

TEST (MasterClock, ModulatedSwingIsClampedTo079)
{
    auto clock = makeClock();
    clock.setSwing (0.7f);
    // The view only points at these values, so the vector must outlive the run and hold one value
    // for each sample of a block.
    std::vector<float> plusHalf (512, 0.5f);
    ModSignalView mod;
    mod.channels[1] = plusHalf.data();
    mod.targets[1] = ModTargetIds::swingAmount;
    const auto steps = runClock (clock, 40, 512, mod);
    ASSERT_GE (steps.size(), 2u);
    // 0.7 + 0.5 = 1.2 is cut to 0.79, so step 1 starts at ceil(1.79 * 5512.5) - 1 = 9867.
    EXPECT_EQ (static_cast<int> (std::ceil ((1.0 + static_cast<double> (0.79f)) * 5512.5)) - 1, steps[1].offset);
}

TEST (MasterClock, SwingParameterAloneNeverSwallowsAStep)
{
    auto clock = makeClock();
    // A delay of one whole step would put each odd step on top of the even one after it, and one
    // of the two could get lost.
    clock.setSwing (1.0f);
    const auto steps = runClock (clock, 400, 512);
    for (size_t k = 0; k < steps.size(); ++k)
        ASSERT_EQ (static_cast<int> (k), steps[k].number);
    // Keeps an empty or short list from passing the loop above. The run has 38 nominal step
    // starts, and the delay may push the last one, step 37, out of it.
    EXPECT_GE (steps.size(), 36u);
}

TEST (MasterClock, ChainCounterAdvancesEveryEightStepsAfterTheFirst)
{
    auto clock = makeClock();
    // Index 1 is eight steps per link.
    clock.setChainerSpeed (1);
    const auto steps = runClock (clock, 400, 512);
    ASSERT_GE (steps.size(), 33u);
    // Ends at step 32, the fourth advance. Steps 0 to 7 share counter 0, so the first step of a
    // run does not count as an advance.
    for (size_t k = 0; k < 33; ++k)
        EXPECT_EQ (static_cast<int> (k / 8), steps[k].chainCounter) << k; // advances on steps 8, 16 (0), 24, 32
}

TEST (MasterClock, StepNumberFollowsTheHostPositionIncludingJumpsBack)
{
    auto clock = makeClock();
    ModSignalView view;
    view.numSamples = 512;
    clock.beginBlock (40.0, view, 512); // beat 40 = step 160
    WymMasterClock::Step step;
    // Asserts, because the fields of step mean nothing when no step was found.
    ASSERT_TRUE (clock.nextStep (0, step));
    EXPECT_EQ (0, step.offset);
    EXPECT_EQ (160, step.number);

    clock.beginBlock (1.0, view, 512); // the host jumped back
    ASSERT_TRUE (clock.nextStep (0, step));
    // Beat 1 times 4. The number comes from the host position and not from counting on, so no
    // restart is needed after a jump.
    EXPECT_EQ (4, step.number);
    // The next step is about 5512 samples away, beyond this block of 512.
    EXPECT_FALSE (clock.nextStep (1, step));
}

TEST (MasterClock, GuardsAgainstBadRateAndTempo)
{
    WymMasterClock clock;
    // A rate of 0 would give steps of zero length and a negative tempo steps of negative length;
    // the getters show the values used in their place.
    clock.setSampleRate (0.0f);
    clock.setTempo (-3.0f);
    clock.setClockDivision (5);
    EXPECT_DOUBLE_EQ (44100.0, clock.getSampleRate());
    EXPECT_DOUBLE_EQ (120.0, clock.getTempo());
    clock.setChainerSpeed (-2);
    // An index outside the table is held at its ends: below 0 acts as 0 and above 2 as 2.
    EXPECT_EQ (4, clock.getChainSpeed());
    clock.setChainerSpeed (7);
    EXPECT_EQ (16, clock.getChainSpeed());
}

//==============================================================================
namespace
{
// Fills in the base's hooks with stubs that do nothing, so that its own logic can be tested
// without a real pattern.
class TestUnit : public WymSeqUnitBase
{
public:
    void setParameter (const juce::String&, float) override {}
    void setSnapshotParameter (int, const juce::String&, float) override {}
    float getPatternValue (int, const juce::String&) const override { return 0.0f; }
    int localIndexOf (const juce::String&) const override { return -1; }
    void setParameterAt (int, float) override {}
    void setSnapshotParameterAt (int, int, float) override {}
    int pickStep (const StepRecords&, const StepWindow&, int) noexcept override { return -1; }
    void playStep (UnitBlock&, const StepRecords&, int, int) noexcept override {}

    using WymSeqUnitBase::noteOff;
    using WymSeqUnitBase::noteOn;
    using WymSeqUnitBase::readPitchMod;
};

std::vector<int> walk (TestUnit& unit, int direction, int start, int size, int count)
{
    std::vector<int> steps;
    // Kept across the calls because the random walk needs its last position; -1 makes it begin on
    // the window's first step.
    int walkPosition = -1;
    for (int position = 0; position < count; ++position)
        steps.push_back (unit.nextStepIndex (position, direction, start, size, walkPosition));
    return steps;
}
} // namespace

TEST (SeqUnitBase, DirectionsOverAWindow)
{
    TestUnit unit;
    // The window wraps around the 16 steps: 14, 15, 0, 1.
    EXPECT_EQ ((std::vector<int> { 14, 15, 0, 1, 14, 15 }), walk (unit, 0, 14, 4, 6));
    EXPECT_EQ ((std::vector<int> { 3, 2, 1, 0, 3 }), walk (unit, 1, 0, 4, 5));
    // Direction 2 turns without repeating the end steps, a round of 6 for four steps; direction 3
    // below plays each end twice, a round of 8.
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 3, 2, 1, 0, 1 }), walk (unit, 2, 0, 4, 8));
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 }), walk (unit, 3, 0, 4, 10));
    // With a single step a round of 2 * (size - 1) would be 0, which no remainder can be taken of,
    // so size 1 is tried in each direction.
    for (int direction = 0; direction <= 5; ++direction)
        EXPECT_EQ ((std::vector<int> { 7, 7, 7 }), walk (unit, direction, 7, 1, 3)) << direction;
    EXPECT_EQ ((std::vector<int> { 0, 1, 2 }), walk (unit, 0, 0, 99, 3)); // size clamped to 16
}

TEST (SeqUnitBase, RandomDirectionsStayInTheirWindow)
{
    TestUnit unit;
    // A fixed seed makes the 200 draws the same in each run.
    unit.setRandomSeed (5);
    for (const int step : walk (unit, 4, 13, 6, 200))
        EXPECT_TRUE (step >= 13 || step <= 2) << step;

    const auto steps = walk (unit, 5, 13, 6, 200);
    EXPECT_EQ (13, steps[0]);
    for (size_t i = 1; i < steps.size(); ++i)
    {
        // Adding 16 keeps the remainder positive. From 15 to 0 the distance is 1, a step forward,
        // and 15 is a step back; a jump from one end of the window to the other would be 11 or 5.
        const int distance = (steps[i] - steps[i - 1] + 16) % 16;
        EXPECT_TRUE (distance == 1 || distance == 15) << i;
    }
}

TEST (SeqUnitBase, RandomWalkBouncesAtTheEnds)
{
    TestUnit unit;
    int position = 0; // at the lower end
    for (int i = 0; i < 50; ++i)
    {
        // Set again in each round because the call moves it; the repeats show that chance has no
        // say at the end.
        position = 0;
        const int step = unit.randomWalkStep (4, 5, position);
        // The result is start + new position - 1, so 5 + 1 - 1 = 5.
        EXPECT_TRUE (step == 5 && position == 1) << step;
    }
    for (int i = 0; i < 50; ++i)
    {
        position = 4; // the upper end
        const int step = unit.randomWalkStep (4, 5, position);
        // Position 4 belongs to step 8, the window's last; the walk can only go back to 3, which
        // is step 5 + 3 - 1 = 7.
        EXPECT_TRUE (step == 7 && position == 3) << step;
    }
}

TEST (SeqUnitBase, StepLengthFollowsTempoRateAndDivision)
{
    TestUnit unit;
    unit.setSampleRate (44100.0f);
    unit.setTempo (120.0f);
    unit.setDivisionIndex (5);
    EXPECT_DOUBLE_EQ (5512.5, unit.getStepLengthInSamples());
    // A tempo of 0 would mean a division by zero, so the last good tempo stays in force.
    unit.setTempo (0.0f); // ignored
    EXPECT_DOUBLE_EQ (5512.5, unit.getStepLengthInSamples());
    unit.setSampleRate (-1.0f); // falls back to 44100
    EXPECT_DOUBLE_EQ (5512.5, unit.getStepLengthInSamples());
    unit.setDivisionIndex (8);
    EXPECT_DOUBLE_EQ (11025.0, unit.getStepLengthInSamples());
}

// The audio thread changes the tempo while a parameter thread changes the
// division; once both are done the step length must follow both, never a
// mix of one new and one old value.
TEST (SeqUnitBase, StepLengthAfterTempoAndDivisionChangedByTwoThreadsAtOnce)
{
    TestUnit unit;
    unit.setSampleRate (44100.0f);
    // Enough rounds for both orders of the two changes to occur many times,
    // few enough to finish quickly on two loaded cores under a sanitizer.
    constexpr int rounds = 2000;
    // Counts the workers that have made this round's change.
    std::atomic<int> ready { 0 };
    // Starts at -1 so that both workers wait until round 0 is announced.
    std::atomic<int> round { -1 };
    // Ends the workers' waiting loops, without which the joins after a timeout would never return.
    std::atomic<bool> stop { false };

    // Each round both threads wait for its number, make their change and report.
    const auto worker = [&] (auto change) {
        for (int r = 0; r < rounds && ! stop.load(); ++r)
        {
            // The acquire pairs with the release store of the round, so a worker sees the counter
            // already reset when it starts.
            while (round.load (std::memory_order_acquire) != r && ! stop.load())
                std::this_thread::yield();
            change (r);
            ready.fetch_add (1, std::memory_order_acq_rel);
        }
    };
    // Both values change in each round, and the four pairings give four lengths: 14700 and 4410
    // for the right ones, 7350 and 8820 for the mixed ones. A mix therefore cannot pass for a
    // right result.
    std::thread audio (worker, [&] (int r) { unit.setTempo (r % 2 == 0 ? 90.0f : 150.0f); });
    std::thread parameters (worker, [&] (int r) { unit.setDivisionIndex (r % 2 == 0 ? 8.0f : 5.0f); });

    int stale = 0;
    // One limit for all rounds together, not for each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60); // watchdog
    for (int r = 0; r < rounds; ++r)
    {
        // Must come before the round is announced; afterwards it could wipe out the report of a
        // fast worker and the wait below would not end.
        ready = 0;
        round.store (r, std::memory_order_release);
        while (ready.load (std::memory_order_acquire) < 2)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                // Both threads are joined before FAIL returns from the test, because destroying a
                // std::thread that is still joinable ends the program.
                stop = true;
                audio.join();
                parameters.join();
                FAIL() << "threads did not finish round " << r;
            }
            std::this_thread::yield();
        }
        // Read only after both reports. The lengths are whole numbers, 29400 / 2 and 17640 / 4, so
        // the exact comparison below is sound.
        const double expected = 44100.0 * 60.0 / (r % 2 == 0 ? 90.0 : 150.0) / ClockDivisions::stepsPerBeat (r % 2 == 0 ? 8 : 5);
        // Counts on without stopping, so the message tells how often it happened and both threads
        // reach their joins.
        if (unit.getStepLengthInSamples() != expected)
            ++stale;
    }
    audio.join();
    parameters.join();
    EXPECT_EQ (0, stale) << "rounds with a stale step length";
}

TEST (SeqUnitBase, NoteOffRemovesTheOldestHeldEntryOfItsNote)
{
    TestUnit unit;
    juce::MidiBuffer out;
    ModSignalView mod;
    HeldNoteQueue held;
    // The block works on the same buffer and queue that are looked at below, so each call's effect
    // can be read from them.
    UnitBlock block { out, mod, held, nullptr, 0, 512, 1 };
    unit.noteOn (block, 60, 0.5f, 1, 0);
    unit.noteOn (block, 64, 1.0f, 17, 10); // channel clamped to 16
    unit.noteOff (block, 60, 1, 20);
    // The entry of 60 has left the queue; 64 stays because it was not ended.
    ASSERT_EQ (1u, held.size());
    EXPECT_EQ (64, held.front().note);
    EXPECT_EQ (16, held.front().channel);

    std::vector<juce::MidiMessage> messages;
    for (const auto m : out)
        messages.push_back (m.getMessage());
    // Two note-ons and one note-off, which the buffer hands out in order of their sample positions
    // 0, 10 and 20.
    ASSERT_EQ (3u, messages.size());
    EXPECT_EQ (64, messages[0].getVelocity()); // 63.5 rounds to even
    EXPECT_EQ (16, messages[1].getChannel());
    EXPECT_TRUE (messages[2].isNoteOff());

    unit.noteOff (block, 1, 1, 30); // not held: the note-off still goes out, the queue keeps 64
    ASSERT_EQ (1u, held.size());
    EXPECT_EQ (64, held.front().note);
    unit.noteOff (block, 64, 16, 30);
    unit.noteOff (block, 64, 16, 30); // nothing held: the note-off still goes out
    EXPECT_TRUE (held.isEmpty());
    // The three events from above, one note-off for note 1 and two for note 64; a note-off is sent
    // whether or not its note is held.
    EXPECT_EQ (6, out.getNumEvents());
}

// The held queue can hold a note of the unit the engine switched away from
// (it ends at the new unit's first step start). The new unit ending its own
// notes must leave that entry alone, or the note is never released.
TEST (SeqUnitBase, NoteOffLeavesAnotherUnitsSoundingNoteHeld)
{
    TestUnit previous, next;
    juce::MidiBuffer out;
    ModSignalView mod;
    HeldNoteQueue held;
    // Both units write to one queue, as they do when the engine changes from one to the other.
    UnitBlock block { out, mod, held, nullptr, 0, 512, 1 };
    previous.noteOn (block, 48, 0.8f, 1, 0);
    next.noteOn (block, 60, 0.8f, 2, 10);
    next.noteOn (block, 48, 0.8f, 2, 20); // same note on another channel
    next.noteOff (block, 60, 2, 30);
    // The queue holds 48 twice by now. A search by note alone would take the older entry on
    // channel 1, so the channel has to match as well.
    next.noteOff (block, 48, 2, 40);
    ASSERT_EQ (1u, held.size());
    EXPECT_EQ (1, held.front().channel);
    EXPECT_EQ (48, held.front().note);
}

namespace
{
// Records the step hooks in the order the base's step start calls them.
class HookLog : public TestUnit
{
public:
    // Mutable because windowAt is const and still has to log its call.
    mutable std::vector<std::string> calls;
    // -1 means that no sequence is held; another value is the step to show.
    int held = -1;

    void requestResyncNow() { requestResync (1.0f); }

protected:
    void followOwnSnapshot (int own) noexcept override { calls.push_back ("follow " + std::to_string (own)); }
    int holdingStep() const noexcept override { return held; }
    StepWindow windowAt (const StepRecords& r, const ModSignalView&, int offset) const noexcept override
    {
        calls.push_back ("window " + std::to_string (r.played) + " @" + std::to_string (offset));
        // A fixed window with start 3 and size 5, which the pick entries repeat as "w3/5" to prove
        // that it was passed on.
        return { 0, 3, 5 };
    }
    void restartForResync() noexcept override { calls.push_back ("restart"); }
    int pickStep (const StepRecords& r, const StepWindow& w, int number) noexcept override
    {
        calls.push_back ("pick " + std::to_string (r.played) + " w" + std::to_string (w.start) + "/" + std::to_string (w.size)
                         + " n" + std::to_string (number));
        return number % 16;
    }
    int pickShownStep (const StepRecords& r, int, int picked) noexcept override
    {
        calls.push_back ("shown " + std::to_string (r.own) + (r.chained ? " chained" : ""));
        // The 100 tells the shown step from the picked one: startStep returns the shown step,
        // while playStep gets the picked one.
        return picked + 100;
    }
    void playStep (UnitBlock&, const StepRecords& r, int step, int offset) noexcept override
    {
        calls.push_back ("play " + std::to_string (step) + " of " + std::to_string (r.played) + " @" + std::to_string (offset));
    }
};
} // namespace

// The steps every unit takes at a step start, each unit supplying its rules.
TEST (SeqUnitBase, StepStartCallsTheUnitsRulesInOrder)
{
    HookLog unit;
    unit.setSnapshotIndex (2.0f);
    juce::MidiBuffer out;
    ModSignalView mod;
    HeldNoteQueue held;
    UnitBlock block { out, mod, held, nullptr, 0, 512, 1 };

    // The braces hold the offset in the block, the clock's step number and the chain's snapshot,
    // -1 for none. Step 17 picks 17 % 16 = 1, and 101 is shown.
    EXPECT_EQ (101, unit.startStep (block, { 7, 17, -1 }));
    EXPECT_EQ ((std::vector<std::string> { "window 2 @7", "pick 2 w3/5 n17", "shown 2", "play 1 of 2 @7" }), unit.calls);

    // Chained and resynced: the display copy first, then the replay of the
    // clock's steps of the cycle (clock step 19: three picks) before the pick.
    unit.calls.clear();
    unit.requestResyncNow();
    // Snapshot 11 is played while 2 remains the own one. 19 % 16 = 3 replayed picks and the real
    // one make the four picks in the log.
    EXPECT_EQ (103, unit.startStep (block, { 9, 19, 11 }));
    EXPECT_EQ ((std::vector<std::string> { "follow 2", "window 11 @9", "restart", "pick 11 w3/5 n19", "pick 11 w3/5 n19",
                                           "pick 11 w3/5 n19", "pick 11 w3/5 n19", "shown 2 chained", "play 3 of 11 @9" }),
               unit.calls);

    // A unit that holds its sequence shows its step and does nothing more;
    // a pending resync waits for a step that plays.
    unit.calls.clear();
    unit.held = 5;
    unit.requestResyncNow();
    // The held step comes back as it is, without the 100, because pickShownStep is not asked
    // either.
    EXPECT_EQ (5, unit.startStep (block, { 0, 4, -1 }));
    EXPECT_TRUE (unit.calls.empty());
    unit.held = -1;
    // The waiting resync takes effect now: step 1 needs one replayed pick before the real one.
    unit.startStep (block, { 0, 1, -1 });
    EXPECT_EQ ((std::vector<std::string> { "window 2 @0", "restart", "pick 2 w3/5 n1", "pick 2 w3/5 n1", "shown 2", "play 1 of 2 @0" }),
               unit.calls);
}

TEST (FixedRing, RemoveFirstTakesTheOldestMatchAndKeepsTheOrderAcrossTheWrap)
{
    FixedRing<int, 4> ring;
    for (int v : { 0, 1, 2 })
        ring.push (v);
    int ignored = 0;
    // Two pops free the front, so that the next pushes have to go round the end of the four
    // places.
    ring.pop (ignored);
    ring.pop (ignored);
    for (int v : { 3, 4, 3 }) // wraps: 2 3 4 3
        ring.push (v);
    EXPECT_TRUE (ring.removeFirst ([] (int v) { return v == 3; }));
    // Without a match the result is false and the ring keeps its contents.
    EXPECT_FALSE (ring.removeFirst ([] (int v) { return v == 7; }));
    std::vector<int> rest;
    // pop returns false once the ring is empty, which ends the loop; the order read is the order
    // of the queue.
    while (ring.pop (ignored))
        rest.push_back (ignored);
    EXPECT_EQ ((std::vector<int> { 2, 4, 3 }), rest);
}

TEST (SeqUnitBase, PitchModulationSumsClampsAndTruncates)
{
    // One value for each of the block's 4 samples. The sum of the first two, 1.3, lies above the
    // limit of 1.
    std::vector<float> a (4, 0.7f), b (4, 0.6f), c (4, -0.05f);
    ModSignalView mod;
    mod.numSamples = 4;
    mod.channels = { a.data(), b.data(), c.data(), nullptr };
    mod.targets = { ModTargetIds::pitch, ModTargetIds::pitch, ModTargetIds::velocity, ModTargetIds::none };
    // 0.7 + 0.6 is cut to 1, which is 12 semitones; the third channel aims at velocity and stays
    // out of the sum.
    EXPECT_EQ (12, TestUnit::readPitchMod (mod, 2));
    mod.targets = { ModTargetIds::velocity, ModTargetIds::none, ModTargetIds::pitch, ModTargetIds::none };
    // -0.05 * 12 = -0.6 is cut towards zero; rounding down would give -1.
    EXPECT_EQ (0, TestUnit::readPitchMod (mod, 2));
    // The arrays end after 4 values, so offset 9 must give 0 and not be read.
    EXPECT_EQ (0, TestUnit::readPitchMod (mod, 9)); // outside the block
}
