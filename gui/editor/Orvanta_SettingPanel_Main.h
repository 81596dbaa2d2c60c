#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "processor/WymParameterState.h"

class Orvanta_SettingPanel_VariousSetting;
class Orvanta_SettingPanel_PatternChainnerMidiKey;

// The setting area of the main window. Its upper half holds the pattern,
// chainer and MIDI key windows (Orvanta_SettingPanel_PatternChainnerMidiKey),
// its lower half the global settings with the root/scale window
// (Orvanta_SettingPanel_VariousSetting).
//
// The main GUI creates it once with the processor's value-tree state, the
// editor as the listener of the "copy_pattern" / "paste_pattern" command
// buttons, and Values sharing the engine's chain position and the processor's
// scale-map text.
class Orvanta_SettingPanel_Main : public Orvanta_GuiCommon
{
public:
    Orvanta_SettingPanel_Main (WymParameterState& state, juce::Button::Listener* commandListener,
                               juce::Value chainPosition, juce::Value scaleMapText);
    ~Orvanta_SettingPanel_Main() override;

    // Passes a scale-map text on to the root/scale window's keyboard
    // (VariousSetting -> WymRootScalePanel -> WymRootScalePanel_normal).
    // Later changes of the text reach it through the Value it observes.
    void setScaleMap (const juce::String& scaleMapText);

    // The two halves; null while they do not exist.
    Orvanta_SettingPanel_VariousSetting* getVariousSetting() const noexcept { return variousSetting.get(); }
    Orvanta_SettingPanel_PatternChainnerMidiKey* getPatternChainnerMidiKey() const noexcept
    {
        return patternChainnerMidiKey.get();
    }

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<float> bounds, upperHalf, lowerHalf;
    juce::Path outlinePath, cornerPath;

    std::unique_ptr<Orvanta_SettingPanel_VariousSetting> variousSetting;
    std::unique_ptr<Orvanta_SettingPanel_PatternChainnerMidiKey> patternChainnerMidiKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_SettingPanel_Main)
};
