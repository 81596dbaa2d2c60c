#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"

// The pattern area of the setting panel: a PTTRN/MIDI switch choosing between
// the pattern and chainer window and the MIDI key window.
class Orvanta_SettingPanel_PatternChainnerMidiKey : public Orvanta_GuiCommon
{
public:
    Orvanta_SettingPanel_PatternChainnerMidiKey (juce::AudioProcessorValueTreeState& state,
                                                 juce::Button::Listener* commandListener,
                                                 juce::Value chainPosition);
    ~Orvanta_SettingPanel_PatternChainnerMidiKey() override;

    void paint (juce::Graphics&) override;

private:
    juce::Value chainPositionValue;
};
