/*
 * Supplies the drawing and font choices that the look-and-feel classes share. Typeface requests
 * are passed on to the kept embedded typefaces, while bubbles, lassos and shaded surfaces are
 * painted with colours taken from the component or the caller. Subclasses use SizeKey to decide
 * when to rebuild cached geometry and drawGradientShape to paint it.
 */
#include "gui/lookandfeel/WymCLAF_Base.h"

using namespace WymCLAF_Draw;

WymCLAF_Base::WymCLAF_Base() = default;

WymCLAF_Base::~WymCLAF_Base()
{
    bubblePath.clear();
}

juce::Typeface::Ptr WymCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // The framework's typeface cache keeps what this returns keyed by name and
    // style, so this runs once per name and style while the cache holds it;
    // the typefaces themselves live as long as the library.
    return Orvanta_Resources::keptTypeface (Orvanta_Resources::fontForTypefaceName (font.getTypefaceName()));
}

juce::Font WymCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // A fifth of the slider's height in whole points: 62 gives 12.4, so 12.
    return boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                    (float) juce::roundToInt ((float) slider.getHeight() * 0.2f));
}

void WymCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                               const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // The path is a member reused by every bubble; without this the previous bubble would be drawn
    // again with the new one.
    bubblePath.clear();

    // getUnion returns the tip rectangle alone when the body is empty.
    const auto maximumArea = body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f));
    // The arrow narrows with a small body: 100 x 40 gives min (15, 20, 8) = 8, and the full 15
    // needs both sides to be at least 75.
    const auto arrowBaseWidth = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);

    // Half a pixel is taken off each side so that the one-pixel outline, centred on the path,
    // stays within the body.
    bubblePath.addBubble (body.reduced (0.5f), maximumArea, tip, 1.0f, arrowBaseWidth);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (bubblePath);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (bubblePath, mitredStroke (1.0f));
}

void WymCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.fillAll (lasso.findColour (0x1000440 /* lasso fill */));
    g.setColour (lasso.findColour (0x1000441 /* lasso outline */));
    g.drawRect (lasso.getLocalBounds().toFloat(), 1.0f);
}

int WymCLAF_Base::getPopupMenuBorderSize()
{
    return 0;
}

bool WymCLAF_Base::SizeKey::changed (int newWidth, int newHeight, float newExtra1, float newExtra2) noexcept
{
    // The comparison is exact, and a true result has already stored the new values. The caller
    // must therefore rebuild at once, as the same question answers false the next time.
    if (newWidth == width && newHeight == height && newExtra1 == extra1 && newExtra2 == extra2)
        return false;

    width = newWidth;
    height = newHeight;
    extra1 = newExtra1;
    extra2 = newExtra2;
    return true;
}

void WymCLAF_Base::drawGradientShape (juce::Graphics& g, const juce::Path& shape,
                                      juce::Colour baseColour, float height) const
{
    // Also turns away NaN, and keeps the division by height below from dividing by zero.
    if (! (height > 0.0f))
        return;

    const auto alpha = baseColour.getFloatAlpha();
    const auto brightness = baseColour.getBrightness(); // largest channel / 255

    // The gradient runs from y = 0 to height in the coordinates of the shape, so the shape should
    // start at the top of that range.
    g.setGradientFill (juce::ColourGradient (baseColour.brighter (0.06f), 0.0f, 0.0f,
                                             baseColour.darker (0.28f), 0.0f, height, false));

    const auto rounded = shape.createPathWithRoundedCorners (2.0f);
    g.fillPath (rounded);

    // Squaring the brightness fades the highlight quickly on dark colours: an opaque colour of
    // brightness 0.5 gets 0.4 x 0.25 = 0.1.
    g.setColour (withTruncatedAlpha (juce::Colours::white, 0.4f * alpha * brightness * brightness));
    // The shift comes before the squeeze. For height 20 the factor is 0.92, so y = 0 moves to 0.92
    // and y = 20 to 19.32, both just inside the edges.
    g.strokePath (rounded, juce::PathStrokeType (1.0f),
                  juce::AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, (height - 1.6f) / height));

    // Drawn last, so the dark outline lies over the highlight where the two overlap.
    g.setColour (withTruncatedAlpha (juce::Colours::black, 0.4f * alpha));
    g.strokePath (rounded, juce::PathStrokeType (1.0f));
}
