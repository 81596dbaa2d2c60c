#include "engine/Orvanta_SeqUnit_M5816.h"

namespace
{
enum M5816LocalIndex
{
    pitchFirst = 0,
    octaveFirst = 16,
    velocityFirst = 32,
    stepCountFirst = 48,
    gateActionFirst = 64,
    slideFirst = 80,
    skipFirst = 96,
    directionIndex = 112,
    startIndex = 113,
    sizeIndex = 114,
    gateIndex = 115,
    repeatDivIndex = 116,
    restartIndex = 117,
    resyncIndex = 118
};

constexpr int numSteps = M5816Pattern::numSteps;

constexpr const char* stepFamilies[] = { "m5816_pitch_step", "m5816_oct_step", "m5816_velo_step",
                                         "m5816_stepcount_step", "m5816_gateaction_step", "m5816_slide_step",
                                         "m5816_skip_step" };
constexpr const char* patternIds[] = { "m5816_direction", "m5816_start", "m5816_size", "m5816_gate",
                                       "m5816_repeatdiv", "m5816_restart", "m5816_resync" };


constexpr UnitParameterNames names { "m5816_", stepFamilies, patternIds };
static_assert (names.size() == Orvanta_SeqUnit_M5816::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_M5816::Orvanta_SeqUnit_M5816()
    : WymWindowCycleSeqUnit (restartIndex, names, ModTargetIds::m5816Start, ModTargetIds::m5816Size)
{
    registerParameterIds();
}

Orvanta_SeqUnit_M5816::~Orvanta_SeqUnit_M5816() = default;

//==============================================================================
void Orvanta_SeqUnit_M5816::initialisePattern (M5816Pattern& pattern) const noexcept
{
    for (size_t i = 0; i < numSteps; ++i)
    {
        pattern.pitch[i] = 0;
        pattern.octave[i] = 0;
        pattern.velocity[i] = 0.75f;
        pattern.stepCount[i] = 0;
        pattern.gateAction[i] = M5816Pattern::heldNote;
        pattern.slide[i] = false;
        pattern.skip[i] = false;
        pattern.available[i] = true;
    }
}

void Orvanta_SeqUnit_M5816::storeValue (M5816Pattern& pattern, int localIndex, float x) const noexcept
{
    const int whole = static_cast<int> (x);
    const auto step = stepOf (localIndex);
    if (localIndex < octaveFirst)
        pattern.pitch[step] = PatternValue::pitch (x);
    else if (localIndex < velocityFirst)
        pattern.octave[step] = PatternValue::octave (x);
    else if (localIndex < stepCountFirst)
        pattern.velocity[step] = PatternValue::level (x);
    else if (localIndex < gateActionFirst)
        pattern.stepCount[step] = juce::jlimit (0, 7, whole);
    else if (localIndex < slideFirst)
        pattern.gateAction[step] = juce::jlimit (0, 3, whole);
    else if (localIndex < skipFirst)
        pattern.slide[step] = x > 0.0f;
    else if (localIndex < directionIndex)
        pattern.skip[step] = x > 0.0f;
    else if (localIndex == directionIndex)
        pattern.direction = juce::jlimit (0, 4, whole);
    else if (localIndex == startIndex)
        pattern.start = PatternValue::windowStart (x);
    else if (localIndex == sizeIndex)
        pattern.size = PatternValue::windowSize (x);
    else if (localIndex == gateIndex)
        pattern.gate = PatternValue::gate (x);
    else if (localIndex == repeatDivIndex)
        pattern.repeatDiv = juce::jlimit (1, 4, whole + 1);
}

float Orvanta_SeqUnit_M5816::readValue (const M5816Pattern& pattern, int localIndex) const noexcept
{
    const auto whole = [] (int v) { return static_cast<float> (v); };
    const auto flag = [] (bool b) { return b ? 1.0f : 0.0f; };
    const auto step = stepOf (localIndex);
    if (localIndex < octaveFirst)
        return whole (pattern.pitch[step]);
    if (localIndex < velocityFirst)
        return whole (pattern.octave[step]);
    if (localIndex < stepCountFirst)
        return pattern.velocity[step];
    if (localIndex < gateActionFirst)
        return whole (pattern.stepCount[step]);
    if (localIndex < slideFirst)
        return whole (pattern.gateAction[step]);
    if (localIndex < skipFirst)
        return flag (pattern.slide[step]);
    if (localIndex < directionIndex)
        return flag (pattern.skip[step]);
    switch (localIndex)
    {
        case directionIndex: return whole (pattern.direction);
        case startIndex:     return whole (pattern.start);
        case sizeIndex:      return whole (pattern.size);
        case gateIndex:      return pattern.gate;
        case repeatDivIndex: return whole (pattern.repeatDiv);
        default:             return 0.0f;
    }
}

//==============================================================================
int Orvanta_SeqUnit_M5816::pickNextStep (int patternIndex, int start, int size, bool advanceRecord) noexcept
{
    const int index = juce::jlimit (0, numPatterns - 1, patternIndex);
    auto& pattern = record (index);
    const auto window = pickWindow (start, size);
    const int direction = juce::jlimit (0, 4, pattern.direction.get());
    const auto eligible = [&pattern] (int step) { return pattern.available[at (step)] && ! pattern.skip[at (step)].get(); };

    beginPick (index, advanceRecord);

    // Back and forth without repeated ends: the end step the phase runs
    // towards belongs to the other phase.
    if (direction == M5816Pattern::pingPong && window.size > 0)
        pattern.available[at (pattern.pingPongBackward ? window.start : window.step (window.size - 1))] = false;

    // Cycle end: every window step has played.
    int numEligible = 0;
    std::array<int, numSteps> eligibleSteps {};
    for (int i = 0; i < window.size; ++i)
        if (eligible (window.step (i)))
            eligibleSteps[at (numEligible++)] = window.step (i);

    if (numEligible == 0)
    {
        const bool bounces = direction == M5816Pattern::pingPong || direction == M5816Pattern::pingPongRepeat;
        pattern.pingPongBackward = bounces && ! pattern.pingPongBackward;
        resetPlayOrder (index);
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
        t = eligibleSteps[at (random.nextInt (numEligible))];
    }
    else
    {
        const bool backwards = direction == M5816Pattern::backward
                            || ((direction == M5816Pattern::pingPong || direction == M5816Pattern::pingPongRepeat)
                                && pattern.pingPongBackward);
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
        pattern.holdRemaining = count;
        pattern.heldStep = t;
        pattern.repeatCountdown = division;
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

void Orvanta_SeqUnit_M5816::copyOrderSettings (const M5816Pattern& own, M5816Pattern& display) noexcept
{
    display.direction = own.direction.get();
    display.start = own.start.get();
    display.size = own.size.get();
    for (size_t k = 0; k < numSteps; ++k)
    {
        display.stepCount[k] = own.stepCount[k].get();
        display.gateAction[k] = own.gateAction[k].get();
        display.skip[k] = own.skip[k].get();
    }
}

void Orvanta_SeqUnit_M5816::playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept
{
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    if (step >= 0 && pattern.gateAction[at (step)].get() != M5816Pattern::rest)
        playNote (block, pattern, step, offset);
}
