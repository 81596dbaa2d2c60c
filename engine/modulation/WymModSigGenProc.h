#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "engine/modulation/ModMatrixSlot.h"
#include "engine/modulation/ModSmoothingFilter.h"
#include "engine/WymSeqTypes.h"
#include "engine/WymStartAlignment.h"
#include "engine/modulation/WymLfoUnit.h"
#include "engine/modulation/WymStepSeqBase.h"
#include "engine/WymProcBase.h"

// The modulation processor: two generators (each an LFO, a step or a grid
// generator) with optional smoothing, and the four-slot matrix that turns them
// into four modulation signals with targets, once per audio block.
//
// Owned by the engine. parameterChanged may run on any thread and writes only
// atomics; processModulation runs on the audio thread and neither allocates
// nor locks; the display Values are written by a message-thread timer.
class WymModSigGenProc : public WymProcBase,
                         public ModTargets,
                         private juce::Timer
{
public:
    static constexpr int numGenerators = 2;
    static constexpr int numSlots = ModSignalView::numSlots;
    static constexpr int minimumBlockCapacity = 512;
    static constexpr int displayIntervalMs = 40;

    // Generator types ("mod_typemenu1/2").
    static constexpr int typeLfo = 0, typeStep = 1, typeGrid = 2;

    WymModSigGenProc();
    ~WymModSigGenProc() override;

    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void initialiseEngine() override;
    void setTempo (float bpm) override;
    void parameterChanged (const juce::String& id, float value) override;
    void createSubProcessors() override;

    // What a parameter ID sets (kind 0: nothing of this processor). Looked up
    // once by callers that route by index; applyAction then runs on any
    // thread and writes only atomics.
    struct Action
    {
        int kind = 0;
        int index = 0; // generator 0..1 or slot 0..3
        int key = 0;   // step 0..15, or the step or grid sequencer
    };
    Action actionFor (const juce::String& id) const;
    void applyAction (const Action& action, float value);

    // The display timer runs only while somebody shows the values (an editor).
    void setDisplayActive (bool active);

    // Fills the first numSamples samples of the four channels of modSignals
    // (at least that long) with the slots' signals and writes the four
    // targets (0 for an inactive slot). The host position comes from this
    // processor's play head. Runs once in every block, playing or not.
    void processModulation (juce::AudioBuffer<float>& modSignals, int* modTargets, int numSamples);

    // Grows the generator buffer to numSamples (prepare time only).
    void ensureSignalBuffer (int numSamples);

    // Start playback only near a beat (hosts that start a little early).
    void setAlignStartToBeat (bool shouldAlign = true) noexcept { alignStartToBeat = shouldAlign; }

    // Display values of generator 0 or 1 (any other value means 1), shared with
    // the editor; they follow the audio thread at most every 40 ms.
    juce::Value getLfoPhaseValue (int generator);
    juce::Value getLfoOutputValue (int generator);
    juce::Value getStepSeqPositionValue (int generator);
    juce::Value getGridSeqPositionValue (int generator);

    // Copies what the generators published into the display values (message thread).
    void publishDisplayValues();

    // Parts, for the engine and for inspection.
    const ModMatrixSlot& getMatrixSlot (int slot) const noexcept { return matrixSlots[static_cast<size_t> (slot & 3)]; }
    WymLfoUnit& getLfoUnit (int generator) noexcept { return lfoUnits[index (generator)]; }
    WymStepSeqUnit& getStepUnit (int generator) noexcept { return stepUnits[index (generator)]; }
    WymGridSeqUnit& getGridUnit (int generator) noexcept { return gridUnits[index (generator)]; }
    float getSmoothingCutoffHz (int generator) const noexcept { return smoothingCutoffHz[index (generator)]; }

    // Whether the last processed block was synced to the host position.
    bool wasLastBlockSynced() const noexcept { return lastBlockSynced; }

private:
    static size_t index (int generator) noexcept { return generator == 0 ? 0u : 1u; }

    void timerCallback() override { publishDisplayValues(); }
    void buildParameterActions();
    void readHostPosition (bool& hostSynced, double& ppq) noexcept;
    void updateSmoothingCoefficients() noexcept;
    // One generator over one piece of the block, smoothing included. A
    // generator that no active slot listens to only keeps its state moving.
    void runGenerator (int generator, float* out, int numSamples, double ppq, bool hostSynced,
                       bool firstChunk, bool listened) noexcept;

    std::array<WymLfoUnit, numGenerators> lfoUnits;
    std::array<WymStepSeqUnit, numGenerators> stepUnits;
    std::array<WymGridSeqUnit, numGenerators> gridUnits;
    std::array<ModMatrixSlot, numSlots> matrixSlots;

    std::array<std::atomic<bool>, numGenerators> generatorOn;
    std::array<std::atomic<int>, numGenerators> generatorType;
    std::array<std::atomic<float>, numGenerators> smoothingCutoffHz;

    juce::AudioBuffer<float> generatorSignals;
    std::array<float, numGenerators> heldLevel {}; // last raw sample of each generator

    std::atomic<bool> alignStartToBeat { false };
    WymStartAlignment startAlignment { false }; // a start counts from the first reported stop
    bool lastBlockSynced = false;

    std::array<ModSmoothingFilter, numGenerators> smoothingFilters;
    float stepTempo = 120.0f; // tempo the step and grid generators run at
    int preparedBlockSize = 0;

    juce::HashMap<juce::String, Action> parameterActions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymModSigGenProc)
};
