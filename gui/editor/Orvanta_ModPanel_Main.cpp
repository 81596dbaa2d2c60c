/*
 * Builds the three children of the modulation area and divides the panel among them. The
 * constructor hands each unit its own four display Values next to the shared parameter state, so
 * one unit's displays never follow the other's generators. resized works out the rectangles that
 * getLayout reports and then places the children in them, so both come from the same numbers.
 */
#include "gui/editor/Orvanta_ModPanel_Main.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_ModPanel_Main::Orvanta_ModPanel_Main (WymParameterState& state,
                                              juce::Value lfo1Phase, juce::Value lfo2Phase,
                                              juce::Value lfo1Output, juce::Value lfo2Output,
                                              juce::Value stepGen1Position, juce::Value stepGen2Position,
                                              juce::Value gridGen1Position, juce::Value gridGen2Position)
{
    units[0] = std::make_unique<Orvanta_ModPanel_Unit> (state, 0, lfo1Phase, lfo1Output, stepGen1Position, gridGen1Position);
    addAndMakeVisible (*units[0]);
    units[1] = std::make_unique<Orvanta_ModPanel_Unit> (state, 1, lfo2Phase, lfo2Output, stepGen2Position, gridGen2Position);
    addAndMakeVisible (*units[1]);
    modMatrix = std::make_unique<Orvanta_ModPanel_ModMatrix> (state);
    addAndMakeVisible (*modMatrix);
    setOpaque (true);
}

Orvanta_ModPanel_Main::~Orvanta_ModPanel_Main() = default;

void Orvanta_ModPanel_Main::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

void Orvanta_ModPanel_Main::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each split truncates and the other side takes the remainder, so no gap opens: 1001 by 601
    // gives a = 632 and b = 300, leaving 369 for the matrix and 301 for unit 1.
    const int a = static_cast<int> (0.632f * static_cast<float> (w));
    const int b = static_cast<int> (0.5f * static_cast<float> (h));
    bounds = getLocalBounds();
    unit0Area = { 0, 0, a, b };
    unit1Area = { 0, b, a, h - b };
    matrixArea = { a, 0, w - a, h };

    units[0]->setBounds (unit0Area);
    units[1]->setBounds (unit1Area);
    modMatrix->setBounds (matrixArea);
}
