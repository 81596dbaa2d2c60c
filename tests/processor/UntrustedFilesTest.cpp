// The settings file and the MIDI-learn table file as the processor's
// constructor finds them: files edited by hand or damaged. Hostile ones are
// refused within seconds (a watchdog ends the run when one hangs): the
// processor starts with the defaults, and the file's bytes are kept beside
// it before the defaults replace it. The files the plug-in writes, laid out
// differently, still load and stay as they are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "ProcessorMidiInput.h"
#include "common/HostileXml.h"
#include "common/Watchdog.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymXmlFile.h"

using namespace orvanta::test;

namespace
{
// Puts crafted bytes, or something that is no regular file, at the path of the settings file or
// the MIDI-learn table, constructs a real processor over it, then compares three things: the
// processor's state, what now lies at the path, and the copy kept beside it. The fixture tests
// work in the folder that PluginSettingState names and remove it before and after each test, so no
// test sees another's files. Both files go through the same generators of hostile inputs and of
// layouts, with only the root element and the attributes differing. Later parts repeat the check
// on a running processor, where a save or a learn meets the bad file.
juce::File settingsFolder() { return PluginSettingState::getSettingsFolder(); }
juce::File settingsFile() { return settingsFolder().getChildFile ("Orvanta.settings"); }
juce::File tableFile() { return WymMidiLearnHandler::getMidiTableFile(); }

// A file that cannot be loaded gives a marker text instead of an empty string, so a missing file
// never compares equal to an empty one.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return "<no file>";
    // The size is passed along, so zero bytes inside a file are compared too and do not cut the
    // text short.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// An ASSERT that fails here leaves only this helper: the calling test goes on, already marked as
// failed.
void writeBytes (const juce::File& file, const std::string& bytes)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // JUCE's output stream appends to a file that exists, so without the delete the new bytes
    // would follow the old ones. Some tests write the same path twice.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (out.write (bytes.data(), bytes.size()));
}

// The processor is built before the watchdog leaves its scope, so the whole constructor is timed,
// but nothing the caller does afterwards.
std::unique_ptr<OrvantaAudioProcessor> constructWithWatchdog (const std::string& what)
{
    const Watchdog watchdog ("constructing the processor with " + what);
    return std::make_unique<OrvantaAudioProcessor>();
}

// Counts the filled slots over all tables and controllers; an empty parameter ID means that the
// slot is free.
int numAssignments (const WymMidiLearnHandler& h)
{
    int n = 0;
    for (int k = 0; k < WymMidiLearnHandler::numTables; ++k)
        for (int cc = 0; cc < WymMidiLearnHandler::numControllers; ++cc)
            n += h.getLearnedParameter (k, cc).isNotEmpty() ? 1 : 0;
    return n;
}

// Every test starts without the settings folder.
class UntrustedFile : public ::testing::Test
{
protected:
    // Clearing before the test matters as well as after it: a run that the watchdog ended never
    // reached its TearDown.
    void SetUp() override { removeFolder(); }
    void TearDown() override { removeFolder(); }

    // Entries can only be deleted from a folder that its owner may write to, so the permissions
    // are restored first. When the folder does not exist, the chmod fails and that is ignored.
    static void removeFolder()
    {
        ::chmod (settingsFolder().getFullPathName().toRawUTF8(), 0755);
        settingsFolder().deleteRecursively();
    }

    // settingsAttributes sets these same settings to other values (width 1200, folder /hostile,
    // OpenGL on), so a refused document that was taken in part shows here. The checks are not
    // fatal, and one run reports each setting that slipped through.
    static void expectDefaultSettings (const OrvantaAudioProcessor& p)
    {
        EXPECT_EQ (p.getWindowSize().width, PluginSettingState::defaultWindowWidth);
        EXPECT_EQ (p.getWindowSize().height, PluginSettingState::defaultWindowHeight);
        EXPECT_EQ (p.presetFolderValue.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        EXPECT_FALSE (p.isOpenGlRendererOn());
    }
};

// Attributes that change the state when a document is taken.
const std::string settingsAttributes = "presetLocation=\"/hostile\" window_width=\"1200\" window_height=\"624\" openglonoff=\"1\"";
// In the table file an attribute's name is the parameter ID and its value the controller number:
// this text puts acid_velo on controller 5 and global_swing on controller 74.
const std::string tableAttributes = "acid_velo=\"5\" global_swing=\"74\"";

//==============================================================================
class HostileSettingsFile : public UntrustedFile, public ::testing::WithParamInterface<HostileXml>
{
};

// Beyond the defaults in memory, this checks both files on disk: the copy must match the input
// byte for byte, and the file at the original path must be one that WymXmlFile::read accepts
// again.
TEST_P (HostileSettingsFile, ProcessorStartsWithTheDefaultsAndKeepsTheBytes)
{
    const auto bytes = GetParam().make();
    // The string made once is both written and compared later, so the check does not depend on
    // make() giving the same result twice.
    writeBytes (settingsFile(), bytes);

    const auto p = constructWithWatchdog ("the settings file " + GetParam().name);

    expectDefaultSettings (*p);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both byte strings, as
    // EXPECT_EQ would.
    EXPECT_TRUE (bytesOf (WymXmlFile::damagedCopyOf (settingsFile())) == bytes);
    const auto now = WymXmlFile::read (settingsFile(), "ORVANTA");
    ASSERT_NE (now, nullptr);
    EXPECT_EQ (now->getStringAttribute ("window_width"), "900");
    EXPECT_EQ (now->getStringAttribute ("presetLocation"), PluginSettingState::getDefaultPresetFolder().getFullPathName());
}

// The name given by each input ends up in the test's name, where GoogleTest accepts only letters,
// digits and underscores and wants no duplicates within the suite.
INSTANTIATE_TEST_SUITE_P (Settings, HostileSettingsFile, ::testing::ValuesIn (hostileXmlInputs ("ORVANTA", settingsAttributes)),
                          [] (const auto& info) { return info.param.name; });

class HostileMidiTableFile : public UntrustedFile, public ::testing::WithParamInterface<HostileXml>
{
};

// The input is refused twice by different routes: first in the constructor, with nothing learned
// yet, then in loadMidiTable on a processor that has an assignment to lose.
TEST_P (HostileMidiTableFile, TablesStayEmptyAndTheBytesAreKept)
{
    const auto bytes = GetParam().make();
    writeBytes (tableFile(), bytes);
    const auto damaged = WymXmlFile::damagedCopyOf (tableFile());

    const auto p = constructWithWatchdog ("the MIDI-learn table " + GetParam().name);

    EXPECT_EQ (numAssignments (*p), 0);
    EXPECT_TRUE (bytesOf (damaged) == bytes);
    const auto now = WymXmlFile::read (tableFile(), "ORVANTA_MIDITABLE");
    ASSERT_NE (now, nullptr);
    // A table without assignments is a root element without attributes.
    EXPECT_EQ (now->getNumAttributes(), 0);

    // The same file again, through the table load alone, over a learned
    // assignment.
    p->performLearnMenuItem ("acid_gate", WymMidiLearnHandler::learnItem);
    // The parameter armed by the menu item takes the controller that arrives next, here number 9.
    // The count going from 0 to 1 is what gives the zero after the reload its meaning.
    processMidiBlockAndApply (*p, { controller (9, 0) });
    ASSERT_EQ (numAssignments (*p), 1);
    // Learning writes the table file, so the hostile bytes have to be put back after it.
    writeBytes (tableFile(), bytes);
    // The copy left by the constructor holds the same bytes; unless it goes, the last check would
    // pass even if loadMidiTable kept nothing.
    damaged.deleteFile();
    {
        const Watchdog watchdog ("loadMidiTable with " + GetParam().name);
        p->loadMidiTable();
    }
    // A refused table clears what was learned before; it does not leave the old assignments
    // standing.
    EXPECT_EQ (numAssignments (*p), 0);
    EXPECT_TRUE (bytesOf (damaged) == bytes);
}

INSTANTIATE_TEST_SUITE_P (MidiTable, HostileMidiTableFile, ::testing::ValuesIn (hostileXmlInputs ("ORVANTA_MIDITABLE", tableAttributes)),
                          [] (const auto& info) { return info.param.name; });

//==============================================================================
// The files as the plug-in writes them, and laid out as a person might.
struct FileLayout
{
    const char* name;
    // Takes the root element's name and the finished attribute text, and returns the bytes of a
    // whole file.
    std::function<std::string (const std::string& root, const std::string& attributes)> make;
};

// GoogleTest finds this overload by the argument's type and prints the name with a failure;
// otherwise it would dump the bytes of the struct.
void PrintTo (const FileLayout& c, std::ostream* os) { *os << c.name; }

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Goes through the plug-in's own writer, so this layout follows any change to it. The attribute
// text must be well formed, as the parsed document is used without a null check.
std::string asWritten (const std::string& root, const std::string& attributes)
{
    auto document = juce::parseXML ("<" + root + " " + attributes + "/>");
    return WymXmlFile::toText (*document).toStdString();
}

// Each entry carries the same root and attributes in different bytes, so one set of expected
// values serves them all.
const FileLayout fileLayouts[] = {
    { "AsWritten", asWritten },
    { "LineFeedsWithoutDeclaration", [] (const std::string& r, const std::string& a) { return "<" + r + "\n  " + a + "\n/>\n"; } },
    { "ByteOrderMark", [] (const std::string& r, const std::string& a) { return "\xef\xbb\xbf" + asWritten (r, a); } },
    { "CommentsAndAnEmptyElement", [] (const std::string& r, const std::string& a)
      { return declaration + "\r\n<!-- my settings -->\r\n<" + r + " " + a + ">\r\n  <!-- nothing here -->\r\n</" + r + ">\r\n"; } },
    { "SingleQuotesAndAnExtraAttributeFirst", [] (const std::string& r, const std::string& a)
      {
          // Swapping the quotes works because the attribute values used here contain no quote of
          // either kind: acid_velo="5" becomes acid_velo='5'. The added my_note names no setting
          // and no parameter, and must neither count as an assignment nor get the file refused.
          auto quoted = juce::String (a).replace ("\"", "'").toStdString();
          return "<?xml version='1.0'?><" + r + " my_note='kept &amp; ignored' " + quoted + "/>";
      } },
    { "ExtraChild", [] (const std::string& r, const std::string& a)
      { return declaration + "<" + r + " " + a + "><later version=\"2\"><deeper/></later></" + r + ">"; } },
};

class SettingsFileLayout : public UntrustedFile, public ::testing::WithParamInterface<FileLayout>
{
};

// The counterpart of the hostile inputs: a reader that refused everything would pass those tests
// and fail here. Comparing the bytes also shows that loading does not rewrite the file in the
// plug-in's own layout.
TEST_P (SettingsFileLayout, LoadsAndStaysAsItIs)
{
    const auto bytes = GetParam().make ("ORVANTA", settingsAttributes);
    writeBytes (settingsFile(), bytes);

    const auto p = constructWithWatchdog (GetParam().name);

    EXPECT_EQ (p->getWindowSize().width, 1200);
    EXPECT_EQ (p->getWindowSize().height, 624);
    EXPECT_EQ (p->presetFolderValue.toString(), "/hostile");
    EXPECT_TRUE (p->isOpenGlRendererOn());
    EXPECT_TRUE (bytesOf (settingsFile()) == bytes);
    EXPECT_FALSE (WymXmlFile::damagedCopyOf (settingsFile()).exists());
}

INSTANTIATE_TEST_SUITE_P (Settings, SettingsFileLayout, ::testing::ValuesIn (fileLayouts),
                          [] (const auto& info) { return std::string (info.param.name); });

class MidiTableFileLayout : public UntrustedFile, public ::testing::WithParamInterface<FileLayout>
{
};

TEST_P (MidiTableFileLayout, LoadsAndStaysAsItIs)
{
    const auto bytes = GetParam().make ("ORVANTA_MIDITABLE", tableAttributes);
    writeBytes (tableFile(), bytes);

    const auto p = constructWithWatchdog (GetParam().name);

    EXPECT_EQ (numAssignments (*p), 2);
    // The controller number comes from the attribute's value, the table from the parameter:
    // acid_velo lands in table 0, global_swing in the global table.
    EXPECT_EQ (p->getLearnedParameter (0, 5), "acid_velo");
    EXPECT_EQ (p->getLearnedParameter (WymMidiLearnHandler::globalTable, 74), "global_swing");
    EXPECT_TRUE (bytesOf (tableFile()) == bytes);
    EXPECT_FALSE (WymXmlFile::damagedCopyOf (tableFile()).exists());
}

INSTANTIATE_TEST_SUITE_P (MidiTable, MidiTableFileLayout, ::testing::ValuesIn (fileLayouts),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Something other than a regular file at a file's path: it is never opened
// for reading (an ordinary open of a named pipe blocks until a writer comes,
// for ever), but kept aside as a damaged file, and the defaults take its
// place.
struct NotAFile
{
    const char* name;
    // Creates the object at the given path and returns false if the system refuses. The parent
    // folder must exist and the path must be free.
    std::function<bool (const juce::File&)> make;
    mode_t type; // what is kept aside
};

void PrintTo (const NotAFile& c, std::ostream* os) { *os << c.name; }

const NotAFile notRegularFiles[] = {
    { "NamedPipe", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; }, S_IFIFO },
    { "LinkToANamedPipe", [] (const juce::File& f)
      {
          // A test calls this twice, and mkfifo fails on a path that exists, so the pipe from the
          // first call is unlinked before a new one is made.
          const auto pipe = f.getSiblingFile ("pipe");
          ::unlink (pipe.getFullPathName().toRawUTF8());
          return ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644) == 0
              && ::symlink (pipe.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()) == 0;
      }, S_IFLNK },
    { "LinkToADevice", [] (const juce::File& f) { return ::symlink ("/dev/zero", f.getFullPathName().toRawUTF8()) == 0; }, S_IFLNK },
};

// lstat does not follow links, so a link is reported as a link and not as the pipe or device
// behind it. With nothing at the path the result is 0, which matches none of the expected types.
mode_t typeAt (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Constructed with the file in place: back within a second, with the
// defaults (the watchdog ends the run if the constructor hangs).
std::unique_ptr<OrvantaAudioProcessor> constructWithin1Second (const std::string& what)
{
    const auto start = std::chrono::steady_clock::now();
    auto p = constructWithWatchdog (what);
    // Not fatal, so a slow constructor is reported and the caller still gets its processor.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1)) << what;
    return p;
}

class NotARegularFile : public UntrustedFile, public ::testing::WithParamInterface<NotAFile>
{
};

TEST_P (NotARegularFile, AtTheSettingsPathTheProcessorStartsWithTheDefaults)
{
    // mkfifo and symlink create no parent folders, unlike writeBytes, which makes the folder
    // itself.
    ASSERT_TRUE (settingsFolder().createDirectory());
    ASSERT_TRUE (GetParam().make (settingsFile()));

    const auto p = constructWithin1Second (std::string ("the settings file a ") + GetParam().name);

    expectDefaultSettings (*p);
    // The object itself is moved aside: a pipe stays a pipe and a link stays a link, with none of
    // its content read.
    EXPECT_EQ (typeAt (WymXmlFile::damagedCopyOf (settingsFile())), GetParam().type);
    EXPECT_EQ (typeAt (settingsFile()), S_IFREG);
    const auto now = WymXmlFile::read (settingsFile(), "ORVANTA");
    ASSERT_NE (now, nullptr);
    EXPECT_EQ (now->getStringAttribute ("window_width"), "900");

    // Again while the processor runs: saving the settings does not block either.
    ASSERT_TRUE (WymXmlFile::damagedCopyOf (settingsFile()).deleteFile());
    // The constructor has left a regular file here, and neither mkfifo nor symlink replaces an
    // existing path.
    ASSERT_TRUE (settingsFile().deleteFile());
    ASSERT_TRUE (GetParam().make (settingsFile()));
    {
        const Watchdog watchdog (std::string ("saving the settings over a ") + GetParam().name);
        // Changing the size saves the settings. A width of 1000 instead of the default 900 in the
        // file below shows that this save got through.
        p->setWindowSize (1000, 520);
    }
    EXPECT_EQ (typeAt (WymXmlFile::damagedCopyOf (settingsFile())), GetParam().type);
    const auto saved = WymXmlFile::read (settingsFile(), "ORVANTA");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("window_width"), "1000");
}

TEST_P (NotARegularFile, AtTheMidiTablePathTheTablesStayEmpty)
{
    ASSERT_TRUE (settingsFolder().createDirectory());
    ASSERT_TRUE (GetParam().make (tableFile()));

    const auto p = constructWithin1Second (std::string ("the MIDI-learn table a ") + GetParam().name);

    EXPECT_EQ (numAssignments (*p), 0);
    EXPECT_EQ (typeAt (WymXmlFile::damagedCopyOf (tableFile())), GetParam().type);
    const auto now = WymXmlFile::read (tableFile(), "ORVANTA_MIDITABLE");
    ASSERT_NE (now, nullptr);
    EXPECT_EQ (now->getNumAttributes(), 0);

    // Again while the processor runs: a learn writes the table anew.
    ASSERT_TRUE (WymXmlFile::damagedCopyOf (tableFile()).deleteFile());
    // As with the settings, the path must be free before the object can be made there again.
    ASSERT_TRUE (tableFile().deleteFile());
    ASSERT_TRUE (GetParam().make (tableFile()));
    {
        const Watchdog watchdog (std::string ("learning over a ") + GetParam().name);
        p->performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
        processMidiBlockAndApply (*p, { controller (3, 0) });
    }
    // The learn is checked in memory first and in the saved table after, so a failure tells which
    // of the two went wrong.
    EXPECT_EQ (p->getAssignedController ("acid_velo"), 3);
    const auto saved = WymXmlFile::read (tableFile(), "ORVANTA_MIDITABLE");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("acid_velo"), "3");
}

INSTANTIATE_TEST_SUITE_P (Files, NotARegularFile, ::testing::ValuesIn (notRegularFiles),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (RegularFileReading, WhatIsFoundAtAPath)
{
    // This only picks an unused name in the system's temporary folder; the directory is created by
    // the next line.
    const auto folder = juce::File::createTempFile ("regular");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("file");
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);

    juce::MemoryBlock bytes;
    // Stays alive to the end of the test, so it covers each of the reads below, the one on the
    // pipe included.
    const Watchdog watchdog ("reading what is found at a path");
    // The limit is inclusive: five bytes pass with a limit of 5 and are too large with a limit of
    // 4.
    EXPECT_EQ (WymXmlFile::readRegularFile (file, 5, bytes), WymXmlFile::FileBytes::read);
    EXPECT_EQ (bytes.toString(), "12345");
    EXPECT_EQ (WymXmlFile::readRegularFile (file, 4, bytes), WymXmlFile::FileBytes::tooLarge);
    // The block still held "12345" from the read before, so a refused read must empty it.
    EXPECT_EQ (bytes.getSize(), 0u);
    EXPECT_EQ (WymXmlFile::readRegularFile (pipe, 100, bytes), WymXmlFile::FileBytes::notRegular);
    EXPECT_EQ (WymXmlFile::readRegularFile (folder, 100, bytes), WymXmlFile::FileBytes::notRegular);
    EXPECT_EQ (WymXmlFile::readRegularFile (juce::File ("/dev/zero"), 100, bytes), WymXmlFile::FileBytes::notRegular);
    EXPECT_EQ (WymXmlFile::readRegularFile (folder.getChildFile ("missing"), 100, bytes), WymXmlFile::FileBytes::missing);
    // A path that runs through a regular file cannot exist, and counts as missing like the empty
    // path below.
    EXPECT_EQ (WymXmlFile::readRegularFile (file.getChildFile ("below a file"), 100, bytes), WymXmlFile::FileBytes::missing);
    EXPECT_EQ (WymXmlFile::readRegularFile (juce::File(), 100, bytes), WymXmlFile::FileBytes::missing);
    EXPECT_TRUE (WymXmlFile::isRegularFile (file));
    EXPECT_FALSE (WymXmlFile::isRegularFile (pipe));
    EXPECT_FALSE (WymXmlFile::isRegularFile (folder));
    folder.deleteRecursively();
}

//==============================================================================
TEST_F (UntrustedFile, EachRefusedFileReplacesTheKeptCopy)
{
    // Two files refused for different content, one after the other: after each round the kept copy
    // must hold the bytes of that round, so the second replaces the first.
    const auto damaged = WymXmlFile::damagedCopyOf (tableFile());
    for (const std::string bytes : { "<ORVANTA_MIDITABLE acid_velo=\"5\"><?pi?>a</ORVANTA_MIDITABLE>",
                                     "<ORVANTA_MIDITABLE global_swing=\"74\"" })
    {
        writeBytes (tableFile(), bytes);
        const auto p = constructWithWatchdog (bytes);
        EXPECT_TRUE (bytesOf (damaged) == bytes);
    }
    EXPECT_EQ (damaged.getFileName(), "Orvanta.miditable.damaged");
    EXPECT_EQ (WymXmlFile::damagedCopyOf (settingsFile()).getFileName(), "Orvanta.settings.damaged");
}

// A table file that went bad while the processor ran is kept too before a
// learn writes the table anew.
TEST_F (UntrustedFile, SavingOverARefusedTableKeepsItsBytes)
{
    // The processor starts on a clean folder, so the bad table appears only afterwards and the
    // save made by the learn is the first to meet it.
    const auto p = constructWithWatchdog ("no files");
    // The bytes C0 80 are not valid UTF-8, which is enough to have the whole table refused.
    const std::string bytes = "<ORVANTA_MIDITABLE dark_velo=\"7\" \xc0\x80/>";
    writeBytes (tableFile(), bytes);

    p->performLearnMenuItem ("acid_velo", WymMidiLearnHandler::learnItem);
    processMidiBlockAndApply (*p, { controller (3, 0) });

    EXPECT_TRUE (bytesOf (WymXmlFile::damagedCopyOf (tableFile())) == bytes);
    const auto now = WymXmlFile::read (tableFile(), "ORVANTA_MIDITABLE");
    ASSERT_NE (now, nullptr);
    EXPECT_EQ (now->getStringAttribute ("acid_velo"), "3");
    // Nothing from the refused table may be merged into the new one, not even an attribute that
    // looks usable.
    EXPECT_FALSE (now->hasAttribute ("dark_velo"));
}

// When a refused file cannot be moved aside, it is not written over.
TEST_F (UntrustedFile, RefusedFileThatCannotBeKeptIsLeftAlone)
{
    const std::string bytes = "<ORVANTA window_width=\"1200\"><?pi?>a</ORVANTA>";
    writeBytes (settingsFile(), bytes);
    // A folder in the way of the kept copy.
    const auto blocker = WymXmlFile::damagedCopyOf (settingsFile());
    // The file inside matters: an empty folder could be removed by an ordinary delete, one with an
    // entry cannot.
    ASSERT_TRUE (blocker.getChildFile ("inside").create());

    const auto p = constructWithWatchdog ("a settings file that cannot be kept");
    expectDefaultSettings (*p);
    // A later save meets the same obstacle, so the byte check below covers both the constructor
    // and this save.
    p->setWindowSize (1000, 520);
    EXPECT_TRUE (bytesOf (settingsFile()) == bytes);
}
} // namespace
