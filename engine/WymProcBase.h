#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/HandOverFifo.h"
#include "engine/WymMidiProcessor.h"

// Common base of the internal processors (the sequencer engine and the
// modulation processor). They use the framework's processor facilities but
// no host ever sees them: the plug-in's processor calls them directly.
class WymProcBase : public WymMidiProcessor
{
public:
    WymProcBase();
    ~WymProcBase() override = default;

    bool hasEditor() const override { return true; }

    virtual void initialiseEngine() = 0;
    virtual void processEngineBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& out,
                                     int numSamples, TriggerPositionQueue& triggerPositions);
    virtual void setTempo (float newTempo) { tempo = newTempo; }
    virtual void parameterChanged (const juce::String& id, float value);
    virtual void createSubProcessors() {}

    // The current sample rate of the framework base, or 44100 when it has none.
    float currentSampleRateOrDefault() const;

protected:
    float sampleRate = 44100.0f;
    float inverseSampleRate = 0.00002267f;
    float tempo = 1.0f;
    juce::AudioParameterFloat* testParameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymProcBase)
};
