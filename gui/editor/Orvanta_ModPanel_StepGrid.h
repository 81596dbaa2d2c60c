#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/editor/Orvanta_ModPanel_Base.h"
#include "gui/editor/Orvanta_ValueFollowing.h"
#include "gui/lookandfeel/MultiSlider_MouseCover.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "processor/WymParameterAttachments.h"

// Sixteen step-level bars edited by dragging across them (a bar the mouse
// jumped over between two events takes the height of the line between the two
// positions above its centre); the generator's running step is marked by a
// highlight over its bar.
class Orvanta_ModPanel_MultiSlider : public Orvanta_ValueFollowing<MultiSlider_MouseCover>
{
public:
    Orvanta_ModPanel_MultiSlider (juce::Value position, int unitIndex);
    ~Orvanta_ModPanel_MultiSlider() override;

    // Binds slider i to prefix + (i + 1); each drag or wheel move is one
    // undo step of the plug-in.
    void attachSteps (WymParameterState& state, const juce::String& prefix);

    void coverMouseEvent (const juce::MouseEvent&) override;
    void coverMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void handleAsyncUpdate() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::Slider& getSlider (int i) noexcept { return *sliders[juce::jlimit (0, 15, i)]; }
    juce::Label& getHighlight() noexcept { return highlight; }

    // Slot i of a row of the given width and height.
    static juce::Rectangle<int> slotArea (int i, int width, int height) noexcept;

private:
    juce::Array<juce::Component*> sliderRow() const;

    std::shared_ptr<WymCLAF_FlatSlider> sliderLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatSlider>();
    int unitIndex;
    juce::Label highlight;
    int lastPosition = 0;
    bool highlightPlaced = false;
    juce::Value positionValue;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<WymSliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_MultiSlider)
};

// Sixteen on/off cells painted by dragging: a press toggles the cell under
// the mouse, the drag gives every further cell it crosses (or jumps over)
// that new state.
// The generator's running step is marked by a highlight over its cell.
class GridSeq_GridButton : public Orvanta_ValueFollowing<MultiSlider_MouseCover>
{
public:
    static constexpr juce::uint32 currentCellArgb = 0x50FF8080;

    GridSeq_GridButton();
    ~GridSeq_GridButton() override;

    void setUnitColours (int unitIndex);
    // Binds cell i to prefix + (i + 1); each drag is one undo step of the
    // plug-in.
    void attachSteps (WymParameterState& state, const juce::String& prefix);
    // Observes a generator position; positions outside 0..15 are ignored.
    void setPositionValue (const juce::Value& position);

    void coverMouseEvent (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::TextButton& getCell (int i) noexcept { return *cells[juce::jlimit (0, 15, i)]; }
    juce::Label& getHighlight (int i) noexcept { return *highlights[juce::jlimit (0, 15, i)]; }
    int getCurrentPosition() const noexcept { return currentPosition; }

    // Cell i of a grid of the given width and height.
    static juce::Rectangle<int> cellArea (int i, int width, int height) noexcept;

private:
    std::shared_ptr<WymCLAF_GridButton2> cellLookAndFeel; // with the unit's colours
    int unitIndex = 0;
    int currentPosition = 0, previousPosition = 0;
    juce::Value positionValue;
    juce::OwnedArray<juce::Label> highlights;
    juce::OwnedArray<juce::TextButton> cells;
    juce::OwnedArray<WymButtonAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSeq_GridButton)
};

// What the STEP and GRID panels share: direction row, speed and size menus.
class Orvanta_ModPanel_SeqPanelCommon : public Orvanta_ModPanel_Base
{
public:
    static juce::StringArray speedItems();
    static juce::StringArray sizeItems();

    ~Orvanta_ModPanel_SeqPanelCommon() override;

    Orvanta_ModPanel_SeqDirButton& getDirectionRow() noexcept { return *directionRow; }
    juce::ComboBox& getSpeedMenu() noexcept { return speedMenu; }
    juce::ComboBox& getSizeMenu() noexcept { return sizeMenu; }

    // Binds the speed and size menus, the panel's sixteen steps to
    // stepPrefix + (i + 1) and the direction row (replacing earlier bindings).
    void attachParameters (WymParameterState& state, const juce::String& speedId,
                           const juce::String& sizeId, const juce::String& stepPrefix, const juce::String& directionId);

protected:
    juce::Rectangle<int> rowArea, directionArea, speedArea, sizeArea;
    Orvanta_ComboBox speedMenu, sizeMenu;

    explicit Orvanta_ModPanel_SeqPanelCommon (int unitIndex);

    // Builds the direction row and the two menus (after the panel's own row).
    void addDirectionAndMenus();
    // Binds the panel's own sixteen steps.
    virtual void attachSteps (WymParameterState& state, const juce::String& stepPrefix) = 0;
    // The frame, the row, the direction row and the menus.
    void updateCommonLayout();
    // Releases the attachments and look-and-feels before the controls go.
    void releaseCommon();

    std::shared_ptr<WymCLAF_FlatMenu> menuLookAndFeel; // with the unit's colours
    std::unique_ptr<Orvanta_ModPanel_SeqDirButton> directionRow;
    std::unique_ptr<WymComboBoxAttachment> speedAttachment, sizeAttachment;
};

// The STEP sub-panel: sixteen step levels, direction, speed and size.
class Orvanta_ModPanel_StepSeq : public Orvanta_ModPanel_SeqPanelCommon
{
public:
    Orvanta_ModPanel_StepSeq (int unitIndex, juce::Value stepPosition);
    ~Orvanta_ModPanel_StepSeq() override;

    void updateLayout();
    void resized() override;

    Orvanta_ModPanel_MultiSlider& getStepRow() noexcept { return *stepRow; }

private:
    void attachSteps (WymParameterState& state, const juce::String& stepPrefix) override;

    std::unique_ptr<Orvanta_ModPanel_MultiSlider> stepRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_StepSeq)
};

// The GRID sub-panel: sixteen cells, On and Off values, direction, speed and size.
class Orvanta_ModPanel_GridSeq : public Orvanta_ModPanel_SeqPanelCommon
{
public:
    Orvanta_ModPanel_GridSeq (int unitIndex, juce::Value gridPosition);
    ~Orvanta_ModPanel_GridSeq() override;

    void attachParameters (WymParameterState& state, const juce::String& speedId,
                           const juce::String& sizeId, const juce::String& stepPrefix, const juce::String& directionId,
                           const juce::String& onValueId, const juce::String& offValueId);

    void updateLayout();
    void resized() override;

    GridSeq_GridButton& getGrid() noexcept { return grid; }
    juce::Slider& getOnValueBox() noexcept { return onValueBox; }
    juce::Slider& getOffValueBox() noexcept { return offValueBox; }

private:
    void attachSteps (WymParameterState& state, const juce::String& stepPrefix) override;
    void setupNumberBox (juce::Slider&);

    juce::Rectangle<int> onValueArea, offValueArea;

    std::shared_ptr<WymCLAF_OnOffNumbBox> numberBoxLookAndFeel = Orvanta_SharedLook::get<WymCLAF_OnOffNumbBox>();

    Orvanta_Slider onValueBox, offValueBox;

    GridSeq_GridButton grid;
    std::unique_ptr<WymSliderAttachment> onValueAttachment, offValueAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_GridSeq)
};
