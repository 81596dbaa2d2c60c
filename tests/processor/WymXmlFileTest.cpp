/*
 * Exercises WymXmlFile on real files: the layout it writes, how a write replaces an existing
 * target, and which contents a read refuses. The fixture gives each test an empty folder of its
 * own, so counting directory entries is enough to prove that no temporary file was left behind.
 * Most tests write or plant a doc.xml there, then look at raw bytes, at the parsed result or at
 * the folder listing. The failure test changes process-wide limits, which have to be put back
 * before anything else writes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "common/TempHome.h"
#include "processor/WymXmlFile.h"

namespace
{
class WymXmlFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Deleting first clears what an interrupted earlier run may have left, since the tests
        // count entries and expect doc.xml to be absent at the start.
        folder = juce::File (orvanta::test::temporaryHome()).getChildFile ("xmlfile");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

juce::XmlElement sampleDocument (int attributes)
{
    juce::XmlElement e ("ORVANTA");
    for (int i = 0; i < attributes; ++i)
        e.setAttribute ("attribute_number_" + juce::String (i), "value " + juce::String (i));
    return e;
}

TEST_F (WymXmlFileTest, DeclarationCrLfAndWrapAt60)
{
    const auto file = folder.getChildFile ("doc.xml");
    // Each attribute takes 29 characters with its leading space, so two make 58 and the third
    // passes 60. That is why the break is expected between numbers 2 and 3. The nine spaces of the
    // continuation line up with the first attribute after "<ORVANTA ".
    ASSERT_TRUE (WymXmlFile::write (sampleDocument (6), file));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ORVANTA ")) << text;
    // Every line feed belongs to a "\r\n".
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    // With the pairs removed, a carriage return still present would be one without its line feed.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);
    // Attributes that would run past column 60 continue on an indented line.
    EXPECT_TRUE (text.contains ("\"value 2\"\r\n         attribute_number_3=")) << text;

    // Short documents stay on one line.
    ASSERT_TRUE (WymXmlFile::write (sampleDocument (1), file));
    // JUCE appends the loaded data to the block, so it now holds both documents. Only the end of
    // the text is compared for that reason.
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_TRUE (bytes.toString().endsWith ("<ORVANTA attribute_number_0=\"value 0\"/>\r\n")) << bytes.toString();
}

TEST_F (WymXmlFileTest, WriteReplacesAndLeavesNoTemporaryFile)
{
    const auto file = folder.getChildFile ("doc.xml");
    ASSERT_TRUE (file.replaceWithText ("old content"));
    ASSERT_TRUE (WymXmlFile::write (sampleDocument (2), file));

    // The second argument is the root tag the caller expects. Finding the new attribute shows that
    // the old content was replaced, not kept or mixed in.
    const auto parsed = WymXmlFile::read (file, "ORVANTA");
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("attribute_number_1"), "value 1");

    const auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    const auto all = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ (entries.size(), 1);
    EXPECT_EQ (all.size(), 1); // hidden temporary files included
}

// The temporary file of a write never carries the target's extension, so a
// listing by extension (the preset menu, where hidden files count too, and
// Windows, where a leading dot hides nothing) never shows it.
TEST_F (WymXmlFileTest, TemporaryFileNeverCarriesTheTargetsExtension)
{
    // The names cover a plain extension, upper case, a doubled extension, where removing one would
    // leave another, and no extension.
    for (const char* name : { "a.wympreset", "A.WYMPRESET", "x.wympreset.wympreset", "plain" })
    {
        const auto target = folder.getChildFile (name);
        const auto temporary = WymXmlFile::temporaryFileFor (target);
        EXPECT_EQ (temporary.getParentDirectory(), folder) << name;
        // The true makes the match ignore case, so a temporary name ending in .WYMPRESET would
        // fail as well.
        EXPECT_FALSE (temporary.getFileName().matchesWildcard ("*.wympreset", true)) << temporary.getFileName();
        EXPECT_TRUE (temporary.getFileName().endsWith (".tmp")) << temporary.getFileName();
        EXPECT_TRUE (temporary.getFileName().startsWithChar ('.')) << temporary.getFileName();
        EXPECT_NE (temporary, WymXmlFile::temporaryFileFor (target)) << "two writes, two names";
    }
}

TEST_F (WymXmlFileTest, FailedWriteKeepsTheOldFile)
{
    const auto file = folder.getChildFile ("doc.xml");
    ASSERT_TRUE (file.replaceWithText ("<ORVANTA old=\"1\"/>"));

    // Limit the size of files this process may write, so the write fails
    // half-way (works for every user, root included).
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the code under test can handle.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again afterwards.
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const bool written = WymXmlFile::write (sampleDocument (40), file);

    // Restored before the checks, because the limit holds for the whole process and would also hit
    // test output redirected to a file.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), "<ORVANTA old=\"1\"/>");
    // One entry means that the half-written temporary file was removed after the failure.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST_F (WymXmlFileTest, WriteIntoAMissingFolderFails)
{
    const auto file = folder.getChildFile ("missing").getChildFile ("doc.xml");
    EXPECT_FALSE (WymXmlFile::write (sampleDocument (1), file));
    EXPECT_FALSE (file.exists());
}

TEST_F (WymXmlFileTest, ReadRejectsMissingEmptyBrokenAndForeignFiles)
{
    const auto file = folder.getChildFile ("doc.xml");
    EXPECT_EQ (WymXmlFile::read (file), nullptr);

    // Empty and blank files, documents cut off at various points, and mismatched tags. The last
    // one is well-formed but has text inside an element, which is refused too.
    for (const auto* content : { "", "   ", "<ORVANTA", "<ORVANTA a=\"1\" b=\"2", "not xml at all",
                                 "<ORVANTA a=\"1\"></OTHER>", "<ORVANTA><child a=\"1\"/>",
                                 "<ORVANTA><child a=\"1\"/></ORV", "<?xml version=\"1.0\"?>\n<ORVANTA>text</ORVANTA>\n\n" })
    {
        ASSERT_TRUE (file.replaceWithText (content));
        EXPECT_EQ (WymXmlFile::read (file), nullptr) << content;
    }

    // White space between tags and after the root is accepted, in contrast to the text in the list
    // above.
    for (const auto* content : { "<ORVANTA/>", "<ORVANTA a=\"1\"/>\r\n", "<ORVANTA><child a=\"1\"/></ORVANTA>",
                                 "<?xml version=\"1.0\"?>\n<ORVANTA> \r\n</ORVANTA>\n\n" })
    {
        ASSERT_TRUE (file.replaceWithText (content));
        EXPECT_NE (WymXmlFile::read (file, "ORVANTA"), nullptr) << content;
    }

    ASSERT_TRUE (file.replaceWithText ("<OTHER a=\"1\"/>"));
    EXPECT_EQ (WymXmlFile::read (file, "ORVANTA"), nullptr);
    EXPECT_NE (WymXmlFile::read (file), nullptr);
}
// Text that is not valid UTF-8 once sent the framework's parser into an
// endless loop (a damaged settings file found by fuzzing); deep nesting
// would run its recursion out of stack. Both are refused before parsing.
TEST_F (WymXmlFileTest, ReadRefusesInvalidUtf8AndDeepNestingWithoutParsingThem)
{
    const char damagedSettings[] =
        "<OTHER wizdow_width=\"1000\"2window_height=\"520\"><ORVANTA window_<w>//OT<?xml "
        "v<OTHER window_width=ersion=\"1.0\"0enc$oding=\"UTF-HER>8\"?>\xff\x9f\r\n<OR"
        "VANTA p\x9f\x9f\x9f\x9f\x9f\x9f";
    const auto file = folder.getChildFile ("damaged.settings");
    // The size leaves out the terminating zero of the literal. Writing raw data keeps the invalid
    // bytes exactly as given.
    ASSERT_TRUE (file.replaceWithData (damagedSettings, sizeof (damagedSettings) - 1));
    EXPECT_EQ (WymXmlFile::read (file, "ORVANTA"), nullptr);
    EXPECT_EQ (WymXmlFile::read (file), nullptr);

    // The same with a zero byte after a stray continuation byte.
    const char damagedWithZero[] =
        "<OTHER wizdow_width=\"1000\"2window_height=\"520\"><ORVANTA window_<w>//OT<?xmlc"
        "n v<OTHER window_width=ersiof=\"1.0\"0enc$oding=\"UTF-HER>8\"?>\xa1\x00\x00\x00\xff"
        "\x9f\r\n<ORVANTA p\x9f\x9f\x9f\x9f" "ding=\"UTF-HER>\x9f\x9f";
    // The array size is used because a string length would stop at the first embedded zero.
    ASSERT_TRUE (file.replaceWithData (damagedWithZero, sizeof (damagedWithZero) - 1));
    EXPECT_EQ (WymXmlFile::read (file, "ORVANTA"), nullptr);

    juce::String deep;
    for (int i = 0; i < 2000; ++i)
        deep << "<a>";
    // Together with the root this opens 2001 levels.
    ASSERT_TRUE (file.replaceWithText ("<ORVANTA>" + deep + "</ORVANTA>"));
    EXPECT_EQ (WymXmlFile::read (file, "ORVANTA"), nullptr);

    ASSERT_TRUE (file.replaceWithText ("<ORVANTA window_width=\"1000\" window_height=\"520\"/>"));
    EXPECT_NE (WymXmlFile::read (file, "ORVANTA"), nullptr);
}
} // namespace
