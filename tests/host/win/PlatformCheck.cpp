// Checks of the Windows build's own platform code, run under Wine by
// scripts/windows-check.sh:
//
//   - the preset folder walk, on a folder that the script prepares with
//     links leading back to the folder itself and to one of its sub-folders:
//     the walk resolves links through the file system and enters no folder
//     twice, so the menu lists every preset once;
//   - "Open Preset Folder": the folder goes to the shell, which shows it;
//   - the PNG and JPEG codecs, which this build replaces with stand-ins:
//     decoding gives an invalid image, PNG writing reports failure and JPEG
//     writing writes nothing; none of them crashes.
//
//   orvanta_platform_check <preset folder> <expected number of presets>
//
// Prints what it found; the exit status is the number of faults.

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/editor/WymMainMenuHandler.h"
#include "gui/editor/WymPlatformOpener.h"
#include "processor/OrvantaAudioProcessor.h"

#include <cstdio>
#include <cstdlib>

namespace
{
int faults = 0;

void check (bool ok, const char* what)
{
    std::printf ("%s: %s\n", ok ? "ok" : "FAIL", what);
    faults += ok ? 0 : 1;
}

void presetFolderWalk (const juce::String& folder, int expected)
{
    OrvantaAudioProcessor processor;
    WymMainMenuHandler handler (processor);
    juce::PopupMenu menu;
    handler.buildPresetMenu (menu, folder);

    for (const auto& path : handler.getPresetPaths())
        std::printf ("preset %s\n", path.toRawUTF8());
    std::printf ("%d preset(s) listed, %d expected\n", handler.getPresetPaths().size(), expected);
    check (handler.getPresetPaths().size() == expected, "the preset folder walk lists every preset once");
}

void imageCodecStandIns()
{
    // The start of a PNG and of a JPEG file, enough for the codecs to take them.
    const unsigned char png[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89 };
    const unsigned char jpeg[] = { 0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1,
                                   0, 1, 0, 0, 0xff, 0xd9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

    check (! juce::ImageFileFormat::loadFrom (png, sizeof (png)).isValid(), "a PNG decodes to an invalid image");
    check (! juce::ImageFileFormat::loadFrom (jpeg, sizeof (jpeg)).isValid(), "a JPEG decodes to an invalid image");

    const juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::MemoryOutputStream pngOut, jpegOut;
    check (! juce::PNGImageFormat().writeImageToStream (image, pngOut) && pngOut.getDataSize() == 0,
           "writing a PNG reports failure and writes nothing");
    juce::JPEGImageFormat().writeImageToStream (image, jpegOut);
    check (jpegOut.getDataSize() == 0, "writing a JPEG writes nothing");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <preset folder> <expected number of presets>\n", argv[0]);
        return 100;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::String::fromUTF8 (argv[1]);
    presetFolderWalk (folder, std::atoi (argv[2]));
    check (WymPlatformOpener().open (folder), "the preset folder goes to the shell");
    imageCodecStandIns();

    std::printf ("%d fault(s)\n", faults);
    return faults;
}
