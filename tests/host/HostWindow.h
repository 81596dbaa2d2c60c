#pragma once

// A host's own X window for a plug-in editor to open in, as Linux VST2 hosts
// hand one over (effEditOpen with its window id): on the default display,
// mapped, 1200 x 700 at first. isOpen() is false without a display.

#include <X11/Xlib.h>

namespace orvanta::host
{
class HostWindow
{
public:
    // background: the window's background pixel (0: black).
    explicit HostWindow (unsigned long background = 0);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    Display* getDisplay() const noexcept { return display; }
    Window getWindow() const noexcept { return window; }
    void* parentHandle() const noexcept { return reinterpret_cast<void*> (window); }

    // The host sizes its window to what the plug-in asks for.
    void resize (int width, int height);

    // Drains the host connection's own event queue.
    void pump();

    // Windows inside the host's window.
    int childWindows() { return countChildren (window, false); }

    // Every window on the display, at any depth.
    int windowsOnDisplay() { return countChildren (DefaultRootWindow (display), true); }

private:
    int countChildren (Window parent, bool recursive);

    Display* display = nullptr;
    Window window = 0;
};
} // namespace orvanta::host
