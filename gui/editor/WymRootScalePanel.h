#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "processor/WymParameterAttachments.h"

// The normal view of the root/scale window: a display-only one-octave
// keyboard lit with the notes of the current scale map, the root menu
// ("global_root", "C".."B") and the scale menu ("global_scale", 24 scales).
class WymRootScalePanel_normal : public Orvanta_GuiCommon,
                                 public juce::MidiKeyboardStateListener
{
public:
    WymRootScalePanel_normal();
    ~WymRootScalePanel_normal() override;

    static const juce::StringArray& rootTexts();
    static const juce::StringArray& scaleTexts();

    // Observes the given Value (the processor's scale-map text) and starts
    // from the identity map.
    void setScaleMapValue (juce::Value scaleMapText);
    // Parses a scale-map text (pairs of key 0..11 and note, joined by "_")
    // into the key -> note map and lights the mapped notes at the next
    // asynchronous update. An empty text changes nothing; unreadable or
    // missing numbers count as 0; keys outside 0..11 are ignored.
    void setScaleMap (const juce::String& scaleMapText);
    void attachParameters (WymParameterState& state);

    // The note key k (0..11) maps to.
    int mappedNote (int key) const noexcept { return juce::isPositiveAndBelow (key, 12) ? noteMap[(size_t) key] : -1; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::ComboBox& getRootMenu() noexcept { return rootMenu; }
    juce::ComboBox& getScaleMenu() noexcept { return scaleMenu; }

    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> bounds, keyboardArea, rootMenuArea, scaleMenuArea;

    std::shared_ptr<WymCLAF_FlatMenu> menuLookAndFeel; // with the setting menu colours
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::Value scaleMapValue;
    std::array<int, 12> noteMap {};
    Orvanta_ComboBox rootMenu, scaleMenu;
    std::unique_ptr<WymComboBoxAttachment> rootAttachment, scaleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymRootScalePanel_normal)
};

// The custom view: twelve note switches "customscale_button1" (C) ..
// "customscale_button12" (B), laid out like the keys of one octave.
class WymRootScalePanel_custom : public Orvanta_GuiCommon
{
public:
    WymRootScalePanel_custom();
    ~WymRootScalePanel_custom() override;

    void attachParameters (WymParameterState& state);

    // The switch of chromatic note 0 (C) .. 11 (B).
    juce::TextButton* getNoteButton (int chromaticIndex) noexcept;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> bounds;
    std::array<juce::Rectangle<int>, 7> whiteKeyAreas;
    std::array<juce::Rectangle<int>, 5> blackKeyAreas;

    std::shared_ptr<WymCLAF_CustomScaleButton> buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_CustomScaleButton>();
    // C, D, E, F, G, A, B
    std::array<juce::TextButton, 7> whiteKeys;
    // C#, D#, F#, G#, A#
    std::array<juce::TextButton, 5> blackKeys;
    juce::OwnedArray<WymButtonAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymRootScalePanel_custom)
};

// The root/scale window: the header switches "Custom" ("customscale_onoff"),
// "Root Transp" ("roottransp_onoff") and "Lock" ("scalelock") over either the
// normal view (custom scale off) or the custom view (on). While the custom
// scale is on "Root Transp" is disabled and dimmed.
class WymRootScalePanel : public Orvanta_GuiCommon
{
public:
    explicit WymRootScalePanel (juce::Value scaleMapText);
    ~WymRootScalePanel() override;

    void attachParameters (WymParameterState& state);
    void setScaleMap (const juce::String& scaleMapText);

    WymRootScalePanel_normal& getNormalPanel() noexcept { return normalPanel; }
    WymRootScalePanel_custom& getCustomPanel() noexcept { return customPanel; }
    juce::TextButton& getCustomButton() noexcept { return customButton; }
    juce::TextButton& getRootTranspButton() noexcept { return rootTranspButton; }
    juce::TextButton& getLockButton() noexcept { return lockButton; }

    void buttonClicked (juce::Button*) override;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> bounds, header, body, customArea, rootTranspArea, lockArea;

    void showView (bool custom);

    std::shared_ptr<WymCLAF_FlatButton> buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    WymRootScalePanel_normal normalPanel;
    WymRootScalePanel_custom customPanel;
    juce::TextButton customButton, rootTranspButton, lockButton;
    std::unique_ptr<WymButtonAttachment> customAttachment, rootTranspAttachment,
        lockAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymRootScalePanel)
};
