#include "gui/editor/Orvanta_ModPanel_Base.h"

Orvanta_ModPanel_Base::Orvanta_ModPanel_Base() = default;
Orvanta_ModPanel_Base::~Orvanta_ModPanel_Base() = default;

void Orvanta_ModPanel_Base::updateFrame()
{
    const int w = getWidth(), h = getHeight();
    const int m = juce::jmax (1, juce::roundToInt (0.014f * (float) w));
    bounds = { 0, 0, w, h };
    frame = { m, m, juce::jmax (0, w - 2 * m), juce::jmax (0, h - 2 * m) };
}

void Orvanta_ModPanel_Base::resized()
{
    updateFrame();
}

void Orvanta_ModPanel_Base::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (unitColour (0xCC));
    g.drawRoundedRectangle (frame.toFloat(), 4.0f, 1.0f);
}
