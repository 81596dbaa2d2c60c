/*
 * Checks how plugin settings pass between PluginSettingState and one XML file on disk. A typical
 * case puts a file in place, or leaves it absent, calls loadSettings and then compares both the
 * values in memory and the document read back. The fixture clears the settings folder around each
 * case, because all of them use the same path. Later cases cover merging with what is on disk, two
 * instances sharing the file, and a folder that cannot be written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

#include "common/TempHome.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/PluginSettingState.h"
#include "processor/WymXmlFile.h"

namespace
{
class SettingsFileTest : public ::testing::Test
{
protected:
    // Each case starts with no settings folder, so loadSettings meets a first start unless the
    // case writes a file itself.
    void SetUp() override
    {
        // The folders must lie inside the temporary home of the test main.
        const juce::File home (orvanta::test::temporaryHome());
        ASSERT_TRUE (home.isDirectory());
        ASSERT_TRUE (folder().isAChildOf (home)) << folder().getFullPathName();
        ASSERT_TRUE (PluginSettingState::getDefaultPresetFolder().isAChildOf (home));
        removeFolder();
    }

    void TearDown() override { removeFolder(); }

    static void removeFolder()
    {
        // The unwritable-folder case leaves mode 0555, under which an ordinary user cannot delete
        // the entries inside. The result is ignored because the folder is often absent.
        chmod (folder().getFullPathName().toRawUTF8(), 0755);
        folder().deleteRecursively();
        folder().deleteFile();
    }

    static juce::File folder() { return PluginSettingState::getSettingsFolder(); }
    static juce::File file() { return folder().getChildFile ("Orvanta.settings"); }

    // A failed ASSERT returns from this helper only; the calling test carries on.
    static void writeSettingsText (const juce::String& text)
    {
        ASSERT_TRUE (folder().createDirectory());
        ASSERT_TRUE (file().replaceWithText (text));
    }

    // Returns null after recording a failure. ASSERT is not possible here, as it needs a function
    // returning void.
    static std::unique_ptr<juce::XmlElement> readBack()
    {
        auto xml = WymXmlFile::read (file(), "ORVANTA");
        EXPECT_NE (xml, nullptr) << file().loadFileAsString();
        return xml;
    }

    // The exact attribute count makes anything left over from a replaced file fail. Numbers are
    // compared as text, so the written form is fixed too: "900", not "900.0".
    static void expectDefaultDocument()
    {
        const auto xml = readBack();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumAttributes(), 4);
        EXPECT_EQ (xml->getStringAttribute ("presetLocation"),
                   PluginSettingState::getDefaultPresetFolder().getFullPathName());
        EXPECT_EQ (xml->getStringAttribute ("window_width"), "900");
        EXPECT_EQ (xml->getStringAttribute ("window_height"), "468");
        EXPECT_EQ (xml->getStringAttribute ("openglonoff"), "0");
    }

    static void expectSize (const PluginSettingState& s, int width, int height)
    {
        EXPECT_EQ (s.getWindowSize().width, width);
        EXPECT_EQ (s.getWindowSize().height, height);
    }
};

TEST_F (SettingsFileTest, FirstStartCreatesFolderAndDefaultFile)
{
    ASSERT_FALSE (folder().exists());

    PluginSettingState s;
    s.loadSettings();

    ASSERT_TRUE (folder().isDirectory());
    expectDefaultDocument();
    // The path is spelled out here, because expectDefaultDocument compares with
    // getDefaultPresetFolder itself and would follow a changed default without noticing.
    EXPECT_EQ (s.presetFolderValue.toString(),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                   .getChildFile ("Tarnwick/Orvanta")
                   .getFullPathName());
    expectSize (s, 900, 468);
    EXPECT_FALSE (s.isOpenGlRendererOn());
    EXPECT_TRUE (file().loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST_F (SettingsFileTest, StoredValuesLoadAndAnUnchangedSaveWritesNothing)
{
    // This text has no XML header, while a file the plugin writes begins with one. Any rewrite
    // would therefore show in the final comparison, even with identical values.
    const juce::String text = "<ORVANTA presetLocation=\"/somewhere/presets\" window_width=\"1200\" "
                              "window_height=\"624\" openglonoff=\"1\"/>";
    writeSettingsText (text);

    PluginSettingState s;
    s.loadSettings();
    expectSize (s, 1200, 624);
    EXPECT_EQ (s.presetFolderValue.toString(), "/somewhere/presets");
    EXPECT_TRUE (s.isOpenGlRendererOn());

    s.saveSettings();
    EXPECT_EQ (file().loadFileAsString(), text);
}

// A stored height of 600 beside width 900 loads as 468. The sizes the tests expect keep the ratio
// 468 / 900 = 0.52, so 1000 goes with 520 and 1200 with 624.
TEST_F (SettingsFileTest, OnlyAWidthChangeIsTaken)
{
    writeSettingsText ("<ORVANTA presetLocation=\"/p\" window_width=\"900\" window_height=\"600\" openglonoff=\"0\"/>");
    PluginSettingState s;
    s.loadSettings();
    expectSize (s, 900, 468);

    s.setWindowSize (900, 700); // same width: nothing happens
    expectSize (s, 900, 468);

    s.setWindowSize (1000, 520);
    expectSize (s, 1000, 520);
    // No saveSettings call comes before this: setWindowSize has to write the file itself when the
    // width changes.
    const auto xml = readBack();
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1000);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 520);
}

// An empty optional leaves the attribute out altogether, which is a different case from an
// attribute holding empty text.
struct DamagedSize
{
    const char* name;
    std::optional<const char*> width;
    std::optional<const char*> height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamagedSize; otherwise failures show raw bytes.
void PrintTo (const DamagedSize& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used because TestWithParam would bring in a second ::testing::Test base
// beside the one from the fixture.
class DamagedWindowSize : public SettingsFileTest, public ::testing::WithParamInterface<DamagedSize>
{
};

TEST_P (DamagedWindowSize, LoadsAsDefaultAndIsRewritten)
{
    const auto& c = GetParam();
    juce::XmlElement xml ("ORVANTA");
    xml.setAttribute ("presetLocation", "/my/presets");
    if (c.width)
        xml.setAttribute ("window_width", *c.width);
    if (c.height)
        xml.setAttribute ("window_height", *c.height);
    xml.setAttribute ("openglonoff", "0");
    ASSERT_TRUE (folder().createDirectory());
    // Writing through WymXmlFile keeps the document well formed, so that only the size values are
    // at fault.
    ASSERT_TRUE (WymXmlFile::write (xml, file()));

    PluginSettingState s;
    s.loadSettings();
    expectSize (s, 900, 468);

    // The repair must reach the disk during loadSettings, as nothing else saves here. It is
    // confined to the size: the preset folder survives, whereas DamagedFile expects everything to
    // be replaced.
    const auto back = readBack();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("window_width"), "900");
    EXPECT_EQ (back->getStringAttribute ("window_height"), "468");
    EXPECT_EQ (back->getStringAttribute ("presetLocation"), "/my/presets");
}

// One bad side discards both: width 1200 with height 0 loads as 900 by 468. In the two cases
// beyond the maximum only the named side is too large. The overflowing width has twenty digits,
// more than a 64-bit integer can hold.
INSTANTIATE_TEST_SUITE_P (
    Settings, DamagedWindowSize,
    ::testing::Values (DamagedSize { "width zero", "0", "468" },
                       DamagedSize { "negative width", "-5", "468" },
                       DamagedSize { "width not a number", "abc", "468" },
                       DamagedSize { "width with trailing text", "1200px", "624" },
                       DamagedSize { "empty width", "", "468" },
                       DamagedSize { "missing width", std::nullopt, "468" },
                       DamagedSize { "missing height", "1200", std::nullopt },
                       DamagedSize { "height zero", "1200", "0" },
                       DamagedSize { "huge width", "100000", "468" },
                       DamagedSize { "width beyond the editor maximum", "9009", "4680" },
                       DamagedSize { "height beyond the editor maximum", "9000", "4689" },
                       DamagedSize { "overflowing width", "99999999999999999999", "468" }));

class DamagedFile : public SettingsFileTest, public ::testing::WithParamInterface<const char*>
{
};

// Even readable parts such as the folder "/p" are dropped, since a document that is cut off or has
// a foreign root is not used in part.
TEST_P (DamagedFile, IsReplacedByTheDefaults)
{
    writeSettingsText (GetParam());

    PluginSettingState s;
    s.loadSettings();

    expectDefaultDocument();
    expectSize (s, 900, 468);
    EXPECT_EQ (s.presetFolderValue.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
}

// The texts are an empty file, no XML at all, a document cut inside an attribute value, and a
// well-formed one with another root name.
INSTANTIATE_TEST_SUITE_P (Settings, DamagedFile,
                          ::testing::Values ("", "garbage that is not XML",
                                             "<ORVANTA presetLocation=\"/p\" window_width=\"12",
                                             "<OTHERPLUGIN presetLocation=\"/p\" window_width=\"1200\"/>"));

TEST_F (SettingsFileTest, HandAddedAttributeSurvivesASave)
{
    writeSettingsText ("<ORVANTA presetLocation=\"/p\" window_width=\"900\" window_height=\"468\" "
                       "openglonoff=\"0\" myNote=\"keep me\"/>");
    PluginSettingState s;
    s.loadSettings();
    // This saves. The unknown attribute only survives if the save changes the document found on
    // disk instead of composing a new one.
    s.setWindowSize (1100, 572);

    const auto xml = readBack();
    EXPECT_EQ (xml->getStringAttribute ("myNote"), "keep me");
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1100);
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), "/p");
}

TEST_F (SettingsFileTest, TwoInstancesSavingDifferentFieldsBothKeepTheirChange)
{
    // Both load before either changes anything, so each holds values that are out of date once the
    // other has saved. A save may write only what its own instance changed.
    PluginSettingState first, second;
    first.loadSettings();
    second.loadSettings();

    const auto chosen = juce::File (orvanta::test::temporaryHome()).getChildFile ("chosen presets");
    first.onPresetFolderChosen (chosen); // saves
    second.setWindowSize (1200, 624);    // saves, must not restore the old folder
    first.saveSettings();                // as when the first is deleted: must not restore the old size
    second.saveSettings();

    const auto xml = readBack();
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), chosen.getFullPathName());
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1200);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 624);
}

TEST_F (SettingsFileTest, SaveAfterTheFileVanishedKeepsThisInstancesValues)
{
    PluginSettingState s;
    s.loadSettings();
    s.onPresetFolderChosen (juce::File ("/chosen/folder"));
    s.setWindowSize (1000, 520);

    ASSERT_TRUE (file().deleteFile());
    // Nothing has changed since the last save, yet the file must be written again, and with no
    // document to merge into, the values have to come from memory.
    s.saveSettings();

    const auto xml = readBack();
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), "/chosen/folder");
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1000);
    EXPECT_EQ (s.presetFolderValue.toString(), "/chosen/folder");
}

TEST_F (SettingsFileTest, CancelledFolderChoiceChangesNothing)
{
    PluginSettingState s;
    s.loadSettings();
    const auto before = file().loadFileAsString();
    // An empty juce::File stands for a dialog closed without a choice.
    s.onPresetFolderChosen (juce::File());
    EXPECT_EQ (s.presetFolderValue.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (file().loadFileAsString(), before);
}

// The settings folder cannot be written: a read-only folder (effective for
// ordinary users) and a plain file standing where the folder belongs
// (effective for every user). The processor is still created, with defaults.
TEST_F (SettingsFileTest, UnwritableFolderDoesNotStopConstruction)
{
    for (const bool blockedByFile : { false, true })
    {
        // The first pass leaves a read-only directory at this path, which must go before a plain
        // file can take its place.
        removeFolder();
        if (blockedByFile)
        {
            ASSERT_TRUE (folder().getParentDirectory().createDirectory());
            ASSERT_TRUE (folder().replaceWithText ("not a folder"));
        }
        else
        {
            ASSERT_TRUE (folder().createDirectory());
            ASSERT_EQ (chmod (folder().getFullPathName().toRawUTF8(), 0555), 0);
        }

        auto processor = std::make_unique<OrvantaAudioProcessor>();
        EXPECT_EQ (processor->getWindowSize().width, 900);
        EXPECT_EQ (processor->getWindowSize().height, 468);
        EXPECT_EQ (processor->presetFolderValue.toString(),
                   PluginSettingState::getDefaultPresetFolder().getFullPathName());
        processor->setWindowSize (1000, 520); // tries to save; must not fail hard
        // The size holds in memory although it could not be stored.
        EXPECT_EQ (processor->getWindowSize().width, 1000);
        // Destroying the processor before the last check includes whatever its destructor does
        // with the settings.
        processor.reset();

        if (blockedByFile)
            EXPECT_EQ (folder().loadFileAsString(), "not a folder");
    }
}
} // namespace
