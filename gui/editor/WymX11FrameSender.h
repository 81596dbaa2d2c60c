#pragma once

#include <cstdint>

// How the editor's frames reach an X server.
//
// Without shared memory the framework paints each window into a 24-bit image
// (three bytes a pixel: blue, green, red) and hands it to XPutImage. An X
// server keeps depth-24 pixels in 32 bits, so Xlib converts such an image
// pixel by pixel (through its generic get-pixel/put-pixel functions) into a
// fresh buffer the size of the whole area: for a whole 900 x 468 window that
// is about 75 M instructions and a 1.7 MB buffer on every full frame, more
// than painting the editor takes. The sender installed here takes the
// framework's XPutImage calls, converts such images itself in a tight loop,
// band by band through one small buffer, and sends each band in the server's
// own format, which Xlib passes on as it is. Every other image goes to
// XPutImage unchanged. Without shared memory nothing else in the framework
// sends a frame on its way: the sender flushes the connection after a large
// area, and at the window's next vertical blank after small ones.
namespace wym::x11frames
{
// The largest band one send converts, in bytes of 32-bit pixels.
constexpr int bandBytes = 64 * 1024;

// How many rows of a width-pixel area make one band (at least one).
int rowsPerBand (int width) noexcept;

// Converts rows of 3-byte pixels (blue, green, red in memory) into 32-bit
// pixels 0x00RRGGBB: width pixels in each of rows rows, sourceStride bytes
// from one source row to the next, the destination rows packed.
void convertRows (const std::uint8_t* source, int sourceStride, std::uint32_t* destination, int width,
                  int rows) noexcept;

// Puts the sender in the framework's X11 function table, once per loaded
// table; on the message thread, before the framework creates a window. Does
// nothing off X11.
void install();

// Whether the framework's XPutImage calls go through the sender (false off
// X11).
bool isInstalled();
} // namespace wym::x11frames
