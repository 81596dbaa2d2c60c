/*
 * Supplies derived processors with empty bus properties, one registered parameter, processing and
 * parameter hooks that do nothing until overridden, and a sample rate that is usable before the
 * framework has set one.
 */
#include "engine/WymProcBase.h"

WymProcBase::WymProcBase()
    : WymMidiProcessor (BusesProperties())
{
    auto parameter = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "test", 1 }, "test",
        juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f, 1.0f), 0.1f);
    testParameter = parameter.get();
    // addParameter takes ownership, so the raw pointer is fetched before the release.
    addParameter (parameter.release());
}

void WymProcBase::processEngineBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int, TriggerPositionQueue&) {}

void WymProcBase::parameterChanged (const juce::String&, float) {}

float WymProcBase::currentSampleRateOrDefault() const
{
    const auto rate = getSampleRate();
    return rate > 0.0 ? static_cast<float> (rate) : 44100.0f;
}
