#include "engine/modulation/WymStepSeqBase.h"

#include "engine/WymSeqTypes.h"
#include "engine/modulation/ModulationMath.h"
#include "engine/SeqDirection.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

const std::array<NoteLength, WymStepSeqBase::numRates> WymStepSeqBase::rateDivisions { {
    { "1/128", 1.0f / 128.0f, 1.0f },        { "1/64", 1.0f / 64.0f, 1.0f },
    { "1/32T", 1.0f / 32.0f, ClockDivisions::triplet }, { "1/64D", 1.0f / 64.0f, ClockDivisions::dotted },
    { "1/32", 1.0f / 32.0f, 1.0f },          { "1/16T", 1.0f / 16.0f, ClockDivisions::triplet },
    { "1/32D", 1.0f / 32.0f, ClockDivisions::dotted },  { "1/16", 1.0f / 16.0f, 1.0f },
    { "1/8T", 1.0f / 8.0f, ClockDivisions::triplet },   { "1/16D", 1.0f / 16.0f, ClockDivisions::dotted },
    { "1/8", 1.0f / 8.0f, 1.0f },            { "1/4T", 1.0f / 4.0f, ClockDivisions::triplet },
    { "1/8D", 1.0f / 8.0f, ClockDivisions::dotted },    { "1/4", 1.0f / 4.0f, 1.0f },
    { "1/2T", 1.0f / 2.0f, ClockDivisions::triplet },   { "1/4D", 1.0f / 4.0f, ClockDivisions::dotted },
    { "1/2", 1.0f / 2.0f, 1.0f },            { "1/1T", 1.0f, ClockDivisions::triplet },
    { "1/2D", 1.0f / 2.0f, ClockDivisions::dotted },    { "1/1", 1.0f, 1.0f },
} };

namespace
{
std::int64_t floorDiv16 (std::int64_t value) noexcept
{
    return value >= 0 ? value / 16 : -((-value + 15) / 16);
}

// Host positions beyond this are not followed (the step arithmetic would lose
// its precision long before).
constexpr double largestPpq = 1.0e9;
} // namespace

WymStepSeqBase::WymStepSeqBase()
{
    random.setSeedRandomly();
}

double WymStepSeqBase::stepsPerBeat (int index) noexcept
{
    if (index < 0 || index >= numRates)
        return 0.0;
    // One step lasts 4 x bars beats divided by the factor.
    const auto& division = rateDivisions[static_cast<size_t> (index)];
    return static_cast<double> (division.factor) / (4.0 * static_cast<double> (division.bars));
}

void WymStepSeqBase::setSampleRate (float rate) { sampleRate = validSampleRate (rate); }
void WymStepSeqBase::setTempo (float bpm)       { tempo = isValidTempo (bpm) ? bpm : 120.0f; }

void WymStepSeqBase::setDirection (float value)
{
    direction = std::isfinite (value) ? juce::jlimit (0, 5, static_cast<int> (value)) : 0;
}

void WymStepSeqBase::setRate (float value)
{
    if (! std::isfinite (value))
        return;
    const int index = static_cast<int> (std::round (value));
    if (index >= 0 && index < numRates)
        rateIndex = index;
}

void WymStepSeqBase::setSize (float value)
{
    size = std::isfinite (value) ? juce::jlimit (2, numSteps, static_cast<int> (value) + 2) : numSteps;
}

void WymStepSeqBase::resetPosition() noexcept
{
    if (! running)
        return;
    running = false;
    cycleCount = 0;
    lastPosition = 0;
    currentStep = -1;
    displayStep.store (0, std::memory_order_relaxed);
}

int WymStepSeqBase::nextStepIndex (std::int64_t position) noexcept
{
    int walkPosition = currentStep;
    const int index = SeqDirection::stepForPosition (position, direction.load (std::memory_order_relaxed), 0,
                                                     size.load (std::memory_order_relaxed), walkPosition, random);
    return index & (numSteps - 1);
}

void WymStepSeqBase::generateBlock (float* out, int numSamples, double ppqPosition) noexcept
{
    if (numSamples <= 0)
        return;

    const int rate = rateIndex.load (std::memory_order_relaxed);
    const double stepsPerSample = stepsPerBeat (rate) * static_cast<double> (tempo.load())
                                  / (60.0 * static_cast<double> (sampleRate.load()));

    if (! (std::isfinite (ppqPosition) && ppqPosition >= 0.0 && ppqPosition < largestPpq && stepsPerSample > 0.0))
    {
        juce::FloatVectorOperations::fill (out, lastLevel, numSamples);
        return;
    }
    // Like the master clock, sample k shows the position k + 1 samples after
    // the block start, so step j begins at sample ceil (j x length) - 1.
    const double firstStep = ppqPosition * stepsPerBeat (rate);
    // A position that lands on a step boundary up to rounding counts as the new step.
    constexpr double tolerance = 1.0e-7; // as the master clock
    const auto stepAt = [&] (int k) {
        return static_cast<std::int64_t> (std::floor (firstStep + static_cast<double> (k + 1) * stepsPerSample + tolerance));
    };

    // The position counter: the step within the cycle plus 16 times the
    // cycles counted since the last reset or jump back. A rate change keeps
    // the count and goes on from the step the host lies in at the new rate.
    const bool afterReset = ! running;
    const bool jumpedBack = ! afterReset && ppqPosition < lastPpq;
    const bool rebase = afterReset || jumpedBack || rate != lastRateIndex;
    lastPpq = ppqPosition;
    lastRateIndex = rate;
    running = true;

    if (afterReset || jumpedBack)
        cycleCount = 0;
    std::int64_t lastStepCount = rebase ? stepAt (0) : lastAbsoluteStep;

    int k = 0;
    while (k < numSamples)
    {
        const std::int64_t absolute = juce::jmax (stepAt (k), lastStepCount);
        cycleCount += floorDiv16 (absolute) - floorDiv16 (lastStepCount);
        lastStepCount = absolute;

        // A new counter value picks the next step by the direction; the
        // counter's start value after a reset shows step 0 without it.
        const std::int64_t position = (absolute - 16 * floorDiv16 (absolute)) + 16 * cycleCount;
        if (position != lastPosition)
        {
            lastPosition = position;
            currentStep = nextStepIndex (position);
            displayStep.store (currentStep, std::memory_order_relaxed);
        }

        // The next step begins at the first sample whose position reaches its boundary.
        const double boundary = (static_cast<double> (absolute + 1) - tolerance - firstStep) / stepsPerSample - 1.0;
        int next = numSamples;
        if (boundary < static_cast<double> (numSamples))
            next = juce::jlimit (k + 1, numSamples, static_cast<int> (std::ceil (boundary)));

        lastLevel = levelOfStep (getCurrentStep());
        juce::FloatVectorOperations::fill (out + k, lastLevel, next - k);
        k = next;
    }

    lastAbsoluteStep = lastStepCount;
}

void WymStepSeqBase::publishDisplay()
{
    modStepPositionValue = displayStep.load (std::memory_order_relaxed);
}

//==============================================================================
WymStepSeqUnit::WymStepSeqUnit()
{
    for (auto& value : stepValues)
        value = 0.0f;
}

void WymStepSeqUnit::setStepValue (int step, float value)
{
    if (step >= 0 && step < numSteps)
        stepValues[static_cast<size_t> (step)] = clampUnit (value);
}

float WymStepSeqUnit::levelOfStep (int step) const noexcept
{
    return stepValues[static_cast<size_t> (step & (numSteps - 1))].load (std::memory_order_relaxed);
}

WymGridSeqUnit::WymGridSeqUnit()
{
    for (auto& cell : cells)
        cell = false;
}

void WymGridSeqUnit::setCell (int step, float value)
{
    if (step >= 0 && step < numSteps)
        cells[static_cast<size_t> (step)] = value > 0.0f;
}

void WymGridSeqUnit::setOnValue (float value)  { onValue = clampUnit (value); }
void WymGridSeqUnit::setOffValue (float value) { offValue = clampUnit (value); }

float WymGridSeqUnit::levelOfStep (int step) const noexcept
{
    return cells[static_cast<size_t> (step & (numSteps - 1))].load (std::memory_order_relaxed)
               ? onValue.load (std::memory_order_relaxed)
               : offValue.load (std::memory_order_relaxed);
}
