// Every typeface the editor draws with fits the framework's typeface cache:
// drawing every view a second time creates no typeface, and every font asks
// for one of the program's own typeface names; and no view makes the
// framework list the fonts installed on the machine.

#include "EditorTestSupport.h"

#include "gui/editor/Orvanta_ModPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "gui/lookandfeel/Orvanta_Resources.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

using namespace orvanta::test;

namespace
{
// The editor's default look-and-feel, counting the typefaces the framework
// asks it for (the framework asks only on a miss of its typeface cache).
class CountingLookAndFeel : public WymCLAF_Main
{
public:
    CountingLookAndFeel() { applyEditorColours(); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        ++requests;
        faces.insert ({ font.getTypefaceName().toStdString(), font.getTypefaceStyle().toStdString() });
        return WymCLAF_Main::getTypefaceForFont (font);
    }

    int requests = 0;
    std::set<std::pair<std::string, std::string>> faces;
};

// Draws the popup menu of each combo box as its look-and-feel draws it.
void drawComboPopups (juce::Component& root, juce::Graphics& g)
{
    for (auto* combo : allDescendants (root))
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (combo); box != nullptr && box->getNumItems() > 0)
        {
            auto& laf = box->getLookAndFeel();
            laf.drawPopupMenuItem (g, { 0, 0, 120, 20 }, false, true, true, false, false,
                                   box->getItemText (0), {}, nullptr, nullptr);
        }
    }
}

// Every view of the editor, at both standard sizes: the five engine pages
// with step record off and on, the three kinds of modulation generator,
// the MIDI-key window and the custom scale; then the main menu, a value
// bubble and an alert box.
void drawEveryView (OrvantaAudioProcessorEditor& editor, SeqPanelProcessor& host)
{
    auto& gui = *editor.getGuiMain();
    auto& setting = *gui.getSettingPanelMain();

    for (auto size : { juce::Point<int> (900, 468), juce::Point<int> (1126, 586) })
    {
        editor.setSize (size.x, size.y);

        for (int page = 0; page < 5; ++page)
        {
            for (bool stepRecord : { false, true })
            {
                host.setFromHost ("seqtype", static_cast<float> (page));
                gui.timerCallback();
                gui.getSeqPanelMain()->handleUpdateNowIfNeeded();
                host.setFromHost ("midi_steprec", stepRecord ? 1.0f : 0.0f);
                host.setFromHost ("mod_typemenu1", static_cast<float> (page % 3));
                host.setFromHost ("mod_typemenu2", static_cast<float> ((page + 1) % 3));
                editor.resized();
                pumpUpdates();
                renderComponent (editor);
            }
        }

        setting.getPatternChainnerMidiKey()->getWindowSwitch().triggerClick();
        host.setFromHost ("customscale_onoff", 1.0f);
        pumpUpdates();
        renderComponent (editor);
        setting.getPatternChainnerMidiKey()->getWindowSwitch().triggerClick();
        host.setFromHost ("customscale_onoff", 0.0f);
        pumpUpdates();
    }

    renderDrawing (200, 100, [&] (juce::Graphics& g)
    {
        auto& main = juce::LookAndFeel::getDefaultLookAndFeel();
        main.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, true, false, false, "Save as...", {}, nullptr, nullptr);
        main.drawPopupMenuSectionHeader (g, { 0, 0, 200, 24 }, "Presets");
        drawComboPopups (editor, g);

        juce::Slider slider;
        slider.setSize (40, 40);
        g.setFont (main.getSliderPopupFont (slider));
        g.drawText ("1/16", 0, 0, 40, 20, juce::Justification::centred);
    });

    ensureScreenForLayout();
    std::unique_ptr<juce::Component> alert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        {}, "Preset folder not found", "OK", {}, {}, juce::MessageBoxIconType::QuestionIcon, 1, nullptr));
    renderComponent (*alert);
}

// The names fonts may ask for: the program's own, and the framework's
// placeholder of fonts that name none.
std::set<std::string> knownTypefaceNames()
{
    std::set<std::string> names { Orvanta_Typeface::robotSemiBold, juce::Font::getDefaultSansSerifFontName().toStdString(),
                                  juce::Font::getDefaultSerifFontName().toStdString(),
                                  juce::Font::getDefaultMonospacedFontName().toStdString() };
    for (const auto& entry : Orvanta_Resources::typefaceTable())
        names.insert (entry.typefaceName);
    return names;
}
} // namespace

TEST_F (EditorTest, EveryFaceTheEditorDrawsFitsTheTypefaceCache)
{
    CountingLookAndFeel counting;
    juce::Desktop::getInstance().setDefaultLookAndFeel (&counting);
    juce::Typeface::clearTypefaceCache();

    {
        auto editor = openEditor();
        drawEveryView (*editor, *this);

        juce::StringArray drawn;
        for (const auto& [name, style] : counting.faces)
            drawn.add (juce::String (name) + " / " + style);

        const auto known = knownTypefaceNames();
        for (const auto& face : counting.faces)
            EXPECT_EQ (known.count (face.first), 1u) << "a typeface name that is no constant: " << face.first;

        EXPECT_LE (static_cast<int> (counting.faces.size()), Orvanta_Typeface::typefaceCacheSize)
            << drawn.joinIntoString ("\n");

        // Everything is in the cache now: drawing it all again makes no typeface.
        counting.requests = 0;
        drawEveryView (*editor, *this);
        EXPECT_EQ (counting.requests, 0) << drawn.joinIntoString ("\n");
    }

    juce::Desktop::getInstance().setDefaultLookAndFeel (&defaultLookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
}

// The cache holds every name the program may use in every style at once:
// asking for all of them a second time makes no typeface.
TEST_F (EditorTest, TypefaceCacheHoldsEveryNameInEveryStyle)
{
    CountingLookAndFeel counting;
    juce::Desktop::getInstance().setDefaultLookAndFeel (&counting);
    juce::Typeface::clearTypefaceCache();

    const auto names = knownTypefaceNames();
    ASSERT_EQ (static_cast<int> (names.size()), Orvanta_Typeface::numTypefaceNames);
    const int styles[] = { juce::Font::plain, juce::Font::bold, juce::Font::italic, juce::Font::bold | juce::Font::italic };

    const auto askForEveryFace = [&]
    {
        for (const auto& name : names)
            for (auto style : styles)
                ASSERT_NE (juce::Font (name, 12.0f, style).getTypefacePtr(), nullptr);
    };

    askForEveryFace();
    EXPECT_EQ (static_cast<int> (counting.faces.size()), Orvanta_Typeface::typefaceCacheSize);
    counting.requests = 0;
    askForEveryFace();
    EXPECT_EQ (counting.requests, 0);

    juce::Desktop::getInstance().setDefaultLookAndFeel (&defaultLookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
}

// The embedded typefaces outlive the editors: a window opened after the last
// one closed draws with the very typefaces the first one made.
TEST (EditorTypefaces, OutliveTheLastEditor)
{
    const auto typefaceOf = [] (const char* name)
    {
        Orvanta_DefaultLookAndFeel holder; // one editor's
        return juce::Font (name, 14.0f, juce::Font::bold).getTypefacePtr();
    };

    for (const auto& entry : Orvanta_Resources::typefaceTable())
    {
        const auto first = typefaceOf (entry.typefaceName);
        const auto second = typefaceOf (entry.typefaceName);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first, second) << entry.typefaceName;
        EXPECT_EQ (Orvanta_Resources::keptTypeface (entry), first) << entry.typefaceName;
    }
}

// Opening the editor and drawing every view of it, its menus, bubble and
// alert included, never makes the framework build its list of installed
// fonts (on Linux that list opens every font file of the machine's and the
// user's font folders, the first time anything asks for it). The list reads
// the folders that JUCE_FONT_PATH names when it is built: the editor runs
// with it naming a folder that holds one font, and the font names asked for
// afterwards, with it naming a folder that holds another, tell which folder
// the list was built from. In a process of its own (a death test re-runs
// this test alone), where nothing has built the list before.
TEST_F (EditorTest, NoViewMakesTheFrameworkListTheInstalledFonts)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            const auto& table = Orvanta_Resources::typefaceTable();
            const auto folderWith = [] (const Orvanta_Resources::EmbeddedFont& font, const char* name)
            {
                const auto folder = juce::File::createTempFile ("fonts");
                folder.createDirectory();
                folder.getChildFile (juce::String (name) + ".ttf").replaceWithData (font.data, font.size);
                return folder.getFullPathName();
            };
            const auto duringEditor = folderWith (table[6], "during");
            const auto afterEditor = folderWith (table[1], "after");

            setenv ("JUCE_FONT_PATH", duringEditor.toRawUTF8(), 1);
            {
                auto editor = openEditor();
                drawEveryView (*editor, *this);
            }

            setenv ("JUCE_FONT_PATH", afterEditor.toRawUTF8(), 1);
            const auto names = juce::Font::findAllTypefaceNames();
            const bool builtAfterwards = names.contains (Orvanta_Resources::createTypeface (table[1])->getName())
                                         && ! names.contains (Orvanta_Resources::createTypeface (table[6])->getName());
            std::fprintf (stderr, "installed fonts listed: %s\n", names.joinIntoString (", ").toRawUTF8());
            std::fflush (stderr);
            std::_Exit (builtAfterwards ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
