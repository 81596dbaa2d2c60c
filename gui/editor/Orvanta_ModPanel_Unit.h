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
// the sub-panel of the selected type (the others hidden, still bound).
class Orvanta_ModPanel_Unit : public Orvanta_ValueFollowing<Orvanta_GuiCommon>
{
public:
    Orvanta_ModPanel_Unit (WymParameterState& state, int unitIndex, juce::Value lfoPhase,
                           juce::Value lfoOutput, juce::Value stepPosition, juce::Value gridPosition);
    ~Orvanta_ModPanel_Unit() override;

    // Hides the three sub-panels, then shows the one of currentType in
    // subPanelArea; a type outside 0..2 shows none.
    void showCurrentType();
    int getCurrentType() const noexcept { return currentType; }

    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout();

    Orvanta_ModPanel_Lfo& getLfoPanel() noexcept { return *lfoPanel; }
    Orvanta_ModPanel_StepSeq& getStepPanel() noexcept { return *stepPanel; }
    Orvanta_ModPanel_GridSeq& getGridPanel() noexcept { return *gridPanel; }
    Orvanta_ModPanel_ModTypeButton& getTypeButton() noexcept { return *typeButton; }
    juce::Slider& getSmoothBox() noexcept { return smoothBox; }

    // The layout rectangles (from the panel's size), for the layout tests.
    struct Layout
    {
        juce::Rectangle<int> bounds, subPanel, typeFrame, smoothFrame, smoothLabel, smoothBox;
    };
    Layout getLayout() const noexcept { return { bounds, subPanelArea, typeFrame, smoothFrame, smoothLabelArea, smoothBoxArea }; }

private:
    WymCLAF_NumbBoxSlider smoothLookAndFeel;
    int unitIndex;
    int currentType = 0;
    juce::Value typeValue;

    juce::Rectangle<int> bounds, subPanelArea, typeFrame, smoothFrame, smoothLabelArea, smoothBoxArea;
    juce::Slider smoothBox;

    std::unique_ptr<Orvanta_ModPanel_Lfo> lfoPanel;
    std::unique_ptr<Orvanta_ModPanel_StepSeq> stepPanel;
    std::unique_ptr<Orvanta_ModPanel_GridSeq> gridPanel;
    std::unique_ptr<Orvanta_ModPanel_ModTypeButton> typeButton;
    std::unique_ptr<WymSliderAttachment> smoothAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_Unit)
};
