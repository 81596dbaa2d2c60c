// The editor's frames on X11 without shared memory: the sender that converts
// the framework's 24-bit window images for the server itself
// (gui/editor/WymX11FrameSender). The conversion is checked against Xlib's
// own reading of such an image; the window tests (UnderX: skipped without a
// display, run apart under Xvfb) read back what a window shows and compare it
// with the component's rendering, pixel for pixel. A frame that stayed in the
// framework's connection (a small window, a small repaint) never shows.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/MessagePump.h"
#include "gui/editor/WymX11FrameSender.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

 #include <cstring>
 #include <memory>
 #include <vector>

using orvanta::test::pumpMessagesUntil;

namespace
{
// A 24-bit image as the framework makes its window images without shared
// memory: three bytes a pixel, rows padded to four bytes.
struct PackedImage
{
    std::vector<char> bytes;
    XImage image {};

    PackedImage (int width, int height, juce::Random& random)
    {
        const int stride = (width * 3 + 3) & ~3;
        bytes.resize (static_cast<size_t> (stride * height));
        for (auto& b : bytes)
            b = static_cast<char> (random.nextInt (256));

        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        image.data = bytes.data();
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = 24;
        image.bytes_per_line = stride;
        image.bits_per_pixel = 24;
        image.red_mask = 0xFF0000;
        image.green_mask = 0x00FF00;
        image.blue_mask = 0x0000FF;
        XInitImage (&image);
    }
};

struct AreaCase
{
    const char* name;
    int imageWidth, imageHeight;
    int x, y, width, height;
};

std::ostream& operator<< (std::ostream& os, const AreaCase& c) { return os << c.name; }

class FrameConversion : public ::testing::TestWithParam<AreaCase> {};

const AreaCase areaCases[] = {
    { "one pixel", 1, 1, 0, 0, 1, 1 },
    { "odd width, padded rows", 7, 5, 0, 0, 7, 5 },
    { "inner area of an odd-width image", 13, 11, 3, 2, 9, 7 },
    { "the last column and row", 31, 17, 30, 16, 1, 1 },
    { "a whole editor window", 900, 468, 0, 0, 900, 468 },
    { "a knob's area inside it", 900, 468, 525, 399, 16, 28 },
};
} // namespace

// Every pixel comes out as the value Xlib reads from the framework's image,
// also for areas that start inside it.
TEST_P (FrameConversion, GivesThePixelsXlibReadsFromThePackedImage)
{
    const auto& c = GetParam();
    juce::Random random (42);
    PackedImage source (c.imageWidth, c.imageHeight, random);

    std::vector<std::uint32_t> converted (static_cast<size_t> (c.width * c.height), 0xDEADBEEFu);
    const auto* first = reinterpret_cast<const std::uint8_t*> (source.bytes.data()) + c.y * source.image.bytes_per_line + c.x * 3;
    wym::x11frames::convertRows (first, source.image.bytes_per_line, converted.data(), c.width, c.height);

    int differing = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            differing += converted[static_cast<size_t> (y * c.width + x)]
                         != static_cast<std::uint32_t> (XGetPixel (&source.image, c.x + x, c.y + y));
    EXPECT_EQ (differing, 0);
}

INSTANTIATE_TEST_SUITE_P (Areas, FrameConversion, ::testing::ValuesIn (areaCases));

// A band fits the buffer (a whole row when a row alone is larger).
TEST (FrameBands, HoldWholeRowsWithinTheBuffer)
{
    for (int width : { 1, 13, 900, 4000, 16384, 20000 })
    {
        const int rows = wym::x11frames::rowsPerBand (width);
        EXPECT_GE (rows, 1) << width;
        if (width * 4 <= wym::x11frames::bandBytes)
            EXPECT_LE (rows * width * 4, wym::x11frames::bandBytes) << width;
        else
            EXPECT_EQ (rows, 1) << width;
    }
}

namespace
{
// Noise and gradients: every byte of a pixel varies, so a byte out of place
// or a row off by one shows.
class Pattern : public juce::Component
{
public:
    explicit Pattern (int seed) : seed (seed) { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        juce::Image noise (juce::Image::RGB, getWidth(), getHeight(), false);
        juce::Random random (seed);
        {
            juce::Image::BitmapData pixels (noise, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < getHeight(); ++y)
                for (int x = 0; x < getWidth(); ++x)
                    pixels.setPixelColour (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt()) | 0xFF000000u));
        }
        g.drawImageAt (noise, 0, 0);
        g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0.0f, 0.0f,
                                                 juce::Colours::blue.withAlpha (0.5f), (float) getWidth(), (float) getHeight(), false));
        g.fillRect (getLocalBounds().reduced (getWidth() / 5, getHeight() / 5));
    }

    int seed;
};

// A connection of the test's own to read windows back.
struct Reader
{
    std::unique_ptr<Display, int (*) (Display*)> display { XOpenDisplay (nullptr), XCloseDisplay };

    // The window's pixels that differ from the image (of the window's size).
    int differing (juce::Component& window, const juce::Image& expected) const
    {
        const auto all = expected.getWidth() * expected.getHeight();
        const auto handle = reinterpret_cast<Window> (window.getWindowHandle());
        // Only a window on the screen can be read (until it is mapped the
        // server refuses).
        XWindowAttributes attributes {};
        if (handle == 0 || XGetWindowAttributes (display.get(), handle, &attributes) == 0
            || attributes.map_state != IsViewable)
            return all;

        XImage* shown = XGetImage (display.get(), handle, 0, 0,
                                   static_cast<unsigned> (expected.getWidth()), static_cast<unsigned> (expected.getHeight()),
                                   AllPlanes, ZPixmap);
        if (shown == nullptr)
            return all;
        int n = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                n += (static_cast<juce::uint32> (XGetPixel (shown, x, y)) & 0xFFFFFFu)
                     != (expected.getPixelAt (x, y).getARGB() & 0xFFFFFFu);
        XDestroyImage (shown);
        return n;
    }
};

class FrameSenderWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display: windows are tested under Xvfb";
        ASSERT_NE (reader.display, nullptr);
    }

    // Shows the component in a desktop window and waits until the window
    // shows what the component draws; returns the pixels that still differ.
    int showAndCompare (Pattern& window)
    {
        window.addToDesktop (0);
        window.setVisible (true);
        return waitForPixels (window, window.createComponentSnapshot (window.getLocalBounds()));
    }

    // Waits (at most 5 s) until the window shows the image; returns the
    // pixels that still differ.
    int waitForPixels (Pattern& window, const juce::Image& expected)
    {
        int left = -1;
        pumpMessagesUntil ([&] { return (left = reader.differing (window, expected)) == 0; }, 5000);
        return left;
    }

    Reader reader;
};
} // namespace

// Windows of several sizes (a width that is no multiple of four, several
// bands) show exactly what the component draws, through the sender.
TEST_F (FrameSenderWindow, ShowsWhatTheComponentDrawsUnderX)
{
    wym::x11frames::install();
    ASSERT_TRUE (wym::x11frames::isInstalled());
    wym::x11frames::install(); // a second editor's install leaves the one sender in place
    EXPECT_TRUE (wym::x11frames::isInstalled());

    for (auto [width, height] : { std::pair { 1, 1 }, std::pair { 37, 23 }, std::pair { 900, 468 } })
    {
        Pattern window (width + height);
        window.setBounds (40, 40, width, height);
        EXPECT_EQ (showAndCompare (window), 0) << width << " x " << height;
    }
}

// Small repaints inside a window (an area that starts inside the window's
// image, two areas in one frame, in quick succession) arrive in place.
TEST_F (FrameSenderWindow, SendsRepaintedAreasInPlaceUnderX)
{
    wym::x11frames::install();
    Pattern window (1);
    window.setBounds (40, 40, 301, 157);
    ASSERT_EQ (showAndCompare (window), 0);

    juce::RectangleList<int> areas;
    for (int seed = 2; seed < 6; ++seed)
    {
        window.seed = seed;
        for (auto area : { juce::Rectangle<int> (17 + seed, 9, 43, 31), juce::Rectangle<int> (250, 100 + seed, 51, 57 - seed) })
        {
            areas.add (area);
            window.repaint (area);
        }
    }
    // What the window must show now: the new pattern inside the areas, the
    // first one outside them.
    auto expected = window.createComponentSnapshot (window.getLocalBounds());
    window.seed = 1;
    const auto before = window.createComponentSnapshot (window.getLocalBounds());
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (! areas.containsPoint ({ x, y }))
                expected.setPixelAt (x, y, before.getPixelAt (x, y));
    window.seed = 5;

    EXPECT_EQ (waitForPixels (window, expected), 0);
}
#endif
