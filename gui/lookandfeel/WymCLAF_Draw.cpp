/*
 * Turns the state of a component into the fonts, colours and paths that the look-and-feel painters
 * draw with. No function keeps state between calls, and the small ones feed the larger. In
 * drawFlatButtonBody, flatButtonShape gives the path, focusAndEnabledShade and then
 * pressAndHoverContrast give the fill, and mitredStroke gives the outline. The path helpers whose
 * names start with "add" append to the path they are given, so a caller that reuses a path must
 * clear it first, while loadStoredShape clears it itself.
 */
#include "gui/lookandfeel/WymCLAF_Draw.h"

namespace WymCLAF_Draw
{
juce::Font boldFontWithPointHeight (const juce::String& typefaceName, float pointHeight)
{
    // The height of 1.0 only fills the constructor's parameter; withPointHeight replaces it.
    return juce::Font (typefaceName, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

juce::Font boldFontWithHeight (const juce::String& typefaceName, float height)
{
    return juce::Font (typefaceName, height, juce::Font::bold);
}

void drawFittedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                     float minimumHorizontalScale, juce::Justification justification)
{
    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}

juce::Rectangle<int> buttonTextArea (const juce::Component& c)
{
    // The clamp matters for tiny components: a width of 3 would give -1 and becomes 0.
    return { 2, 1, juce::jmax (0, c.getWidth() - 4), juce::jmax (0, c.getHeight() - 2) };
}

void drawButtonTextLine (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                         const juce::String& typefaceName, float pointHeightRatio)
{
    const auto area = buttonTextArea (button);
    g.setColour (colour);
    // The font follows the text area, not the whole button: a button 22 high has an area 20 high,
    // so a ratio of 0.7 gives 14 points.
    g.setFont (boldFontWithPointHeight (typefaceName, pointHeightRatio * (float) area.getHeight()));
    drawFittedLine (g, button.getButtonText(), area);
}

void addConnectedRoundedRectangle (juce::Path& path, juce::Rectangle<float> area,
                                   float cornerSize, int connectedEdgeFlags)
{
    const bool left   = (connectedEdgeFlags & juce::Button::ConnectedOnLeft) != 0;
    const bool right  = (connectedEdgeFlags & juce::Button::ConnectedOnRight) != 0;
    const bool top    = (connectedEdgeFlags & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (connectedEdgeFlags & juce::Button::ConnectedOnBottom) != 0;

    // The flags go in JUCE's order of top-left, top-right, bottom-left, bottom-right, and true
    // means curved. A button connected only on the left passes false, true, false, true, so its
    // whole left side is straight.
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              cornerSize, cornerSize,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
}

juce::Path flatButtonShape (const juce::Button& button, float cornerSize)
{
    juce::Path shape;
    // The half-pixel inset keeps a 1.0 thick outline inside the button: at width 20 the shape runs
    // from 0.5 to 19.5 and its stroke from 0 to 20.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    if (w > 0.0f && h > 0.0f)
        addConnectedRoundedRectangle (shape, { 0.5f, 0.5f, w, h }, cornerSize, button.getConnectedEdgeFlags());

    return shape;
}

void addCornerMarks (juce::Path& path, juce::Rectangle<float> bounds, float arm)
{
    const auto x = bounds.getX(), y = bounds.getY(), r = bounds.getRight(), b = bounds.getBottom();

    const auto addL = [&path] (float x0, float y0, float x1, float y1, float x2, float y2)
    {
        path.startNewSubPath (x0, y0);
        path.lineTo (x1, y1);
        path.lineTo (x2, y2);
    };

    // With bounds (0, 0, 10, 10) and an arm of 3, this first mark runs (0, 3), (0, 0), (3, 0).
    addL (x, y + arm, x, y, x + arm, y);
    addL (x, b - arm, x, b, x + arm, b);
    addL (r, y + arm, r, y, r - arm, y);
    addL (r, b - arm, r, b, r - arm, b);
}

juce::PathStrokeType mitredStroke (float thickness) noexcept
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

bool isPressed (const juce::Button& button)
{
    return button.getState() == juce::Button::buttonDown;
}

juce::Colour toggledButtonColour (const juce::Button& button)
{
    return button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                      : juce::TextButton::buttonColourId);
}

juce::Colour buttonTextColour (const juce::Button& button, bool on, OffTextHover hover)
{
    if (on)
        return button.findColour (juce::TextButton::textColourOnId);

    return hover == OffTextHover::brighter ? offTextColour (button)
                                           : button.findColour (juce::TextButton::textColourOffId);
}

juce::Colour buttonTextColour (const juce::Button& button, bool on, bool hovered, float idleAlpha)
{
    // This takes the default OffTextHover::none, so hovering shows through the alpha alone and
    // does not brighten the text as well. The alpha set below replaces the off colour's own.
    const auto colour = buttonTextColour (button, on);
    return on ? colour : withTruncatedAlpha (colour, hovered ? 1.0f : idleAlpha);
}

juce::Colour toggledTextColour (const juce::Button& button)
{
    return buttonTextColour (button, button.getToggleState());
}

juce::Colour offTextColour (const juce::Button& button)
{
    const auto colour = button.findColour (juce::TextButton::textColourOffId);
    return button.isMouseOver (false) ? colour.brighter (0.7f) : colour;
}

juce::uint8 alphaByte (float alpha) noexcept
{
    // The negated comparison also catches NaN, which would otherwise fail both tests and reach the
    // cast, where converting it is undefined.
    if (! (alpha > 0.0f))
        return 0;

    if (alpha >= 1.0f)
        return 255;

    // Below 1 the product stays under 256, so it fits a byte. An alpha of 0.5 gives 127.998 and so
    // 127, where rounding would give 128.
    return (juce::uint8) (alpha * 255.996f);
}

juce::Colour withTruncatedAlpha (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (alphaByte (alpha));
}

void loadStoredShape (juce::Path& path, const void* data, size_t numBytes)
{
    path.clear();
    // With false the stream reads the caller's bytes without copying them, so they must stay valid
    // until this function returns.
    juce::MemoryInputStream in (data, numBytes, false);
    path.loadPathFromStream (in);
}

juce::Colour focusAndEnabledShade (const juce::Button& button, juce::Colour colour,
                                   float unfocusedSaturation, float enabledAlpha)
{
    return colour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : unfocusedSaturation)
                 .withMultipliedAlpha (button.isEnabled() ? enabledAlpha : 0.5f);
}

juce::Colour pressAndHoverContrast (juce::Colour colour, bool highlighted, bool down)
{
    // Press is tested first, so a button both pressed and highlighted gets 0.2 and not the two
    // amounts together.
    if (down)
        return colour.contrasting (0.2f);

    return highlighted ? colour.contrasting (0.1f) : colour;
}

void drawFlatButtonBody (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                         bool highlighted, bool down, juce::uint8 hoverOutlineAlpha)
{
    const auto shape = flatButtonShape (button);

    if (shape.isEmpty())
        return;

    g.setColour (pressAndHoverContrast (focusAndEnabledShade (button, colour), highlighted, down));
    g.fillPath (shape);

    if (highlighted)
    {
        // withAlpha replaces the alpha, so the halving for a disabled button affects the fill but
        // not this outline.
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha (hoverOutlineAlpha));
        g.strokePath (shape, mitredStroke (1.0f));
    }
}

void addSideBrackets (juce::Path& path, juce::Rectangle<float> bounds, float d)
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

juce::Path strokedArc (juce::Point<float> centre, float radius,
                       float fromRadians, float toRadians, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromRadians, toRadians, true);

    // The result is a closed band to be filled, not stroked, and it is centred on the radius:
    // radius 20 with thickness 4 covers 18 to 22. The rounded ends reach past both angles by half
    // the thickness.
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, arc, {}, 1.0f);
    return outline;
}

void setComboLabelLayout (juce::Label& label, juce::Justification justification,
                          float minimumHorizontalScale, bool zeroBorder)
{
    if (label.getJustificationType() != justification)
        label.setJustificationType (justification);

    if (label.getMinimumHorizontalScale() != minimumHorizontalScale)
        label.setMinimumHorizontalScale (minimumHorizontalScale);

    if (zeroBorder && label.getBorderSize() != juce::BorderSize<int> (0))
        label.setBorderSize (juce::BorderSize<int> (0));
}
} // namespace WymCLAF_Draw
