#include "gui/editor/WymNativeWindowGuard.h"

#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_LINUX || JUCE_BSD
 // The framework's X11 declarations (this file is compiled without the
 // precompiled framework headers, which leave them out).
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
 #include <juce_gui_basics/juce_gui_basics.h>

void wymPrepareNativeWindows()
{
    using juce::XWindowSystemUtilities::Atoms;

    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    if (display == nullptr)
        return;

    // The atoms of the window manager's protocols that the framework's window
    // creation, focus and minimise handling use without checking them.
    const auto& atoms = windowSystem->getAtoms();
    const auto missing = [] (Atom atom) { return atom == None; };
    if (! missing (atoms.protocols) && ! missing (atoms.state) && ! missing (atoms.changeState)
        && ! missing (atoms.protocolList[Atoms::TAKE_FOCUS]) && ! missing (atoms.protocolList[Atoms::DELETE_WINDOW])
        && ! missing (atoms.protocolList[Atoms::PING]))
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_STATE", "WM_CHANGE_STATE" })
        Atoms::getCreating (display, name);

    // The framework keeps the atoms it looked up when it opened the display;
    // the set it reads is its own (non-const) member, renewed here in place.
    const_cast<Atoms&> (atoms) = Atoms (display);
}
#else
void wymPrepareNativeWindows() {}
#endif
