#include "engine/WymMasterClock.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int chainSpeedSteps[] = { 4, 8, 16 };
}

WymMasterClock::WymMasterClock() = default;

void WymMasterClock::setClockDivision (float value)
{
    divisionIndex = juce::jlimit (0, ClockDivisions::count - 1, static_cast<int> (value));
}

void WymMasterClock::setSwing (float value)
{
    swing = value;
}

void WymMasterClock::setChainerSpeed (float value)
{
    chainSpeed = chainSpeedSteps[juce::jlimit (0, 2, static_cast<int> (value))];
}

void WymMasterClock::setSampleRate (float rate)
{
    sampleRate = rate > 0.0f ? static_cast<double> (rate) : 44100.0;
}

void WymMasterClock::setTempo (float bpm)
{
    if (bpm > 0.0f && std::isfinite (bpm))
        tempo = static_cast<double> (bpm);
}

void WymMasterClock::restart() noexcept
{
    lastStep = noStep;
    firstStepAfterRestart = true;
    chainCounter = 0;
    startedAhead = false;
}

double WymMasterClock::getStepLengthInSamples() const noexcept
{
    return sampleRate * 60.0 / tempo / ClockDivisions::stepsPerBeat (divisionIndex.get());
}

void WymMasterClock::beginBlock (double ppq, const ModSignalView& modulation, int numSamples) noexcept
{
    const double perBeat = ClockDivisions::stepsPerBeat (divisionIndex.get());
    blockStartSteps = juce::jmax (0.0, ppq) * perBeat;
    stepsPerSample = tempo / 60.0 / sampleRate * perBeat;
    blockLength = numSamples;
    blockModulation = &modulation;
    swingModulated = modulation.hasTarget (ModTargetIds::swingAmount);
    blockSwing = juce::jlimit (0.0f, maxSwing, swing.get());

    // A step started ahead holds only while the position moves on towards it
    // (not after a jump back or a change of division).
    if (startedAhead && (positionAt (0) < aheadFrom || stepIndexOf (positionAt (0)) + 1 != lastStep))
        startedAhead = false;
}

float WymMasterClock::effectiveSwingAt (int sample) const noexcept
{
    if (! swingModulated || blockModulation == nullptr)
        return blockSwing;
    const float modulation = blockModulation->read (ModTargetIds::swingAmount, sample);
    return juce::jlimit (0.0f, maxSwing, swing.get() + modulation);
}

int WymMasterClock::firstSampleReaching (double target, int from) const noexcept
{
    // steps(i) + epsilon >= target  <=>  i >= (target - epsilon - start) / perSample - 1
    const double exact = (target - epsilon - blockStartSteps) / stepsPerSample - 1.0;
    if (! (exact < static_cast<double> (blockLength)))
        return blockLength;
    // One sample of margin against rounding; the caller checks every sample from there.
    const int candidate = static_cast<int> (std::ceil (exact)) - 1;
    return juce::jmax (from, candidate);
}

void WymMasterClock::markStarted (std::int64_t k) noexcept
{
    if (k == lastStep)
        return;
    lastStep = k;
    const auto inCycle = static_cast<int> (((k % 16) + 16) % 16);
    if (! firstStepAfterRestart && inCycle % chainSpeed.get() == 0)
        ++chainCounter;
    firstStepAfterRestart = false;
}

bool WymMasterClock::hasStarted (std::int64_t k, double position, double e) noexcept
{
    const auto reached = stepIndexOf (position);
    if (reached != k)
        return reached > k;
    return (k & 1) == 0 || position - static_cast<double> (k) + epsilon >= e;
}

std::int64_t WymMasterClock::startSampleOf (std::int64_t k, double e) const noexcept
{
    // An estimate from the nominal start, then the exact first sample by the
    // test the clock itself starts steps with.
    const double target = static_cast<double> (k) + ((k & 1) != 0 ? e : 0.0);
    const double estimate = std::ceil ((target - blockStartSteps) / stepsPerSample) - 1.0;
    auto i = static_cast<std::int64_t> (juce::jlimit (-1.0e15, 1.0e15, estimate));
    // The estimate is off by a sample or two of rounding at most.
    for (int tries = 0; tries < 8 && ! hasStarted (k, positionAt (i), e); ++tries)
        ++i;
    for (int tries = 0; tries < 8 && hasStarted (k, positionAt (i - 1), e); ++tries)
        --i;

    // The host position 0 lies at the start of sample -blockStartSteps / stepsPerSample.
    const auto firstSample = static_cast<std::int64_t> (juce::jlimit (-1.0e15, 0.0, std::ceil (-blockStartSteps / stepsPerSample)));
    return juce::jmax (i, firstSample);
}

WymMasterClock::Step WymMasterClock::startStepAt (int sample) noexcept
{
    const int at = juce::jlimit (0, juce::jmax (0, blockLength - 1), sample);
    const double position = positionAt (at);
    const auto k = stepIndexOf (position);
    const auto e = static_cast<double> (effectiveSwingAt (sample));

    // The step that has started by now (an odd step waits for its swing) and
    // the next one; the trigger takes the one whose start sample lies
    // nearer, the earlier on a tie.
    const std::int64_t current = hasStarted (k, position, e) ? k : k - 1;
    const std::int64_t next = current + 1;
    std::int64_t chosen = current;
    if (stepsPerSample > 0.0)
    {
        const auto at64 = static_cast<std::int64_t> (at);
        if (startSampleOf (next, e) - at64 < at64 - startSampleOf (current, e))
            chosen = next;
    }

    markStarted (chosen);
    startedAhead = chosen > k;
    aheadFrom = position;

    Step step;
    step.offset = sample;
    step.number = static_cast<int> (juce::jlimit<std::int64_t> (0, std::numeric_limits<int>::max(), chosen));
    step.chainCounter = chainCounter;
    return step;
}

bool WymMasterClock::nextStep (int fromSample, int beforeSample, Step& step) noexcept
{
    if (stepsPerSample <= 0.0)
        return false;

    const int limit = juce::jmin (blockLength, beforeSample);
    int i = juce::jmax (0, fromSample);
    while (i < limit)
    {
        const double position = positionAt (i);
        const auto k = stepIndexOf (position);

        if (k == lastStep || (startedAhead && k + 1 == lastStep))
        {
            // Nothing happens before the position reaches the next step.
            i = juce::jmax (i + 1, firstSampleReaching (static_cast<double> (lastStep) + 1.0, i + 1));
            continue;
        }

        if ((k & 1) != 0)
        {
            const float e = effectiveSwingAt (i);
            const double intoStep = position - static_cast<double> (k);
            if (intoStep + epsilon < static_cast<double> (e))
            {
                // A swung step waits; with a fixed swing, skip to where it can start.
                i = swingModulated ? i + 1
                                   : juce::jmax (i + 1, firstSampleReaching (static_cast<double> (k) + static_cast<double> (e), i + 1));
                continue;
            }
        }

        markStarted (k);
        startedAhead = false;

        step.offset = i;
        step.number = static_cast<int> (juce::jlimit<std::int64_t> (0, std::numeric_limits<int>::max(), k));
        step.chainCounter = chainCounter;
        return true;
    }
    return false;
}
