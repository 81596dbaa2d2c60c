/*
 * Turns clicks on the menu and preset buttons into popup menus, preset loads and saves, and
 * alerts. A click builds a menu and hands it to the services, which return at once; the chosen id
 * arrives later in handleMainMenuResult, which runs a command or loads a preset. Preset ids mean
 * positions in the shared presetPaths list, so the list and the ids are rebuilt together. Because
 * answers come late, callbacks pass through guarded, and the code that loads or writes presets
 * checks again for a running state restore.
 */
#include "gui/editor/WymMainMenuHandler.h"

#include "gui/editor/WymPlatformOpener.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
// The trailing slash is needed: the constructor appends the page parts to this text without a
// separator.
const juce::String projectAddress ("https://orvanta.example.org/");

const juce::String overwriteQuestion ("Overwrite existing file?");
const juce::String folderNotFound ("Preset folder not found");
const juce::String presetUnreadable ("The preset file could not be read. Nothing was changed.");
const juce::String presetTooLarge ("The preset file is larger than 16 MB and was not loaded.");
const juce::String presetNotWritten ("The preset file could not be written.");

// Why a preset file could not be written, as far as the target shows it: a
// name that leads into a folder that does not exist (a name with a "/", say),
// or whether there was a file that stays as it was.
juce::String presetNotWrittenMessage (const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    // This test comes first because a file in a missing folder does not exist either; without it
    // such a target would end in the vaguer "may not be writable" message.
    if (! folder.isDirectory())
        return presetNotWritten + " Its folder \"" + folder.getFullPathName()
               + "\" does not exist (a preset name cannot contain \"/\"). No file was created.";

    if (target.existsAsFile())
        return presetNotWritten + " The old file is unchanged.";

    return presetNotWritten + " The folder may not be writable. No file was created.";
}
} // namespace

//==============================================================================
class WymMainMenuHandler::DefaultServices : public WymMainMenuHandler::Services
{
public:
    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> done) override
    {
        // showMenuAsync is not const, so the menu is shown from a copy.
        juce::PopupMenu copy (menu);
        copy.showMenuAsync (options, std::move (done));
    }

    void showAlert (const Alert& alert, juce::Component* parent, std::function<void (bool)> done) override
    {
        if (alert.okCancel)
        {
            // With a callback given, the box does not block and its return value is not the
            // answer. The callback receives 1 for OK and 0 for Cancel, which becomes the bool.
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
        // The chooser must outlive launchAsync, which returns while the dialog is still open, so a
        // member owns it. A new save dialog replaces, and thereby destroys, the previous chooser.
        saveChooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder,
                                                           WymPresetStore::presetFilePattern, true);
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
      presetStore (processor),
      services (std::make_unique<DefaultServices>()),
      aliveToken (std::make_shared<int> (0))
{
    // One look-and-feel serves the main menu, the preset menu and its submenus, so these colours
    // apply to all of them.
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xEEA3D6CC));
    menuLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xD0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xCC698A83));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xD0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFF121212));
}

// Members go in reverse order of declaration. aliveToken is declared last and so expires first,
// before the services and the file chooser they own are destroyed; a callback fired during that
// teardown already finds the token expired.
WymMainMenuHandler::~WymMainMenuHandler() = default;

void WymMainMenuHandler::attachEditor (juce::Component& editor)
{
    editorComponent = &editor;
    // The safe pointer is null both before an editor is attached and after it was deleted. This
    // flag tells the two apart, so a handler without an editor still gets its callbacks.
    editorAttached = true;
}

void WymMainMenuHandler::setServices (std::unique_ptr<Services> replacement)
{
    // A null replacement is ignored, which keeps services non-null; the calls through it do not
    // check.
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
        // The token has to be tested before anything else, because the members read below belong
        // to a handler that may be gone. An empty callback is accepted here, which lets alert be
        // called without one.
        if (alive.expired() || callback == nullptr)
            return;
        // The handler is a base of the editor and is destroyed after the component part, so for a
        // short time the token is still alive while the editor component is not.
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
    // The wrapper is passed even when done is empty. The default services call done without
    // testing it, and calling an empty std::function would throw.
    services->showAlert (a, editorComponent.getComponent(), guarded (std::move (done)));
}

juce::Rectangle<int> WymMainMenuHandler::editorSize() const
{
    if (auto* editor = editorComponent.getComponent())
        return editor->getLocalBounds();
    // Without a live editor the processor's window size stands in, so menus can still be measured.
    const auto size = menuProcessor.getWindowSize();
    return { size.width, size.height };
}

//==============================================================================
bool WymMainMenuHandler::handleMenuCommand (const juce::String& componentId, juce::Button& clickedButton)
{
    // True means the ID was recognised, not that something happened: a preset command skipped
    // during a restore still returns true.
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

    // The numbers are minimum width and item height as fractions of the editor, then the column
    // limit. The main menu is shown even during a restore; the commands that touch presets or
    // parameters check for that themselves.
    showMenuFor (clickedButton, menu, 0.23, 0.05, 16, [this] (int result) { handleMainMenuResult (result); });
}

void WymMainMenuHandler::showPresetMenu (juce::Button& clickedButton)
{
    if (isRestoringState())
        return;

    const auto folderText = menuProcessor.presetFolderValue.toString();
    if (folderText.isEmpty())
    {
        // No menu opens on this path, so showMenuFor's callback will not release the button and it
        // has to be done here.
        clickedButton.setState (juce::Button::buttonNormal);
        return;
    }

    // Here a folder path is set but the store returns no folder for it, which is worth an alert;
    // having no path set at all is passed over silently.
    if (presetStore.getPresetFolder() == juce::File())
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

    showMenuFor (clickedButton, menu, 0.17, 0.04, 8, [this] (int result)
    {
        // The list may have changed (or a restore begun) while the menu was open.
        if (isRestoringState())
            return;

        // Preset ids are small numbers that match no command, so they fall through to
        // loadPresetByIndex, which checks them against the list as it is now.
        handleMainMenuResult (result);
        if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
            juce::Component::unfocusAllComponents();
    });
}

void WymMainMenuHandler::showMenuFor (juce::Button& clickedButton, const juce::PopupMenu& menu, double widthFraction,
                                      double itemHeightFraction, int maxColumns, std::function<void (int)> onChoice)
{
    const auto size = editorSize();
    // Both sizes are truncated to whole pixels. For the main menu in a 1010 x 610 editor, 0.23
    // gives 232.3, so 232 wide, and 0.05 gives 30.5, so 30 per item.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (size.getWidth() * widthFraction))
                             .withStandardItemHeight ((int) (size.getHeight() * itemHeightFraction))
                             .withMaximumNumColumns (maxColumns)
                             .withTargetComponent (&clickedButton);

    // The menu outlives this call, and the button may be deleted while it is open, so the callback
    // holds a safe pointer and not the reference.
    juce::Component::SafePointer<juce::Button> button (&clickedButton);
    services->showMenu (menu, options, guarded (std::function<void (int)> ([button, onChoice] (int result)
    {
        // A result of 0 means the menu was dismissed. The button pointer is read only after
        // onChoice has run, since the choice itself may change the interface.
        if (result > 0)
            onChoice (result);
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

    if (presetStore.getPresetFolder() == juce::File())
    {
        alert (folderNotFound);
        return;
    }

    const auto id = stepPresetIndex (forward, menuProcessor.currentPresetFile, folderText);
    // The upper bound matters for an empty folder: stepping forward without a current preset gives
    // id 1 although the list has no entries.
    if (id >= 1 && id <= presetPaths.size())
        handleMainMenuResult (id);
}

//==============================================================================
void WymMainMenuHandler::handleMainMenuResult (int id)
{
    // Commands and presets share one id space. Command ids start at 100000001, so a preset id
    // could only collide in a list of more than a hundred million files.
    switch (id)
    {
        case saveId: savePreset(); return;
        case saveAsId: savePresetAs(); return;
        case initialiseId: initialiseAllParameters(); return;
        case setPresetFolderId: services->choosePresetFolder (menuProcessor); return;
        case openPresetFolderId: openPresetFolder(); return;
        case resetWindowSizeId: resetWindowSize(); return;
        // The indexes 0, 1 and 2 follow the order of linkButtons in the constructor; reordering
        // one without the other opens the wrong page.
        case visitHomePageId: services->openLocation (getLinkUrl (0).toString (true)); return;
        case manualPageId: services->openLocation (getLinkUrl (1).toString (true)); return;
        case bugReportId: services->openLocation (getLinkUrl (2).toString (true)); return;
        case aboutId: showAbout(); return;
        default: break;
    }

    // Id 0 gets through here, but loadPresetByIndex rejects everything below 1.
    if (id >= 0)
        loadPresetByIndex (id);
}

void WymMainMenuHandler::buildMainMenu (juce::PopupMenu& menu)
{
    // Items are appended to whatever the menu already holds; unlike buildPresetMenu, nothing is
    // cleared first. An id added here also needs its case in handleMainMenuResult.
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
    // Clearing the list invalidates the ids of any preset menu built earlier, including one still
    // open.
    presetPaths.clear();
    menu = juce::PopupMenu();
    // Must follow the assignment above, which replaces the menu's look-and-feel along with its
    // items.
    menu.setLookAndFeel (&menuLookAndFeel);
    addPresetFolderItems (menu, presetFolderPath);
}

void WymMainMenuHandler::addPresetFolderItems (juce::PopupMenu& menu, const juce::String& presetFolderPath)
{
    // Item id i + 1 loads presetPaths[i].
    const auto addItems = [this] (juce::PopupMenu& target, const juce::StringArray& paths)
    {
        for (const auto& path : paths)
        {
            // The id is taken before the path is added: with 4 paths stored the item gets id 5,
            // and the path then lands at index 4.
            target.addItem (presetPaths.size() + 1, juce::File (path).getFileNameWithoutExtension());
            presetPaths.add (path);
        }
    };

    const auto listing = WymPresetStore::listFolder (presetFolderPath);

    // Subfolders are numbered before the folder's own presets, in one running sequence. With
    // subfolders of 2 and 1 presets and 3 more at the top, the ids are 1 to 2, 3, and 4 to 6.
    // Stepping with the arrow buttons follows the same order.
    for (const auto& subFolder : listing.subFolders)
    {
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (&menuLookAndFeel);
        addItems (subMenu, subFolder.presetPaths);
        menu.addSubMenu (subFolder.folder.getFileName(), subMenu);
    }

    addItems (menu, listing.presetPaths);
}

int WymMainMenuHandler::stepPresetIndex (bool forward, const juce::String& currentPresetFilePath,
                                         const juce::String& presetFolderPath)
{
    // Only the rebuilt presetPaths is wanted; the menu is thrown away. Scanning again lets a step
    // take account of files added or removed since the last menu.
    juce::PopupMenu discarded;
    buildPresetMenu (discarded, presetFolderPath);

    const int n = presetPaths.size();

    // Without a current preset, stepping starts at the first entry going forward and at the last
    // going back.
    if (currentPresetFilePath.isEmpty())
        return forward ? 1 : n;

    if (n == 0)
        return 0;

    // The match is exact and case-sensitive. A current preset that is not in this folder restarts
    // at id 1 in either direction.
    const int b = presetPaths.indexOf (currentPresetFilePath);
    if (b < 0)
        return 1;

    // b counts from 0 and ids from 1, so the next id is b + 2 and the previous one is b. With 5
    // presets and b = 1, forward gives 3 and back gives 1; b = 4 wraps forward to 1, and b = 0
    // wraps back to 5.
    if (forward)
        return b == n - 1 ? 1 : b + 2;
    return b == 0 ? n : b;
}

//==============================================================================
bool WymMainMenuHandler::loadPresetByIndex (int id)
{
    // The id may come from a menu built before the list changed, so it is checked against the
    // present size before it is used as an index.
    if (id < 1 || id > presetPaths.size() || isRestoringState())
        return false;

    switch (presetStore.load (juce::File (presetPaths[id - 1])))
    {
        case WymPresetStore::LoadResult::loaded: return true;
        case WymPresetStore::LoadResult::tooLarge: alert (presetTooLarge); return false;
        case WymPresetStore::LoadResult::unreadable: break;
    }

    alert (presetUnreadable);
    return false;
}

//==============================================================================
void WymMainMenuHandler::savePreset()
{
    if (isRestoringState())
        return;

    const auto current = presetStore.getCurrentPresetFile();
    if (current == juce::File())
    {
        savePresetAs();
        return;
    }

    // The file is captured by value, so the answer applies to the file that was current when the
    // question was asked, even if another preset is loaded meanwhile.
    alert (overwriteQuestion, [this, current] (bool ok)
    {
        // A restore may have begun while the question was open.
        if (ok && ! isRestoringState())
            saveTo (current, false);
    }, true, juce::MessageBoxIconType::QuestionIcon);
}

void WymMainMenuHandler::savePresetAs()
{
    if (isRestoringState())
        return;

    // This callback goes straight to the services, so it is wrapped here; alert and showMenuFor do
    // their own wrapping.
    services->chooseSaveFile (presetStore.getSaveStartFolder(), guarded (std::function<void (const juce::File&)> (
                                         [this] (const juce::File& chosen) { onSaveAsFileChosen (chosen); })));
}

void WymMainMenuHandler::onSaveAsFileChosen (const juce::File& chosen)
{
    if (chosen == juce::File() || isRestoringState())
        return;

    const auto target = WymPresetStore::presetFileFor (chosen);
    // Equal paths mean the dialog already asked about this very file, and a second question would
    // be redundant.
    const bool appended = target.getFullPathName() != chosen.getFullPathName();
    const auto write = [this, target] { saveTo (target, true); };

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

void WymMainMenuHandler::saveTo (const juce::File& target, bool remembersFolder)
{
    // The store is asked to write first. The message is then worked out from what is on disk after
    // the failed attempt.
    if (! (remembersFolder ? presetStore.saveAs (target) : presetStore.save (target)))
        alert (presetNotWrittenMessage (target), {}, false, juce::MessageBoxIconType::WarningIcon);
}

//==============================================================================
void WymMainMenuHandler::initialiseAllParameters()
{
    if (isRestoringState())
        return;

    menuProcessor.initialiseAllParameters();
    menuProcessor.setPresetName ("init*");
    // With an empty current file, "Save" becomes "Save as..." and stepping starts from an end of
    // the list.
    menuProcessor.setCurrentPresetFile ({});
}

void WymMainMenuHandler::openPresetFolder()
{
    const auto folderText = menuProcessor.presetFolderValue.toString();
    if (folderText.isEmpty())
        return;

    const auto folder = presetStore.getPresetFolder();
    if (folder == juce::File())
    {
        alert (folderNotFound);
        return;
    }

    services->openLocation (folder.getFullPathName());
}

void WymMainMenuHandler::resetWindowSize()
{
    // Does nothing when no editor is attached or it has already been deleted.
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
    // The bound 3 must match the size of linkButtons; any other index gives an empty URL.
    return juce::isPositiveAndBelow (index, 3) ? linkButtons[index].getURL() : juce::URL();
}
