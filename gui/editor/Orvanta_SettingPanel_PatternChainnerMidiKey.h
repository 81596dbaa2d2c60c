#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/editor/WymMidiKeyCtrlPanel.h"
#include "gui/editor/WymPatternChainnerPanel.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "processor/WymParameterState.h"

// The pattern area of the setting panel: a PTTRN/MIDI switch at the left
// chooses which window fills the rest, the pattern and chainer window (off,
// the state every new editor starts in) or the MIDI key window (on). The
// other window is hidden and disabled; the one shown refreshes its radio row.
// A window is built when it is first shown (or first asked for) and kept.
class Orvanta_SettingPanel_PatternChainnerMidiKey : public Orvanta_GuiCommon
{
public:
    Orvanta_SettingPanel_PatternChainnerMidiKey (WymParameterState& state,
                                                 juce::Button::Listener* commandListener,
                                                 juce::Value chainPosition);
    ~Orvanta_SettingPanel_PatternChainnerMidiKey() override;

    juce::TextButton& getWindowSwitch() noexcept { return windowSwitch; }
    // The two windows, each built first when it is not yet.
    WymPatternChainnerPanel* getPatternChainnerPanel();
    WymMidiKeyCtrlPanel* getMidiKeyPanel();
    bool isMidiKeyPanelBuilt() const noexcept { return midiKeyPanel != nullptr; }

    void valueChanged (juce::Value&) override;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<float> area, switchFrame, windowArea;
    juce::Rectangle<int> switchArea;

    void applyWindowChoice();
    juce::Rectangle<int> windowBounds() const;

    WymParameterState& state;
    juce::Button::Listener* commandListener;
    juce::Value chainPositionSource;
    std::shared_ptr<WymCLAF_PatternMidiButton> switchLookAndFeel = Orvanta_SharedLook::get<WymCLAF_PatternMidiButton>();
    juce::TextButton windowSwitch;
    juce::Value switchState;
    std::unique_ptr<WymPatternChainnerPanel> patternChainnerPanel;
    std::unique_ptr<WymMidiKeyCtrlPanel> midiKeyPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_SettingPanel_PatternChainnerMidiKey)
};
