#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

// Number boxes (rotary sliders drawn as a value text) and parameter captions.
// The owning panel gives these sliders a rotary style; the value is read from
// the slider, the position and angle arguments are ignored. Colours: the
// slider's backgroundColourId, textBoxTextColourId and textBoxOutlineColourId;
// the label's backgroundColourId and textColourId.

namespace WymCLAF_NumberBoxFaces
{
extern const WymCLAF_LabelFace outlinedCaption;
} // namespace WymCLAF_NumberBoxFaces

// The value as a text whose format is chosen by the slider's component name
// (exact, case-sensitive; see valueText); corner marks while hovered.
class WymCLAF_NumbBoxSlider : public WymCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // "step": round(v) + 1; "velo": round(v x 127); "gate", "acclev", "swing",
    // "smooth": round(v x 100) "%"; "transp": round(v) - 12 with "+" before
    // positive numbers, then " cent"; any other name: round(v) "%".
    static juce::String valueText (const juce::String& name, double value);

private:
    SizeKey builtFor;
    juce::Rectangle<int> sliderBounds;
    juce::Path cornerMarks;
    float cornerMarkThickness = 0.0f;
};

// The minimum and range controls of a matrix row: "name:" on the left, the
// value as three digits on the right (filled box while hovered).
class WymCLAF_MinRangeSlider : public WymCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // trunc(v x 100), padded with "0" to three characters: 0.29 gives "028".
    static juce::String valueText (double value);

private:
    SizeKey builtFor;
    juce::Rectangle<int> sliderBounds, nameArea, valueArea;
};

// The grid modulator's "On Value " and "Off Value " boxes: a bar as long as
// the value, the name directly followed by round(v x 100), a frame.
class WymCLAF_OnOffNumbBox : public WymCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static juce::String valueText (const juce::String& name, double value);
};

// Parameter captions: the text centred inside a rounded outline drawn in the
// label's background colour.
using WymCLAF_OutlinedParamLabel = WymCLAF_FacedLabel<WymCLAF_NumberBoxFaces::outlinedCaption>;
