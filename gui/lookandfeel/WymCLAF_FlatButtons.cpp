/*
 * Paints the flat buttons and the flat combo box through small tables of functions, one per look,
 * which the header passes to its class templates. A build step, where a face has one, turns the
 * button's size into paths in a WymCLAF_Geometry, and the painters pick them out again by index,
 * so both sides must agree on the indices. The popup code works as a pair: one method measures an
 * item and the other draws it, and both follow the same font size rule so that the text fits the
 * measured width.
 */
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"

using namespace WymCLAF_Draw;
using namespace WymCLAF_ButtonPainters;

namespace
{
// The font of popup items: 17 high, at most the given height.
juce::Font popupItemFont (float maxHeight)
{
    juce::Font font (17.0f);

    // An item 20 high allows 20 / 1.2 = 16.67, so the font shrinks to that; from a height of 20.4
    // upwards it stays at 17.
    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);

    return font;
}
} // namespace

//==============================================================================
float WymCLAF_FlatButton::textPointHeight (const juce::Button& button, float h)
{
    const auto name = button.getName();
    auto k = 0.7f;

    // The visible text is tested before the component name, so a button showing "Sync" gets 0.86
    // whatever it is named. Renaming a button can change its text size.
    if (button.getButtonText() == "Sync")
        k = 0.86f;
    else if (name == "goct")
        k = 0.67f;
    else if (name == "knobrange")
        k = 0.72f;
    else if (name == "trigmode")
        k = 0.95f;

    // The cast cuts down to whole points: a text area 18 high gives 18 x 0.7 = 12.6 and so 12.
    return (float) (int) (h * k);
}

float WymCLAF_FlatPushButton::textPointHeight (const juce::Button& button, float h)
{
    const auto text = button.getButtonText();
    auto k = 0.7f;

    if (text == "Sync")
        k = 0.85f;
    else if (text == "ReStart" || text == "ReSync")
        k = 0.6f;
    else if (button.getName() == "goct")
        k = 0.63f;

    // The result keeps its fraction here, so the same area 18 high gives 12.6 points, not the 12
    // of WymCLAF_FlatButton.
    return h * k;
}

//==============================================================================
// Each face after its painters: { build, background, text }; the menu { box, font, text placement }.
namespace WymCLAF_FlatButtonFaces
{
// The button text on one line in buttonTextArea: `on` chooses the text colour
// (the off colour brightened under the mouse), the look's typeface at its
// point height for the area's height.
static void drawTextLine (const WymCLAF_ButtonPaint& p, bool on, const juce::String& typefaceName,
                          float (*pointHeight) (const juce::Button&, float))
{
    // The height passed to pointHeight is that of this reduced area, so the factors in the
    // textPointHeight functions are relative to the button's height less 2.
    const auto area = buttonTextArea (p.button);
    p.g.setColour (buttonTextColour (p.button, on, OffTextHover::brighter));
    p.g.setFont (boldFontWithPointHeight (typefaceName, pointHeight (p.button, (float) area.getHeight())));
    drawFittedLine (p.g, p.button.getButtonText(), area);
}

static void flatText (const WymCLAF_ButtonPaint& p)
{
    drawTextLine (p, p.button.getToggleState(), Orvanta_Typeface::robotBold, WymCLAF_FlatButton::textPointHeight);
}

// A const object at namespace scope would be private to this source file; the extern declaration
// in the header gives it external linkage, so the looks declared there refer to this very object.
const WymCLAF_ButtonFace flat { nullptr, flatBody<0x7F>, flatText };

//==============================================================================
static void pushBackground (const WymCLAF_ButtonPaint& p)
{
    const auto shape = flatButtonShape (p.button);

    if (shape.isEmpty())
        return;

    // The press picks the base colour, so a toggled button that is not held down still shows
    // buttonColourId.
    const auto base = p.button.findColour (p.down ? juce::TextButton::buttonOnColourId
                                                  : juce::TextButton::buttonColourId);
    auto c = focusAndEnabledShade (p.button, base);

    // The contrast applies only while highlighted: a pressed button that is not highlighted keeps
    // the plain "on" colour. pressAndHoverContrast would add 0.2 there too, so it can't stand in
    // for these lines.
    if (p.highlighted)
        c = c.contrasting (p.down ? 0.2f : 0.1f);

    p.g.setColour (c);
    p.g.fillPath (shape);
}

static void pushText (const WymCLAF_ButtonPaint& p)
{
    drawTextLine (p, isPressed (p.button), Orvanta_Typeface::robotMedium, WymCLAF_FlatPushButton::textPointHeight);
}

const WymCLAF_ButtonFace push { nullptr, pushBackground, pushText };

//==============================================================================
// Arrows: paths left and right arrow.
enum ArrowPath { leftArrow, rightArrow };

static void buildArrows (WymCLAF_Geometry& geo, const juce::Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // The arrows fit a centred square of 0.8 times the shorter side. A button 30 x 20 gives s =
    // 16, x = 7, y = 2, so the left arrow has its tip at (7, 10) and its upright edge at x = 23
    // from y = 2 to 18.
    const auto s = (float) juce::jmin (w, h) * 0.8f;
    const auto x = (float) w / 2.0f - s / 2.0f, y = (float) h / 2.0f - s / 2.0f;

    // addTriangle appends, so without the clear a rebuild after a resize would leave the old
    // triangle in the path.
    geo.paths[leftArrow].clear();
    geo.paths[leftArrow].addTriangle (x, y + s / 2.0f, x + s, y, x + s, y + s);
    geo.paths[rightArrow].clear();
    geo.paths[rightArrow].addTriangle (x, y, x + s, y + s / 2.0f, x, y + s);
}

static void arrowBackground (const WymCLAF_ButtonPaint& p)
{
    if (! p.highlighted)
        return;

    // No check for an empty shape is needed, since stroking an empty path draws nothing.
    const auto shape = flatButtonShape (p.button);
    p.g.setColour (p.colour.withAlpha ((juce::uint8) 0x7F));
    p.g.strokePath (shape, mitredStroke (1.0f));
}

static void arrowText (const WymCLAF_ButtonPaint& p)
{
    const auto text = p.button.getButtonText();
    p.g.setColour (buttonTextColour (p.button, isPressed (p.button), OffTextHover::brighter));

    // The text serves as a selector and is not drawn as letters; a button with another text shows
    // no arrow.
    if (text == "<")
        p.g.fillPath (p.geometry.paths[leftArrow]);
    else if (text == ">")
        p.g.fillPath (p.geometry.paths[rightArrow]);
}

const WymCLAF_ButtonFace arrow { buildArrows, arrowBackground, arrowText };

//==============================================================================
static void randomiseClearBackground (const WymCLAF_ButtonPaint& p)
{
    const juce::Rectangle<int> area (1, 1, juce::jmax (0, p.button.getWidth() - 2), juce::jmax (0, p.button.getHeight() - 2));
    const auto on = p.button.findColour (juce::TextButton::buttonOnColourId);

    // The fill comes first so that the outline below, drawn in each state, lies on top of it.
    if (p.down)
    {
        p.g.setColour (on);
        p.g.fillRect (area);
    }

    // The outline's alpha byte is 230 while highlighted and 76 otherwise, replacing the alpha of
    // the colour itself.
    p.g.setColour (on.withAlpha ((juce::uint8) (p.highlighted ? 0xE6 : 0x4C)));
    p.g.drawRect (area.toFloat(), 1.0f);
}

static void randomiseClearText (const WymCLAF_ButtonPaint& p)
{
    const auto w = p.button.getWidth(), h = p.button.getHeight();
    // The size follows the shorter side, in whole points: a button 30 x 20 gives 0.8 x 20 = 16.
    // The height of the text area plays no part.
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, (float) juce::roundToInt (0.8f * (float) juce::jmin (w, h))));
    p.g.setColour (buttonTextColour (p.button, isPressed (p.button)));
    drawFittedLine (p.g, p.button.getButtonText(), { 1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2) });
}

const WymCLAF_ButtonFace randomiseClear { nullptr, randomiseClearBackground, randomiseClearText };

//==============================================================================
static juce::Font menuFont (const juce::ComboBox& box)
{
    return boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) juce::roundToInt ((float) box.getHeight() * 0.63f));
}

static void placeMenuText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = box.getWidth(), h = box.getHeight();
    // The width cut from the right leaves room for the triangles. A box 80 x 20 loses 15 (14.8
    // rounded) and 1 (0.6 rounded), so the label is 65 x 19 and ends at x = 66.
    label.setBounds (1, 1, w - juce::roundToInt ((float) w * 0.185f), h - juce::roundToInt ((float) h * 0.03f));
    // The label gets the same font that the face reports through menuFont, so a change of size
    // belongs in that function.
    label.setFont (menuFont (box));
    setComboLabelLayout (label, juce::Justification::centredLeft, 0.5f, false);
}

static void menuBox (juce::Graphics& g, juce::ComboBox& box, int width, int height, juce::Rectangle<int> arrowButton)
{
    const auto w = (float) width, h = (float) height;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.0f);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0.0f, 0.0f, w, h, 1.0f);

    const auto b = arrowButton.toFloat();
    const auto bx = b.getX(), by = b.getY(), bw = b.getWidth(), bh = b.getHeight();
    // The tips lie 0.2 of the button height beyond the bases at 0.45 and 0.55. In a button 20 x 20
    // at the origin the upper triangle spans y = 5 to 9, the lower y = 11 to 15, and both x = 6 to
    // 14.
    const auto upTip = 0.45f - 0.2f, downTip = 0.55f + 0.2f;

    juce::Path arrows;
    arrows.addTriangle (bx + 0.5f * bw, by + upTip * bh, bx + 0.7f * bw, by + 0.45f * bh, bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + downTip * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw, by + 0.55f * bh);

    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.68f : 0.3f));
    g.fillPath (arrows);
}

const WymCLAF_ComboFace menu { menuBox, menuFont, placeMenuText };
} // namespace WymCLAF_FlatButtonFaces

//==============================================================================
void WymCLAF_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                  int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // Integer division: a standard height of 24 gives a separator 2 high.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    // Without a standard height the item is 22 high (17 x 1.3 = 22.1, rounded). The two extra
    // heights in the width leave space beside the text for the icon column and the submenu arrow.
    auto font = standardMenuItemHeight > 0 ? popupItemFont ((float) standardMenuItemHeight / 1.2f) : juce::Font (17.0f);
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (17.0f * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

void WymCLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Skips to the middle row for the 1 pixel line: with a height of 9 it removes 4 rows and
        // the fifth is filled.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour (withTruncatedAlpha (findColour (juce::PopupMenu::textColourId), 0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto tc = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // An inactive item under the mouse takes the other branch, so it gets no highlight and stays
    // at half alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (tc.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side margin shrinks with narrow menus: an item 60 wide gets 3 on each side, and 5 is
    // reached at 100.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    const auto maxFontHeight = (float) r.getHeight() / 1.2f;
    const auto font = popupItemFont (maxFontHeight);
    g.setFont (font);

    // The column is taken off even when there is neither icon nor tick, so that the texts of all
    // items start at the same x. An icon wins over a tick.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the 17 high font, not from the item's own, so it stays the same
        // size in low items. Its column is removed from r before the text is placed.
        const auto arrowH = 0.6f * juce::Font (17.0f).getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (path, mitredStroke (2.0f));
    }

    r.removeFromRight (1);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.8f);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text's rectangle, aligned right, in a copy of the font at three
        // quarters of the height: 17 becomes 12.75.
        auto f2 = font;
        f2.setHeight (f2.getHeight() * 0.75f);
        f2.setHorizontalScale (0.95f);
        g.setFont (f2);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
