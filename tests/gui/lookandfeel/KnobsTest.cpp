/*
 * Renders rotary sliders through three look-and-feel classes and checks single pixels at places
 * worked out from the expected geometry. Each slider comes from stepKnob, which gives every part
 * its own colour, and onCircle turns an angle on the ring into the pixel to read, so a wrong
 * colour there shows which part moved or is missing. Some tests draw twice with one look-and-feel
 * object, after a change of size, colour or enabled state, to show that the second drawing follows
 * the slider. The closing part builds contact sheet cells of the same knobs and compares nothing.
 */
#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

namespace
{
const juce::Colour track (0xFF25B7C0), outline (0xFF2C2C2C), title (0xFFE9DACB);

// The range (0 to 1) and the arc angles come from makeKnob. The colours differ from one another so
// that a pixel identifies the colour id that painted it; the two rotary colours are the ones the
// HexaKnob tests look for.
std::unique_ptr<juce::Slider> stepKnob (const juce::String& name, int w, int h, double value)
{
    auto s = makeKnob (name, w, h, value);
    s->setColour (juce::Slider::trackColourId, track);
    s->setColour (juce::Slider::textBoxOutlineColourId, outline);
    s->setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::white);
    s->setColour (juce::Slider::textBoxTextColourId, title);
    s->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFFFFFFFF));
    s->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFFF8000));
    return s;
}

// Angles are the slider's rotary angles: 0 points up and they grow clockwise, hence sin for x and
// a subtracted cos for y, which runs downwards. Flooring gives the pixel that contains the point:
// centre (30, 30), r 19 and angle 2 pi give (30, 11).
juce::Point<int> onCircle (float cx, float cy, float r, float angle)
{
    return { (int) std::floor (cx + r * std::sin (angle)), (int) std::floor (cy - r * std::cos (angle)) };
}

struct KnobCase
{
    // Names both the PNG and the test case, so it must be unique within the suite.
    const char* title;
    bool knob1;
    double value;
};

class StepKnob : public LookAndFeelParamTest<KnobCase> {};
class KnobLaf : public LookAndFeelTest {};
} // namespace

TEST_P (StepKnob, ValueArcCoversTheBackgroundArcUpToTheValue)
{
    const auto& c = GetParam();
    Orvanta_CLAF_Knob1 knob1;
    Orvanta_CLAF_Knob2 knob2;
    // The casts are needed because the two classes are different types, and the conditional
    // operator needs one common type for both branches.
    juce::LookAndFeel& laf = c.knob1 ? (juce::LookAndFeel&) knob1 : (juce::LookAndFeel&) knob2;

    auto s = stepKnob ("Pitch", 60, 80, c.value);
    const auto image = renderWithPng (laf, *s, juce::String ("knob-") + c.title);

    // Knob1: r = 80 x 0.37 = 29.6, centre (30, 49.6); Knob2: r = 28, centre (30, 40).
    const auto r = c.knob1 ? 29.6f : 28.0f, cx = 30.0f, cy = c.knob1 ? 49.6f : 40.0f;
    const auto start = onCircle (cx, cy, 0.9f * r, 1.4f * pi);   // near the start of the range
    const auto end = onCircle (cx, cy, 0.9f * r, 2.6f * pi);     // near its end
    const auto bottom = onCircle (cx, cy, 0.9f * r, pi);          // outside the range

    // The arc runs from 1.3 pi to 2.7 pi, a sweep of 1.4 pi. The start point at 1.4 pi is
    // therefore reached at value 0.1 / 1.4 = 0.07 and the end point at 1.3 / 1.4 = 0.93. The
    // limits 0.1 and 0.95 lie just above these, so at 0.5 the first point has the track colour and
    // the second still the outline colour.
    EXPECT_TRUE (pixelIs (image, start.x, start.y, c.value > 0.1 ? track : outline, 6));
    EXPECT_TRUE (pixelIs (image, end.x, end.y, c.value > 0.95 ? track : outline, 6));
    EXPECT_EQ (image.getPixelAt (bottom.x, bottom.y).getAlpha(), 0);

    // Not hovered: the cap is only outlined (track colour at alpha 0x33),
    // so the pixels between the pointer and the ring stay empty.
    EXPECT_EQ (countPixelsNear (image, image.getBounds(), track.withAlpha ((juce::uint8) 0xB3), 4), 0);

    // Title rows: only Knob1 draws the name, in the top fifth (16 pixels).
    const auto titlePixels = countPixelsNear (image, { 0, 0, 60, 16 }, title, 40);
    if (c.knob1)
        EXPECT_GT (titlePixels, 10);
    else
        EXPECT_EQ (titlePixels, 0);
}

// GoogleTest accepts only letters, digits and underscores in a case name, so the dashes that suit
// the PNG name are replaced here.
INSTANTIATE_TEST_SUITE_P (Positions, StepKnob,
                          ::testing::Values (KnobCase { "knob1-0", true, 0.0 }, KnobCase { "knob1-1", true, 1.0 },
                                             KnobCase { "knob1-half", true, 0.5 }, KnobCase { "knob2-0", false, 0.0 },
                                             KnobCase { "knob2-1", false, 1.0 }),
                          [] (const auto& info) { return juce::String (info.param.title).replace ("-", "_").toStdString(); });

TEST_F (KnobLaf, Knob1WithoutNameHasNoTitle)
{
    Orvanta_CLAF_Knob1 laf;
    auto named = stepKnob ("Gate", 60, 80, 0.3);
    auto unnamed = stepKnob ("", 60, 80, 0.3);
    const auto a = renderWith (laf, *named), b = renderWith (laf, *unnamed);
    EXPECT_GT (differingPixels (a, b), 10);
    // Both knobs have the same value, so below the 16 title rows (a fifth of 80) not one pixel may
    // differ: the name must not move or resize the knob.
    EXPECT_EQ (differingPixels (a.getClippedImage ({ 0, 16, 60, 64 }), b.getClippedImage ({ 0, 16, 60, 64 })), 0);
    EXPECT_EQ (countVisiblePixels (b, { 0, 0, 60, 10 }), 0);
}

// The same object draws a tall knob and then a short one. With the geometry of the first (centre y
// 49.6, r 29.6) the end of the arc would fall in row 57, below the 50 rows of the second image;
// with its own it is in row 36.
TEST_F (KnobLaf, SharedKnobFollowsAHeightChange)
{
    Orvanta_CLAF_Knob1 laf;
    auto tall = stepKnob ("", 60, 80, 1.0);
    auto short_ = stepKnob ("", 60, 50, 1.0);
    renderWith (laf, *tall);
    const auto image = renderWith (laf, *short_);
    // Radius 18.5 at centre (30, 31): the end of the arc is inside the 50 rows.
    const auto end = onCircle (30.0f, 31.0f, 0.9f * 18.5f, 2.6f * pi);
    EXPECT_TRUE (pixelIs (image, end.x, end.y, track, 6));
}

TEST_F (KnobLaf, DisabledKnobIsDrawnUnhighlighted)
{
    // Without a mouse the knob is never hovered; disabling it changes nothing.
    Orvanta_CLAF_Knob2 laf;
    auto s = stepKnob ("", 60, 60, 0.4);
    const auto enabled = renderWith (laf, *s);
    s->setEnabled (false);
    EXPECT_TRUE (imagesEqual (renderWith (laf, *s), enabled));
}

struct HexaCase
{
    // The angle is where the value belongs on the arc, 1.3 pi + value x 1.4 pi: 0.5 gives 2.0 pi,
    // the top.
    double value;
    float angle;
};

class HexaKnob : public LookAndFeelParamTest<HexaCase> {};

TEST_P (HexaKnob, DotAtTheValueOnTheRing)
{
    const auto& c = GetParam();
    WymCLAF_HexaKnob laf;
    auto s = stepKnob ("", 60, 60, c.value);
    const auto image = renderWithPng (laf, *s, "hexaknob-" + juce::String (c.value));

    // Ring area (10, 10, 40, 40): R 20, line 2, path radius 19, dot 8.
    const auto dot = onCircle (30.0f, 30.0f, 19.0f, c.angle);
    EXPECT_TRUE (pixelIs (image, dot.x, dot.y, juce::Colour (0xFFFF8000), 6));

    // The ring at alpha 0.25 (63, truncated) where the dot is not.
    const auto away = onCircle (30.0f, 30.0f, 19.0f, c.angle + 0.35f * pi > 2.7f * pi ? c.angle - 0.35f * pi : c.angle + 0.35f * pi);
    // The sample lies 0.35 pi further along the arc, or back when that would pass its end at 2.7
    // pi: value 1 is sampled at 2.35 pi. That is about 20 pixels from the dot's centre, well clear
    // of a dot 8 wide. The wide tolerance allows for antialiasing on a line of 2 pixels.
    EXPECT_NEAR (image.getPixelAt (away.x, away.y).getAlpha(), 63, 24);
    EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P (Values, HexaKnob,
                          ::testing::Values (HexaCase { 0.0, 1.3f * pi }, HexaCase { 0.5, 2.0f * pi }, HexaCase { 1.0, 2.7f * pi }));

// The ring area of the 60 x 60 knob begins 10 pixels in from each side; the same margins on a
// width of 20 leave no room for a ring.
TEST_F (KnobLaf, SmallHexaKnobDrawsNothing)
{
    WymCLAF_HexaKnob laf;
    auto s = stepKnob ("", 20, 40, 0.5);
    EXPECT_EQ (countVisiblePixels (renderWith (laf, *s), { 0, 0, 20, 40 }, 0), 0);
}

TEST_F (KnobLaf, HexaKnobColoursFollowTheSlider)
{
    WymCLAF_HexaKnob laf;
    auto s = stepKnob ("", 60, 60, 0.5);
    // Drawn once in the old colour first, so that a colour kept from this drawing would show up in
    // the next one.
    renderWith (laf, *s);
    s->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFF00FF00));
    const auto image = renderWith (laf, *s);
    // At value 0.5 the dot is at the top of the ring: x 30, y 30 - 19 = 11.
    EXPECT_TRUE (pixelIs (image, 30, 11, juce::Colour (0xFF00FF00), 6));
}

//==============================================================================
namespace
{
// The on state is shown as the full value 1, since a slider has no toggle state; the disabled one
// keeps the given value. The slider is handed in by reference, which is why setUpSlider and
// setKnobRange are called here instead of makeKnob.
template <typename LAF>
std::unique_ptr<juce::Component> knobCell (const juce::String& name, double value, CellState s)
{
    return holder<LAF, juce::Slider> (s, [=] (juce::Slider& sl, CellState st)
    {
        setUpSlider (sl, juce::Slider::RotaryHorizontalVerticalDrag, name, 0.0, 1.0, st == CellState::on ? 1.0 : value);
        setKnobRange (sl);
        sl.setEnabled (st != CellState::disabled);
        sl.setColour (juce::Slider::trackColourId, Orvanta_Palette::seqAccentColour());
        sl.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xFF2A2A2A));
        sl.setColour (juce::Slider::textBoxHighlightColourId, Orvanta_Palette::seqAccentColour().brighter (0.2f));
        sl.setColour (juce::Slider::textBoxTextColourId, Orvanta_Palette::settingColour());
        sl.setColour (juce::Slider::rotarySliderOutlineColourId, Orvanta_Palette::seqAccentColour());
        sl.setColour (juce::Slider::rotarySliderFillColourId, Orvanta_Palette::seqAccentColour().brighter (0.2f));
    });
}

// Gives one cell for each size and state, so two sizes with three states make six cells.
template <typename LAF>
std::vector<ContactSheetCell> knobCells (const char* caption, std::vector<std::pair<int, int>> sizes)
{
    SheetControl c;
    c.states = { CellState::off, CellState::on, CellState::disabled };
    c.sizes = std::move (sizes);
    c.make = [] (CellState s) { return knobCell<LAF> ("Cutoff", 0.35, s); };
    return sheetCells (caption, c);
}

const ContactSheetRow knobs ("Orvanta_CLAF_Knob1 (0.35, 1, disabled), Orvanta_CLAF_Knob2, WymCLAF_HexaKnob", []
{
    return joined ({ knobCells<Orvanta_CLAF_Knob1> ("", { { 44, 58 }, { 64, 84 } }),
                     knobCells<Orvanta_CLAF_Knob2> ("", { { 40, 40 }, { 60, 60 } }),
                     knobCells<WymCLAF_HexaKnob> ("", { { 40, 40 }, { 60, 60 } }) });
});
} // namespace
