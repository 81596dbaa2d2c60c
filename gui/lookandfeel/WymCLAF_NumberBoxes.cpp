/*
 * Draws rotary sliders as flat boxes with text instead of knobs. Each drawing method ignores the
 * slider position and angles it is passed, reads the slider's value and turns it into text with
 * the class's own valueText. Two of the looks keep their layout as members, rebuilt when the
 * painted size changes, so that step precedes the drawing that reads them; the on/off box works
 * everything out on each paint. A label painter for outlined captions follows.
 */
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"

using namespace WymCLAF_Draw;

// The slider's name selects the unit, by exact comparison, so renaming a slider changes how its
// value reads.
juce::String WymCLAF_NumbBoxSlider::valueText (const juce::String& name, double v)
{
    // Steps are stored from 0 and shown from 1: value 0 reads "1".
    if (name == "step")
        return juce::String (juce::roundToInt (v) + 1);

    if (name == "velo")
        return juce::String (juce::roundToInt (v * 127.0));

    // These values are fractions, so 0.75 reads "75%". The fallback at the end expects a value
    // already in percent, where 75.0 reads "75%".
    if (name == "gate" || name == "acclev" || name == "swing" || name == "smooth")
        return juce::String (juce::roundToInt (v * 100.0)) + "%";

    if (name == "transp")
    {
        // The stored value has its zero point at 12: 15 reads "+3 cent", 12 reads "0 cent" and 5
        // reads "-7 cent". The minus sign comes from the number itself, so only the plus is added.
        const auto n = juce::roundToInt (v) - 12;
        return (n > 0 ? "+" : "") + juce::String (n) + " cent";
    }

    return juce::String (juce::roundToInt (v)) + "%";
}

void WymCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                              juce::Slider& slider)
{
    if (builtFor.changed (width, height))
    {
        sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
        cornerMarks.clear();
        // The mark length is truncated to whole pixels, 6 for a slider 20 high, and the thickness
        // never falls below 1.
        addCornerMarks (cornerMarks, sliderBounds.toFloat(), (float) (int) ((float) sliderBounds.getHeight() * 0.3f));
        cornerMarkThickness = juce::jmax (1.0f, (float) height * 0.09f);
    }

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) (int) ((float) slider.getHeight() * 0.78f)));
    drawFittedLine (g, valueText (slider.getName(), slider.getValue()), slider.getLocalBounds());

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
        g.strokePath (cornerMarks, mitredStroke (cornerMarkThickness));
    }
}

//==============================================================================
juce::String WymCLAF_MinRangeSlider::valueText (double v)
{
    // Truncates and pads to three digits, which keeps the text width steady: 0.5 reads "050",
    // 0.507 also "050" and 1.0 "100".
    return juce::String ((int) (v * 100.0)).paddedLeft ('0', 3);
}

void WymCLAF_MinRangeSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                               juce::Slider& slider)
{
    if (builtFor.changed (width, height))
    {
        sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
        // At width 90 the name gets 90 - 46 = 44 pixels. The value area then starts at 45 and ends
        // at 89, one pixel clear of the name and of the right edge.
        nameArea = sliderBounds.withWidth (sliderBounds.getWidth() - (int) ((float) sliderBounds.getWidth() * 0.52f));

        const auto left = nameArea.getRight() + 1, right = sliderBounds.getRight() - 1;
        // In a very narrow slider the start falls back to the last pixel column and the width is
        // clamped to 0.
        valueArea = { left < sliderBounds.getRight() ? left : right, nameArea.getY(),
                      juce::jmax (0, right - left), nameArea.getHeight() };
    }

    const auto hovering = slider.isMouseOverOrDragging();
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    // Hovering inverts the value field: it is filled with the text colour first, and the number is
    // then written over it in black.
    if (hovering)
    {
        g.setColour (text);
        g.fillRect (valueArea);
    }

    g.setColour (text.withAlpha ((juce::uint8) 0x99));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) (int) ((float) nameArea.getHeight() * 0.65f)));
    drawFittedLine (g, slider.getName() + ":", nameArea);

    // Alpha is forced to full, so the number stands out from the name, which is drawn at 0x99, 60
    // percent.
    g.setColour (hovering ? juce::Colours::black : text.withAlpha ((juce::uint8) 0xFF));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) (int) ((float) nameArea.getHeight() * 0.7f)));
    drawFittedLine (g, valueText (slider.getValue()), valueArea);
}

//==============================================================================
juce::String WymCLAF_OnOffNumbBox::valueText (const juce::String& name, double v)
{
    // The number follows the name without a space or unit: name "A" with 0.5 reads "A50".
    return name + juce::String (juce::roundToInt (v * 100.0));
}

void WymCLAF_OnOffNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                             juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    const auto v = slider.getValue();
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The bar grows from the left edge with the value: at width 80, 0.25 fills 20 pixels. A
    // negative value would give a rectangle left of the box, with its width still positive. It is
    // painted before the text so that the text stays on top.
    const auto e = (int) ((double) w * v);
    g.setColour (outline.brighter (0.3f).withAlpha ((juce::uint8) 0x3F));
    g.fillRect (juce::jmin (e, 0), 0, e - juce::jmin (e, 0), h);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) h * 0.57f));
    drawFittedLine (g, valueText (slider.getName(), v), { 0, 0, w, h });

    // The frame is always there and only becomes stronger on hover, from alpha 0.28 to 0.7. Drawn
    // last, it is not covered by the bar.
    g.setColour (withTruncatedAlpha (outline, slider.isMouseOverOrDragging() ? 0.7f : 0.28f));
    g.drawRect (0.0f, 0.0f, (float) w, (float) h, 1.0f);
}

//==============================================================================
namespace WymCLAF_NumberBoxFaces
{
static void paintOutlinedCaption (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    // The label's background colour is used for the outline; the inside is not filled.
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight(), 8.0f, 1.0f);

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium,
                                        (float) juce::roundToInt ((float) label.getHeight() * 0.7f)));
    g.setColour (label.findColour (juce::Label::textColourId));
    drawFittedLine (g, label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()));
}

const WymCLAF_LabelFace outlinedCaption { nullptr, paintOutlinedCaption };
} // namespace WymCLAF_NumberBoxFaces
