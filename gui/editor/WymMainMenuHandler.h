#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "gui/editor/WymPresetStore.h"
#include "gui/lookandfeel/WymCLAF_Main.h"

class OrvantaAudioProcessor;

// The main menu and the preset menus: builds and shows them and carries out
// their commands (the editor's first base).
//
// The editor routes four commands here (handleMenuCommand does the routing
// by component ID): "menu" shows the main menu, "preset" the preset menu,
// "preset_left" / "preset_right" load the previous / next preset. The editor
// calls attachEditor (*this) in its constructor; the handler uses it for the
// menu sizes, as the parent of its alerts and for "Reset Window Size".
//
// The preset files themselves are WymPresetStore's; the handler keeps the
// preset list of the last menu it built (menu ids are indexes into it) and
// says in an alert what went wrong.
//
// Nothing here blocks: menus, alerts and file choosers are asynchronous and
// go through Services, which tests replace. Every callback checks that the
// handler (and so the editor) still exists, and preset commands do nothing
// while the processor restores a state document.
//
// Message thread only.
class WymMainMenuHandler
{
public:
    // Ids of the main menu, in menu order. Ids 1..N of the preset menus are
    // preset indexes (entry id - 1 of getPresetPaths()).
    enum MainMenuItemId
    {
        saveId = 100000001,
        saveAsId = 100000002,
        initialiseId = 100000003,
        setPresetFolderId = 100000006,
        openPresetFolderId = 100000007,
        visitHomePageId = 100000008,
        manualPageId = 100000009,
        bugReportId = 100000010,
        aboutId = 100000013,
        resetWindowSizeId = 100000014
    };

    // An alert: a message with an "OK" button, or an OK/Cancel question.
    struct Alert
    {
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::String title;
        juce::String message;
        bool okCancel = false;
    };

    // Everything that leaves the plug-in's own window: popup menus, alerts,
    // the save dialog, the folder chooser, and opening a folder or a web
    // address with the desktop's opener. The default implementation uses the
    // framework's asynchronous dialogs and WymPlatformOpener. The handler
    // wraps every callback it passes so that it does nothing once the
    // handler is gone; implementations may call them late.
    class Services
    {
    public:
        virtual ~Services() = default;

        virtual void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                               std::function<void (int result)> done) = 0;
        // done (true) for OK; a plain message answers true when closed.
        virtual void showAlert (const Alert& alert, juce::Component* parent,
                                std::function<void (bool ok)> done) = 0;
        // The "save preset as..." dialog; done gets an empty File when cancelled.
        virtual void chooseSaveFile (const juce::File& startFolder,
                                     std::function<void (const juce::File& chosen)> done) = 0;
        // The processor's preset folder chooser.
        virtual void choosePresetFolder (OrvantaAudioProcessor& processor) = 0;
        // Opens an absolute folder path or a web address; false when the
        // opener could not be started.
        virtual bool openLocation (const juce::String& pathOrUrl) = 0;
    };

    explicit WymMainMenuHandler (OrvantaAudioProcessor& processor);
    virtual ~WymMainMenuHandler();

    // The editor component (menu sizes, alert parent, window-size reset).
    void attachEditor (juce::Component& editor);

    // Replaces the services (tests).
    void setServices (std::unique_ptr<Services> replacement);

    //==============================================================================
    // Commands routed by the editor.

    // Handles "menu", "preset", "preset_left" and "preset_right" for the
    // clicked button; false (nothing done) for any other component ID.
    bool handleMenuCommand (const juce::String& componentId, juce::Button& clickedButton);

    // The main menu at the clicked button.
    void showMainMenu (juce::Button& clickedButton);
    // The preset menu at the clicked button.
    void showPresetMenu (juce::Button& clickedButton);
    void loadNextPreset();
    void loadPreviousPreset();

    //==============================================================================
    // The operations behind the menus.

    // Carries out a main-menu id, or loads preset id (1..N).
    void handleMainMenuResult (int id);

    void buildMainMenu (juce::PopupMenu& menu);
    // Rebuilds presetPaths from the folder and fills the menu.
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& presetFolderPath);
    void addPresetFolderItems (juce::PopupMenu& menu, const juce::String& presetFolderPath);

    // The id of the next or previous preset (0 when there is none); rebuilds
    // presetPaths first.
    int stepPresetIndex (bool forward, const juce::String& currentPresetFilePath,
                         const juce::String& presetFolderPath);

    // Loads entry id - 1 of presetPaths. Returns true when the state was
    // restored; a file that is missing, too large or damaged changes nothing
    // and is reported by an alert.
    bool loadPresetByIndex (int id);

    // "Save": asks "Overwrite existing file?", then writes the current file;
    // without a current file it is "Save as...".
    void savePreset();
    // "Save as...": the save dialog, then onSaveAsFileChosen.
    void savePresetAs();
    // What "Save as..." does with the chosen file (empty: cancelled).
    void onSaveAsFileChosen (const juce::File& chosen);

    void initialiseAllParameters();
    void openPresetFolder();
    void resetWindowSize();
    void showAbout();

    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }

    static juce::String getAboutText();
    // The web addresses of the three link items.
    juce::URL getLinkUrl (int index) const;

protected:
    OrvantaAudioProcessor& menuProcessor;

private:
    class DefaultServices;

    // Wraps a callback so that it runs only while this handler exists.
    template <typename... Args>
    std::function<void (Args...)> guarded (std::function<void (Args...)> callback);

    bool isRestoringState() const;
    void alert (const juce::String& message, std::function<void (bool)> done = {},
                bool okCancel = false, juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon);
    void loadStepped (bool forward);
    // Saves through the store (saveAs: remembering the folder); alerts when
    // the file could not be written.
    void saveTo (const juce::File& target, bool remembersFolder);
    juce::Rectangle<int> editorSize() const;
    // Shows a menu at the clicked button, its width and item height the given
    // fractions of the editor's; a chosen item (result > 0) goes to onChoice,
    // and the button is released afterwards either way.
    void showMenuFor (juce::Button& clickedButton, const juce::PopupMenu& menu, double widthFraction,
                      double itemHeightFraction, int maxColumns, std::function<void (int)> onChoice);

    juce::StringArray presetPaths;
    juce::HyperlinkButton linkButtons[3];
    WymCLAF_Main menuLookAndFeel;
    WymPresetStore presetStore;

    juce::Component::SafePointer<juce::Component> editorComponent;
    bool editorAttached = false;
    std::unique_ptr<Services> services;
    std::shared_ptr<int> aliveToken;

    JUCE_DECLARE_NON_COPYABLE (WymMainMenuHandler)
};
