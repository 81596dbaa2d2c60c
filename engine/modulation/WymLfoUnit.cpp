/*
 * Produces one LFO signal in 0..1 from five interpolated tables or a stepped random level. Setters
 * store control values in atomics; for each block the caller runs either generateBlock or
 * skipBlock, and both take the increment from blockIncrement, let alignToHost correct the phase
 * when the host is followed, advance the phase and hand the result to publish. The phase, cycle
 * number, output and held random level carry over between blocks, so the two paths can alternate
 * without losing the position. publishDisplay later copies the published pair into the display
 * values.
 */
#include "engine/modulation/WymLfoUnit.h"

#include "engine/WymSeqTypes.h"
#include "engine/modulation/ModulationMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Row order is the control's scale: getSyncIndex turns the rate control into an index here, so
// moving a row changes which length a control value plays.
const std::array<NoteLength, WymLfoUnit::numSyncDivisions> WymLfoUnit::syncDivisions { {
    { "8Bar", 8.0f, 1.0f },        { "6Bar", 6.0f, 1.0f },         { "4Bar", 4.0f, 1.0f },
    { "3Bar", 3.0f, 1.0f },        { "2Bar", 2.0f, 1.0f },         { "1.5Bar", 1.5f, 1.0f },
    { "1Bar", 1.0f, 1.0f },        { "1/2D", 0.5f, ClockDivisions::dotted }, { "1/2", 0.5f, 1.0f },
    { "1/2T", 0.5f, ClockDivisions::triplet }, { "1/4D", 0.25f, ClockDivisions::dotted }, { "1/4", 0.25f, 1.0f },
    { "1/4T", 0.25f, ClockDivisions::triplet }, { "1/8D", 0.125f, ClockDivisions::dotted }, { "1/8", 0.125f, 1.0f },
    { "1/8T", 0.125f, ClockDivisions::triplet }, { "1/16D", 0.0625f, ClockDivisions::dotted }, { "1/16", 0.0625f, 1.0f },
    { "1/16T", 0.0625f, ClockDivisions::triplet }, { "1/32D", 0.03125f, ClockDivisions::dotted }, { "1/32", 0.03125f, 1.0f },
    { "1/32T", 0.03125f, ClockDivisions::triplet },
} };

namespace
{
constexpr int numTables = 5;
constexpr int tablePoints = WymLfoUnit::tableSize + 2;

struct Wavetables
{
    // Zero-initialised, so the two points past tableSize stay 0. Interpolation from the last point
    // therefore heads to 0: the rising ramp drops from 2047/2048 to 0 within the last table step.
    float points[numTables][tablePoints] {};

    Wavetables()
    {
        constexpr float twoPi = juce::MathConstants<float>::twoPi;
        for (int n = 0; n < WymLfoUnit::tableSize; ++n)
        {
            const auto x = static_cast<float> (n);
            points[0][n] = 0.46f - 0.5f * std::cos (twoPi * x / 2047.0f) + 0.04f * std::cos (2.0f * twoPi * x / 2047.0f);
            const float t = x / 1024.0f;
            points[1][n] = t <= 1.0f ? t : 2.0f - t;
            points[2][n] = x / 2048.0f;
            points[3][n] = 1.0f - x / 2048.0f;
            points[4][n] = n < 1024 ? 1.0f : 0.0f;
        }
    }
};

const Wavetables& wavetables()
{
    static const Wavetables tables;
    return tables;
}

// The phase a table is read at: the LFO's phase moved on by the phase offset,
// wrapped into 0..1.
float offsetPhase (double phase, float offset) noexcept
{
    // A phase below 1 plus an offset of at most 0.99 stays below 2, so one subtraction is enough:
    // 0.8 + 0.5 becomes 0.3.
    float p = static_cast<float> (phase) + offset;
    if (p >= 1.0f)
        p -= 1.0f;
    return p;
}

// A table waveform at a phase 0..1: the two nearest points, interpolated.
float tableValue (const float* table, float p) noexcept
{
    const float e = p * static_cast<float> (WymLfoUnit::tableSize);
    const int i = static_cast<int> (e) & (WymLfoUnit::tableSize - 1);
    const float f = e - static_cast<float> (i);
    return table[i] + f * (table[i + 1] - table[i]);
}
} // namespace

const float* WymLfoUnit::getWavetable (int index) noexcept
{
    return wavetables().points[juce::jlimit (0, numTables - 1, index)];
}

WymLfoUnit::WymLfoUnit()
{
    random.setSeedRandomly();
    getWavetable (0); // builds the shared tables here, not on the audio thread
}

void WymLfoUnit::setSampleRate (float newRate)
{
    sampleRate = validSampleRate (newRate);
}

void WymLfoUnit::setTempo (float bpm)
{
    if (isValidTempo (bpm))
        tempo = bpm;
}

void WymLfoUnit::setRate (float value)   { rate = clampUnit (value); }
void WymLfoUnit::setRateSync (float value) { syncOn = value > 0.0f; }
void WymLfoUnit::setPhase (float value)  { phaseOffset = clampUnit (value) * 0.99f; }

void WymLfoUnit::setWaveform (float value)
{
    const int wave = std::isfinite (value) ? juce::jlimit (0, randomWaveform, static_cast<int> (value)) : 0;
    // The waveform is stored before the flag is raised, and only the random branch consumes the
    // flag, so a block still running another wave leaves the draw pending.
    waveform = wave;
    if (wave == randomWaveform)
        forceNewRandom = true;
}

float WymLfoUnit::syncRateHz (int index, float bpm)
{
    if (index < 0 || index >= numSyncDivisions || ! isValidTempo (bpm))
        return 0.0f;
    // At 120 bpm the 1/4 row gives 1 / (0.5 s * 4 * 0.25) = 2 Hz.
    const auto& division = syncDivisions[static_cast<size_t> (index)];
    return division.factor / ((60.0f / bpm) * 4.0f * division.bars);
}

int WymLfoUnit::getSyncIndex() const noexcept
{
    // Truncates, so 0.5 gives index 10, and index 21 is reached only at exactly 1.
    return static_cast<int> (rate.load() * 21.0f);
}

float WymLfoUnit::getRateHz() const noexcept
{
    if (syncOn)
        return syncRateHz (getSyncIndex(), tempo);

    return static_cast<float> (freeRateHz (rate.load()));
}

double WymLfoUnit::freeRateHz (double rateControl) noexcept
{
    static const double lnMin = std::log (0.1);
    static const double lnMax = std::log (20.0);
    // Linear in the logarithm, so equal control steps multiply the rate equally: 0.5 gives sqrt
    // (0.1 * 20), about 1.41 Hz.
    return std::exp (lnMin + (lnMax - lnMin) * rateControl);
}

float WymLfoUnit::getIncrement() const noexcept
{
    return getRateHz() / sampleRate.load();
}

double WymLfoUnit::blockIncrement() const noexcept
{
    // The phase runs in double: in float a slow rate would drift by a
    // noticeable fraction (0.1 % at 0.1 Hz).
    const double increment = static_cast<double> (getRateHz()) / static_cast<double> (sampleRate.load());
    // Whole cycles per sample are dropped (2.25 becomes 0.25), which keeps the increment below 1;
    // the sample loops rely on that when they subtract at most one cycle per sample.
    if (increment >= 0.0 && increment < 1.0)
        return increment;
    return std::isfinite (increment) ? increment - std::floor (increment) : 0.0;
}

bool WymLfoUnit::alignToHost (double ppqPosition) noexcept
{
    if (! (syncOn && std::isfinite (ppqPosition)))
        return false;
    // Cycles per beat: the phase follows the host position at the block start.
    const double cyclesPerBeat = static_cast<double> (getRateHz()) * 60.0 / static_cast<double> (tempo.load());
    // A 1/4 division is one cycle per beat, so ppq 2.5 gives x = 2.5: cycle 2, phase 0.5.
    const double x = cyclesPerBeat * ppqPosition;
    if (! (std::abs (x) < 1.0e15)) // beyond any real session (and any exact cycle count)
    {
        phase = 0.0;
        return false;
    }

    const double hostCycle = std::floor (x + boundaryTolerance);
    const auto hostCycleNumber = static_cast<std::int64_t> (hostCycle);
    phase = juce::jmax (0.0, x - hostCycle);
    if (! (phase < 1.0))
        phase = 0.0;

    if (hostCycleNumber == cycle)
        return false;
    if (hostCycleNumber == cycle - 1 && x > static_cast<double> (cycle) - earlyWrapSlack)
    {
        // With cycle 3 and x = 2.99995 the random wave has already drawn for cycle 3; phase 0
        // instead of 0.99995 stops the next samples from crossing that boundary again.
        phase = 0.0;
        return false;
    }
    cycle = hostCycleNumber;
    return true;
}

bool WymLfoUnit::takeForcedDraw() noexcept
{
    // Reads and clears in one atomic step, so a request made after this point is kept for the next
    // block.
    return forceNewRandom.exchange (false, std::memory_order_relaxed);
}

void WymLfoUnit::drawRandomLevel() noexcept
{
    heldRandom = random.nextFloat() * 0.5f + 0.5f;
}

void WymLfoUnit::publish (float shownPhase) noexcept
{
    displayPhase.store (shownPhase, std::memory_order_relaxed);
    displayOutput.store (output, std::memory_order_relaxed);
    // Stored last with release order: when publishDisplay sees the flag, the first phase and
    // output pair is visible as well.
    displayPublished.store (true, std::memory_order_release);
}

void WymLfoUnit::skipBlock (int numSamples, double ppqPosition, bool hostSynced) noexcept
{
    const bool enteredCycle = hostSynced && alignToHost (ppqPosition);
    const double advanced = phase + blockIncrement() * static_cast<double> (juce::jmax (0, numSamples));

    if (waveform == randomWaveform)
    {
        // The draws of the computed block, so that the levels go on alike
        // once a reader comes: one on entering a cycle, one per boundary.
        const double boundaries = std::floor (advanced + boundaryTolerance); // fewer than numSamples + 1
        // takeForcedDraw stands first so that the flag is cleared even when a cycle was entered;
        // both reasons together still give one draw.
        if (takeForcedDraw() || enteredCycle)
            drawRandomLevel();
        for (double b = 0.0; b < boundaries; b += 1.0)
            drawRandomLevel();
        cycle += static_cast<std::int64_t> (boundaries);
        // With phase 0.9 and 0.512 cycles per block, advanced is 1.412: one boundary draw, and
        // phase 0.412 remains.
        phase = juce::jmax (0.0, advanced - boundaries);
        output = heldRandom;
        publish (static_cast<float> (phase));
        return;
    }

    phase = advanced - std::floor (advanced);
    const float p = offsetPhase (phase, phaseOffset.load());
    output = juce::jlimit (0.0f, 1.0f, tableValue (getWavetable (waveform), p));
    publish (p);
}

void WymLfoUnit::generateBlock (float* out, int numSamples, double ppqPosition, bool hostSynced) noexcept
{
    const double increment = blockIncrement();
    const bool enteredCycle = hostSynced && alignToHost (ppqPosition);

    // One-pole smoothing of the output: y = y (1 - k) + x k; an output that has
    // decayed to 1e-8 or below becomes exactly 0.
    constexpr float settleLevel = 1.0e-8f;
    const int wave = waveform;
    float shownPhase = 0.0f;
    double ph = phase; // locals, so that the loops keep them in registers
    float y = output;

    if (wave == randomWaveform)
    {
        constexpr float k = 0.05f;
        if (takeForcedDraw() || enteredCycle)
            drawRandomLevel();

        std::int64_t boundaries = 0;
        for (int s = 0; s < numSamples; ++s)
        {
            ph += increment;
            if (ph + boundaryTolerance >= 1.0)
            {
                ph = juce::jmax (0.0, ph - 1.0);
                ++boundaries;
                drawRandomLevel();
            }
            y = y * (1.0f - k) + heldRandom * k;
            y = y > settleLevel ? y : 0.0f;
            out[s] = y;
        }
        // Counting the crossed boundaries lets alignToHost find the host in this same cycle at the
        // next block, so the draw is not repeated.
        cycle += boundaries;
        shownPhase = static_cast<float> (ph);
    }
    else
    {
        constexpr float k = 0.025f;
        const float* table = getWavetable (wave);
        const float offset = phaseOffset;

        for (int s = 0; s < numSamples; ++s)
        {
            ph += increment;
            if (ph >= 1.0)
                ph -= 1.0;

            // The offset enters only the table lookup and the shown phase; ph stays unshifted for
            // the next block's alignment.
            const float p = offsetPhase (ph, offset);
            const float x = tableValue (table, p);

            y = y * (1.0f - k) + x * k;
            y = y > settleLevel ? y : 0.0f;
            out[s] = y;
            shownPhase = p;
        }
    }

    // Both waves stay within 0..1; rounding must not carry them past it.
    phase = ph;
    output = juce::jlimit (0.0f, 1.0f, y);
    juce::FloatVectorOperations::clip (out, out, 0.0f, 1.0f, numSamples);

    publish (shownPhase);
}

void WymLfoUnit::publishDisplay()
{
    if (! displayPublished.load (std::memory_order_acquire))
        return;
    lfoPhaseValue = static_cast<double> (displayPhase.load (std::memory_order_relaxed));
    lfoOutputValue = static_cast<double> (displayOutput.load (std::memory_order_relaxed));
}
