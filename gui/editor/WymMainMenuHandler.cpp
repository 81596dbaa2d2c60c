#include "gui/editor/WymMainMenuHandler.h"

#include "gui/editor/WymPlatformOpener.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

#include <set>
#include <vector>

namespace
{
const juce::String projectAddress ("https://orvanta.example.org/");

const juce::String overwriteQuestion ("Overwrite existing file?");
const juce::String folderNotFound ("Preset folder not found");
const juce::String presetUnreadable ("The preset file could not be read. Nothing was changed.");
const juce::String presetTooLarge ("The preset file is larger than 16 MB and was not loaded.");
const juce::String presetNotWritten ("The preset file could not be written. The old file is unchanged.");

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

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, WymMainMenuHandler::presetFilePattern, what))
        {
            if (! takeEntry())
                break;
            files.add (entry.getFile().getFullPathName());
        }

        files.sort (false);
        return files;
    }

private:
    bool takeEntry() { return ++entries <= WymMainMenuHandler::maxFolderEntries; }

    void collect (const juce::File& folder, int depth)
    {
        if (depth >= WymMainMenuHandler::maxFolderDepth)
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
class WymMainMenuHandler::DefaultServices : public WymMainMenuHandler::Services
{
public:
    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> done) override
    {
        juce::PopupMenu copy (menu);
        copy.showMenuAsync (options, std::move (done));
    }

    void showAlert (const Alert& alert, juce::Component* parent, std::function<void (bool)> done) override
    {
        if (alert.okCancel)
        {
            juce::AlertWindow::showOkCancelBox (alert.icon, alert.title, alert.message, {}, {}, parent,
                                                juce::ModalCallbackFunction::create (
                                                    [done] (int result) { done (result == 1); }));
        }
        else
        {
            juce::AlertWindow::showMessageBoxAsync (alert.icon, alert.title, alert.message, "OK", parent,
                                                    juce::ModalCallbackFunction::create (
                                                        [done] (int) { done (true); }));
        }
    }

    void chooseSaveFile (const juce::File& startFolder, std::function<void (const juce::File&)> done) override
    {
        saveChooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder,
                                                           WymMainMenuHandler::presetFilePattern, true);
        saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::warnAboutOverwriting,
                                  [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    }

    void choosePresetFolder (OrvantaAudioProcessor& processor) override { processor.choosePresetFolder(); }

    bool openLocation (const juce::String& pathOrUrl) override { return opener.open (pathOrUrl); }

private:
    std::unique_ptr<juce::FileChooser> saveChooser;
    WymPlatformOpener opener;
};

//==============================================================================
WymMainMenuHandler::WymMainMenuHandler (OrvantaAudioProcessor& processor)
    : menuProcessor (processor),
      linkButtons { { "Visit Tarnwick", juce::URL (projectAddress) },
                    { "Go to Manual Page", juce::URL (projectAddress + "manual/") },
                    { "Bug Report", juce::URL (projectAddress + "issues/") } },
      services (std::make_unique<DefaultServices>()),
      aliveToken (std::make_shared<int> (0))
{
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xEEA3D6CC));
    menuLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xD0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xCC698A83));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xD0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFF121212));
}

WymMainMenuHandler::~WymMainMenuHandler() = default;

void WymMainMenuHandler::attachEditor (juce::Component& editor)
{
    editorComponent = &editor;
    editorAttached = true;
}

void WymMainMenuHandler::setServices (std::unique_ptr<Services> replacement)
{
    if (replacement != nullptr)
        services = std::move (replacement);
}

template <typename... Args>
std::function<void (Args...)> WymMainMenuHandler::guarded (std::function<void (Args...)> callback)
{
    // The token goes with the handler; the editor component goes first when
    // the editor is deleted, so an attached editor must still be there too.
    return [this, alive = std::weak_ptr<int> (aliveToken), callback = std::move (callback)] (Args... args)
    {
        if (alive.expired() || callback == nullptr)
            return;
        if (editorAttached && editorComponent == nullptr)
            return;
        callback (args...);
    };
}

bool WymMainMenuHandler::isRestoringState() const
{
    return menuProcessor.isStateRestoreRunning();
}

void WymMainMenuHandler::alert (const juce::String& message, std::function<void (bool)> done, bool okCancel,
                                juce::MessageBoxIconType icon)
{
    Alert a;
    a.icon = icon;
    a.message = message;
    a.okCancel = okCancel;
    services->showAlert (a, editorComponent.getComponent(), guarded (std::move (done)));
}

juce::Rectangle<int> WymMainMenuHandler::editorSize() const
{
    if (auto* editor = editorComponent.getComponent())
        return editor->getLocalBounds();
    const auto size = menuProcessor.getWindowSize();
    return { size.width, size.height };
}

juce::File WymMainMenuHandler::getPresetFolder() const
{
    const auto folder = absoluteFileOrNone (menuProcessor.presetFolderValue.toString());
    createIfDefaultPresetFolder (folder);
    return folder.isDirectory() ? folder : juce::File();
}

//==============================================================================
bool WymMainMenuHandler::handleMenuCommand (const juce::String& componentId, juce::Button& clickedButton)
{
    if (componentId == "menu")
        showMainMenu (clickedButton);
    else if (componentId == "preset")
        showPresetMenu (clickedButton);
    else if (componentId == "preset_left")
        loadPreviousPreset();
    else if (componentId == "preset_right")
        loadNextPreset();
    else
        return false;
    return true;
}

void WymMainMenuHandler::showMainMenu (juce::Button& clickedButton)
{
    juce::PopupMenu menu;
    buildMainMenu (menu);

    const auto size = editorSize();
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (size.getWidth() * 0.23))
                             .withStandardItemHeight ((int) (size.getHeight() * 0.05))
                             .withMaximumNumColumns (16)
                             .withTargetComponent (&clickedButton);

    juce::Component::SafePointer<juce::Button> button (&clickedButton);
    services->showMenu (menu, options, guarded (std::function<void (int)> ([this, button] (int result)
    {
        if (result > 0)
            handleMainMenuResult (result);
        if (auto* b = button.getComponent())
            b->setState (juce::Button::buttonNormal);
    })));
}

void WymMainMenuHandler::showPresetMenu (juce::Button& clickedButton)
{
    if (isRestoringState())
        return;

    const auto folderText = menuProcessor.presetFolderValue.toString();
    if (folderText.isEmpty())
    {
        clickedButton.setState (juce::Button::buttonNormal);
        return;
    }

    if (getPresetFolder() == juce::File())
    {
        clickedButton.setState (juce::Button::buttonNormal);
        alert (folderNotFound);
        return;
    }

    juce::PopupMenu menu;
    buildPresetMenu (menu, folderText);

    // The framework shows no window, and so never calls back, for an empty menu.
    if (menu.getNumItems() == 0)
    {
        clickedButton.setState (juce::Button::buttonNormal);
        return;
    }

    const auto size = editorSize();
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (size.getWidth() * 0.17))
                             .withStandardItemHeight ((int) (size.getHeight() * 0.04))
                             .withMaximumNumColumns (8)
                             .withTargetComponent (&clickedButton);

    juce::Component::SafePointer<juce::Button> button (&clickedButton);
    services->showMenu (menu, options, guarded (std::function<void (int)> ([this, button] (int result)
    {
        // The list may have changed (or a restore begun) while the menu was open.
        if (result > 0 && ! isRestoringState())
        {
            handleMainMenuResult (result);
            if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
                juce::Component::unfocusAllComponents();
        }
        if (auto* b = button.getComponent())
            b->setState (juce::Button::buttonNormal);
    })));
}

void WymMainMenuHandler::loadNextPreset() { loadStepped (true); }
void WymMainMenuHandler::loadPreviousPreset() { loadStepped (false); }

void WymMainMenuHandler::loadStepped (bool forward)
{
    if (isRestoringState())
        return;

    const auto folderText = menuProcessor.presetFolderValue.toString();
    if (folderText.isEmpty())
        return;

    if (getPresetFolder() == juce::File())
    {
        alert (folderNotFound);
        return;
    }

    const auto id = stepPresetIndex (forward, menuProcessor.currentPresetFile, folderText);
    if (id >= 1 && id <= presetPaths.size())
        handleMainMenuResult (id);
}

//==============================================================================
void WymMainMenuHandler::handleMainMenuResult (int id)
{
    switch (id)
    {
        case saveId: savePreset(); return;
        case saveAsId: savePresetAs(); return;
        case initialiseId: initialiseAllParameters(); return;
        case setPresetFolderId: services->choosePresetFolder (menuProcessor); return;
        case openPresetFolderId: openPresetFolder(); return;
        case resetWindowSizeId: resetWindowSize(); return;
        case visitHomePageId: services->openLocation (getLinkUrl (0).toString (true)); return;
        case manualPageId: services->openLocation (getLinkUrl (1).toString (true)); return;
        case bugReportId: services->openLocation (getLinkUrl (2).toString (true)); return;
        case aboutId: showAbout(); return;
        default: break;
    }

    if (id >= 0)
        loadPresetByIndex (id);
}

void WymMainMenuHandler::buildMainMenu (juce::PopupMenu& menu)
{
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (initialiseId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitHomePageId, "Visit Tarnwick");
    menu.addItem (manualPageId, "Go to Manual Page");
    menu.addItem (bugReportId, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
}

void WymMainMenuHandler::buildPresetMenu (juce::PopupMenu& menu, const juce::String& presetFolderPath)
{
    presetPaths.clear();
    menu = juce::PopupMenu();
    menu.setLookAndFeel (&menuLookAndFeel);
    addPresetFolderItems (menu, presetFolderPath);
}

void WymMainMenuHandler::addPresetFolderItems (juce::PopupMenu& menu, const juce::String& presetFolderPath)
{
    const auto folder = absoluteFileOrNone (presetFolderPath);
    if (! folder.isDirectory())
        return;

    PresetFolderWalk walk (folder);

    for (const auto& subFolderPath : walk.subFolders)
    {
        const juce::File subFolder (subFolderPath);
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (&menuLookAndFeel);

        for (const auto& path : walk.presetFilesIn (subFolder, true))
        {
            subMenu.addItem (presetPaths.size() + 1, juce::File (path).getFileNameWithoutExtension());
            presetPaths.add (path);
        }

        menu.addSubMenu (subFolder.getFileName(), subMenu);
    }

    for (const auto& path : walk.presetFilesIn (folder, false))
    {
        menu.addItem (presetPaths.size() + 1, juce::File (path).getFileNameWithoutExtension());
        presetPaths.add (path);
    }
}

int WymMainMenuHandler::stepPresetIndex (bool forward, const juce::String& currentPresetFilePath,
                                         const juce::String& presetFolderPath)
{
    juce::PopupMenu discarded;
    buildPresetMenu (discarded, presetFolderPath);

    const int n = presetPaths.size();

    if (currentPresetFilePath.isEmpty())
        return forward ? 1 : n;

    if (n == 0)
        return 0;

    const int b = presetPaths.indexOf (currentPresetFilePath);
    if (b < 0)
        return 1;

    if (forward)
        return b == n - 1 ? 1 : b + 2;
    return b == 0 ? n : b;
}

//==============================================================================
bool WymMainMenuHandler::loadPresetByIndex (int id)
{
    if (id < 1 || id > presetPaths.size())
        return false;

    return loadPresetFile (juce::File (presetPaths[id - 1]));
}

bool WymMainMenuHandler::loadPresetFile (const juce::File& file)
{
    if (isRestoringState())
        return false;

    menuProcessor.setCurrentPresetFile (file.existsAsFile() ? file.getFullPathName() : juce::String());

    if (! file.existsAsFile())
    {
        alert (presetUnreadable);
        return false;
    }

    if (file.getSize() > maxPresetFileBytes)
    {
        alert (presetTooLarge);
        return false;
    }

    // Read at most one byte beyond the limit, in case the file grew meanwhile.
    juce::MemoryBlock data;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
        {
            alert (presetUnreadable);
            return false;
        }
        in.readIntoMemoryBlock (data, (ssize_t) maxPresetFileBytes + 1);
    }

    if ((juce::int64) data.getSize() > maxPresetFileBytes)
    {
        alert (presetTooLarge);
        return false;
    }

    const auto document = WymXmlFile::parse (data.getData(), data.getSize());
    if (! OrvantaAudioProcessor::isStateDocument (document.get())
        || ! menuProcessor.restoreStateFromXml (document.get()))
    {
        alert (presetUnreadable);
        return false;
    }

    return true;
}

//==============================================================================
void WymMainMenuHandler::savePreset()
{
    if (isRestoringState())
        return;

    const auto current = absoluteFileOrNone (menuProcessor.currentPresetFile);
    if (current == juce::File())
    {
        savePresetAs();
        return;
    }

    alert (overwriteQuestion, [this, current] (bool ok)
    {
        if (ok && ! isRestoringState())
            writePresetFile (current);
    }, true, juce::MessageBoxIconType::QuestionIcon);
}

void WymMainMenuHandler::savePresetAs()
{
    if (isRestoringState())
        return;

    auto start = absoluteFileOrNone (menuProcessor.lastSaveFolder);
    if (start == juce::File())
    {
        start = absoluteFileOrNone (menuProcessor.presetFolderValue.toString());
        createIfDefaultPresetFolder (start);
    }

    services->chooseSaveFile (start, guarded (std::function<void (const juce::File&)> (
                                         [this] (const juce::File& chosen) { onSaveAsFileChosen (chosen); })));
}

void WymMainMenuHandler::onSaveAsFileChosen (const juce::File& chosen)
{
    if (chosen == juce::File() || isRestoringState())
        return;

    // The extension counts only after the last path separator; it must be
    // exactly ".wympreset", otherwise it is appended.
    auto target = chosen;
    const bool appended = chosen.getFileExtension() != presetFileExtension;
    if (appended)
        target = juce::File (chosen.getFullPathName() + presetFileExtension);

    const auto write = [this, target]
    {
        if (writePresetFile (target))
            menuProcessor.lastSaveFolder = target.getParentDirectory().getFullPathName();
    };

    // The dialog asked about the name it was given; a name that only exists
    // with the extension added has not been asked about yet.
    if (appended && target.exists())
    {
        alert (overwriteQuestion, [this, write] (bool ok)
        {
            if (ok && ! isRestoringState())
                write();
        }, true, juce::MessageBoxIconType::QuestionIcon);
        return;
    }

    write();
}

bool WymMainMenuHandler::writePresetFile (const juce::File& target)
{
    const auto previousName = menuProcessor.presetNameValue.toString();
    const auto previousFile = menuProcessor.currentPresetFile;

    // The name first, so that the file holds its own name.
    menuProcessor.setPresetName (target.getFileNameWithoutExtension());
    const auto document = menuProcessor.createStateXml();

    if (! WymXmlFile::write (document, target))
    {
        menuProcessor.setPresetName (previousName);
        menuProcessor.setCurrentPresetFile (previousFile);
        alert (presetNotWritten, {}, false, juce::MessageBoxIconType::WarningIcon);
        return false;
    }

    menuProcessor.setCurrentPresetFile (target.getFullPathName());
    return true;
}

//==============================================================================
void WymMainMenuHandler::initialiseAllParameters()
{
    if (isRestoringState())
        return;

    menuProcessor.initialiseAllParameters();
    menuProcessor.setPresetName ("init*");
    menuProcessor.setCurrentPresetFile ({});
}

void WymMainMenuHandler::openPresetFolder()
{
    const auto folderText = menuProcessor.presetFolderValue.toString();
    if (folderText.isEmpty())
        return;

    const auto folder = getPresetFolder();
    if (folder == juce::File())
    {
        alert (folderNotFound);
        return;
    }

    services->openLocation (folder.getFullPathName());
}

void WymMainMenuHandler::resetWindowSize()
{
    if (auto* editor = editorComponent.getComponent())
        editor->setSize (PluginSettingState::defaultWindowWidth, PluginSettingState::defaultWindowHeight);
}

void WymMainMenuHandler::showAbout()
{
    alert (getAboutText());
}

juce::String WymMainMenuHandler::getAboutText()
{
    return "Orvanta by Tarnwick\n"
           "\n"
           "VST is a trademark of Steinberg Media Technologies GmbH.\n"
           "Audio Units is a trademark of Apple Inc.";
}

juce::URL WymMainMenuHandler::getLinkUrl (int index) const
{
    return juce::isPositiveAndBelow (index, 3) ? linkButtons[index].getURL() : juce::URL();
}
