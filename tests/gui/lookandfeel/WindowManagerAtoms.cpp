// Talks to the X server through libX11 directly (loaded at run time, as the
// framework does): this runs while the program starts, before the framework's
// own X11 wrappers are usable.

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace
{
// The connection that created the atoms, kept for the life of the program.
void* volatile keptDisplay = nullptr;

// The framework looks up the window-manager protocol atoms without creating
// them, once, when it first connects to the display, and later sets window
// properties with them; on an X server that never ran a window manager (a
// bare Xvfb) they do not exist, and opening the first window fails. Creating
// them first, as a window manager would, lets the hover tests open windows.
void createWindowManagerAtoms()
{
    const auto* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == 0)
        return;

    auto* lib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (lib == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (lib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (lib, "XInternAtom"));

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    auto* display = openDisplay (nullptr);

    if (display == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);

    // The connection stays open: an X server forgets its atoms when its last
    // client disconnects, which this one may be until the framework connects.
    keptDisplay = display;
}

const bool atomsCreated = [] { createWindowManagerAtoms(); return true; }();
} // namespace
