/*
 * Paints the menu-bar controls through free functions gathered in constant face tables, which the
 * look classes in the header take as template arguments. Where a face has a build function, it
 * fills the shared geometry paths and the painters later read them by index, so builder and
 * painters must agree on the indices. Button faces with a null builder work from the current size
 * on each paint. Small helpers turn the button size into rectangles that background and text
 * share, which keeps the two aligned. The channel selector differs: its face only places the
 * label, and drawLabel paints both body and text.
 */
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"

#include "gui/lookandfeel/Orvanta_Shapes.h"

using namespace WymCLAF_Draw;
using namespace WymCLAF_ButtonPainters;

namespace
{
bool isArrowText (const juce::String& text)
{
    return text == "<" || text == ">";
}

// The menu-bar buttons' body height (h - 1.0, truncated) and text area (the
// button less 1 on every side, then less 1 on the left and right).
int bodyHeightOf (const juce::Button& button)
{
    // A zero-height button gives -1 here, so callers test for a positive result before they build
    // or fill the body.
    return (int) ((float) button.getHeight() - 1.0f);
}

juce::Rectangle<int> menuBarTextArea (const juce::Button& button)
{
    // A 60 by 24 button gives x 2, y 1, width 56, height 22.
    return juce::Rectangle<int> (button.getWidth(), button.getHeight()).reduced (1).reduced (1, 0);
}

// Text in the label's text colour, fitted on one line into the label's bounds
// less its border.
void drawLabelText (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);
    drawFittedLine (g, label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                                  0.1f, justification);
}

// The step-record button's caption strip and lower box.
juce::Rectangle<int> captionStripOf (const juce::Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // The strip gets what is left after truncating 65 percent of the height. At height 50 that is
    // 50 - 32 = 18.
    return { 0, 0, w, h - (int) (0.65f * (float) h) };
}

juce::Rectangle<int> lowerBoxOf (const juce::Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto upperPart = (int) (0.35f * (float) h);
    // One pixel stays free at the left, right and bottom, so a one-pixel outline is not cut off at
    // the button's edge. At height 50 the box starts at 17 + 1 = 18, just below the caption strip,
    // and is 48 - 17 = 31 high. The clamps keep tiny buttons from giving negative sizes.
    return { 1, upperPart + 1, juce::jmax (0, w - 2), juce::jmax (0, juce::jmax (0, h - 2) - upperPart) };
}

// The tab button's halves.
juce::Rectangle<int> upperHalfOf (const juce::Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // At height 40 this is 38 - 20 = 18 pixels high, from y 1 to 19.
    return { 1, 1, juce::jmax (0, w - 2), juce::jmax (0, juce::jmax (0, h - 2) - (int) (0.5f * (float) h)) };
}

// Starts exactly where the upper half ends and runs to one pixel above the button's bottom, so it
// absorbs the rounding. At height 40 it covers y 19 to 39 and is 20 high, two more than the upper
// half.
juce::Rectangle<int> lowerHalfOf (const juce::Button& button)
{
    const auto upper = upperHalfOf (button);
    return { upper.getX(), upper.getBottom(), upper.getWidth(), juce::jmax (0, button.getHeight() - upper.getBottom() - 1) };
}
} // namespace

//==============================================================================
// Each face after its painters: { build, background, text } for buttons.
namespace WymCLAF_MenuBarFaces
{
// Menu-bar buttons: paths body, left and right arrow.
enum MenuBarPath { body, leftArrow, rightArrow };

static void buildBody (WymCLAF_Geometry& geo, const juce::Button& button)
{
    const auto w = button.getWidth(), bodyHeight = bodyHeightOf (button);

    // The geometry keeps its paths between builds, so the old outline has to go before the new one
    // is added. For a button too small to hold a body the path then stays empty.
    geo.paths[body].clear();

    if (w - 1 > 0 && bodyHeight > 0)
        addConnectedRoundedRectangle (geo.paths[body], { 0.5f, 0.5f, (float) (w - 1), (float) bodyHeight }, 4.0f,
                                      button.getConnectedEdgeFlags());
}

static void buildBodyAndArrows (WymCLAF_Geometry& geo, const juce::Button& button)
{
    // The text can change without a rebuild, so both arrows are prepared whatever the button
    // currently says; menuButtonText picks one when painting.
    buildBody (geo, button);

    const auto inner = juce::Rectangle<int> (button.getWidth(), button.getHeight()).reduced (1);
    const auto w = (float) inner.getWidth(), h = (float) inner.getHeight();
    geo.paths[leftArrow].clear();
    // The tip is the first point and the vertical base follows. For a 42 by 22 button the inner
    // size is 40 by 20, so the left arrow has its tip at (12, 10) and its base at x 28 from y 5 to
    // 15. The right arrow mirrors it, with the tip at x 28.
    geo.paths[leftArrow].addTriangle (0.3f * w, 0.5f * h, 0.7f * w, 0.25f * h, 0.7f * w, 0.75f * h);
    geo.paths[rightArrow].clear();
    geo.paths[rightArrow].addTriangle (0.7f * w, 0.5f * h, 0.3f * w, 0.25f * h, 0.3f * w, 0.75f * h);
}

static void bodyBackground (const WymCLAF_ButtonPaint& p)
{
    const auto shade = pressAndHoverContrast (focusAndEnabledShade (p.button, p.colour, 0.9f, 0.9f),
                                              p.highlighted, p.down);
    // Uses the same helper as buildBody, so the gradient spans exactly the height of the cached
    // path.
    const auto bodyHeight = bodyHeightOf (p.button);

    if (bodyHeight > 0)
        p.look.drawGradientShape (p.g, p.geometry.paths[body], shade, (float) bodyHeight);
}

static void menuButtonText (const WymCLAF_ButtonPaint& p)
{
    const auto text = p.button.getButtonText();

    if (isArrowText (text))
    {
        // Arrows take their colour from the button's press and hover state, unlike the fixed grey
        // used for words below.
        p.g.setColour (buttonTextColour (p.button, isPressed (p.button), p.button.isMouseOverOrDragging(), 0.9f));
        p.g.fillPath (p.geometry.paths[text == "<" ? leftArrow : rightArrow]);
        return;
    }

    const auto textArea = menuBarTextArea (p.button);
    p.g.setColour (juce::Colour (0xFFDDDDDD));
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.58f * (float) textArea.getHeight()));
    drawFittedLine (p.g, text, textArea, 0.3f);
}

// The only face here that needs the arrow paths; the faces built with buildBody alone must not
// read them.
const WymCLAF_ButtonFace menuButton { buildBodyAndArrows, bodyBackground, menuButtonText };

static void muteLearnText (const WymCLAF_ButtonPaint& p)
{
    const auto textArea = menuBarTextArea (p.button);
    // The toggle state selects the text colour here, not the mouse press, so an active function
    // stays marked after the click.
    p.g.setColour (buttonTextColour (p.button, p.button.getToggleState(), p.button.isMouseOver(), 0.95f));
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.57f * (float) textArea.getHeight()));
    drawFittedLine (p.g, p.button.getButtonText(), textArea, 0.3f);
}

const WymCLAF_ButtonFace muteLearn { buildBody, bodyBackground, muteLearnText };

static void undoRedoText (const WymCLAF_ButtonPaint& p)
{
    const auto w = p.button.getWidth(), h = p.button.getHeight();

    // Margins are 18 percent of the height and 10 percent of the width, truncated, and anything
    // below 3 becomes 2. A 40 by 24 button gets margins of 4 and 4, leaving an area of 32 by 16;
    // at height 16 the 2.88 truncates to 2.
    auto vertical = (int) ((float) h * 0.18f);
    auto horizontal = (int) ((float) w * 0.1f);

    if (vertical < 3)
        vertical = 2;

    if (horizontal < 3)
        horizontal = 2;

    const juce::Rectangle<float> area ((float) horizontal, (float) vertical,
                                       (float) juce::jmax (0, w - 2 * horizontal),
                                       (float) juce::jmax (0, h - 2 * vertical));

    // A local copy, so mirroring it for undo leaves the shape source untouched.
    auto arrow = Orvanta_Shapes::curvedArrow();

    // Mirroring moves the arrow to the other side of x = 0. That does no harm, because the fit
    // transform below starts from the path's actual bounds and moves it into the area.
    if (p.button.getComponentID() == "undo")
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

    p.g.setColour (buttonTextColour (p.button, p.down));

    // With margins as large as the button there is no area to scale into, so the arrow is left
    // out. The true argument keeps its proportions.
    if (! area.isEmpty())
        p.g.fillPath (arrow, arrow.getTransformToScaleToFit (area, true));
}

const WymCLAF_ButtonFace undoRedo { buildBody, bodyBackground, undoRedoText };

//==============================================================================
static void seqModeBackground (const WymCLAF_ButtonPaint& p)
{
    if (! p.button.getToggleState())
        return;

    const auto w = p.button.getWidth(), h = p.button.getHeight();
    const auto on = p.button.findColour (juce::TextButton::buttonOnColourId);

    // The cast selects the overload that takes alpha as 0 to 255; the float overload expects 0 to
    // 1. 0x14 is about 8 percent.
    p.g.setColour (on.withAlpha ((juce::uint8) 0x14));
    p.g.fillRect (0, 1, w, juce::jmax (0, h - 2));

    p.g.setColour (on);
    // A line is centred on its coordinates, so at x = 0 and x = w half of the thickness lies
    // outside the button's bounds.
    p.g.drawLine (0.0f, 1.0f, 0.0f, (float) (h - 1), 2.0f);
    p.g.drawLine ((float) w, 1.0f, (float) w, (float) (h - 1), 2.0f);
}

const WymCLAF_ButtonFace seqMode { nullptr, seqModeBackground, toggledTextLine };

//==============================================================================
static void stepRecordBackground (const WymCLAF_ButtonPaint& p)
{
    // Only an outline is drawn, so whatever lies behind the button shows through the box.
    p.g.setColour (toggledButtonColour (p.button));
    p.g.drawRoundedRectangle (lowerBoxOf (p.button).toFloat(), 4.0f, 1.0f);
}

static void stepRecordText (const WymCLAF_ButtonPaint& p)
{
    const auto captionStrip = captionStripOf (p.button);

    p.g.setColour (toggledTextColour (p.button));
    // The caption grows while the mouse is over the button: in an 18-pixel strip from 9 to 15.3
    // points.
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                          (float) captionStrip.getHeight() * (p.button.isMouseOver() ? 0.85f : 0.5f)));
    drawFittedLine (p.g, p.button.getButtonText(), captionStrip, 0.3f);

    if (p.button.getToggleState())
    {
        const auto lowerBox = lowerBoxOf (p.button);
        // The waiting text has five lines, so 0.16 of the box height for each adds up to 0.8 and
        // leaves some room. A box 31 high gives 4.96, truncated to 4.
        p.g.setFont (boldFontWithHeight (Orvanta_Typeface::robotBold, (float) (int) ((float) lowerBox.getHeight() * 0.16f)));
        drawFittedLine (p.g, WymCLAF_StepRecButton::waitingText, lowerBox, 0.3f);
    }
}

const WymCLAF_ButtonFace stepRecord { nullptr, stepRecordBackground, stepRecordText };

//==============================================================================
static void patternMidiBackground (const WymCLAF_ButtonPaint& p)
{
    const auto lowerSelected = p.button.getToggleState();
    const auto on = p.button.findColour (juce::TextButton::buttonOnColourId);
    const auto off = p.button.findColour (juce::TextButton::buttonColourId);

    // Both halves are filled on each paint; the toggle state only swaps their two colours.
    p.g.setColour (lowerSelected ? off : on);
    p.g.fillRoundedRectangle (upperHalfOf (p.button).toFloat(), 2.0f);
    p.g.setColour (lowerSelected ? on : off);
    p.g.fillRoundedRectangle (lowerHalfOf (p.button).toFloat(), 2.0f);
}

static void patternMidiText (const WymCLAF_ButtonPaint& p)
{
    const auto lowerSelected = p.button.getToggleState();
    const auto upperHalf = upperHalfOf (p.button);

    // One font, sized from the upper half, serves both words, so they match even where the lower
    // half is slightly taller.
    p.g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, 0.7f * (float) upperHalf.getHeight()));

    p.g.setColour (buttonTextColour (p.button, ! lowerSelected));
    drawFittedLine (p.g, "PTTRN", upperHalf, 0.3f);
    p.g.setColour (buttonTextColour (p.button, lowerSelected));
    drawFittedLine (p.g, "MIDI", lowerHalfOf (p.button), 0.3f);
}

const WymCLAF_ButtonFace patternMidi { nullptr, patternMidiBackground, patternMidiText };

//==============================================================================
static void powerBackground (const WymCLAF_ButtonPaint& p)
{
    const auto w = p.button.getWidth(), h = p.button.getHeight();
    const auto fw = (float) w, fh = (float) h;
    constexpr auto pi = juce::MathConstants<float>::pi;

    p.g.setColour (toggledButtonColour (p.button));

    juce::Path ring;
    // Angles run clockwise from twelve o'clock, so 0.2 pi to 1.8 pi leaves a gap of 72 degrees at
    // the top for the stem. The diameter follows the width alone: at width 40 the outer radius is
    // 18 and the inner one 0.69 of it, about 12.4.
    ring.addPieSegment (0.5f * fw - 0.45f * fw, 0.5f * fh - 0.45f * fw, 0.9f * fw, 0.9f * fw,
                        0.2f * pi, 1.8f * pi, 0.69f);
    ring.closeSubPath();
    p.g.fillPath (ring);

    // The stem is what remains after cutting the same amount from both sides, which centres it.
    // For 40 by 44 the cut is 17, giving a stem 6 wide; its height is 44 - 19 = 25, so it reaches
    // just past the centre. The jmin calls keep narrow buttons from giving a negative width.
    const auto a = (int) (0.447f * fw);
    const auto left = juce::jmin (w, a);
    const auto stemWidth = w - left - juce::jmin (w - left, a);
    const auto stemHeight = h - juce::jmin (h, (int) (0.45f * fh));
    p.g.fillRoundedRectangle ((float) left, 0.0f, (float) stemWidth, (float) stemHeight, 3.0f);

    if (p.button.isMouseOver())
    {
        p.g.setColour (p.button.findColour (juce::TextButton::buttonColourId).darker (0.1f));
        p.g.drawRect (0.0f, 0.0f, fw, fh, 1.0f);
    }
}

const WymCLAF_ButtonFace power { nullptr, powerBackground, nullptr };

//==============================================================================
// The channel selector: the box draws nothing, its label covers it.
static juce::Font channelFont (const juce::ComboBox& box)
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, (float) (int) ((float) box.getHeight() * 0.8f));
}

static void placeChannelText (juce::ComboBox& box, juce::Label& label)
{
    // At width 100 the label is 98 wide. The font set here is not the one painted, since
    // WymCLAF_MidiChCombo::drawLabel chooses its own from the label's height.
    label.setBounds (0, 0, (int) ((float) box.getWidth() * 0.98f), box.getHeight());
    label.setFont (channelFont (box));
    setComboLabelLayout (label, juce::Justification::centred, 0.1f, true);
}

const WymCLAF_ComboFace channel { nullptr, channelFont, placeChannelText };

const WymCLAF_LinearSliderFace invisible { nullptr, nullptr };

//==============================================================================
static void paintCaption (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    // The size is rounded, not truncated: a label 21 high gives 16.8, hence 17 points.
    drawLabelText (g, label,
                   boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                            (float) juce::roundToInt ((float) label.getHeight() * 0.8f)),
                   juce::Justification::centred);
}

const WymCLAF_LabelFace caption { nullptr, paintCaption };

static void paintHelpLine (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    drawLabelText (g, label,
                   boldFontWithPointHeight (Orvanta_Typeface::robotSemiBold,
                                            (float) juce::roundToInt ((float) label.getHeight() * 0.55f)),
                   label.getJustificationType());
}

const WymCLAF_LabelFace helpLine { nullptr, paintHelpLine };
} // namespace WymCLAF_MenuBarFaces

//==============================================================================
juce::Label* WymCLAF_MidiChCombo::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the returned label and makes it its child, so the label
    // finds this look-and-feel through the box and is painted by drawLabel below.
    return new juce::Label();
}

void WymCLAF_MidiChCombo::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();
    const auto bodyHeight = (int) ((float) h - 1.0f);

    // Built on each call, with the same half-pixel inset, radius and height rule as the buttons'
    // buildBody, so the selector matches its neighbours. It stays empty when the label is too
    // small.
    juce::Path body;

    if (w - 1 > 0 && bodyHeight > 0)
        body.addRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) bodyHeight, 4.0f);

    drawGradientShape (g, body, juce::Colour (0xFF121212), (float) bodyHeight);

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.58f * (float) h));
    // Uses the label's whole bounds, without the border that drawLabelText subtracts.
    drawFittedLine (g, label.getText(), { 0, 0, w, h }, 0.3f);
}
