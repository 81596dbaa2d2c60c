#include "engine/Orvanta_SeqUnit_Step16.h"

namespace
{
constexpr int numSteps = Step16Pattern::numSteps;

using Field = PatternField<Step16Pattern>;

constexpr Field fields[] = {
    { "step16_pitch_step", field<&Step16Pattern::pitch>, PatternValue::pitch },
    { "step16_oct_step", field<&Step16Pattern::octave>, PatternValue::octave },
    { "step16_action_step", field<&Step16Pattern::action>, PatternValue::whole<0, 7>, FieldRole::orderSetting },
    { "step16_start", field<&Step16Pattern::start>, PatternValue::windowStart, FieldRole::orderSetting },
    { "step16_size", field<&Step16Pattern::size>, PatternValue::windowSize, FieldRole::orderSetting },
    { "step16_velo", field<&Step16Pattern::velocity>, PatternValue::level },
    { "step16_gate", field<&Step16Pattern::gate>, PatternValue::gate },
    { "step16_repeatprob", field<&Step16Pattern::repeatProbability>, PatternValue::level },
};
constexpr const char* commandIds[] = { "step16_restart", "step16_resync" };

constexpr PatternFieldTable<Step16Pattern> table { "step16_", fields, commandIds };
static_assert (table.size() == Orvanta_SeqUnit_Step16::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_Step16::Orvanta_SeqUnit_Step16()
    : WymWindowCycleSeqUnit (table, ModTargetIds::step16Start, ModTargetIds::step16Size)
{
}

//==============================================================================
int Orvanta_SeqUnit_Step16::pickInWindow (int index, Step16Pattern& pattern, PickWindow window, bool advanceRecord) noexcept
{
    const auto actionOf = [&pattern] (int step) { return pattern.action[at (step)].get(); };

    // A newly played record runs forwards.
    if (beginPick (index, advanceRecord))
        pattern.startForwards();

    const bool wasBackward = pattern.runsBackward;

    // The turn step: the first "<" of the window, unless an "R" comes first.
    bool turn = false;
    int n = window.size;
    for (int i = 0; i < window.size; ++i)
    {
        const int a = actionOf (window.step (i));
        if (a == Step16Pattern::returnStart)
            break;
        if (a == Step16Pattern::turn)
        {
            turn = true;
            n = i;
            break;
        }
    }
    if (! turn)
        pattern.runsBackward = false;

    // Cycle end: nothing playable is left before the turn or return step.
    bool cycleEnds = true;
    for (int i = 0; i < n; ++i)
    {
        const int step = window.step (turn && wasBackward ? n - i : i);
        const int a = actionOf (step);
        if (! pattern.available[at (step)] || a == Step16Pattern::skip || a == Step16Pattern::turn)
            continue;
        cycleEnds = a == Step16Pattern::returnStart;
        break;
    }
    if (cycleEnds)
    {
        pattern.runsBackward = turn && ! pattern.runsBackward;
        resetPlayOrder (index);
    }

    // Each turn plays the turn step once: going back, the window start
    // belongs to the next forward run.
    if (turn)
        pattern.available[at (pattern.runsBackward ? window.start : window.step (n))] = false;

    pattern.isRepeat = false;
    if (pattern.holdRemaining > 0)
    {
        if (--pattern.holdRemaining == 0)
            pattern.available[at (pattern.heldStep)] = false;
        pattern.isRepeat = true;
        return pattern.heldStep;
    }

    // Up to and including the turn step, or over the window without one.
    const int last = turn ? n : window.size - 1;
    for (int i = 0; i <= last; ++i)
    {
        const int t = window.step (pattern.runsBackward ? n - i : i);
        if (! pattern.available[at (t)] || actionOf (t) == Step16Pattern::skip)
            continue;

        const int a = actionOf (t);
        if (a >= Step16Pattern::repeat1 && a <= Step16Pattern::repeat3)
        {
            // The step stays available until its last repeat.
            pattern.holdRemaining = a;
            pattern.heldStep = t;
        }
        else
        {
            pattern.available[at (t)] = false;
        }
        return t;
    }
    return -1;
}

//==============================================================================
bool Orvanta_SeqUnit_Step16::repeatSounds (float probability) noexcept
{
    if (probability >= 1.0f)
        return true;
    const auto u = static_cast<double> (static_cast<std::uint32_t> (random.nextInt())) * (1.0 / 4294967296.0);
    return static_cast<double> (probability) > u;
}

void Orvanta_SeqUnit_Step16::playNote (UnitBlock& block, Step16Pattern& pattern, int step, int offset) noexcept
{
    const auto& mod = block.modulation;
    const auto si = at (step);

    if (pendingNotes.size() >= 2)
        endOldestPendingNote (block, offset);

    if (pattern.isRepeat)
    {
        float probability = pattern.repeatProbability;
        if (mod.hasTarget (ModTargetIds::step16RepeatProbability))
            probability = juce::jlimit (0.0f, 1.0f, probability + readEngineMod (mod, ModTargetIds::step16RepeatProbability, offset));
        if (! repeatSounds (probability))
            return;
    }

    // A note still inside its gate (a step shortened by swing) ends where
    // the next note starts.
    if (! pendingNotes.isEmpty())
        endGate (block, offset);

    const int note = noteFor (block, pattern.pitch[si].get(), pattern.octave[si].get(), offset);
    const float velocity = velocityFor (block, pattern.velocity.get(), offset);
    pattern.currentGate = gateFor (block, pattern.gate.get(), offset);
    startPendingNote (block, note, velocity, juce::jlimit (1, 16, block.channel), offset, pattern.currentGate, false);
}

void Orvanta_SeqUnit_Step16::playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept
{
    // Mute steps take their clock step in silence; a return step never
    // sounds (it is picked only when it opens the window).
    if (step < 0)
        return;
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    const int action = pattern.action[at (step)].get();
    if (action != Step16Pattern::mute && action != Step16Pattern::returnStart)
        playNote (block, pattern, step, offset);
}
