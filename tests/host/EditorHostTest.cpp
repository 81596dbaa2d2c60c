// The editor opened and closed by a host while the audio thread plays: the
// host hands over an X window of its own as the parent, as Linux VST2 hosts
// do, and keeps calling effEditIdle meanwhile. Needs an X display: tests
// whose name ends in UnderX are skipped without one, and CI runs them (and
// only them) under Xvfb.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>

#include "host/VstTestHost.h"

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

class HostWindow
{
public:
    HostWindow()
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        hostDisplay = display;
        XSetErrorHandler (recordXError);
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 700, 0, 0, 0);
        XMapWindow (display, window);
        XFlush (display);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
        hostDisplay = nullptr;
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    void* parentHandle() const noexcept { return reinterpret_cast<void*> (window); }

    // Drains the host connection's own event queue.
    void pump()
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
    }

private:
    Display* display = nullptr;
    Window window = 0;
};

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

TEST (HostThreading, EditorOpensAndClosesWhileProcessingUnderX)
{
    HostWindow window;
    if (! window.isOpen())
        GTEST_SKIP() << "no X display";

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    ASSERT_NE (host.getEffect()->flags & effFlagsHasEditor, 0);
    host.prepare (44100.0, 256);
    host.transport.playing = true;

    std::atomic<bool> stop { false };
    std::string audioFault;
    NoteTracker notes;
    std::thread audio ([&] {
        while (! stop)
        {
            const auto& out = host.process (256);
            if (audioFault.empty())
                audioFault = describeOutputFaults (out, 256);
            notes.add (out);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    for (int round = 0; round < 3; ++round)
    {
        host.openEditor (window.parentHandle());
        int width = 0, height = 0;
        ASSERT_TRUE (host.getEditorRect (width, height)) << "round " << round;
        EXPECT_GT (width, 100);
        EXPECT_GT (height, 100);

        // Automation reaches the open editor's controls meanwhile.
        for (int i = 0; i < 594; i += 7)
            host.setParameter (i, static_cast<float> ((i + round) % 5) / 4.0f);

        idleFor (host, window, std::chrono::milliseconds (300));
        host.closeEditor();
        idleFor (host, window, std::chrono::milliseconds (50));
    }

    stop = true;
    audio.join();
    EXPECT_EQ (audioFault, "");
    EXPECT_EQ (hostXErrors.load(), 0);
}
} // namespace
