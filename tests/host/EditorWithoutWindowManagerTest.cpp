// The editor on a display without a window manager (xvfb-run starts none):
// a host opens and closes it twenty times through the VST2 entry point in an
// X window of its own, calling effEditIdle meanwhile. No window manager has
// created the atoms of its protocols there; the framework's window creation
// needs them (WM_PROTOCOLS), and without them the server answers its
// requests with BadAtom. Needs an X display: CI runs it under Xvfb.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/Watchdog.h"
#include "host/VstTestHost.h"
#include "host/support/HostWindow.h"

using namespace orvanta::host;

namespace
{
// X errors on any connection of the process, the plug-in's included, while
// installed (the framework's own handler drops them silently).
std::atomic<int> anyXErrors { 0 };
int countXError (Display*, XErrorEvent*)
{
    ++anyXErrors;
    return 0;
}

std::vector<Window> childrenOf (Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync (display, False);
    std::vector<Window> result;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) != 0)
        result.assign (children, children + count);
    if (children != nullptr)
        XFree (children);
    return result;
}

// The atoms a window's WM_PROTOCOLS property names ("" when it has none, or
// when the display has no such atom).
std::string protocolsOf (Display* display, Window window)
{
    const Atom protocols = XInternAtom (display, "WM_PROTOCOLS", True);
    if (protocols == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string names;
    if (XGetWindowProperty (display, window, protocols, 0, 16, False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr && type == XA_ATOM && format == 32)
    {
        const auto* atoms = reinterpret_cast<const Atom*> (data);
        for (unsigned long i = 0; i < count; ++i)
        {
            char* name = atoms[i] != None ? XGetAtomName (display, atoms[i]) : nullptr;
            names += std::string (names.empty() ? "" : " ") + (name != nullptr ? name : "None");
            if (name != nullptr)
                XFree (name);
        }
    }
    if (data != nullptr)
        XFree (data);
    return names;
}

TEST (EditorWithoutWindowManager, OpensAndClosesTwentyTimesUnderX)
{
    HostWindow window;
    if (! window.isOpen())
        GTEST_SKIP() << "no X display";
    Display* display = window.getDisplay();

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    ASSERT_NE (host.getEffect()->flags & effFlagsHasEditor, 0);
    const orvanta::test::Watchdog watchdog ("opening and closing the editor twenty times", std::chrono::seconds (60));

    // As hosts do: the size first (the framework opens its display for it,
    // before any window of the plug-in's exists), then the editor.
    int width = 0, height = 0;
    ASSERT_TRUE (host.getEditorRect (width, height));
    window.resize (width, height);
    idleFor (host, window, std::chrono::milliseconds (50));

    anyXErrors = 0;
    const auto previousHandler = XSetErrorHandler (countXError);
    const int windowsBefore = window.windowsOnDisplay();

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        host.openEditor (window.parentHandle());
        idleFor (host, window, std::chrono::milliseconds (50));

        const auto editorWindows = childrenOf (display, window.getWindow());
        ASSERT_EQ (editorWindows.size(), 1u) << "the editor's window inside the host's";
        EXPECT_EQ (protocolsOf (display, editorWindows.front()), "WM_TAKE_FOCUS WM_DELETE_WINDOW");

        host.closeEditor();
        idleFor (host, window, std::chrono::milliseconds (50));
        EXPECT_EQ (window.childWindows(), 0) << "a window left inside the host's after closing";
    }

    XSync (display, False);
    idleFor (host, window, std::chrono::milliseconds (100));
    XSetErrorHandler (previousHandler);
    EXPECT_EQ (anyXErrors.load(), 0) << "X errors while the editor opened and closed";
    EXPECT_EQ (hostXErrors.load(), 0);
    EXPECT_EQ (window.windowsOnDisplay(), windowsBefore) << "windows left on the display";
}
} // namespace
