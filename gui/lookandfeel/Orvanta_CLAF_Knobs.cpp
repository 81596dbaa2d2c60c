/*
 * Paints rotary sliders as vector knobs. The two step knobs only work out a radius and centre and
 * hand them to drawKnob, which keeps its measures and paths between paints and rebuilds them when
 * the drawn size changes; the pointer and value arc follow the slider position and are built on
 * each paint. The Hexa knob works the same way with a ring of its own. Angles run clockwise from
 * the top, as in the framework's arcs.
 */
#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"

using namespace WymCLAF_Draw;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
}

void Orvanta_CLAF_KnobBase::drawKnob (juce::Graphics& g, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider,
                                      Placement placement)
{
    const auto w = (float) width;

    // The placement is read only inside this block, so a new radius or centre takes effect only
    // together with a new width or height.
    if (builtFor.changed (width, height))
    {
        sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };

        knobRadius = placement.radius;
        centreX = placement.centreX;
        centreY = placement.centreY;

        // This sweep is fixed while the value arc uses the slider's own angles, so the two line up
        // for rotary parameters of 1.3 pi to 2.7 pi.
        backgroundArc = strokedArc ({ centreX, centreY }, knobRadius * 0.9f, 1.3f * pi, 2.7f * pi, w * 0.108f);

        cornerMarks.clear();
        addCornerMarks (cornerMarks, sliderBounds.toFloat(), (float) (int) ((float) sliderBounds.getWidth() * 0.14f));

        const auto k = (float) juce::jmax ((int) ((float) sliderBounds.getWidth() * 0.2f), 1);
        // The arc is open at the bottom, so its width, not its height, gives the full outer
        // diameter. k comes off both sides: 12 each for a slider 60 wide.
        const auto d = backgroundArc.getBounds().reduced (k).getWidth();
        capBounds = juce::Rectangle<float> (d, d).withCentre ({ centreX, centreY });

        pointerLength = knobRadius * 0.65f;
        pointerWidth = 2.0f * knobRadius * 0.12f;
    }

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto highlight = slider.isMouseOverOrDragging() && slider.isEnabled();
    const auto track = slider.findColour (juce::Slider::trackColourId);

    if (highlight)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId));
        g.strokePath (cornerMarks, mitredStroke (1.0f));
    }

    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.fillPath (backgroundArc);

    juce::Path pointer;
    // Built upright around the origin so that the rotation turns it about the knob's centre;
    // translating first would swing it round the component's corner. At radius 40 it runs from
    // 13.2 above the centre to 12.8 below.
    pointer.addRoundedRectangle (-pointerWidth / 2.0f, -0.33f * knobRadius, pointerWidth, pointerLength, 4.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));

    if (highlight)
    {
        // The cast selects the 0 to 255 overload instead of the float one; 0xB3 is about 70
        // percent opaque.
        g.setColour (track.withAlpha ((juce::uint8) 0xB3));
        g.fillEllipse (capBounds);
        g.setColour (juce::Colour (0xFF111111));
        g.fillPath (pointer);
    }
    else
    {
        g.setColour (track.withAlpha ((juce::uint8) 0x33));
        g.drawEllipse (capBounds, 1.0f);
        g.strokePath (pointer, mitredStroke (1.0f));
    }

    // Drawn after the background arc, which it covers with the same radius and thickness.
    g.setColour (track);
    g.fillPath (strokedArc ({ centreX, centreY }, knobRadius * 0.9f, rotaryStartAngle, angle, w * 0.108f));
}

void Orvanta_CLAF_Knob1::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto h = (float) height;
    // At height 100 the radius is 37 and the centre lies at 62, so the circle spans 25 to 99,
    // below the title.
    drawKnob (g, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider,
              { h * 0.74f * 0.5f, (float) width * 0.5f + (float) x, h * 0.62f + (float) y });

    // sliderBounds is filled in by drawKnob, so the title has to come after it. A height of 33
    // gives 33 - 26 = 7 for the title.
    const auto bh = sliderBounds.getHeight();
    const auto title = sliderBounds.withHeight (bh - juce::jmin (bh, (int) ((float) bh * 0.8f)));

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotSemiBold, 0.8f * (float) title.getHeight()));
    drawFittedLine (g, slider.getName(), title);
}

void Orvanta_CLAF_Knob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider,
              { (float) juce::jmin (height / 2, width / 2) - 2.0f,
                (float) width * 0.5f + (float) x, (float) height * 0.5f + (float) y });
}

//==============================================================================
void WymCLAF_HexaKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The angles are part of the key because the ring path itself spans them.
    if (builtFor.changed (width, height, rotaryStartAngle, rotaryEndAngle))
    {
        ringArea = { (float) (x + 10), (float) (y + 10), (float) juce::jmax (width - 20, 0), (float) juce::jmax (height - 20, 0) };
        const auto ringRadius = juce::jmin (ringArea.getWidth(), ringArea.getHeight()) * 0.5f;
        ringLineWidth = juce::jmin (ringRadius * 0.18f, 2.0f);
        ringPathRadius = ringRadius - ringLineWidth / 2.0f;
        dotDiameter = 4.0f * ringLineWidth;

        ringPath.clear();
        ringPath.addCentredArc (ringArea.getCentreX(), ringArea.getCentreY(), ringPathRadius, ringPathRadius, 0.0f,
                                rotaryStartAngle, rotaryEndAngle, true);
    }

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (withTruncatedAlpha (slider.findColour (juce::Slider::rotarySliderOutlineColourId),
                                     slider.isMouseOverOrDragging() ? 0.8f : 0.25f));
    g.strokePath (ringPath, juce::PathStrokeType (ringLineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // cos and sin measure from the x axis, hence the quarter turn back: angle 0 puts the dot at
    // the top.
    const auto dot = juce::Point<float> (ringArea.getCentreX() + ringPathRadius * std::cos (angle - pi / 2.0f),
                                         ringArea.getCentreY() + ringPathRadius * std::sin (angle - pi / 2.0f));
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (dot));
}
