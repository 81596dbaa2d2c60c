#pragma once

#include <juce_core/juce_core.h>

// The two places where the editor needs the operating system itself:
// handing a folder or a web address to the desktop (the main menu), and
// recognising a folder that the preset folder walk (WymPresetStore) reaches
// twice through links.
//
// Message thread only.

// Hands a folder path or a web address to the desktop: the file browser
// shows the folder, the web browser opens the address. On Linux "xdg-open"
// is started with an argument list (no shell) through an intermediate child
// that exits at once, so nothing is left for the host to collect; on
// Windows the framework's shell calls do the work. Callers pass absolute
// paths and full addresses only.
class WymPlatformOpener
{
public:
    // False when the opener could not be started.
    bool open (const juce::String& pathOrUrl);
};

// The folder's path with every link resolved (symbolic links on Linux;
// symbolic links and junctions on Windows), so that two paths to one folder
// compare equal; the path as it is when it cannot be resolved.
juce::String wymResolvedFolderPath (const juce::File& folder);
