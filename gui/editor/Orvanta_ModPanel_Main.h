#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/editor/Orvanta_ModPanel_ModMatrix.h"
#include "gui/editor/Orvanta_ModPanel_Unit.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "processor/WymParameterState.h"

// The modulation area of the main window: the two modulation generator units
// (unit 0 above unit 1, on the left) and the modulation matrix on the right.
//
// The eight Values are the engine's display Values of the generators, in this
// order: LFO 1 phase, LFO 2 phase, LFO 1 output, LFO 2 output, step generator
// 1 position, step generator 2 position, grid generator 1 position, grid
// generator 2 position.
class Orvanta_ModPanel_Main : public Orvanta_GuiCommon
{
public:
    Orvanta_ModPanel_Main (WymParameterState& state,
                           juce::Value lfo1Phase, juce::Value lfo2Phase,
                           juce::Value lfo1Output, juce::Value lfo2Output,
                           juce::Value stepGen1Position, juce::Value stepGen2Position,
                           juce::Value gridGen1Position, juce::Value gridGen2Position);
    ~Orvanta_ModPanel_Main() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    Orvanta_ModPanel_ModMatrix& getModMatrix() noexcept { return *modMatrix; }
    Orvanta_ModPanel_Unit& getUnit (int index) noexcept { return *units[index == 0 ? 0 : 1]; }

    // The layout rectangles (from the panel's size), for the layout tests.
    struct Layout
    {
        juce::Rectangle<int> bounds, unit0, unit1, matrix;
    };
    Layout getLayout() const noexcept { return { bounds, unit0Area, unit1Area, matrixArea }; }

private:
    juce::Rectangle<int> bounds, unit0Area, unit1Area, matrixArea;
    std::unique_ptr<Orvanta_ModPanel_Unit> units[2];
    std::unique_ptr<Orvanta_ModPanel_ModMatrix> modMatrix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_Main)
};
