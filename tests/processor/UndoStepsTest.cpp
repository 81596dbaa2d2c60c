// What one press of Undo takes back: a preset load and "Initialize All Param
// Values" are each an undo step of their own, neither merged into the user's
// edit before them nor into MIDI-driven writes after them; a control edit is
// its own step even before the value-tree state's timer has seen it; snapshot
// loads are not recorded, undoing the switch switches back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "ParameterEditSupport.h"
#include "ProcessorMidiInput.h"
#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
constexpr int transpose = ParameterTable::globalTransposeIndex;
constexpr int acidPitch1 = ParameterTable::acidPitchStep1;
constexpr int keyControl = ParameterTable::midiInputIndex;

float semitones (int offset) { return static_cast<float> (12 + offset) / 24.0f; }

juce::XmlElement presetWithTranspose (int offset)
{
    OrvantaAudioProcessor source;
    source.setParameterNormalised (transpose, semitones (offset));
    return source.createStateXml();
}

TEST (UndoSteps, PresetLoadIsAStepOfItsOwn)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, transpose, semitones (2));
    const auto preset = presetWithTranspose (5);

    ASSERT_TRUE (p.restoreStateFromXml (&preset));
    ASSERT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (5));

    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (2));
    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (0));
    p.redo();
    p.redo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (5));
}

TEST (UndoSteps, InitialiseAllIsAStepOfItsOwn)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, transpose, semitones (-3));
    editLikeAControl (p, acidPitch1, 4.0f / 12.0f);

    p.initialiseAllParameters();
    ASSERT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (0));
    ASSERT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);

    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (-3));
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 4.0f / 12.0f);
    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (-3));
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);
}

// Key control and learned controllers play the parameters: they leave no
// undo record, so undo takes back the last edit (here the preset load), and
// a long performance does not grow the history.
TEST (UndoSteps, MidiPlayingIsNoStep)
{
    OrvantaAudioProcessor p;
    p.setParameterNormalised (keyControl, 1.0f);
    p.armLearn ("global_swing");
    p.learnCC (20);
    const auto preset = presetWithTranspose (5);
    // The preset keeps key control on.
    auto document = preset;
    document.setAttribute ("midiinput_input", 1.0);

    ASSERT_TRUE (p.restoreStateFromXml (&document));
    const int stepsBefore = p.getUndoManager().getNumActionsInCurrentTransaction();
    for (int k = 0; k < 200; ++k)
        processMidiBlockAndApply (p, { noteOn (60 + k % 3), controller (20, k % 128) });
    ASSERT_FLOAT_EQ (p.getParameterNormalised (transpose), 1.0f / 24.0f); // the last note, 61
    EXPECT_EQ (p.getUndoManager().getNumActionsInCurrentTransaction(), stepsBefore);

    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), 0.5f);
}

// The current snapshot, acid step 1's live pitch and its pitch stored in the
// given snapshots (as (snapshot, value) pairs); the engine's records agree.
void expectAcidPitch1 (OrvantaAudioProcessor& p, int currentSnapshot, float live,
                       std::initializer_list<std::pair<int, float>> stored)
{
    EXPECT_EQ (p.getCurrentSnapshot(), currentSnapshot);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), live);
    for (const auto& [snapshot, value] : stored)
        EXPECT_FLOAT_EQ (p.getSnapshotValue (0, snapshot, acidPitch1), value) << "snapshot " << snapshot;
    EXPECT_TRUE (recordsAgree (p));
}

TEST (UndoSteps, UndoingAPresetLoadBringsBackThePatternsAndRedoTheLoadedOnes)
{
    OrvantaAudioProcessor p;
    selectSnapshot (p, 3);
    p.setParameterNormalised (acidPitch1, 4.0f / 12.0f);
    selectSnapshot (p, 0);
    p.setParameterNormalised (acidPitch1, 1.0f / 12.0f);

    OrvantaAudioProcessor source;
    selectSnapshot (source, 3);
    source.setParameterNormalised (acidPitch1, 9.0f / 12.0f);
    selectSnapshot (source, 5);
    source.setParameterNormalised (acidPitch1, 6.0f / 12.0f);
    const auto preset = source.createStateXml();

    p.beginNewTransaction();
    ASSERT_TRUE (p.restoreStateFromXml (&preset));
    ASSERT_EQ (p.getCurrentSnapshot(), 5);
    ASSERT_FLOAT_EQ (p.getSnapshotValue (0, 3, acidPitch1), 9.0f / 12.0f);

    p.undo();
    expectAcidPitch1 (p, 0, 1.0f / 12.0f, { { 3, 4.0f / 12.0f }, { 5, 0.0f } });

    p.redo();
    expectAcidPitch1 (p, 5, 6.0f / 12.0f, { { 3, 9.0f / 12.0f }, { 0, 0.0f } });

    // The patterns stay whole when switched through afterwards.
    selectSnapshot (p, 3);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 9.0f / 12.0f);
    EXPECT_TRUE (recordsAgree (p));
}

TEST (UndoSteps, UndoRightAfterAControlEditTakesBackThatEdit)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, transpose, semitones (2));
    editLikeAControl (p, acidPitch1, 4.0f / 12.0f);

    p.undo();
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (2));
    p.undo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (0));
}

TEST (UndoSteps, HostAutomationIsNoStepAndUndoLeavesIt)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, acidPitch1, 4.0f / 12.0f);
    automateFromAnotherThread (p, transpose, semitones (7));

    ASSERT_TRUE (p.getUndoManager().canUndo());
    p.undo();
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), semitones (7));
    EXPECT_FALSE (p.getUndoManager().canUndo());
}

TEST (UndoSteps, UndoPutsAPatternValueBackIntoTheSnapshotItWasMadeOn)
{
    OrvantaAudioProcessor p;
    selectSnapshot (p, 3);
    p.setParameterNormalised (acidPitch1, 5.0f / 12.0f);
    selectSnapshot (p, 0);
    p.beginNewTransaction();
    editLikeAControl (p, acidPitch1, 7.0f / 12.0f);

    // The host moves to snapshot 3; that is no undo step.
    automateFromAnotherThread (p, ParameterTable::patternSnapshotIndex, 3.0f / 11.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return p.getCurrentSnapshot() == 3; }, 2000));
    ASSERT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 5.0f / 12.0f);

    // Undo takes the edit back in snapshot 0, not in the live snapshot 3.
    p.undo();
    EXPECT_EQ (p.getCurrentSnapshot(), 3);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 5.0f / 12.0f);
    EXPECT_EQ (p.getSnapshotValue (0, 0, acidPitch1), 0.0f);
    EXPECT_TRUE (recordsAgree (p));

    p.redo();
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 5.0f / 12.0f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 0, acidPitch1), 7.0f / 12.0f);
    EXPECT_TRUE (recordsAgree (p));

    selectSnapshot (p, 0);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 7.0f / 12.0f);
}

TEST (UndoSteps, UndoingASwitchMadeRightAfterAnEditSwitchesBackToTheEdit)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, acidPitch1, 7.0f / 12.0f);
    editLikeAControl (p, ParameterTable::patternSnapshotIndex, 2.0f / 11.0f);
    ASSERT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);

    // One step for the switch: the values it loaded are not steps of their own.
    p.undo();
    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 7.0f / 12.0f);
    EXPECT_TRUE (recordsAgree (p));

    p.undo();
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);

    p.redo();
    p.redo();
    EXPECT_EQ (p.getCurrentSnapshot(), 2);
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 0, acidPitch1), 7.0f / 12.0f);
    EXPECT_TRUE (recordsAgree (p));
}
} // namespace
