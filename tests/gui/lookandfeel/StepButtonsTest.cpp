/*
 * Draws the step, lock, grid, LFO and menu-cell controls off screen and checks single pixels,
 * pixel counts or whole images. A test builds a button or box with a fixed size, toggle state and
 * colours, lets a look-and-feel draw it, then probes places whose colour follows from the
 * geometry. Some checks skip the drawing and ask the look-and-feel for a bar list, a font or a
 * label layout. Two parameterised suites cover the cases where the text or the mouse state picks
 * the drawing. The constants at the end describe contact-sheet rows, each with a title and a
 * function that returns its sample cells.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Shapes.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"

using namespace orvanta::test;

namespace
{
class StepButtonLaf : public LookAndFeelTest {};

// Four opaque colours, no two alike, so a matching pixel shows which of off, on, textOff and
// textOn was painted there. Tests that count pixels near one of them rely on this distance.
const ButtonColours stepColours { juce::Colour (0xFF1E2A2C), juce::Colour (0xFF25B7C0), juce::Colour (0xFF808080),
                                  juce::Colour (0xFF0A0A0A) };

// An empty bar list is a real expectation: the text selects no glyph and only the background may
// appear.
struct BehaveCase
{
    const char* text;
    std::vector<juce::Rectangle<int>> bars; // for a 60 x 20 button
};

// Used by GoogleTest when it prints the parameter. The quotes keep the empty text visible in a
// failure message.
std::ostream& operator<< (std::ostream& os, const BehaveCase& c) { return os << '"' << c.text << '"'; }

class StepBehave : public LookAndFeelParamTest<BehaveCase> {};
} // namespace

TEST_P (StepBehave, BarsChosenByTheText)
{
    const auto& c = GetParam();
    // The static geometry is compared first, without drawing. Vector equality also checks the
    // number of bars and their order, left to right for "2".
    EXPECT_EQ (WymCLAF_StepBehaveButton::glyphBars (c.text, { 0, 0, 60, 20 }), c.bars);

    WymCLAF_StepBehaveButton laf;
    // The button is off, so the bars must come out in the text-off colour.
    auto b = makeButton (c.text, 60, 20, false, stepColours);
    // The empty text is replaced by "empty", or its picture would have a name ending in a bare
    // dash.
    const auto image = renderWithPng (laf, *b, juce::String ("stepbehave-") + (juce::String (c.text).isEmpty() ? "empty" : c.text));

    // Probes the middle of each bar: { 8, 8, 45, 5 } gives x 8 + 22 = 30 and y 8 + 2 = 10.
    for (const auto& bar : c.bars)
        EXPECT_TRUE (pixelIs (image, bar.getCentreX(), bar.getCentreY(), stepColours.textOff)) << bar.toString();

    // Only the background where there are no bars.
    const auto glyphPixels = countPixelsNear (image, image.getBounds(), stepColours.textOff, 10);
    // The sum equals the painted pixels only because the bars lie on whole pixels and do not
    // overlap. It is 45 x 5 = 225 for "1", 3 x 55 = 165 for "2", 60 for "3" and 0 for the other
    // texts.
    int barArea = 0;
    for (const auto& bar : c.bars)
        barArea += bar.getWidth() * bar.getHeight();
    EXPECT_EQ (glyphPixels, barArea);
}

// 60 x 20: bar height 5 at y 8.
INSTANTIATE_TEST_SUITE_P (
    Texts, StepBehave,
    ::testing::Values (BehaveCase { "1", { { 8, 8, 45, 5 } } },
                       BehaveCase { "2", { { 7, 8, 11, 5 }, { 25, 8, 11, 5 }, { 43, 8, 11, 5 } } },
                       BehaveCase { "3", { { 9, 8, 12, 5 } } },
                       BehaveCase { "0", {} }, BehaveCase { "4", {} }, BehaveCase { "", {} }, BehaveCase { "x", {} }));

namespace
{
class StepBody : public LookAndFeelParamTest<ButtonStateCase> {};
} // namespace

// Both look-and-feels go through the same check in each state, so they may differ in nothing it
// looks at except the strength of the hover outline.
TEST_P (StepBody, FlatStepBackground)
{
    WymCLAF_StepButton step;
    WymCLAF_DarkSeqStepButton dark;
    const auto image = renderStateBackground (step, GetParam(), stepColours);
    writePng (image, juce::String ("stepbutton-") + GetParam().title, 4);

    // Hover outline: the on colour at 0xB3 for the step button, 0x7F for
    // the Dark step button.
    EXPECT_TRUE (isFlatBodyFor (image, GetParam(), stepColours, 0xB3));
    EXPECT_TRUE (isFlatBodyFor (renderStateBackground (dark, GetParam(), stepColours), GetParam(), stepColours, 0x7F));
}

// The "down" case sets the hover flag as well, since a pressed button is also under the mouse. The
// titles become test names through caseTitle and parts of picture names.
INSTANTIATE_TEST_SUITE_P (States, StepBody,
                          ::testing::Values (ButtonStateCase { "normal", false, false, false, true },
                                             ButtonStateCase { "hover", false, true, false, true },
                                             ButtonStateCase { "down", false, true, true, true },
                                             ButtonStateCase { "disabled", false, false, false, false }),
                          caseTitle);

// A background one pixel wide or high must vanish completely. The threshold 0 makes even a faint
// pixel count as a failure, and the highlighted state is used so that a leftover hover outline
// would be caught too.
TEST_F (StepButtonLaf, FlatStepBackgroundNeedsTwoPixels)
{
    WymCLAF_StepButton step;
    WymCLAF_CustomScaleButton scale;

    // One size for each direction, because a width of 1 and a height of 1 have to be handled
    // separately.
    for (const auto& size : { std::pair { 1, 20 }, std::pair { 20, 1 } })
    {
        // Plain variables: lambdas may not capture structured bindings in C++17.
        const int w = size.first, h = size.second;
        auto b = makeButton ("", w, h, true, stepColours);
        const auto draw = [&] (juce::LookAndFeel& laf)
        {
            return renderButtonBackground (laf, *b, stepColours.on, true, false);
        };
        EXPECT_EQ (countVisiblePixels (draw (step), { 0, 0, w, h }, 0), 0);
        EXPECT_EQ (countVisiblePixels (draw (scale), { 0, 0, w, h }, 0), 0);
    }
}

TEST_F (StepButtonLaf, StepButtonTextSizes)
{
    WymCLAF_StepButton laf;
    // Calls drawButtonText alone, so the image holds the caption on a transparent ground and can
    // be compared with a reference that has no button body. A full render would never match it.
    const auto textOnly = [&] (const juce::String& text)
    {
        auto b = makeButton (text, 40, 22, true, stepColours);
        return renderDrawing (40, 22, [&] (juce::Graphics& g) { laf.drawButtonText (g, *b, false, false); });
    };
    // "<" at 0.88 of the area height (20): 17.6 points; other texts 14.
    EXPECT_TRUE (imagesEqual (textOnly ("<"), referenceText (40, 22, "<", WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 17.6f),
                                                             stepColours.textOn, { 2, 1, 36, 20 }, 0.3f)));
    // The comparison covers the whole image, so typeface, size, colour, text area and the squeeze
    // limit 0.3 must all agree. The area { 2, 1, 36, 20 } is the 40 x 22 button less 2 pixels at
    // the sides and 1 at top and bottom.
    EXPECT_TRUE (imagesEqual (textOnly ("x2"), referenceText (40, 22, "x2", WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 14.0f),
                                                              stepColours.textOn, { 2, 1, 36, 20 }, 0.3f)));
}

// The text of the button selects the icon. The loop shows that each name draws something and that
// it differs from the name before it; names further apart are not compared.
TEST_F (StepButtonLaf, LfoIconsByExactText)
{
    WymCLAF_LfoButton laf;
    // Starts as a null image, which isValid() below uses to skip the comparison in the first
    // round.
    juce::Image previous;

    for (const auto* name : WymCLAF_LfoButton::waveNames)
    {
        auto b = makeButton (name, 40, 40, true, stepColours);
        const auto image = renderWithPng (laf, *b, juce::String ("lfobutton-") + name);
        // Stroked in the text-on colour over the on body.
        EXPECT_GT (countPixelsNear (image, image.getBounds(), stepColours.textOn, 20), 20) << name;
        EXPECT_FALSE (previous.isValid() && imagesEqual (image, previous)) << name;
        previous = image;
    }

    // Sin reaches y = 0.2 s (6.8) at the middle and ends at 0.93 s (31.6).
    auto sine = makeButton ("Sin", 40, 40, true, stepColours);
    const auto image = renderWith (laf, *sine);
    EXPECT_GT (countPixelsNear (image, { 17, 5, 6, 4 }, stepColours.textOn, 40), 2);
    EXPECT_GT (countPixelsNear (image, { 3, 29, 5, 5 }, stepColours.textOn, 40), 2);

    // The match is case-sensitive: "sin" gets neither an icon nor a drawn caption, so no text-on
    // pixel may appear.
    auto lower = makeButton ("sin", 40, 40, true, stepColours);
    EXPECT_EQ (countPixelsNear (renderWith (laf, *lower), { 0, 0, 40, 40 }, stepColours.textOn, 20), 0);
}

TEST_F (StepButtonLaf, LockShowsThePadlockOfItsState)
{
    WymCLAF_LockButton laf;
    // The padlock takes the on colour when closed and the off colour when open, so one pixel of
    // its body proves both shape and colour choice.
    const ButtonColours lockColours { juce::Colour (0xFF505050), Orvanta_Palette::seqAccentColour() };
    auto b = makeButton ("", 30, 20, true, lockColours);
    const auto closed = renderWithPng (laf, *b, "lock-closed", 6);
    b->setToggleState (false, juce::dontSendNotification);
    const auto open = renderWithPng (laf, *b, "lock-open", 6);

    // Square (9, 0, 20, 20): body in the lower half, keyhole in the middle of it.
    EXPECT_TRUE (pixelIs (closed, 12, 16, lockColours.on, 8));
    // Column 19 is the centre of the square, 9 + 20 / 2. The limit is 100 instead of 0 because
    // smoothed edges of so small a hole may leave some coverage.
    EXPECT_LT (closed.getPixelAt (19, 13).getAlpha(), 100); // keyhole
    EXPECT_TRUE (pixelIs (open, 12, 16, lockColours.off, 8));
    // The shackle's right leg: joined to the body when closed, open above it.
    EXPECT_GT (closed.getPixelAt (25, 8).getAlpha(), 100);
    EXPECT_LT (open.getPixelAt (24, 8).getAlpha(), 100);
    // No brackets without the mouse.
    EXPECT_EQ (closed.getPixelAt (0, 10).getAlpha(), 0);
}

TEST_F (StepButtonLaf, PadlockShapesHaveTheirHoles)
{
    // Takes addresses so that the loop visits the shapes themselves without copying the paths.
    // This needs both functions to return references.
    for (const auto* shape : { &Orvanta_Shapes::closedPadlock(), &Orvanta_Shapes::openPadlock() })
    {
        // Under the non-zero rule an inner outline makes a hole only if it runs against the outer
        // one. The hole checks below therefore also guard the direction of the sub-paths.
        EXPECT_TRUE (shape->isUsingNonZeroWinding());
        EXPECT_TRUE (shape->contains (100.0f, 480.0f));   // body
        EXPECT_TRUE (shape->contains (150.0f, 150.0f));   // left leg of the shackle
        EXPECT_FALSE (shape->contains (256.0f, 120.0f));  // the shackle's opening
        EXPECT_FALSE (shape->contains (256.0f, 350.0f));  // keyhole circle
        EXPECT_FALSE (shape->contains (256.0f, 430.0f));  // keyhole slot
    }
    // The right leg of the shackle tells the two shapes apart: closed it fills this spot, open it
    // leaves the neighbouring one free.
    EXPECT_TRUE (Orvanta_Shapes::closedPadlock().contains (390.0f, 200.0f));
    EXPECT_FALSE (Orvanta_Shapes::openPadlock().contains (380.0f, 210.0f));
}

TEST_F (StepButtonLaf, LockButton2SaysLock)
{
    WymCLAF_LockButton2 laf;
    // The caption of the button must be ignored. Comparing the whole image with a plain "LOCK"
    // also proves that no body is drawn behind it. The size is 0.8 x 16 = 12.8 points.
    auto b = makeButton ("whatever", 50, 16, true, stepColours);
    const auto on = renderWith (laf, *b);
    EXPECT_TRUE (imagesEqual (on, referenceText (50, 16, "LOCK", WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 12.8f),
                                                 stepColours.textOn, { 0, 0, 50, 16 }, 0.3f)));
    // Sets the hover state directly, so no real mouse is needed. The marks appear at the corner
    // while the middle of the top edge stays empty, which rules out a full frame.
    b->setState (juce::Button::buttonOver);
    const auto hovered = renderWith (laf, *b);
    EXPECT_TRUE (pixelIs (hovered, 1, 0, stepColours.on.withMultipliedAlpha (0.5f), 6)); // corner mark
    EXPECT_EQ (hovered.getPixelAt (25, 0).getAlpha(), 0);
}

TEST_F (StepButtonLaf, GridCells)
{
    WymCLAF_GridButton grid;
    auto b = makeButton ("", 20, 20, true, stepColours);
    const auto on = renderWith (grid, *b);
    EXPECT_TRUE (pixelIs (on, 10, 10, stepColours.on));
    EXPECT_EQ (on.getPixelAt (0, 10).getAlpha(), 0); // inset 1
    b->setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (renderWith (grid, *b), 10, 10, stepColours.off));

    WymCLAF_GridButton2 grid2;
    // The label ends at y 14 and the cell starts at y 19, so row 17 must be transparent. Pixel (1,
    // 7) lies on the left frame of the label, and the area from (3, 2) stays inside that frame.
    auto c = makeButton ("7", 30, 40, false, stepColours);
    const auto off = renderWithPng (grid2, *c, "gridbutton2-off");
    // Cell from y 19; label (1, 1, 28, 13) with the text in the text-on colour
    // even while off, framed in the text-off colour.
    EXPECT_TRUE (pixelIs (off, 15, 30, stepColours.off));
    EXPECT_EQ (off.getPixelAt (15, 17).getAlpha(), 0);
    EXPECT_TRUE (pixelIs (off, 1, 7, stepColours.textOff));
    EXPECT_GT (countPixelsNear (off, { 3, 2, 24, 11 }, stepColours.textOn, 40), 3);

    c->setToggleState (true, juce::dontSendNotification);
    const auto cellOn = renderWithPng (grid2, *c, "gridbutton2-on");
    // While on, the cell is the off colour with the on colour laid over it at 0x66, which is 102 /
    // 255 = 0.4. With these colours that gives about (33, 98, 103), so using the plain on colour
    // would fail.
    EXPECT_TRUE (pixelIs (cellOn, 15, 30, stepColours.off.overlaidWith (stepColours.on.withAlpha ((juce::uint8) 0x66))));

    // A button too low for a label does not draw one below zero height.
    auto tiny = makeButton ("7", 30, 1, false, stepColours);
    // Checks only that the call finishes without a fatal failure; the image is dropped.
    EXPECT_NO_FATAL_FAILURE (renderWith (grid2, *tiny));
}

TEST_F (StepButtonLaf, CustomScaleKeyInnerSquareWhileOn)
{
    WymCLAF_CustomScaleButton laf;
    const ButtonColours keyColours { juce::Colour (0xFF303030), Orvanta_Palette::settingColour() };
    auto b = makeButton ("", 40, 40, true, keyColours);
    const auto on = renderWithPng (laf, *b, "customscale-on");
    // The on state lights just an inner square. Near the edge, at x 2, the key keeps its off
    // colour.
    EXPECT_TRUE (pixelIs (on, 20, 20, keyColours.on.brighter (0.3f)));
    EXPECT_TRUE (pixelIs (on, 2, 20, keyColours.off));
    b->setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (renderWith (laf, *b), 20, 20, keyColours.off));
}

TEST_F (StepButtonLaf, FlatButtonMenuCell)
{
    WymCLAF_FlatButtonMenu laf;
    juce::ComboBox box;
    box.setSize (30, 20);
    box.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::patternColour());
    // The drawing method is called directly with the box as a source of colours, so no popup or
    // child label takes part.
    const auto image = renderDrawing (30, 20, [&] (juce::Graphics& g) { laf.drawComboBox (g, 30, 20, false, 20, 0, 10, 20, box); });
    EXPECT_TRUE (pixelIs (image, 15, 10, Orvanta_Palette::patternColour()));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 60);

    juce::Label label;
    laf.positionComboBoxText (box, label);
    // The label spans the full height and all but the last column, 30 - 1 = 29. Its 13-point font
    // is set by positionComboBoxText and differs from the one getComboBoxFont returns below.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 29, 20));
    EXPECT_NEAR (label.getFont().getHeightInPoints(), 13.0f, 1.0e-3f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));
    EXPECT_EQ (laf.getComboBoxFont (box).getHeight(), 28.0f); // the box's width x 0.93, rounded
}

//==============================================================================
namespace
{
// Has to stay above the rows that read it: objects at namespace scope are initialised from top to
// bottom within a source file, and a row's function could already run during construction.
const ButtonColours seqColours { Orvanta_Palette::seqAccentTintColour(), Orvanta_Palette::seqAccentColour(),
                                 Orvanta_Palette::seqAccentColour(), Orvanta_Palette::backgroundColour() };

const ContactSheetRow locks ("WymCLAF_LockButton, WymCLAF_LockButton2, WymCLAF_GridButton, WymCLAF_GridButton2, WymCLAF_CustomScaleButton", []
{
    const ButtonColours lock { juce::Colour (0xFF404040), Orvanta_Palette::seqAccentColour(), juce::Colour (0xFF606060),
                               Orvanta_Palette::seqAccentColour() };
    const ButtonColours mod { Orvanta_Palette::mod1Colour().darker (0.5f), Orvanta_Palette::mod1Colour(), Orvanta_Palette::mod1Colour().darker (0.5f),
                              Orvanta_Palette::mod1Colour() };
    const ButtonColours key { juce::Colour (0xFF303030), Orvanta_Palette::settingColour() };
    // The hovered state is shown for LockButton2, GridButton and CustomScaleButton; the other two
    // appear only off and on.
    return joined ({ buttonCells<WymCLAF_LockButton> ("", "", { { 24, 16 }, { 40, 26 } }, lock, {}, { CellState::off, CellState::on }),
                     buttonCells<WymCLAF_LockButton2> ("", "", { { 40, 14 }, { 60, 20 } }, lock, {},
                                                       { CellState::off, CellState::on, CellState::hovered }),
                     buttonCells<WymCLAF_GridButton> ("", "", { { 16, 16 }, { 24, 24 } }, seqColours, {},
                                                      { CellState::off, CellState::on, CellState::hovered }),
                     buttonCells<WymCLAF_GridButton2> ("", "5", { { 20, 30 }, { 30, 46 } }, mod, {}, { CellState::off, CellState::on }),
                     buttonCells<WymCLAF_CustomScaleButton> ("", "", { { 20, 20 }, { 32, 32 } }, key, {},
                                                             { CellState::off, CellState::on, CellState::hovered }) });
});

const ContactSheetRow stepButtons ("WymCLAF_StepButton (x2, <), WymCLAF_StepBehaveButton (1, 2, 3), WymCLAF_DarkSeqStepButton", []
{
    auto cells = buttonCells<WymCLAF_StepButton> ("", "x2", { { 30, 16 }, { 46, 24 } }, seqColours);
    // The arrow caption has its own text size, so one cell in the off state is enough to show it.
    auto arrow = buttonCells<WymCLAF_StepButton> ("", "<", { { 30, 16 } }, seqColours, {}, { CellState::off });
    appendCells (cells, arrow);

    for (const char* text : { "1", "2", "3" })
    {
        auto behave = buttonCells<WymCLAF_StepBehaveButton> (text, text, { { 30, 16 }, { 46, 24 } }, seqColours, {}, { CellState::off, CellState::on });
        appendCells (cells, behave);
    }

    // Connecting both sides shows the button as it looks in the middle of a row of steps.
    auto dark = buttonCells<WymCLAF_DarkSeqStepButton> ("", "ON", { { 30, 18 }, { 46, 26 } }, seqColours,
                                                        [] (juce::TextButton& b) { b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight); });
    appendCells (cells, dark);
    return cells;
});

const ContactSheetRow lfoButtons ("WymCLAF_LfoButton (Sin, Tri, Up, Down, Squ, Rnd; on, off), WymCLAF_FlatButtonMenu", []
{
    const ButtonColours mod { juce::Colour (0xFF1A1A1A), Orvanta_Palette::mod1Colour(), Orvanta_Palette::mod1Colour(),
                              Orvanta_Palette::backgroundColour() };
    std::vector<ContactSheetCell> cells;

    for (auto size : { 24, 36 })
        for (const auto* name : WymCLAF_LfoButton::waveNames)
        {
            // Size and state are tied together: 24-pixel icons are drawn on, 36-pixel icons off.
            // Every wave thus appears in both states without doubling the cells.
            auto more = buttonCells<WymCLAF_LfoButton> (name, name, { { size, size } }, mod, {}, { size == 24 ? CellState::on : CellState::off });
            appendCells (cells, more);
        }

    auto hovered = buttonCells<WymCLAF_LfoButton> ("Tri", "Tri", { { 36, 36 } }, mod, {}, { CellState::hovered, CellState::disabled });
    appendCells (cells, hovered);

    // The inner function captures nothing; w and h are passed as plain values, since C++17 lambdas
    // may not capture structured bindings.
    for (auto [w, h] : { std::pair { 24, 18 }, std::pair { 36, 26 } })
        cells.push_back ({ "chain cell", w, h, []
        {
            return holder<WymCLAF_FlatButtonMenu, juce::ComboBox> (CellState::off, [] (juce::ComboBox& box, CellState)
            {
                // Ids start at 1 because a ComboBox uses 0 for "nothing selected".
                for (int i = 1; i <= 12; ++i)
                    box.addItem (juce::String (i), i);
                box.setSelectedId (7, juce::dontSendNotification);
                box.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::patternColour().darker (0.5f));
                box.setColour (juce::ComboBox::textColourId, Orvanta_Palette::patternColour().brighter (0.15f));
            });
        } });

    return cells;
});
} // namespace
