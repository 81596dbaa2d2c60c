/*
 * Keeps one X connection and one mapped window on it, and counts windows by walking the server's
 * tree. Other calls use that connection unchecked, so isOpen() must hold first.
 */
#include "host/HostWindow.h"

namespace orvanta::host
{
HostWindow::HostWindow (unsigned long background)
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 700, 0, 0, background);
    XMapWindow (display, window);
    // Waits until the server has handled both requests, so other connections can use the window
    // id.
    XSync (display, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
    XFlush (display);
}

void HostWindow::pump()
{
    // XNextEvent blocks on an empty queue, hence the check.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

int HostWindow::countChildren (Window parent, bool recursive)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync (display, False);
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;
    int total = static_cast<int> (count);
    // The parent is not counted: two children, one having a child itself, give 2 + 1 = 3.
    if (recursive)
        for (unsigned int i = 0; i < count; ++i)
            total += countChildren (children[i], true);
    if (children != nullptr)
        XFree (children);
    return total;
}
} // namespace orvanta::host
