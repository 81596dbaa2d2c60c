/*
 * Stands in for the user and the desktop in menu tests: each request the handler makes through its
 * services is appended to a shared log together with its callback, and nothing is shown. A test
 * reads the log, then calls the stored callback to play the user's answer, so the handler's work
 * continues inside that call. The fixture ties a processor, a plain component and the handler to
 * that log and to a preset folder on disk, which it deletes at the end.
 */
#include "gui/editor/MainMenuTestSupport.h"

#include "common/TempHome.h"
#include "processor/WymXmlFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvanta::test
{
juce::StringArray MenuServiceLog::alertMessages() const
{
    juce::StringArray messages;
    for (const auto& a : alerts)
        messages.add (a.alert.message);
    return messages;
}

void RecordingMenuServices::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                      std::function<void (int)> done)
{
    log->menus.push_back ({ menu, options, std::move (done) });
}

void RecordingMenuServices::showAlert (const WymMainMenuHandler::Alert& alert, juce::Component* parent,
                                       std::function<void (bool)> done)
{
    log->alerts.push_back ({ alert, parent, std::move (done) });
}

void RecordingMenuServices::chooseSaveFile (const juce::File& startFolder,
                                            std::function<void (const juce::File&)> done)
{
    log->saveDialogs.push_back ({ startFolder, std::move (done) });
}

bool RecordingMenuServices::openLocation (const juce::String& pathOrUrl)
{
    log->openedLocations.add (pathOrUrl);
    // Reports success, so the handler takes the location as opened.
    return true;
}

// Recurses into submenus with two more spaces of indent; an entry with id 7 inside one, disabled
// and ticked, gives "  7 Name (disabled) (ticked)".
juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& indent)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.add (indent + "---");
        }
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "[" + item.text + "]");
            lines.addArray (describeMenu (*item.subMenu, indent + "  "));
        }
        else
        {
            juce::String line = indent + juce::String (item.itemID) + " " + item.text;
            if (! item.isEnabled)
                line << " (disabled)";
            if (item.isTicked)
                line << " (ticked)";
            lines.add (line);
        }
    }
    return lines;
}

void writePresetFile (const juce::File& file, const juce::String& presetName)
{
    file.getParentDirectory().createDirectory();
    juce::XmlElement document ("ORVANTA");
    document.setAttribute ("presetName", presetName);
    // A failed assertion leaves only this function: the test is marked failed, but the caller runs
    // on.
    ASSERT_TRUE (WymXmlFile::write (document, file)) << file.getFullPathName();
}

namespace
{
bool setImmutable (const juce::File& folder, bool on)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The present flags are read first so that setting them back changes the immutable bit alone.
    int flags = 0;
    bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok)
    {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close (fd);
    return ok;
}

// Tries a real file, because permission bits do not tell what a privileged user can do.
bool acceptsNewFiles (const juce::File& folder)
{
    const auto probe = folder.getChildFile (".probe");
    if (probe.create().failed())
        return false;
    probe.deleteFile();
    return true;
}
} // namespace

UnwritableFolder::UnwritableFolder (const juce::File& f) : folder (f)
{
    folder.setReadOnly (true, false);
    if (acceptsNewFiles (folder))
        immutableSet = setImmutable (folder, true);
    // Probed again, since setting the attribute can fail too, on a file system without it for
    // example.
    refuses = ! acceptsNewFiles (folder);
}

UnwritableFolder::~UnwritableFolder()
{
    // The attribute must go first: while it is set, the permission change below is refused.
    if (immutableSet)
        setImmutable (folder, false);
    folder.setReadOnly (false, false);
}

//==============================================================================
MainMenuTest::MainMenuTest()
    : folder (juce::File (juce::String (temporaryHome())).getNonexistentChildFile ("presets", {})),
      processor (std::make_unique<RestoreFlagProcessor>()),
      log (std::make_shared<MenuServiceLog>()),
      handler (std::make_unique<WymMainMenuHandler> (*processor))
{
    folder.createDirectory();
    processor->presetFolderValue = folder.getFullPathName();
    editor.setSize (1126, 586);
    button.setComponentID ("preset");
    editor.addAndMakeVisible (button);
    handler->attachEditor (editor);
    // The log is shared, so the test can still read it though the handler owns the services.
    handler->setServices (std::make_unique<RecordingMenuServices> (log));
}

MainMenuTest::~MainMenuTest()
{
    // The handler goes while the processor and editor it was given still exist.
    handler.reset();
    folder.deleteRecursively();
}

juce::File MainMenuTest::presetFile (const juce::String& relativePath, const juce::String& name)
{
    const auto file = folder.getChildFile (relativePath);
    // Without a name, "Bass/Deep.xml" gets the preset name "Deep".
    writePresetFile (file, name.isEmpty() ? file.getFileNameWithoutExtension() : name);
    return file;
}

void MainMenuTest::answerLastMenu (int id)
{
    ASSERT_FALSE (log->menus.empty());
    // The entry stays in the log, so a second answer calls the same callback again.
    log->menus.back().done (id);
}
} // namespace orvanta::test
