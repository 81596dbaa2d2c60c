// The main menu, the preset menu over a temporary preset folder, next and
// previous, loading, "Save", "Save as..." and the other menu actions.

#include <gtest/gtest.h>

#include "common/MessagePump.h"
#include "common/TempHome.h"
#include "gui/editor/MainMenuTestSupport.h"
#include "processor/WymXmlFile.h"

#include <cstdlib>
#include <set>
#include <unistd.h>

namespace orvanta::test
{
namespace
{
const juce::String overwriteQuestion ("Overwrite existing file?");
const juce::String folderNotFound ("Preset folder not found");

// Joins a list into one text with an item per line, so a single comparison covers contents and
// order and a failure shows the whole list.
juce::String lines (const juce::StringArray& a) { return a.joinIntoString ("\n"); }
} // namespace

//==============================================================================
TEST_F (MainMenuTest, MainMenuHasTheItemsIdsAndSeparatorsInOrder)
{
    juce::TextButton menuButton;
    // Puts the button in the state it has while pressed, so the release after the menu closes can
    // be seen.
    menuButton.setState (juce::Button::buttonDown);
    handler->showMainMenu (menuButton);

    ASSERT_EQ (log->menus.size(), 1u);
    const auto& shown = log->menus.front();
    // handleMainMenuResult takes these ids as well as the numbers of presets. Presets count from 1
    // and their list is limited to WymPresetStore::maxFolderEntries, so ids above 100000000 cannot
    // meet a preset's number.
    EXPECT_EQ (lines (describeMenu (shown.menu)),
               lines ({ "100000001 Save", "100000002 Save as...", "---",
                        "100000003 Initialize All Param Values", "---",
                        "100000006 Set Preset Folder Location", "100000007 Open Preset Folder", "---",
                        "100000014 Reset Window Size", "---",
                        "100000008 Visit Tarnwick", "100000009 Go to Manual Page", "100000010 Bug Report", "---",
                        "100000013 About" }));

    // Sized from the editor (1126 x 586) and opened at the button.
    EXPECT_EQ (shown.options.getMinimumWidth(), 258);
    EXPECT_EQ (shown.options.getStandardItemHeight(), 29);
    EXPECT_EQ (shown.options.getMaximumNumColumns(), 16);
    EXPECT_EQ (shown.options.getTargetComponent(), &menuButton);

    // Dismissing it does nothing but release the button.
    const auto before = processor->createStateXml();
    // 0 is the result a JUCE popup menu gives when it is closed without a choice.
    answerLastMenu (0);
    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);
    EXPECT_TRUE (log->alerts.empty());
    EXPECT_TRUE (log->saveDialogs.empty());
    EXPECT_TRUE (processor->createStateXml().isEquivalentTo (&before, false));
}

// Every main-menu item, chosen from the shown menu, reaches its operation.
TEST_F (MainMenuTest, EachMainMenuItemReachesItsOperation)
{
    const auto current = presetFile ("current.wympreset");
    juce::TextButton menuButton;

    // Shows the menu anew for each choice and answers through its recorded callback, so the whole
    // way from the menu to the operation is covered and not just the handler's switch on ids.
    const auto choose = [&] (int id)
    {
        handler->showMainMenu (menuButton);
        answerLastMenu (id);
    };

    // "Save" without a current file is "Save as...".
    processor->setCurrentPresetFile ({});
    choose (WymMainMenuHandler::saveId);
    ASSERT_EQ (log->saveDialogs.size(), 1u);
    EXPECT_EQ (log->saveDialogs[0].startFolder, folder);

    // "Save" with a current file asks first.
    processor->setCurrentPresetFile (current.getFullPathName());
    choose (WymMainMenuHandler::saveId);
    // The question is only recorded and never answered here, so the current file is not written.
    ASSERT_EQ (log->alerts.size(), 1u);
    EXPECT_EQ (log->alerts[0].alert.message, overwriteQuestion);
    EXPECT_TRUE (log->alerts[0].alert.okCancel);
    EXPECT_EQ (log->alerts[0].alert.icon, juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (log->alerts[0].alert.title, juce::String());
    EXPECT_EQ (log->alerts[0].parent, &editor);

    choose (WymMainMenuHandler::saveAsId);
    // "Save as..." opens the dialog even though there is a current file, which makes this the
    // second dialog.
    EXPECT_EQ (log->saveDialogs.size(), 2u);

    // Moves the parameter away from 0 first, so that the 0 expected below can only come from
    // initialising.
    processor->setParameterNormalised (ParameterTable::acidPitchStep1, 1.0f);
    choose (WymMainMenuHandler::initialiseId);
    EXPECT_EQ (processor->getParameterNormalised (ParameterTable::acidPitchStep1), 0.0f);
    EXPECT_EQ (presetName(), "init*");
    // Without a current file, a later "Save" cannot overwrite the preset that was loaded before
    // the reset.
    EXPECT_EQ (processor->currentPresetFile, juce::String());

    choose (WymMainMenuHandler::setPresetFolderId);
    EXPECT_EQ (log->presetFolderChoosers, 1);

    choose (WymMainMenuHandler::openPresetFolderId);
    EXPECT_EQ (lines (log->openedLocations), folder.getFullPathName());

    // Any size other than 900 x 468 will do; it makes the reset visible.
    editor.setSize (1500, 780);
    choose (WymMainMenuHandler::resetWindowSizeId);
    EXPECT_EQ (editor.getWidth(), 900);
    EXPECT_EQ (editor.getHeight(), 468);

    // Drops the folder opened above, so that the three links stand at indices 0 to 2 in the order
    // they are chosen.
    log->openedLocations.clear();
    choose (WymMainMenuHandler::visitHomePageId);
    choose (WymMainMenuHandler::manualPageId);
    choose (WymMainMenuHandler::bugReportId);
    ASSERT_EQ (log->openedLocations.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (log->openedLocations[i].startsWith ("https://")) << log->openedLocations[i];
        EXPECT_EQ (log->openedLocations[i], handler->getLinkUrl (i).toString (true));
    }
    EXPECT_NE (log->openedLocations[0], log->openedLocations[1]);
    EXPECT_NE (log->openedLocations[1], log->openedLocations[2]);

    // Drops the overwrite question recorded earlier, so the about box is the first alert.
    log->alerts.clear();
    choose (WymMainMenuHandler::aboutId);
    ASSERT_EQ (log->alerts.size(), 1u);
    EXPECT_FALSE (log->alerts[0].alert.okCancel);
    EXPECT_EQ (log->alerts[0].alert.icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_TRUE (log->alerts[0].alert.message.startsWith ("Orvanta by Tarnwick\n\n"));
    EXPECT_TRUE (log->alerts[0].alert.message.contains ("Steinberg Media Technologies"));
    EXPECT_TRUE (log->alerts[0].alert.message.contains ("Apple"));
}

TEST_F (MainMenuTest, CommandsByComponentIdReachTheMenusAndPresetSteps)
{
    presetFile ("a.wympreset");
    presetFile ("b.wympreset");
    juce::TextButton b;

    EXPECT_TRUE (handler->handleMenuCommand ("menu", b));
    ASSERT_EQ (log->menus.size(), 1u);
    // Separators are not counted: the main menu has ten items that can be chosen, and the preset
    // menu below has the two files.
    EXPECT_EQ (log->menus[0].menu.getNumItems(), 10);

    EXPECT_TRUE (handler->handleMenuCommand ("preset", b));
    ASSERT_EQ (log->menus.size(), 2u);
    EXPECT_EQ (log->menus[1].menu.getNumItems(), 2);

    // Nothing is current yet, so the first step forward gives "a", the second "b", and the step
    // back returns to "a".
    EXPECT_TRUE (handler->handleMenuCommand ("preset_right", b));
    EXPECT_EQ (presetName(), "a");
    EXPECT_TRUE (handler->handleMenuCommand ("preset_right", b));
    EXPECT_EQ (presetName(), "b");
    EXPECT_TRUE (handler->handleMenuCommand ("preset_left", b));
    EXPECT_EQ (presetName(), "a");

    // An id that is not one of the handler's returns false and has no effect. The match is on the
    // whole id and its case: "presets" and "Menu" are close to real ids but are not taken.
    for (auto id : { "undo", "steprec", "presets", "", "Menu" })
        EXPECT_FALSE (handler->handleMenuCommand (id, b)) << id;
    EXPECT_EQ (log->menus.size(), 2u);
    EXPECT_EQ (presetName(), "a");
}

//==============================================================================
TEST_F (MainMenuTest, PresetMenuListsSubFoldersFirstThenTheFolderItself)
{
    // The files are created out of order, so a sorted menu shows that the handler sorts and does
    // not rely on the file system's order.
    presetFile ("b.wympreset");
    presetFile ("a.wympreset");
    presetFile ("X/c.wympreset");
    presetFile ("X/.y.wympreset");          // hidden files count inside sub-folders
    presetFile ("A/Bass/d.wympreset");      // nested folders sit side by side
    presetFile (".hidden/e.wympreset");     // hidden folders are skipped
    presetFile (".z.wympreset");            // ... and hidden files of the folder itself
    presetFile ("upper.WYMPRESET");         // the framework's pattern match ignores case
    folder.getChildFile ("notes.txt").create();
    folder.getChildFile ("Empty").createDirectory();

    button.setState (juce::Button::buttonDown);
    handler->showPresetMenu (button);

    ASSERT_EQ (log->menus.size(), 1u);
    const auto& shown = log->menus.front();
    // Folder names are headers without a number, and a folder appears even when it holds no
    // presets of its own. The numbers run on through all folders and end with the files of the
    // preset folder itself.
    EXPECT_EQ (lines (describeMenu (shown.menu)),
               lines ({ "[A]",
                        "[Bass]", "  1 d",
                        "[Empty]",
                        "[X]", "  2 .y", "  3 c",
                        "4 a", "5 b", "6 upper" }));

    const auto path = [this] (const char* p) { return folder.getChildFile (p).getFullPathName(); };
    // The paths stand in menu order, so the path of item n is at index n - 1: item 3 is "c" and
    // its path is the third one. Loading from the menu relies on the two staying in step.
    EXPECT_EQ (lines (handler->getPresetPaths()),
               lines ({ path ("A/Bass/d.wympreset"), path ("X/.y.wympreset"), path ("X/c.wympreset"),
                        path ("a.wympreset"), path ("b.wympreset"), path ("upper.WYMPRESET") }));

    EXPECT_EQ (shown.options.getMinimumWidth(), 191);
    EXPECT_EQ (shown.options.getStandardItemHeight(), 23);
    EXPECT_EQ (shown.options.getMaximumNumColumns(), 8);
    EXPECT_EQ (shown.options.getTargetComponent(), &button);

    // Choosing an item loads that file.
    answerLastMenu (3);
    // Item 3 leads to index 2 of the paths, X/c.wympreset, which also becomes the current file
    // that next and previous start from.
    EXPECT_EQ (presetName(), "c");
    EXPECT_EQ (processor->currentPresetFile, path ("X/c.wympreset"));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

// A save that was cut short (a crash between writing and renaming) leaves
// its temporary file behind; it is no preset, in the folder itself or in a
// sub-folder (where hidden files are listed).
TEST_F (MainMenuTest, LeftoverTemporaryFilesOfASaveAreNoPresets)
{
    presetFile ("a.wympreset");
    presetFile ("X/b.wympreset");
    // Covers a leftover beside its finished preset, one in a sub-folder, and one whose save never
    // produced the target, so no rule may depend on the target being there.
    for (const char* target : { "a.wympreset", "X/b.wympreset", "X/new.wympreset" })
        ASSERT_TRUE (WymXmlFile::temporaryFileFor (folder.getChildFile (target)).replaceWithText ("<ORVANTA/>"));

    // Builds the menu and the path list without showing anything, which is enough to check what
    // the folder walk finds.
    juce::PopupMenu menu;
    handler->buildPresetMenu (menu, folder.getFullPathName());

    const auto path = [this] (const char* p) { return folder.getChildFile (p).getFullPathName(); };
    EXPECT_EQ (lines (handler->getPresetPaths()), lines ({ path ("X/b.wympreset"), path ("a.wympreset") }));
}

TEST_F (MainMenuTest, PresetFolderWalkEndsOnLinkLoopsAndStopsSixteenFoldersDown)
{
    presetFile ("L/in-l.wympreset");
    presetFile ("top.wympreset");
    // The first link makes a cycle over two folders (L/up/L/up and so on), the second a cycle of
    // one (L/self/self). A walk that followed either would list the same files under ever longer
    // paths.
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("L/up"), true));          // back to the root
    ASSERT_TRUE (folder.getChildFile ("L").createSymbolicLink (folder.getChildFile ("L/self"), true));

    juce::String deep = "D";
    // Makes twenty folders inside each other, D, D/D and so on, with one preset in each. The path
    // grows after a level's file is made, so level 1 is in D itself.
    for (int depth = 1; depth <= 20; ++depth, deep << "/D")
        presetFile (deep + "/level" + juce::String (depth) + ".wympreset");

    juce::PopupMenu menu;
    handler->buildPresetMenu (menu, folder.getFullPathName());

    int levels = 0, linkedEntries = 0;
    for (const auto& p : handler->getPresetPaths())
    {
        levels += p.contains ("/level") ? 1 : 0;
        // An entry reached through a link would carry the link's name in its path. The presets in
        // L and in the root must still appear once under their real paths, as the last two checks
        // show.
        linkedEntries += (p.contains ("/up/") || p.contains ("/self/")) ? 1 : 0;
    }
    // Of the twenty levels, only as many as the depth limit are listed; with sixteen, four of the
    // files stay out.
    EXPECT_EQ (levels, WymPresetStore::maxFolderDepth);
    EXPECT_EQ (linkedEntries, 0);
    EXPECT_TRUE (handler->getPresetPaths().contains (folder.getChildFile ("L/in-l.wympreset").getFullPathName()));
    EXPECT_TRUE (handler->getPresetPaths().contains (folder.getChildFile ("top.wympreset").getFullPathName()));
}

TEST_F (MainMenuTest, PresetFolderWalkStopsAfterTenThousandEntries)
{
    // Makes 50 files more than the limit, all directly in the folder, so that each entry the walk
    // counts is a preset.
    for (int i = 0; i < WymPresetStore::maxFolderEntries + 50; ++i)
        ASSERT_TRUE (folder.getChildFile ("p" + juce::String (i) + ".wympreset").create().wasOk());

    juce::PopupMenu menu;
    handler->buildPresetMenu (menu, folder.getFullPathName());
    // The walk stops at the limit without giving up what it has found: the list is full, not
    // empty.
    EXPECT_EQ (handler->getPresetPaths().size(), WymPresetStore::maxFolderEntries);
    // Files of the preset folder itself have no header, so the menu has exactly as many items as
    // there are paths.
    EXPECT_EQ (menu.getNumItems(), WymPresetStore::maxFolderEntries);
}

// The preset folder setting: empty does nothing, relative or missing says so,
// an existing folder without presets shows no menu.
TEST_F (MainMenuTest, PresetFolderSettingThatNamesNoFolder)
{
    struct Case
    {
        const char* name;
        juce::String setting;
        bool alerts;
    };
    // The last case is an absolute path that exists but is a file, so a check for existence alone
    // would not be enough.
    const Case cases[] = {
        { "empty", {}, false },
        { "relative", "presets/mine", true },
        { "missing", folder.getChildFile ("gone").getFullPathName(), true },
        { "a file", presetFile ("file.wympreset").getFullPathName(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Empties the records so that the counts below belong to this case alone.
        log->alerts.clear();
        log->menus.clear();
        log->openedLocations.clear();
        processor->presetFolderValue = c.setting;
        // Without a current file, the steps cannot succeed through a preset left over from an
        // earlier case.
        processor->setCurrentPresetFile ({});
        const auto nameBefore = presetName();

        button.setState (juce::Button::buttonDown);
        handler->showPresetMenu (button);
        // The button has to be released even when no menu opens, as no menu callback will come to
        // do it.
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
        handler->loadNextPreset();
        handler->loadPreviousPreset();
        handler->handleMainMenuResult (WymMainMenuHandler::openPresetFolderId);

        EXPECT_TRUE (log->menus.empty());
        EXPECT_TRUE (log->openedLocations.isEmpty());
        EXPECT_EQ (presetName(), nameBefore);
        // Only the default preset folder is ever created.
        EXPECT_FALSE (folder.getChildFile ("gone").exists());
        if (c.alerts)
        {
            // Four commands were given: the menu, next, previous and opening the folder. Each
            // reports the bad setting itself, once.
            ASSERT_EQ (log->alerts.size(), 4u);
            for (const auto& a : log->alerts)
            {
                EXPECT_EQ (a.alert.message, folderNotFound);
                EXPECT_EQ (a.alert.title, juce::String());
                EXPECT_EQ (a.alert.icon, juce::MessageBoxIconType::NoIcon);
                EXPECT_FALSE (a.alert.okCancel);
            }
        }
        else
        {
            EXPECT_TRUE (log->alerts.empty());
        }
    }

    // A folder without presets: no menu (the framework would never answer
    // one without items), the button is released, nothing is said.
    processor->presetFolderValue = folder.getChildFile ("Empty").getFullPathName();
    folder.getChildFile ("Empty").createDirectory();
    log->alerts.clear();
    button.setState (juce::Button::buttonDown);
    handler->showPresetMenu (button);
    EXPECT_TRUE (log->menus.empty());
    EXPECT_TRUE (log->alerts.empty());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

//==============================================================================
// A first start: HOME is a fresh folder, so the settings file is created with
// the default preset folder, which does not exist yet. The preset commands
// create it (and say nothing), and "Save as..." saves into it.
namespace
{
// Points HOME at a new empty folder for the life of the object, so code that looks up the home
// folder finds no settings from other tests or from the user. HOME belongs to the whole process,
// so only one such object should live at a time.
class FreshHome
{
public:
    FreshHome()
        : previous (std::getenv ("HOME")),
          home (juce::File (juce::String (temporaryHome())).getNonexistentChildFile ("fresh-home", {}))
    {
        // The path was chosen as one not in use yet, so the folder starts empty even after a run
        // that left its own behind.
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~FreshHome()
    {
        ::setenv ("HOME", previous.toRawUTF8(), 1);
        // The folder goes only after HOME points to the old place again, so HOME never names a
        // deleted folder.
        home.deleteRecursively();
    }

    const juce::String previous;
    const juce::File home;
};

// Builds the processor and the handler as on a first start. It does not use MainMenuTest because
// the home folder has to be changed before the processor is created.
class FirstStart : public ::testing::Test
{
protected:
    FirstStart()
    {
        editor.setSize (900, 468);
        handler->attachEditor (editor);
        // The services write into the log that the test shares, so dialogs and alerts are recorded
        // and answered by the test and nothing appears on screen.
        handler->setServices (std::make_unique<RecordingMenuServices> (log));
    }

    // Must stay the first member: the processor reads its settings while it is constructed, and it
    // is destroyed before HOME is put back.
    FreshHome freshHome;
    std::unique_ptr<OrvantaAudioProcessor> processor { std::make_unique<OrvantaAudioProcessor>() };
    juce::Component editor;
    juce::TextButton button;
    std::shared_ptr<MenuServiceLog> log { std::make_shared<MenuServiceLog>() };
    // Declared last and so destroyed first, while the processor it refers to and the attached
    // editor still exist.
    std::unique_ptr<WymMainMenuHandler> handler { std::make_unique<WymMainMenuHandler> (*processor) };
};
} // namespace

TEST_F (FirstStart, SaveAsSavesIntoTheDefaultPresetFolderWithoutAnyAlert)
{
    const auto defaultFolder = PluginSettingState::getDefaultPresetFolder();
    // Stops the test here if the default folder lies outside the fresh home, before any command
    // could create folders in the real one.
    ASSERT_TRUE (defaultFolder.isAChildOf (freshHome.home));
    ASSERT_EQ (processor->presetFolderValue.toString(), defaultFolder.getFullPathName());
    ASSERT_FALSE (defaultFolder.exists());

    handler->handleMainMenuResult (WymMainMenuHandler::saveAsId);
    ASSERT_EQ (log->saveDialogs.size(), 1u);
    EXPECT_EQ (log->saveDialogs[0].startFolder, defaultFolder);
    // The folder is already there when the dialog is asked for, so the dialog can open in it.
    EXPECT_TRUE (defaultFolder.isDirectory());

    // Plays the user's answer. The name has no extension, and the file appears as first.wympreset.
    log->saveDialogs[0].done (defaultFolder.getChildFile ("first"));

    const auto saved = defaultFolder.getChildFile ("first.wympreset");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (processor->presetNameValue.toString(), "first");
    EXPECT_EQ (processor->currentPresetFile, saved.getFullPathName());
    EXPECT_TRUE (log->alerts.empty()) << log->alertMessages().joinIntoString ("\n");

    // The new preset is there for the menu and the arrows.
    handler->showPresetMenu (button);
    ASSERT_EQ (log->menus.size(), 1u);
    EXPECT_EQ (describeMenu (log->menus[0].menu).joinIntoString ("\n"), "1 first");
}

TEST_F (FirstStart, PresetCommandsCreateTheDefaultFolderAndFindItEmpty)
{
    const auto defaultFolder = PluginSettingState::getDefaultPresetFolder();
    ASSERT_FALSE (defaultFolder.exists());
    const auto nameBefore = processor->presetNameValue.toString();

    // One after the other, without pumping messages.
    button.setState (juce::Button::buttonDown);
    // The command creates the folder, finds nothing in it and therefore shows no menu, but it
    // still has to release the button.
    handler->handleMenuCommand ("preset", button);
    EXPECT_TRUE (defaultFolder.isDirectory());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    // Deletes the folder again so that the next command has to create it too and does not profit
    // from the first.
    ASSERT_TRUE (defaultFolder.deleteRecursively());

    handler->handleMenuCommand ("preset_right", button);
    EXPECT_TRUE (defaultFolder.isDirectory());
    handler->handleMenuCommand ("preset_left", button);
    handler->handleMainMenuResult (WymMainMenuHandler::openPresetFolderId);

    EXPECT_TRUE (log->alerts.empty()) << log->alertMessages().joinIntoString ("\n");
    EXPECT_TRUE (log->menus.empty()); // an empty list: nothing to show
    EXPECT_TRUE (handler->getPresetPaths().isEmpty());
    EXPECT_EQ (processor->presetNameValue.toString(), nameBefore);
    // Opening the folder works although it is empty; having no presets only keeps the menu from
    // being shown.
    EXPECT_EQ (log->openedLocations.joinIntoString ("\n"), defaultFolder.getFullPathName());

    // A folder the user chose that has gone is not created: it is reported.
    const auto chosen = freshHome.home.getChildFile ("Chosen");
    // Only the default folder is created on demand. A chosen folder may be on a drive that is not
    // mounted, and creating it would hide that; here three commands must give three alerts and
    // create nothing.
    processor->presetFolderValue = chosen.getFullPathName();
    handler->handleMenuCommand ("preset", button);
    handler->handleMenuCommand ("preset_right", button);
    handler->handleMainMenuResult (WymMainMenuHandler::openPresetFolderId);
    EXPECT_FALSE (chosen.exists());
    ASSERT_EQ (log->alerts.size(), 3u);
    for (const auto& a : log->alerts)
        EXPECT_EQ (a.alert.message, folderNotFound);
}

//==============================================================================
TEST_F (MainMenuTest, NextAndPreviousPreset)
{
    struct Case
    {
        const char* name;
        bool withPresets;
        juce::String current; // a file name in the folder, or a full path
        bool forward;
        int expectedId;
        juce::String loaded; // preset name afterwards ("" = nothing loaded)
    };
    // A path beside the preset folder. The file is not created, because only the fact that it is
    // not in the list matters.
    const juce::String unlisted = folder.getParentDirectory().getChildFile ("elsewhere.wympreset").getFullPathName();
    // The ids count from 1 over the sorted names: forward from p1 gives 2, and forward from p3
    // wraps to 1. An unlisted file leads to 1 in both directions. In an empty folder, forward from
    // no preset still gives 1, but no path stands behind it, so nothing is loaded.
    const Case cases[] = {
        { "none current, forward", true, {}, true, 1, "p1" },
        { "none current, backward", true, {}, false, 3, "p3" },
        { "first, forward", true, "p1.wympreset", true, 2, "p2" },
        { "first, backward wraps", true, "p1.wympreset", false, 3, "p3" },
        { "middle, backward", true, "p2.wympreset", false, 1, "p1" },
        { "last, forward wraps", true, "p3.wympreset", true, 1, "p1" },
        { "last, backward", true, "p3.wympreset", false, 2, "p2" },
        { "unlisted, forward", true, unlisted, true, 1, "p1" },
        { "unlisted, backward", true, unlisted, false, 1, "p1" },
        { "no presets, none current", false, {}, true, 1, {} },
        { "no presets, none current, backward", false, {}, false, 0, {} },
        { "no presets, unlisted current", false, unlisted, true, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Builds the folder anew for each case, as the cases differ in whether it holds presets.
        folder.deleteRecursively();
        folder.createDirectory();
        if (c.withPresets)
            for (auto n : { "p2", "p3", "p1" })
                presetFile (juce::String (n) + ".wympreset");

        // The table holds bare file names because the folder's path is known only at run time; an
        // absolute path is passed on as it is.
        const auto current = c.current.isEmpty() ? juce::String()
                             : juce::File::isAbsolutePath (c.current) ? c.current
                                                                       : folder.getChildFile (c.current).getFullPathName();

        // Checks the index on its own first. The current file is passed as an argument, so the
        // processor's own current file is set only afterwards, for the real load.
        EXPECT_EQ (handler->stepPresetIndex (c.forward, current, folder.getFullPathName()), c.expectedId);

        processor->setPresetName ("before");
        processor->setCurrentPresetFile (current);
        if (c.forward)
            handler->loadNextPreset();
        else
            handler->loadPreviousPreset();

        // When no preset is loaded, the name set above remains, and the current file is left as it
        // was, even one that is not listed.
        EXPECT_EQ (presetName(), c.loaded.isEmpty() ? "before" : c.loaded);
        EXPECT_EQ (processor->currentPresetFile,
                   c.loaded.isEmpty() ? current : folder.getChildFile (c.loaded + ".wympreset").getFullPathName());
        EXPECT_TRUE (log->alerts.empty());
    }
}

//==============================================================================
TEST_F (MainMenuTest, SaveAsFooWritesADocumentNamedFoo)
{
    // The old name must not end up in the document: saving under a new file renames the preset.
    processor->setPresetName ("old name");
    handler->savePresetAs();
    ASSERT_EQ (log->saveDialogs.size(), 1u);
    EXPECT_EQ (log->saveDialogs[0].startFolder, folder);

    log->saveDialogs[0].done (folder.getChildFile ("foo"));

    const auto file = folder.getChildFile ("foo.wympreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 80);
    // With all CR LF pairs taken out, a remaining LF or CR would be a line end of another kind.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\r'));

    // Reads the text back with the expected root tag; a document with another root would not do
    // for a preset.
    const auto document = WymXmlFile::parse (text, "ORVANTA");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("presetName"), "foo");
    EXPECT_EQ (presetName(), "foo");
    EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (processor->lastSaveFolder, folder.getFullPathName());
    EXPECT_TRUE (log->alerts.empty());

    // Only the preset is left in the folder (no temporary file).
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // The next dialog starts in the folder of the last save.
    const auto other = folder.getChildFile ("sub");
    other.createDirectory();
    // Answers the first dialog a second time, in another folder, which moves the remembered folder
    // from the preset folder to "sub".
    log->saveDialogs[0].done (other.getChildFile ("bar"));
    handler->savePresetAs();
    ASSERT_EQ (log->saveDialogs.size(), 2u);
    EXPECT_EQ (log->saveDialogs[1].startFolder, other);

    // Cancelling the dialog changes nothing.
    log->saveDialogs[1].done (juce::File());
    EXPECT_EQ (presetName(), "bar");
    EXPECT_EQ (processor->currentPresetFile, other.getChildFile ("bar.wympreset").getFullPathName());
}

TEST_F (MainMenuTest, SaveAsAppendsTheExtensionUnlessItIsExactlyThere)
{
    // The name chosen in the dialog and the preset name it gives; the file
    // written is always that preset name with ".wympreset".
    const std::pair<const char*, const char*> cases[] = {
        { "foo", "foo" },
        { "foo.wympreset", "foo" },
        { "foo.WYMPRESET", "foo.WYMPRESET" },
        { "foo.txt", "foo.txt" },
        { "v1.2 mix", "v1.2 mix" },
    };

    // The extension is compared with its case, so "foo.WYMPRESET" is taken as a whole name and the
    // file becomes foo.WYMPRESET.wympreset. The dot in "v1.2 mix" does not begin an extension to
    // be cut off either.
    for (const auto& [chosen, name] : cases)
    {
        SCOPED_TRACE (chosen);
        // Starts from an empty folder each time. Otherwise "foo.wympreset" would meet the file of
        // the case before, and the count of files below would be wrong.
        folder.deleteRecursively();
        folder.createDirectory();
        handler->onSaveAsFileChosen (folder.getChildFile (chosen));
        EXPECT_TRUE (folder.getChildFile (juce::String (name) + ".wympreset").existsAsFile());
        // Exactly one file means that nothing was written under the name as it was chosen, beside
        // the one with the extension.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
        EXPECT_EQ (presetName(), name);
    }
    EXPECT_TRUE (log->alerts.empty());
}

// The dialog warned about the name it was given; when the extension turns it
// into an existing file, that file is asked about before it is replaced.
TEST_F (MainMenuTest, SaveAsOntoAnExistingFileAsksFirst)
{
    // The second argument is the preset name stored in the file. It differs from the file's name,
    // so a rewrite can be told from the old content.
    const auto existing = presetFile ("foo.wympreset", "kept");
    const auto before = existing.loadFileAsString();
    processor->setPresetName ("current");

    // The dialog saw "foo", which does not exist, so it had no reason to warn; only the added
    // extension leads to foo.wympreset.
    handler->onSaveAsFileChosen (folder.getChildFile ("foo"));
    ASSERT_EQ (log->alerts.size(), 1u);
    EXPECT_EQ (log->alerts[0].alert.message, overwriteQuestion);
    EXPECT_TRUE (log->alerts[0].alert.okCancel);
    EXPECT_EQ (existing.loadFileAsString(), before);

    // Cancelling leaves the file, the preset name and the current file alone; the name must not
    // change before the write is agreed to.
    log->alerts[0].done (false);
    EXPECT_EQ (existing.loadFileAsString(), before);
    EXPECT_EQ (presetName(), "current");
    EXPECT_EQ (processor->currentPresetFile, juce::String());

    handler->onSaveAsFileChosen (folder.getChildFile ("foo"));
    ASSERT_EQ (log->alerts.size(), 2u);
    log->alerts[1].done (true);
    EXPECT_EQ (WymXmlFile::read (existing)->getStringAttribute ("presetName"), "foo");
    EXPECT_EQ (presetName(), "foo");
    EXPECT_EQ (processor->currentPresetFile, existing.getFullPathName());

    // Chosen with its extension, the dialog has asked already.
    handler->onSaveAsFileChosen (existing);
    // No third alert: asking again would put the same question to the user twice.
    EXPECT_EQ (log->alerts.size(), 2u);
}

TEST_F (MainMenuTest, SaveAsksThenRewritesTheCurrentFileUnderItsName)
{
    // Three names are in play: the file is called "Lead", it holds "something else", and the
    // processor gets a third name below. That shows which of them a save uses.
    const auto file = presetFile ("Lead.wympreset", "something else");
    processor->setCurrentPresetFile (file.getFullPathName());
    processor->setPresetName ("renamed in the meantime");
    processor->setParameterNormalised (ParameterTable::acidPitchStep1 + 4, 1.0f);

    handler->handleMainMenuResult (WymMainMenuHandler::saveId);
    ASSERT_EQ (log->alerts.size(), 1u);
    // Answers "no" first: neither the file nor the name in the processor may change because of the
    // question.
    log->alerts[0].done (false);
    EXPECT_EQ (WymXmlFile::read (file)->getStringAttribute ("presetName"), "something else");
    EXPECT_EQ (presetName(), "renamed in the meantime");

    handler->handleMainMenuResult (WymMainMenuHandler::saveId);
    ASSERT_EQ (log->alerts.size(), 2u);
    log->alerts[1].done (true);
    const auto written = WymXmlFile::read (file);
    ASSERT_NE (written, nullptr);
    // The name comes from the file's name, replacing both the stored one and the one set in the
    // meantime, in the file and in the processor.
    EXPECT_EQ (written->getStringAttribute ("presetName"), "Lead");
    // The parameter changed before saving is in the file, so the current state was written and not
    // just a new name.
    EXPECT_EQ (written->getDoubleAttribute (processor->getParameterTable().getParameterId (ParameterTable::acidPitchStep1 + 4)), 1.0);
    EXPECT_EQ (presetName(), "Lead");
    EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    EXPECT_TRUE (log->saveDialogs.empty());

    // After "Initialize All Param Values" there is no current file: "Save" is "Save as...".
    handler->handleMainMenuResult (WymMainMenuHandler::initialiseId);
    EXPECT_EQ (presetName(), "init*");
    handler->handleMainMenuResult (WymMainMenuHandler::saveId);
    EXPECT_EQ (log->saveDialogs.size(), 1u);
    // The count of alerts stays at two: with no current file there is nothing to overwrite, so the
    // dialog opens without a question.
    EXPECT_EQ (log->alerts.size(), 2u);
}

TEST_F (MainMenuTest, ReadOnlyFolderAlertsAndChangesNothing)
{
    const auto existing = presetFile ("foo.wympreset", "kept");
    const auto contentBefore = existing.loadFileAsString();
    // Only a path, no file is made; it gives the current file a value that a failed save could
    // wrongly replace.
    const auto otherFile = folder.getChildFile ("other.wympreset").getFullPathName();
    processor->setPresetName ("Before");
    processor->setCurrentPresetFile (otherFile);
    processor->lastSaveFolder = "/somewhere";

    UnwritableFolder unwritable (folder);
    // Permissions do not stop every user, root for one. Where writing still works, no failure can
    // be provoked, so the test is skipped.
    if (! unwritable.refusesWrites())
        GTEST_SKIP() << "this user can write into any folder";

    // Checks everything a save would update: the file's content, the preset name, the current file
    // and the folder remembered for the next dialog.
    const auto expectUnchanged = [&]
    {
        EXPECT_EQ (existing.loadFileAsString(), contentBefore);
        EXPECT_EQ (presetName(), "Before");
        EXPECT_EQ (processor->currentPresetFile, otherFile);
        EXPECT_EQ (processor->lastSaveFolder, "/somewhere");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        // The first count leaves out hidden files, this one includes them. Both must be 1, so a
        // failed save leaves no temporary file behind, hidden or not.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    };

    // A new file: no old file to speak of.
    handler->onSaveAsFileChosen (folder.getChildFile ("bar"));
    ASSERT_EQ (log->alerts.size(), 1u);
    EXPECT_TRUE (log->alerts[0].alert.message.contains ("could not be written")) << log->alerts[0].alert.message;
    EXPECT_FALSE (log->alerts[0].alert.message.contains ("old file")) << log->alerts[0].alert.message;
    EXPECT_FALSE (log->alerts[0].alert.okCancel);
    expectUnchanged();

    // Over the existing file, after saying OK.
    handler->onSaveAsFileChosen (existing);
    ASSERT_EQ (log->alerts.size(), 2u);
    EXPECT_TRUE (log->alerts[1].alert.message.contains ("could not be written. The old file is unchanged."));
    expectUnchanged();

    // "Save" onto it.
    processor->setCurrentPresetFile (existing.getFullPathName());
    // "Save" asks first, which is the third alert; the OK given below leads to the failed write
    // and the fourth.
    handler->savePreset();
    ASSERT_EQ (log->alerts.size(), 3u);
    log->alerts[2].done (true);
    ASSERT_EQ (log->alerts.size(), 4u);
    EXPECT_TRUE (log->alerts[3].alert.message.contains ("could not be written"));
    EXPECT_EQ (existing.loadFileAsString(), contentBefore);
    EXPECT_EQ (presetName(), "Before");
    EXPECT_EQ (processor->currentPresetFile, existing.getFullPathName());
}

// A name with a "/" leads into a folder that does not exist: refused, with
// a message that says so and speaks of no old file (there was none).
TEST_F (MainMenuTest, NameWithASlashIsRefusedWithItsCause)
{
    processor->setPresetName ("Before");

    // Tried without and with the extension, since the two take different ways: only a name that
    // had the extension added is checked again for an existing file.
    handler->onSaveAsFileChosen (folder.getChildFile ("Sub/Slash Name"));
    handler->onSaveAsFileChosen (folder.getChildFile ("Sub/Slash Name.wympreset"));

    ASSERT_EQ (log->alerts.size(), 2u);
    for (const auto& shown : log->alerts)
    {
        const auto& message = shown.alert.message;
        EXPECT_TRUE (message.contains ("could not be written")) << message;
        // The message names the missing folder, closing quote included, so the user sees which
        // part of the path is wrong.
        EXPECT_TRUE (message.contains (folder.getChildFile ("Sub").getFullPathName() + "\" does not exist")) << message;
        EXPECT_FALSE (message.contains ("old file")) << message;
        EXPECT_FALSE (shown.alert.okCancel);
    }
    // The folder must not be created on the way: a slash in a name is not taken as a wish for a
    // new folder.
    EXPECT_FALSE (folder.getChildFile ("Sub").exists());
    EXPECT_EQ (presetName(), "Before");
}

//==============================================================================
TEST_F (MainMenuTest, DamagedOrOversizedPresetChangesNothingAndSaysSo)
{
    const auto good = presetFile ("good.wympreset", "good");
    const auto goodText = good.loadFileAsString();
    // A document type kept in another file, defining the entity "x".
    const auto secret = folder.getChildFile ("secret.dtd");
    secret.replaceWithText ("<!ENTITY x \"secret-text\">");
    // The name attribute holds only the reference "&x;", so its value depends wholly on whether
    // the other file is read.
    const juce::String referencing ("<?xml version=\"1.0\"?>\n<!DOCTYPE ORVANTA SYSTEM \""
                                    + secret.getFullPathName() + "\">\n<ORVANTA presetName=\"&x;\"/>");
    {
        // A parser that follows references would take the name from that file.
        const auto probe = folder.getChildFile ("probe.xml");
        probe.replaceWithText (referencing);
        // juce::XmlDocument made from a file can look for a document type beside it. The check
        // proves that the reference works with such a reader, so a refusal below is not due to a
        // mistake in the test's own document.
        const auto followed = juce::XmlDocument (probe).getDocumentElement();
        ASSERT_NE (followed, nullptr);
        ASSERT_EQ (followed->getStringAttribute ("presetName"), "secret-text");
        probe.deleteFile();
    }

    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        // The part of the alert that tells the causes apart: too large a file has a message of its
        // own.
        const char* says;
    };
    // The truncated case drops the last 20 characters and with them the end of the root element.
    // The case with another root is well-formed XML and must fail on its tag alone.
    const Case cases[] = {
        { "empty", [] (const juce::File& f) { f.replaceWithText ({}); }, "could not be read" },
        { "not XML", [] (const juce::File& f) { f.replaceWithText ("not a preset"); }, "could not be read" },
        { "truncated", [&] (const juce::File& f) { f.replaceWithText (goodText.dropLastCharacters (20)); }, "could not be read" },
        { "another document", [] (const juce::File& f) { f.replaceWithText ("<?xml version=\"1.0\"?>\r\n<OTHER presetName=\"x\"/>"); }, "could not be read" },
        { "reference to another file", [&] (const juce::File& f) { f.replaceWithText (referencing); }, "could not be read" },
        { "over 16 MB",
          [] (const juce::File& f)
          {
              f.replaceWithText ("<ORVANTA presetName=\"huge\"/>");
              juce::FileOutputStream out (f);
              // Moves to the limit and writes one byte there, so the file is exactly one byte too
              // large. It begins with a complete small document, so a reader that looked only at
              // the beginning would accept it.
              out.setPosition (WymPresetStore::maxPresetFileBytes);
              out.writeText (" ", false, false, nullptr);
          },
          "larger than 16 MB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("damaged.wympreset");
        c.make (file);

        // Set again in each round, so that a round does not depend on the state the one before
        // left.
        processor->setParameterNormalised (ParameterTable::acidPitchStep1 + 2, 1.0f);
        processor->setPresetName ("unchanged");
        const auto before = processor->createStateXml();
        log->alerts.clear();

        juce::PopupMenu menu;
        handler->buildPresetMenu (menu, folder.getFullPathName());
        // The id is the index plus one. A missing file gives index -1 and so 0, which the next
        // check turns into a failure; 0 would otherwise just mean a dismissed menu.
        const int id = handler->getPresetPaths().indexOf (file.getFullPathName()) + 1;
        ASSERT_GT (id, 0);
        handler->handleMainMenuResult (id);

        EXPECT_TRUE (processor->createStateXml().isEquivalentTo (&before, false));
        EXPECT_EQ (presetName(), "unchanged");
        ASSERT_EQ (log->alerts.size(), 1u);
        EXPECT_TRUE (log->alerts[0].alert.message.contains (c.says)) << log->alerts[0].alert.message;
        // Next and previous step on from it.
        EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    }

    // A file that went away after the menu was built.
    juce::PopupMenu menu;
    handler->buildPresetMenu (menu, folder.getFullPathName());
    // The id is taken while the file still exists, which makes it the id of a menu that has gone
    // out of date.
    const int goodId = handler->getPresetPaths().indexOf (good.getFullPathName()) + 1;
    good.deleteFile();
    log->alerts.clear();
    handler->handleMainMenuResult (goodId);
    EXPECT_EQ (presetName(), "unchanged");
    // Unlike a damaged file, a file that is gone does not stay current, as there is nothing in the
    // list to step on from.
    EXPECT_EQ (processor->currentPresetFile, juce::String());
    EXPECT_EQ (log->alerts.size(), 1u);
}

// A preset holds the whole state: every parameter and the twelve snapshots of
// every engine come back from it.
TEST_F (MainMenuTest, SaveThenLoadRestoresEveryParameterAndSnapshot)
{
    juce::Random random (1234);
    // Fills the selected snapshot only. The snapshot index is skipped because a random value there
    // would switch to another snapshot halfway through.
    const auto randomise = [&]
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (i != ParameterTable::patternSnapshotIndex)
                processor->setParameterNormalised (i, random.nextFloat());
    };

    // Different values in several snapshots of every engine.
    for (int snapshot : { 0, 4, 11, 7 })
    {
        // Twelve snapshots share the range 0 to 1, so number n is n / 11: 4 gives about 0.364 and
        // 11 gives 1. The loop ends on 7, which stays selected and is saved that way.
        processor->setParameterNormalised (ParameterTable::patternSnapshotIndex, snapshot / 11.0f);
        randomise();
    }

    handler->onSaveAsFileChosen (folder.getChildFile ("whole"));
    const auto saved = WymXmlFile::read (folder.getChildFile ("whole.wympreset"));
    ASSERT_NE (saved, nullptr);
    // Saving has renamed the preset after its file, so the state is taken after the save to agree
    // with the file on the name as well.
    const auto savedState = processor->createStateXml();
    EXPECT_TRUE (saved->isEquivalentTo (&savedState, false));

    // Holds the value of every parameter, this time with the snapshot index, so the selected
    // snapshot has to come back too.
    std::vector<float> values;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        values.push_back (processor->getParameterNormalised (i));

    // Change everything, then load it back.
    for (int snapshot : { 2, 11, 0 })
    {
        // Overwrites snapshots 11 and 0, which hold saved values, and fills 2, which the first
        // loop left alone, so the load has to undo both kinds of change.
        processor->setParameterNormalised (ParameterTable::patternSnapshotIndex, snapshot / 11.0f);
        randomise();
    }
    handler->handleMainMenuResult (WymMainMenuHandler::initialiseId);
    // Makes sure that the state really differs now; if it did not, the load below could do nothing
    // and still pass.
    ASSERT_FALSE (processor->createStateXml().isEquivalentTo (saved.get(), false));

    juce::PopupMenu menu;
    handler->buildPresetMenu (menu, folder.getFullPathName());
    // The folder holds a single preset, so item 1 is the file just saved.
    handler->handleMainMenuResult (1);

    EXPECT_TRUE (log->alerts.empty());
    EXPECT_EQ (presetName(), "whole");
    // Compares for exact equality and not within a tolerance: the numbers in the file need enough
    // digits to give back the same float.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_EQ (processor->getParameterNormalised (i), values[(size_t) i]) << "parameter " << i;
    const auto loaded = processor->createStateXml();
    // The parameter values show only the selected snapshot. Comparing the whole document covers
    // the other eleven of every engine.
    EXPECT_TRUE (loaded.isEquivalentTo (saved.get(), false));
}

//==============================================================================
TEST_F (MainMenuTest, CallbacksDoNothingOnceTheHandlerIsGoneOrWhileAStateIsRestored)
{
    presetFile ("a.wympreset");
    presetFile ("b.wympreset");

    // A restore is running: preset commands and late answers do nothing.
    handler->showPresetMenu (button);
    ASSERT_EQ (log->menus.size(), 1u);
    // The menu was opened before the restore began, so its answer arrives in the middle of it,
    // when a load would mix with the state being restored.
    processor->setRestoring (true);
    processor->setPresetName ("during restore");
    answerLastMenu (1);
    handler->loadNextPreset();
    handler->loadPreviousPreset();
    handler->showPresetMenu (button);
    handler->handleMainMenuResult (WymMainMenuHandler::saveAsId);
    // Still the one menu from before: the command given during the restore has opened no other.
    EXPECT_EQ (log->menus.size(), 1u);
    EXPECT_TRUE (log->saveDialogs.empty());
    EXPECT_EQ (presetName(), "during restore");
    processor->setRestoring (false);

    // Answers that arrive after the editor (and so the handler) went.
    handler->showMainMenu (button);
    // Leaves three answers open at the same time, for a menu, a save dialog and the overwrite
    // question. Each callback has to cope with the missing handler by itself.
    handler->handleMainMenuResult (WymMainMenuHandler::saveAsId);
    processor->setCurrentPresetFile (folder.getChildFile ("a.wympreset").getFullPathName());
    handler->handleMainMenuResult (WymMainMenuHandler::saveId);
    ASSERT_EQ (log->menus.size(), 2u);
    ASSERT_EQ (log->saveDialogs.size(), 1u);
    ASSERT_EQ (log->alerts.size(), 1u);

    // The callbacks live on in the shared log after the handler is destroyed, so calling them
    // would reach a dead object unless each checks first.
    handler.reset();
    log->menus.back().done (WymMainMenuHandler::initialiseId);
    log->saveDialogs.back().done (folder.getChildFile ("late"));
    log->alerts.back().done (true);

    EXPECT_EQ (presetName(), "during restore");
    EXPECT_FALSE (folder.getChildFile ("late.wympreset").exists());
    // The overwrite question was answered with OK, so only a check in the callback keeps this file
    // as it was.
    EXPECT_EQ (WymXmlFile::read (folder.getChildFile ("a.wympreset"))->getStringAttribute ("presetName"), "a");
}

// The editor component goes before its handler base: answers that arrive in
// between do nothing either.
TEST_F (MainMenuTest, CallbacksDoNothingOnceTheEditorComponentIsGone)
{
    // Uses a window of its own in place of the fixture's editor, as it has to be destroyed while
    // the handler lives on.
    auto window = std::make_unique<juce::Component>();
    window->setSize (900, 468);
    handler->attachEditor (*window);

    handler->showMainMenu (button);
    handler->handleMainMenuResult (WymMainMenuHandler::saveAsId);
    ASSERT_EQ (log->menus.size(), 1u);
    ASSERT_EQ (log->saveDialogs.size(), 1u);
    processor->setPresetName ("kept");

    // From here the handler exists but its editor does not, so checking for the handler alone
    // would let the answers through.
    window.reset();
    log->menus.back().done (WymMainMenuHandler::initialiseId);
    log->saveDialogs.back().done (folder.getChildFile ("late"));

    EXPECT_EQ (presetName(), "kept");
    EXPECT_FALSE (folder.getChildFile ("late.wympreset").exists());
}

// The real opener: xdg-open gets the folder as one argument, whatever
// characters its name holds, and no shell reads it.
TEST_F (MainMenuTest, OpenPresetFolderStartsXdgOpenWithTheFolderAsOneArgument)
{
    const auto bin = folder.getChildFile ("bin");
    bin.createDirectory();
    const auto argsFile = folder.getChildFile ("args.txt");
    const auto opener = bin.getChildFile ("xdg-open");
    // Stands in for the real opener and writes two lines: how many arguments it got and the first
    // one. A path split at its blanks would give a count above 1.
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + argsFile.getFullPathName() + "'\n",
                            false, false, "\n");
    opener.setExecutePermission (true);

    // A shell reading this name would split it at the blanks and the semicolon and run "touch
    // pwned". The last two checks look for that file in the working folder and beside the presets
    // folder.
    const auto presets = folder.getChildFile ("my presets; $(touch pwned) `x` 'q'");
    presets.createDirectory();
    processor->presetFolderValue = presets.getFullPathName();

    // The script's folder goes in front of the old path, so it is found before an installed
    // xdg-open, while other programs are still found.
    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // A new handler keeps its own services; the fixture's handler only records what would be
    // opened.
    auto realHandler = std::make_unique<WymMainMenuHandler> (*processor);
    realHandler->handleMainMenuResult (WymMainMenuHandler::openPresetFolderId);
    // Waits for content and not just for the file, because the shell creates the file before
    // printf fills it. The result is checked only after PATH is back, so a timeout does not leave
    // it changed for other tests.
    const bool ran = pumpMessagesUntil ([&] { return argsFile.existsAsFile() && argsFile.getSize() > 0; }, 5000);
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
    realHandler.reset();

    ASSERT_TRUE (ran);
    juce::StringArray args;
    args.addLines (argsFile.loadFileAsString().trimEnd());
    ASSERT_EQ (args.size(), 2) << argsFile.loadFileAsString();
    EXPECT_EQ (args[0], "1");
    EXPECT_EQ (args[1], presets.getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (presets.getParentDirectory().getChildFile ("pwned").exists());
}
// The opener may run for a long time (some desktops keep xdg-open until the
// file manager closes). Whenever it ends, with the editor still open or long
// closed, no zombie child is left in the host.
namespace
{
// Our children that are zombies: /proc/<pid>/stat of each process whose
// parent is this process and whose state is Z.
std::set<int> zombieChildren()
{
    // Collects process ids, so the caller can compare a set from before with one from after and
    // ignore zombies that were there already.
    std::set<int> zombies;
    const auto self = static_cast<int> (::getpid());
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*",
                                                            juce::File::findDirectories))
    {
        // Most entries of interest are numbers; names such as "self" give 0 and are skipped.
        const auto pid = entry.getFile().getFileName().getIntValue();
        if (pid <= 0)
            continue;
        // "pid (comm) state ppid ...": the comm may hold blanks, so read after the last ')'.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // For "42 (a b) Z 7 ..." this leaves "Z" and "7" as the first two fields, the state and
        // the parent. A process that vanished during the walk gives an empty text and too few
        // fields, so it is passed over.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), true);
        if (fields.size() >= 2 && fields[0] == "Z" && fields[1].getIntValue() == self)
            zombies.insert (pid);
    }
    return zombies;
}

// Whether a process has ended: gone, or a zombie (of whoever its parent is).
bool hasEnded (int pid)
{
    // /proc has no stat for a process that is gone, so the text is then empty.
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('Z');
}
} // namespace

TEST_F (MainMenuTest, OpenerLeavesNoZombieWhetherItEndsBeforeOrAfterTheEditorCloses)
{
    const auto bin = folder.getChildFile ("bin");
    bin.createDirectory();
    // The script writes its id to a second file and renames that one to this name. The file
    // therefore appears with its full content, and waiting for its existence is enough to read the
    // number.
    const auto pidFile = folder.getChildFile ("opener.pid");
    const auto opener = bin.getChildFile ("xdg-open");
    // Writes its process id, then stays a while like a slow desktop opener.
    opener.replaceWithText ("#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + ".tmp'\n"
                            "mv '" + pidFile.getFullPathName() + ".tmp' '" + pidFile.getFullPathName() + "'\n"
                            "sleep 0.4\n",
                            false, false, "\n");
    opener.setExecutePermission (true);

    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    for (bool closeEditorAtOnce : { false, true })
    {
        SCOPED_TRACE (closeEditorAtOnce ? "editor closed while the opener runs" : "editor open");
        pidFile.deleteFile();
        // Taken before the opener starts, so zombies of earlier tests do not count against this
        // one.
        const auto zombiesBefore = zombieChildren();

        auto realHandler = std::make_unique<WymMainMenuHandler> (*processor);
        // Returns while the script still sleeps, so in the second round the handler is destroyed
        // with its child running, and the child must still be collected afterwards.
        realHandler->handleMainMenuResult (WymMainMenuHandler::openPresetFolderId);
        if (closeEditorAtOnce)
            realHandler.reset();

        ASSERT_TRUE (pumpMessagesUntil ([&] { return pidFile.existsAsFile(); }, 5000));
        // The script stored its own process id, which lets the test follow that very process to
        // its end.
        const auto openerPid = pidFile.loadFileAsString().trim().getIntValue();
        ASSERT_GT (openerPid, 0);
        // A zombie counts as ended here on purpose: otherwise a child that nobody collects would
        // run into the timeout and not reach the check meant for it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return hasEnded (openerPid); }, 5000));
        // Let a parent that reaps do so.
        pumpMessagesUntil ([] { return false; }, 200);

        juce::StringArray newZombies;
        // Looks at all children and not just the opener's id, so a helper process left behind on
        // the way is found too.
        for (auto pid : zombieChildren())
            if (zombiesBefore.count (pid) == 0)
                newZombies.add (juce::String (pid));
        EXPECT_TRUE (newZombies.isEmpty()) << "zombie children: " << newZombies.joinIntoString (" ");

        realHandler.reset();
    }

    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
}
} // namespace orvanta::test
