#include "gui/editor/Orvanta_ModPanel_Base.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"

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
    Orvanta_EditorControls::paintFramedBackground (g, frame.toFloat(), unitColour (0xCC));
}

Orvanta_RadioSelectorRow::ButtonColours Orvanta_ModColours::buttonColours (int unitIndex, juce::uint8 offAlpha)
{
    return { onColour (unitIndex), unit (unitIndex, offAlpha), Orvanta_Palette::backgroundColour(), unit (unitIndex, 0xB3) };
}

Orvanta_RadioSelectorRow::Settings Orvanta_ModColours::rowSettings (int unitIndex, juce::uint8 offAlpha,
                                                                    juce::StringArray texts, juce::StringArray tooltips,
                                                                    int radioGroupId, juce::String sliderName)
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = std::move (texts);
    s.tooltips = std::move (tooltips);
    s.radioGroupId = radioGroupId;
    s.colours = buttonColours (unitIndex, offAlpha);
    s.buttonLookAndFeel = std::make_unique<WymCLAF_FlatButton>();
    s.sliderName = std::move (sliderName);
    return s;
}
