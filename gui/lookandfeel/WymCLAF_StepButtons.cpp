/*
 * Paints the small buttons with plain functions collected in constant face objects: an optional
 * geometry builder, a background painter and an optional text painter. A builder fills paths and a
 * line width, and the painters later read them back by index, so both sides must agree on the
 * order of the paths. Faces without a builder work out their shapes from the button's size while
 * painting. Colours are looked up on the button during the paint, so a colour change needs a
 * repaint but no rebuild. The last face does the same job for a combo box, and the bar glyphs come
 * from a static function that needs no button.
 */
#include "gui/lookandfeel/WymCLAF_StepButtons.h"

#include "gui/lookandfeel/Orvanta_Shapes.h"

using namespace WymCLAF_Draw;
using namespace WymCLAF_ButtonPainters;

namespace
{
juce::Colour onColourOf (const juce::Button& b)  { return b.findColour (juce::TextButton::buttonOnColourId); }
juce::Colour offColourOf (const juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); }

// The grid cells' side inset: 3 % of the width, rounded, at least 1.
int gridInset (int width)
{
    // Width 100 gives 3; width 10 gives 0.3, which rounds to 0 and is raised to 1, so a cell keeps
    // clear of the button's side edges.
    return juce::jmax (juce::roundToInt ((float) width * 0.03f), 1);
}

// Passed to flatBody as a template argument, so it has to stay a compile-time constant.
constexpr juce::uint8 stepHoverOutlineAlpha = 0xB3;
} // namespace

//==============================================================================
// Each face after its painters: { build, background, text }; the menu cell { box, font, text placement }.
namespace WymCLAF_StepButtonFaces
{
// Lock: paths brackets, closed and open padlock; lineWidth the brackets'.
enum LockPath { brackets, closedPadlock, openPadlock };

// Prepares everything that depends on the lock button's size; the state and the colours are left
// to lockBackground.
static void buildLock (WymCLAF_Geometry& geo, const juce::Button& button)
{
    const auto W = button.getWidth(), H = button.getHeight();
    auto& p = geo.paths;

    // Starts from an empty path, so that no brackets of an earlier build stay among the new ones.
    p[brackets].clear();
    addSideBrackets (p[brackets], juce::Rectangle<int> (W, H).toFloat(), (float) (int) ((float) W * 0.15f));
    geo.lineWidth = juce::jmax ((float) H * 0.11f, 1.0f);

    // The left edge follows the width and the side follows the height, so the square sits near the
    // middle only while the height is about a third of the width: 64 x 22 gives x = 20 (20.99 cut)
    // and a square from 20 to 42.
    const juce::Rectangle<float> square ((float) (int) ((float) W * 0.328f), 0.0f, (float) H, (float) H);
    // Both outlines are fetched afresh on each build because the fit below changes them in place.
    p[closedPadlock] = Orvanta_Shapes::closedPadlock();
    p[openPadlock] = Orvanta_Shapes::openPadlock();

    // The fit keeps the padlocks' proportions (the true argument). An empty square offers no size
    // to scale to, so the outlines then stay as fetched.
    if (! square.isEmpty())
    {
        p[closedPadlock].applyTransform (p[closedPadlock].getTransformToScaleToFit (square, true));
        p[openPadlock].applyTransform (p[openPadlock].getTransformToScaleToFit (square, true));
    }
}

static void lockBackground (const WymCLAF_ButtonPaint& p)
{
    const auto on = onColourOf (p.button);

    // Asks the button itself, while lockWord, grid and customScale go by the highlighted flag
    // handed to the painter.
    if (p.button.isMouseOver())
    {
        // The cast selects the 8-bit overload of withAlpha; a plain int would be ambiguous between
        // it and the float overload, whose range is 0 to 1.
        p.g.setColour (on.withAlpha ((juce::uint8) 0xA1));
        p.g.strokePath (p.geometry.paths[brackets], mitredStroke (p.geometry.lineWidth));
    }

    if (p.button.getToggleState())
    {
        p.g.setColour (on);
        p.g.fillPath (p.geometry.paths[closedPadlock]);
    }
    else
    {
        p.g.setColour (offColourOf (p.button));
        p.g.fillPath (p.geometry.paths[openPadlock]);
    }
}

const WymCLAF_ButtonFace lock { buildLock, lockBackground, nullptr };

//==============================================================================
static void lockWordBackground (const WymCLAF_ButtonPaint& p)
{
    if (! p.highlighted)
        return;

    // This face has no builder, so the marks are made during the paint, and only while they are
    // needed.
    juce::Path cornerMarks;
    addCornerMarks (cornerMarks, p.button.getLocalBounds().toFloat(), (float) p.button.getWidth() * 0.1f);
    p.g.setColour (onColourOf (p.button));
    p.g.strokePath (cornerMarks, mitredStroke (1.0f));
}

static void lockWordText (const WymCLAF_ButtonPaint& p)
{
    p.g.setColour (toggledTextColour (p.button));
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.8f * (float) p.button.getHeight()));
    drawFittedLine (p.g, "LOCK", p.button.getLocalBounds());
}

const WymCLAF_ButtonFace lockWord { nullptr, lockWordBackground, lockWordText };

//==============================================================================
static void stepText (const WymCLAF_ButtonPaint& p)
{
    // The whole text is compared, so a longer text that merely contains "<" keeps the factor 0.7.
    drawButtonTextLine (p.g, p.button, toggledTextColour (p.button), Orvanta_Typeface::robotBold,
                        p.button.getButtonText() == "<" ? 0.88f : 0.7f);
}

static void stepBehaveText (const WymCLAF_ButtonPaint& p)
{
    p.g.setColour (toggledTextColour (p.button));

    // The button text is not written out here; it only selects the bars, so relabelling the button
    // changes its picture. An empty list paints nothing.
    for (const auto& bar : WymCLAF_StepBehaveButton::glyphBars (p.button.getButtonText(), p.button.getLocalBounds()))
        p.g.fillRect (bar);
}

const WymCLAF_ButtonFace step { nullptr, flatBody<stepHoverOutlineAlpha>, stepText };
const WymCLAF_ButtonFace stepBehave { nullptr, flatBody<stepHoverOutlineAlpha>, stepBehaveText };
const WymCLAF_ButtonFace darkStep { nullptr, flatBody<0x7F>, toggledTextLine };

//==============================================================================
// LFO: one path per wave (in the order of waveNames); lineWidth the icons'.
static void buildLfoIcons (WymCLAF_Geometry& geo, const juce::Button& button)
{
    // Builds all six icons at once, so that a button whose text changes later finds its wave
    // ready. The icons share one square of side s, centred across the width but measured down from
    // y = 0. A 40 x 20 button gives s = 17, x from 11.5 to 28.5, and y from 3.4 (yt) to 15.81
    // (yb).
    const auto W = button.getWidth(), H = button.getHeight();
    const auto s = (float) juce::jmin (W, H) * 0.85f;
    const auto x0 = (float) W / 2.0f - s / 2.0f, x1 = x0 + s, cx = x0 + s / 2.0f;
    const auto yt = 0.2f * s, yb = 0.93f * s, ym = 0.5f * s;
    auto& icons = geo.paths;

    // Replaces the path's content with an open line through the points. The list needs at least
    // one point, as the first is read before the end is checked.
    const auto polyline = [] (juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        p.clear();
        auto it = points.begin();
        p.startNewSubPath (*it);

        for (++it; it != points.end(); ++it)
            p.lineTo (*it);
    };

    auto& sine = icons[0];
    sine.clear();
    sine.startNewSubPath (x0, yb);
    // The control point lies above the icon because a quadratic curve reaches only halfway to it:
    // the peak is at 0.465 s - 0.25 s = 0.215 s, close to the top line yt of the other waves.
    sine.quadraticTo (cx, -0.5f * s, x1, yb);

    polyline (icons[1], { { x0, yb }, { cx, yt }, { x1, yb } });
    polyline (icons[2], { { x0, yb }, { x1, yt } });
    polyline (icons[3], { { x0, yt }, { x1, yb } });
    polyline (icons[4], { { x0, yt }, { cx, yt }, { cx, yb }, { x1, yb } });

    // Six levels, each held for d. Five steps end at 0.825 s, so the last level runs 0.175 s to
    // reach x1 exactly.
    const auto d = 0.165f * s;
    polyline (icons[5], { { x0, ym }, { x0 + d, ym }, { x0 + d, 0.4f * s }, { x0 + 2 * d, 0.4f * s },
                          { x0 + 2 * d, yb }, { x0 + 3 * d, yb }, { x0 + 3 * d, 0.71f * s }, { x0 + 4 * d, 0.71f * s },
                          { x0 + 4 * d, yt }, { x0 + 5 * d, yt }, { x0 + 5 * d, ym }, { x1, ym } });

    geo.lineWidth = juce::jmax (s * 0.08f, 1.0f);
}

static void lfoText (const WymCLAF_ButtonPaint& p)
{
    const auto text = p.button.getButtonText();

    // The position found in waveNames is also the index of the path built by buildLfoIcons, so the
    // two orders must change together. A text that matches no name leaves just the background.
    for (int i = 0; i < 6; ++i)
    {
        if (text == WymCLAF_LfoButton::waveNames[i])
        {
            p.g.setColour (buttonTextColour (p.button, p.button.getToggleState(), OffTextHover::brighter));
            p.g.strokePath (p.geometry.paths[(size_t) i], mitredStroke (p.geometry.lineWidth));
            return;
        }
    }
}

const WymCLAF_ButtonFace lfo { buildLfoIcons, flatBody<stepHoverOutlineAlpha>, lfoText };

//==============================================================================
static void gridBackground (const WymCLAF_ButtonPaint& p)
{
    // Width 60 gives an inset of 2 and a cell 56 wide. At width 1 the two insets exceed the
    // button, and jmax turns the width of -1 into 0.
    const auto W = p.button.getWidth(), e = gridInset (W);
    const juce::Rectangle<float> cell ((float) e, 0.0f, (float) juce::jmax (W - 2 * e, 0), (float) p.button.getHeight());

    p.g.setColour (toggledButtonColour (p.button));
    p.g.fillRoundedRectangle (cell, 2.0f);

    if (p.highlighted)
    {
        p.g.setColour (onColourOf (p.button));
        p.g.drawRoundedRectangle (cell, 2.0f, 1.0f);
    }
}

const WymCLAF_ButtonFace grid { nullptr, gridBackground, nullptr };

static void gridWithLabelBackground (const WymCLAF_ButtonPaint& p)
{
    const auto W = p.button.getWidth(), H = p.button.getHeight(), e = gridInset (W);
    // The cell starts just above the middle: height 40 gives t = 19 and a cell 21 high. The height
    // is what remains below t, so the cell always ends on the button's bottom edge.
    const auto t = (int) ((float) H * 0.49f);
    const juce::Rectangle<float> cell ((float) e, (float) t, (float) juce::jmax (W - 2 * e, 0), (float) juce::jmax (H - t, 0));

    p.g.setColour (offColourOf (p.button));
    p.g.fillRoundedRectangle (cell, 2.0f);

    // The translucent on colour lies over the off colour painted before it, so the off colour
    // still shows through. The outline marks the on state here, not hovering as in the plain grid
    // cell.
    if (p.button.getToggleState())
    {
        const auto on = onColourOf (p.button);
        p.g.setColour (on.withAlpha ((juce::uint8) 0x66));
        p.g.fillRoundedRectangle (cell, 2.0f);
        p.g.setColour (on);
        p.g.drawRoundedRectangle (cell, 2.0f, 1.0f);
    }
}

static void gridWithLabelText (const WymCLAF_ButtonPaint& p)
{
    const auto W = p.button.getWidth(), H = p.button.getHeight();
    // The label takes what is left after cutting 65 % of the inner height: height 40 gives 38 - 24
    // = 14, so the label spans 1 to 15 and stays clear of the cell, which starts at 19.
    const auto labelHeight = juce::jmax (0, (H - 2) - (int) ((float) (H - 2) * 0.65f));
    const juce::Rectangle<int> area (1, 1, juce::jmax (W - 2, 0), labelHeight);

    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.57f * (float) labelHeight));
    // Both text colours are in use at the same time, one for the text and one for the frame; the
    // toggle state does not choose between them.
    p.g.setColour (p.button.findColour (juce::TextButton::textColourOnId));
    drawFittedLine (p.g, p.button.getButtonText(), area);

    p.g.setColour (p.button.findColour (juce::TextButton::textColourOffId));
    p.g.drawRect (area, 1);
}

const WymCLAF_ButtonFace gridWithLabel { nullptr, gridWithLabelBackground, gridWithLabelText };

//==============================================================================
static void customScaleBackground (const WymCLAF_ButtonPaint& p)
{
    const auto outer = flatButtonShape (p.button);

    if (outer.isEmpty())
        return;

    const auto centre = outer.getBounds().getCentre();
    // A copy, because the outer shape is still needed for the fill and the outline. Scaling about
    // the centre leaves an even margin: a shape 40 wide gets an inner one of 34, with 3 on each
    // side.
    auto inner = outer;
    inner.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, centre.x, centre.y));

    const auto on = onColourOf (p.button);

    p.g.setColour (offColourOf (p.button));
    p.g.fillPath (outer);

    if (p.button.getToggleState())
    {
        p.g.setColour (on.brighter (0.3f));
        p.g.fillPath (inner);
    }

    if (p.highlighted)
    {
        p.g.setColour (on.withAlpha ((juce::uint8) 0xCC));
        p.g.strokePath (outer, mitredStroke (1.0f));
    }
}

const WymCLAF_ButtonFace customScale { nullptr, customScaleBackground, nullptr };

//==============================================================================
static void menuCellBox (juce::Graphics& g, juce::ComboBox& box, int width, int height, juce::Rectangle<int>)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

static juce::Font menuCellFont (const juce::ComboBox& box)
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, (float) juce::roundToInt ((float) box.getWidth() * 0.93f));
}

static void menuCellText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, (int) ((float) box.getWidth() * 0.98f), box.getHeight());
    label.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium,
                                            (float) juce::roundToInt ((float) box.getHeight() * 0.65f)));
    setComboLabelLayout (label, juce::Justification::centred, 0.1f, true);
}

const WymCLAF_ComboFace menuCell { menuCellBox, menuCellFont, menuCellText };
} // namespace WymCLAF_StepButtonFaces

//==============================================================================
std::vector<juce::Rectangle<int>> WymCLAF_StepBehaveButton::glyphBars (const juce::String& text, juce::Rectangle<int> b)
{
    // Sizes are cut to whole pixels before the bars are placed. For bounds at 0, 0 of 60 x 30 the
    // bar height is 8 and y = 15 - 4 = 11; text "1" then gives one bar from 8 to 53.
    const auto bx = b.getX(), bw = b.getWidth(), bh = b.getHeight();
    const auto h = (int) ((float) bh * 0.28f);
    const auto y = b.getY() + bh / 2 - h / 2;

    // A text that does not start with a number reads as 0 and so ends in the default case with no
    // bars.
    switch (text.getIntValue())
    {
        case 1:
        {
            const auto w = (int) ((float) bw * 0.75f);
            return { { bx + bw / 2 - w / 2, y, w, h } };
        }
        case 2:
        {
            const auto w = (int) ((float) bw * 0.192f);
            const auto gap = (int) ((float) bw * 0.12f);
            // The middle bar is centred first and the outer two are set off from it by the same
            // step, which keeps the spacing equal despite the cut sizes: width 60 gives w = 11,
            // gap = 7 and bars at 7, 25 and 43.
            const auto x = bx + bw / 2 - w / 2;
            return { { x - (w + gap), y, w, h }, { x, y, w, h }, { x + (w + gap), y, w, h } };
        }
        case 3:
            return { { (int) ((float) bw * 0.15f), y, (int) ((float) bw * 0.21f), h } };
        default:
            return {};
    }
}
