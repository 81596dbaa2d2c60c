#pragma once

#include "processor/WymProcBase.h"

// The sequencer engine. Owned by the plug-in's processor, driven by direct
// calls once per audio block and for every parameter change.
class Orvanta_MainEngine : public WymProcBase
{
public:
    Orvanta_MainEngine();
    ~Orvanta_MainEngine() override;

    void initialiseEngine() override;
    void createSubProcessors() override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void processEngineBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& out,
                             int numSamples, TriggerPositionQueue& triggerPositions) override;
    void parameterChanged (const juce::String& id, float value) override;

    // Hands a stored snapshot value (real value) to the unit of one engine.
    void setSnapshotValue (int engineIndex, int snapshot, const juce::String& id, float value);

    // Start playback only near a beat (hosts that start a little early).
    void setAlignStartToBeat();

    // The play head the engine reads tempo and transport from.
    void setEnginePlayHead (juce::AudioPlayHead* newPlayHead) noexcept { enginePlayHead = newPlayHead; }

    // Display values for the editor (message thread).
    juce::Value& getStepPositionValue() noexcept { return stepPositionValue; }
    juce::Value& getChainPositionValue() noexcept { return chainPositionValue; }
    juce::Value& getGridSeqPositionValue (int generator) noexcept { return gridSeqPosition[generator & 1]; }
    juce::Value& getStepSeqPositionValue (int generator) noexcept { return stepSeqPosition[generator & 1]; }
    juce::Value& getLfoOutputValue (int generator) noexcept { return lfoOutput[generator & 1]; }
    juce::Value& getLfoPhaseValue (int generator) noexcept { return lfoPhase[generator & 1]; }

private:
    juce::AudioPlayHead* enginePlayHead = nullptr;
    std::atomic<bool> alignStartToBeat { false };

    juce::Value stepPositionValue { juce::var (0) };
    juce::Value chainPositionValue { juce::var (0) };
    juce::Value gridSeqPosition[2], stepSeqPosition[2], lfoOutput[2], lfoPhase[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_MainEngine)
};
