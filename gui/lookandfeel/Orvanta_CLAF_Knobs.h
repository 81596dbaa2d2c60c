#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

// Rotary knobs of the sequencer and modulation pages. Colours are read from
// the slider on every paint; size-dependent geometry is rebuilt when the
// slider's width or height changes.

// Shared drawing of the step knobs: a thick value arc over a background arc
// (both of radius 0.9 r and thickness 0.108 w), an inner cap with a pointer
// bar, and hover corner marks. Reads the slider's trackColourId (value arc,
// cap, pointer), textBoxOutlineColourId (background arc) and
// textBoxHighlightColourId (corner marks).
class Orvanta_CLAF_KnobBase : public WymCLAF_Base
{
protected:
    struct Placement
    {
        float radius, centreX, centreY;
    };

    // Draws the knob; rebuilds the geometry with the placement when the size
    // changed since the last call.
    void drawKnob (juce::Graphics&, int width, int height, float sliderPos, float rotaryStartAngle,
                   float rotaryEndAngle, juce::Slider&, Placement);

    SizeKey builtFor;
    float knobRadius = 0.0f, centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<int> sliderBounds;
    juce::Rectangle<float> capBounds;
    juce::Path backgroundArc, cornerMarks;
    float pointerLength = 0.0f, pointerWidth = 0.0f;
};

// The main step knob, placed low in its bounds, with the slider's component
// name as a title across the top fifth ("Robot SemiBold", textBoxTextColourId).
class Orvanta_CLAF_Knob1 : public Orvanta_CLAF_KnobBase
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// The same knob centred in its bounds, without title.
class Orvanta_CLAF_Knob2 : public Orvanta_CLAF_KnobBase
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// The Hexa knob: a thin ring (rotarySliderOutlineColourId, alpha 0.8 while
// hovered, else 0.25) with a dot at the value (rotarySliderFillColourId).
class WymCLAF_HexaKnob : public WymCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    SizeKey builtFor; // size and rotary angles
    float ringLineWidth = 0.0f, ringPathRadius = 0.0f, dotDiameter = 0.0f;
    juce::Rectangle<float> ringArea;
    juce::Path ringPath;
};
