// Preset files shared between users or edited by hand, loaded through the
// preset menu and the next-preset command: hostile ones are refused within
// seconds (a watchdog ends the run when one hangs), say so and change
// nothing; presets as the plug-in saves them, laid out differently, load and
// save again byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "common/HostileXml.h"
#include "common/Watchdog.h"
#include "gui/editor/MainMenuTestSupport.h"
#include "processor/WymXmlFile.h"
#include "processor/WymXmlReader.h"

namespace orvanta::test
{
namespace
{
// Deletes the old file first because juce::FileOutputStream opens an existing file at its end, so
// new bytes would follow the old ones. An ASSERT here leaves only this helper; the calling test
// goes on.
void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (out.write (bytes.data(), bytes.size()));
}

// Reads the file raw and passes the length along, so zero bytes and line ends survive for the
// byte-for-byte comparisons. A failed read is recorded as a failure with the path, and the caller
// still gets a string.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

class HostilePreset : public MainMenuTest, public ::testing::WithParamInterface<HostileXml>
{
};

// Offers the same hostile document by both ways a user can reach it, choosing it in the preset
// menu and stepping to it, and then compares the whole state with a copy taken beforehand.
TEST_P (HostilePreset, IsRefusedQuicklyChangesNothingAndSaysSo)
{
    writeBytes (folder.getChildFile ("hostile.wympreset"), GetParam().make());
    // Puts a value and a name in place first, so that a load that resets or half applies the state
    // shows up as a difference.
    processor->setParameterNormalised (ParameterTable::acidPitchStep1 + 2, 1.0f);
    processor->setPresetName ("unchanged");
    const auto before = processor->createStateXml();

    juce::TextButton clicked;
    {
        // The watchdog lives only for this block, so each command gets a time limit of its own and
        // a hang is reported with the command and the input that caused it.
        const Watchdog watchdog ("the preset menu with " + GetParam().name);
        ASSERT_TRUE (handler->handleMenuCommand ("preset", clicked));
        answerLastMenu (1);
    }
    {
        const Watchdog watchdog ("the next-preset command with " + GetParam().name);
        // With no current file, a forward step takes the first preset in the folder, which is the
        // hostile one again.
        processor->setCurrentPresetFile ({});
        ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked));
    }

    // The second argument is false, so the order of attributes has to match as well as their
    // values.
    EXPECT_TRUE (processor->createStateXml().isEquivalentTo (&before, false));
    EXPECT_EQ (presetName(), "unchanged");
    // One alert from the menu and one from the next-preset command; a silent refusal by either
    // would leave the count short.
    ASSERT_EQ (log->alerts.size(), 2u);
    for (const auto& shown : log->alerts)
        EXPECT_TRUE (shown.alert.message.contains (GetParam().tooLarge ? "larger than 16 MB" : "could not be read"))
            << shown.alert.message;
}

// The inputs are built with the root tag and the name attribute of a real preset. GoogleTest takes
// the returned text as part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Presets, HostilePreset, ::testing::ValuesIn (hostileXmlInputs ("ORVANTA", "presetName=\"x\"")),
                          [] (const auto& info) { return info.param.name; });

//==============================================================================
// A preset that is no regular file is never opened for reading (an ordinary
// open of a named pipe blocks until a writer comes, for ever): the user is
// told it could not be read, and nothing changes.
struct NotAPresetFile
{
    // Becomes part of the test name, so it has to be unique and free of blanks and punctuation.
    const char* name;
    // Creates the odd file at the given path and returns false when the system refuses, which ends
    // the test before any command runs.
    std::function<bool (const juce::File&)> make;
};

// GoogleTest finds this function by the argument's type and prints the case by name; otherwise it
// would print the raw bytes of the struct.
void PrintTo (const NotAPresetFile& c, std::ostream* os) { *os << c.name; }

class NotARegularPresetFile : public MainMenuTest, public ::testing::WithParamInterface<NotAPresetFile>
{
};

TEST_P (NotARegularPresetFile, ShowsThePresetAlertQuicklyAndChangesNothing)
{
    // The preset extension gets the pipe or link into the menu's list, so that choosing it really
    // reaches the loading code.
    const auto file = folder.getChildFile ("piped.wympreset");
    ASSERT_TRUE (GetParam().make (file));
    processor->setPresetName ("unchanged");
    // Names a file that is never created. It gives the test a current file that must be gone
    // afterwards.
    processor->setCurrentPresetFile (folder.getChildFile ("before.wympreset").getFullPathName());
    const auto before = processor->createStateXml();

    juce::TextButton clicked;
    // The watchdog only stops a hang. The clock also catches a load that ends but waits first:
    // both commands together must take less than a second.
    const auto start = std::chrono::steady_clock::now();
    {
        const Watchdog watchdog (std::string ("the preset menu with a ") + GetParam().name);
        ASSERT_TRUE (handler->handleMenuCommand ("preset", clicked));
        answerLastMenu (1);
        // The refused menu choice has left no current file, so this step starts at the first
        // preset and meets the same file again.
        ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked));
    }
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));

    EXPECT_TRUE (processor->createStateXml().isEquivalentTo (&before, false));
    EXPECT_EQ (presetName(), "unchanged");
    // This differs from a damaged regular file, which does stay the current file so that next and
    // previous step on from it.
    EXPECT_EQ (processor->currentPresetFile, "") << "a pipe is no preset file to come back to";
    ASSERT_EQ (log->alerts.size(), 2u);
    for (const auto& shown : log->alerts)
        EXPECT_TRUE (shown.alert.message.contains ("could not be read")) << shown.alert.message;
}

// Opening a pipe for reading waits for a writer, while /dev/zero opens at once but never ends, so
// a reader without a limit would go on for ever. The links check that the target's type counts and
// not just the link's.
INSTANTIATE_TEST_SUITE_P (
    Presets, NotARegularPresetFile,
    ::testing::Values (
        NotAPresetFile { "NamedPipe", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; } },
        NotAPresetFile { "LinkToANamedPipe", [] (const juce::File& f)
                         {
                             // The pipe itself has no preset extension, so only the link to it
                             // appears in the list.
                             const auto pipe = f.getSiblingFile ("pipe");
                             return ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644) == 0
                                 && ::symlink (pipe.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()) == 0;
                         } },
        NotAPresetFile { "LinkToADevice", [] (const juce::File& f) { return ::symlink ("/dev/zero", f.getFullPathName().toRawUTF8()) == 0; } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// What the plug-in saves, it loads again: a preset named after a file whose
// name holds characters XML cannot carry, and a preset whose name is huge.
TEST_F (MainMenuTest, PresetNamedWithCharactersXmlCannotCarrySavesAndLoadsBack)
{
    // The name holds U+0001, U+001F and U+FFFF, which XML 1.0 does not allow. The literal is split
    // after the hex escapes because a following "b" or "c" would be read as another hex digit.
    const auto file = folder.getChildFile (juce::String::fromUTF8 ("a\x01" "b\x1f" "c\xef\xbf\xbf.wympreset"));
    handler->onSaveAsFileChosen (file);
    ASSERT_TRUE (file.existsAsFile());
    const auto savedText = bytesOf (file);

    // Clears the current file and the preset name, so the next step loads the only preset in the
    // folder and the name can come only from the file.
    handler->handleMainMenuResult (WymMainMenuHandler::initialiseId);
    juce::TextButton clicked;
    ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked));
    EXPECT_TRUE (log->alerts.empty()) << log->alertMessages().joinIntoString ("; ");
    // Each of the three characters comes back as U+FFFD, the replacement character, so the name
    // keeps its length.
    EXPECT_EQ (presetName(), juce::String::fromUTF8 ("a\xef\xbf\xbd" "b\xef\xbf\xbd" "c\xef\xbf\xbd"));

    // The path already ends in the preset extension, so the file is replaced without a question.
    handler->onSaveAsFileChosen (file);
    EXPECT_TRUE (bytesOf (file) == savedText) << "saved again, the preset differs";
}

TEST_F (MainMenuTest, PresetWithAHugeNameLoadsWithItsNameCutAndSavesBackTheSame)
{
    // Three million quotes in a single-quoted name: written as &quot; the
    // whole name would take 18 MB, more than any document may hold.
    auto document = processor->createStateXml();
    const auto text = WymXmlFile::toText (document).toStdString();
    // "presetName=" has 11 characters, so nameStart is the index of the opening quote itself and
    // the search for the closing one begins just after it.
    const auto nameStart = text.find ("presetName=\"") + 11;
    const auto nameEnd = text.find ('"', nameStart + 1);
    // Replaces the value together with its quotes. Inside single quotes a double quote may stand
    // as it is, so the file takes about 3 MB and passes the size limit; only escaping at 6 bytes a
    // quote would make it 18 MB.
    const auto huge = text.substr (0, nameStart) + "'" + std::string (3000000, '"') + "'" + text.substr (nameEnd + 1);
    writeBytes (folder.getChildFile ("huge.wympreset"), huge);

    juce::TextButton clicked;
    ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked));
    EXPECT_TRUE (log->alerts.empty()) << log->alertMessages().joinIntoString ("; ");
    // The name is cut to the reader's limit and not refused, so the rest of the preset still
    // loads.
    EXPECT_EQ (presetName(), juce::String::repeatedString ("\"", WymXmlReader::maxValueCharacters));

    // Saved (not renamed after the file: written as the editor's document),
    // loaded and saved again: the same bytes.
    const auto saved = folder.getChildFile ("saved.wympreset");
    ASSERT_TRUE (WymXmlFile::write (processor->createStateXml(), saved));
    const auto savedText = bytesOf (saved);
    // A bound on the size shows that the cut name was written and not the three million quotes.
    EXPECT_LT (savedText.size(), 1000000u);
    // Another name in between makes sure that the name checked below was read from the saved file.
    processor->setPresetName ("other");
    ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked)); // after huge.wympreset
    ASSERT_EQ (processor->currentPresetFile, saved.getFullPathName());
    EXPECT_EQ (presetName(), juce::String::repeatedString ("\"", WymXmlReader::maxValueCharacters));
    ASSERT_TRUE (WymXmlFile::write (processor->createStateXml(), saved));
    EXPECT_TRUE (bytesOf (saved) == savedText);
}

//==============================================================================
// The saved preset, laid out differently.
std::unique_ptr<juce::XmlElement> reversedAttributes (const juce::XmlElement& e)
{
    // Rebuilds the element and everything below it by recursion; the original stays as it was.
    auto out = std::make_unique<juce::XmlElement> (e.getTagName());
    // Counts down from the last attribute, so a, b, c are added as c, b, a.
    for (int i = e.getNumAttributes(); --i >= 0;)
        out->setAttribute (e.getAttributeName (i), e.getAttributeValue (i));
    // Children keep their order. release() hands each copy to the new parent, which owns and
    // deletes its children.
    for (auto* child : e.getChildIterator())
        out->addChildElement (reversedAttributes (*child).release());
    return out;
}

// Writes the element in a chosen layout. A null newLine puts the whole document on one line, and
// wrap is the line length after which attributes move to a new line.
std::string formatted (const juce::XmlElement& e, const char* newLine, bool declaration, int wrap = 60)
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = newLine;
    format.addDefaultHeader = declaration;
    format.lineWrapLength = wrap;
    return e.toString (format).toStdString();
}

struct PresetLayout
{
    const char* name;
    // Gets the saved preset both as a parsed element and as text, because some layouts are made by
    // writing the element anew and others by editing the bytes.
    std::function<std::string (const juce::XmlElement& saved, const std::string& savedText)> make;
};

void PrintTo (const PresetLayout& c, std::ostream* os) { *os << c.name; }

class PresetLayoutTest : public MainMenuTest, public ::testing::WithParamInterface<PresetLayout>
{
};

TEST_P (PresetLayoutTest, LoadsAndSavesTheSameFile)
{
    // A fixed seed gives the same values in every run, so a failure can be repeated.
    juce::Random random (99);
    // The snapshot index is left out because changing it selects another snapshot; all random
    // values are meant for the one that is selected.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != ParameterTable::patternSnapshotIndex)
            processor->setParameterNormalised (i, random.nextFloat());

    const auto file = folder.getChildFile ("whole.wympreset");
    handler->onSaveAsFileChosen (file);
    const auto savedText = bytesOf (file);
    const auto saved = WymXmlFile::read (file, "ORVANTA");
    ASSERT_NE (saved, nullptr);

    const auto text = GetParam().make (*saved, savedText);
    // A layout that came out equal to the saved text would make the rest of the test prove
    // nothing.
    ASSERT_NE (text, savedText);
    writeBytes (file, text);
    handler->handleMainMenuResult (WymMainMenuHandler::initialiseId);

    juce::TextButton clicked;
    {
        const Watchdog watchdog (std::string ("loading the preset laid out as ") + GetParam().name);
        ASSERT_TRUE (handler->handleMenuCommand ("preset_right", clicked));
    }
    EXPECT_TRUE (log->alerts.empty());
    EXPECT_EQ (presetName(), "whole");
    const auto loaded = processor->createStateXml();
    // The order of attributes counts here, so even a file with reversed attributes must lead to a
    // state written in the usual order, and additions from the file must not appear in it.
    EXPECT_TRUE (loaded.isEquivalentTo (saved.get(), false));

    handler->onSaveAsFileChosen (file);
    EXPECT_TRUE (bytesOf (file) == savedText) << "saved again, the preset differs";
}

INSTANTIATE_TEST_SUITE_P (
    Presets, PresetLayoutTest,
    ::testing::Values (
        PresetLayout { "LineFeeds", [] (const juce::XmlElement& e, const std::string&) { return formatted (e, "\n", true); } },
        PresetLayout { "WithoutDeclaration", [] (const juce::XmlElement& e, const std::string&) { return formatted (e, "\r\n", false); } },
        PresetLayout { "OneLine", [] (const juce::XmlElement& e, const std::string&) { return formatted (e, nullptr, true); } },
        PresetLayout { "ByteOrderMark", [] (const juce::XmlElement&, const std::string& t) { return "\xef\xbb\xbf" + t; } },
        PresetLayout { "Comments", [] (const juce::XmlElement&, const std::string& t)
                       {
                           // Steps over the two characters of "?>", so the first comment lands
                           // between the declaration and the root element, the earliest place XML
                           // allows it.
                           const auto afterDeclaration = t.find ("?>") + 2;
                           return t.substr (0, afterDeclaration) + "\r\n<!-- shared by a friend -->" + t.substr (afterDeclaration)
                                  + "<!-- end -->\r\n";
                       } },
        PresetLayout { "AttributesInReverseOrder", [] (const juce::XmlElement& e, const std::string&)
                       { return formatted (*reversedAttributes (e), "\r\n", true); } },
        PresetLayout { "ExtraAttributesAndChildren", [] (const juce::XmlElement& e, const std::string&)
                       {
                           // Works on a copy because the saved element is still needed for the
                           // comparison. The indices below expect at least three children, the
                           // third with at least four of its own; getChildElement returns null
                           // beyond that.
                           juce::XmlElement more (e);
                           more.setAttribute ("added_later", "1");
                           more.getChildElement (0)->createNewChildElement ("future_part")->setAttribute ("a", "b");
                           more.getChildElement (2)->getChildElement (3)->setAttribute ("added_later", "0.5");
                           more.createNewChildElement ("future_child")->createNewChildElement ("inner");
                           return formatted (more, "\r\n", true);
                       } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace orvanta::test
