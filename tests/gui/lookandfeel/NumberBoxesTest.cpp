/*
 * Checks how four look-and-feel classes format and paint small number boxes and an outlined label,
 * and builds sample cells for two contact sheet rows. The parameterised tests call the static
 * valueText functions directly, so text rules are checked without rendering. The fixture tests
 * render a slider or label and compare it with a reference text image, or with single pixels where
 * a whole reference would be hard to build. Sliders in both the tests and the sheet take the same
 * three box colours. Each test makes its own look-and-feel and control, so the tests can run in
 * any order.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"

using namespace orvanta::test;

namespace
{
// One row of a format table: the slider name, its value and the text expected for them. The three
// text suites share it; MinRangeText leaves name empty because its valueText takes only the value.
struct TextCase
{
    const char* name;
    double value;
    const char* text;
};

// Lets GoogleTest print a failing case readably instead of as raw bytes. It is found through the
// namespace of TextCase, so the two must stay in the same one.
std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << '"' << c.name << "\" " << c.value << " -> \"" << c.text << '"';
}

// Three fixtures with the same parameter type, because GoogleTest runs each TEST_P with the cases
// instantiated for its fixture. With a single fixture, every table would also run through the
// other two formats.
class NumbBoxText : public ::testing::TestWithParam<TextCase> {};
class OnOffText : public ::testing::TestWithParam<TextCase> {};
class MinRangeText : public ::testing::TestWithParam<TextCase> {};

class NumberBoxLaf : public LookAndFeelTest {};

const juce::Colour boxBackground (0xFF151515), boxText (0xFFE9DACB), boxOutline (0xFFED6D46);

// Sets all three colours on the slider itself, so the expected pixels below don't depend on a
// look-and-feel's defaults.
std::unique_ptr<juce::Slider> numberBox (const juce::String& name, int w, int h, double lo, double hi, double v)
{
    auto s = makeSlider (juce::Slider::RotaryHorizontalVerticalDrag, name, w, h, lo, hi, v);
    s->setColour (juce::Slider::backgroundColourId, boxBackground);
    s->setColour (juce::Slider::textBoxTextColourId, boxText);
    s->setColour (juce::Slider::textBoxOutlineColourId, boxOutline);
    return s;
}
} // namespace

TEST_P (NumbBoxText, FormatChosenByTheName)
{
    const auto& c = GetParam();
    EXPECT_EQ (WymCLAF_NumbBoxSlider::valueText (c.name, c.value), juce::String (c.text));
}

// The name picks the scale. "step" counts from one: 6.6 rounds to 7 and shows as 8. "velo" scales
// by 127, so 0.5 gives 63.5 and shows 64. "gate", "acclev", "swing" and "smooth" scale by 100.
// "transp" is centred on 12 and puts a plus sign on positive results, but not on zero. The last
// format rounds the value without scaling it, so 1.0 is "1%" and not "100%".
INSTANTIATE_TEST_SUITE_P (
    Formats, NumbBoxText,
    ::testing::Values (TextCase { "step", 0.0, "1" }, TextCase { "step", 15.0, "16" }, TextCase { "step", 6.6, "8" },
                       TextCase { "velo", 1.0, "127" }, TextCase { "velo", 0.5, "64" }, TextCase { "velo", 0.0, "0" },
                       TextCase { "gate", 0.5, "50%" }, TextCase { "acclev", 0.333, "33%" }, TextCase { "swing", 1.0, "100%" },
                       TextCase { "smooth", 0.25, "25%" },
                       TextCase { "transp", 12.0, "0 cent" }, TextCase { "transp", 13.0, "+1 cent" },
                       TextCase { "transp", 0.0, "-12 cent" }, TextCase { "transp", 24.0, "+12 cent" },
                       TextCase { "other", 64.0, "64%" }, TextCase { "", 3.4, "3%" },
                       // Exact, case-sensitive names: anything else takes the last format.
                       TextCase { "Step", 0.0, "0%" }, TextCase { "VELO", 1.0, "1%" }, TextCase { "gate ", 0.6, "1%" }));

TEST_P (MinRangeText, ThreeDigitsTruncated)
{
    EXPECT_EQ (WymCLAF_MinRangeSlider::valueText (GetParam().value), juce::String (GetParam().text));
}

// The value times 100 is cut to an integer and padded to three digits. 0.29 is the telling case:
// in double precision 0.29 * 100 is 28.999999999999996, so it shows "028", where rounding would
// give "029".
INSTANTIATE_TEST_SUITE_P (
    Values, MinRangeText,
    ::testing::Values (TextCase { "", 0.07, "007" }, TextCase { "", 1.0, "100" }, TextCase { "", 0.999, "099" },
                       TextCase { "", 0.29, "028" }, TextCase { "", 0.0, "000" }, TextCase { "", 0.5, "050" }));

TEST_P (OnOffText, NameDirectlyFollowedByThePercentage)
{
    const auto& c = GetParam();
    EXPECT_EQ (WymCLAF_OnOffNumbBox::valueText (c.name, c.value), juce::String (c.text));
}

// No separator and no percent sign are added: the space in "On Value 80" is the one that ends the
// name, and "X" gives "X100".
INSTANTIATE_TEST_SUITE_P (
    Values, OnOffText,
    ::testing::Values (TextCase { "On Value ", 0.8, "On Value 80" }, TextCase { "Off Value ", 0.0, "Off Value 0" },
                       TextCase { "On Value ", 0.125, "On Value 12" } /* roundToInt: halves to even */, TextCase { "X", 1.0, "X100" }));

TEST_F (NumberBoxLaf, NumberBoxIsItsTextOnTheBackground)
{
    WymCLAF_NumbBoxSlider laf;
    auto box = numberBox ("velo", 40, 20, 0.0, 1.0, 1.0);
    const auto image = renderWithPng (laf, *box, "numbbox-velo");

    // "Robot Medium" at 15 points (0.78 x 20, truncated), fitted into the
    // whole box, over the background colour; no corner marks while the
    // mouse is elsewhere.
    const auto expected = referenceText (40, 20, "127", WymCLAF_Draw::boldFontWithPointHeight ("Robot Medium", 15.0f),
                                         boxText, { 0, 0, 40, 20 }, 0.3f, juce::Justification::centred, boxBackground);
    EXPECT_TRUE (imagesEqual (image, expected));
    // Checks the corner apart from the reference image, which would hide a mistake that both
    // renderings had in common.
    EXPECT_TRUE (pixelIs (image, 0, 0, boxBackground));

    // A transparent background paints nothing behind the text.
    box->setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    EXPECT_EQ (renderWith (laf, *box).getPixelAt (0, 0).getAlpha(), 0);
}

// Uses 0.29 again, so that the painted text is seen to be truncated too ("028"). The colon after
// the name comes from the look-and-feel, not from the slider's name.
TEST_F (NumberBoxLaf, MinRangeBoxNameAndValue)
{
    WymCLAF_MinRangeSlider laf;
    auto box = numberBox ("Min", 80, 20, 0.0, 1.0, 0.29);
    const auto image = renderWithPng (laf, *box, "minrange");

    // Name area: the left 39 pixels (80 - 41); value area from x 40 to 79.
    const auto name = referenceText (80, 20, "Min:", WymCLAF_Draw::boldFontWithPointHeight ("Robot Medium", 13.0f),
                                     boxText.withAlpha ((juce::uint8) 0x99), { 0, 0, 39, 20 }, 0.3f);
    const auto value = referenceText (80, 20, "028", WymCLAF_Draw::boldFontWithPointHeight ("Robot Medium", 14.0f),
                                      boxText, { 40, 0, 39, 20 }, 0.3f);
    // The name and the value differ in font size and opacity, so each has its own reference, and
    // the two are laid over each other here. The image has to start cleared, since pixels left
    // undefined would break the exact comparison. The two text areas don't overlap, so the drawing
    // order doesn't matter.
    juce::Image both (juce::Image::ARGB, 80, 20, true);
    {
        juce::Graphics g (both);
        g.drawImageAt (name, 0, 0);
        g.drawImageAt (value, 0, 0);
    }
    EXPECT_TRUE (imagesEqual (image, both));
}

TEST_F (NumberBoxLaf, OnOffBoxBarTextAndFrame)
{
    WymCLAF_OnOffNumbBox laf;
    auto box = numberBox ("On Value ", 100, 20, 0.0, 1.0, 0.0);
    // Both colours are translucent, so the checks below compare against their blend over the box
    // background rather than the colours themselves.
    const auto bar = boxOutline.brighter (0.3f).withAlpha ((juce::uint8) 0x3F);
    const auto frame = boxOutline.withAlpha ((juce::uint8) 71); // 0.28, truncated

    const auto empty = renderWithPng (laf, *box, "onoff-0");
    // At zero there is no bar, so a pixel just inside the frame is plain background. The next
    // check takes the middle of the top edge, where only the frame lies over it.
    EXPECT_TRUE (pixelIs (empty, 3, 3, boxBackground));
    EXPECT_TRUE (pixelIs (empty, 50, 0, boxBackground.overlaidWith (frame)));

    box->setValue (1.0, juce::dontSendNotification);
    const auto full = renderWithPng (laf, *box, "onoff-1");
    // Two points near opposite inner corners show that the full bar spans the width and the
    // height.
    EXPECT_TRUE (pixelIs (full, 3, 3, boxBackground.overlaidWith (bar)));
    EXPECT_TRUE (pixelIs (full, 96, 17, boxBackground.overlaidWith (bar)));

    box->setValue (0.3, juce::dontSendNotification);
    const auto part = renderWith (laf, *box);
    // At 0.3 the bar ends between x 29 and x 30, which agrees with 0.3 * 100 pixels. Testing both
    // sides of the edge catches a shift of one pixel either way.
    EXPECT_TRUE (pixelIs (part, 29, 3, boxBackground.overlaidWith (bar)));
    EXPECT_TRUE (pixelIs (part, 30, 3, boxBackground));
    // Glyph edges are antialiased, so this counts pixels within a tolerance of the text colour
    // instead of comparing exactly. The area is inset to keep the frame out of the count.
    EXPECT_GT (countPixelsNear (part, { 10, 2, 80, 16 }, boxText, 40), 10);
}

TEST_F (NumberBoxLaf, OutlinedLabelIsAnOutlineAroundItsText)
{
    WymCLAF_OutlinedParamLabel laf;
    auto label = makeLabel ("", 80, 20, juce::Colour (0xFF25B7C0), juce::Colour (0xFF606060));
    const auto empty = renderWithPng (laf, *label, "outlinedlabel-empty");

    // Outline only: edges in the background colour, inside empty.
    EXPECT_GT (empty.getPixelAt (40, 0).getAlpha(), 100);
    // The edge is only required to be clearly visible, because an antialiased outline need not
    // reach full alpha.
    EXPECT_GT (empty.getPixelAt (0, 10).getAlpha(), 100);
    EXPECT_EQ (empty.getPixelAt (40, 10).getAlpha(), 0);
    EXPECT_EQ (empty.getPixelAt (0, 0).getAlpha(), 0); // corner radius 8

    label->setText ("Pitch", juce::dontSendNotification);
    label->setJustificationType (juce::Justification::centredLeft); // plays no part
    const auto text = renderWithPng (laf, *label, "outlinedlabel-pitch");
    EXPECT_GT (countPixelsNear (text, { 20, 3, 40, 14 }, juce::Colour (0xFF25B7C0), 30), 10);
    // The area starts at x 3 to miss the outline, so any visible pixel in it would be text drawn
    // at the left.
    EXPECT_EQ (countVisiblePixels (text, { 3, 4, 12, 12 }), 0); // centred, not at the left
    // The font is the label's own, unlike the number boxes, whose references use a fixed typeface.
    EXPECT_EQ (laf.getLabelFont (*label), label->getFont());
}

//==============================================================================
namespace
{
// The off and on states don't mean a toggled control here. They are two slots that numberBoxCell
// turns into two slider values, so each size can be seen with different text.
SheetControl numberBoxSheet (std::function<std::unique_ptr<juce::Component> (CellState)> make)
{
    SheetControl c;
    c.states = { CellState::off, CellState::on };
    c.sizes = { { 40, 18 }, { 70, 28 } };
    c.make = std::move (make);
    return c;
}

template <typename LAF>
std::unique_ptr<juce::Component> numberBoxCell (const juce::String& name, double value, CellState s)
{
    // Captures by copy, so name is held as a String of its own and the callback stays valid after
    // this function returns. The on state replaces the caller's value with 0.29, or with 19 on the
    // 0 to 24 range of "transp", which shows as "+7 cent".
    return holder<LAF, juce::Slider> (s, [=] (juce::Slider& sl, CellState st)
    {
        setUpSlider (sl, juce::Slider::RotaryHorizontalVerticalDrag, name, 0.0, name == "transp" ? 24.0 : 1.0,
                     st == CellState::on ? (name == "transp" ? 19.0 : 0.29) : value);
        sl.setColour (juce::Slider::backgroundColourId, boxBackground);
        sl.setColour (juce::Slider::textBoxTextColourId, boxText);
        sl.setColour (juce::Slider::textBoxOutlineColourId, boxOutline);
    });
}

const ContactSheetRow numberBoxes ("WymCLAF_NumbBoxSlider (velo, gate, transp), WymCLAF_MinRangeSlider, WymCLAF_OnOffNumbBox", []
{
    std::vector<ContactSheetCell> cells;

    for (const char* name : { "velo", "gate", "transp" })
    {
        // The inner lambda copies the pointer, not the loop variable. It points to a string
        // literal, so it remains valid after the loop.
        auto more = sheetCells (name, numberBoxSheet ([name] (CellState s) { return numberBoxCell<WymCLAF_NumbBoxSlider> (name, 0.5, s); }));
        appendCells (cells, more);
    }

    auto minRange = sheetCells ("Rng", numberBoxSheet ([] (CellState s) { return numberBoxCell<WymCLAF_MinRangeSlider> ("Rng", 1.0, s); }));
    // front() and back() need a vector that isn't empty, so this relies on sheetCells returning at
    // least one cell.
    minRange.front().width = minRange.back().width = 80;
    auto onOff = sheetCells ("", numberBoxSheet ([] (CellState s) { return numberBoxCell<WymCLAF_OnOffNumbBox> ("On Value ", 0.8, s); }));
    // These boxes show the name as well as the number ("On Value 80"), so they need twice the
    // width.
    for (auto& c : onOff)
        c.width = c.width * 2;
    appendCells (cells, minRange);
    appendCells (cells, onOff);
    return cells;
});

const ContactSheetRow outlinedLabels ("WymCLAF_OutlinedParamLabel", []
{
    std::vector<ContactSheetCell> cells;

    // Two sizes by two texts give four cells. The empty text shows the outline alone, and its cell
    // is captioned "empty" since its own text would leave the caption blank.
    for (auto [w, h] : { std::pair { 60, 16 }, std::pair { 100, 24 } })
        for (const char* text : { "Pitch", "" })
            cells.push_back ({ juce::String (text).isEmpty() ? "empty" : text, w, h, [text]
            {
                return holder<WymCLAF_OutlinedParamLabel, juce::Label> (CellState::off, [text] (juce::Label& l, CellState)
                {
                    l.setText (text, juce::dontSendNotification);
                    l.setColour (juce::Label::textColourId, Orvanta_Palette::seqAccentColour());
                    // This look-and-feel uses the background colour for the outline, so the
                    // half-transparent accent appears as the frame and not as a fill.
                    l.setColour (juce::Label::backgroundColourId, Orvanta_Palette::seqAccentColour().withAlpha ((juce::uint8) 0x7F));
                });
            } });

    return cells;
});
} // namespace
