/*
 * Tests the area that swaps between a pattern chainer window and a MIDI key window. Parameters are
 * changed as a host would change them and read back from the controls, or controls are operated
 * and the parameters read. The running chain's position takes another path: a juce::Value shared
 * between fixture and area. Value changes and triggered clicks are delivered asynchronously, so
 * the tests pump updates before they check the result.
 */
#include "PanelTestSupport.h"

#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "common/RepaintRecorder.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

#include <vector>

using namespace orvanta::test;

namespace
{
// Carries out the pattern commands by component ID, as the editor does.
struct PatternCommands : public juce::Button::Listener
{
    explicit PatternCommands (OrvantaAudioProcessor& p) : processor (p) {}

    void buttonClicked (juce::Button* b) override
    {
        // Each click is recorded, even one with an unhandled ID, so a test can check the exact
        // sequence that arrived.
        ids.add (b->getComponentID());
        if (b->getComponentID() == "copy_pattern")
            processor.copyOrPastePattern (0);
        else if (b->getComponentID() == "paste_pattern")
            processor.copyOrPastePattern (1);
    }

    OrvantaAudioProcessor& processor;
    juce::StringArray ids;
};

// Builds a fresh area for each test, with the chain at position 0 and the undo history emptied
// once the pending start-up updates have run.
class PatternChainnerTest : public SeqPanelTest
{
protected:
    PatternChainnerTest()
    {
        area = std::make_unique<Orvanta_SettingPanel_PatternChainnerMidiKey> (state(), &commands, chainPosition);
        area->setBounds (0, 0, 381, 94);
        pumpUpdates();
        clearUndo();
    }

    // The area goes first, while the listener, the chain position and the base class's processor
    // it was built on still exist.
    ~PatternChainnerTest() override { area.reset(); }

    WymPatternChainnerPanel& chainer() { return *area->getPatternChainnerPanel(); }
    WymPatternChainnerUnit& unit() { return chainer().getChainUnit(); }

    std::vector<int> litPatterns() { return litButtons (chainer().getPatternButtons()); }

    // The windows of an area that are visible and enabled ("pattern",
    // "midi"), and any that is only one of the two (the name with "?").
    static juce::StringArray shownWindows (Orvanta_SettingPanel_PatternChainnerMidiKey& a)
    {
        juce::StringArray shown;
        // A window with just one of the two flags is listed as "pattern?" or "midi?", so comparing
        // with the plain name fails. A window with neither is left out.
        auto add = [&shown] (juce::Component& window, const juce::String& name)
        {
            if (window.isVisible() && window.isEnabled())
                shown.add (name);
            else if (window.isVisible() || window.isEnabled())
                shown.add (name + "?");
        };
        add (*a.getPatternChainnerPanel(), "pattern");
        add (*a.getMidiKeyPanel(), "midi");
        return shown;
    }

    // Pixels of the current-step colour in highlight cell i.
    int highlightPixels (int cell)
    {
        auto image = renderComponent (unit());
        // The highlight is translucent (0xE6 of 0xFF, about 90%), so the rendered image holds its
        // blend with the background. That blend is the colour to count.
        const auto current = Orvanta_Palette::patternColour().brighter (0.1f).withAlpha ((juce::uint8) 0xE6);
        const auto opaque = Orvanta_Palette::backgroundColour().overlaidWith (current);
        return countPixelsNear (image, unit().getHighlightCell (cell), opaque, 12);
    }

    PatternCommands commands { *processor };
    juce::Value chainPosition { juce::var (0) };
    // Declared after commands and chainPosition, because members are destroyed in reverse order
    // and the area uses both.
    std::unique_ptr<Orvanta_SettingPanel_PatternChainnerMidiKey> area;
};
} // namespace

TEST_F (PatternChainnerTest, ChainStepsDimBeyondTheChainerSize)
{
    // The size parameter is a zero-based index: 3.0 shows "Size 4" and leaves four steps at full
    // strength.
    struct Case
    {
        float size;
        const char* menuText;
        int fullSteps;
    };

    // The order makes the chain grow, shrink and grow again (4, 16, 1, 8), so steps have to
    // brighten as well as dim.
    for (const auto& c : { Case { 3.0f, "Size 4", 4 }, Case { 15.0f, "Size 16", 16 }, Case { 0.0f, "Size 1", 1 },
                           Case { 7.0f, "Size 8", 8 } })
    {
        setFromHost ("chainer_size", c.size);
        pumpUpdates();
        EXPECT_EQ (chainer().getSizeMenu().getText(), c.menuText);

        for (int i = 0; i < 16; ++i)
        {
            // With "Size 4", steps 0 to 3 have alpha 1.0 and steps 4 to 15 have 0.4. Dimming is
            // only visual: the menus past the end must stay enabled.
            const float expected = i < c.fullSteps ? 1.0f : 0.4f;
            EXPECT_FLOAT_EQ (unit().getStepLabel (i).getAlpha(), expected) << c.menuText << " step " << i + 1;
            EXPECT_FLOAT_EQ (unit().getStepMenu (i).getAlpha(), expected) << c.menuText << " step " << i + 1;
            EXPECT_TRUE (unit().getStepMenu (i).isEnabled());
        }
    }

    // Choosing in the menu writes the size and dims the same way.
    chainer().getSizeMenu().setSelectedItemIndex (1, juce::sendNotificationSync);
    // Index 1 means two steps, so menu 1 is the last bright one and menu 2, bright at size 8 just
    // before, is now dim.
    EXPECT_FLOAT_EQ (valueOf ("chainer_size"), 1.0f);
    EXPECT_FLOAT_EQ (unit().getStepMenu (1).getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (unit().getStepMenu (2).getAlpha(), 0.4f);
}

TEST_F (PatternChainnerTest, WindowSwitchShowsOneWindowAndDisablesTheOther)
{
    auto& midiWindow = *area->getMidiKeyPanel();
    EXPECT_FALSE (area->getWindowSwitch().getToggleState());
    EXPECT_EQ (shownWindows (*area), juce::StringArray ("pattern"));

    // A trigger mode loaded while the MIDI window is hidden is lit when it is shown.
    setFromHost ("miditrig_mode", 2.0f);
    pumpUpdates();

    area->getWindowSwitch().triggerClick();
    pumpUpdates();
    EXPECT_EQ (shownWindows (*area), juce::StringArray ("midi"));
    EXPECT_TRUE (midiWindow.getTriggerModeSelector().getButton (2)->getToggleState());
    EXPECT_FALSE (midiWindow.getTriggerModeSelector().getButton (0)->getToggleState());

    writePng (renderComponent (*area), "pattern-area-midi-window", 2);

    // A pattern recalled while the chainer window is hidden is lit when it is shown.
    setFromHost ("pattern_snapshot", 4.0f);
    pumpUpdates();
    area->getWindowSwitch().triggerClick();
    pumpUpdates();
    EXPECT_EQ (shownWindows (*area), juce::StringArray ("pattern"));
    EXPECT_EQ (litPatterns(), std::vector<int> { 4 });

    // Every new area starts on the pattern window.
    area->getWindowSwitch().triggerClick();
    pumpUpdates();
    // The first area is left on its MIDI window and shares its state and chain position with this
    // one, so the window choice must not travel through either.
    Orvanta_SettingPanel_PatternChainnerMidiKey reopened (state(), nullptr, chainPosition);
    EXPECT_EQ (shownWindows (reopened), juce::StringArray ("pattern"));
}

// A chainer built while the chain runs shows where it is, not cell 0 until
// the next step.
TEST_F (PatternChainnerTest, AChainerBuiltWhileTheChainRunsShowsItsPosition)
{
    chainPosition = 7;
    // Without this reset the new area would be built before the assignment destroyed the old one,
    // and both would exist for a moment.
    area.reset();
    area = std::make_unique<Orvanta_SettingPanel_PatternChainnerMidiKey> (state(), &commands, chainPosition);
    area->setBounds (0, 0, 381, 94);
    pumpUpdates();
    // A juce::Value notifies only on changes, and none follows the construction, so the new
    // chainer has to read the position itself.
    EXPECT_EQ (unit().getShownPosition(), 7);
}

TEST_F (PatternChainnerTest, ChainPositionHighlightsItsCellOnly)
{
    writePng (renderComponent (*area), "pattern-area-chainer-window", 2);
    // Finding pixels here shows that the colour match works, which gives the later checks for zero
    // their meaning.
    EXPECT_GT (highlightPixels (0), 0);

    chainPosition = 5;
    pumpUpdates();
    EXPECT_EQ (unit().getShownPosition(), 5);
    EXPECT_GT (highlightPixels (5), 0);
    EXPECT_EQ (highlightPixels (0), 0);

    // Positions on either side of cells 0 to 15 must light nothing, rather than being clamped to
    // the first or last cell.
    for (int outside : { -1, 99 })
    {
        chainPosition = outside;
        pumpUpdates();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (highlightPixels (i), 0) << outside << " cell " << i;
    }

    // Also followed while the window is hidden.
    area->getWindowSwitch().triggerClick();
    chainPosition = 9;
    pumpUpdates();
    EXPECT_EQ (unit().getShownPosition(), 9);
}

// A new chain position repaints the cell lit before and the cell lit now,
// nothing else; positions outside the sixteen cells repaint only the cell
// that goes dark.
TEST_F (PatternChainnerTest, AChainStepChangeRepaintsOnlyTheCellsThatChange)
{
    // JUCE drops repaint requests on an invisible component, so the area must be visible for any
    // to be recorded.
    area->setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (*area);
    // The recorder sits on the area, so cell bounds are converted from the unit's coordinates to
    // the area's.
    const auto cell = [this] (int i) { return area->getLocalArea (&unit(), unit().getHighlightCell (i)); };
    using Areas = std::vector<juce::Rectangle<int>>;

    // Each move starts where the previous one ended, the first from position 0, so the rows cannot
    // be reordered. Going from -1 to 99 changes no cell. The comparison is ordered too: the cell
    // going dark comes before the one lighting up.
    const struct { int position; Areas repainted; } moves[] = {
        { 5, { cell (0), cell (5) } },
        { 6, { cell (5), cell (6) } },
        { -1, { cell (6) } },
        { 99, {} },
        { 3, { cell (3) } },
    };

    for (const auto& move : moves)
    {
        recorder.resetCounts();
        chainPosition = move.position;
        pumpUpdates();
        EXPECT_EQ (recorder.requestedAreas, move.repainted) << move.position;
    }
}

TEST_F (PatternChainnerTest, PatternButtonsFollowTheHostAndWriteOnlyNewChoices)
{
    // Buttons are labelled from 1 but indexed from 0, so parameter value 2 lights the button
    // marked "3".
    EXPECT_EQ (chainer().getPatternButtons().getButton (2)->getButtonText(), "3");
    expectRowFollowsTheHostAndWritesOnlyNewChoices (*this, chainer().getPatternButtons(), "pattern_snapshot", 2, 6);
}

TEST_F (PatternChainnerTest, MenusWriteTheirItemIndex)
{
    // Three numberings meet here: menu 15 belongs to chainer_step16, and id 12 is item index 11,
    // which is the value written.
    unit().getStepMenu (15).setSelectedId (12, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("chainer_step16"), 11.0f);

    chainer().getSpeedMenu().setSelectedItemIndex (3, juce::sendNotificationSync);
    // An entry showing only dashes still takes up an index, so picking it writes 3.0 like any
    // other item.
    EXPECT_EQ (chainer().getSpeedMenu().getText(), "--------");
    EXPECT_FLOAT_EQ (valueOf ("chainer_speed"), 3.0f);

    setFromHost ("chainer_step3", 7.0f);
    pumpUpdates();
    EXPECT_EQ (unit().getStepMenu (2).getText(), "8");

    chainer().getChainerSwitch().triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("chainer_onoff"), 1.0f);
}

TEST_F (PatternChainnerTest, CopyAndPasteReachThePatternStore)
{
    const juce::String probe = "acid_pitch_step3";
    setFromHost (probe, 7.0f);
    chainer().getCopyButton().triggerClick();
    pumpUpdates();

    setFromHost ("pattern_snapshot", 5.0f);
    pumpUpdates();
    // Fatal on purpose: if the newly selected pattern already held 7, the paste below would prove
    // nothing.
    ASSERT_FLOAT_EQ (valueOf (probe), 0.0f);

    chainer().getPasteButton().triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf (probe), 7.0f);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ (commands.ids, (juce::StringArray { "copy_pattern", "paste_pattern" }));
}

TEST_F (PatternChainnerTest, BindingTheStepMenusAgainReplacesTheirAttachments)
{
    // If the earlier attachments stayed alive beside the new ones, one choice could be written
    // twice, so the counter must show exactly one gesture.
    unit().attachStepMenus (state(), "chainer_step");
    ParameterWriteCounter counter (state(), "chainer_step2");
    unit().getStepMenu (1).setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_FLOAT_EQ (valueOf ("chainer_step2"), 3.0f);

    area->getMidiKeyPanel()->attachParameters (state(), "midiinput_input");
    area->getWindowSwitch().triggerClick();
    pumpUpdates();
    ParameterWriteCounter trigger (state(), "miditrig_onoff");
    area->getMidiKeyPanel()->getTriggerSwitch().triggerClick();
    pumpUpdates();
    EXPECT_EQ (trigger.gestureWrites, 1);
}

// The MIDI key window is built when it is first shown, with what the
// processor holds by then, and kept: switching back and forth without
// pumping between the clicks shows the same windows.
TEST_F (PatternChainnerTest, TheMidiWindowIsBuiltWhenFirstShownAndKept)
{
    // Checked before anything here calls getMidiKeyPanel(), which other tests use before the
    // window is first shown.
    EXPECT_FALSE (area->isMidiKeyPanelBuilt());
    setFromHost ("miditrig_mode", 2.0f);
    pumpUpdates();
    // Clearing after the host change means the final undo check covers only building and switching
    // windows.
    clearUndo();

    area->getWindowSwitch().triggerClick();
    pumpUpdates();
    ASSERT_TRUE (area->isMidiKeyPanelBuilt());
    auto* midiWindow = area->getMidiKeyPanel();
    EXPECT_EQ (shownWindows (*area), juce::StringArray ("midi"));
    EXPECT_EQ (litButton (midiWindow->getTriggerModeSelector()), 2);
    EXPECT_GE (expectControlsShowTheirParameters (*midiWindow), 1);

    auto* patternWindow = &chainer();
    // Three clicks are an odd number, so from the MIDI window the area ends on the pattern window.
    // They are all queued before the single pump.
    for (int i = 0; i < 3; ++i)
        area->getWindowSwitch().triggerClick();
    pumpUpdates();
    EXPECT_EQ (shownWindows (*area), juce::StringArray ("pattern"));
    // Comparing addresses shows that switching reuses both windows instead of rebuilding them.
    EXPECT_EQ (area->getMidiKeyPanel(), midiWindow);
    EXPECT_EQ (&chainer(), patternWindow);
    EXPECT_EQ (area->getNumChildComponents(), 3); // the two windows and the switch
    EXPECT_EQ (undoTransactions(), 0);
}
