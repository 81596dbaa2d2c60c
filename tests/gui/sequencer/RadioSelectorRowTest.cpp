/*
 * Tests the rows of radio buttons that choose one value of a parameter through a hidden slider. In
 * a row that follows by clicking, a parameter change leads to an asynchronous update, which posts
 * a click on the matching button, and the click lights it; the tests step in between these stages
 * and check that only user choices are written. A row that sets toggle states directly follows
 * even while disabled. The table of cases runs on RadioRowFixture, which counts writes, value
 * changes and undo steps; later tests cover ids, rebinding, layout, colours and settings.
 */
#include "SeqPanelTestSupport.h"

#include "gui/sequencer/Orvanta_SeqPanel_SelectorRows.h"

#include <functional>
#include <vector>

using namespace orvanta::test;

namespace
{
// The Acid direction row (values 0..5) bound to "acid_direction", inside a
// parent that stands for its page (and is disabled while the page is hidden).
class RadioRowFixture : public SeqPanelProcessor
{
public:
    RadioRowFixture()
    {
        page.addAndMakeVisible (row);
        page.setBounds (0, 0, 300, 60);
        row.setBounds (0, 0, 300, 60);
        row.attachToParameter (state(), "acid_direction");
        pumpUpdates();
        // Attaching and the first update come before the undo history is cleared and the counter
        // is made, so that each case starts from zero on both.
        clearUndo();
        counter = std::make_unique<ParameterWriteCounter> (state(), "acid_direction");
    }

    // The counter watches the state reached through the base class, so it is let go before
    // anything else is torn down.
    ~RadioRowFixture() override { counter.reset(); }

    void host (float value) { setFromHost ("acid_direction", value); }

    // A click as the mouse makes it: through the button's click handling,
    // delivered from the message loop.
    void click (int index)
    {
        row.getButton (index)->triggerClick();
        pumpUpdates();
    }

    // Collects all lit buttons instead of the first, so that a row with none or two lit fails the
    // comparison.
    std::vector<int> litButtons() const
    {
        std::vector<int> lit;
        for (int i = 0; i < row.getNumButtons(); ++i)
            if (row.getButton (i)->getToggleState())
                lit.push_back (i);
        return lit;
    }

    juce::Component page;
    Orvanta_SeqPanel_SeqDirPanel1 row { 1000 };
    std::unique_ptr<ParameterWriteCounter> counter;
};

// One scenario and the full state it must end in; act may leave clicks pending, as the test pumps
// updates once more after it.
struct RowCase
{
    const char* name;
    std::function<void (RadioRowFixture&)> act;
    int lit;            // the one button lit at the end
    float parameter;    // "acid_direction" at the end
    int rowWrites;      // values the row wrote (inside change gestures)
    int valueChanges;   // all changes of the parameter, the host's included
    int undoSteps;      // undo steps recorded (a host change is none)
};

std::ostream& operator<< (std::ostream& os, const RowCase& c) { return os << c.name; }

class RadioRow : public ::testing::TestWithParam<RowCase> {};
} // namespace

TEST_P (RadioRow, LightsTheParameterValueAndWritesOnlyUserChoices)
{
    const auto& c = GetParam();
    RadioRowFixture f;

    c.act (f);
    pumpUpdates();

    EXPECT_EQ (f.litButtons(), std::vector<int> { c.lit });
    EXPECT_EQ (f.row.getCurrentIndex(), c.lit);
    EXPECT_FLOAT_EQ (f.valueOf ("acid_direction"), c.parameter);
    // A row that answered a host change by writing the value back would raise this count, even if
    // the parameter ended up right.
    EXPECT_EQ (f.counter->gestureWrites, c.rowWrites);
    EXPECT_EQ (f.counter->valueChanges, c.valueChanges);
    EXPECT_EQ (f.undoTransactions(), c.undoSteps);
}

// The row starts on button 0 with value 0. Two host changes before an update are two value changes
// but only one refresh, so the 3 in the second case is never lit.
INSTANTIATE_TEST_SUITE_P (
    Cases, RadioRow,
    ::testing::Values (
        RowCase { "host change 0 to 2 lights button 2 without a write",
                  [] (RadioRowFixture& f) { f.host (2.0f); }, 2, 2.0f, 0, 1, 0 },
        RowCase { "two host changes before the update light only the last",
                  [] (RadioRowFixture& f) { f.host (3.0f); f.host (1.0f); }, 1, 1.0f, 0, 2, 0 },
        RowCase { "a change arriving between the update and its click is followed, not overwritten",
                  [] (RadioRowFixture& f)
                  {
                      // The click on 3 is out of date by the time it arrives. Taken as a user's
                      // choice it would overwrite the 1; instead the counts stay at the host's two
                      // changes and no write.
                      f.host (3.0f);
                      f.row.handleUpdateNowIfNeeded(); // posts the click on button 3
                      f.host (1.0f);                   // before that click is delivered
                  },
                  1, 1.0f, 0, 2, 0 },
        RowCase { "a change while disabled shows after refreshSelection, which writes nothing",
                  [] (RadioRowFixture& f)
                  {
                      // A JUCE component counts as disabled when its parent is, so this also
                      // blocks the row's buttons.
                      f.page.setEnabled (false);
                      f.host (2.0f);
                      pumpUpdates();
                      EXPECT_TRUE (f.row.getButton (0)->getToggleState()); // the click was dropped
                      f.page.setEnabled (true);
                      f.row.refreshSelection();
                  },
                  2, 2.0f, 0, 1, 0 },
        RowCase { "refreshSelection with nothing changed writes nothing",
                  [] (RadioRowFixture& f) { f.row.refreshSelection(); }, 0, 0.0f, 0, 0, 0 },
        RowCase { "a click on the lit button writes nothing",
                  [] (RadioRowFixture& f) { f.click (0); }, 0, 0.0f, 0, 0, 0 },
        RowCase { "a click on another button writes its value once",
                  [] (RadioRowFixture& f) { f.click (4); }, 4, 4.0f, 1, 1, 1 },
        RowCase { "two clicks are two writes and two undo steps",
                  [] (RadioRowFixture& f)
                  {
                      // click pumps updates itself, so the first write is finished before the
                      // second and each gets its own undo step.
                      f.click (4);
                      f.click (1);
                  },
                  1, 1.0f, 2, 2, 2 },
        RowCase { "a click after refreshSelection writes only the clicked value",
                  [] (RadioRowFixture& f)
                  {
                      // The two value changes are the host's 2 and the click's 5; a leftover click
                      // from the refresh would add a write.
                      f.host (2.0f);
                      pumpUpdates();
                      f.row.refreshSelection();
                      pumpUpdates();
                      f.click (5);
                  },
                  5, 5.0f, 1, 2, 1 },
        RowCase { "a user click while the row's own click is pending wins",
                  [] (RadioRowFixture& f)
                  {
                      f.host (3.0f);
                      f.row.handleUpdateNowIfNeeded(); // the row's click on 3 is posted
                      // This joins the row's click on 3 in the queue. Only the user's choice may
                      // be written, giving one write and, with the host's 3, two value changes.
                      f.row.getButton (5)->triggerClick();
                      pumpUpdates();
                  },
                  5, 5.0f, 1, 2, 1 },
        RowCase { "undo of a click restores the previous value and the row follows",
                  [] (RadioRowFixture& f)
                  {
                      // The click to 4 and the undo back to 0 are two value changes, but the undo
                      // is no gesture, so the row's writes stay at 1 and no undo step is left.
                      f.click (4);
                      f.undoManager().undo();
                  },
                  0, 0.0f, 1, 2, 0 }));

//==============================================================================
TEST_F (SeqPanelTest, RadioRowButtonsAndAcidDirectionSliderCarryTheParameterId)
{
    Orvanta_SeqPanel_SeqDirPanel1 direction (1000);
    Orvanta_SeqPanel_SeqModeButton mode;

    // The acid direction row passes the parameter id on to its hidden slider at attach; the mode
    // row checked below leaves its slider without one.
    EXPECT_TRUE (direction.getHiddenSlider().getComponentID().isEmpty());
    direction.attachToParameter (state(), "acid_direction");
    mode.attachToParameter (state(), "seqtype");

    for (int i = 0; i < direction.getNumButtons(); ++i)
    {
        EXPECT_EQ (direction.getButton (i)->getComponentID(), "acid_direction");
        EXPECT_EQ (direction.getButton (i)->getRadioGroupId(), 1000);
    }

    for (int i = 0; i < mode.getNumButtons(); ++i)
    {
        EXPECT_EQ (mode.getButton (i)->getComponentID(), "seqtype");
        EXPECT_EQ (mode.getButton (i)->getRadioGroupId(), 1018);
    }

    EXPECT_EQ (direction.getHiddenSlider().getComponentID(), "acid_direction");
    EXPECT_EQ (direction.getHiddenSlider().getName(), "Seq Dir");
    EXPECT_TRUE (mode.getHiddenSlider().getComponentID().isEmpty());
    EXPECT_EQ (mode.getHiddenSlider().getName(), "Seq Type");
}

TEST_F (SeqPanelTest, ReattachingReplacesTheAttachment)
{
    Orvanta_SeqPanel_SeqDirPanel1 row (1000);
    row.attachToParameter (state(), "acid_direction");
    row.attachToParameter (state(), "mod_stepseq1_dir");

    // The old parameter must no longer move the slider, so it stays at 0 although acid_direction
    // is now 3.
    setFromHost ("acid_direction", 3.0f);
    EXPECT_EQ (row.getHiddenSlider().getValue(), 0.0);

    setFromHost ("mod_stepseq1_dir", 2.0f);
    EXPECT_EQ (row.getHiddenSlider().getValue(), 2.0);
    EXPECT_EQ (row.getButton (0)->getComponentID(), "mod_stepseq1_dir");
}

TEST_F (SeqPanelTest, EngineModeRowSetsSeqTypeAndFollowsIt)
{
    Orvanta_SeqPanel_SeqModeButton mode;
    mode.setBounds (0, 0, 500, 20);
    mode.attachToParameter (state(), "seqtype");

    mode.getButton (3)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("seqtype"), 3.0f);
    EXPECT_EQ (mode.getHiddenSlider().getValue(), 3.0);

    setFromHost ("seqtype", 1.0f);
    pumpUpdates();
    EXPECT_TRUE (mode.getButton (1)->getToggleState());
    EXPECT_FALSE (mode.getButton (3)->getToggleState());
}

//==============================================================================
namespace
{
struct ModeCellCase
{
    int width;
    std::vector<int> xs;
    int cellWidth;
};

class EngineModeRowLayout : public ::testing::TestWithParam<ModeCellCase> {};
} // namespace

TEST_P (EngineModeRowLayout, CentresFiveNarrowedCells)
{
    const auto& c = GetParam();
    Orvanta_SeqPanel_SeqModeButton mode;
    mode.setBounds (0, 0, c.width, 16);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (mode.getButton (i)->getBounds(), juce::Rectangle<int> (c.xs[(size_t) i], 0, c.cellWidth, 16))
            << "button " << i;

    // The hidden slider gets no area, so it cannot cover the buttons.
    EXPECT_TRUE (mode.getHiddenSlider().getBounds().isEmpty());
}

// At width 100 the cells are 19 apart and 17 wide, and run from 3 to 96. At 495 they are 97 apart
// and 83 wide, from 12 to 483, which leaves 12 pixels on both sides.
INSTANTIATE_TEST_SUITE_P (
    Widths, EngineModeRowLayout,
    ::testing::Values (ModeCellCase { 100, { 3, 22, 41, 60, 79 }, 17 },
                       // the default window: the row is trunc (0.561 x 884) wide
                       ModeCellCase { 495, { 12, 109, 206, 303, 400 }, 83 }));

TEST (AcidDirectionRowLayout, SixButtonsInTwoRowsOfThree)
{
    Orvanta_SeqPanel_SeqDirPanel1 row (1000);
    row.setBounds (0, 0, 300, 60);

    // i % 3 picks the column and i / 3 the row: button 4 sits at 102, 30. Three cells of 96 leave
    // 6 pixels at either end of 300.
    const int xs[] = { 6, 102, 198 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (row.getButton (i)->getBounds(), juce::Rectangle<int> (xs[i % 3], (i / 3) * 30, 96, 30))
            << row.getButton (i)->getButtonText();
}

TEST (RadioRowColours, SelectorAndEngineModeColoursHaveTheGivenBytes)
{
    const auto selector = Orvanta_RadioSelectorRow::accentSelectorColours();
    EXPECT_EQ (selector.buttonOn.getARGB(), 0xFF41C0C8u);
    EXPECT_EQ (selector.button.getARGB(), 0x2625B7C0u);
    EXPECT_EQ (selector.textOn.getARGB(), 0xFF0A0A0Au);
    EXPECT_EQ (selector.textOff.getARGB(), 0xB325B7C0u);

    Orvanta_SeqPanel_SeqModeButton mode;
    auto* b = mode.getButton (0);
    EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0x7F25B7C0u);
    // Alpha 0 makes the background colour of an unlit mode button fully transparent.
    EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId).getARGB(), 0x0025B7C0u);
    EXPECT_EQ (b->findColour (juce::TextButton::textColourOnId).getARGB(), 0xFF41C0C8u);
    EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId).getARGB(), 0xFF363636u);
    EXPECT_EQ (b->getConnectedEdgeFlags(), Orvanta_RadioSelectorRow::allEdges);
    EXPECT_EQ (b->getTooltip(), "sequencer mode : acid");
}

//==============================================================================
// The configuration points other rows use: lighting at attach, direct
// following, per-button edges and names.
namespace
{
Orvanta_RadioSelectorRow::Settings threeButtons (Orvanta_RadioSelectorRow::InitialSelection initial,
                                                 Orvanta_RadioSelectorRow::Following following)
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "1", "2", "3" };
    // One tooltip given for three buttons is used for all of them.
    s.tooltips = { "same for all" };
    s.radioGroupId = 1001;
    // One entry per button: in JUCE 3 is left plus right, so the middle button joins both
    // neighbours.
    s.connectedEdges = { juce::Button::ConnectedOnRight, 3, juce::Button::ConnectedOnLeft };
    s.buttonName = "trigmode";
    s.buttonCursor = juce::MouseCursor::PointingHandCursor;
    s.initialSelection = initial;
    s.following = following;
    return s;
}
} // namespace

TEST_F (SeqPanelTest, RowLitAtAttachShowsTheBoundValueAtOnce)
{
    setFromHost ("miditrig_mode", 2.0f);

    Orvanta_RadioSelectorRow row (threeButtons (Orvanta_RadioSelectorRow::InitialSelection::atAttach,
                                                Orvanta_RadioSelectorRow::Following::clickButton));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (row.getButton (i)->getToggleState());

    // Made before the row is attached, so a write caused by attaching would be counted.
    ParameterWriteCounter counter (state(), "miditrig_mode");
    row.attachToParameter (state(), "miditrig_mode");
    // No updates have been pumped: with atAttach the value is lit inside attachToParameter itself.
    EXPECT_TRUE (row.getButton (2)->getToggleState());
    EXPECT_EQ (row.getCurrentIndex(), 2);

    pumpUpdates();
    EXPECT_EQ (counter.valueChanges, 0);
    EXPECT_EQ (row.getButton (0)->getName(), "trigmode");
    EXPECT_EQ (row.getButton (1)->getTooltip(), "same for all");
    EXPECT_EQ (row.getButton (0)->getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (row.getButton (1)->getConnectedEdgeFlags(), 3);
    EXPECT_EQ (row.getButton (2)->getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);
}

TEST_F (SeqPanelTest, RowSettingToggleStatesFollowsEvenWhileDisabled)
{
    juce::Component window;
    Orvanta_RadioSelectorRow row (threeButtons (Orvanta_RadioSelectorRow::InitialSelection::atConstruction,
                                                Orvanta_RadioSelectorRow::Following::setToggleStates));
    window.addAndMakeVisible (row);
    row.attachToParameter (state(), "miditrig_mode");
    ParameterWriteCounter counter (state(), "miditrig_mode");

    // A row that follows by clicking would miss the change here; setting the toggle states needs
    // no click, so a disabled parent makes no difference.
    window.setEnabled (false);
    setFromHost ("miditrig_mode", 1.0f);
    pumpUpdates();

    EXPECT_TRUE (row.getButton (1)->getToggleState());
    EXPECT_FALSE (row.getButton (0)->getToggleState());
    EXPECT_EQ (row.getCurrentIndex(), 1);
    EXPECT_EQ (counter.gestureWrites, 0);

    // A user's click still needs an enabled button.
    window.setEnabled (true);
    row.getButton (2)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("miditrig_mode"), 2.0f);
    EXPECT_EQ (counter.gestureWrites, 1);
}

TEST (RadioRowBeforeBinding, ClicksMoveOnlyTheHiddenSlider)
{
    Orvanta_SeqPanel_SeqDirPanel1 row (1000);
    // Without a parameter the hidden slider alone holds the choice, and the current index agrees
    // with it.
    row.getButton (5)->triggerClick();
    pumpUpdates();

    EXPECT_EQ (row.getHiddenSlider().getValue(), 5.0);
    EXPECT_EQ (row.getCurrentIndex(), 5);
    EXPECT_FALSE (row.isAttached());
}
