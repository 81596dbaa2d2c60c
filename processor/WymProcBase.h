#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/HandOverFifo.h"
#include "processor/WymMidiProcessor.h"

// One entry of the trigger-position queue: a note-on of the trigger note at
// sample s of the block is s; its release at sample s is -1 - s (so -1 is a
// release at the block start).
namespace TriggerEntry
{
constexpr std::int32_t noteOn (int sample) noexcept { return sample; }
constexpr std::int32_t release (int sample) noexcept { return -1 - sample; }
constexpr bool isNoteOn (std::int32_t entry) noexcept { return entry >= 0; }
constexpr int sampleOf (std::int32_t entry) noexcept { return entry >= 0 ? entry : -1 - entry; }
} // namespace TriggerEntry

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
