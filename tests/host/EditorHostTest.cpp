// The editor opened, scaled and closed by a host, ten times, while the audio
// thread plays: the host hands over an X window of its own as the parent, as
// Linux VST2 hosts do, sizes it as the plug-in asks, and keeps calling
// effEditIdle meanwhile. Needs an X display: tests
// whose name ends in UnderX are skipped without one, and CI runs them (and
// only them) under Xvfb.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "host/HostWindow.h"
#include "host/VstTestHost.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;

namespace
{
// X errors raised on the host's own connection fail the test; the plug-in's
// connection is the plug-in's business (the framework installs its own
// handler while it has windows).
Display* hostDisplay = nullptr;
std::atomic<int> hostXErrors { 0 };
std::atomic<int> pluginXErrors { 0 };

int recordXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error on the %s connection: %s (request %d)\n",
                  display == hostDisplay ? "host" : "plug-in", text, int (event->request_code));
    ++(display == hostDisplay ? hostXErrors : pluginXErrors);
    return 0;
}

void idleFor (VstTestHost& host, HostWindow& window, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        host.idle();
        window.pump();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

// Asks the plug-in to draw its editor at a scale, as hosts on high-density
// screens do (the vendor-specific content-scale call).
void setEditorScale (VstTestHost& host, float scale)
{
    const auto tag = [] (const char* t)
    {
        return static_cast<VstIntPtr> ((std::uint32_t (std::uint8_t (t[0])) << 24) | (std::uint32_t (std::uint8_t (t[1])) << 16)
                                       | (std::uint32_t (std::uint8_t (t[2])) << 8) | std::uint32_t (std::uint8_t (t[3])));
    };
    host.dispatch (effVendorSpecific, static_cast<int> (tag ("PreS")), tag ("AeCs"), nullptr, scale);
}

TEST (HostThreading, EditorOpensResizesAndClosesWhileProcessingUnderX)
{
    HostWindow window;
    if (! window.isOpen())
        GTEST_SKIP() << "no X display";
    hostDisplay = window.getDisplay();
    XSetErrorHandler (recordXError);

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    ASSERT_NE (host.getEffect()->flags & effFlagsHasEditor, 0);
    host.prepare (44100.0, 256);
    host.transport.playing = true;

    AudioThread audio (host, 256, std::chrono::microseconds (500));

    constexpr int rounds = 10;
    const float scales[] = { 1.5f, 2.0f, 1.25f };
    int windowsAfterFirstRound = -1;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        host.openEditor (window.parentHandle());
        int width = 0, height = 0;
        ASSERT_TRUE (host.getEditorRect (width, height));
        EXPECT_GT (width, 100);
        EXPECT_GT (height, 100);
        window.resize (width, height);

        // Automation reaches the open editor's controls meanwhile.
        for (int i = 0; i < ParameterIndices::numParameters; i += 7)
            host.setParameter (i, static_cast<float> ((i + round) % 5) / 4.0f);
        idleFor (host, window, std::chrono::milliseconds (150));

        // The host scales the editor: the plug-in asks for a window of the
        // new size and reports it; then back to the plain size.
        const float scale = scales[round % 3];
        const int sizeRequests = host.sizeWindowCalls.load();
        setEditorScale (host, scale);
        int scaledWidth = 0, scaledHeight = 0;
        ASSERT_TRUE (host.getEditorRect (scaledWidth, scaledHeight));
        EXPECT_NEAR (scaledWidth, width * scale, 2.0);
        EXPECT_NEAR (scaledHeight, height * scale, 2.0);
        EXPECT_GT (host.sizeWindowCalls.load(), sizeRequests);
        window.resize (scaledWidth, scaledHeight);
        idleFor (host, window, std::chrono::milliseconds (100));

        setEditorScale (host, 1.0f);
        int plainWidth = 0, plainHeight = 0;
        ASSERT_TRUE (host.getEditorRect (plainWidth, plainHeight));
        EXPECT_NEAR (plainWidth, width, 2.0);
        EXPECT_NEAR (plainHeight, height, 2.0);
        window.resize (plainWidth, plainHeight);
        idleFor (host, window, std::chrono::milliseconds (50));

        host.closeEditor();
        idleFor (host, window, std::chrono::milliseconds (50));

        // Nothing of the editor stays in the host's window, and the
        // display holds no more windows after each round than after the
        // first (what the framework keeps for good it creates once).
        EXPECT_EQ (window.childWindows(), 0);
        const int windows = window.windowsOnDisplay();
        if (round == 0)
            windowsAfterFirstRound = windows;
        else
            EXPECT_LE (windows, windowsAfterFirstRound);
    }

    audio.stop();
    EXPECT_EQ (audio.firstFault(), "");
    EXPECT_EQ (hostXErrors.load(), 0);
    hostDisplay = nullptr;
}
} // namespace
