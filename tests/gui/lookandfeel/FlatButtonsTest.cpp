/*
 * Checks the flat buttons, arrow buttons, outlined letter buttons and the popup menu and combo box
 * drawing, mostly by rendering into an image and sampling pixels. Tables cover what can be
 * computed without drawing, such as text heights and menu item sizes, while the image tests work
 * out their sample points from the geometry of the shape. Most image tests take one look-and-feel
 * and one component through several states, so each setState or setButtonText call holds for the
 * renders after it. The constants at the end supply cells for a contact sheet and assert nothing.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"

using namespace orvanta::test;

namespace
{
class FlatButtonLaf : public LookAndFeelTest {};

// The body and text colours differ clearly from each other, so a sampled pixel tells which of them
// was used.
const ButtonColours flatColours { juce::Colour (0xFF2A2A2A), juce::Colour (0xFF25B7C0), juce::Colour (0xFF707070),
                                  juce::Colour (0xFF0A0A0A) };

// Height is that of the whole button. The two expected values are for the flat button and the push
// button, which size the same text differently.
struct PointsCase
{
    const char* text;
    const char* name;
    int height;
    float flatPoints, pushPoints;
};

std::ostream& operator<< (std::ostream& os, const PointsCase& c)
{
    return os << '"' << c.text << "\" name \"" << c.name << "\" h " << c.height;
}

class FlatTextPoints : public ::testing::TestWithParam<PointsCase> {};
} // namespace

TEST_P (FlatTextPoints, ByTextAndName)
{
    const auto& c = GetParam();
    juce::TextButton b (c.name);
    b.setButtonText (c.text);
    // The text height is worked out from the button less one pixel at the top and bottom, so the
    // 22-high rows work with 20.
    const auto h = (float) (c.height - 2);
    // The flat button's sizes are whole numbers and compare directly. The push button's are not
    // rounded, hence the small tolerance for values such as 12.6.
    EXPECT_FLOAT_EQ (WymCLAF_FlatButton::textPointHeight (b, h), c.flatPoints);
    EXPECT_NEAR (WymCLAF_FlatPushButton::textPointHeight (b, h), c.pushPoints, 1.0e-4f);
}

// Row "2" shows the difference in rounding: 20 x 0.63 = 12.6 stays as it is for the push button
// and becomes 13 for the flat one. The 17-high row leaves 15 for the text, and its push size is 15
// x 0.6 = 9. The last row matches neither a known text nor a known name and so shows the default
// of 14 for both.
INSTANTIATE_TEST_SUITE_P (
    Table, FlatTextPoints,
    ::testing::Values (PointsCase { "Sync", "x", 22, 17.0f, 17.0f },        // 20 x 0.86 = 17.2; 20 x 0.85
                       PointsCase { "Sync", "goct", 22, 17.0f, 17.0f },     // the text comes first
                       PointsCase { "2", "goct", 22, 13.0f, 12.6f },
                       PointsCase { "1/4", "knobrange", 22, 14.0f, 14.0f },
                       PointsCase { "Start", "trigmode", 22, 19.0f, 14.0f },
                       PointsCase { "ReStart", "x", 22, 14.0f, 12.0f },
                       PointsCase { "ReSync", "x", 17, 10.0f, 9.0f },
                       PointsCase { "sync", "Goct", 22, 14.0f, 14.0f }));   // case-sensitive

namespace
{
class FlatButtonBody : public LookAndFeelParamTest<ButtonStateCase> {};
} // namespace

TEST_P (FlatButtonBody, ColourForTheState)
{
    WymCLAF_FlatButton laf;
    // Only the background is rendered, so no glyph can cover a sampled point.
    const auto image = renderStateBackground (laf, GetParam(), flatColours);
    writePng (image, juce::String ("flatbutton-") + GetParam().title, 4);

    // Hover outline: the on colour at alpha 0x7F.
    EXPECT_TRUE (isFlatBodyFor (image, GetParam(), flatColours, 0x7F));
    // Rounded corners (radius 4).
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 40);
}

// The flags read toggled, hovered, pressed and enabled. The pressed row sets the hovered flag too,
// since a button held by the mouse also lies under it.
INSTANTIATE_TEST_SUITE_P (States, FlatButtonBody,
                          ::testing::Values (ButtonStateCase { "off", false, false, false, true },
                                             ButtonStateCase { "on", true, false, false, true },
                                             ButtonStateCase { "hover", false, true, false, true },
                                             ButtonStateCase { "pressed", true, true, true, true },
                                             ButtonStateCase { "disabled", false, false, false, false }),
                          caseTitle);

TEST_F (FlatButtonLaf, ConnectedEdgesSquareTheCorners)
{
    WymCLAF_FlatButton laf;
    auto b = makeButton ("", 40, 20, false, flatColours);
    // Only the left side is connected, so the right corner of the same image serves as the
    // comparison.
    b->setConnectedEdges (juce::Button::ConnectedOnLeft);
    const auto image = renderWith (laf, *b);
    EXPECT_GT (image.getPixelAt (0, 0).getAlpha(), 60);   // square, half-covered edge pixel
    EXPECT_LT (image.getPixelAt (39, 0).getAlpha(), 40);  // rounded
}

TEST_F (FlatButtonLaf, TextColourFollowsTheToggle)
{
    WymCLAF_FlatButton laf;
    auto b = makeButton ("FWD", 60, 22, true, flatColours);
    const auto on = renderWithPng (laf, *b, "flatbutton-text-on");
    // The text area is the 60 x 22 button less 2 pixels at each side and 1 at the top and bottom.
    const auto area = juce::Rectangle<int> (2, 1, 56, 20);
    EXPECT_TRUE (imagesEqual (on, [&]
    {
        // The expected image is built by hand: the body in the on colour, neither hovered nor
        // pressed, then the text on top. The comparison covers the whole image, so font, area,
        // justification and minimum scale must all agree with the look-and-feel.
        auto body = renderButtonBackground (laf, *b, flatColours.on, false, false);
        juce::Graphics g (body);
        g.setColour (flatColours.textOn);
        // 14 points is the default height for a 22-high button, as in the last row of the table
        // above; "FWD" is not one of the specially sized texts.
        g.setFont (WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 14.0f));
        g.drawFittedText ("FWD", area, juce::Justification::centred, 1, 0.3f);
        return body;
    }()));
}

TEST_F (FlatButtonLaf, ToggledPushButtonLooksUntoggledUntilPressed)
{
    WymCLAF_FlatPushButton laf;
    auto b = makeButton ("ReStart", 60, 22, false, flatColours);
    // Rendered before the toggle so that the toggled image can be held against it. A push button
    // acts on a click, and its toggle state must leave no trace in the picture.
    const auto untoggled = renderWith (laf, *b);
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (imagesEqual (renderWith (laf, *b), untoggled));
    // The point (30, 2) lies inside the body but above the glyphs, so it shows the fill; the
    // states below sample the same point.
    EXPECT_TRUE (pixelIs (untoggled, 30, 2, flatColours.off));

    // Pressed (and so over): the on colour contrasted by 0.2, text in the on colour.
    b->setState (juce::Button::buttonDown);
    const auto pressed = renderWithPng (laf, *b, "flatpush-pressed");
    EXPECT_TRUE (pixelIs (pressed, 30, 2, flatColours.on.contrasting (0.2f)));
    EXPECT_GT (countPixelsNear (pressed, { 2, 1, 56, 20 }, flatColours.textOn, 40), 10);

    // Hovered only: the off colour contrasted by 0.1; no outline.
    b->setState (juce::Button::buttonOver);
    const auto hovered = renderWith (laf, *b);
    EXPECT_TRUE (pixelIs (hovered, 30, 2, flatColours.off.contrasting (0.1f)));
    // Row 0 is about half covered by the body, so the fill shows there at roughly half alpha,
    // 0x7F. An outline in another colour would change this pixel.
    EXPECT_TRUE (pixelIs (hovered, 30, 0, flatColours.off.contrasting (0.1f).withAlpha ((juce::uint8) 0x7F), 8));
}

TEST_F (FlatButtonLaf, ArrowButtonShowsItsTriangleAndOnlyAnOutlineWhenHovered)
{
    WymCLAF_ArrowButton laf;
    auto b = makeButton ("<", 30, 20, false, flatColours);
    const auto image = renderWithPng (laf, *b, "arrowbutton-left");

    // Square of side 16 centred: x 7..23, y 2..18; the left arrow's tip at
    // (7, 10), its back edge at x 23.
    EXPECT_TRUE (pixelIs (image, 21, 10, flatColours.textOff));
    // This point is inside the square but above the slanted edge, so it is empty for a triangle
    // and filled for a plain square.
    EXPECT_EQ (image.getPixelAt (8, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (15, 0).getAlpha(), 0); // no body, no outline
    EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 0);

    b->setButtonText (">");
    const auto right = renderWith (laf, *b);
    // The right arrow is the mirror image: its back edge is at x 7 and its tip at (23, 10), so the
    // filled and the empty sample points change sides.
    EXPECT_TRUE (pixelIs (right, 9, 10, flatColours.textOff));
    EXPECT_EQ (right.getPixelAt (22, 4).getAlpha(), 0);

    // A text other than the two arrows draws no triangle, which leaves the hover outline alone in
    // the image further down.
    b->setButtonText ("x");
    EXPECT_EQ (countVisiblePixels (renderWith (laf, *b), { 0, 0, 30, 20 }, 0), 0);

    b->setState (juce::Button::buttonOver);
    const auto hovered = renderWith (laf, *b);
    EXPECT_TRUE (pixelIs (hovered, 15, 0, flatColours.off.withAlpha ((juce::uint8) 0x7F)));
    // The centre stays empty while hovered: an outline is added, but no body.
    EXPECT_EQ (hovered.getPixelAt (15, 10).getAlpha(), 0);
}

TEST_F (FlatButtonLaf, ArrowButtonFollowsAHeightChange)
{
    WymCLAF_ArrowButton laf;
    // The button starts 20 high and is drawn 40 high. In both sizes the square's side is 0.8 of
    // the shorter edge: 20 x 0.8 = 16 before, 30 x 0.8 = 24 after.
    auto b = makeButton ("<", 30, 20, false, flatColours);
    const auto image = renderAfterResize (laf, *b, 30, 40);
    // New square: side 24 at (3, 8).
    EXPECT_TRUE (pixelIs (image, 25, 20, flatColours.textOff));
    // At x 25 the triangle is 22/24 of the way from its tip to its back edge and reaches 11 pixels
    // either side of y 20, so y 10 is just inside. The old square ended at x 23 and y 18, so an
    // arrow kept from the first size would miss both points.
    EXPECT_TRUE (pixelIs (image, 25, 10, flatColours.textOff));
}

TEST_F (FlatButtonLaf, RndRstOutlineFilledWhilePressed)
{
    WymCLAF_RndRstButton laf;
    // withAlpha replaces the 0x28, so the on colour becomes an opaque 0xFF25B7C0, the same as the
    // text colour of the off state. The text therefore has to change colour to stay readable on
    // the pressed fill.
    const ButtonColours colours { juce::Colour (0xFF000000), juce::Colour (0x2825B7C0).withAlpha ((juce::uint8) 0xFF),
                                  juce::Colour (0xFF25B7C0), juce::Colour (0xFF0A0A0A) };
    auto b = makeButton ("R", 20, 20, false, colours);
    const auto normal = renderWithPng (laf, *b, "rndrst-normal");
    // Outline of (1, 1, 18, 18) at alpha 0x4C: the 1-pixel line straddles x = 1.
    EXPECT_GT (normal.getPixelAt (1, 10).getAlpha(), 0x10);
    // Half coverage of a line at alpha 0x4C gives about 0x26, which lies between the two bounds.
    EXPECT_LE (normal.getPixelAt (1, 10).getAlpha(), 0x4C);
    EXPECT_GT (countPixelsNear (normal, { 3, 3, 14, 14 }, colours.textOff, 40), 10);

    b->setState (juce::Button::buttonDown);
    const auto pressed = renderWithPng (laf, *b, "rndrst-pressed");
    EXPECT_TRUE (pixelIs (pressed, 3, 3, colours.on));
    EXPECT_GT (countPixelsNear (pressed, { 3, 3, 14, 14 }, colours.textOn, 40), 10);
    // The fill starts at x 1, so the pixel that was only faintly outlined before is now nearly
    // opaque.
    EXPECT_GT (pressed.getPixelAt (1, 10).getAlpha(), 0xE0);
}

//==============================================================================
namespace
{
// One row for the size query. A standard height of 0 means that none is given and the
// look-and-feel picks its own.
struct ItemSizeCase
{
    bool separator;
    int standardHeight;
    int width, height; // -1: the width depends on the text
};

class PopupItemSize : public LookAndFeelParamTest<ItemSizeCase> {};
} // namespace

TEST_P (PopupItemSize, SeparatorsAndItems)
{
    const auto& c = GetParam();
    WymCLAF_FlatMenu laf;
    int w = 0, h = 0;
    laf.getIdealPopupMenuItemSize ("1/16T", c.separator, c.standardHeight, w, h);
    EXPECT_EQ (h, c.height);

    if (c.width >= 0)
        EXPECT_EQ (w, c.width);
    else
    {
        // Repeats the size rule for the expected width: the font is 17 high unless the standard
        // height divided by 1.2 is smaller. With 24 the limit is 20 and the font stays at 17; with
        // 14 the limit is 11.67 and the font shrinks to that.
        auto font = juce::Font (17.0f);
        if (c.standardHeight > 0 && font.getHeight() > (float) c.standardHeight / 1.2f)
            font.setHeight ((float) c.standardHeight / 1.2f);
        // The item is widened by its own height on either side of the text, so the width depends
        // on the height checked above.
        EXPECT_EQ (w, font.getStringWidth ("1/16T") + 2 * h);
    }
}

// A separator takes a tenth of the standard height in whole numbers: 24 gives 2 and 9 gives 0.
// Without a standard height it is 10 high, and an item is 22 high.
INSTANTIATE_TEST_SUITE_P (Table, PopupItemSize,
                          ::testing::Values (ItemSizeCase { true, 24, 50, 2 }, ItemSizeCase { true, 0, 50, 10 },
                                             ItemSizeCase { true, 9, 50, 0 }, ItemSizeCase { false, 0, -1, 22 },
                                             ItemSizeCase { false, 24, -1, 24 }, ItemSizeCase { false, 14, -1, 14 }));

TEST_F (FlatButtonLaf, PopupSeparatorIsOneFaintRow)
{
    WymCLAF_FlatMenu laf;
    laf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF121212));
    const auto image = renderDrawing (100, 24, [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuItem (g, { 0, 0, 100, 24 }, true, true, false, false, false, "ignored", {}, nullptr, nullptr);
    });
    // Row 12 (24 x 0.5 - 0.5 = 11.5, rounded to even), x 5..94, at alpha 0.3 (76).
    EXPECT_TRUE (pixelIs (image, 50, 12, juce::Colour (0xFF121212).withAlpha ((juce::uint8) 76), 3));
    // The four points around the ends pin the line to exactly x 5 to 94, an inset of 5 on both
    // sides. The tolerance covers the rounding of 0.3 x 255 = 76.5.
    EXPECT_TRUE (pixelIs (image, 5, 12, juce::Colour (0xFF121212).withAlpha ((juce::uint8) 76), 3));
    EXPECT_EQ (image.getPixelAt (4, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (95, 12).getAlpha(), 0);
    // The rows above and below must be empty, which also shows that the text passed in is not
    // drawn for a separator.
    EXPECT_EQ (countVisiblePixels (image, { 0, 0, 100, 12 }, 0), 0);
    EXPECT_EQ (countVisiblePixels (image, { 0, 13, 100, 11 }, 0), 0);
}

TEST_F (FlatButtonLaf, PopupItemHighlightTickAndIcon)
{
    WymCLAF_FlatMenu laf;
    laf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF121212));
    laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF698A83));
    laf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFFFFFFF));

    // Draws an active 120 x 24 item without a sub-menu and varies three inputs only, so a
    // difference between two images comes from one of them.
    const auto draw = [&] (bool highlighted, bool ticked, const juce::Drawable* icon)
    {
        return renderDrawing (120, 24, [&] (juce::Graphics& g)
        {
            laf.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, highlighted, ticked, false, "Channel 1", "", icon, nullptr);
        });
    };

    const auto highlighted = draw (true, false, nullptr);
    writePng (highlighted, "flatmenu-item-highlighted", 4);
    EXPECT_TRUE (pixelIs (highlighted, 1, 1, juce::Colour (0xFF698A83)));
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0); // area reduced by 1
    // The area starts at x 25, to the right of the icon space, and white is the highlighted text
    // colour, so these pixels can only come from the text.
    EXPECT_GT (countPixelsNear (highlighted, { 25, 2, 90, 20 }, juce::Colours::white, 30), 20);

    // Tick in the icon area: 5 + round(22 / 1.2) = the left 18 pixels after the indent.
    const auto ticked = draw (false, true, nullptr);
    EXPECT_GT (countVisiblePixels (ticked, { 6, 1, 18, 22 }), 10);
    // The same item without a tick leaves the icon space empty, so the pixels counted above belong
    // to the tick and not to text reaching into it.
    EXPECT_EQ (countVisiblePixels (draw (false, false, nullptr), { 6, 1, 18, 22 }), 0);

    // An icon replaces the tick.
    juce::DrawableRectangle square;
    square.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    square.setFill (juce::Colours::red);
    // The ticked flag is still set here. Red in the icon space with no pixel in the text colour
    // shows that the icon is drawn in place of the tick, not over it.
    const auto withIcon = draw (false, true, &square);
    writePng (withIcon, "flatmenu-item-icon", 4);
    EXPECT_GT (countPixelsNear (withIcon, { 6, 1, 18, 22 }, juce::Colours::red, 10), 50);
    EXPECT_EQ (countPixelsNear (withIcon, { 6, 1, 18, 22 }, juce::Colour (0xFF121212), 30), 0);
}

TEST_F (FlatButtonLaf, ComboBoxBodyArrowsAndLabel)
{
    WymCLAF_FlatMenu laf;
    juce::ComboBox box;
    box.setSize (100, 20);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF202020));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFF505050));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xFFFFFFFF));

    juce::Label label;
    laf.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 82, 19)); // 100 - 18.5 rounded; 20 - 0.6 rounded
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (label.getMinimumHorizontalScale(), 0.5f);
    // 20 x 0.63 = 12.6, which rounds to 13.
    EXPECT_NEAR (label.getFont().getHeightInPoints(), 13.0f, 1.0e-3f); // round(20 x 0.63)

    const auto draw = [&]
    {
        // The arrow area starts where the label ends, 1 + 82 = 83, and takes the remaining 17
        // pixels, so the arrows are centred on 83 + 8.5 = 91.5. The label is not drawn, which
        // leaves x 40 free for sampling the body.
        return renderDrawing (100, 20, [&] (juce::Graphics& g) { laf.drawComboBox (g, 100, 20, false, 83, 0, 17, 20, box); });
    };
    const auto enabled = draw();
    writePng (enabled, "flatmenu-combo", 4);
    EXPECT_TRUE (pixelIs (enabled, 40, 10, juce::Colour (0xFF202020)));
    EXPECT_TRUE (pixelIs (enabled, 40, 0, juce::Colour (0xFF505050)));
    // Upper triangle from (91.5, 5) to y 9 at the base; lower mirrored from y 11 to 15.
    const auto arrowOn = juce::Colour (0xFF202020).overlaidWith (juce::Colours::white.withMultipliedAlpha (0.68f));
    EXPECT_TRUE (pixelIs (enabled, 91, 8, arrowOn, 6));
    EXPECT_TRUE (pixelIs (enabled, 91, 12, arrowOn, 6));
    // Row 10 lies in the gap between the two triangles, so the body colour must show there; a
    // single joined shape would fail.
    EXPECT_TRUE (pixelIs (enabled, 91, 10, juce::Colour (0xFF202020), 6));

    box.setEnabled (false);
    const auto disabled = draw();
    // Disabling lowers the alpha of the arrows from 0.68 to 0.3 and leaves the body as it was.
    EXPECT_TRUE (pixelIs (disabled, 91, 8, juce::Colour (0xFF202020).overlaidWith (juce::Colours::white.withMultipliedAlpha (0.3f)), 6));
    EXPECT_TRUE (pixelIs (disabled, 40, 10, juce::Colour (0xFF202020)));
}

//==============================================================================
namespace
{
// The row gets a title and a function that builds its cells. The components come into being when
// that function is called, and the palette colours in the rows below are read at that time as
// well.
const ContactSheetRow flatButtons ("WymCLAF_FlatButton (connected left), WymCLAF_FlatPushButton (ReStart)", []
{
    return joined ({ buttonCells<WymCLAF_FlatButton> ("", "FWD", { { 40, 18 }, { 70, 26 } }, flatColours,
                                                      [] (juce::TextButton& b) { b.setConnectedEdges (juce::Button::ConnectedOnLeft); }),
                     buttonCells<WymCLAF_FlatPushButton> ("", "ReStart", { { 50, 18 }, { 80, 26 } }, flatColours) });
});

const ContactSheetRow arrowButtons ("WymCLAF_ArrowButton (<, >), WymCLAF_RndRstButton (R)", []
{
    const ButtonColours rnd { juce::Colour (0xFF000000), Orvanta_Palette::seqAccentColour(), Orvanta_Palette::seqAccentColour(),
                              Orvanta_Palette::backgroundColour() };
    // The empty braces stand for no extra setup of the button. The state lists leave out the
    // toggled state, as the tests above do for these two button kinds.
    return joined ({ buttonCells<WymCLAF_ArrowButton> ("", "<", { { 20, 16 }, { 30, 24 } }, flatColours, {},
                                                       { CellState::off, CellState::hovered, CellState::pressed }),
                     buttonCells<WymCLAF_ArrowButton> ("", ">", { { 30, 24 } }, flatColours, {}, { CellState::off, CellState::hovered }),
                     buttonCells<WymCLAF_RndRstButton> ("", "R", { { 16, 16 }, { 26, 26 } }, rnd, {},
                                                        { CellState::off, CellState::hovered, CellState::pressed }) });
});

const ContactSheetRow flatMenus ("WymCLAF_FlatMenu: combo box, popup items (plain, highlighted, ticked, disabled, sub-menu, separator)", []
{
    std::vector<ContactSheetCell> cells;

    for (auto [w, h, enabled] : { std::tuple { 90, 18, true }, std::tuple { 140, 26, true }, std::tuple { 140, 26, false } })
    {
        // C++17 does not let a lambda capture a structured binding by name, so the init-capture
        // makes an ordinary copy that the inner lambda can capture in turn.
        cells.push_back ({ enabled ? "combo" : "combo disabled", w, h, [enabled = enabled]
        {
            return holder<WymCLAF_FlatMenu, juce::ComboBox> (CellState::off, [enabled] (juce::ComboBox& box, CellState)
            {
                box.addItem ("1/16T", 1);
                // The selection is made without a notification, as the cell only needs the text to
                // be shown.
                box.setSelectedId (1, juce::dontSendNotification);
                box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF1B1B1B));
                box.setColour (juce::ComboBox::outlineColourId, Orvanta_Palette::modMatrixColour().withAlpha ((juce::uint8) 0x60));
                box.setColour (juce::ComboBox::textColourId, Orvanta_Palette::modMatrixColour());
                box.setEnabled (enabled);
            });
        } });
    }

    // Copied by value into the lambda below, which can run after the loop has ended. The caption
    // pointer stays valid because it refers to a string literal.
    struct Item { const char* caption; bool separator, active, highlighted, ticked, subMenu; };

    for (const auto& item : { Item { "item", false, true, false, false, false }, Item { "highlighted", false, true, true, false, false },
                              Item { "ticked", false, true, false, true, false }, Item { "inactive", false, false, false, false, false },
                              Item { "sub-menu", false, true, false, false, true }, Item { "separator", true, true, false, false, false } })
    {
        cells.push_back ({ item.caption, 130, 24, [item]
        {
            return std::unique_ptr<juce::Component> (std::make_unique<PaintedComponent> ([item] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                // Created anew for each paint, so its colours have to be set here before the first
                // drawing call.
                WymCLAF_FlatMenu laf;
                laf.setColour (juce::PopupMenu::backgroundColourId, Orvanta_Palette::modMatrixColour().darker (0.5f));
                laf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFFEEEEEE));
                laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::modMatrixColour());
                laf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFF121212));
                // An item that is not highlighted paints no background of its own, so the menu
                // colour is filled in first; the highlight also leaves a one-pixel border in which
                // it shows.
                g.fillAll (laf.findColour (juce::PopupMenu::backgroundColourId));
                // The sub-menu item gets no shortcut text. The separator is passed the same
                // caption as the others but draws only its line.
                laf.drawPopupMenuItem (g, r, item.separator, item.active, item.highlighted, item.ticked, item.subMenu,
                                       "Mod Wheel", item.subMenu ? "" : "Ctrl+M", nullptr, nullptr);
            }));
        } });
    }

    return cells;
});
} // namespace
