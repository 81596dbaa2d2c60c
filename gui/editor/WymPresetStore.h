#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class OrvantaAudioProcessor;

// The preset files: lists the preset folder, reads a preset file into the
// processor and writes the processor's state into one.
//
// A preset file is the processor's state document with the extension
// ".wympreset". A preset is never lost: files are written to a temporary
// file next to the target which then replaces it, and a failed write leaves
// the old file, the preset name and the current preset file as they were.
// The store shows nothing: its callers say what went wrong.
//
// Message thread only.
class WymPresetStore
{
public:
    static constexpr const char* presetFileExtension = ".wympreset";
    static constexpr const char* presetFilePattern = "*.wympreset";

    // Limits of the preset folder walk and of a preset file.
    static constexpr int maxFolderDepth = 16;
    static constexpr int maxFolderEntries = 10000;
    static constexpr juce::int64 maxPresetFileBytes = 16 * 1024 * 1024;

    // The presets of a folder in menu order: every sub-folder at any depth
    // (hidden ones excluded, sorted by full path) with the preset files
    // directly in it (hidden ones included), then the preset files directly
    // in the folder itself (hidden ones excluded); files sorted by full path.
    struct Listing
    {
        struct SubFolder
        {
            juce::File folder;
            juce::StringArray presetPaths;
        };

        std::vector<SubFolder> subFolders;
        juce::StringArray presetPaths;
    };

    // Lists a preset folder, entering no folder twice (so a link cycle
    // ends), at most maxFolderDepth levels deep and maxFolderEntries entries
    // in all. Empty for a path that is not absolute or names no folder.
    static Listing listFolder (const juce::String& presetFolderPath);

    // "Save as..." keeps a chosen name whose extension is exactly
    // ".wympreset"; any other name gets the extension appended.
    static juce::File presetFileFor (const juce::File& chosen);

    enum class LoadResult
    {
        loaded,
        unreadable, // missing, not a regular file, unreadable or not a state document the processor takes
        tooLarge    // larger than maxPresetFileBytes
    };

    explicit WymPresetStore (OrvantaAudioProcessor& processor);

    // Restores the processor's state from the file. Only a regular file is
    // read (a named pipe or device is never opened for reading, so nothing
    // blocks). The current preset file becomes the file when it exists as a
    // regular file (empty otherwise); anything else changes only when the
    // state was restored.
    LoadResult load (const juce::File& file);

    // Writes the state document to the file under the file's base name as
    // preset name and makes it the current preset file; on failure restores
    // name and current file and returns false.
    bool save (const juce::File& target);
    // save, and on success remembers the file's folder for the next
    // "Save as..." dialog.
    bool saveAs (const juce::File& target);

    // The preset folder as a usable folder, or an empty File when the
    // setting is empty, relative or names no folder. The default preset
    // folder (PluginSettingState::getDefaultPresetFolder) is created here
    // when it is missing; any other folder is not.
    juce::File getPresetFolder() const;
    // The current preset file, or an empty File when there is none or its
    // path is not absolute.
    juce::File getCurrentPresetFile() const;
    // Where the "Save as..." dialog starts: the folder of the last
    // "Save as...", else the preset folder setting (the default folder
    // created when missing); an empty File when neither is an absolute path.
    juce::File getSaveStartFolder() const;

private:
    OrvantaAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (WymPresetStore)
};
