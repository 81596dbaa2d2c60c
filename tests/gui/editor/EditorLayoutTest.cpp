/*
 * Checks where the editor, its main GUI and the top bar put their parts, mostly against tables of
 * pixel rectangles for given sizes. The tests set a size, let the layout run, and compare both the
 * areas the layout computed and the bounds the components received, so a right area handed to the
 * wrong component still fails. Other tests cover stacking order, the radio row of step buttons,
 * and how the main GUI follows the sequencer type and the help text. Changes that travel by
 * message or timer are pumped or polled before they are checked.
 */
#include "EditorTestSupport.h"

#include "gui/editor/WymPluginMenuPanel.h"

using namespace orvanta::test;

namespace
{
using R = juce::Rectangle<int>;

// One window size with step record on or off, and the rectangles expected for it in the editor's
// coordinates.
struct EditorLayoutCase
{
    int width, height;
    bool stepRecord;
    R guiMain, corner;
    // Only with step record on:
    R stepRecArea, keyboard, label, firstStep, lastStep;
    // Width of a white key in whole pixels, 0 while step record is off.
    int keyWidth;
};

// Names the case in the test framework's failure output.
std::ostream& operator<< (std::ostream& os, const EditorLayoutCase& c)
{
    return os << c.width << "x" << c.height << (c.stepRecord ? " step record on" : " step record off");
}

class EditorLayout : public EditorTest, public ::testing::WithParamInterface<EditorLayoutCase> {};

// The step-record area takes 45.5 % of the height, rounded: 586 x 0.455 = 266.63 gives 267, which
// starts at 586 - 267 = 319. The sixteen buttons are centred as a row: 16 x 56 = 896, and (1126 -
// 896) / 2 = 115. Keys 24 to 84 include 36 white ones, and the keyboard is one pixel wider than
// they are: 36 x 25 + 1 = 901. When a size or proportion changes, these numbers have to be worked
// out again together.
const EditorLayoutCase editorLayoutCases[] = {
    { 1126, 586, false, { 2, 5, 1122, 576 }, { 1101, 561, 25, 25 }, {}, {}, {}, {}, {}, 0 },
    { 1126, 586, true, { 2, 5, 1122, 576 }, { 1101, 561, 25, 25 },
      { 0, 319, 1126, 267 }, { 112, 465, 901, 73 }, { 112, 539, 901, 46 }, { 115, 321, 56, 125 }, { 955, 321, 56, 125 }, 25 },
    { 900, 468, false, { 2, 4, 896, 460 }, { 880, 448, 20, 20 }, {}, {}, {}, {}, {}, 0 },
    { 900, 468, true, { 2, 4, 896, 460 }, { 880, 448, 20, 20 },
      { 0, 255, 900, 213 }, { 107, 372, 685, 58 }, { 107, 431, 685, 36 }, { 90, 257, 45, 100 }, { 765, 257, 45, 100 }, 19 },
    { 450, 234, false, { 2, 2, 446, 230 }, { 440, 224, 10, 10 }, {}, {}, {}, {}, {}, 0 },
    { 450, 234, true, { 2, 2, 446, 230 }, { 440, 224, 10, 10 },
      { 0, 128, 450, 106 }, { 62, 186, 325, 29 }, { 62, 216, 325, 17 }, { 49, 129, 22, 49 }, { 379, 129, 22, 49 }, 9 },
};
} // namespace

// Checks the main GUI and the corner resizer in both states, and the step-record rectangles just
// when that area is on.
TEST_P (EditorLayout, PlacesTheMainGuiAndTheStepRecordArea)
{
    const auto& c = GetParam();
    auto editor = openEditor();
    setFromHost ("midi_steprec", c.stepRecord ? 1.0f : 0.0f);
    editor->setSize (c.width, c.height);
    // setSize calls resized by itself only when the size changes, and the editor may already have
    // the size of the case. The direct call also runs the layout without waiting for messages.
    editor->resized();

    EXPECT_EQ (editor->getGuiMain()->getBounds(), c.guiMain);
    EXPECT_EQ (editor->getCornerResizer()->getBounds(), c.corner);
    EXPECT_EQ (editor->getFullArea(), R (0, 0, c.width, c.height));

    // The blank panel, keyboard, label and all sixteen buttons must appear and disappear together,
    // and be enabled to match.
    std::vector<juce::Component*> stepRecordControls { &editor->getBlankPanel(), &editor->getKeyboard(), &editor->getInfoLabel() };
    for (auto& b : editor->getStepButtons())
        stepRecordControls.push_back (&b);

    for (auto* control : stepRecordControls)
    {
        EXPECT_EQ (control->isVisible(), c.stepRecord);
        EXPECT_EQ (control->isEnabled(), c.stepRecord);
    }

    // With step record off the remaining rectangles of the case are empty placeholders, not
    // expectations.
    if (! c.stepRecord)
        return;

    EXPECT_EQ (editor->getStepRecArea(), c.stepRecArea);
    EXPECT_EQ (editor->getBlankPanel().getBounds(), c.stepRecArea);
    EXPECT_EQ (editor->getKeyboardArea(), c.keyboard);
    EXPECT_EQ (editor->getKeyboard().getBounds(), c.keyboard);
    EXPECT_EQ (editor->getKeyboard().getKeyWidth(), static_cast<float> (c.keyWidth));
    EXPECT_EQ (editor->getLabelArea(), c.label);
    EXPECT_EQ (editor->getInfoLabel().getBounds(), c.label);

    const int u = c.firstStep.getWidth();
    // Checks the table itself: the last button starts 15 widths after the first, as in 115 + 15 x
    // 56 = 955.
    EXPECT_EQ (c.lastStep.getX(), c.firstStep.getX() + 15 * u);
    for (int i = 0; i < 16; ++i)
    {
        // The buttons touch without gaps, so button i is the first one moved right by i widths.
        EXPECT_EQ (editor->getStepButtonAreas()[(size_t) i], c.firstStep.withX (c.firstStep.getX() + i * u)) << i;
        EXPECT_EQ (editor->getStepButtons()[(size_t) i].getBounds(), editor->getStepButtonAreas()[(size_t) i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, EditorLayout, ::testing::ValuesIn (editorLayoutCases));

// The step-record controls lie over the main GUI, so the order of the editor's children decides
// what is seen and what takes the mouse.
TEST_F (EditorTest, StepRecordAreaCoversTheLowerPartAboveTheMainGuiAndUnderTheResizer)
{
    auto editor = openEditor();
    setStepRecord (*editor, true);

    // Bottom to top: main GUI, blank panel, keyboard, the buttons, label, resizer.
    const auto indexOf = [&editor] (juce::Component& c) { return editor->getIndexOfChildComponent (&c); };
    EXPECT_LT (indexOf (*editor->getGuiMain()), indexOf (editor->getBlankPanel()));
    EXPECT_LT (indexOf (editor->getBlankPanel()), indexOf (editor->getKeyboard()));
    EXPECT_LT (indexOf (editor->getKeyboard()), indexOf (editor->getStepButtons()[0]));
    EXPECT_LT (indexOf (editor->getStepButtons()[15]), indexOf (editor->getInfoLabel()));
    EXPECT_LT (indexOf (editor->getInfoLabel()), indexOf (*editor->getCornerResizer()));
    // The tooltip component is never placed in the editor; it just supplies the text for the help
    // line.
    EXPECT_EQ (editor->getTooltipComponent().getParentComponent(), nullptr);

    EXPECT_EQ (editor->getInfoLabel().getText(),
               "Currently Step Rec is available for Acid, M5816 and Step16 Seq Mode.");
    // The label lets clicks through to what lies behind it.
    EXPECT_FALSE (takesClicks (editor->getInfoLabel()));
    // The lowest and highest key; the expected keyboard widths rest on this range.
    EXPECT_EQ (editor->getKeyboard().getRangeStart(), 24);
    EXPECT_EQ (editor->getKeyboard().getRangeEnd(), 84);

    // 45.5 % of the 900 x 468 window, the full width.
    EXPECT_EQ (editor->getBlankPanel().getBounds(), R (0, 255, 900, 213));
    // The panel has to hide the main GUI behind it completely.
    EXPECT_TRUE (editor->getBlankPanel().isOpaque());
}

// Covers the selection made on opening, the look of the buttons, and a click that moves the
// selection.
TEST_F (EditorTest, StepButtonsAreARadioRowBoundToTheStepRecordStepsAndOpeningSelectsStepOne)
{
    // Starts with another step selected and step 1 off, so the selection seen after opening must
    // come from the editor.
    setFromHost ("steprec_step5", 1.0f);
    setFromHost ("steprec_step1", 0.0f);

    auto editor = openEditor();
    EXPECT_EQ (valueOf ("steprec_step1"), 1.0f);
    // Steps 2 to 16 must be off, including step 5, which was on before.
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ (valueOf ("steprec_step" + juce::String (i)), 0.0f) << i;

    for (int i = 0; i < 16; ++i)
    {
        auto& b = editor->getStepButtons()[(size_t) i];
        EXPECT_EQ (b.getButtonText(), juce::String (i + 1));
        // A shared non-zero group ID makes JUCE switch the other buttons off when one goes on.
        EXPECT_EQ (b.getRadioGroupId(), 123456);
        EXPECT_TRUE (b.getClickingTogglesState());
        // On and off share one colour and differ in alpha, 0x45 against 0xFF.
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0x45BEE0CE));
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFFBEE0CE));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (0x4CBEE0CE));
        // 255 - (255 - c) x 0.8333333, truncated: BE E0 CE -> C8 E5 D6.
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xFFC8E5D6));
    }

    // A JUCE button ignores triggerClick while it is disabled, and these are disabled until step
    // record is on.
    setStepRecord (*editor, true);
    editor->getStepButtons()[6].triggerClick();
    pumpUpdates();
    EXPECT_EQ (valueOf ("steprec_step7"), 1.0f);
    EXPECT_EQ (valueOf ("steprec_step1"), 0.0f);
}

//==============================================================================
namespace
{
// A size of the main GUI itself, not of the window, with its expected frame and regions.
struct MainGuiCase
{
    int width, height;
    int borderWidth;
    // The five corners of the frame in drawing order, without the closing point.
    std::vector<juce::Point<int>> border;
    // Left empty in cases that check the frame alone; an empty menuBar marks such a case.
    R separator, seqPage, modeButtons, infoRow, logo, tooltip, modPanel, settingPanel, productName, makerName, menuBar;
};

std::ostream& operator<< (std::ostream& os, const MainGuiCase& c) { return os << c.width << "x" << c.height; }

class MainGuiLayout : public EditorTest, public ::testing::WithParamInterface<MainGuiCase> {};

// The outline runs half the border width inside the left, right and bottom edges, halved as an
// integer. For 1122 x 576 and a border of 6 the inset is 3, giving 1122 - 3 = 1119 and 576 - 3 =
// 573; for 896 and a border of 5 it is 2, giving 894. The fifth corner comes from the cut at the
// bottom right.
const MainGuiCase mainGuiCases[] = {
    { 1122, 576, 6, { { 3, 0 }, { 1119, 0 }, { 1119, 551 }, { 1096, 573 }, { 3, 573 } },
      { 0, 319, 1122, 16 }, { 9, 32, 1104, 278 }, { 10, 317, 618, 20 }, { 636, 317, 476, 20 }, { 648, 320, 13, 13 },
      { 672, 317, 429, 20 }, { 9, 344, 619, 223 }, { 635, 344, 478, 223 }, { 16, 5, 123, 21 }, { 999, 5, 104, 21 },
      { 168, 5, 831, 23 } },
    // The main GUI of the default 900 x 468 window.
    { 896, 460, 5, { { 2, 0 }, { 894, 0 }, { 894, 440 }, { 875, 458 }, { 2, 458 } },
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {} },
    // The smallest window: the frame is 2 pixels, the gaps stay at least 1.
    { 446, 230, 2, { { 1, 0 }, { 445, 0 }, { 445, 220 }, { 436, 229 }, { 1, 229 } },
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {} },
};
} // namespace

// Checks the frame for every case, then the computed regions and the panels' bounds for the case
// that lists them.
TEST_P (MainGuiLayout, ComputesTheRegionsAndGivesThemToThePanels)
{
    const auto& c = GetParam();
    auto editor = openEditor();
    auto& gui = *editor->getGuiMain();
    // Sizes the main GUI directly, so the expected numbers do not depend on how the editor places
    // it.
    gui.setSize (c.width, c.height);

    const auto layout = gui.getLayout();
    EXPECT_EQ (layout.lastBounds, R (0, 0, c.width, c.height));
    EXPECT_EQ (gui.getBorderWidth(), c.borderWidth);
    EXPECT_EQ (gui.getBorderInset(), c.borderWidth / 2);

    // The frame outline, corner by corner.
    std::vector<juce::Point<int>> corners;
    // Takes the end point of the start and line elements; an element that closes the path has no
    // point of its own. The path holds floats, so the points are rounded before they are compared.
    for (juce::Path::Iterator it (gui.getBorderPath()); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            corners.push_back ({ juce::roundToInt (it.x1), juce::roundToInt (it.y1) });
    // Five corners plus a last line back to the start, which is checked and then removed to match
    // the table.
    ASSERT_EQ (corners.size(), 6u);
    EXPECT_EQ (corners.back(), corners.front());
    corners.pop_back();
    EXPECT_EQ (corners, c.border);

    // The cases without regions end here.
    if (c.menuBar.isEmpty())
        return;

    EXPECT_EQ (layout.separator, c.separator);
    EXPECT_EQ (layout.seqPage, c.seqPage);
    EXPECT_EQ (layout.modeButton, c.modeButtons);
    EXPECT_EQ (layout.infoRow, c.infoRow);
    EXPECT_EQ (layout.logo, c.logo);
    EXPECT_EQ (layout.tooltip, c.tooltip);
    EXPECT_EQ (layout.modPanel, c.modPanel);
    EXPECT_EQ (layout.settingPanel, c.settingPanel);
    EXPECT_EQ (layout.productName, c.productName);
    EXPECT_EQ (layout.makerName, c.makerName);
    EXPECT_EQ (layout.menuBar, c.menuBar);

    // The regions above are what the layout computed; from here on it is what the components were
    // given. The separator, info row, logo and both names are compared as regions alone.
    EXPECT_EQ (gui.getSeqPanelMain()->getBounds(), c.seqPage);
    EXPECT_EQ (gui.getSeqModeButtons().getBounds(), c.modeButtons);
    EXPECT_EQ (gui.getModPanelMain()->getBounds(), c.modPanel);
    EXPECT_EQ (gui.getSettingPanelMain()->getBounds(), c.settingPanel);
    EXPECT_EQ (gui.getMenuBar()->getBounds(), c.menuBar);
    EXPECT_EQ (gui.getTooltipLine().getBounds(), c.tooltip);
}

INSTANTIATE_TEST_SUITE_P (Sizes, MainGuiLayout, ::testing::ValuesIn (mainGuiCases));

// Counts layout passes: calling resized at an unchanged size must add none, a new height exactly
// one.
TEST_F (EditorTest, MainGuiRecomputesOnlyWhenItsSizeChanges)
{
    auto editor = openEditor();
    auto& gui = *editor->getGuiMain();
    const int passes = gui.getLayoutPasses();

    gui.resized();
    EXPECT_EQ (gui.getLayoutPasses(), passes);

    gui.setSize (gui.getWidth(), gui.getHeight() + 10);
    EXPECT_EQ (gui.getLayoutPasses(), passes + 1);
    // lastBounds is the size the layout was made for, so it must follow the new one.
    EXPECT_EQ (gui.getLayout().lastBounds, gui.getLocalBounds());
}

TEST_F (EditorTest, MainGuiFollowsSeqTypeWithinItsTimerAndBindsTheModeRow)
{
    auto editor = openEditor();
    auto& gui = *editor->getGuiMain();
    pumpUpdates();
    EXPECT_EQ (gui.getSeqPanelMain()->getSeqType(), 0);

    // Every mode button carries the ID of the parameter it sets, not an ID of its own.
    for (int i = 0; i < gui.getSeqModeButtons().getNumButtons(); ++i)
        EXPECT_EQ (gui.getSeqModeButtons().getButton (i)->getComponentID(), "seqtype");

    setFromHost ("seqtype", 3.0f);
    // The main GUI notices the parameter from its timer, so the test polls. The messages are
    // pumped once more below before the visible page is checked.
    EXPECT_TRUE (pumpMessagesUntil ([&gui] { return gui.getSeqPanelMain()->getSeqType() == 3; }, 400));
    pumpUpdates();
    EXPECT_TRUE (gui.getSeqPanelMain()->step16Page->isVisible());
    EXPECT_FALSE (gui.getSeqPanelMain()->acidPage->isVisible());
}

TEST_F (EditorTest, HelpLineShowsTheTextOfTheHiddenTooltipLabel)
{
    auto editor = openEditor();
    auto& line = editor->getGuiMain()->getTooltipLine();
    EXPECT_EQ (line.findColour (juce::Label::textColourId), juce::Colour (0xFFD0D0D0));

    // The hidden label follows the mouse every 123 ms and would clear the
    // text again (nothing is under the mouse here); only the hand-over to
    // the help line is under test.
    editor->getTooltipComponent().stopTimer();
    // Assigning to a JUCE Value informs its listeners by message, so the help line shows the text
    // only after pumping.
    editor->getTooltipComponent().getTextValue() = "plugin menu";
    pumpUpdates();
    EXPECT_EQ (line.getText(), "plugin menu");
}

//==============================================================================
namespace
{
// A child of the top bar, its expected bounds, and a way to reach it; the name is there for
// failure messages.
struct TopBarChild
{
    const char* name;
    R bounds;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    juce::Component* (*get) (WymPluginMenuPanel&);
};

// Wraps getters that return a reference. The lock button's getter returns a pointer already, so
// its entry is written out.
#define CHILD(getter) [] (WymPluginMenuPanel& p) -> juce::Component* { return &p.getter(); }
// Expected bounds in a bar of 831 x 23, whose inner area starts at 1, 1 and is 21 high. The
// children fill that height except the lock button, which is 17 high and centred: 1 + (21 - 17) /
// 2 = 3.
const TopBarChild topBarChildren[] = {
    { "versionLabel", { 8, 1, 69, 21 }, CHILD (getVersionLabel) },
    { "menuButton", { 158, 1, 53, 21 }, CHILD (getMenuButton) },
    { "presetButton", { 217, 1, 175, 21 }, CHILD (getPresetButton) },
    { "presetLeftButton", { 396, 1, 17, 21 }, CHILD (getPresetLeftButton) },
    { "presetRightButton", { 417, 1, 17, 21 }, CHILD (getPresetRightButton) },
    { "undoButton", { 456, 1, 36, 21 }, CHILD (getUndoButton) },
    { "redoButton", { 498, 1, 36, 21 }, CHILD (getRedoButton) },
    { "midiMuteButton", { 556, 1, 62, 21 }, CHILD (getMidiMuteButton) },
    { "midiLearnButton", { 624, 1, 62, 21 }, CHILD (getMidiLearnButton) },
    { "stepRecButton", { 692, 1, 62, 21 }, CHILD (getStepRecButton) },
    { "channelMenu", { 760, 1, 39, 21 }, CHILD (getChannelMenu) },
    { "lockButton", { 800, 3, 29, 17 }, [] (WymPluginMenuPanel& p) -> juce::Component* { return p.getLockButton(); } },
};
#undef CHILD
} // namespace

TEST_F (EditorTest, TopBarLaysOutItsChildrenAt831x23)
{
    auto editor = openEditor();
    auto& bar = *editor->getGuiMain()->getMenuBar();
    // This is the size the bar gets in a main GUI of 1122 x 576; the default window gives a
    // smaller one, so it is set here.
    bar.setSize (831, 23);

    EXPECT_EQ (bar.getInnerArea(), R (1, 1, 829, 21));
    for (const auto& child : topBarChildren)
        EXPECT_EQ (child.get (bar)->getBounds(), child.bounds) << child.name;
}
