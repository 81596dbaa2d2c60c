#include "gui/editor/WymPresetStore.h"

#include "gui/editor/WymPlatformOpener.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

#include <set>

namespace
{
// The real path of a folder (links resolved), to recognise a folder reached twice.
std::string canonicalPath (const juce::File& folder)
{
    return wymResolvedFolderPath (folder).toStdString();
}

// Walks the preset folder: every sub-folder at any depth (hidden ones
// excluded), never entering a folder twice (so a link cycle ends), at most
// maxFolderDepth levels deep and maxFolderEntries entries in all.
class PresetFolderWalk
{
public:
    explicit PresetFolderWalk (const juce::File& root) { visited.insert (canonicalPath (root)); collect (root, 0); }

    // Full paths, sorted ascending (case-sensitive).
    juce::StringArray subFolders;

    // Preset files directly in a folder, sorted by full path.
    juce::StringArray presetFilesIn (const juce::File& folder, bool includeHidden)
    {
        juce::StringArray files;
        const int what = includeHidden ? juce::File::findFiles
                                       : (juce::File::findFiles | juce::File::ignoreHiddenFiles);

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, WymPresetStore::presetFilePattern, what))
        {
            if (! takeEntry())
                break;
            files.add (entry.getFile().getFullPathName());
        }

        files.sort (false);
        return files;
    }

private:
    bool takeEntry() { return ++entries <= WymPresetStore::maxFolderEntries; }

    void collect (const juce::File& folder, int depth)
    {
        if (depth >= WymPresetStore::maxFolderDepth)
            return;

        std::vector<juce::File> children;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                                juce::File::findDirectories | juce::File::ignoreHiddenFiles))
        {
            if (! takeEntry())
                break;
            if (visited.insert (canonicalPath (entry.getFile())).second)
                children.push_back (entry.getFile());
        }

        for (const auto& child : children)
        {
            subFolders.add (child.getFullPathName());
            collect (child, depth + 1);
        }

        if (depth == 0)
            subFolders.sort (false);
    }

    std::set<std::string> visited;
    int entries = 0;
};

juce::File absoluteFileOrNone (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// The preset folder of a first start does not exist until something makes
// it; it is made when a preset command first needs it. A folder the user
// chose is never created: if it has gone, the commands say so.
void createIfDefaultPresetFolder (const juce::File& folder)
{
    if (folder != juce::File() && folder == PluginSettingState::getDefaultPresetFolder() && ! folder.exists())
        folder.createDirectory();
}
} // namespace

//==============================================================================
WymPresetStore::Listing WymPresetStore::listFolder (const juce::String& presetFolderPath)
{
    Listing listing;
    const auto folder = absoluteFileOrNone (presetFolderPath);
    if (! folder.isDirectory())
        return listing;

    // Every listing takes from the same entry budget, in menu order.
    PresetFolderWalk walk (folder);

    for (const auto& subFolderPath : walk.subFolders)
    {
        const juce::File subFolder (subFolderPath);
        listing.subFolders.push_back ({ subFolder, walk.presetFilesIn (subFolder, true) });
    }

    listing.presetPaths = walk.presetFilesIn (folder, false);
    return listing;
}

juce::File WymPresetStore::presetFileFor (const juce::File& chosen)
{
    // The extension counts only after the last path separator.
    if (chosen.getFileExtension() != presetFileExtension)
        return juce::File (chosen.getFullPathName() + presetFileExtension);
    return chosen;
}

//==============================================================================
WymPresetStore::WymPresetStore (OrvantaAudioProcessor& p) : processor (p) {}

WymPresetStore::LoadResult WymPresetStore::load (const juce::File& file)
{
    // Only a regular file is opened (a named pipe would block for ever), and
    // only a regular file becomes the current preset file.
    juce::MemoryBlock data;
    const auto found = WymXmlFile::readRegularFile (file, static_cast<size_t> (maxPresetFileBytes), data);
    const bool isFile = found != WymXmlFile::FileBytes::missing && found != WymXmlFile::FileBytes::notRegular;
    processor.setCurrentPresetFile (isFile ? file.getFullPathName() : juce::String());

    if (found == WymXmlFile::FileBytes::tooLarge)
        return LoadResult::tooLarge;
    if (found != WymXmlFile::FileBytes::read)
        return LoadResult::unreadable;

    const auto document = WymXmlFile::parse (data.getData(), data.getSize());
    if (! OrvantaAudioProcessor::isStateDocument (document.get()) || ! processor.restoreStateFromXml (document.get()))
        return LoadResult::unreadable;

    return LoadResult::loaded;
}

bool WymPresetStore::save (const juce::File& target)
{
    const auto previousName = processor.presetNameValue.toString();
    const auto previousFile = processor.currentPresetFile;

    // The name first, so that the file holds its own name.
    processor.setPresetName (target.getFileNameWithoutExtension());
    const auto document = processor.createStateXml();

    if (! WymXmlFile::write (document, target))
    {
        processor.setPresetName (previousName);
        processor.setCurrentPresetFile (previousFile);
        return false;
    }

    processor.setCurrentPresetFile (target.getFullPathName());
    return true;
}

bool WymPresetStore::saveAs (const juce::File& target)
{
    if (! save (target))
        return false;

    processor.lastSaveFolder = target.getParentDirectory().getFullPathName();
    return true;
}

//==============================================================================
juce::File WymPresetStore::getPresetFolder() const
{
    const auto folder = absoluteFileOrNone (processor.presetFolderValue.toString());
    createIfDefaultPresetFolder (folder);
    return folder.isDirectory() ? folder : juce::File();
}

juce::File WymPresetStore::getCurrentPresetFile() const
{
    return absoluteFileOrNone (processor.currentPresetFile);
}

juce::File WymPresetStore::getSaveStartFolder() const
{
    const auto last = absoluteFileOrNone (processor.lastSaveFolder);
    if (last != juce::File())
        return last;

    const auto folder = absoluteFileOrNone (processor.presetFolderValue.toString());
    createIfDefaultPresetFolder (folder);
    return folder;
}
