/*
 * Opens an X connection of its own, puts up the window that takes the editor, and runs a plug-in
 * instance through timed idle loops. Damage reports wait in the connection's queue and are added
 * up only when pump() runs, so idleFor() pumps on each pass beside the optional effEditIdle.
 * PlayingHost::start() depends on that order: audio, editor, size, settling time, and only then
 * the damage watch. The PlayingHost destructor stops the audio before it takes the editor down.
 * The X error handler serves the whole process and tells the connections apart through
 * hostDisplay.
 */
#include "host/support/HostWindow.h"

#include "common/Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace orvanta::host
{
std::atomic<int> hostXErrors { 0 };

namespace
{
// Set once the constructor has connected and cleared by the destructor. There is one slot for the
// process, so it can stand for only one open HostWindow at a time.
Display* hostDisplay = nullptr;

// Xlib's default handler ends the process on a protocol error; this one prints it and returns, so
// the run goes on and a test can look at the count afterwards.
int recordXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error on the %s connection: %s (request %d)\n",
                  display == hostDisplay ? "host" : "plug-in", text, int (event->request_code));
    if (display == hostDisplay)
        ++hostXErrors;
    return 0;
}
} // namespace

// Tries up to 50 times, 20 ms apart, so a missing server costs about a second. Without DISPLAY it
// does not try at all, and the object stays closed.
HostWindow::HostWindow (unsigned long background)
{
    // A busy server may turn a connection away for a moment (the connect
    // fails with EAGAIN while its queue of new clients is full): try again
    // for a while before taking the display as missing.
    if (std::getenv ("DISPLAY") != nullptr)
        for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt)
            if ((display = XOpenDisplay (nullptr)) == nullptr)
                std::this_thread::sleep_for (std::chrono::milliseconds (20));

    if (display == nullptr)
        return;
    hostDisplay = display;
    XSetErrorHandler (recordXError);
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 700, 0, 0, background);
    XMapWindow (display, window);
    // Xlib buffers requests. The flush sends the new window to the server, as the plug-in will
    // name it from another connection.
    XFlush (display);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    stopWatchingDamage();
    XDestroyWindow (display, window);
    XCloseDisplay (display);
    hostDisplay = nullptr;
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
    XFlush (display);
}

void HostWindow::pump()
{
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports something
    // to read.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);

        // The server assigns extension event numbers at run time, hence the base. It is valid only
        // after watchDamage() has asked for it, which a non-empty damages list implies; reports
        // that arrive after watching has stopped are dropped here.
        if (! damages.empty() && event.type == damageEventBase + XDamageNotify)
        {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&> (event);
            // Widened before multiplying. Overlapping rectangles each count in full: two draws of
            // 100 x 50 in one place add 10000 pixels.
            const auto area = static_cast<std::int64_t> (d.area.width) * d.area.height;
            ++damageRects;
            damagedPixels += area;
            if (area > largestDamage)
                largestDamage = area;
        }
    }
}

// Also returns false when the host's window has no windows inside it, since nothing would then be
// reported.
bool HostWindow::watchDamage()
{
    stopWatchingDamage();
    int errorBase = 0;
    if (! XDamageQueryExtension (display, &damageEventBase, &errorBase))
        return false;

    std::vector<Window> windows;
    collectWindows (window, windows);
    for (auto w : windows)
        damages.push_back (XDamageCreate (display, w, XDamageReportRawRectangles));
    // The sync brings in whatever the server reports up to here, and pump() takes it off the
    // queue, so the counts start at zero with no earlier drawing in them.
    XSync (display, False);
    pump();
    resetDamageCounts();
    return ! damages.empty();
}

void HostWindow::stopWatchingDamage()
{
    for (auto d : damages)
        XDamageDestroy (display, d);
    if (! damages.empty())
        XSync (display, False);
    damages.clear();
}

// Appends the windows below parent at every depth, each before its own children, and leaves parent
// itself out.
void HostWindow::collectWindows (Window parent, std::vector<Window>& into)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync (display, False);
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        into.push_back (children[i]);
        collectWindows (children[i], into);
    }
    if (children != nullptr)
        XFree (children);
}

// Parent is not counted. With recursive set, two children of which one has three of its own give 2
// + 3 = 5. A failed query counts as 0.
int HostWindow::countChildren (Window parent, bool recursive)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync (display, False);
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;
    int total = static_cast<int> (count);
    if (recursive)
        for (unsigned int i = 0; i < count; ++i)
            total += countChildren (children[i], true);
    if (children != nullptr)
        XFree (children);
    return total;
}

// The time is checked only between passes, so the loop can overrun by one pass, including however
// long effEditIdle takes.
void idleFor (VstTestHost& host, HostWindow& window, std::chrono::milliseconds duration, bool callEditIdle)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        if (callEditIdle)
            host.idle();
        window.pump();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

//==============================================================================
// The playing host's calls run under a watchdog whose limit is the time the
// call is meant to take plus the watchdog's usual margin: a hang ends the
// run within seconds.
using orvanta::test::Watchdog;

PlayingHost::PlayingHost (HostWindow& w, const std::string& pluginPath)
    : host (pluginPath), window (w)
{
    if (host.isLoaded())
        host.prepare (44100.0, blockSize);
}

PlayingHost::~PlayingHost()
{
    const Watchdog watchdog ("stopping the playing host and closing its editor",
                             closeIdle + Watchdog::defaultLimit);
    if (audio != nullptr)
        audio->stop();

    if (editorOpen)
    {
        window.stopWatchingDamage();
        host.closeEditor();
        // editorOpen is still true here, so effEditIdle keeps being called for these 50 ms after
        // the editor has closed.
        idle (closeIdle);
    }
}

bool PlayingHost::start (bool openEditor)
{
    const Watchdog watchdog (openEditor ? "starting the playing host with its editor" : "starting the playing host",
                             startIdle + Watchdog::defaultLimit);
    audio = std::make_unique<AudioThread> (host, blockSize, std::chrono::microseconds (blockMicros));
    if (! openEditor)
    {
        idle (startIdle);
        return true;
    }

    host.openEditor (window.parentHandle());
    // Set before the size is asked for, so the destructor closes the editor even when start()
    // returns false below.
    editorOpen = true;
    int width = 0, height = 0;
    if (! host.getEditorRect (width, height))
        return false;

    window.resize (width, height);
    // The editor needs this time to create its windows: watchDamage() covers only those that exist
    // when it is called.
    idle (startIdle);
    return window.watchDamage();
}

void PlayingHost::idle (std::chrono::milliseconds duration)
{
    const Watchdog watchdog ("the playing host's idle loop", duration + Watchdog::defaultLimit);
    idleFor (host, window, duration, editorOpen);
}
} // namespace orvanta::host
