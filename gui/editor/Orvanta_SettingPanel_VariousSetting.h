#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"

// The global settings of the setting area: global octave, transpose, swing,
// master clock and the root/scale window.
class Orvanta_SettingPanel_VariousSetting : public Orvanta_GuiCommon
{
public:
    Orvanta_SettingPanel_VariousSetting (juce::AudioProcessorValueTreeState& state, juce::Value scaleMapText);
    ~Orvanta_SettingPanel_VariousSetting() override;

    // Passes the text to the root/scale window's keyboard.
    void setScaleMap (const juce::String& scaleMapText);

    void paint (juce::Graphics&) override;

private:
    juce::Value scaleMapValue;
};
