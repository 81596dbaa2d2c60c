#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/editor/Orvanta_ValueFollowing.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_Leds.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "processor/WymParameterAttachments.h"

// The twelve pattern buttons "1".."12" (values 0..11 of "pattern_snapshot",
// radio group given by the owner) in two rows of six. The buttons carry no
// component ID.
class Orvanta_SettingPanel_PatternButton : public Orvanta_RadioSelectorRow
{
public:
    explicit Orvanta_SettingPanel_PatternButton (int radioGroupId);

    // Binds the hidden slider; the buttons keep no component ID.
    void attachPatternParameter (WymParameterState& state, const juce::String& parameterId);

    // Cells cw = trunc (0.165 W) wide, rows rh = H - trunc (0.51 H) high;
    // "1".."6" on top from trunc ((W - 6 cw) / 2), "7".."12" below.
    void updateLayout() override;
};

// The sixteen chain steps: a step number and a pattern menu ("1".."12") per
// step, over a strip whose cell of the chain position being played is lit.
// Positions outside 0..15 light no cell.
class WymPatternChainnerUnit : public Orvanta_ValueFollowing<Orvanta_GuiCommon>
{
public:
    WymPatternChainnerUnit();
    ~WymPatternChainnerUnit() override;

    // Binds step menu i to prefix + (i + 1), replacing earlier attachments.
    void attachStepMenus (WymParameterState& state, const juce::String& prefix);
    // Follows the given Value (the engine's chain position).
    void setPositionValue (juce::Value chainPosition);

    int getShownPosition() const noexcept { return shownPosition; }
    juce::Label& getStepLabel (int i) noexcept { return stepLabels[(size_t) i]; }
    juce::ComboBox& getStepMenu (int i) noexcept { return stepMenus[(size_t) i]; }

    void handleAsyncUpdate() override;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

    // Where chain step i is lit (layout tests).
    juce::Rectangle<int> getHighlightCell (int step) const noexcept { return highlightCells[(size_t) step]; }

private:
    juce::Rectangle<int> bounds, innerArea, topStrip;
    std::array<juce::Rectangle<int>, 16> labelCells, menuCells, highlightCells;

    std::shared_ptr<WymCLAF_StepNumbLabel> labelLookAndFeel = Orvanta_SharedLook::get<WymCLAF_StepNumbLabel>();
    std::shared_ptr<WymCLAF_FlatButtonMenu> menuLookAndFeel; // with the step menus' colours
    juce::Value positionValue;
    int shownPosition = 0;
    std::array<juce::Label, 16> stepLabels;
    std::array<Orvanta_ComboBox, 16> stepMenus;
    juce::OwnedArray<WymComboBoxAttachment> stepAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymPatternChainnerUnit)
};

// The pattern and chainer window: the pattern buttons ("pattern_snapshot")
// with "Copy" and "Paste" (component IDs "copy_pattern" / "paste_pattern",
// heard by the command listener), the chainer switch ("chainer_onoff"), its
// size ("chainer_size") and speed ("chainer_speed") menus and the sixteen
// chain steps; steps beyond the chainer size are dimmed.
class WymPatternChainnerPanel : public Orvanta_GuiCommon
{
public:
    WymPatternChainnerPanel (WymParameterState& state, juce::Button::Listener* commandListener,
                             juce::Value chainPosition);
    ~WymPatternChainnerPanel() override;

    Orvanta_SettingPanel_PatternButton& getPatternButtons() noexcept { return *patternButtons; }
    WymPatternChainnerUnit& getChainUnit() noexcept { return chainUnit; }
    juce::TextButton& getCopyButton() noexcept { return commandButtons[0]; }
    juce::TextButton& getPasteButton() noexcept { return commandButtons[1]; }
    juce::TextButton& getChainerSwitch() noexcept { return chainerSwitch; }
    juce::ComboBox& getSizeMenu() noexcept { return sizeMenu; }
    juce::ComboBox& getSpeedMenu() noexcept { return speedMenu; }
    juce::Label& getLabel (int i) noexcept { return labels[(size_t) i]; }

    // Dims the chain steps beyond the size menu's selection.
    void comboBoxChanged (juce::ComboBox*) override;

    void updateLayout();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<float> area, frame;
    juce::Rectangle<int> patternRowArea, patternLabelArea, chainerLabelArea, copyArea, pasteArea, chainStepsArea,
        chainerSwitchArea, sizeMenuArea, speedMenuArea;

    std::shared_ptr<WymCLAF_OutlinedParamLabel> labelLookAndFeel = Orvanta_SharedLook::get<WymCLAF_OutlinedParamLabel>();
    std::shared_ptr<WymCLAF_FlatPushButton> pushButtonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatPushButton>();
    std::shared_ptr<WymCLAF_PowerButton> powerLookAndFeel = Orvanta_SharedLook::get<WymCLAF_PowerButton>();
    std::shared_ptr<WymCLAF_FlatMenu> menuLookAndFeel; // with the size and speed menus' colours

    WymPatternChainnerUnit chainUnit;
    // "Pattern", "Chainer"
    std::array<juce::Label, 2> labels;
    // "Copy", "Paste"
    std::array<juce::TextButton, 2> commandButtons;
    juce::TextButton chainerSwitch;
    Orvanta_ComboBox sizeMenu, speedMenu;
    std::unique_ptr<Orvanta_SettingPanel_PatternButton> patternButtons;
    std::unique_ptr<WymButtonAttachment> chainerOnOffAttachment;
    std::unique_ptr<WymComboBoxAttachment> sizeAttachment, speedAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymPatternChainnerPanel)
};
