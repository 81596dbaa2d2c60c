#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/Orvanta_DisplayValue.h"
#include "engine/modulation/ModulationMath.h"

// Base of the LFO generator: sample rate and tempo.
class WymModGenBase
{
public:
    virtual ~WymModGenBase() = default;

    virtual void setSampleRate (float) {}
    virtual void reset() {}

protected:
    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> tempo { 120.0f };
};

// The LFO of one modulation generator: five table waveforms and a random step
// wave, at a free rate (0.1..20 Hz) or at one of 22 note lengths locked to the
// host tempo and position, with a phase offset and a one-pole smoothing of its
// output (0..1).
//
// The setters may run on any thread (parameter changes); generateBlock runs on
// the audio thread; publishDisplay runs on the message thread.
class WymLfoUnit : public WymModGenBase
{
public:
    static constexpr int numSyncDivisions = 22;
    static constexpr int tableSize = 2048;
    static constexpr int randomWaveform = 5;

    static const std::array<NoteLength, numSyncDivisions> syncDivisions;

    WymLfoUnit();
    ~WymLfoUnit() override = default;

    void setSampleRate (float rate) override;
    void reset() override {}

    // bpm of 0 or less (or not finite) is ignored.
    void setTempo (float bpm);
    void setRate (float value);     // free-rate control 0..1; with sync on it picks the division
    void setRateSync (float value); // > 0: tempo sync on
    void setPhase (float value);    // 0..1 -> phase offset 0..0.99 of a cycle
    void setWaveform (float value); // 0..4 tables, 5 random

    // Rate in Hz of a sync division at a tempo; 0 for an index outside the table.
    static float syncRateHz (int index, float bpm);

    // Free rate in Hz for the rate control 0..1: exponential from 0.1 to 20 Hz.
    // The editor's rate text uses it too, so it names the rate really run.
    static double freeRateHz (double rateControl) noexcept;

    // Current rate in Hz and phase advance per sample.
    float getRateHz() const noexcept;
    float getIncrement() const noexcept;
    int getSyncIndex() const noexcept;

    // Writes numSamples samples of output. With sync on and hostSynced the
    // phase is first aligned to the host position (in quarter notes).
    //
    // The random wave draws a new level whenever it enters another cycle:
    // at every boundary the phase passes, and, with sync on, when the host
    // position at the block start lies in another cycle than the one the wave
    // is in (a boundary right at the block start, or once after a jump or a
    // restart). So the levels change at the same samples whatever the
    // host's block size.
    void generateBlock (float* out, int numSamples, double ppqPosition, bool hostSynced) noexcept;

    // The same block when nobody reads the samples: the phase advances, the
    // output jumps to where the waveform is at the block end and the display
    // follows, at the cost of a few operations.
    void skipBlock (int numSamples, double ppqPosition, bool hostSynced) noexcept;

    // Audio-thread state, for inspection.
    float getPhase() const noexcept { return static_cast<float> (phase); }
    float getOutput() const noexcept { return output; }

    // Reseeds the random wave's generator (a repeatable session, tests); it
    // is seeded once at construction.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Display values for the editor; publishDisplay (message thread) copies
    // what the audio thread published last into them.
    juce::Value& getPhaseValue() noexcept { return lfoPhaseValue; }
    juce::Value& getOutputValue() noexcept { return lfoOutputValue; }
    void publishDisplay();

    // The table of one waveform 0..4: tableSize + 2 points, the last two 0.
    static const float* getWavetable (int waveform) noexcept;

private:
    // A position within this many cycles below a cycle boundary counts as
    // on it: the host position and the phase run on from it differ by
    // rounding, and a boundary must fall on the same sample either way.
    static constexpr double boundaryTolerance = 1.0e-9;
    // A host position this little below the cycle the wave is in is still
    // that cycle: its phase ran over the boundary a rounding earlier.
    static constexpr double earlyWrapSlack = 1.0e-4;

    double blockIncrement() const noexcept;
    // With sync on, aligns the phase to the host position; true when that
    // puts the wave into another cycle than the one it was in.
    bool alignToHost (double ppqPosition) noexcept;
    void publish (float shownPhase) noexcept;

    // The random wave (both paths): a new level 0.5..1 on a forced draw (the
    // wave was just chosen), on entering another cycle at the block start,
    // and at every boundary the phase passes.
    bool takeForcedDraw() noexcept;
    void drawRandomLevel() noexcept;

    std::atomic<float> rate { 0.5f };
    std::atomic<bool> syncOn { false };
    std::atomic<float> phaseOffset { 0.0f };
    std::atomic<int> waveform { 0 };
    std::atomic<bool> forceNewRandom { false };

    // Audio thread only.
    double phase = 0.0;
    std::int64_t cycle = 0; // the cycle the random wave is in (host cycles when synced)
    float output = 0.0f;
    float heldRandom = 0.0f;
    juce::Random random;

    // Published by the audio thread, read by publishDisplay.
    std::atomic<float> displayPhase { 0.0f };
    std::atomic<float> displayOutput { 0.0f };
    std::atomic<bool> displayPublished { false };

    juce::Value lfoPhaseValue = Orvanta_DisplayValue::make (0.0);
    juce::Value lfoOutputValue = Orvanta_DisplayValue::make ({});

    JUCE_DECLARE_NON_COPYABLE (WymLfoUnit)
};
