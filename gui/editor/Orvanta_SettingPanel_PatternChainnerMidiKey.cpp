#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_SettingPanel_PatternChainnerMidiKey::Orvanta_SettingPanel_PatternChainnerMidiKey (
    juce::AudioProcessorValueTreeState&, juce::Button::Listener*, juce::Value chainPosition)
{
    chainPositionValue.referTo (chainPosition);
    setOpaque (true);
}

Orvanta_SettingPanel_PatternChainnerMidiKey::~Orvanta_SettingPanel_PatternChainnerMidiKey() = default;

void Orvanta_SettingPanel_PatternChainnerMidiKey::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}
