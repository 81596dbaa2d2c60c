// Drawing that depends on the mouse being over a control
// (juce::Component::isMouseOver / isMouseOverOrDragging). The framework
// knows where the mouse is only through a window on a display, so these
// tests put the control in a desktop window and move the mouse there with a
// synthetic event. Their names end in UnderX: without a display they are
// skipped, and the test script runs them apart under Xvfb.
// (WindowManagerAtoms.cpp prepares a bare X server for the framework's
// windows.)

#include "LafFamilySupport.h"

#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"

using namespace orvanta::test;

namespace
{
class Hover : public LookAndFeelTest
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display: hover drawing is tested under Xvfb";

    }

    // Puts the pointer at a point of the window: the framework takes the
    // component under the mouse from the window's mouse events and checks
    // isMouseOver against the pointer's screen position.
    static void moveMouseTo (juce::ComponentPeer* peer, juce::Point<int> local)
    {
        if (peer == nullptr)
            return;

        const auto screen = peer->localToGlobal (local.toFloat());
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screen);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // Shows the control alone in a desktop window, moves the mouse to the
    // point (control coordinates) or away from the window, and paints it.
    juce::Image paintWithMouseAt (juce::LookAndFeel& laf, juce::Component& control, std::optional<juce::Point<int>> mouse)
    {
        juce::Component window;
        window.setBounds (100, 100, control.getWidth(), control.getHeight());
        control.setTopLeftPosition (0, 0);
        window.addAndMakeVisible (control);
        control.setLookAndFeel (&laf);
        window.addToDesktop (0);
        window.setVisible (true);
        // Let the window be mapped: whether the mouse is over a component
        // (isMouseOver) is checked against the window on the screen.
        pumpMessages (100);

        auto* peer = window.getPeer();
        EXPECT_NE (peer, nullptr);

        moveMouseTo (peer, mouse.value_or (juce::Point<int> (-50, -50)));
        auto image = renderComponent (control);
        // Move the mouse away again so the next test starts with nothing hovered.
        moveMouseTo (peer, { -50, -50 });
        control.setLookAndFeel (nullptr);
        window.removeChildComponent (&control);
        return image;
    }
};
} // namespace

TEST_F (Hover, PowerButtonFrameOnlyWhileTheMouseIsOverUnderX)
{
    WymCLAF_PowerButton laf;
    const ButtonColours colours { juce::Colour (0xFF606060), juce::Colour (0xFF3CD37A) };
    auto b = makeButton ("", 40, 40, false, colours);

    const auto away = paintWithMouseAt (laf, *b, std::nullopt);
    const auto over = paintWithMouseAt (laf, *b, juce::Point<int> (20, 30));
    writePng (over, "hover-power", 4);

    const auto frame = colours.off.darker (0.1f);
    EXPECT_EQ (away.getPixelAt (0, 39).getAlpha(), 0);
    EXPECT_TRUE (pixelIs (over, 0, 39, frame));
    EXPECT_TRUE (pixelIs (over, 39, 39, frame));

    // Pressed but not hovered: no frame.
    b->setState (juce::Button::buttonDown);
    EXPECT_EQ (paintWithMouseAt (laf, *b, std::nullopt).getPixelAt (0, 39).getAlpha(), 0);
}

TEST_F (Hover, KnobHighlightsOnlyWhileEnabledUnderX)
{
    Orvanta_CLAF_Knob2 laf;
    auto s = makeKnob ("", 60, 60, 0.5);
    const juce::Colour track (0xFF25B7C0);
    s->setColour (juce::Slider::trackColourId, track);
    s->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xFF2C2C2C));
    s->setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::white);

    const auto over = paintWithMouseAt (laf, *s, juce::Point<int> (30, 30));
    writePng (over, "hover-knob2", 4);
    // Corner marks (white) and a filled cap (track at 0xB3).
    EXPECT_TRUE (pixelIs (over, 3, 0, juce::Colours::white.withMultipliedAlpha (0.5f), 8));
    EXPECT_GT (countPixelsNear (over, over.getBounds(), juce::Colour (0xFF2C2C2C).overlaidWith (track.withAlpha ((juce::uint8) 0xB3)), 8)
                   + countPixelsNear (over, over.getBounds(), track.withAlpha ((juce::uint8) 0xB3), 8), 100);

    s->setEnabled (false);
    const auto disabled = paintWithMouseAt (laf, *s, juce::Point<int> (30, 30));
    EXPECT_EQ (disabled.getPixelAt (3, 0).getAlpha(), 0);
}

TEST_F (Hover, VerticalSliderDropsItsBackgroundAndOutlinesTheThumbUnderX)
{
    WymCLAF_VerticalSlider laf;
    auto s = makeSlider (juce::Slider::LinearVertical, "Gate", 40, 100, 0.0, 1.0, 0.5);
    s->setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF202020));
    s->setColour (juce::Slider::trackColourId, juce::Colour (0xFF25B7C0));

    const auto away = paintWithMouseAt (laf, *s, std::nullopt);
    const auto over = paintWithMouseAt (laf, *s, juce::Point<int> (20, 80));
    writePng (over, "hover-verticalslider", 4);

    EXPECT_TRUE (pixelIs (away, 1, 95, juce::Colour (0xFF202020)));
    EXPECT_EQ (over.getPixelAt (1, 95).getAlpha(), 0);
    // The thumb: filled when away, only its outline when hovered.
    const auto filled = countPixelsNear (away, { 3, 30, 34, 40 }, juce::Colour (0xFF25B7C0), 0);
    const auto outlined = countPixelsNear (over, { 3, 30, 34, 40 }, juce::Colour (0xFF25B7C0), 60);
    EXPECT_GE (filled, 34 * 8 - 1);
    EXPECT_GT (outlined, 20);
    EXPECT_LT (outlined, filled);
}

TEST_F (Hover, MinRangeBoxFillsItsValueWhileHoveredUnderX)
{
    WymCLAF_MinRangeSlider laf;
    auto s = makeSlider (juce::Slider::RotaryHorizontalVerticalDrag, "Rng", 80, 20, 0.0, 1.0, 1.0);
    s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFFED6D46));

    const auto over = paintWithMouseAt (laf, *s, juce::Point<int> (60, 10));
    writePng (over, "hover-minrange", 4);
    // Value area (40, 0, 39, 20) filled with the text colour, value in black.
    EXPECT_TRUE (pixelIs (over, 41, 1, juce::Colour (0xFFED6D46)));
    EXPECT_GT (countPixelsNear (over, { 40, 0, 39, 20 }, juce::Colours::black, 40), 10);
}
