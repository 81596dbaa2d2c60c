#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "processor/WymParameterAttachments.h"

// The bar across the top of the main window: version, main menu, preset
// selector with previous / next, undo / redo, the MIDI mute, MIDI learn and
// step-record toggles, the MIDI output channel and its lock. The command
// buttons carry their command as component ID and tell the command listener
// (the editor); the toggles, the channel menu and the lock are bound to
// their parameters. The preset button shows the preset name.
class WymPluginMenuPanel : public Orvanta_GuiCommon
{
public:
    static constexpr const char* versionText = "ver 1.3.4";

    // The command listener may be null.
    WymPluginMenuPanel (WymParameterState& state, juce::Button::Listener* commandListener,
                        juce::Value presetName);
    ~WymPluginMenuPanel() override;

    // Fills the layout rectangles from the current width and height.
    void updateLayout();

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The bar's controls, by their place from left to right.
    juce::TextButton& getVersionLabel() noexcept { return versionLabel; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    juce::TextButton& getPresetButton() noexcept { return presetButton; }
    juce::TextButton& getPresetLeftButton() noexcept { return presetLeftButton; }
    juce::TextButton& getPresetRightButton() noexcept { return presetRightButton; }
    juce::TextButton& getUndoButton() noexcept { return undoButton; }
    juce::TextButton& getRedoButton() noexcept { return redoButton; }
    juce::TextButton& getMidiMuteButton() noexcept { return midiMuteButton; }
    juce::TextButton& getMidiLearnButton() noexcept { return midiLearnButton; }
    juce::TextButton& getStepRecButton() noexcept { return stepRecButton; }
    juce::ComboBox& getChannelMenu() noexcept { return channelMenu; }
    juce::DrawableButton* getLockButton() const noexcept { return lockButton.get(); }

    // Layout (from the bar's size), for the layout tests.
    juce::Rectangle<int> getInnerArea() const noexcept { return innerArea; }

private:
    std::shared_ptr<WymCLAF_MenuButton2> menuButtonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_MenuButton2>();
    std::shared_ptr<WymCLAF_UndoRedoButton> undoRedoLookAndFeel = Orvanta_SharedLook::get<WymCLAF_UndoRedoButton>();
    std::shared_ptr<WymCLAF_MidiMuteLearnButton> toggleLookAndFeel = Orvanta_SharedLook::get<WymCLAF_MidiMuteLearnButton>();
    std::shared_ptr<WymCLAF_MidiChCombo> channelMenuLookAndFeel; // with the channel menu's colours

    juce::TextButton versionLabel, menuButton, presetButton, presetLeftButton, presetRightButton;
    juce::TextButton undoButton, redoButton;
    juce::TextButton midiMuteButton, midiLearnButton, stepRecButton;
    Orvanta_ComboBox channelMenu;

    juce::Value presetNameValue;

    juce::Rectangle<int> innerArea, versionArea, menuButtonArea, presetArea, presetLeftArea, presetRightArea,
        undoArea, redoArea, midiMuteArea, midiLearnArea, stepRecArea, channelMenuArea, lockArea;

    std::unique_ptr<juce::DrawableButton> lockButton;
    std::unique_ptr<juce::Drawable> lockOpenImage, lockClosedImage;

    using ButtonAttachment = WymButtonAttachment;
    std::unique_ptr<ButtonAttachment> midiMuteAttachment, midiLearnAttachment, stepRecAttachment, lockAttachment;
    std::unique_ptr<WymComboBoxAttachment> channelAttachment;

    enum class Style { menu, undoRedo, toggle };
    void addButton (juce::TextButton&, Style, const juce::String& text, const juce::String& componentId,
                    const juce::String& tooltip, juce::Button::Listener* listener);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymPluginMenuPanel)
};
