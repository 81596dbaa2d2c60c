/*
 * Draws menu bar buttons, labels, a combo box and a slider into images through their look and
 * feels, then checks chosen pixels against colours and geometry worked out by hand. A typical test
 * builds one component with known colours, renders it and samples points that a wrong inset,
 * radius or state would change. Several tests go on to alter the same component and render it
 * again, so their later checks depend on the state set just before. The contact sheet rows at the
 * end assert nothing: they pair a title with a function that returns cells in several sizes and
 * states.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"

using namespace orvanta::test;

namespace
{
class MenuBarLaf : public LookAndFeelTest {};

// The three greys are well apart: 0x3A and 0x12, the closest two, differ by 40, while the text
// searches in these tests use tolerances of 20 or 30.
const ButtonColours menuBarColours { juce::Colour (0xFF3A3A3A), Orvanta_Palette::settingColour(),
                                     juce::Colour (0xFFB0B0B0), juce::Colour (0xFF121212) };

} // namespace

TEST_F (MenuBarLaf, MenuButtonBodyIsAShadedSurfaceWithItsText)
{
    WymCLAF_MenuButton2 laf;
    auto button = makeButton ("Menu", 80, 24, false, menuBarColours);
    const auto image = renderWithPng (laf, *button, "menubutton2-menu");

    // Shaded from brighter at the top to darker at the bottom: the body is
    // filled from the button colour with saturation x0.9 and alpha x0.9.
    const auto shade = menuBarColours.off.withMultipliedSaturation (0.9f).withMultipliedAlpha (0.9f);
    // Row 12 is sampled at its centre, 12.5, on a body 23 high. 12.5 / 23 = 0.54, so the expected
    // colour is a little past half way from the brighter top to the darker bottom. Column 4 keeps
    // clear of the text, which is searched for from column 10.
    EXPECT_TRUE (pixelIs (image, 4, 12, shade.brighter (0.06f).interpolatedWith (shade.darker (0.28f), 12.5f / 23.0f), 6));
    EXPECT_GT (image.getPixelAt (4, 4).getBrightness(), image.getPixelAt (4, 20).getBrightness());
    // Rounded corner: the very corner pixel is not covered.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 60);
    // The text in 0xFFDDDDDD, whatever the colours set.
    EXPECT_GT (countPixelsNear (image, { 10, 4, 60, 16 }, juce::Colour (0xFFDDDDDD), 30), 15);
}

TEST_F (MenuBarLaf, OnePixelHighMenuButtonHasNoBodyButItsText)
{
    WymCLAF_MenuButton2 laf;
    auto button = makeButton ("x", 40, 1, false, menuBarColours);
    // The image starts cleared and only the background function draws into it. The text is left
    // out, so a visible pixel could only belong to the body.
    juce::Image image (juce::Image::ARGB, 40, 1, true);
    {
        // The block destroys the Graphics object before the pixels are read, so that pending
        // drawing has reached the image.
        juce::Graphics g (image);
        laf.drawButtonBackground (g, *button, menuBarColours.off, false, false);
    }
    // The body is one pixel lower than the button, 23 for a height of 24, so a height of 1 leaves
    // nothing to fill.
    EXPECT_EQ (countVisiblePixels (image, image.getBounds(), 0), 0);
}

// Only the height changes, from 20 to 30. A body shape reused because the width still matches
// would end near row 20 and leave row 27 empty.
TEST_F (MenuBarLaf, MenuButtonFollowsAHeightChangeAtTheSameWidth)
{
    WymCLAF_MenuButton2 laf;
    auto button = makeButton ("Preset", 80, 20, false, menuBarColours);
    const auto image = renderAfterResize (laf, *button, 80, 30);
    // The body reaches down to the new bottom.
    EXPECT_GT (image.getPixelAt (40, 27).getAlpha(), 200);
}

// One arrow text with its two sample columns. The columns are pixels of a 40 x 40 button and have
// to be worked out again if that size changes.
struct ArrowCase
{
    const char* text;
    int filledX, emptyX; // columns at mid-height: inside the triangle's point side, beyond its tip
};

class MenuBarArrows : public LookAndFeelParamTest<ArrowCase> {};

TEST_P (MenuBarArrows, ArrowTextsAreTriangles)
{
    const auto c = GetParam();
    WymCLAF_MenuButton2 laf;
    auto button = makeButton (c.text, 40, 40, false, menuBarColours);
    // The body is filled from the button colour, so a transparent one leaves the triangle alone in
    // the image and lets the checks below demand alpha 0 beside it.
    button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    const auto image = renderWithPng (laf, *button, juce::String ("menubutton2-arrow-") + (c.text[0] == '<' ? "left" : "right"));

    // The triangle spans 0.3 to 0.7 of the inner 38 x 38 area; text-off
    // colour at alpha 0.9 while the mouse is elsewhere.
    const auto arrow = menuBarColours.textOff.withAlpha ((juce::uint8) 230);
    // Row 19 is half of 38, the height at which the tip lies. A triangle pointing the wrong way
    // would therefore fill emptyX or miss its colour in filledX.
    EXPECT_TRUE (pixelIs (image, c.filledX, 19, arrow, 6));
    EXPECT_EQ (image.getPixelAt (c.emptyX, 19).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (c.filledX, 8).getAlpha(), 0); // above the wide end at 0.25 x 38 = 9.5
}

// For "<" the tip is near 0.3 x 38 = 11.4, so column 24 is inside and column 10 is past it. For
// ">" the tip is near 0.7 x 38 = 26.6, so column 13 is inside and column 28 is past it.
INSTANTIATE_TEST_SUITE_P (Texts, MenuBarArrows,
                          ::testing::Values (ArrowCase { "<", 24, 10 }, ArrowCase { ">", 13, 28 }));

TEST_F (MenuBarLaf, MidiMuteLearnTextFollowsTheToggle)
{
    WymCLAF_MidiMuteLearnButton laf;
    auto button = makeButton ("Midi Learn", 90, 24, true, menuBarColours);
    const auto on = renderWithPng (laf, *button, "midimutelearn-on");
    EXPECT_GT (countPixelsNear (on, { 5, 4, 80, 16 }, menuBarColours.textOn, 20), 15);

    button->setToggleState (false, juce::dontSendNotification);
    const auto off = renderWith (laf, *button);
    // No pixel may keep the text-on colour once the toggle is off. This catches text that is drawn
    // in both colours or ignores the state.
    EXPECT_EQ (countPixelsNear (off, { 5, 4, 80, 16 }, menuBarColours.textOn, 20), 0);
    // The off text is slightly transparent, 242 / 255 = 0.95, so what lies beneath it shifts its
    // pixels a little.
    EXPECT_GT (countPixelsNear (off, { 5, 4, 80, 16 }, menuBarColours.textOff.withAlpha ((juce::uint8) 242), 30), 15);
}

TEST_F (MenuBarLaf, UndoIsTheMirrorOfRedo)
{
    WymCLAF_UndoRedoButton laf;
    auto redo = makeButton ("Redo", 40, 30, false, menuBarColours);
    auto undo = makeButton ("Undo", 40, 30, false, menuBarColours);
    // The component ID selects the mirrored arrow. The redo button is given none here and gets the
    // default direction.
    undo->setComponentID ("undo");

    const auto redoImage = renderWithPng (laf, *redo, "undoredo-redo");
    const auto undoImage = renderWithPng (laf, *undo, "undoredo-undo");

    // Up to 6 pixels may differ, since smoothed edges need not come out identical when the path is
    // mirrored.
    EXPECT_LE (differingPixels (undoImage, mirroredLeftRight (redoImage), 12), 6);
    // Without this check a symmetrical drawing would pass the mirror test, because it equals its
    // own mirror image.
    EXPECT_GT (differingPixels (undoImage, redoImage, 12), 40);

    // The arrow sits inside the insets: 4 (0.1 x 40) left and right, 5
    // (0.18 x 30) at the top and bottom; redo's head is at the lower right.
    EXPECT_GT (countPixelsNear (redoImage, { 25, 14, 10, 10 }, menuBarColours.textOff, 30), 10);
    // Rows 0 to 3 lie wholly above the top inset of 0.18 x 30 = 5.4, so the arrow must not reach
    // them.
    EXPECT_EQ (countPixelsNear (redoImage, { 0, 0, 40, 4 }, menuBarColours.textOff, 30), 0);

    // Only the exact ID mirrors the arrow.
    undo->setComponentID ("Undo");
    // The two buttons still have different texts, "Undo" and "Redo", so equal images also show
    // that the text plays no part in the drawing.
    EXPECT_TRUE (imagesEqual (renderWith (laf, *undo), redoImage));
}

TEST_F (MenuBarLaf, MidiChannelLabelIsAShadedBodyWithItsText)
{
    WymCLAF_MidiChCombo laf;
    juce::ComboBox box;
    box.setSize (50, 20);
    EXPECT_EQ (laf.getComboBoxFont (box).getHeight(), 16.0f);
    EXPECT_EQ (laf.getComboBoxFont (box).getTypefaceName(), "Robot Medium");

    // createComboBoxTextBox returns a new label that its caller owns. No combo box takes it over
    // here, so the unique_ptr deletes it.
    std::unique_ptr<juce::Label> label (laf.createComboBoxTextBox (box));
    EXPECT_TRUE (label->getText().isEmpty());
    laf.positionComboBoxText (box, *label);
    // The label covers the full height but leaves out the last column of the 50 wide box, hence
    // 49.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 49, 20));
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label->getMinimumHorizontalScale(), 0.1f);
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0));

    label->setText ("16", juce::dontSendNotification);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFE0E0E0));
    // The label is rendered on its own, so its body comes from the label drawing and not from the
    // box. The base colour has a brightness of 0x12 / 255 = 0.07, and the limit of 0.15 leaves
    // room for the lighter end of the shading.
    const auto image = renderWithPng (laf, *label, "midichcombo-label");

    // Body from 0xFF121212 (nearly black, shaded), text light.
    EXPECT_LT (image.getPixelAt (3, 10).getBrightness(), 0.15f);
    EXPECT_GT (image.getPixelAt (3, 10).getAlpha(), 200);
    EXPECT_GT (countPixelsNear (image, { 10, 2, 30, 16 }, juce::Colour (0xFFE0E0E0), 30), 10);

    // The combo box itself draws nothing.
    const auto boxImage = renderDrawing (50, 20, [&] (juce::Graphics& g) { laf.drawComboBox (g, 50, 20, false, 40, 0, 10, 20, box); });
    // Since the label already paints the body, anything drawn by the box as well would show around
    // or through it.
    EXPECT_EQ (countVisiblePixels (boxImage, boxImage.getBounds(), 0), 0);
}

TEST_F (MenuBarLaf, CtrlSliderIsInvisible)
{
    WymCLAF_CtrlSlider laf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (120, 20);
    // The value lies inside the slider's default range of 0 to 10 and there is no text box, so a
    // track or thumb would be visible if the look and feel drew one.
    slider.setValue (0.5);
    EXPECT_EQ (countVisiblePixels (renderWith (laf, slider), { 0, 0, 120, 20 }, 0), 0);
}

TEST_F (MenuBarLaf, SeqModeButtonShowsOnlyTextWhileOffAndAFramedTintWhileOn)
{
    Orvanta_CLAF_SeqModeButton laf;
    // The first colour has alpha 0 and the second alpha 0x7F. An off button therefore has no
    // background to show, and the side lines of an on button let the tint below them through.
    const ButtonColours colours { juce::Colour (0x0025B7C0), juce::Colour (0x7F25B7C0), juce::Colour (0xFF363636),
                                  juce::Colour (0xFF41C0C8) };
    auto button = makeButton ("ACID", 60, 24, false, colours);
    const auto off = renderWithPng (laf, *button, "seqmode-off");
    // Column 0 is where a side line would be and column 3 where the tint would be; both have to
    // stay empty while the button is off.
    EXPECT_EQ (off.getPixelAt (0, 12).getAlpha(), 0);
    EXPECT_EQ (off.getPixelAt (3, 12).getAlpha(), 0);
    EXPECT_GT (countPixelsNear (off, off.getBounds(), colours.textOff, 20), 15);

    button->setToggleState (true, juce::dontSendNotification);
    const auto on = renderWithPng (laf, *button, "seqmode-on");
    // Side lines 2 thick centred on x = 0 and x = w: the outer columns in
    // the on colour over the tint.
    const auto tint = colours.on.withAlpha ((juce::uint8) 0x14);
    // A line from -1 to 1 covers column 0, and one from 59 to 61 covers column 59. The
    // half-transparent line lies over the tint there, which gives an alpha of about 127 + 20 x 128
    // / 255 = 137.
    EXPECT_TRUE (pixelIs (on, 0, 12, tint.overlaidWith (colours.on), 4));
    EXPECT_TRUE (pixelIs (on, 59, 12, tint.overlaidWith (colours.on), 4));
    EXPECT_EQ (on.getPixelAt (0, 0).getAlpha(), 0);
    // Tint: the on colour at alpha 0x14 between y = 1 and h - 1 (colour
    // channels coarse at that alpha).
    EXPECT_TRUE (pixelIs (on, 3, 12, tint, 6));
    EXPECT_EQ (on.getPixelAt (3, 0).getAlpha(), 0);
    EXPECT_GT (countPixelsNear (on, on.getBounds(), colours.textOn, 20), 15);
}

TEST_F (MenuBarLaf, StepRecButtonBoxAndWaitingText)
{
    WymCLAF_StepRecButton laf;
    const ButtonColours colours { juce::Colour (0xFF505050), Orvanta_Palette::patternColour(), juce::Colour (0xFF909090),
                                  Orvanta_Palette::patternColour() };
    auto button = makeButton ("5", 60, 100, false, colours);
    const auto off = renderWithPng (laf, *button, "steprec-off", 3);
    // Lower box (1, 36, 58, 62): outlined, not filled.
    EXPECT_GT (off.getPixelAt (1, 60).getAlpha(), 100);
    // This point is well inside the box, away from the outline at column 1, so a filled box would
    // fail here.
    EXPECT_EQ (off.getPixelAt (30, 70).getAlpha(), 0);
    // Caption strip (0, 0, 60, 35) holds the number.
    EXPECT_GT (countVisiblePixels (off, { 0, 0, 60, 35 }), 5);
    // The area spans x 5 to 55 and y 40 to 95. It stays clear of the box edges at x 1 and 59 and
    // at y 36 and 98, so the outline is not counted as text.
    EXPECT_EQ (countVisiblePixels (off, { 5, 40, 50, 55 }), 0);

    button->setToggleState (true, juce::dontSendNotification);
    const auto on = renderWithPng (laf, *button, "steprec-on", 3);
    EXPECT_GT (countPixelsNear (on, { 5, 40, 50, 55 }, colours.textOn, 40), 20);
    // Five lines: text near the top and near the bottom of the box.
    EXPECT_GT (countVisiblePixels (on, { 5, 38, 50, 12 }), 3);
    // The two strips cover y 38 to 50 and y 84 to 96. Text gathered around the middle of the box
    // would miss both.
    EXPECT_GT (countVisiblePixels (on, { 5, 84, 50, 12 }), 3);
}

struct PatternMidiCase
{
    bool toggled;
};

// The parameter is the toggle state: false selects the upper half, true the lower one.
class PatternMidi : public LookAndFeelParamTest<bool> {};

TEST_P (PatternMidi, SelectedHalfInTheOnColours)
{
    const bool toggled = GetParam();
    WymCLAF_PatternMidiButton laf;
    const ButtonColours colours { juce::Colour (0xFF303030), Orvanta_Palette::patternColour(), juce::Colour (0xFF8A8A8A),
                                  juce::Colour (0xFF101010) };
    // The button has no text of its own, so the words found further down come from the look and
    // feel.
    auto button = makeButton ("", 60, 40, toggled, colours);
    const auto image = renderWithPng (laf, *button, toggled ? "patternmidi-on" : "patternmidi-off");

    // Upper half (1, 1, 58, 18), lower half (1, 19, 58, 20).
    const auto upper = toggled ? colours.off : colours.on;
    const auto lower = toggled ? colours.on : colours.off;
    EXPECT_TRUE (pixelIs (image, 3, 3, upper));
    EXPECT_TRUE (pixelIs (image, 3, 17, upper));
    EXPECT_TRUE (pixelIs (image, 3, 20, lower));
    EXPECT_TRUE (pixelIs (image, 3, 37, lower));
    // The halves meet at y = 19, between the sampled rows 17 and 20. The lower one ends at 19 + 20
    // = 39, so row 39 is outside, and column 0 is outside because both halves start at x = 1.
    EXPECT_EQ (image.getPixelAt (30, 39).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);

    // Words: the selected half's word in the text-on colour.
    const auto upperText = toggled ? colours.textOff : colours.textOn;
    const auto lowerText = toggled ? colours.textOn : colours.textOff;
    // The search areas, y 2 to 18 and y 20 to 38, each stay within one half, so a word drawn in
    // the wrong half is not counted for the right one.
    EXPECT_GT (countPixelsNear (image, { 5, 2, 50, 16 }, upperText, 20), 10);
    EXPECT_GT (countPixelsNear (image, { 5, 20, 50, 18 }, lowerText, 20), 10);
}

INSTANTIATE_TEST_SUITE_P (States, PatternMidi, ::testing::Bool());

TEST_F (MenuBarLaf, PowerButtonRingStemHoleAndGap)
{
    WymCLAF_PowerButton laf;
    const ButtonColours colours { juce::Colour (0xFF606060), Orvanta_Palette::mod1Colour() };
    auto button = makeButton ("", 40, 40, true, colours);
    const auto image = renderWithPng (laf, *button, "power-on");

    // Ring: centre (20, 20), outer radius 18, inner 12.4.
    EXPECT_TRUE (pixelIs (image, 4, 20, colours.on));     // left of the ring
    EXPECT_TRUE (pixelIs (image, 20, 35, colours.on));    // bottom of the ring
    // Distances are taken from pixel centres: (10.5, 26.5) is about 11.5 from the centre, inside
    // the inner radius of 12.4. The ring samples above are about 15.5 away, between 12.4 and 18.
    EXPECT_EQ (image.getPixelAt (10, 26).getAlpha(), 0);  // hole
    EXPECT_EQ (image.getPixelAt (20, 28).getAlpha(), 0);  // hole, below the stem
    // At about 15.9 from the centre this point would lie on a closed ring. It is empty because the
    // ring is open here and the stem ends at x = 23.
    EXPECT_EQ (image.getPixelAt (26, 5).getAlpha(), 0);   // the gap at the top
    EXPECT_EQ (image.getPixelAt (1, 20).getAlpha(), 0);   // outside
    // Stem: x 17..23, from the top down to y 22.
    EXPECT_TRUE (pixelIs (image, 20, 1, colours.on));
    EXPECT_TRUE (pixelIs (image, 20, 15, colours.on));
    // Beside the stem, whose left edge is at 17, and about 10.5 from the centre, so this belongs
    // to the hole.
    EXPECT_EQ (image.getPixelAt (15, 10).getAlpha(), 0);

    // Off: the button colour; no text whatever the button says.
    button->setToggleState (false, juce::dontSendNotification);
    button->setButtonText ("POWER");
    const auto off = renderWith (laf, *button);
    EXPECT_TRUE (pixelIs (off, 4, 20, colours.off));
    EXPECT_EQ (off.getPixelAt (10, 26).getAlpha(), 0);
}

TEST_F (MenuBarLaf, LabelsDrawTheirTextInTheirFonts)
{
    juce::Label label;
    label.setSize (120, 20);
    label.setText ("Gate", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (0xFFE9DACB));
    label.setJustificationType (juce::Justification::centredLeft);
    // Label text is laid out inside the border. Left-aligned reference text placed in the full
    // bounds would start too far to the left and the images would differ.
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());

    WymCLAF_TextLabel text;
    // The label asks for centred-left text while the reference is centred, so equal images show
    // that the label's justification is ignored here.
    const auto textImage = renderWithPng (text, label, "textlabel");
    // Always centred, "Robot Bold" at 16 points.
    EXPECT_TRUE (imagesEqual (textImage, referenceText (120, 20, "Gate", WymCLAF_Draw::boldFontWithPointHeight ("Robot Bold", 16.0f),
                                                        juce::Colour (0xFFE9DACB), area, 0.1f)));

    WymCLAF_TooltipLabel tooltip;
    const auto tipImage = renderWithPng (tooltip, label, "tooltiplabel");
    // The label's own justification; 11 points (0.55 x 20).
    EXPECT_TRUE (imagesEqual (tipImage, referenceText (120, 20, "Gate", WymCLAF_Draw::boldFontWithPointHeight ("Robot Semi Bold", 11.0f),
                                                       juce::Colour (0xFFE9DACB), area, 0.1f, juce::Justification::centredLeft)));
    EXPECT_GT (countVisiblePixels (tipImage, { 0, 0, 30, 20 }), 10);
    // Text at the left edge stays out of the right half, whereas centred text would straddle
    // column 60.
    EXPECT_EQ (countVisiblePixels (tipImage, { 60, 0, 60, 20 }), 0);

    // The font reported is the label's own, not the "Robot Bold" used for drawing, so text
    // measured with it can have another width than the text on screen.
    EXPECT_EQ (text.getLabelFont (label), label.getFont());
}

//==============================================================================
namespace
{
const ContactSheetRow menuButtons ("WymCLAF_MenuButton2 (Menu, <), WymCLAF_MidiMuteLearnButton, WymCLAF_UndoRedoButton", []
{
    // The "<" cells show a triangle instead of text. The undo and redo cells have no text, and the
    // undo setup function sets the ID that mirrors the arrow; without it both rows would point the
    // same way.
    return joined ({ buttonCells<WymCLAF_MenuButton2> ("", "Menu", { { 70, 22 }, { 100, 30 } }, menuBarColours, {},
                                                       { CellState::off, CellState::hovered, CellState::pressed, CellState::disabled }),
                     buttonCells<WymCLAF_MenuButton2> ("<", "<", { { 24, 22 } }, menuBarColours, {},
                                                       { CellState::off, CellState::pressed }),
                     buttonCells<WymCLAF_MidiMuteLearnButton> ("learn", "Midi Learn", { { 80, 22 }, { 110, 30 } }, menuBarColours),
                     buttonCells<WymCLAF_UndoRedoButton> ("undo", "", { { 36, 22 }, { 50, 30 } }, menuBarColours,
                                                          [] (juce::TextButton& b) { b.setComponentID ("undo"); },
                                                          { CellState::off, CellState::pressed }),
                     buttonCells<WymCLAF_UndoRedoButton> ("redo", "", { { 36, 22 }, { 50, 30 } }, menuBarColours, {},
                                                          { CellState::off, CellState::hovered }) });
});

const ContactSheetRow selectors ("WymCLAF_MidiChCombo label, Orvanta_CLAF_SeqModeButton, WymCLAF_PowerButton", []
{
    std::vector<ContactSheetCell> cells;

    for (auto [w, h] : { std::pair { 40, 20 }, std::pair { 60, 28 } })
    {
        // The size is stored in the cell, so the inner function needs no capture. That matters
        // because w and h are structured bindings, which lambdas cannot portably capture before
        // C++20.
        cells.push_back ({ "ch " + juce::String (w) + "x" + juce::String (h), w, h, []
        {
            return holder<WymCLAF_MidiChCombo, juce::Label> (CellState::off, [] (juce::Label& l, CellState)
            {
                l.setText ("16", juce::dontSendNotification);
                l.setColour (juce::Label::textColourId, juce::Colour (0xFFDDDDDD));
            });
        } });
    }

    const ButtonColours seqMode { juce::Colour (0x0025B7C0), juce::Colour (0x7F25B7C0), juce::Colour (0xFF363636),
                                  juce::Colour (0xFF41C0C8) };
    const ButtonColours power { juce::Colour (0xFF505050), Orvanta_Palette::mod1Colour() };
    return joined ({ cells,
                     buttonCells<Orvanta_CLAF_SeqModeButton> ("", "M5816", { { 60, 22 }, { 90, 30 } }, seqMode, {},
                                                              { CellState::off, CellState::on, CellState::disabled }),
                     buttonCells<WymCLAF_PowerButton> ("", "", { { 20, 20 }, { 40, 40 } }, power, {},
                                                       { CellState::off, CellState::on, CellState::disabled }) });
});

const ContactSheetRow tabs ("WymCLAF_StepRecButton, WymCLAF_PatternMidiButton", []
{
    const ButtonColours rec { juce::Colour (0xFF505050), Orvanta_Palette::patternColour(), juce::Colour (0xFF909090),
                              Orvanta_Palette::patternColour() };
    // The pattern and MIDI cells get an empty text below, since the look and feel supplies both
    // words; the step cells need their number for the caption strip.
    const ButtonColours tab { juce::Colour (0xFF303030), Orvanta_Palette::patternColour(), juce::Colour (0xFF8A8A8A),
                              juce::Colour (0xFF101010) };
    return joined ({ buttonCells<WymCLAF_StepRecButton> ("", "7", { { 40, 80 }, { 60, 110 } }, rec, {},
                                                         { CellState::off, CellState::on, CellState::disabled }),
                     buttonCells<WymCLAF_PatternMidiButton> ("", "", { { 50, 34 }, { 70, 48 } }, tab, {},
                                                             { CellState::off, CellState::on, CellState::disabled }) });
});

const ContactSheetRow labels ("WymCLAF_TextLabel, WymCLAF_TooltipLabel (centred-left), WymCLAF_CtrlSlider (nothing)", []
{
    std::vector<ContactSheetCell> cells;

    for (auto [w, h] : { std::pair { 80, 16 }, std::pair { 140, 24 } })
    {
        cells.push_back ({ "text", w, h, []
        {
            return holder<WymCLAF_TextLabel, juce::Label> (CellState::off, [] (juce::Label& l, CellState)
            {
                l.setText ("Gate Length", juce::dontSendNotification);
                l.setColour (juce::Label::textColourId, Orvanta_Palette::seqAccentColour());
            });
        } });
        cells.push_back ({ "tooltip", w, h, []
        {
            return holder<WymCLAF_TooltipLabel, juce::Label> (CellState::off, [] (juce::Label& l, CellState)
            {
                l.setText ("sequencer mode : acid", juce::dontSendNotification);
                // This matters only for the tooltip label, which follows the label's
                // justification; the text label beside it is centred whatever is set.
                l.setJustificationType (juce::Justification::centredLeft);
                l.setColour (juce::Label::textColourId, Orvanta_Palette::settingColour());
            });
        } });
    }

    // This cell is meant to stay blank, so a visible track or thumb in it shows that the slider
    // drawing has changed.
    cells.push_back ({ "ctrl slider", 80, 20, []
    {
        return holder<WymCLAF_CtrlSlider, juce::Slider> (CellState::off, [] (juce::Slider& s, CellState)
        {
            s.setSliderStyle (juce::Slider::LinearHorizontal);
            s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        });
    } });
    return cells;
});
} // namespace
