#include "engine/Orvanta_MainEngine.h"

Orvanta_MainEngine::Orvanta_MainEngine()
{
    initialiseEngine();
    createSubProcessors();
}

Orvanta_MainEngine::~Orvanta_MainEngine() = default;

void Orvanta_MainEngine::initialiseEngine()
{
    sampleRate = currentSampleRateOrDefault();
}

void Orvanta_MainEngine::createSubProcessors() {}

void Orvanta_MainEngine::prepareToPlay (double newSampleRate, int)
{
    sampleRate = static_cast<float> (newSampleRate);
    inverseSampleRate = static_cast<float> (1.0 / newSampleRate);
}

void Orvanta_MainEngine::processEngineBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& out,
                                             int, TriggerPositionQueue& triggerPositions)
{
    out.clear();
    triggerPositions.clear();
}

void Orvanta_MainEngine::parameterChanged (const juce::String&, float) {}

void Orvanta_MainEngine::setSnapshotValue (int, int, const juce::String&, float) {}

void Orvanta_MainEngine::setAlignStartToBeat()
{
    alignStartToBeat = true;
}
