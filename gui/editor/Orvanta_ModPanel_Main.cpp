#include "gui/editor/Orvanta_ModPanel_Main.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_ModPanel_Main::Orvanta_ModPanel_Main (juce::AudioProcessorValueTreeState& state,
                                              juce::Value, juce::Value, juce::Value, juce::Value,
                                              juce::Value, juce::Value, juce::Value, juce::Value)
{
    modMatrix = std::make_unique<Orvanta_ModPanel_ModMatrix> (state);
    addAndMakeVisible (*modMatrix);
    setOpaque (true);
}

Orvanta_ModPanel_Main::~Orvanta_ModPanel_Main() = default;

void Orvanta_ModPanel_Main::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

void Orvanta_ModPanel_Main::resized()
{
    const int w = getWidth(), h = getHeight();
    const int a = static_cast<int> (0.632f * static_cast<float> (w));
    const int b = static_cast<int> (0.5f * static_cast<float> (h));
    bounds = getLocalBounds();
    unit0Area = { 0, 0, a, b };
    unit1Area = { 0, b, a, h - b };
    matrixArea = { a, 0, w - a, h };

    modMatrix->setBounds (matrixArea);
}
