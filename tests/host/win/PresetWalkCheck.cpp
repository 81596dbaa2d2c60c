// The preset folder walk of the Windows build, run under Wine by
// scripts/windows-check.sh against a folder that the script prepares: links
// that lead back to the folder itself and to one of its sub-folders must
// not be entered again (the walk resolves them through the file system), so
// the menu lists every preset once.
//
//   orvanta_preset_walk_check <preset folder> <expected number of presets>
//
// Prints the listed presets; the exit status is 0 when their number is the
// expected one.

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/editor/WymMainMenuHandler.h"
#include "processor/OrvantaAudioProcessor.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <preset folder> <expected number of presets>\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::String::fromUTF8 (argv[1]);
    const int expected = std::atoi (argv[2]);

    int listed = 0;
    {
        OrvantaAudioProcessor processor;
        WymMainMenuHandler handler (processor);
        juce::PopupMenu menu;
        handler.buildPresetMenu (menu, folder);

        for (const auto& path : handler.getPresetPaths())
            std::printf ("preset %s\n", path.toRawUTF8());
        listed = handler.getPresetPaths().size();
    }

    std::printf ("%d preset(s) listed, %d expected\n", listed, expected);
    return listed == expected ? 0 : 1;
}
