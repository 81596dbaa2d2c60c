/*
 * Draws the modulation depth knob and the two-part source button into images and checks single
 * pixels against computed positions and colours. The knob tests share depthKnob, which gives the
 * ring, the value arc and the marks different colours, while ringPoint turns an angle into a pixel
 * of the 60 x 60 knob. The source button test takes one button through its states and compares
 * later images with the first, so its steps cannot be reordered freely. A contact sheet row at the
 * end shows both controls in several sizes without asserting anything.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_Modulation.h"

using namespace orvanta::test;

namespace
{
const juce::Colour trackOutline (0xFF3A3A3A), valueTrack (0xFFED6D46), markText (0xFFC0C0C0);

// The look and feel takes its colours from the slider's text box and track IDs: the outline ID
// colours the ring, the track ID the value arc and the text ID the two marks.
std::unique_ptr<juce::Slider> depthKnob (int size, double value)
{
    auto s = makeKnob ("depth", size, size, value);
    s->setColour (juce::Slider::textBoxOutlineColourId, trackOutline);
    s->setColour (juce::Slider::trackColourId, valueTrack);
    s->setColour (juce::Slider::textBoxTextColourId, markText);
    s->setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::white);
    return s;
}

// A point of the 60 x 60 knob's ring (centre (30, 30), radius 0.9 x 28) at
// an angle from twelve o'clock.
juce::Point<int> ringPoint (float angle)
{
    const auto r = 0.9f * 28.0f;
    // Screen y grows downwards, so the cosine is subtracted. With r = 25.2, the angle 0.3 pi gives
    // (30 + 20.4, 30 - 14.8), rounded to (50, 15), and 1.7 pi gives its mirror point (10, 15).
    return { juce::roundToInt (30.0f + r * std::sin (angle)), juce::roundToInt (30.0f - r * std::cos (angle)) };
}

struct DepthCase
{
    double value;
    bool leftArc, rightArc;
};

class DepthKnob : public LookAndFeelParamTest<DepthCase> {};
class ModulationLaf : public LookAndFeelTest {};
} // namespace

TEST_P (DepthKnob, ValueArcFromTwelveOClock)
{
    const auto& c = GetParam();
    WymCLAF_ModDepthKnob laf;
    auto knob = depthKnob (60, c.value);
    const auto image = renderWithPng (laf, *knob, "moddepth-" + juce::String (c.value));

    const auto arc = valueTrack.withAlpha ((juce::uint8) 0xF3);
    // Left and right halves of the ring, 0.3 pi from twelve o'clock (value
    // 0.25 reaches -0.35 pi).
    const auto left = ringPoint (1.7f * pi), right = ringPoint (0.3f * pi);
    // The arc has alpha 0xF3, about 0.95, and is drawn over the ring, so the ring colour still
    // shows through slightly and has to be part of the expected colour.
    EXPECT_TRUE (pixelIs (image, left.x, left.y, c.leftArc ? trackOutline.overlaidWith (arc) : trackOutline, 6));
    EXPECT_TRUE (pixelIs (image, right.x, right.y, c.rightArc ? trackOutline.overlaidWith (arc) : trackOutline, 6));

    // Gaps at twelve and six o'clock (less the round ends): at the very top
    // of the ring only a value arc crosses.
    const auto bottom = ringPoint (pi);
    // ringPoint (pi) is (30, 55), the middle of the lower gap, where neither the ring nor an arc
    // may appear.
    EXPECT_EQ (image.getPixelAt (bottom.x, bottom.y).getAlpha(), 0);

    // The marks "-" and "+" in the text colour darkened by 0.4, left and
    // right inside the area reduced by 17.
    const auto mark = markText.darker (0.4f);
    // Reducing 60 by 17 on each side leaves x 17 to 43. The two search areas take the outer 10
    // columns of that, 17 to 27 and 33 to 43, so each can only find its own mark.
    EXPECT_GT (countPixelsNear (image, { 17, 17, 10, 26 }, mark, 30), 3);
    EXPECT_GT (countPixelsNear (image, { 33, 17, 10, 26 }, mark, 30), 3);
}

// The arc starts at twelve o'clock, the position of 0.5, and grows to the left below it and to the
// right above it. At 0.5 it has no length, so both samples show the bare ring.
INSTANTIATE_TEST_SUITE_P (Depths, DepthKnob,
                          ::testing::Values (DepthCase { 0.0, true, false }, DepthCase { 0.5, false, false },
                                             DepthCase { 1.0, false, true }, DepthCase { 0.25, true, false }));

TEST_F (ModulationLaf, DepthKnobFollowsASizeChange)
{
    WymCLAF_ModDepthKnob laf;
    auto knob = depthKnob (60, 0.5);
    const auto image = renderAfterResize (laf, *knob, 60, 40);
    // New radius 18: the ring at three o'clock is at x 30 + 16.2.
    EXPECT_TRUE (pixelIs (image, 46, 20, trackOutline, 6));
    // The first size had a ring radius of 25.2, reaching x = 55.2. A ring kept from that size
    // would show up around this column.
    EXPECT_EQ (image.getPixelAt (55, 20).getAlpha(), 0);
}

TEST_F (ModulationLaf, SourceButtonHalvesFollowTheToggle)
{
    WymCLAF_ModSourceButton laf;
    const ButtonColours colours { juce::Colour (0xFF303030), Orvanta_Palette::modMatrixColour(), juce::Colour (0xFF909090),
                                  juce::Colour (0xFF101010) };
    auto b = makeButton ("ignored", 60, 40, false, colours);
    const auto off = renderWithPng (laf, *b, "modsource-off");

    // Halves of 19: the top from 0.5 to 19.5, the bottom from 20 to 39.
    EXPECT_TRUE (pixelIs (off, 4, 10, colours.on));
    // The toggle picks the second source: while it is off the top half has the on colour, and
    // while it is on the bottom half does.
    EXPECT_TRUE (pixelIs (off, 4, 30, colours.off));
    EXPECT_EQ (off.getPixelAt (30, 39).getAlpha(), 0);
    EXPECT_GT (countPixelsNear (off, { 10, 1, 40, 18 }, colours.textOn, 30), 10);   // Mod1 marked
    EXPECT_GT (countPixelsNear (off, { 10, 21, 40, 18 }, colours.textOff, 30), 10); // Mod2 plain

    b->setToggleState (true, juce::dontSendNotification);
    const auto on = renderWithPng (laf, *b, "modsource-on");
    EXPECT_TRUE (pixelIs (on, 4, 10, colours.off));
    EXPECT_TRUE (pixelIs (on, 4, 30, colours.on));
    EXPECT_GT (countPixelsNear (on, { 10, 21, 40, 18 }, colours.textOn, 30), 10);

    // Pressing alone changes nothing; hovering contrasts both halves.
    b->setToggleState (false, juce::dontSendNotification);
    // The toggle has to be off again before this, because the result is compared with the first
    // image, which was drawn in that state.
    const auto pressed = renderButtonBackground (laf, *b, colours.off, false, true);
    EXPECT_TRUE (imagesEqual (pressed, off));
    const auto hovered = renderButtonBackground (laf, *b, colours.off, true, false);
    EXPECT_TRUE (pixelIs (hovered, 4, 10, colours.on.contrasting (0.2f)));
    // contrasting() mixes in white for a dark colour and black for a light one. The grey 0x30
    // becomes 48 + 0.2 x (255 - 48), about 89.
    EXPECT_TRUE (pixelIs (hovered, 4, 30, colours.off.contrasting (0.2f)));

    // Disabled: both halves at half alpha.
    b->setEnabled (false);
    const auto disabled = renderWith (laf, *b);
    EXPECT_TRUE (pixelIs (disabled, 4, 10, colours.on.withMultipliedAlpha (0.5f)));
}

TEST_F (ModulationLaf, TinySourceButtonHasEmptyHalves)
{
    WymCLAF_ModSourceButton laf;
    // Each half is one pixel less than half the height: 19 for a height of 40, and 0 for a height
    // of 2, so there is no room for a fill or a word.
    auto b = makeButton ("", 40, 2, false);
    EXPECT_EQ (countVisiblePixels (renderWith (laf, *b), { 0, 0, 40, 2 }, 0), 0);
}

//==============================================================================
namespace
{
const ContactSheetRow modulation ("WymCLAF_ModDepthKnob (0, 0.25, 0.5, 0.75, 1), WymCLAF_ModSourceButton", []
{
    std::vector<ContactSheetCell> cells;

    // Two sizes with five values each give ten cells. The value is captured by copy because the
    // functions are stored in the cells and outlive the loop variable.
    for (auto size : { 36, 60 })
        for (auto value : { 0.0, 0.25, 0.5, 0.75, 1.0 })
            cells.push_back ({ juce::String (value), size, size, [value]
            {
                return holder<WymCLAF_ModDepthKnob, juce::Slider> (CellState::off, [value] (juce::Slider& s, CellState)
                {
                    setUpSlider (s, juce::Slider::RotaryHorizontalVerticalDrag, {}, 0.0, 1.0, value);
                    setKnobRange (s);
                    s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xFF2E2E2E));
                    s.setColour (juce::Slider::trackColourId, Orvanta_Palette::modMatrixColour());
                    s.setColour (juce::Slider::textBoxTextColourId, Orvanta_Palette::modMatrixColour());
                });
            } });

    const ButtonColours source { juce::Colour (0xFF252525), Orvanta_Palette::modMatrixColour(), juce::Colour (0xFF808080),
                                 juce::Colour (0xFF101010) };
    return joined ({ cells, buttonCells<WymCLAF_ModSourceButton> ("", "", { { 36, 30 }, { 56, 44 } }, source) });
});
} // namespace
