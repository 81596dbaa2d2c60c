#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_SettingPanel_VariousSetting::Orvanta_SettingPanel_VariousSetting (juce::AudioProcessorValueTreeState&,
                                                                          juce::Value scaleMapText)
{
    scaleMapValue.referTo (scaleMapText);
    setOpaque (true);
}

Orvanta_SettingPanel_VariousSetting::~Orvanta_SettingPanel_VariousSetting() = default;

void Orvanta_SettingPanel_VariousSetting::setScaleMap (const juce::String&) {}

void Orvanta_SettingPanel_VariousSetting::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}
