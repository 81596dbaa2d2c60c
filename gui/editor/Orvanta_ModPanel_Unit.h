#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/editor/Orvanta_ModPanel_Lfo.h"
#include "gui/editor/Orvanta_ModPanel_StepGrid.h"
#include "gui/editor/Orvanta_ValueFollowing.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "processor/WymParameterAttachments.h"

// One modulation generator unit: its type selector, the smoothing box and
// the sub-panel of the selected type. A sub-panel is built when it is first
// shown (or first asked for) and kept from then on: hidden, never disabled,
// still bound while another type shows.
class Orvanta_ModPanel_Unit : public Orvanta_ValueFollowing<Orvanta_GuiCommon>
{
public:
    Orvanta_ModPanel_Unit (WymParameterState& state, int unitIndex, juce::Value lfoPhase,
                           juce::Value lfoOutput, juce::Value stepPosition, juce::Value gridPosition);
    ~Orvanta_ModPanel_Unit() override;

    // Hides the built sub-panels, then shows the one of currentType in
    // subPanelArea (building it first when it never showed); a type outside
    // 0..2 shows none.
    void showCurrentType();
    int getCurrentType() const noexcept { return currentType; }

    static constexpr int lfoType = 0, stepType = 1, gridType = 2;
    // Whether the sub-panel of a type (0 LFO, 1 STEP, 2 GRID) is built.
    bool isSubPanelBuilt (int type) const noexcept;

    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout();

    // The sub-panels, each built first when it is not yet.
    Orvanta_ModPanel_Lfo& getLfoPanel();
    Orvanta_ModPanel_StepSeq& getStepPanel();
    Orvanta_ModPanel_GridSeq& getGridPanel();
    Orvanta_ModPanel_ModTypeButton& getTypeButton() noexcept { return *typeButton; }
    juce::Slider& getSmoothBox() noexcept { return smoothBox; }

    // The layout rectangles (from the panel's size), for the layout tests.
    struct Layout
    {
        juce::Rectangle<int> bounds, subPanel, typeFrame, smoothFrame, smoothLabel, smoothBox;
    };
    Layout getLayout() const noexcept { return { bounds, subPanelArea, typeFrame, smoothFrame, smoothLabelArea, smoothBoxArea }; }

private:
    // The sub-panel of a type, built (bound, hidden) unless it is; null for
    // a type outside 0..2.
    juce::Component* subPanel (int type);
    juce::Component* builtSubPanel (int type) const noexcept;

    std::shared_ptr<WymCLAF_NumbBoxSlider> smoothLookAndFeel = Orvanta_SharedLook::get<WymCLAF_NumbBoxSlider>();
    WymParameterState& state;
    juce::Value lfoPhaseSource, lfoOutputSource, stepPositionSource, gridPositionSource;
    int unitIndex;
    int currentType = 0;
    juce::Value typeValue;

    juce::Rectangle<int> bounds, subPanelArea, typeFrame, smoothFrame, smoothLabelArea, smoothBoxArea;
    Orvanta_Slider smoothBox;

    std::unique_ptr<Orvanta_ModPanel_Lfo> lfoPanel;
    std::unique_ptr<Orvanta_ModPanel_StepSeq> stepPanel;
    std::unique_ptr<Orvanta_ModPanel_GridSeq> gridPanel;
    std::unique_ptr<Orvanta_ModPanel_ModTypeButton> typeButton;
    std::unique_ptr<WymSliderAttachment> smoothAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_Unit)
};
