/*
 * Checks a slider's value text, a tooltip label and a keyboard's drawing. The slider cases compare
 * returned strings, first against a fixed table and then against the LFO unit, so the text has to
 * agree with the rate that is run. The tooltip cases call the timer callback by hand and run the
 * message queue where a change is delivered later. The keyboard cases set strongly different
 * colours, render into an image and then sample or count pixels, so range, key width and size have
 * to be set before the render.
 */
#include "LafTestSupport.h"

#include "engine/modulation/WymLfoUnit.h"
#include "gui/lookandfeel/TooltipComponent.h"
#include "gui/lookandfeel/WymCustomKeyboard.h"
#include "gui/lookandfeel/WymPopupSlider.h"

using namespace orvanta::test;

//==============================================================================
namespace
{
struct TextCase
{
    int mode;
    bool synced;
    double value;
    const char* text;
};

// GoogleTest prints a failing parameter through this operator. It is found by argument-dependent
// lookup, so it has to stay in the namespace of TextCase.
std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << "mode " << c.mode << (c.synced ? " synced" : "") << " value " << c.value << " -> \"" << c.text << '"';
}

class PopupSliderText : public ::testing::TestWithParam<TextCase> {};
} // namespace

TEST_P (PopupSliderText, FormatsTheValueByMode)
{
    const auto& c = GetParam();

    // No range is set: the text depends on the value passed in and the two fields, so values
    // outside 0 to 1 reach the formatter unclamped.
    WymPopupSlider slider;
    slider.textMode = c.mode;
    slider.rateSynced = c.synced;

    EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.text));
}

// Synced rows index a list by the truncated product: 0.3 x 21 = 6.3 gives entry 6, and -0.01 x 21
// = -0.21 truncates to entry 0, while -10 and 23 fall outside it and give "none". The free rate is
// geometric: at 0.5 it is 0.1 x sqrt(200) = 1.414 Hz. Bipolar values round away from the centre:
// (0.4999 - 0.5) x 200 = -0.02 shows as "- 1%", so that 0% is kept for the exact middle.
INSTANTIATE_TEST_SUITE_P (
    Table, PopupSliderText,
    ::testing::Values (
        // Tempo-synchronised names: value x 21, truncated toward zero.
        TextCase { 1, true, 0.0, "8Bar" },
        TextCase { 1, true, 0.3, "1Bar" },
        TextCase { 1, true, 0.5, "1/4D" },
        TextCase { 1, true, 0.99, "1/32" },
        TextCase { 1, true, 1.0, "1/32T" },
        TextCase { 1, true, -0.01, "8Bar" },
        TextCase { 1, true, -0.5, "none" },
        TextCase { 1, true, 1.1, "none" },
        // Free rate: the LFO's 0.1 .. 20 Hz, cut to three decimals.
        TextCase { 1, false, 0.0, "0.1 Hz" },
        TextCase { 1, false, 0.3, "0.49 Hz" },
        TextCase { 1, false, 0.5, "1.414 Hz" },
        TextCase { 1, false, 1.0, "20 Hz" },
        // Percent, rounded to the nearest integer.
        TextCase { 2, false, 0.0, "0 %" },
        TextCase { 2, false, 0.29, "29 %" },
        TextCase { 2, false, 0.999, "100 %" },
        TextCase { 2, false, 0.994, "99 %" },
        TextCase { 2, false, 1.0, "100 %" },
        TextCase { 2, false, 1.5, "100 %" },
        TextCase { 2, true, 0.5, "50 %" },
        // Bipolar percent.
        TextCase { 3, false, 0.5, "0%" },
        TextCase { 3, false, 0.0, "- 100%" },
        TextCase { 3, false, 0.4999, "- 1%" },
        TextCase { 3, false, 0.25, "- 50%" },
        TextCase { 3, false, 0.5001, "+ 1%" },
        TextCase { 3, false, 0.75, "+ 50%" },
        TextCase { 3, false, 1.0, "+ 100%" },
        // Any other mode shows nothing.
        TextCase { 0, false, 0.5, "" },
        TextCase { 4, true, 0.5, "" },
        TextCase { -1, false, 0.5, "" }));

// Ties the text to the LFO from two sides: the set-up unit's own rate and division, then the
// static rate formula over a finer grid.
TEST (PopupSliderText, RateTextNamesTheRateTheLfoRuns)
{
    WymLfoUnit lfo;

    for (double v : { 0.0, 0.3, 0.5, 0.77, 1.0 })
    {
        lfo.setRateSync (0.0f);
        lfo.setRate ((float) v);
        // Cutting at the first space drops the unit, which leaves a number that can be compared.
        const auto shown = WymPopupSlider::formatValue (v, 1, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        // Cutting to three decimals loses less than 0.001; the remaining 0.0001 is room for the
        // float rate.
        EXPECT_NEAR (shown, lfo.getRateHz(), 0.0011) << v;

        // Only the sync switch changes here. The rate set above stays, so both texts are checked
        // for the same v.
        lfo.setRateSync (1.0f);
        EXPECT_EQ (WymPopupSlider::formatValue (v, 1, true), juce::String (WymLfoUnit::syncDivisions[(size_t) lfo.getSyncIndex()].name)) << v;
    }

    for (double v = 0.0; v <= 1.0; v += 0.05)
    {
        const auto hz = WymLfoUnit::freeRateHz (v);
        const auto shown = WymPopupSlider::formatValue (v, 1, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        // The text is cut, not rounded, so the shown rate may lie below the true one but not above
        // it. The 1.0e-9 absorbs the error of parsing the decimal text.
        EXPECT_LE (shown, hz + 1.0e-9) << v;
        EXPECT_GT (shown, hz - 0.0011) << v;
    }
}

TEST (PopupSliderText, ShowsInTheSlidersTextBox)
{
    WymPopupSlider slider;
    slider.setRange (0.0, 1.0);
    slider.textMode = 2;
    slider.setValue (0.42, juce::dontSendNotification);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "42 %");

    // The same slider and value now give a division name: the mode fields are read when the text
    // is asked for, with no refresh in between.
    slider.textMode = 1;
    slider.rateSynced = true;
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "1/2"); // 0.42 x 21 = 8.8
}

//==============================================================================
TEST (Tooltip, IsAnEmptyLabelNamedTooltip)
{
    TooltipComponent tip;
    EXPECT_EQ (tip.getName(), "tooltip");
    EXPECT_TRUE (tip.getText().isEmpty());
    // Construction leaves the timer off; it runs once startFollowingMouse has been called.
    EXPECT_FALSE (tip.isTimerRunning());
}

TEST (Tooltip, TipOfAComponentIsItsTooltipClientText)
{
    TooltipComponent tip;
    juce::Slider slider;
    slider.setTooltip ("Pitch of step 3");
    juce::Component plain;

    // The slider is a tooltip client and the plain component is not. That case and a null pointer
    // both end in an empty string, so callers need no check of their own.
    EXPECT_EQ (tip.getTipFor (&slider), "Pitch of step 3");
    EXPECT_EQ (tip.getTipFor (&plain), "");
    EXPECT_EQ (tip.getTipFor (nullptr), "");
}

TEST (Tooltip, ComponentBlockedByAModalComponentHasNoTip)
{
    TooltipComponent tip;
    juce::Slider slider;
    slider.setTooltip ("blocked");

    // The slider is not a child of the modal component, so it counts as blocked although its
    // tooltip text is still set.
    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_EQ (tip.getTipFor (&slider), "");
    modal.exitModalState (0);
    // JUCE completes the end of a modal state in an asynchronous update, so the queue runs before
    // the slider is looked up again.
    pumpMessages (20);
    EXPECT_EQ (tip.getTipFor (&slider), "blocked");
}

TEST (Tooltip, FollowsTheMouseThroughItsTimerAndSharesItsTextValue)
{
    TooltipComponent tip;
    // Starting from a non-empty text makes the later emptying visible; a fresh label would pass
    // without any work by the timer.
    tip.setText ("stale", juce::dontSendNotification);

    // The help line shares the tooltip's text value.
    juce::Label helpLine;
    helpLine.getTextValue().referTo (tip.getTextValue());

    // A mouse can hover here, so the timer starts at 123 ms.
    ASSERT_TRUE (TooltipComponent::mainMouseSourceCanHover());
    ASSERT_TRUE (tip.startFollowingMouse());
    EXPECT_TRUE (tip.isTimerRunning());
    EXPECT_EQ (tip.getTimerInterval(), 123);

    // Nothing of ours is under the mouse offscreen: the tip is emptied.
    tip.timerCallback();
    EXPECT_TRUE (tip.getText().isEmpty());
    // Listeners of a shared value are told asynchronously, so the queue runs before the second
    // label is checked.
    pumpMessages (20);
    EXPECT_TRUE (helpLine.getText().isEmpty());
}

//==============================================================================
namespace
{
// The keyboards under test refer to this fixture's note state. They are locals of the test body,
// so they are gone before the state is destroyed.
class Keyboard : public LookAndFeelTest
{
protected:
    void colour (WymCustomKeyboard& k)
    {
        k.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colours::white);
        k.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xFF202020));
        k.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xFF808080));
        // A transparent hover overlay keeps the position of the real mouse from tinting a sampled
        // pixel.
        k.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colours::transparentBlack);
        k.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xFFE9DACB));
        // Pure red is used for the labels alone, so counting red pixels counts label pixels.
        k.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xFFFF0000));
    }

    juce::MidiKeyboardState state;
};
} // namespace

TEST_F (Keyboard, OnlyTheCsCarryALabel)
{
    WymCustomKeyboard keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard);
    EXPECT_EQ (keyboard.getKeyboardOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);
    colour (keyboard);
    keyboard.setAvailableRange (24, 59);
    keyboard.setKeyWidth (20.0f);
    // The total width follows from the range and key width, so both come first: notes 24 to 59
    // hold 21 white keys, 21 x 20 = 420 pixels.
    keyboard.setSize ((int) keyboard.getTotalKeyboardWidth(), 70);
    keyboard.setLowestVisibleKey (24);

    const auto image = renderComponent (keyboard);
    writePng (image, "keyboard-horizontal");

    for (int note = 24; note <= 59; ++note)
    {
        if (juce::MidiMessage::isMidiNoteBlack (note))
            continue;

        const auto key = keyboard.getRectangleForKey (note).toNearestInt();
        // Looks at the lower third of the key, less 2 pixels at each side to keep the separator
        // lines out.
        const auto lowerPart = key.withTrimmedTop (key.getHeight() * 2 / 3).reduced (2, 0);
        // The wide tolerance of 90 also accepts red that is partly blended with the white key at
        // the edges of the glyphs.
        const int red = countPixelsNear (image, lowerPart, juce::Colour (0xFFFF0000), 90);

        // Multiples of 12 are the Cs, here 24, 36 and 48.
        if (note % 12 == 0)
            EXPECT_GT (red, 5) << "note " << note;
        else
            EXPECT_EQ (red, 0) << "note " << note;
    }
}

TEST_F (Keyboard, PressedWhiteKeyIsFramedNotFilled)
{
    WymCustomKeyboard keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard);
    colour (keyboard);
    keyboard.setAvailableRange (60, 71);
    keyboard.setKeyWidth (24.0f);
    keyboard.setSize ((int) keyboard.getTotalKeyboardWidth(), 80);
    keyboard.setLowestVisibleKey (60);

    // One white and one black key are held down while C sharp (61) stays up, so a single image
    // covers pressed and unpressed keys. The notes must be on before the render.
    state.noteOn (1, 62, 1.0f); // D
    state.noteOn (1, 63, 1.0f); // D sharp
    const auto image = renderComponent (keyboard);
    writePng (image, "keyboard-pressed", 4);

    const auto d = keyboard.getRectangleForKey (62).toNearestInt();
    const juce::Colour overlay (0xFFE9DACB);

    // Interior of the pressed white key stays white (below the black keys).
    EXPECT_TRUE (pixelIs (image, d.getCentreX(), d.getBottom() - 10, juce::Colours::white));
    // Its frame is in the key-down overlay colour.
    EXPECT_GT (countPixelsNear (image, d.withTrimmedTop (d.getHeight() - 2), overlay, 12), d.getWidth() / 2);

    // A pressed black key is filled with the overlay over the black and framed
    // in the plain black.
    const auto dSharp = keyboard.getRectangleForKey (63).toNearestInt();
    // The overlay is opaque, so laying it over the black gives the overlay colour itself.
    EXPECT_TRUE (pixelIs (image, dSharp.getCentreX(), dSharp.getCentreY(), juce::Colour (0xFF202020).overlaidWith (overlay), 4));

    // An unpressed black key shows its brighter highlight inside, the plain
    // fill at its sides.
    const auto cSharp = keyboard.getRectangleForKey (61).toNearestInt();
    EXPECT_TRUE (pixelIs (image, cSharp.getCentreX(), cSharp.getY() + 5, juce::Colour (0xFF202020).brighter (0.4f), 4));
    // The highlight ends before the key does: 2 pixels from the bottom the plain fill is back.
    EXPECT_TRUE (pixelIs (image, cSharp.getCentreX(), cSharp.getBottom() - 2, juce::Colour (0xFF202020), 4));
}

TEST_F (Keyboard, VerticalKeyboardsDrawTheirLabelsAndHighlightsSideways)
{
    for (auto orientation : { juce::KeyboardComponentBase::verticalKeyboardFacingLeft,
                              juce::KeyboardComponentBase::verticalKeyboardFacingRight })
    {
        WymCustomKeyboard keyboard (state, orientation);
        colour (keyboard);
        keyboard.setAvailableRange (48, 72);
        keyboard.setKeyWidth (16.0f);
        // The axes swap: 80 is now the length of a key, and the height takes the total. Notes 48
        // to 72 hold 15 white keys, 15 x 16 = 240 pixels.
        keyboard.setSize (80, (int) keyboard.getTotalKeyboardWidth());
        keyboard.setLowestVisibleKey (48);

        const auto image = renderComponent (keyboard);
        const bool left = orientation == juce::KeyboardComponentBase::verticalKeyboardFacingLeft;
        writePng (image, left ? "keyboard-facing-left" : "keyboard-facing-right");

        // The label is sized by the key's width along the keyboard, so it
        // stays inside the C key.
        const auto c4 = keyboard.getRectangleForKey (60).toNearestInt();
        // This 6-pixel strip lies in the neighbouring key, just past the C's lower edge, where a
        // label that is too large would spill over.
        EXPECT_EQ (countPixelsNear (image, c4.withY (c4.getBottom() + 2).withHeight (6), juce::Colour (0xFFFF0000), 90), 0);
        // The label sits at the left end of the key when facing left and at the right end when
        // facing right. Checking that the other half is empty catches a label that was not
        // mirrored.
        const auto labelSide = left ? c4.withWidth (c4.getWidth() / 2) : c4.withTrimmedLeft (c4.getWidth() / 2);
        const auto otherSide = left ? c4.withTrimmedLeft (c4.getWidth() / 2) : c4.withWidth (c4.getWidth() / 2);
        EXPECT_GT (countPixelsNear (image, labelSide, juce::Colour (0xFFFF0000), 90), 5);
        EXPECT_EQ (countPixelsNear (image, otherSide, juce::Colour (0xFFFF0000), 90), 0);
    }
}
