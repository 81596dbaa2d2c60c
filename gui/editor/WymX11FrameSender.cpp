#include "gui/editor/WymX11FrameSender.h"

#include <juce_core/system/juce_TargetPlatform.h>

#include <algorithm>

namespace wym::x11frames
{
int rowsPerBand (int width) noexcept
{
    return std::max (1, bandBytes / (4 * std::max (1, width)));
}

void convertRows (const std::uint8_t* source, int sourceStride, std::uint32_t* destination, int width,
                  int rows) noexcept
{
    for (int y = 0; y < rows; ++y, source += sourceStride)
    {
        const auto* p = source;
        for (int x = 0; x < width; ++x, p += 3)
            *destination++ = std::uint32_t (p[0]) | (std::uint32_t (p[1]) << 8) | (std::uint32_t (p[2]) << 16);
    }
}
} // namespace wym::x11frames

#if JUCE_LINUX || JUCE_BSD
 // The framework's X11 declarations (this file is compiled without the
 // precompiled framework headers, which leave them out).
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
 #include <juce_gui_basics/juce_gui_basics.h>

namespace wym::x11frames
{
namespace
{
using PutImage = juce::X11Symbols::XPutImage;

// The library's XPutImage, as the framework's table held it before the
// sender took its place. Read and written on the message thread only (the
// framework paints and sends its windows' frames there, under its X lock).
PutImage frameworkPutImage = nullptr;

// Bits per pixel the server keeps depth-24 images in, per display (0: not
// asked yet). One display is the rule; another one is asked again.
Display* askedDisplay = nullptr;
int serverBitsPerPixel = 0;

int depth24BitsPerPixel (Display* display)
{
    if (display != askedDisplay)
    {
        askedDisplay = display;
        serverBitsPerPixel = 0;
        auto* symbols = juce::X11Symbols::getInstance();
        // An image without data takes the server's format for its depth.
        if (auto* probe = symbols->xCreateImage (display, symbols->xDefaultVisual (display, symbols->xDefaultScreen (display)),
                                                 24, ZPixmap, 0, nullptr, 1, 1, 32, 0))
        {
            serverBitsPerPixel = probe->bits_per_pixel;
            symbols->xDestroyImage (probe);
        }
    }
    return serverBitsPerPixel;
}

// The framework's 24-bit window images: three bytes a pixel, blue first.
bool isPackedRgb (const XImage& image)
{
    return image.format == ZPixmap && image.depth == 24 && image.bits_per_pixel == 24 && image.xoffset == 0
        && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 && image.green_mask == 0x00FF00
        && image.blue_mask == 0x0000FF;
}

void putArea (Display* display, Drawable drawable, GC gc, XImage* image, int sx, int sy, int dx, int dy,
             unsigned int width, unsigned int height)
{
    auto* symbols = juce::X11Symbols::getInstance();
    if (image == nullptr || ! isPackedRgb (*image) || depth24BitsPerPixel (display) != 32
        || symbols->xImageByteOrder (display) != LSBFirst || sx < 0 || sy < 0 || width == 0 || height == 0
        || sx + (int) width > image->width || sy + (int) height > image->height)
    {
        frameworkPutImage (display, drawable, gc, image, sx, sy, dx, dy, width, height);
        return;
    }

    // One band's pixels, kept from frame to frame.
    static juce::HeapBlock<std::uint32_t> band;
    static int bandPixels = 0;
    const int w = (int) width, rows = rowsPerBand (w);
    if (bandPixels < w * rows)
    {
        bandPixels = w * rows;
        band.malloc ((size_t) bandPixels);
    }

    XImage out {};
    out.width = w;
    out.format = ZPixmap;
    out.byte_order = LSBFirst;
    out.bitmap_unit = 32;
    out.bitmap_bit_order = image->bitmap_bit_order;
    out.bitmap_pad = 32;
    out.depth = 24;
    out.bits_per_pixel = 32;
    out.bytes_per_line = 4 * w;
    out.red_mask = image->red_mask;
    out.green_mask = image->green_mask;
    out.blue_mask = image->blue_mask;
    out.data = reinterpret_cast<char*> (band.get());

    const auto* source = reinterpret_cast<const std::uint8_t*> (image->data);
    for (int y = 0; y < (int) height; y += rows)
    {
        const int n = std::min (rows, (int) height - y);
        convertRows (source + (size_t) (sy + y) * (size_t) image->bytes_per_line + (size_t) sx * 3,
                     image->bytes_per_line, band.get(), w, n);
        out.height = n;
        if (symbols->xInitImage (&out) == 0)
        {
            // Xlib refused the band's format: the rest goes as it came.
            frameworkPutImage (display, drawable, gc, image, sx, sy + y, dx, dy + y, width, (unsigned int) ((int) height - y));
            return;
        }
        frameworkPutImage (display, drawable, gc, &out, 0, 0, dx, dy + y, width, (unsigned int) n);
    }
}

// Sends what the framework's connection holds at a window's next vertical
// blank. Without shared memory nothing in the framework flushes the
// connection after a frame: a frame smaller than its buffer (the few small
// areas of a running editor) would wait there for whatever request happens
// to flush it next, frames later. Flushing after every area costs the
// message thread a write (and the server a wake-up) per area; at the next
// blank the areas of one frame, and of frames painted in between, go in one.
struct PendingFlush final : juce::ComponentPeer::VBlankListener
{
    void onVBlank() override { flushNow(); }

    void flushNow()
    {
        if (! pending)
            return;
        pending = false;
        // The framework's display (not one kept from the put: by the next
        // blank the framework may have closed that one and opened another).
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            if (auto* display = windowSystem->getDisplay())
                juce::X11Symbols::getInstance()->xFlush (display);
    }

    bool pending = false;
};

// Never destroyed: the framework's peers keep it in their listener lists as
// long as they live.
PendingFlush& pendingFlush()
{
    static auto& flush = *new PendingFlush();
    return flush;
}

juce::ComponentPeer* peerOf (Drawable drawable)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i);
            peer != nullptr && (Drawable) (juce::pointer_sized_uint) peer->getNativeHandle() == drawable)
            return peer;
    return nullptr;
}

// The framework's put. An area larger than a band has mostly been written
// already (Xlib writes large requests at once) and its rest goes now, as
// does an area of a window that is not the framework's; a smaller one goes
// at its window's next vertical blank.
void sendFrame (Display* display, Drawable drawable, GC gc, XImage* image, int sx, int sy, int dx, int dy,
                unsigned int width, unsigned int height)
{
    putArea (display, drawable, gc, image, sx, sy, dx, dy, width, height);

    auto& flush = pendingFlush();
    flush.pending = true;
    if ((std::uint64_t) width * height * 4 > (std::uint64_t) bandBytes)
    {
        flush.flushNow();
        return;
    }
    if (auto* peer = peerOf (drawable))
        peer->addVBlankListener (&flush);
    else
        flush.flushNow();
}
} // namespace

void install()
{
    // Without a display the framework has let its table go again.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto* symbols = juce::X11Symbols::getInstance();
    if (symbols->xPutImage == &sendFrame)
        return;
    frameworkPutImage = symbols->xPutImage;
    symbols->xPutImage = &sendFrame;
}

bool isInstalled()
{
    return juce::XWindowSystem::getInstance()->getDisplay() != nullptr
        && juce::X11Symbols::getInstance()->xPutImage == &sendFrame;
}
} // namespace wym::x11frames
#else
namespace wym::x11frames
{
void install() {}
bool isInstalled() { return false; }
} // namespace wym::x11frames
#endif
