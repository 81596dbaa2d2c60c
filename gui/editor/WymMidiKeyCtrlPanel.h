#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCustomKeyboard.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "processor/WymParameterAttachments.h"

// The MIDI trigger-mode row "1", "2", "3" (values 0..2 of "miditrig_mode",
// radio group 1001). attachToParameter lights the bound value at once; the
// hidden slider carries the parameter ID like the buttons. Its window calls
// refreshSelection every time it shows it. c = trunc (0.32 w): "2" at
// w/2 - c/2, "1" directly left of it, "3" directly right, each c x h.
class Orvanta_MidiTrigModeButton : public Orvanta_RadioSelectorRow
{
public:
    Orvanta_MidiTrigModeButton();

    static constexpr int radioGroup = 1001;
};

// The MIDI key window: a fixed map of the notes the plug-in listens to (a
// keyboard 36..85 with the ranges "Pattern Change" 36..47, "T" 48 and
// "Transpose" 60..84 marked under it), the key-control switch
// ("midiinput_input", component ID "midipatterntransp"), the trigger switch
// ("miditrig_onoff", component ID "miditrig") and the trigger-mode row. A
// range caption dims while its switch is off. The keyboard plays into a
// state of its own that nothing reads.
class WymMidiKeyCtrlPanel : public Orvanta_GuiCommon
{
public:
    WymMidiKeyCtrlPanel();
    ~WymMidiKeyCtrlPanel() override;

    // Binds the key-control switch to keyControlParameterId, the trigger
    // switch to "miditrig_onoff" and the mode row to "miditrig_mode",
    // replacing earlier attachments.
    void attachParameters (WymParameterState& state, const juce::String& keyControlParameterId);

    Orvanta_MidiTrigModeButton& getTriggerModeSelector() noexcept { return triggerModeSelector; }
    juce::TextButton& getKeyControlSwitch() noexcept { return keyControlSwitch; }
    juce::TextButton& getTriggerSwitch() noexcept { return triggerSwitch; }
    WymCustomKeyboard& getKeyboard() noexcept { return *keyboard; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    float getKeyControlAlpha() const noexcept { return keyControlAlpha; }
    float getTriggerAlpha() const noexcept { return triggerAlpha; }

    void buttonClicked (juce::Button*) override;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

    // Layout (from the panel's size), for the layout tests.
    juce::Rectangle<int> getKeyboardArea() const noexcept { return keyboardArea; }
    juce::Rectangle<int> getPatternChangeArea() const noexcept { return patternChangeArea; }
    juce::Rectangle<int> getTriggerNoteArea() const noexcept { return triggerNoteArea; }
    juce::Rectangle<int> getTransposeArea() const noexcept { return transposeArea; }
    int getWhiteKeyWidth() const noexcept { return whiteKeyWidth; }

private:
    juce::Rectangle<float> outline;
    juce::Rectangle<int> keyboardArea, patternChangeArea, triggerNoteArea, transposeArea, keyControlSwitchArea,
        triggerSwitchArea, keyControlHeadlineArea, triggerHeadlineArea, modeSelectorArea;
    int whiteKeyWidth = 0;

    std::shared_ptr<WymCLAF_PowerButton> powerLookAndFeel = Orvanta_SharedLook::get<WymCLAF_PowerButton>();
    float keyControlAlpha = 1.0f;
    float triggerAlpha = 1.0f;
    juce::MidiKeyboardState keyboardState;
    Orvanta_MidiTrigModeButton triggerModeSelector;
    juce::TextButton triggerSwitch, keyControlSwitch;
    std::unique_ptr<WymCustomKeyboard> keyboard;
    std::unique_ptr<WymButtonAttachment> keyControlAttachment, triggerAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymMidiKeyCtrlPanel)
};
