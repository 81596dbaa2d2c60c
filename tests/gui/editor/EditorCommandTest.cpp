/*
 * Drives the editor by component IDs and checks what reaches the processor. Commands go in through
 * buttonClicked, and their effect is compared with the same operation called directly on a second
 * processor that has no editor, so equal parameter snapshots mean the ID reached the right
 * operation. Both processors must be scrambled, seeded and brought to the same step-record step
 * before the command, or the comparison says nothing. The later tests follow clicks and parameter
 * changes into the step-record area, the MIDI learn handling and the menu handler, with recorders
 * in place of real menus.
 */
#include "EditorTestSupport.h"

#include "gui/editor/WymPluginMenuPanel.h"
#include "gui/editor/WymPresetStore.h"

#include <functional>

using namespace orvanta::test;

namespace
{
// Pairs an ID with its expected effect; an empty operation means the ID must change nothing.
struct CommandCase
{
    const char* componentId;
    // What the command must amount to, done directly on a reference processor.
    std::function<void (OrvantaAudioProcessor&)> operation;
};

// The test framework prints this for the parameter of a failing case; the quotes keep the empty ID
// visible.
std::ostream& operator<< (std::ostream& os, const CommandCase& c) { return os << '"' << c.componentId << '"'; }

// Both processors start from the same random steps in every engine.
void scrambleSteps (OrvantaAudioProcessor& p)
{
    // Seeding comes first, so two processors given these same calls in this same order end with
    // equal steps. Changing the order or leaving one call out for one processor would break that.
    p.seedRandomForTesting (1234);
    p.randomiseOrResetAcid (false, 5);
    p.randomiseOrResetDark (false, 6);
    p.randomiseOrResetM5816 (false, 7);
    p.randomiseOrResetStep16 (false, 3);
    p.randomiseOrResetHexaPitch (false);
}

class EditorCommand : public EditorTest, public ::testing::WithParamInterface<CommandCase>
{
protected:
    // Hands the editor a button that carries nothing but the ID, so the choice of command cannot
    // depend on which button object was pressed. This also allows IDs that belong to no button at
    // all.
    void click (OrvantaAudioProcessorEditor& editor, const juce::String& componentId)
    {
        // A local button that is never added to the editor and is gone when this method returns,
        // so the command must have finished with it by then.
        juce::TextButton button;
        button.setComponentID (componentId);
        editor.buttonClicked (&button);
    }
};

// In the randomise and reset cases the first argument is false for "rnd_" and true for "rst_", and
// the number selects what is affected: "rst_acid_slide" must equal randomiseOrResetAcid (true, 3).
// The cases with an empty operation cover near misses, such as a known prefix with an unknown
// rest, a bare prefix, or "Undo", which differs from the working "undo" in its capital letter.
const CommandCase commandCases[] = {
    { "shiftStepValues_left", [] (OrvantaAudioProcessor& p) { p.shiftStepValues (false); } },
    { "shiftStepValues_right", [] (OrvantaAudioProcessor& p) { p.shiftStepValues (true); } },
    { "rnd_acid_pitch", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetAcid (false, 0); } },
    { "rst_acid_all", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetAcid (true, 5); } },
    { "rst_acid_slide", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetAcid (true, 3); } },
    { "rnd_dark_button2_1", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetDark (false, 4); } },
    { "rst_dark_pitch2", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetDark (true, 1); } },
    { "rnd_m5816_gate", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetM5816 (false, 4); } },
    { "rst_m5816_all", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetM5816 (true, 7); } },
    { "rnd_step16_action", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetStep16 (false, 2); } },
    { "rst_step16_oct", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetStep16 (true, 1); } },
    { "rnd_hexa_pitch", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetHexaPitch (false); } },
    { "rst_hexa_pitch", [] (OrvantaAudioProcessor& p) { p.randomiseOrResetHexaPitch (true); } },
    // No command: nothing changes.
    { "rnd_acid_bogus", [] (OrvantaAudioProcessor&) {} },
    { "rst_", [] (OrvantaAudioProcessor&) {} },
    { "shiftStepValues", [] (OrvantaAudioProcessor&) {} },
    { "Undo", [] (OrvantaAudioProcessor&) {} },
    { "acid_pitch_step1", [] (OrvantaAudioProcessor&) {} },
    { "", [] (OrvantaAudioProcessor&) {} },
};
} // namespace

// Runs the command through the editor and the operation on the reference, compares the results,
// then walks one undo and one redo.
TEST_P (EditorCommand, CallsTheOperationOfTheComponentIdAsOneUndoStep)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor reference;
    scrambleSteps (*processor);
    scrambleSteps (reference);
    // Scrambling has used up random numbers, so both generators are set again right before the
    // command. A seed other than 1234 keeps a randomise command from simply drawing the scrambled
    // values again, which would look like no change.
    processor->seedRandomForTesting (99);
    reference.seedRandomForTesting (99);
    // Drops the history that scrambling left, so the test starts from an empty one.
    clearUndo();

    auto editor = openEditor();
    // Opening the editor selects step-record step 1.
    reference.setParameterNormalised (reference.getParameterTable().indexOf ("steprec_step1"), 1.0f);
    // Taken after the editor is open, since opening itself changes a parameter; an earlier
    // snapshot would blame that change on the command.
    const auto before = parameterSnapshot (*processor);
    // Stops here if the two processors differ already, as the comparison after the command would
    // then prove nothing.
    ASSERT_EQ (before, parameterSnapshot (reference));
    const int undoStepsBefore = undoTransactions();

    click (*editor, c.componentId);
    c.operation (reference);

    const auto after = parameterSnapshot (*processor);
    EXPECT_EQ (after, parameterSnapshot (reference));

    // IDs that are no command end here: without a change there is no undo step to count or walk
    // back.
    if (after == before)
        return;

    // The command is an undo step of its own: undo gives back exactly the
    // state before it, redo the state after it.
    EXPECT_EQ (undoTransactions(), undoStepsBefore + 1);
    // Undo and redo also go through their component IDs, so these two commands are covered along
    // the way.
    click (*editor, "undo");
    EXPECT_EQ (parameterSnapshot (*processor), before);
    click (*editor, "redo");
    EXPECT_EQ (parameterSnapshot (*processor), after);
}

INSTANTIATE_TEST_SUITE_P (Commands, EditorCommand, ::testing::ValuesIn (commandCases));

// Copies under one pattern snapshot and pastes under another, with the reference doing the same
// through copyOrPastePattern, where 0 copies and 1 pastes.
TEST_F (EditorTest, CopyAndPastePatternCommandsCopyTheRememberedSnapshot)
{
    OrvantaAudioProcessor reference;
    auto editor = openEditor();
    juce::TextButton copyButton, pasteButton;
    copyButton.setComponentID ("copy_pattern");
    pasteButton.setComponentID ("paste_pattern");

    for (auto* p : { processor.get(), &reference })
        scrambleSteps (*p);
    // The editor is already open and has selected this step on its own processor; the reference
    // has no editor, so it is set by hand to let the snapshots match.
    reference.setParameterNormalised (reference.getParameterTable().indexOf ("steprec_step1"), 1.0f);

    editor->buttonClicked (&copyButton);
    reference.copyOrPastePattern (0);

    // The selection moves between copy and paste, so source and destination differ and the paste
    // has something to change.
    setFromHost ("pattern_snapshot", 4.0f);
    auto* snapshot = reference.getParameterState()->getParameter ("pattern_snapshot");
    // setValueNotifyingHost takes a value from 0 to 1, so the plain value 4 is converted through
    // the parameter's own range first.
    snapshot->setValueNotifyingHost (snapshot->convertTo0to1 (4.0f));

    const auto beforePaste = parameterSnapshot (*processor);
    editor->buttonClicked (&pasteButton);
    reference.copyOrPastePattern (1);

    const auto afterPaste = parameterSnapshot (*processor);
    EXPECT_EQ (afterPaste, parameterSnapshot (reference));
    // Without this, a paste that did nothing on both processors would pass the comparison above.
    EXPECT_NE (afterPaste, beforePaste);
    // Pasting must not move the selection back to the snapshot that was copied.
    EXPECT_EQ (valueOf ("pattern_snapshot"), 4.0f);
}

TEST_F (EditorTest, TopBarButtonsReachTheEditorByTheirComponentIds)
{
    auto editor = openEditor();
    auto& bar = *editor->getGuiMain()->getMenuBar();
    scrambleSteps (*processor);
    clearUndo();

    // The undo button of the bar undoes; the bar's buttons carry the IDs.
    const auto before = parameterSnapshot (*processor);
    // This button just makes a change for the real undo button to take back; the ASSERT below
    // makes sure there is one.
    juce::TextButton rnd;
    rnd.setComponentID ("rnd_acid_all");
    editor->buttonClicked (&rnd);
    ASSERT_NE (parameterSnapshot (*processor), before);

    // triggerClick posts a message instead of clicking at once, so the state is compared after the
    // messages have been pumped.
    bar.getUndoButton().triggerClick();
    pumpUpdates();
    EXPECT_EQ (parameterSnapshot (*processor), before);

    // buttonClicked tells commands apart by these strings, so renaming one on the bar cuts its
    // button off from the command.
    EXPECT_EQ (bar.getMenuButton().getComponentID(), "menu");
    EXPECT_EQ (bar.getPresetButton().getComponentID(), "preset");
    EXPECT_EQ (bar.getPresetLeftButton().getComponentID(), "preset_left");
    EXPECT_EQ (bar.getPresetRightButton().getComponentID(), "preset_right");
    EXPECT_EQ (bar.getRedoButton().getComponentID(), "redo");
    EXPECT_EQ (bar.getMidiLearnButton().getComponentID(), "midi_learn");
    EXPECT_EQ (bar.getStepRecButton().getComponentID(), "steprec");
    EXPECT_EQ (bar.getMidiMuteButton().getComponentID(), "midi_mute");
}

// Turns step record on and off by click, then on again through the parameter. The messages are
// pumped after every change because both the click and the layout arrive later.
TEST_F (EditorTest, StepRecToggleShowsTheStepRecordAreaAfterTheAsynchronousLayout)
{
    auto editor = openEditor();
    auto& toggle = editor->getGuiMain()->getMenuBar()->getStepRecButton();
    ASSERT_FALSE (editor->getKeyboard().isVisible());

    toggle.triggerClick();
    pumpUpdates();
    EXPECT_EQ (valueOf ("midi_steprec"), 1.0f);
    EXPECT_TRUE (editor->getKeyboard().isVisible());
    EXPECT_TRUE (editor->getBlankPanel().isVisible());
    EXPECT_TRUE (editor->getStepButtons()[15].isVisible());

    toggle.triggerClick();
    pumpUpdates();
    EXPECT_EQ (valueOf ("midi_steprec"), 0.0f);
    EXPECT_FALSE (editor->getKeyboard().isVisible());
    // Hidden step buttons must be disabled as well, so they cannot act while the area is away.
    EXPECT_FALSE (editor->getStepButtons()[0].isEnabled());

    // A change from elsewhere reaches the toggle through its attachment,
    // which tells the editor as a click does.
    setFromHost ("midi_steprec", 1.0f);
    pumpUpdates();
    EXPECT_TRUE (editor->getKeyboard().isVisible());
}

TEST_F (EditorTest, CellsTakeClicksWhileMidiLearnIsOnHoweverItChanges)
{
    // One cell of the accent row stands for the others.
    auto cellTakesClicks = [] (OrvantaAudioProcessorEditor& e) {
        return takesClicks (e.getGuiMain()->getSeqPanelMain()->acidPage->getAccentRow().getCell (3));
    };

    {
        // The inner scope destroys this editor while midi_learn is still 1, which is the state the
        // second editor below has to pick up when it is built.
        auto editor = openEditor();
        EXPECT_FALSE (cellTakesClicks (*editor));

        // The bar's toggle.
        editor->getGuiMain()->getMenuBar()->getMidiLearnButton().triggerClick();
        pumpUpdates();
        EXPECT_EQ (valueOf ("midi_learn"), 1.0f);
        EXPECT_TRUE (cellTakesClicks (*editor));

        // Automation or undo.
        setFromHost ("midi_learn", 0.0f);
        // The cells follow the parameter some time after it changes, so the test polls with an
        // upper limit instead of checking at once.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! cellTakesClicks (*editor); }, 500));
        setFromHost ("midi_learn", 1.0f);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return cellTakesClicks (*editor); }, 500));
    }

    // An editor opened while learning is on.
    auto editor = openEditor();
    EXPECT_TRUE (cellTakesClicks (*editor));
}

namespace
{
// Records the learn menus the processor would show.
class LearnMenuRecorder : public OrvantaAudioProcessor
{
public:
    // Keeps the component the menu would be attached to and drops the callback, so no menu opens
    // and no choice comes back.
    void presentLearnMenu (juce::PopupMenu, const juce::PopupMenu::Options& options, std::function<void (int)>) override
    {
        targets.add (options.getTargetComponent());
    }

    // One entry per menu request, in order; the components belong to the editor.
    juce::Array<juce::Component*> targets;
};
} // namespace

// Uses no fixture because the editor must run on the recording processor. The first half calls the
// editor's mouseDown with events on the knob, the second sends them through the click catcher.
TEST (EditorLearnHook, OnlyARightClickWhileLearningReachesTheLearnHandler)
{
    // Declared before the processor and the editor, and so destroyed after both; the editor in
    // turn goes before the processor it refers to.
    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
    LearnMenuRecorder processor;
    OrvantaAudioProcessorEditor editor (processor);
    auto& knob = editor.getGuiMain()->getSeqPanelMain()->acidPage->getKnobRow().getUnit (2).getKnob();
    // Units count from 0 and the IDs from 1, so unit 2 carries step 3.
    ASSERT_EQ (knob.getComponentID(), "acid_pitch_step3");
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    auto* learn = processor.getParameterState()->getParameter ("midi_learn");

    learn->setValueNotifyingHost (0.0f);
    editor.mouseDown (mouseEventAt (knob, { 5.0f, 5.0f }, rightButton));
    EXPECT_TRUE (processor.targets.isEmpty());

    learn->setValueNotifyingHost (1.0f);
    editor.mouseDown (mouseEventAt (knob, { 5.0f, 5.0f }));
    EXPECT_TRUE (processor.targets.isEmpty());

    editor.mouseDown (mouseEventAt (knob, { 5.0f, 5.0f }, rightButton));
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ (processor.targets.size(), 1);
    EXPECT_EQ (processor.targets[0], &knob);

    // A real right click lands on the click catcher over the main GUI, which
    // passes it on as a click on the knob: the knob never sees it.
    editor.setVisible (true);
    auto* catcher = editor.getLearnClickCatcher();
    ASSERT_NE (catcher, nullptr);
    EXPECT_EQ (catcher->getBounds(), editor.getGuiMain()->getBounds());
    // The catcher works in its own coordinates, so the knob's centre is converted before it is
    // used with the catcher.
    const auto knobCentre = catcher->getLocalPoint (&knob, knob.getLocalBounds().getCentre());
    EXPECT_EQ (catcher->findTargetAt (knobCentre), &knob);

    // hitTest receives just a position, so the pressed button has to be set in JUCE's static
    // modifier state. The old value is put back at the end, because later tests in the same
    // process share it.
    const auto savedModifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = rightButton;
    EXPECT_TRUE (catcher->hitTest (knobCentre.x, knobCentre.y));
    // JUCE finds the component under a point through hitTest, so with the right button down the
    // catcher hides the knob from the mouse.
    EXPECT_EQ (editor.getComponentAt (editor.getLocalPoint (catcher, knobCentre)), catcher);

    // This event belongs to the catcher, yet the recorded target must be the knob beneath it.
    catcher->mouseDown (mouseEventAt (*catcher, knobCentre.toFloat(), rightButton));
    ASSERT_EQ (processor.targets.size(), 2);
    EXPECT_EQ (processor.targets[1], &knob);

    // Left clicks, and right clicks while not learning, go to the controls.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (catcher->hitTest (knobCentre.x, knobCentre.y));
    EXPECT_EQ (editor.getComponentAt (editor.getLocalPoint (catcher, knobCentre)), &knob);
    learn->setValueNotifyingHost (0.0f);
    juce::ModifierKeys::currentModifiers = rightButton;
    EXPECT_FALSE (catcher->hitTest (knobCentre.x, knobCentre.y));
    juce::ModifierKeys::currentModifiers = savedModifiers;
}

//==============================================================================
namespace
{
// Records the menus instead of showing them; answers alerts with OK.
class RecordingServices : public WymMainMenuHandler::Services
{
public:
    // The editor takes ownership of this object, so the targets go into the test's own array,
    // where the test can read them.
    explicit RecordingServices (juce::Array<juce::Component*>& menuTargetsToFill) : menuTargets (menuTargetsToFill) {}

    // Drops the callback, so the test sees which button a menu belongs to but no item is chosen.
    void showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options& options, std::function<void (int)>) override
    {
        menuTargets.add (options.getTargetComponent());
    }
    void showAlert (const WymMainMenuHandler::Alert&, juce::Component*, std::function<void (bool)> done) override
    {
        // An alert without a callback is allowed and needs no answer.
        if (done)
            done (true);
    }
    // Answers at once with an empty File, so there is no file to save to.
    void chooseSaveFile (const juce::File&, std::function<void (const juce::File&)> done) override { done ({}); }
    void choosePresetFolder (OrvantaAudioProcessor&) override {}
    bool openLocation (const juce::String&) override { return true; }

    juce::Array<juce::Component*>& menuTargets;
};
} // namespace

TEST_F (EditorTest, MenuAndPresetCommandsGoToTheMenuHandler)
{
    // TemporaryFile supplies an unused path but creates nothing there; the test makes a folder of
    // it.
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    processor->presetFolderValue = folder.getFullPathName();

    auto editor = openEditor();
    juce::Array<juce::Component*> menuTargets;
    // Must come before the first command, or the real services would open menus.
    editor->setServices (std::make_unique<RecordingServices> (menuTargets));
    auto& bar = *editor->getGuiMain()->getMenuBar();

    // A preset with a changed step, then the step back to its default.
    setFromHost ("acid_pitch_step4", 7.0f);
    ASSERT_TRUE (WymPresetStore (*processor).save (folder.getChildFile ("a.wympreset")));
    setFromHost ("acid_pitch_step4", 0.0f);
    // Forgets the current preset, so the step to the right starts from none and has to set it.
    processor->setCurrentPresetFile ({});

    editor->buttonClicked (&bar.getMenuButton());
    ASSERT_EQ (menuTargets.size(), 1);
    EXPECT_EQ (menuTargets[0], &bar.getMenuButton());

    editor->buttonClicked (&bar.getPresetButton());
    ASSERT_EQ (menuTargets.size(), 2);
    EXPECT_EQ (menuTargets[1], &bar.getPresetButton());

    editor->buttonClicked (&bar.getPresetRightButton());
    EXPECT_EQ (valueOf ("acid_pitch_step4"), 7.0f);
    EXPECT_EQ (processor->currentPresetFile, folder.getChildFile ("a.wympreset").getFullPathName());

    // A value that is neither the default nor the saved 7, so the second load shows. The folder
    // holds a single preset, which both directions must reach.
    setFromHost ("acid_pitch_step4", 2.0f);
    editor->buttonClicked (&bar.getPresetLeftButton());
    EXPECT_EQ (valueOf ("acid_pitch_step4"), 7.0f);

    // The folder still holds the preset, and TemporaryFile's own clean-up does not remove a folder
    // with files in it.
    folder.deleteRecursively();
}
