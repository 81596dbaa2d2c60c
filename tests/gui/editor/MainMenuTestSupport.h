#pragma once

// Helpers for the main-menu and preset tests: services that record every
// menu, alert, save dialog and opened location and let the test answer them,
// a temporary preset folder, and preset files.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui/editor/WymMainMenuHandler.h"
#include "processor/OrvantaAudioProcessor.h"

namespace orvanta::test
{
// What the handler asked of the outside world, in order.
struct MenuServiceLog
{
    struct ShownMenu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        std::function<void (int)> done;
    };

    struct ShownAlert
    {
        WymMainMenuHandler::Alert alert;
        juce::Component* parent = nullptr;
        std::function<void (bool)> done;
    };

    struct SaveDialog
    {
        juce::File startFolder;
        std::function<void (const juce::File&)> done;
    };

    std::vector<ShownMenu> menus;
    std::vector<ShownAlert> alerts;
    std::vector<SaveDialog> saveDialogs;
    int presetFolderChoosers = 0;
    juce::StringArray openedLocations;

    // Texts of the alerts shown so far.
    juce::StringArray alertMessages() const;
};

class RecordingMenuServices : public WymMainMenuHandler::Services
{
public:
    explicit RecordingMenuServices (std::shared_ptr<MenuServiceLog> l) : log (std::move (l)) {}

    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> done) override;
    void showAlert (const WymMainMenuHandler::Alert& alert, juce::Component* parent,
                    std::function<void (bool)> done) override;
    void chooseSaveFile (const juce::File& startFolder, std::function<void (const juce::File&)> done) override;
    void choosePresetFolder (OrvantaAudioProcessor&) override { ++log->presetFolderChoosers; }
    bool openLocation (const juce::String& pathOrUrl) override;

private:
    std::shared_ptr<MenuServiceLog> log;
};

// A processor whose state-restore flag a test can hold.
class RestoreFlagProcessor : public OrvantaAudioProcessor
{
public:
    void setRestoring (bool running) { stateRestoreRunning = running; }
};

// One menu entry as a line: "id text", "---" for a separator, "[name]" for a
// submenu followed by its entries indented by two spaces.
juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& indent = {});

// Writes a minimal preset document whose preset name is the given name.
void writePresetFile (const juce::File& file, const juce::String& presetName);

// Makes a folder refuse new files: write permission off and, for a user whom
// permissions do not stop, the immutable attribute. Undone by the destructor.
class UnwritableFolder
{
public:
    explicit UnwritableFolder (const juce::File& folder);
    ~UnwritableFolder();
    // False when the folder still accepts new files (then the test is skipped).
    bool refusesWrites() const noexcept { return refuses; }

private:
    juce::File folder;
    bool immutableSet = false;
    bool refuses = false;
};

// The fixture: a processor, an editor-sized component the handler is
// attached to, recording services and a fresh preset folder.
class MainMenuTest : public ::testing::Test
{
protected:
    MainMenuTest();
    ~MainMenuTest() override;

    // A file in the preset folder (relative path; folders are created).
    juce::File presetFile (const juce::String& relativePath, const juce::String& presetName = {});

    juce::String presetName() const { return processor->presetNameValue.toString(); }

    // Answers the last shown menu with an id.
    void answerLastMenu (int id);

    juce::File folder;
    std::unique_ptr<RestoreFlagProcessor> processor;
    juce::Component editor;
    juce::TextButton button;
    std::shared_ptr<MenuServiceLog> log;
    std::unique_ptr<WymMainMenuHandler> handler;
};
} // namespace orvanta::test
