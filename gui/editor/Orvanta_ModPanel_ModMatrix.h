#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_Modulation.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "processor/WymParameterAttachments.h"

// One slot of the modulation matrix: source switch (Mod1 / Mod2), the target
// menu with its three second-level menus (sequencer, MIDI, controller), the
// engine-target switch with the engine-target menu, and the depth, minimum and
// range knobs.
//
// Which menus are visible follows from two things only, the engine-target
// switch and the target menu's item:
//   switch on  -> the engine-target menu alone;
//   switch off -> the target menu, plus the second-level menu of its item
//                 (1 sequencer, 2 MIDI, 3 controller; none otherwise).
// A click by the user that turns the switch on also resets the slot's target
// to "----" (asynchronously, through the target menu's attachment); a switch
// restored by the attachment (editor opening, preset, host) writes nothing.
class WymModAssignPanel : public Orvanta_GuiCommon
{
public:
    // A toggle button that knows whether the click it is reporting comes
    // from the user (mouse or keyboard) rather than from setToggleState.
    class UserToggleButton : public juce::TextButton
    {
    public:
        bool isUserClickInProgress() const noexcept { return userClick; }

        void mouseUp (const juce::MouseEvent&) override;
        bool keyPressed (const juce::KeyPress&) override;

    protected:
        void handleCommandMessage (int commandId) override;

    private:
        bool userClick = false;
    };

    // Menu items in value order.
    static juce::StringArray targetItems();
    static juce::StringArray sequencerTargetItems();
    static juce::StringArray midiTargetItems();
    // "----", then "CC0" .. "CC126": item n + 1 writes n + 1, the value the
    // engine reads as controller n.
    static juce::StringArray controllerTargetItems();
    static juce::StringArray engineTargetItems();

    // The depth a double-click (or alt-click) on the depth knob sets.
    static constexpr double depthDoubleClickValue = 0.3;

    // The narrowest gap before the target menus in which the source-to-target
    // arrow is drawn; in a narrower one it would read as a stray line.
    static constexpr int minimumArrowWidth = 4;

    WymModAssignPanel();
    ~WymModAssignPanel() override;

    // Binds the row's ten controls, in this order: source, target, sequencer
    // target, MIDI target, controller target, depth, minimum, range,
    // engine-target switch, engine target. Each control gets its ID as
    // component ID.
    void attachToParameters (WymParameterState& state, const juce::StringArray& parameterIds);

    // The parameter IDs of matrix slot 1..4 in the order attachToParameters takes.
    static juce::StringArray slotParameterIds (int slot);

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    // Shows and hides the menus for the switch's state; when the user has just
    // turned the switch on, resets the target menu to "----".
    void applyEngineTargetMode();

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout();

    juce::TextButton& getSourceButton() noexcept { return sourceButton; }
    juce::ComboBox& getTargetMenu() noexcept { return targetMenu; }
    juce::ComboBox& getSeqTargetMenu() noexcept { return seqTargetMenu; }
    juce::ComboBox& getMidiTargetMenu() noexcept { return midiTargetMenu; }
    juce::ComboBox& getCcTargetMenu() noexcept { return ccTargetMenu; }
    juce::ComboBox& getEngineTargetMenu() noexcept { return engineTargetMenu; }
    UserToggleButton& getEngineTargetButton() noexcept { return engineTargetButton; }
    CenterSnapSlider& getDepthKnob() noexcept { return depthKnob; }
    juce::Slider& getMinKnob() noexcept { return minKnob; }
    juce::Slider& getRangeKnob() noexcept { return rangeKnob; }

    // The layout rectangles (from the row's size), for the layout tests.
    struct Layout
    {
        juce::Rectangle<int> source, min, range, target, secondMenu, engineButton, depth;
    };
    Layout getLayout() const noexcept
    {
        return { sourceArea, minArea, rangeArea, targetArea, secondMenuArea, engineButtonArea, depthArea };
    }
    // Empty unless the gap before the menus is at least minimumArrowWidth.
    const juce::Path& getArrowPath() const noexcept { return arrowPath; }

private:
    juce::TextButton sourceButton;
    Orvanta_ComboBox targetMenu, seqTargetMenu, midiTargetMenu, ccTargetMenu, engineTargetMenu;
    UserToggleButton engineTargetButton;
    CenterSnapSlider depthKnob;
    Orvanta_Slider minKnob, rangeKnob;

    juce::Rectangle<int> sourceArea, minArea, rangeArea, targetArea, secondMenuArea, engineButtonArea, depthArea;
    juce::Path arrowPath;

    void updateMenuVisibility();
    // The second-level menus of target items 1, 2 and 3 (sequencer, MIDI,
    // controller), then the engine-target menu: they share one place.
    std::array<juce::ComboBox*, 4> secondLevelMenus() noexcept
    {
        return { &seqTargetMenu, &midiTargetMenu, &ccTargetMenu, &engineTargetMenu };
    }

    std::shared_ptr<WymCLAF_ModSourceButton> sourceLookAndFeel = Orvanta_SharedLook::get<WymCLAF_ModSourceButton>();
    std::shared_ptr<WymCLAF_FlatMenu> menuLookAndFeel; // with the matrix colours
    std::shared_ptr<WymCLAF_ModDepthKnob> depthLookAndFeel = Orvanta_SharedLook::get<WymCLAF_ModDepthKnob>();
    std::shared_ptr<WymCLAF_MinRangeSlider> minRangeLookAndFeel = Orvanta_SharedLook::get<WymCLAF_MinRangeSlider>();
    std::shared_ptr<WymCLAF_FlatButton> switchLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();

    std::unique_ptr<WymButtonAttachment> sourceAttachment;
    std::unique_ptr<WymComboBoxAttachment> targetAttachment, seqTargetAttachment,
        midiTargetAttachment, ccTargetAttachment;
    std::unique_ptr<WymSliderAttachment> depthAttachment, minAttachment, rangeAttachment;
    std::unique_ptr<WymButtonAttachment> engineButtonAttachment;
    std::unique_ptr<WymComboBoxAttachment> engineTargetAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymModAssignPanel)
};

// The modulation matrix: four slot rows inside a rounded outline.
class Orvanta_ModPanel_ModMatrix : public Orvanta_GuiCommon
{
public:
    explicit Orvanta_ModPanel_ModMatrix (WymParameterState& state);
    ~Orvanta_ModPanel_ModMatrix() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout();

    WymModAssignPanel& getRow (int index) noexcept { return rows[juce::jlimit (0, 3, index)]; }

    // Layout (from the panel's size), for the layout tests.
    juce::Rectangle<int> getOutlineArea() const noexcept { return outlineArea; }

private:
    juce::Rectangle<int> outlineArea;
    juce::Rectangle<int> rowAreas[4];

    std::shared_ptr<WymCLAF_OutlinedParamLabel> captionLookAndFeel = Orvanta_SharedLook::get<WymCLAF_OutlinedParamLabel>();
    WymModAssignPanel rows[4];
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_ModMatrix)
};
