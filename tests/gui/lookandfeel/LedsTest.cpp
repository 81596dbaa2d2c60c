/*
 * Checks how the LED, step and note-display look-and-feels paint a juce::Label, and adds
 * contact-sheet rows that show them. Each test builds a label with chosen text and background
 * colours, renders it through one look-and-feel and samples pixels where the expected geometry
 * puts a ring, frame, bracket or gap. The text and background colours are far apart in red (0xFF
 * against 0x25), so even a tolerance of 40 cannot take one for the other. The rows at the end
 * assert nothing; they build the same kind of labels in a dim and a lit state.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_Leds.h"

using namespace orvanta::test;

namespace
{
class LedLaf : public LookAndFeelTest {};

const juce::Colour ledBackground (0xFF25B7C0), ledText (0xFFFFFFFF);
} // namespace

// The ring's 3 pixels reach from 2.5 to 5.5, so row 4 at the top and column 4 at the left are
// fully covered and can be compared with the plain colour. The centre and the corner must stay
// clear, which rules out a filled disc or a painted background.
TEST_F (LedLaf, CircleLedRingAndCornerText)
{
    WymCLAF_CircleLed laf;
    auto label = makeLabel ("", 50, 50, ledText, ledBackground);
    const auto empty = renderWithPng (laf, *label, "circleled-empty");
    // Inset 4, circle (4, 4, 42, 42), ring 3 thick centred on its edge.
    EXPECT_TRUE (pixelIs (empty, 25, 4, ledBackground, 8));
    EXPECT_TRUE (pixelIs (empty, 4, 25, ledBackground, 8));
    EXPECT_EQ (empty.getPixelAt (25, 25).getAlpha(), 0);
    EXPECT_EQ (empty.getPixelAt (1, 1).getAlpha(), 0);
    // With no text the text colour must not appear anywhere, so what the next render shows of it
    // comes from the digit alone.
    EXPECT_EQ (countPixelsNear (empty, empty.getBounds(), ledText, 40), 0);

    label->setText ("3", juce::dontSendNotification);
    const auto text = renderWithPng (laf, *label, "circleled-3");
    // Text area: the bottom-right corner (35, 37, 15, 13).
    EXPECT_GT (countPixelsNear (text, { 35, 37, 15, 13 }, ledText, 40), 5);
    // This block is everything both left of and above the text area, so a digit centred in the
    // circle would fail here.
    EXPECT_EQ (countPixelsNear (text, { 0, 0, 35, 37 }, ledText, 40), 0);
}

// One colour pair for the step LED: the label's background colour draws the outer ring and its
// text colour the inner disc.
struct StepLedCase
{
    const char* title;
    juce::uint32 background, text;
    bool disc; // a filled inner disc in the text colour
};

class StepLed : public LookAndFeelParamTest<StepLedCase> {};

TEST_P (StepLed, RingsAndInnerDisc)
{
    const auto& c = GetParam();
    WymCLAF_StepLed laf;
    auto label = makeLabel ("ignored", 30, 30, juce::Colour (c.text), juce::Colour (c.background));
    const auto image = renderWithPng (laf, *label, juce::String ("stepled-") + c.title);

    // Circle (1, 1, 28, 28); inner inset 6: (7, 7, 16, 16).
    // Outer ring, straddling the pixel row.
    EXPECT_TRUE (coloursClose (image.getPixelAt (15, 1).withAlpha ((juce::uint8) 0xFF), juce::Colour (c.background), 8));
    EXPECT_GT (image.getPixelAt (15, 1).getAlpha(), 100);
    EXPECT_EQ (image.getPixelAt (15, 4).getAlpha(), 0);                     // between the rings
    if (c.disc)
        EXPECT_TRUE (pixelIs (image, 15, 15, juce::Colour (c.text)));
    else
        EXPECT_EQ (image.getPixelAt (15, 15).getAlpha(), 0);
    // Checked in every case, so the inner ring has to be there even when a transparent text colour
    // leaves the disc out.
    EXPECT_GT (image.getPixelAt (15, 7).getAlpha(), 100);                   // inner ring
}

// The title names both the test and its PNG, so it must be unique and limited to letters, digits
// and underscores. The dim case gives the disc a colour unlike the ring's, which shows that the
// two are coloured separately.
INSTANTIATE_TEST_SUITE_P (Colours, StepLed,
                          ::testing::Values (StepLedCase { "lit", 0xFF25B7C0, 0xFF25B7C0, true },
                                             StepLedCase { "dim", 0xFF25B7C0, 0xFF0A0A0A, true },
                                             StepLedCase { "clear", 0xFF25B7C0, 0x00000000, false }),
                          [] (const auto& info) { return std::string (info.param.title); });

// The colours are passed the other way round here: the accent is the text colour and white the
// background. All 20 x 10 = 200 pixels must match exactly, so neither the white background nor the
// "9" may show.
TEST_F (LedLaf, StepLed2FillsWithTheTextColour)
{
    WymCLAF_StepLed2 laf;
    auto label = makeLabel ("9", 20, 10, ledBackground, ledText);
    const auto image = renderWith (laf, *label);
    EXPECT_EQ (countPixelsNear (image, image.getBounds(), ledBackground, 0), 200);
}

// A transparent background first shows the frame in the text colour with an empty middle. An
// opaque one must then cover all 20 x 12 = 240 pixels, edges included, which holds only if the
// frame is painted before the background.
TEST_F (LedLaf, StepLedLabelFrameUnderTheBackground)
{
    WymCLAF_StepLedLabel laf;
    auto label = makeLabel ("", 20, 12, ledText, juce::Colours::transparentBlack);
    const auto framed = renderWith (laf, *label);
    EXPECT_TRUE (pixelIs (framed, 0, 5, ledText));
    EXPECT_TRUE (pixelIs (framed, 19, 11, ledText));
    EXPECT_EQ (framed.getPixelAt (5, 5).getAlpha(), 0);

    label->setColour (juce::Label::backgroundColourId, ledBackground);
    const auto filled = renderWith (laf, *label);
    EXPECT_EQ (countPixelsNear (filled, filled.getBounds(), ledBackground, 0), 240);
}

TEST_F (LedLaf, NoteDisplayBracketsTintAndText)
{
    Orvanta_CLAF_NoteDispLabel laf;
    auto label = makeLabel ("C#3", 60, 20, ledText, ledBackground);
    const auto image = renderWithPng (laf, *label, "notedisp");

    const auto tint = ledBackground.withAlpha ((juce::uint8) 0x0C);
    // Brackets 2.6 thick on the edges, 9 deep: the top left corner is bracket,
    // the middle of the top edge only tint.
    EXPECT_TRUE (pixelIs (image, 0, 10, ledBackground, 8));
    EXPECT_TRUE (pixelIs (image, 4, 0, ledBackground, 8));
    // At alpha 12 a stored channel has just 13 levels, about 21 apart, so the colour read back can
    // be off by some 10; the tolerance of 12 allows for that.
    EXPECT_TRUE (pixelIs (image, 30, 0, tint, 12)); // coarse colour at that alpha
    EXPECT_TRUE (pixelIs (image, 59, 10, ledBackground, 8));
    EXPECT_GT (countPixelsNear (image, { 10, 2, 40, 16 }, ledText, 40), 10);
}

TEST_F (LedLaf, NoteDisplay2TextFollowsTheLabelColour)
{
    WymCLAF_NoteDispLabel2 laf;
    auto a = makeLabel ("A2", 40, 20, juce::Colour (0xFFFF0000), juce::Colours::transparentBlack);
    auto b = makeLabel ("A2", 40, 20, juce::Colour (0xFF00FF00), juce::Colours::transparentBlack);
    // This render is thrown away; it gives the look-and-feel a chance to keep something from the
    // red label before the green one of the same size and text is drawn.
    renderWith (laf, *a);
    const auto image = renderWith (laf, *b);
    // Each label in its own colour, even at the same size.
    EXPECT_GT (countPixelsNear (image, image.getBounds(), juce::Colour (0xFF00FF00), 20), 10);
    EXPECT_EQ (countPixelsNear (image, image.getBounds(), juce::Colour (0xFFFF0000), 60), 0);
    // An exact comparison, so the font, its height, the centring and the minimum scale of 0.3 all
    // have to agree with the reference.
    EXPECT_TRUE (imagesEqual (image, referenceText (40, 20, "A2", WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 17.6f),
                                                    juce::Colour (0xFF00FF00), { 0, 0, 40, 20 }, 0.3f)));
}

TEST_F (LedLaf, StepNumberInAFaintFrame)
{
    WymCLAF_StepNumbLabel laf;
    auto label = makeLabel ("12", 24, 20, ledText, juce::Colours::transparentBlack);
    const auto image = renderWithPng (laf, *label, "stepnumb");
    // The frame sits one pixel in: column 1 carries the text colour at alpha 0x4A, and column 0
    // stays clear.
    EXPECT_TRUE (pixelIs (image, 1, 10, ledText.withAlpha ((juce::uint8) 0x4A)));
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);
    EXPECT_GT (countPixelsNear (image, { 3, 3, 18, 14 }, ledText, 30), 10);
}

//==============================================================================
namespace
{
// Builds the cells of one label look-and-feel at the given sizes. The on state uses the lit text
// colour and the off state the dim one, while text and background are the same in both.
template <typename LAF>
std::vector<ContactSheetCell> ledCells (const char* caption, const juce::String& text, juce::Colour lit, juce::Colour dim,
                                        juce::Colour background, std::vector<std::pair<int, int>> sizes)
{
    SheetControl c;
    c.states = { CellState::off, CellState::on };
    c.sizes = std::move (sizes);
    // Everything is captured by value, so the function stays usable after this call's parameters
    // are gone.
    c.make = [=] (CellState s)
    {
        return holder<LAF, juce::Label> (s, [=] (juce::Label& l, CellState st)
        {
            l.setText (text, juce::dontSendNotification);
            l.setColour (juce::Label::textColourId, st == CellState::on ? lit : dim);
            l.setColour (juce::Label::backgroundColourId, background);
        });
    };
    return sheetCells (caption, c);
}

// A default-constructed juce::Colour is transparent, so {} as the background means none. The step
// label appears twice: without a background, where its frame shows, and with an opaque one that
// covers the frame.
const ContactSheetRow leds ("WymCLAF_CircleLed, WymCLAF_StepLed, WymCLAF_StepLed2, WymCLAF_StepLedLabel (off = dim / transparent, on = lit)", []
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    return joined ({ ledCells<WymCLAF_CircleLed> ("", "3", juce::Colours::white, juce::Colours::grey, accent, { { 24, 24 }, { 44, 44 } }),
                     ledCells<WymCLAF_StepLed> ("", "", accent, Orvanta_Palette::backgroundColour(), accent, { { 14, 14 }, { 26, 26 } }),
                     ledCells<WymCLAF_StepLed2> ("", "", accent, accent.withAlpha ((juce::uint8) 0x28), {}, { { 20, 6 }, { 36, 10 } }),
                     ledCells<WymCLAF_StepLedLabel> ("", "", accent, accent, {}, { { 16, 16 }, { 26, 26 } }),
                     ledCells<WymCLAF_StepLedLabel> ("filled", "", accent, accent, accent, { { 16, 16 }, { 26, 26 } }) });
});

const ContactSheetRow notes ("Orvanta_CLAF_NoteDispLabel, WymCLAF_NoteDispLabel2, WymCLAF_StepNumbLabel", []
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    return joined ({ ledCells<Orvanta_CLAF_NoteDispLabel> ("", "C#3", juce::Colours::white, accent, accent, { { 40, 16 }, { 64, 24 } }),
                     ledCells<WymCLAF_NoteDispLabel2> ("", "G#-1", juce::Colours::white, accent, {}, { { 40, 16 }, { 64, 24 } }),
                     ledCells<WymCLAF_StepNumbLabel> ("", "12", Orvanta_Palette::patternColour(), Orvanta_Palette::patternColour().darker (0.5f),
                                                      {}, { { 20, 16 }, { 30, 24 } }) });
});
} // namespace
