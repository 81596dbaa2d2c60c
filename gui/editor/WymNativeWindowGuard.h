#pragma once

// What the editor's native windows need from the system before the framework
// creates the first of them. Called where the editor is made
// (OrvantaAudioProcessor::createEditor), on the message thread.
//
// Linux/X11: the framework marks its windows with the window manager's
// protocols (WM_PROTOCOLS, naming WM_TAKE_FOCUS and WM_DELETE_WINDOW) and
// reads their WM_STATE, but only looks those atoms up, once, when it opens
// its display: a window manager creates them, so on a display without one
// (Xvfb, kiosk and headless set-ups) they are missing, the framework's
// requests name no atom and the server answers BadAtom, which a host's
// error handler may take as fatal. Here the atoms are created, and when the
// framework looked them up before they existed it looks them up again.
// Nothing to do on Windows.
void wymPrepareNativeWindows();
