#pragma once

// The X window a Linux VST2 host hands to the plug-in as the editor's parent,
// on a connection of the host's own, for the tests and benchmarks that open
// the editor through the built plug-in. Needs an X display (isOpen() tells).
//
// It can also watch what the plug-in draws: watchDamage() asks the server
// (DAMAGE extension) to report every rectangle drawn into the windows inside
// the host's window, and pump() adds them up, so a test sees each repaint the
// editor puts on the screen, from outside.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/VstTestHost.h"

namespace orvanta::host
{
// X errors raised on the host's own connection (the plug-in's connection is
// the plug-in's business: the framework installs its own handler while it
// has windows).
extern std::atomic<int> hostXErrors;

class HostWindow
{
public:
    // background: the window's background pixel (0: black).
    explicit HostWindow (unsigned long background = 0);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    void* parentHandle() const noexcept { return reinterpret_cast<void*> (window); }
    Display* getDisplay() const noexcept { return display; }
    Window getWindow() const noexcept { return window; }

    // The host sizes its window to what the plug-in asks for.
    void resize (int width, int height);

    // Windows inside the host's window.
    int childWindows() { return countChildren (window, false); }
    // Every window on the display, at any depth.
    int windowsOnDisplay() { return countChildren (DefaultRootWindow (display), true); }

    // Drains the host connection's event queue, counting the damage reports.
    void pump();

    // Starts reporting what is drawn into every window inside the host's
    // window (those there now: call it once the editor is open) and clears
    // the counts. False when the server has no DAMAGE extension.
    bool watchDamage();
    void stopWatchingDamage();
    void resetDamageCounts() noexcept { damageRects = 0; damagedPixels = 0; largestDamage = 0; }

    // Since the last reset: rectangles drawn, their area in pixels and the
    // largest one's area.
    std::int64_t damageRects = 0, damagedPixels = 0, largestDamage = 0;

private:
    int countChildren (Window parent, bool recursive);
    void collectWindows (Window parent, std::vector<Window>& into);

    Display* display = nullptr;
    Window window = 0;
    int damageEventBase = 0;
    std::vector<Damage> damages;
};

// A host playing real-time blocks of 256 samples on an audio thread, with
// the window above for the editor, as the editor tests and the editor cost
// benchmark run it:
//
//     PlayingHost player (window);            // the plug-in loaded and prepared
//     player.host.transport.playing = true;    // parameters, transport ...
//     player.start (true);                     // audio on, editor open and drawn, damage watched
//     player.idle (std::chrono::seconds (5));  // effEditIdle every 5 ms while the editor is open
class PlayingHost
{
public:
    static constexpr int blockSize = 256;
    static constexpr int blockMicros = 5805; // 256 samples at 44.1 kHz
    // How long start() lets the plug-in settle (and the editor draw itself),
    // and how long closing the editor idles afterwards.
    static constexpr std::chrono::milliseconds startIdle { 1500 }, closeIdle { 50 };

    // Loads the plug-in (the built one unless a path is given); check
    // host.isLoaded().
    explicit PlayingHost (HostWindow& window, const std::string& pluginPath = {});
    // Stops the audio and closes the editor. This, start() and idle() run
    // under a watchdog (common/Watchdog.h) allowing the time they are meant
    // to take plus five seconds.
    ~PlayingHost();

    // Starts the audio thread; with openEditor, opens the editor in the
    // window at the size it asks for, lets it draw itself for a second and a
    // half and starts watching what it draws (false when that fails).
    bool start (bool openEditor);

    // The host's idle loop for a while (effEditIdle only while the editor is
    // open, as hosts do).
    void idle (std::chrono::milliseconds duration);

    VstTestHost host;
    HostWindow& window;
    std::unique_ptr<AudioThread> audio;
    bool editorOpen = false;
};

// Runs the host's idle loop (effEditIdle every 5 ms, unless callEditIdle is
// off) and drains the host window's events for the given time. Hosts call
// effEditIdle while the editor is open; with the editor closed the
// framework's Linux wrapper stops and restarts its own message thread on
// every such call.
void idleFor (VstTestHost& host, HostWindow& window, std::chrono::milliseconds duration, bool callEditIdle = true);
} // namespace orvanta::host
