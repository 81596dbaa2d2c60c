#pragma once

#include "engine/WymSeqTypes.h"

// Turns the host position, tempo and sample rate into sequencer steps.
//
// The clock position is derived from the host's position (quarter notes) at
// the start of every running block and advanced per sample inside it, all in
// double, so the steps land on the same samples whatever the host's block
// size. Position at sample i of a block starting at host position ppq:
//     steps(i) = ppq * stepsPerBeat + (i + 1) * stepsPerSample
// Step k (k = floor(steps)) starts at the first sample where steps(i) reaches
// k; an odd step waits further until it has run `swing` of its length. Steps
// are numbered from the host position (step 0 at ppq 0), so the number is the
// step in its 16-step cycle plus 16 times the cycles since ppq 0.
//
// Every step start of a block is reported, each at its own sample: the
// engine asks for them one after the other with nextStep().
//
// A MIDI trigger may start a step between the clock's own starts
// (startStepAt): it starts the step whose start lies nearest to it, and the
// clock then counts that step as started, so its own start of the same step
// (a swung odd step still waiting, or a step a few samples ahead) does not
// come again; the step after it begins at its own start.
class WymMasterClock : public ModTargets
{
public:
    struct Step
    {
        int offset = 0;       // sample of the block where the step starts
        int number = 0;       // step 0..15 plus 16 times the cycle count
        int chainCounter = 0; // chain advances since the restart, this step included
    };

    static constexpr float maxSwing = 0.79f;

    WymMasterClock();

    // Settings (any thread).
    void setClockDivision (float value);
    void setSwing (float value);
    void setChainerSpeed (float value);

    // Audio or host thread.
    void setSampleRate (float rate); // 0 or below: 44100
    void setTempo (float bpm);       // 0 or below: ignored

    // Forgets the last step and the chain count: the next running block starts
    // the step it lies in at once.
    void restart() noexcept;

    // Starts a running block of numSamples samples whose first sample lies at
    // host position ppq (quarter notes, at least 0). The view must stay valid
    // until the block's last nextStep().
    void beginBlock (double ppq, const ModSignalView& modulation, int numSamples) noexcept;

    // Finds the next step start at a sample from fromSample up to (not
    // including) beforeSample of the current block, and starts it; false
    // when no step starts there.
    bool nextStep (int fromSample, int beforeSample, Step& step) noexcept;
    bool nextStep (int fromSample, Step& step) noexcept { return nextStep (fromSample, blockLength, step); }

    // A trigger starts a step at a sample of the current block: the step
    // whose start sample (an odd step's delayed by the swing) lies nearest to
    // the trigger's sample, the earlier one on a tie. It counts as started, and the chain
    // counts it, as if the clock had started it there.
    Step startStepAt (int sample) noexcept;

    int getChainCounter() const noexcept { return chainCounter; }
    double getStepLengthInSamples() const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    double getTempo() const noexcept { return tempo; }
    int getDivisionIndex() const noexcept { return divisionIndex.get(); }
    int getChainSpeed() const noexcept { return chainSpeed.get(); }

    // The swing that delays an odd step at one sample of the block, clamped to
    // 0..maxSwing.
    float effectiveSwingAt (int sample) const noexcept;

private:
    static constexpr std::int64_t noStep = std::numeric_limits<std::int64_t>::min();
    static constexpr double epsilon = 1.0e-7;

    double positionAt (std::int64_t sample) const noexcept
    {
        return blockStartSteps + static_cast<double> (sample + 1) * stepsPerSample;
    }
    static std::int64_t stepIndexOf (double position) noexcept
    {
        return static_cast<std::int64_t> (std::floor (position + epsilon));
    }
    // First sample (not before `from`, minus a safety margin) at which the
    // position can reach `target`.
    int firstSampleReaching (double target, int from) const noexcept;
    // Whether step k has started at a position, an odd step delayed by swing e.
    static bool hasStarted (std::int64_t k, double position, double e) noexcept;
    // The sample of the current block (before it or after it too) at which
    // step k starts, an odd step delayed by swing e; none before the sample
    // at which the host position 0 lies.
    std::int64_t startSampleOf (std::int64_t k, double e) const noexcept;

    RelaxedAtomic<int> divisionIndex { 1 };
    RelaxedAtomic<float> swing { 0.0f };
    RelaxedAtomic<int> chainSpeed { 16 };

    double sampleRate = 44100.0;
    double tempo = 120.0;

    // Current block.
    double blockStartSteps = 0.0;
    double stepsPerSample = 0.0;
    int blockLength = 0;
    const ModSignalView* blockModulation = nullptr;
    bool swingModulated = false;
    float blockSwing = 0.0f;

    // Starts step k (chain count included) unless it is the last one started.
    void markStarted (std::int64_t k) noexcept;

    std::int64_t lastStep = noStep;
    bool firstStepAfterRestart = true;
    int chainCounter = 0;

    // A trigger started lastStep before the position reached it: until then
    // the position's own step (lastStep - 1) does not start again either.
    bool startedAhead = false;
    double aheadFrom = 0.0; // the position of that trigger
};
