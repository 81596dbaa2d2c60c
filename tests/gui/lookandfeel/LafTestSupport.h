#pragma once

// Helpers for drawing tests of look-and-feel classes and controls: offscreen
// rendering into juce::Image (no display needed), PNG output for looking at
// what was drawn, and colour comparison with a tolerance for antialiasing.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "common/MessagePump.h"
#include "gui/lookandfeel/Orvanta_DefaultLookAndFeel.h"

namespace orvanta::test
{
// Fixture base for drawing tests: the plug-in's default look-and-feel is the
// framework default while the test runs, so typeface names resolve to the
// embedded fonts.
class LookAndFeelTest : public ::testing::Test
{
protected:
    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
};

// The same for parameterised tests.
template <typename Param>
class LookAndFeelParamTest : public ::testing::TestWithParam<Param>
{
protected:
    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
};

// Without an X display the framework knows no screen, and components that lay
// themselves out against the screen (alert windows, popup menus) cannot be
// built. This adds one 1920 x 1080 screen to the framework's list when it is
// empty, so such components can be built and painted offscreen.
void ensureScreenForLayout();

// Paints a component (and its children) into a transparent ARGB image of its
// size.
juce::Image renderComponent (juce::Component&);

// Runs a drawing function on a transparent (or filled) ARGB image.
juce::Image renderDrawing (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                           juce::Colour background = juce::Colours::transparentBlack);

// Folder for the PNGs the tests write: <temp>/orvanta-gui-png.
juce::File pngFolder();

// Writes an image as <pngFolder>/<name>.png and returns the file; a scale
// above 1 enlarges it (nearest pixel) for looking at small controls.
juce::File writePng (const juce::Image&, const juce::String& name, int scale = 1);

// True when every channel (alpha included) differs by at most tolerance.
bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3);

// gtest assertion: pixel (x, y) of the image is close to the expected colour.
::testing::AssertionResult pixelIs (const juce::Image&, int x, int y, juce::Colour expected, int tolerance = 3);

// Number of pixels in the area whose alpha is above the threshold.
int countVisiblePixels (const juce::Image&, juce::Rectangle<int> area, int alphaThreshold = 16);

// Number of pixels in the area close to the colour.
int countPixelsNear (const juce::Image&, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24);

// True when both images have the same size and identical pixels.
bool imagesEqual (const juce::Image&, const juce::Image&);

// A component that paints with a function; for contact sheets and for
// drawing look-and-feel operations that are not tied to a control.
class PaintedComponent : public juce::Component
{
public:
    explicit PaintedComponent (std::function<void (juce::Graphics&, juce::Rectangle<int>)> paintFunction);
    void paint (juce::Graphics&) override;

private:
    std::function<void (juce::Graphics&, juce::Rectangle<int>)> painter;
};
} // namespace orvanta::test
