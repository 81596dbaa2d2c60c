/*
 * Draws a modulation row's depth knob and its two-part source button. The knob separates size from
 * state: paths, centre and radius are kept as members and rebuilt when the painted size changes,
 * while value arc, hover marks and colours are worked out on each paint. The rebuild must
 * therefore come first, since the later drawing reads those members. The source button caches
 * nothing and paints both halves and their words in one background function.
 */
#include "gui/lookandfeel/WymCLAF_Modulation.h"

using namespace WymCLAF_Draw;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
}

WymCLAF_ModDepthKnob::WymCLAF_ModDepthKnob()
    : trackAngles { 1.08f * pi, 1.92f * pi, 2.08f * pi, 2.92f * pi }
{
}

void WymCLAF_ModDepthKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto w = (float) width;

    if (builtFor.changed (width, height))
    {
        sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };

        // For a 40 by 40 knob the radius is 18, the arcs run at 0.9 of it, 16.2, and are 5.2
        // thick.
        knobRadius = (float) juce::jmin (height / 2, width / 2) - 2.0f;
        centreX = w * 0.5f + (float) x;
        centreY = (float) height * 0.5f + (float) y;

        const juce::Point<float> centre (centreX, centreY);
        trackOutline = strokedArc (centre, 0.9f * knobRadius, trackAngles[0], trackAngles[1], w * 0.13f);
        trackOutline.addPath (strokedArc (centre, 0.9f * knobRadius, trackAngles[2], trackAngles[3], w * 0.13f));

        // addCornerMarks is given the existing path, so it is cleared first; trackOutline needs no
        // clearing because it is assigned anew above.
        cornerMarks.clear();
        addCornerMarks (cornerMarks, sliderBounds.toFloat(), (float) sliderBounds.getWidth() * 0.18f);
        cornerMarkThickness = juce::jmax (1.0f, w * 0.07f);
    }

    // The signed angle from twelve o'clock. With a range of 1.6 pi, position 0.75 gives 0.4 pi, 72
    // degrees to the right, and position 0.25 the same to the left.
    const auto offset = (rotaryEndAngle - rotaryStartAngle) * (sliderPos - 0.5f);
    // A disabled knob shows no hover look, even with the mouse over it.
    const auto highlight = slider.isMouseOverOrDragging() && slider.isEnabled();

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto marks = highlight ? track : slider.findColour (juce::Slider::textBoxTextColourId);

    if (highlight)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId).brighter (0.3f));
        g.strokePath (cornerMarks, mitredStroke (cornerMarkThickness));
    }

    g.setColour (outline);
    g.fillPath (trackOutline);

    // At the exact centre there is no value arc. Otherwise it begins 0.1 radian to the side of the
    // value, which leaves a small notch at twelve o'clock.
    if (sliderPos != 0.5f)
    {
        const auto start = sliderPos < 0.5f ? -0.1f : 0.1f;
        g.setColour (track.withAlpha ((juce::uint8) 0xF3));
        g.fillPath (strokedArc ({ centreX, centreY }, 0.9f * knobRadius, start, offset, w * 0.13f));
    }

    // At width 40 the inset is 11, so a 40 by 40 slider leaves 18 by 18 for the marks. Both share
    // that area and differ only in justification.
    const auto k = (int) ((float) sliderBounds.getWidth() * 0.29f);
    const auto textArea = sliderBounds.reduced (k);

    g.setColour (marks.darker (0.4f));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, (float) textArea.getHeight() * 0.8f));
    drawFittedLine (g, "-", textArea, 0.3f, juce::Justification::left);
    drawFittedLine (g, "+", textArea, 0.3f, juce::Justification::right);
}

//==============================================================================
// The source button draws everything in its background.
namespace WymCLAF_ModulationFaces
{
static void sourceBackground (const WymCLAF_ButtonPaint& p)
{
    auto& g = p.g;
    const auto& button = p.button;
    const auto W = (float) button.getWidth(), H = (float) button.getHeight();
    // The height of one half: half the button less one pixel, 20 at height 42, and 0 for heights
    // up to 2.
    const auto m = juce::jmax (0.0f, H - juce::jmin (H, 0.5f * H + 1.0f));
    const auto toggled = button.getToggleState();
    const auto alpha = button.isEnabled() ? 1.0f : 0.5f;

    // Disabled buttons get half the opacity in both colours before the halves are assigned, so the
    // selection stays visible.
    const auto on = button.findColour (juce::TextButton::buttonOnColourId).withMultipliedAlpha (alpha);
    const auto off = button.findColour (juce::TextButton::buttonColourId).withMultipliedAlpha (alpha);
    auto top = toggled ? off : on;
    auto bottom = toggled ? on : off;

    if (p.highlighted)
    {
        top = top.contrasting (0.2f);
        bottom = bottom.contrasting (0.2f);
    }

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, m * 0.72f));

    juce::Path half;
    // The four flags are top left, top right, bottom left and bottom right. Only the outer corners
    // are rounded, so the halves meet with straight edges.
    half.addRoundedRectangle (0.5f, 0.5f, W, m, 4.0f, 4.0f, true, true, false, false);
    g.setColour (top);
    g.fillPath (half);
    g.setColour (buttonTextColour (button, ! toggled, OffTextHover::brighter));
    drawFittedLine (g, "Mod1", { 0, 0, juce::roundToInt (W), juce::roundToInt (m) });

    // The path object is reused; without clearing, the second fill would paint over the upper half
    // and its word.
    half.clear();
    half.addRoundedRectangle (0.5f, m + 1.0f, W, m, 4.0f, 4.0f, false, false, true, true);
    g.setColour (bottom);
    g.fillPath (half);
    g.setColour (buttonTextColour (button, toggled, OffTextHover::brighter));
    drawFittedLine (g, "Mod2", { 0, juce::roundToInt (m + 1.0f), juce::roundToInt (W), juce::roundToInt (m) });
}

const WymCLAF_ButtonFace source { nullptr, sourceBackground, nullptr };
} // namespace WymCLAF_ModulationFaces
