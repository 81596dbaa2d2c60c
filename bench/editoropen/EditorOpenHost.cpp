// Measures, from outside, how long a VST2 plug-in's editor takes to open: a
// host of its own (tests/host/VstTestHost) asks for the editor's size
// (effEditGetRect), opens it in an X window (effEditOpen) and keeps calling
// effEditIdle until the window shows the complete editor. "Complete" is
// decided by probe pixels (eight full rows and eight full columns of the
// editor's area) that must equal those of the same editor once it has
// settled, taken by an earlier calibration run.
//
//   orvanta_editor_open --plugin lib.so --calibrate ref.bin
//       opens the editor once, waits until it has settled and writes the
//       probe pixels to ref.bin
//   orvanta_editor_open --plugin lib.so --reference ref.bin --opens N
//       opens and closes the editor N times in this process and prints one
//       line "open <i> <milliseconds>" per open, from effEditGetRect to the
//       complete window
//
// Under valgrind --tool=callgrind --collect-atstart=no only the plug-in's
// own calls (effEditGetRect, effEditOpen, effEditIdle) are counted, and the
// counts of each open are dumped as "open-<i>" (the script
// scripts/editor-open-check.sh reads them).
//
// Needs an X display (the script runs it under Xvfb).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/support/HostWindow.h"
#include "host/VstTestHost.h"

using namespace orvanta::host;

namespace
{
using Clock = std::chrono::steady_clock;

// Counts only what runs inside the plug-in's calls (when run under callgrind).
struct CountedCall
{
    CountedCall() { CALLGRIND_TOGGLE_COLLECT; }
    ~CountedCall() { CALLGRIND_TOGGLE_COLLECT; }
};

// X errors are not fatal (the handler is the process's, the plug-in's
// connection included: without a window manager the framework asks for
// window properties whose atoms the server does not know).
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// Writes the window's width x height area as a PPM image (for looking into
// what a probe saw).
void snapshot (HostWindow& window, int width, int height, const std::string& path)
{
    XImage* image = XGetImage (window.getDisplay(), window.getWindow(), 0, 0, static_cast<unsigned> (width),
                               static_cast<unsigned> (height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return;
    std::ofstream out (path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto p = XGetPixel (image, x, y);
            const char rgb[3] = { char ((p >> 16) & 0xFF), char ((p >> 8) & 0xFF), char (p & 0xFF) };
            out.write (rgb, 3);
        }
    XDestroyImage (image);
}

// The probe pixels of a width x height area: eight rows, then eight
// columns, at the odd sixteenths of its height and width.
std::vector<std::uint32_t> probe (HostWindow& window, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve (static_cast<std::size_t> (8 * (width + height)));
    const auto grab = [&] (int x, int y, int w, int h)
    {
        XImage* image = XGetImage (window.getDisplay(), window.getWindow(), x, y, static_cast<unsigned> (w),
                                   static_cast<unsigned> (h), AllPlanes, ZPixmap);
        if (image == nullptr)
        {
            pixels.insert (pixels.end(), static_cast<std::size_t> (w * h), 0u);
            return;
        }
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                pixels.push_back (static_cast<std::uint32_t> (XGetPixel (image, i, j)) & 0xFFFFFFu);
        XDestroyImage (image);
    };
    for (int k = 0; k < 8; ++k)
        grab (0, (2 * k + 1) * height / 16, width, 1);
    for (int k = 0; k < 8; ++k)
        grab ((2 * k + 1) * width / 16, 0, 1, height);
    return pixels;
}

struct Reference
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    bool save (const std::string& path) const
    {
        std::ofstream out (path, std::ios::binary);
        const std::int32_t size[2] = { width, height };
        out.write (reinterpret_cast<const char*> (size), sizeof (size));
        out.write (reinterpret_cast<const char*> (pixels.data()), static_cast<std::streamsize> (pixels.size() * 4));
        return static_cast<bool> (out);
    }

    bool load (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::int32_t size[2] = {};
        if (! in.read (reinterpret_cast<char*> (size), sizeof (size)))
            return false;
        width = size[0];
        height = size[1];
        pixels.assign (static_cast<std::size_t> (8 * (width + height)), 0u);
        return static_cast<bool> (in.read (reinterpret_cast<char*> (pixels.data()),
                                           static_cast<std::streamsize> (pixels.size() * 4)));
    }
};

std::size_t mismatches (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return std::max (a.size(), b.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

// Where a probe pixel lies: probe index p of a width x height area.
std::pair<int, int> probePosition (std::size_t p, int width, int height)
{
    const auto w = static_cast<std::size_t> (width), h = static_cast<std::size_t> (height);
    if (p < 8 * w)
        return { static_cast<int> (p % w), (2 * static_cast<int> (p / w) + 1) * height / 16 };
    p -= 8 * w;
    return { (2 * static_cast<int> (p / h) + 1) * width / 16, static_cast<int> (p % h) };
}

// ORVANTA_OPEN_TRACE: how many probe pixels differ from the reference at
// this moment, and where the first few of them lie when they are few;
// ORVANTA_OPEN_SNAPSHOTS names a folder for the window's image as well.
// The trace also gives when each open began (on the monotonic clock, as
// perf record -k CLOCK_MONOTONIC stamps its samples), when effEditGetRect
// and effEditOpen returned and each effEditIdle call longer than 1 ms.
void trace (HostWindow& window, int open, double milliseconds, const std::vector<std::uint32_t>& probed,
            const Reference& reference)
{
    const auto differing = mismatches (probed, reference.pixels);
    std::fprintf (stderr, "  %.1f ms: %zu differ", milliseconds, differing);
    for (std::size_t p = 0, shown = 0; p < probed.size() && shown < 8 && differing < 100; ++p)
    {
        if (probed[p] == reference.pixels[p])
            continue;
        const auto [x, y] = probePosition (p, reference.width, reference.height);
        std::fprintf (stderr, " (%d,%d)", x, y);
        ++shown;
    }
    std::fprintf (stderr, "\n");
    if (auto* folder = std::getenv ("ORVANTA_OPEN_SNAPSHOTS"))
        snapshot (window, reference.width, reference.height,
                  std::string (folder) + "/open" + std::to_string (open) + "-" + std::to_string (differing) + ".ppm");
}

void idleCounted (VstTestHost& host, HostWindow& window, std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
    {
        {
            CountedCall counted;
            host.idle();
        }
        window.pump();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

bool getRect (VstTestHost& host, int& width, int& height)
{
    CountedCall counted;
    return host.getEditorRect (width, height);
}

int calibrate (VstTestHost& host, HostWindow& window, const std::string& path)
{
    Reference reference;
    if (! getRect (host, reference.width, reference.height))
        return std::fprintf (stderr, "the plug-in reports no editor size\n"), 1;
    window.resize (reference.width, reference.height);
    host.openEditor (window.parentHandle());

    // Settled: the probes stay the same for half a second.
    idleCounted (host, window, std::chrono::milliseconds (1000));
    auto last = probe (window, reference.width, reference.height);
    for (int tries = 0; tries < 20; ++tries)
    {
        idleCounted (host, window, std::chrono::milliseconds (500));
        auto now = probe (window, reference.width, reference.height);
        if (now == last)
            break;
        last = std::move (now);
    }
    host.closeEditor();
    idleCounted (host, window, std::chrono::milliseconds (100));

    reference.pixels = std::move (last);
    if (! reference.save (path))
        return std::fprintf (stderr, "cannot write %s\n", path.c_str()), 1;
    std::printf ("editor %d x %d\n", reference.width, reference.height);
    return 0;
}

int measure (VstTestHost& host, HostWindow& window, const std::string& path, int opens)
{
    Reference reference;
    if (! reference.load (path))
        return std::fprintf (stderr, "cannot read %s\n", path.c_str()), 1;

    const bool tracing = std::getenv ("ORVANTA_OPEN_TRACE") != nullptr;
    for (int i = 0; i < opens; ++i)
    {
        CALLGRIND_ZERO_STATS;
        const auto start = Clock::now();
        const auto sinceStart = [start] { return std::chrono::duration<double, std::milli> (Clock::now() - start).count(); };
        if (tracing)
            std::fprintf (stderr, "open %d began at %.6f s of the monotonic clock\n", i,
                          std::chrono::duration<double> (start.time_since_epoch()).count());

        int width = 0, height = 0;
        if (! getRect (host, width, height) || width != reference.width || height != reference.height)
            return std::fprintf (stderr, "editor size %d x %d, reference %d x %d\n", width, height,
                                 reference.width, reference.height), 1;
        if (tracing)
            std::fprintf (stderr, "  %.1f ms: effEditGetRect returned\n", sinceStart());
        window.resize (width, height);
        {
            CountedCall counted;
            host.openEditor (window.parentHandle());
        }
        if (tracing)
            std::fprintf (stderr, "  %.1f ms: effEditOpen returned\n", sinceStart());

        std::size_t differing = 0;
        for (;;)
        {
            {
                const auto before = sinceStart();
                CountedCall counted;
                host.idle();
                if (const auto after = sinceStart(); tracing && after - before > 1.0)
                    std::fprintf (stderr, "  %.1f ms: effEditIdle took %.1f ms\n", after, after - before);
            }
            window.pump();
            const auto probed = probe (window, width, height);
            const auto now = mismatches (probed, reference.pixels);
            if (tracing && now != differing)
                trace (window, i, sinceStart(), probed, reference);
            differing = now;
            if (differing == 0 || Clock::now() - start > std::chrono::seconds (60))
                break;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        const auto elapsed = sinceStart();
        const auto dumpName = "open-" + std::to_string (i);
        CALLGRIND_DUMP_STATS_AT (dumpName.c_str());

        if (differing != 0)
            return std::fprintf (stderr, "open %d: %zu probe pixels still differ after 60 s\n", i, differing), 1;
        std::printf ("open %d %.3f\n", i, elapsed);
        std::fflush (stdout);

        idleCounted (host, window, std::chrono::milliseconds (200));
        {
            CountedCall counted;
            host.closeEditor();
        }
        idleCounted (host, window, std::chrono::milliseconds (200));
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    std::string plugin, calibrationPath, referencePath;
    int opens = 10;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--plugin")
            plugin = value;
        else if (option == "--calibrate")
            calibrationPath = value;
        else if (option == "--reference")
            referencePath = value;
        else if (option == "--opens")
            opens = std::atoi (value.c_str());
    }
    if (plugin.empty() || (calibrationPath.empty() == referencePath.empty()))
    {
        std::fprintf (stderr, "usage: %s --plugin lib.so (--calibrate ref.bin | --reference ref.bin [--opens N])\n", argv[0]);
        return 2;
    }

    // A colour no editor here paints, so an empty area never passes as drawn.
    HostWindow window (0xFF00FF);
    if (! window.isOpen())
        return std::fprintf (stderr, "no X display\n"), 1;
    XSetErrorHandler (ignoreXError);

    VstTestHost host (plugin);
    if (! host.isLoaded())
        return std::fprintf (stderr, "%s\n", host.loadError().c_str()), 1;

    return calibrationPath.empty() ? measure (host, window, referencePath, opens)
                                   : calibrate (host, window, calibrationPath);
}
