/*
 * Renders components and drawing functions into offscreen images and inspects the result pixel by
 * pixel. The render functions return an image, which the pixel check, the two counters and the
 * equality test read back, while writePng puts it on disk for a person to look at. Colour matches
 * share one comparison with a tolerance; imagesEqual allows no difference, and countVisiblePixels
 * looks at alpha alone. Components that lay themselves out against the screen need
 * ensureScreenForLayout called before they are built.
 */
#include "LafTestSupport.h"

namespace orvanta::test
{
void ensureScreenForLayout()
{
    // getDisplays() gives a const reference, so the cast is what lets the list be extended. A list
    // that already holds a screen is left as it is, so repeated calls add nothing more.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    if (! displays.displays.isEmpty())
        return;

    juce::Displays::Display screen;
    screen.isMain = true;
    screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
    screen.safeAreaInsets = screen.keyboardInsets = {};
    screen.topLeftPhysical = {};
    screen.scale = 1.0;
    screen.dpi = 96.0;
    displays.displays.add (screen);
}

juce::Image renderComponent (juce::Component& component)
{
    // A width or height of 0 is raised to 1 so that there is always a pixel to draw on; the last
    // argument clears the image to transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // Passing true ignores the component's own alpha level, so a faded component still renders at
    // full strength.
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image renderDrawing (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                           juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);

    if (! background.isTransparent())
        g.fillAll (background);

    draw (g);
    return image;
}

juce::File pngFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("orvanta-gui-png");
    folder.createDirectory();
    return folder;
}

juce::File writePng (const juce::Image& source, const juce::String& name, int scale)
{
    // juce::Image is a shared handle, so this copies no pixels; enlarging assigns a new image and
    // leaves the source untouched.
    auto image = source;

    if (scale > 1)
    {
        image = juce::Image (juce::Image::ARGB, source.getWidth() * scale, source.getHeight() * scale, true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (source, juce::AffineTransform::scale ((float) scale));
    }

    auto file = pngFolder().getChildFile (name + ".png");
    // FileOutputStream continues at the end of an existing file, so the PNG of an earlier run has
    // to go first.
    file.deleteFile();

    juce::FileOutputStream out (file);

    if (out.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
    }

    return file;
}

bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed())
        && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    const auto actual = image.getPixelAt (x, y);

    if (coloursClose (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                         << actual.toDisplayString (true).toStdString() << ", expected 0x"
                                         << expected.toDisplayString (true).toStdString();
}

int countVisiblePixels (const juce::Image& image, juce::Rectangle<int> area, int alphaThreshold)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if ((int) image.getPixelAt (x, y).getAlpha() > alphaThreshold)
                ++count;

    return count;
}

int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    // Outside its bounds an image reads as transparent, which could match a transparent colour;
    // clipping keeps such positions out of the count.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursClose (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

PaintedComponent::PaintedComponent (std::function<void (juce::Graphics&, juce::Rectangle<int>)> paintFunction)
    : painter (std::move (paintFunction))
{
}

void PaintedComponent::paint (juce::Graphics& g)
{
    if (painter)
        painter (g, getLocalBounds());
}
} // namespace orvanta::test
