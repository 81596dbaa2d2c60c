#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/editor/Orvanta_SettingPanel_GoctButton.h"
#include "gui/editor/WymRootScalePanel.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "processor/WymParameterAttachments.h"

// The global settings of the setting area: the root/scale window at the
// left, then the captions "Goct", "Transp", "Swing", "Clock" over the global
// octave row ("global_goct"), the transpose box ("global_transp"), the swing
// box ("global_swing", written when the mouse is released) and the master
// clock menu ("global_clock", 18 divisions). Every bound control carries its
// parameter ID as component ID.
class Orvanta_SettingPanel_VariousSetting : public Orvanta_GuiCommon
{
public:
    Orvanta_SettingPanel_VariousSetting (WymParameterState& state, juce::Value scaleMapText);
    ~Orvanta_SettingPanel_VariousSetting() override;

    // The texts of the clock menu's items 1..18 ("global_clock" 0..17).
    static const juce::StringArray& clockTexts();

    // Passes the text to the root/scale window's keyboard.
    void setScaleMap (const juce::String& scaleMapText);

    WymRootScalePanel* getRootScalePanel() const noexcept { return rootScalePanel.get(); }
    // "Goct", "Transp", "Swing", "Clock"
    juce::Label& getCaption (int index) noexcept { return captions[(size_t) index]; }
    // 0 transpose ("transp"), 1 swing ("swing")
    juce::Slider& getNumberBox (int index) noexcept { return numberBoxes[(size_t) index]; }
    juce::ComboBox& getClockMenu() noexcept { return clockMenu; }
    Orvanta_SettingPanel_GoctButton& getGoctButton() noexcept { return goctButton; }

    // Layout (from the panel's size), for the layout tests.
    juce::Rectangle<int> getRootScaleArea() const noexcept { return rootScaleArea; }

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::shared_ptr<WymCLAF_OutlinedParamLabel> captionLookAndFeel = Orvanta_SharedLook::get<WymCLAF_OutlinedParamLabel>();
    std::shared_ptr<WymCLAF_NumbBoxSlider> numberBoxLookAndFeel = Orvanta_SharedLook::get<WymCLAF_NumbBoxSlider>();
    std::shared_ptr<WymCLAF_FlatMenu> menuLookAndFeel; // with the setting menu colours

    juce::Rectangle<float> bounds, innerBounds;
    std::array<juce::Rectangle<int>, 4> captionAreas;
    juce::Rectangle<int> octaveRowArea;
    std::array<juce::Rectangle<int>, 2> numberBoxAreas;
    juce::Rectangle<int> rootScaleArea, clockMenuArea;
    juce::Path outlinePath, borderPath, cornerPath;

    // "Goct", "Transp", "Swing", "Clock"
    std::array<juce::Label, 4> captions;
    // 0 transpose ("transp"), 1 swing ("swing")
    std::array<Orvanta_Slider, 2> numberBoxes;
    Orvanta_ComboBox clockMenu;
    Orvanta_SettingPanel_GoctButton goctButton;

    std::unique_ptr<WymRootScalePanel> rootScalePanel;
    std::unique_ptr<WymComboBoxAttachment> clockAttachment;
    std::array<std::unique_ptr<WymSliderAttachment>, 2> numberBoxAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_SettingPanel_VariousSetting)
};
