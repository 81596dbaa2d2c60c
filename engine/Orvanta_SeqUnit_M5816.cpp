/*
 * Plays a window of steps in one of five directions, each step lasting 1 + stepCount clock steps.
 * pickInWindow chooses the step for a clock step and keeps the cycle and hold state in the pattern
 * record. playStep then takes the picked step to playNote, which reads the same hold state to
 * decide gate and slide, so the pick has to come first. The display copy runs through the same
 * pick with its own record.
 */
#include "engine/Orvanta_SeqUnit_M5816.h"

namespace
{
constexpr int numSteps = M5816Pattern::numSteps;

using Field = PatternField<M5816Pattern>;

// Rows marked orderSetting are copied into the display copy; a setting that changes which step is
// picked needs the mark, or the step display leaves the own snapshot's order. repeatDiv goes
// without it because it only times repeats of the held step, which the display shows anyway.
constexpr Field fields[] = {
    { "m5816_pitch_step", field<&M5816Pattern::pitch>, PatternValue::pitch },
    { "m5816_oct_step", field<&M5816Pattern::octave>, PatternValue::octave },
    { "m5816_velo_step", field<&M5816Pattern::velocity>, PatternValue::level },
    { "m5816_stepcount_step", field<&M5816Pattern::stepCount>, PatternValue::whole<0, 7>, FieldRole::orderSetting },
    { "m5816_gateaction_step", field<&M5816Pattern::gateAction>, PatternValue::whole<0, 3>, FieldRole::orderSetting },
    { "m5816_slide_step", field<&M5816Pattern::slide>, PatternValue::flag },
    { "m5816_skip_step", field<&M5816Pattern::skip>, PatternValue::flag, FieldRole::orderSetting },
    { "m5816_direction", field<&M5816Pattern::direction>, PatternValue::whole<0, 4>, FieldRole::orderSetting },
    { "m5816_start", field<&M5816Pattern::start>, PatternValue::windowStart, FieldRole::orderSetting },
    { "m5816_size", field<&M5816Pattern::size>, PatternValue::windowSize, FieldRole::orderSetting },
    { "m5816_gate", field<&M5816Pattern::gate>, PatternValue::gate },
    { "m5816_repeatdiv", field<&M5816Pattern::repeatDiv>, PatternValue::whole<1, 4, 1> },
};
// The order matters: the base class takes the first command as restart and the second as resync.
constexpr const char* commandIds[] = { "m5816_restart", "m5816_resync" };

constexpr PatternFieldTable<M5816Pattern> table { "m5816_", fields, commandIds };
// Seven fields of 16 steps give 112, five single values make 117 and the two commands 119.
static_assert (table.size() == Orvanta_SeqUnit_M5816::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_M5816::Orvanta_SeqUnit_M5816()
    : WymWindowCycleSeqUnit (table, ModTargetIds::m5816Start, ModTargetIds::m5816Size)
{
}

//==============================================================================
int Orvanta_SeqUnit_M5816::pickInWindow (int index, M5816Pattern& pattern, PickWindow window, bool advanceRecord) noexcept
{
    const int direction = juce::jlimit (0, 4, pattern.direction.get());
    const auto eligible = [&pattern] (int step) { return pattern.available[at (step)] && ! pattern.skip[at (step)].get(); };

    // Has to run before the ping-pong mark below, since a new cycle makes every step available
    // again and would wipe that mark.
    beginPick (index, advanceRecord);

    // Back and forth without repeated ends: the end step the phase runs
    // towards belongs to the other phase.
    if (direction == M5816Pattern::pingPong && window.size > 0)
        pattern.available[at (pattern.runsBackward ? window.start : window.step (window.size - 1))] = false;

    // Cycle end: every window step has played.
    int numEligible = 0;
    std::array<int, numSteps> eligibleSteps {};
    for (int i = 0; i < window.size; ++i)
        if (eligible (window.step (i)))
            eligibleSteps[at (numEligible++)] = window.step (i);

    if (numEligible == 0)
    {
        // The phase flips here because beginCycle keeps the direction. With a window of steps 0 to
        // 3, pingPong plays 0 1 2, finds only the excluded step 3 left, turns and plays 3 2 1,
        // then turns again at 0.
        const bool bounces = direction == M5816Pattern::pingPong || direction == M5816Pattern::pingPongRepeat;
        pattern.runsBackward = bounces && ! pattern.runsBackward;
        resetPlayOrder (index);
        // Counts again after the reset; the result stays 0 when the window is empty or all its
        // steps are skipped.
        for (int i = 0; i < window.size; ++i)
            if (eligible (window.step (i)))
                eligibleSteps[at (numEligible++)] = window.step (i);
    }

    if (pattern.holdRemaining >= 1)
    {
        // The held step runs on; a repeating one sounds again every
        // repeatDiv-th clock step.
        if (--pattern.holdRemaining < 1)
            pattern.available[at (pattern.heldStep)] = false;
        // The countdown moves only for repeating steps. With stepCount 4 and repeatDiv 2, the four
        // held clock steps give silence, repeat, silence, repeat.
        if (pattern.gateAction[at (pattern.heldStep)].get() == M5816Pattern::repeatNote
            && --pattern.repeatCountdown < 1)
        {
            pattern.repeatCountdown = pattern.repeatDiv.get();
            return pattern.heldStep;
        }
        return -1;
    }

    if (numEligible == 0)
        return -1;

    int t = -1;
    if (direction == M5816Pattern::random)
    {
        // Drawing from the unplayed steps alone prevents repeats within a cycle, though a new
        // cycle may open with the step that closed the last one.
        t = eligibleSteps[at (random.nextInt (numEligible))];
    }
    else
    {
        const bool backwards = direction == M5816Pattern::backward
                            || ((direction == M5816Pattern::pingPong || direction == M5816Pattern::pingPongRepeat)
                                && pattern.runsBackward);
        for (int i = 0; i < window.size && t < 0; ++i)
        {
            const int candidate = window.step (backwards ? window.size - 1 - i : i);
            if (eligible (candidate))
                t = candidate;
        }
    }
    if (t < 0)
        return -1;

    const int count = pattern.stepCount[at (t)];
    if (count == 0)
    {
        pattern.available[at (t)] = false;
    }
    else
    {
        // The step stays available while it is held.
        const int division = pattern.repeatDiv;
        // Were the step marked as played already, the next pick could see the cycle as finished,
        // and its reset would clear this hold.
        pattern.holdRemaining = count;
        pattern.heldStep = t;
        pattern.repeatCountdown = division;
        // With stepCount 5 and repeatDiv 2, repeats fall at holdRemaining 3 and 1, and 5 % 2 = 1
        // names the last. With 3 and 4 no repeat fits, and the result 3 matches the first note
        // itself.
        pattern.lastRepeatRemaining = count % division;
        pattern.holdSlide = false;
    }
    return t;
}

//==============================================================================
void Orvanta_SeqUnit_M5816::playNote (UnitBlock& block, M5816Pattern& pattern, int step, int offset) noexcept
{
    const auto si = at (step);
    const int action = pattern.gateAction[si];
    const int count = pattern.stepCount[si];

    // A note still inside its gate (a step shortened by swing) ends where
    // the next note starts; only a slid note overlaps.
    endNotesBeforeNextNote (block, offset);

    const int note = noteFor (block, pattern.pitch[si].get(), pattern.octave[si].get(), offset);
    const float velocity = velocityFor (block, pattern.velocity[si].get(), offset);

    float gate = gateFor (block, pattern.gate.get(), offset);
    // Gate 0.5 with stepCount 3 gives 3.5 steps; repeated and single notes keep the plain gate.
    if (count > 0 && action == M5816Pattern::heldNote)
        gate += static_cast<float> (count);
    pattern.currentGate = gate;

    // A repeating step slides only from its last repeat.
    const bool slides = pattern.slide[si].get();
    if (action == M5816Pattern::heldNote)
        pattern.holdSlide = slides;
    else if (action == M5816Pattern::repeatNote)
        pattern.holdSlide = slides && (count == 0 || pattern.holdRemaining == pattern.lastRepeatRemaining);
    else
        pattern.holdSlide = false;

    // A slid note of the same pitch goes on as this step's note (a repeat
    // always sounds again); the gate of a slid note never ends it: the next
    // played note does.
    const int channel = juce::jlimit (1, 16, block.channel);
    startPendingNote (block, note, velocity, channel, offset, gate, pattern.holdSlide,
                      action != M5816Pattern::repeatNote && tiesToSlidNote (note, channel));
}

// A step of -1 starts nothing. A rest is still picked and held like other steps, so it takes its
// full time in silence.
void Orvanta_SeqUnit_M5816::playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept
{
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    if (step >= 0 && pattern.gateAction[at (step)].get() != M5816Pattern::rest)
        playNote (block, pattern, step, offset);
}
