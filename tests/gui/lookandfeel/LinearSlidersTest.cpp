/*
 * Checks the linear-slider look-and-feels: cell and thumb arithmetic through static functions, and
 * painting through sampled pixels. The painting tests mostly call drawLinearSlider directly with a
 * position of their own, so value and position can be set apart to show which of the two a drawing
 * follows. One vertical-slider test renders the whole component instead, leaving the area and
 * position to the framework. The contact-sheet rows at the end assert nothing and show the same
 * look-and-feels at several values and sizes.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"

using namespace orvanta::test;

namespace
{
class LinearSliderLaf : public LookAndFeelTest {};

// The four roles have clearly different colours, so a sampled pixel tells which slider colour was
// used.
const juce::Colour sliderTrack (0xFF25B7C0), sliderBackground (0xFF202020), sliderThumb (0xFFFFFFFF), sliderText (0xFFE9DACB);

// Builds the slider through makeSlider and gives it the four test colours; a test that needs
// another colour overrides it afterwards.
std::unique_ptr<juce::Slider> linear (juce::Slider::SliderStyle style, int w, int h, double lo, double hi, double v,
                                      const juce::String& name = {})
{
    auto s = makeSlider (style, name, w, h, lo, hi, v);
    s->setColour (juce::Slider::trackColourId, sliderTrack);
    s->setColour (juce::Slider::backgroundColourId, sliderBackground);
    s->setColour (juce::Slider::thumbColourId, sliderThumb);
    s->setColour (juce::Slider::textBoxTextColourId, sliderText);
    return s;
}

// Calls drawLinearSlider directly with an explicit position, as the framework
// would for a slider area of the slider's size.
juce::Image drawAt (juce::LookAndFeel& laf, juce::Slider& s, float pos, int x = 0, int y = 0, int w = -1, int h = -1)
{
    // A negative w or h stands for the slider's full width or height. 0 is passed on as it is,
    // which lets a test ask for an area without height. The minimum and maximum positions are 0
    // throughout.
    return renderDrawing (s.getWidth(), s.getHeight(), [&] (juce::Graphics& g)
    {
        laf.drawLinearSlider (g, x, y, w < 0 ? s.getWidth() : w, h < 0 ? s.getHeight() : h, pos, 0.0f, 0.0f,
                              s.getSliderStyle(), s);
    });
}

// Expected layout for one slider width: the left edges of the five cells and the width they share.
struct OctCase
{
    int width;
    int x[5];
    int cellWidth;
};

class OctCells : public LookAndFeelParamTest<OctCase> {};
} // namespace

TEST_P (OctCells, PositionsAtAWidth)
{
    const auto& c = GetParam();
    // cellsFor is static, so the layout is checked without a slider or any drawing.
    const auto cells = WymCLAF_OctSlider::cellsFor (c.width, 12);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (cells[(size_t) i], juce::Rectangle<int> (c.x[i], 0, c.cellWidth, 12)) << "cell " << i;
}

// At width 100 the cells are 13 wide and 17 apart, leaving gaps of 4, and the last ends at 78 + 13
// = 91. At width 40 they are 5 wide and 6 apart, leaving gaps of 1, and the last ends at 35.
INSTANTIATE_TEST_SUITE_P (Widths, OctCells,
                          ::testing::Values (OctCase { 100, { 10, 27, 44, 61, 78 }, 13 },
                                             OctCase { 40, { 6, 12, 18, 24, 30 }, 5 }));

namespace
{
struct LitCase
{
    double value;
    int lit; // -1: none
};

class OctLit : public LookAndFeelParamTest<LitCase> {};
} // namespace

TEST_P (OctLit, CellOfTheTruncatedValue)
{
    const auto& c = GetParam();
    WymCLAF_OctSlider laf;
    // The range goes past the five cells at both ends, so values that belong to no cell can be set
    // without being clamped.
    auto s = linear (juce::Slider::LinearHorizontal, 100, 12, -1.0, 6.0, c.value);
    // The position is 50 in every case, so the lit cell can only follow from the value.
    const auto image = drawAt (laf, *s, 50.0f);
    writePng (image, "octslider-" + juce::String (c.value), 4);

    const int xs[] = { 10, 27, 44, 61, 78 };

    // Adding 6 lands in the middle of a 13-wide cell, and row 6 is the middle of the 12 rows.
    // Every cell is checked, so a second lit cell fails as well.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (pixelIs (image, xs[i] + 6, 6, i == c.lit ? sliderTrack : sliderBackground)) << "cell " << i;

    // The first cell covers columns 10 to 22 and the second starts at 27, so column 25 lies
    // between them.
    EXPECT_EQ (image.getPixelAt (25, 6).getAlpha(), 0); // the gaps
}

// The cases pin the rounding and the limits. 2.9 lights cell 2, and -0.5 lights cell 0 because
// truncation goes towards zero, where rounding down would give -1 and no cell. 5.0 and -1.0 fall
// just outside the cells and light none.
INSTANTIATE_TEST_SUITE_P (Values, OctLit,
                          ::testing::Values (LitCase { 0.0, 0 }, LitCase { 2.9, 2 }, LitCase { 4.0, 4 },
                                             LitCase { 5.0, -1 }, LitCase { -0.5, 0 }, LitCase { -1.0, -1 }));

TEST_F (LinearSliderLaf, VeloRampAndNumber)
{
    WymCLAF_VeloSlider laf;
    const auto translucent = sliderTrack.withAlpha ((juce::uint8) 0x40);
    auto s = linear (juce::Slider::LinearBar, 80, 40, 0.0, 1.0, 0.0);
    // A background colour of alpha 0x40 makes it visible which parts keep the slider's alpha (the
    // ramp) and which set their own (the number and the wedge).
    s->setColour (juce::Slider::backgroundColourId, translucent);

    const auto zero = drawAt (laf, *s, 0.0f);
    writePng (zero, "velo-0", 4);
    // Empty wedge: the ramp alone (alpha 0x40) at the lower right; the
    // number at alpha 0.9 (229) at the top left.
    EXPECT_TRUE (pixelIs (zero, 70, 35, translucent, 6));
    EXPECT_GT (countPixelsNear (zero, { 0, 0, 30, 30 }, translucent.withAlpha ((juce::uint8) 229), 40), 3);

    // setValue does not reach the position that drawAt passes, so each step sets both: value 1
    // goes with position 80, the full width.
    s->setValue (1.0, juce::dontSendNotification);
    const auto full = drawAt (laf, *s, 80.0f);
    writePng (full, "velo-1", 4);
    // The wedge equals the ramp: wedge (alpha 0.9) under the ramp.
    EXPECT_TRUE (pixelIs (full, 70, 35, translucent.withAlpha ((juce::uint8) 229).overlaidWith (translucent), 6));
    EXPECT_GT (full.getPixelAt (79, 1).getAlpha(), 0);
    EXPECT_EQ (full.getPixelAt (40, 5).getAlpha(), 0); // above the ramp, right of the number
}

// Full value 1.0 must read "127". The background colour is opaque here, yet the number is still
// expected at alpha 229, so its alpha replaces that of the colour and does not scale it.
TEST_F (LinearSliderLaf, VeloNumberIsTheTruncatedValue)
{
    WymCLAF_VeloSlider laf;
    auto s = linear (juce::Slider::LinearBar, 80, 40, 0.0, 1.0, 1.0);
    s->setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF25B7C0));
    // Compare the number area only: the text area (0, 0, 30, 30), above the ramp.
    const auto image = drawAt (laf, *s, 80.0f).getClippedImage ({ 0, 0, 30, 10 });
    // The reference is drawn at the full 80 x 40 size and then clipped like the render, so both
    // texts are laid out in the same area before they are compared.
    const auto expected = referenceText (80, 40, "127", WymCLAF_Draw::boldFontWithPointHeight ("Robot Medium", 27.9f),
                                         juce::Colour (0xFF25B7C0).withAlpha ((juce::uint8) 229), { 0, 0, 30, 30 }, 0.1f,
                                         juce::Justification::topLeft).getClippedImage ({ 0, 0, 30, 10 });
    EXPECT_LE (differingPixels (image, expected, 6), 0);
}

TEST_F (LinearSliderLaf, HexaColumnAndBar)
{
    WymCLAF_HexaSlider laf;
    auto s = linear (juce::Slider::LinearBarVertical, 20, 100, 0.0, 1.0, 0.0);
    const auto bar = sliderThumb.withAlpha ((juce::uint8) 204); // 0.8, truncated

    // The position stays 0 in every call of this test while the value changes, so the column and
    // the bar have to follow the value.
    const auto zero = drawAt (laf, *s, 0.0f);
    writePng (zero, "hexaslider-0", 4);
    // Column (2, y, 16, 100): nothing at value 0; the bar (3 high) at the bottom edge.
    EXPECT_EQ (countPixelsNear (zero, zero.getBounds(), sliderTrack, 10), 0);
    EXPECT_TRUE (pixelIs (zero, 10, 98, bar));
    EXPECT_TRUE (pixelIs (zero, 10, 97, bar));
    // Rows 97 and 98 carry the bar and row 96 is clear, which fixes its top edge at 100 - 3 = 97:
    // at value 0 the bar is held inside the slider.
    EXPECT_EQ (zero.getPixelAt (10, 96).getAlpha(), 0);
    EXPECT_EQ (zero.getPixelAt (1, 98).getAlpha(), 0);

    s->setValue (1.0, juce::dontSendNotification);
    const auto one = drawAt (laf, *s, 0.0f);
    writePng (one, "hexaslider-1", 4);
    EXPECT_TRUE (pixelIs (one, 10, 50, sliderTrack));
    EXPECT_TRUE (pixelIs (one, 10, 99, sliderTrack));
    // The full column starts at row 0 and the bar lies over its first three rows, so row 1 is a
    // blend and row 3 is the plain track colour.
    EXPECT_TRUE (pixelIs (one, 10, 1, sliderTrack.overlaidWith (bar)));
    EXPECT_TRUE (pixelIs (one, 10, 3, sliderTrack));

    s->setValue (0.25, juce::dontSendNotification);
    const auto quarter = drawAt (laf, *s, 0.0f);
    // A quarter of 100 puts the top of the column at row 75. Row 76 is therefore bar over column,
    // and row 70 is above both.
    EXPECT_TRUE (pixelIs (quarter, 10, 76, sliderTrack.overlaidWith (bar)));
    EXPECT_EQ (quarter.getPixelAt (10, 70).getAlpha(), 0);

    // The bar colour follows the slider.
    s->setColour (juce::Slider::thumbColourId, juce::Colour (0xFFFF0000));
    // 0xCC is 204, so the bar keeps its alpha while its colour changes; the column stays in the
    // track colour.
    EXPECT_TRUE (pixelIs (drawAt (laf, *s, 0.0f), 10, 76, sliderTrack.overlaidWith (juce::Colour (0xCCFF0000))));
}

TEST_F (LinearSliderLaf, FlatSliderColumnAndZeroLine)
{
    WymCLAF_FlatSlider laf;
    auto s = linear (juce::Slider::LinearBarVertical, 21, 100, 0.0, 1.0, 0.5);
    // Bar area (1, 1, 19, 98) as the framework lays out a bar; position 50.
    const auto half = drawAt (laf, *s, 50.0f, 1, 1, 19, 98);
    writePng (half, "flatslider-half", 4);
    // x from 1 + 0.5 + 1.8 = 3.3, width 14.4; from y 50 down to 99.
    EXPECT_TRUE (pixelIs (half, 10, 60, sliderTrack));
    EXPECT_TRUE (pixelIs (half, 10, 98, sliderTrack));
    EXPECT_EQ (half.getPixelAt (10, 45).getAlpha(), 0);
    // The column ends at 3.3 + 14.4 = 17.7, so columns 2 and 18 are the nearest whole pixels
    // outside it.
    EXPECT_EQ (half.getPixelAt (2, 60).getAlpha(), 0);
    EXPECT_EQ (half.getPixelAt (18, 60).getAlpha(), 0);

    // Value 0: the column has no height; only the line shows.
    s->setValue (0.0, juce::dontSendNotification);
    // The area's bottom edge is 1 + 98 = 99, so this position leaves the column a height of 0.
    const auto zero = drawAt (laf, *s, 99.0f, 1, 1, 19, 98);
    EXPECT_GT (countPixelsNear (zero, { 0, 97, 21, 3 }, sliderTrack.withMultipliedAlpha (0.5f), 40), 10);
    EXPECT_EQ (countVisiblePixels (zero, { 0, 0, 21, 97 }, 0), 0);

    // A tiny value at the same position draws no line.
    s->setValue (0.001, juce::dontSendNotification);
    // The position is the same as for value 0, so the line must depend on the value being 0 and
    // not on the column being empty.
    EXPECT_EQ (countVisiblePixels (drawAt (laf, *s, 99.0f, 1, 1, 19, 98), { 0, 0, 21, 100 }, 0), 0);
}

namespace
{
struct ThumbCase
{
    float pos;
    int trackHeight, thumbHeight;
    int y;
};

// Needs no default look-and-feel, since thumbY is plain arithmetic and no text or control is
// drawn.
class VerticalThumb : public ::testing::TestWithParam<ThumbCase> {};
} // namespace

TEST_P (VerticalThumb, PositionAlongTheTrack)
{
    const auto& c = GetParam();
    EXPECT_EQ (WymCLAF_VerticalSlider::thumbY (c.pos, c.trackHeight, c.thumbHeight), c.y);
}

// For position 50 the thumb's centre is 5 + 50 x 90 / 100 = 50, and taking off the half height of
// 5 gives a top edge of 45. Positions 0 and 100 put the thumb flush with the two ends of the
// track.
INSTANTIATE_TEST_SUITE_P (Positions, VerticalThumb,
                          ::testing::Values (ThumbCase { 0.0f, 100, 10, 0 },      // centre 5
                                             ThumbCase { 100.0f, 100, 10, 90 },   // 5 + 100 x 90 / 100
                                             ThumbCase { 50.0f, 100, 10, 45 },
                                             ThumbCase { 37.0f, 100, 9, 34 },     // half 4: 4 + 37 x 0.92 = 38.04, less 4
                                             ThumbCase { 50.0f, 0, 10, 0 },       // no track: no division
                                             ThumbCase { 50.0f, -4, 10, 0 }));

TEST_F (LinearSliderLaf, VerticalSliderBackgroundThumbAndTitle)
{
    WymCLAF_VerticalSlider laf;
    auto s = linear (juce::Slider::LinearVertical, 40, 100, 0.0, 1.0, 0.5, "Gate");
    // Goes through the component's own painting, so the framework works out the slider area and
    // the thumb position for value 0.5.
    const auto image = renderWithPng (laf, *s, "verticalslider");

    // Background filled; the thumb (3, y, 34, 8) in the track colour; the
    // title in the rows 8..28.
    EXPECT_TRUE (pixelIs (image, 1, 60, sliderBackground));
    // The thumb has 34 x 8 = 272 pixels and more than 271 must match exactly, so all of it has to
    // be solid. The area starts at row 30 to stay below the title.
    EXPECT_GT (countPixelsNear (image, { 3, 30, 34, 70 }, sliderTrack, 0), 34 * 8 - 1);
    EXPECT_GT (countPixelsNear (image, { 0, 8, 40, 20 }, sliderText, 40), 10);

    // A zero track height (the framework's slider area) does not divide by zero.
    EXPECT_NO_FATAL_FAILURE (drawAt (laf, *s, 10.0f, 0, 0, 40, 0));
}

//==============================================================================
namespace
{
// Builds one cell for each size and value, with the values running fastest. Sliders are shown by
// value and not by state, so this fills the cells itself without going through SheetControl.
template <typename LAF>
std::vector<ContactSheetCell> sliderCells (juce::Slider::SliderStyle style, double lo, double hi,
                                           std::vector<double> values, std::vector<std::pair<int, int>> sizes,
                                           juce::Colour background, const juce::String& name = {})
{
    std::vector<ContactSheetCell> cells;

    for (auto [w, h] : sizes)
        for (auto v : values)
            cells.push_back ({ juce::String (v) + " " + juce::String (w) + "x" + juce::String (h), w, h, [=]
            {
                // The lambdas copy what they use because the cells outlive the loops and this
                // call. The state is only there because holder asks for one; the set-up ignores
                // it.
                return holder<LAF, juce::Slider> (CellState::off, [=] (juce::Slider& s, CellState)
                {
                    setUpSlider (s, style, name, lo, hi, v);
                    s.setColour (juce::Slider::trackColourId, Orvanta_Palette::seqAccentColour());
                    s.setColour (juce::Slider::backgroundColourId, background);
                    s.setColour (juce::Slider::thumbColourId, juce::Colours::white);
                    s.setColour (juce::Slider::textBoxTextColourId, Orvanta_Palette::settingColour());
                    // The framework frames bar sliders without a text box in this colour.
                    s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
                });
            } });

    return cells;
}

// The last two get {} as background, a transparent colour, so only their column, bar or line
// shows.
const ContactSheetRow verticalSliders ("WymCLAF_VerticalSlider, WymCLAF_HexaSlider, WymCLAF_FlatSlider (0, 0.5, 1)", []
{
    return joined ({ sliderCells<WymCLAF_VerticalSlider> (juce::Slider::LinearVertical, 0.0, 1.0, { 0.0, 0.5, 1.0 },
                                                          { { 30, 70 }, { 44, 100 } }, Orvanta_Palette::seqAccentTintColour(), "Gate"),
                     sliderCells<WymCLAF_HexaSlider> (juce::Slider::LinearBarVertical, 0.0, 1.0, { 0.0, 0.5, 1.0 },
                                                      { { 16, 60 }, { 24, 90 } }, {}),
                     sliderCells<WymCLAF_FlatSlider> (juce::Slider::LinearBarVertical, 0.0, 1.0, { 0.0, 0.5, 1.0 },
                                                      { { 16, 60 }, { 24, 90 } }, {}) });
});

// The cell slider runs from 0 to 4, one value for each of its five cells, so 0, 2 and 4 light the
// first, middle and last. The ramp gets a translucent colour so that the wedge stays
// distinguishable from it.
const ContactSheetRow horizontalSliders ("WymCLAF_OctSlider (0, 2, 4), WymCLAF_VeloSlider (0, 0.5, 1)", []
{
    return joined ({ sliderCells<WymCLAF_OctSlider> (juce::Slider::LinearHorizontal, 0.0, 4.0, { 0.0, 2.0, 4.0 },
                                                     { { 40, 10 }, { 100, 16 } }, Orvanta_Palette::seqAccentTintColour()),
                     sliderCells<WymCLAF_VeloSlider> (juce::Slider::LinearBar, 0.0, 1.0, { 0.0, 0.5, 1.0 },
                                                      { { 40, 30 }, { 70, 50 } },
                                                      Orvanta_Palette::seqAccentColour().withAlpha ((juce::uint8) 0x50)) });
});
} // namespace
