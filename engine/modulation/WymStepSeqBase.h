#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

#include "engine/Orvanta_DisplayValue.h"
#include "engine/modulation/ModulationMath.h"
#include <cstdint>

// Common base of the tempo-locked step and grid modulation generators: 16
// steps per cycle at one of 20 note lengths, locked to the host position,
// 2..16 steps played in one of six directions, one level held per step.
//
// Timing: a new step takes effect at its own sample inside the block (the
// first sample whose host position reaches the step's boundary), not at the
// start of the block that holds it; so the output does not depend on the
// host's block size, as the notes of the sequencer units do not.
//
// Order: a position counter, the step within the current cycle plus 16 times
// the cycles counted since the last reset (transport stop) or host jump back,
// picks the steps: every new counter value goes through the play direction.
// A rate change keeps the count and goes on from the step the host lies in
// at the new rate. After a reset the counter starts at 0, which shows step 0
// without the direction (a random walk then starts its walk at step 0 too).
//
// Threads: the setters may run on any thread (parameter changes);
// generateBlock and resetPosition run on the audio thread; publishDisplay
// runs on the message thread.
class WymStepSeqBase
{
public:
    // Makes the random directions repeatable (a repeatable session, tests;
    // message thread).
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    static constexpr int numSteps = 16;
    static constexpr int numRates = 20;

    static const std::array<NoteLength, numRates> rateDivisions;

    WymStepSeqBase();
    virtual ~WymStepSeqBase() = default;

    // Writes numSamples samples, the host at ppqPosition (quarter notes) at the
    // first one. Call only for blocks synced to a playing host.
    void generateBlock (float* out, int numSamples, double ppqPosition) noexcept;

    void setSampleRate (float rate);  // 0 or less: 44100
    void setTempo (float bpm);        // 0 or less: 120
    void setDirection (float value);  // 0..5
    void setRate (float value);       // rate index 0..19; others are ignored
    void setSize (float value);       // 0..14 -> 2..16 steps

    // Forgets the play position (host stopped); the next synced block starts
    // counting again from the step the host position lies in.
    void resetPosition() noexcept;

    // Steps per beat of a rate index (0 outside the table).
    static double stepsPerBeat (int rateIndex) noexcept;
    int getRateIndex() const noexcept { return rateIndex; }

    // Audio-thread state, for inspection: the step playing (0 until the first
    // step change after a reset) and its level.
    int getCurrentStep() const noexcept { return currentStep < 0 ? 0 : currentStep; }
    float getLastLevel() const noexcept { return lastLevel; }

    // Current step for the editor; publishDisplay (message thread) copies the
    // step that the audio thread published last into it.
    juce::Value getPositionValue() { return juce::Value (modStepPositionValue); }
    void publishDisplay();

protected:
    // Level 0..1 of one step 0..15.
    virtual float levelOfStep (int step) const noexcept = 0;

private:
    int nextStepIndex (std::int64_t position) noexcept;

    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> tempo { 120.0f };
    std::atomic<int> direction { 0 };
    std::atomic<int> rateIndex { 7 };
    std::atomic<int> size { 16 };

    // Audio thread only.
    bool running = true;               // a block has counted since the last reset
    double lastPpq = 0.0;
    int lastRateIndex = -1;
    std::int64_t lastAbsoluteStep = 0; // steps from ppq 0 at the last sample
    std::int64_t cycleCount = 0;       // cycles counted since the reset
    std::int64_t lastPosition = 0;     // last position counter
    int currentStep = -1;              // -1 after a reset
    float lastLevel = 0.0f;
    juce::Random random;

    std::atomic<int> displayStep { 0 };
    juce::Value modStepPositionValue = Orvanta_DisplayValue::make (0);

    JUCE_DECLARE_NON_COPYABLE (WymStepSeqBase)
};

// Step generator: one level 0..1 per step.
class WymStepSeqUnit : public WymStepSeqBase
{
public:
    WymStepSeqUnit();
    void setStepValue (int step, float value); // step 0..15

protected:
    float levelOfStep (int step) const noexcept override;

private:
    std::array<std::atomic<float>, numSteps> stepValues;
};

// Grid generator: an on value or an off value per step by an on/off cell.
class WymGridSeqUnit : public WymStepSeqBase
{
public:
    WymGridSeqUnit();
    void setCell (int step, float value); // on when value > 0
    void setOnValue (float value);
    void setOffValue (float value);

protected:
    float levelOfStep (int step) const noexcept override;

private:
    std::array<std::atomic<bool>, numSteps> cells;
    std::atomic<float> onValue { 1.0f };
    std::atomic<float> offValue { 0.0f };
};
