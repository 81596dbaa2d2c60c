#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

// The controls of a modulation-matrix row. Colours are read from the control
// on every paint.
namespace WymCLAF_ModulationFaces
{
extern const WymCLAF_ButtonFace source;
} // namespace WymCLAF_ModulationFaces

// Bipolar depth knob: two fixed half-ring tracks (gaps at twelve and six
// o'clock), a value arc growing from twelve o'clock to the left for negative
// and to the right for positive depths, "-" and "+" marks, corner marks while
// hovered. Reads the slider's textBoxOutlineColourId (tracks), trackColourId
// (value arc, marks while hovered), textBoxTextColourId (marks) and
// textBoxHighlightColourId (corner marks).
class WymCLAF_ModDepthKnob : public WymCLAF_Base
{
public:
    WymCLAF_ModDepthKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    float trackAngles[4];
    float cornerMarkThickness = 0.0f;
    SizeKey builtFor;
    float knobRadius = 0.0f, centreX = 0.0f, centreY = 0.0f;
    juce::Path trackOutline, cornerMarks;
    juce::Rectangle<int> sliderBounds;
};

// Modulation source toggle: two stacked halves "Mod1" (top) and "Mod2"
// (bottom); the selected half (Mod1 while off, Mod2 while on) in the on
// colours. Everything is drawn by the background; the text method draws nothing.
using WymCLAF_ModSourceButton = WymCLAF_FacedButton<WymCLAF_ModulationFaces::source>;
