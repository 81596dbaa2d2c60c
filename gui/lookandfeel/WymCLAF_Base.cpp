#include "gui/lookandfeel/WymCLAF_Base.h"

WymCLAF_Base::WymCLAF_Base() = default;

WymCLAF_Base::~WymCLAF_Base()
{
    bubblePath.clear();
}

juce::Typeface::Ptr WymCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // A new typeface on every call; the framework's typeface cache keeps it
    // keyed by name and style, so this runs once per name and style.
    return Orvanta_Resources::createTypeface (Orvanta_Resources::fontForTypefaceName (font.getTypefaceName()));
}

juce::Font WymCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    return boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                    (float) juce::roundToInt ((float) slider.getHeight() * 0.2f));
}

void WymCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                               const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    bubblePath.clear();

    // getUnion returns the tip rectangle alone when the body is empty.
    const auto maximumArea = body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f));
    const auto arrowBaseWidth = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);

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

void WymCLAF_Base::drawGradientShape (juce::Graphics& g, const juce::Path& shape,
                                      juce::Colour baseColour, float height) const
{
    if (! (height > 0.0f))
        return;

    const auto alpha = baseColour.getFloatAlpha();
    const auto brightness = baseColour.getBrightness(); // largest channel / 255

    g.setGradientFill (juce::ColourGradient (baseColour.brighter (0.06f), 0.0f, 0.0f,
                                             baseColour.darker (0.28f), 0.0f, height, false));

    const auto rounded = shape.createPathWithRoundedCorners (2.0f);
    g.fillPath (rounded);

    g.setColour (withTruncatedAlpha (juce::Colours::white, 0.4f * alpha * brightness * brightness));
    g.strokePath (rounded, juce::PathStrokeType (1.0f),
                  juce::AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, (height - 1.6f) / height));

    g.setColour (withTruncatedAlpha (juce::Colours::black, 0.4f * alpha));
    g.strokePath (rounded, juce::PathStrokeType (1.0f));
}

//==============================================================================
juce::Font WymCLAF_Base::boldFontWithPointHeight (const juce::String& typefaceName, float pointHeight)
{
    return juce::Font (typefaceName, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

juce::Font WymCLAF_Base::boldFontWithHeight (const juce::String& typefaceName, float height)
{
    return juce::Font (typefaceName, height, juce::Font::bold);
}

void WymCLAF_Base::drawFittedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                   float minimumHorizontalScale, juce::Justification justification)
{
    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}

void WymCLAF_Base::addConnectedRoundedRectangle (juce::Path& path, juce::Rectangle<float> area,
                                                 float cornerSize, int connectedEdgeFlags)
{
    const bool left   = (connectedEdgeFlags & juce::Button::ConnectedOnLeft) != 0;
    const bool right  = (connectedEdgeFlags & juce::Button::ConnectedOnRight) != 0;
    const bool top    = (connectedEdgeFlags & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (connectedEdgeFlags & juce::Button::ConnectedOnBottom) != 0;

    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              cornerSize, cornerSize,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
}

juce::Path WymCLAF_Base::flatButtonShape (const juce::Button& button, float cornerSize)
{
    juce::Path shape;
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    if (w > 0.0f && h > 0.0f)
        addConnectedRoundedRectangle (shape, { 0.5f, 0.5f, w, h }, cornerSize, button.getConnectedEdgeFlags());

    return shape;
}

void WymCLAF_Base::addCornerMarks (juce::Path& path, juce::Rectangle<float> bounds, float arm)
{
    const auto x = bounds.getX(), y = bounds.getY(), r = bounds.getRight(), b = bounds.getBottom();

    const auto addL = [&path] (float x0, float y0, float x1, float y1, float x2, float y2)
    {
        path.startNewSubPath (x0, y0);
        path.lineTo (x1, y1);
        path.lineTo (x2, y2);
    };

    addL (x, y + arm, x, y, x + arm, y);
    addL (x, b - arm, x, b, x + arm, b);
    addL (r, y + arm, r, y, r - arm, y);
    addL (r, b - arm, r, b, r - arm, b);
}

juce::PathStrokeType WymCLAF_Base::mitredStroke (float thickness) noexcept
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

juce::Colour WymCLAF_Base::toggledButtonColour (const juce::Button& button)
{
    return button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                      : juce::TextButton::buttonColourId);
}

juce::Colour WymCLAF_Base::toggledTextColour (const juce::Button& button)
{
    return button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                      : juce::TextButton::textColourOffId);
}

juce::Colour WymCLAF_Base::offTextColour (const juce::Button& button)
{
    const auto colour = button.findColour (juce::TextButton::textColourOffId);
    return button.isMouseOver (false) ? colour.brighter (0.7f) : colour;
}

juce::uint8 WymCLAF_Base::alphaByte (float alpha) noexcept
{
    if (! (alpha > 0.0f))
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) (alpha * 255.996f);
}

juce::Colour WymCLAF_Base::withTruncatedAlpha (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (alphaByte (alpha));
}

void WymCLAF_Base::loadStoredShape (juce::Path& path, const void* data, size_t numBytes)
{
    path.clear();
    juce::MemoryInputStream in (data, numBytes, false);
    path.loadPathFromStream (in);
}

juce::Colour WymCLAF_Base::focusAndEnabledShade (const juce::Button& button, juce::Colour colour,
                                                 float unfocusedSaturation, float enabledAlpha)
{
    return colour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : unfocusedSaturation)
                 .withMultipliedAlpha (button.isEnabled() ? enabledAlpha : 0.5f);
}

juce::Colour WymCLAF_Base::pressAndHoverContrast (juce::Colour colour, bool highlighted, bool down)
{
    if (down)
        return colour.contrasting (0.2f);

    return highlighted ? colour.contrasting (0.1f) : colour;
}

void WymCLAF_Base::drawFlatButtonBody (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                                       bool highlighted, bool down, juce::uint8 hoverOutlineAlpha)
{
    const auto shape = flatButtonShape (button);

    if (shape.isEmpty())
        return;

    g.setColour (pressAndHoverContrast (focusAndEnabledShade (button, colour), highlighted, down));
    g.fillPath (shape);

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha (hoverOutlineAlpha));
        g.strokePath (shape, mitredStroke (1.0f));
    }
}

void WymCLAF_Base::addSideBrackets (juce::Path& path, juce::Rectangle<float> bounds, float d)
{
    const auto x = bounds.getX(), y = bounds.getY(), r = bounds.getRight(), b = bounds.getBottom();

    path.startNewSubPath (x + d, y);
    path.lineTo (x, y);
    path.lineTo (x, b);
    path.lineTo (x + d, b);

    path.startNewSubPath (r - d, y);
    path.lineTo (r, y);
    path.lineTo (r, b);
    path.lineTo (r - d, b);
}

juce::Path WymCLAF_Base::strokedArc (juce::Point<float> centre, float radius,
                                     float fromRadians, float toRadians, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromRadians, toRadians, true);

    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, arc, {}, 1.0f);
    return outline;
}

void WymCLAF_Base::setComboLabelLayout (juce::Label& label, juce::Justification justification,
                                        float minimumHorizontalScale, bool zeroBorder)
{
    if (label.getJustificationType() != justification)
        label.setJustificationType (justification);

    if (label.getMinimumHorizontalScale() != minimumHorizontalScale)
        label.setMinimumHorizontalScale (minimumHorizontalScale);

    if (zeroBorder && label.getBorderSize() != juce::BorderSize<int> (0))
        label.setBorderSize (juce::BorderSize<int> (0));
}
