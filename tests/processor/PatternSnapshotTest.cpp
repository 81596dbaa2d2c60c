/*
 * Checks what happens to pattern values when the current snapshot changes: the live values of the
 * snapshot being left are stored and those of the one entered are loaded. Tests write a tagged set
 * of probe values, then switch, copy, paste or undo, and compare live parameters and stored
 * snapshots with the tag they expect. A switch goes through selectSnapshot or comes from a second
 * thread through the snapshot parameter. That thread is joined before anything is compared, so the
 * checks do not race with the switch.
 */
#include <gtest/gtest.h>

#include <thread>

#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
// One parameter of each engine's block.
const char* const probeIds[] = { "acid_pitch_step1", "dark_pitch_step2", "m5816_velo_step3", "step16_gate",
                                 "hexa_prob1" };

// GoogleTest builds a new fixture for each test, so each one starts with its own processor on
// snapshot 0 and nothing copied.
class PatternSnapshots : public ::testing::Test
{
protected:
    OrvantaAudioProcessor p;

    int index (const char* id) { return parameterIndex (p, id); }

    // Distinct, exactly representable values per engine and tag.
    float probeValue (int engine, int tag) const
    {
        const float values[] = { 0.25f, 0.5f, 0.75f, 1.0f, 0.0f };
        // Tag and engine shift the same index: engine 1 gets 0.75 for tag 1 and 1.0 for tag 2.
        // Within one tag the five engines differ, so a value loaded into the wrong engine shows.
        // Tags five apart would give equal values.
        return values[(engine + tag) % 5];
    }

    void setProbes (int tag)
    {
        for (int e = 0; e < 5; ++e)
            p.setParameterNormalised (index (probeIds[e]), probeValue (e, tag));
    }

    void expectLive (int tag)
    {
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (p.getParameterNormalised (index (probeIds[e])), probeValue (e, tag)) << probeIds[e];
    }

    void expectStored (int snapshot, int tag)
    {
        // The loop index doubles as the engine number, so probeIds must stay in engine order.
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (p.getSnapshotValue (e, snapshot, index (probeIds[e])), probeValue (e, tag))
                << probeIds[e] << " in snapshot " << snapshot;
    }

    juce::RangedAudioParameter* snapshotParameter()
    {
        return p.getParameterState()->getParameter ("pattern_snapshot");
    }
};
} // namespace

TEST_F (PatternSnapshots, FreshProcessorIsOnSnapshotZeroAndTheNextHoldsDefaults)
{
    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    setProbes (1);

    selectSnapshot (p, 1);

    EXPECT_EQ (p.getCurrentSnapshot(), 1);
    expectStored (0, 1);
    EXPECT_FLOAT_EQ (parameterValue (p, "acid_oct_step1"), 0.5f);
    // Tag 1 had set this pitch to 0.5, so 0.0 shows that entering snapshot 1 replaced the live
    // value.
    EXPECT_EQ (parameterValue (p, "acid_pitch_step1"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (p, "dark_transp1"), 0.5f);
}

TEST_F (PatternSnapshots, SwitchStoresEveryEngineAndLoadsEveryEngine)
{
    selectSnapshot (p, 5);
    setProbes (2);
    selectSnapshot (p, 2);
    setProbes (3);

    // Leaving snapshot 2 stores tag 3 there, and entering 5 brings back tag 2, stored when 5 was
    // left.
    selectSnapshot (p, 5);

    expectStored (2, 3);
    expectLive (2);
    expectStored (5, 2);
}

TEST_F (PatternSnapshots, RestartAndResyncAreNeverStoredOrLoaded)
{
    for (const char* id : { "dark_restart", "dark_resync", "m5816_restart", "m5816_resync", "step16_restart", "step16_resync" })
    {
        for (int e = 0; e < 5; ++e)
            EXPECT_FALSE (p.copySnapshotTree (e).getChild (0).hasProperty (id)) << id;
        // -1 means the parameter belongs to no engine's block, so a switch passes it by.
        EXPECT_EQ (WymPatternSnapshotHandler::engineOfParameter (index (id)), -1) << id;
    }
}

TEST_F (PatternSnapshots, CopyThenPasteOnAnotherSnapshotCopiesTheCurrentEngineOnly)
{
    p.setParameterNormalised (ParameterTable::seqTypeIndex, 0.25f); // Dark
    selectSnapshot (p, 2);
    setProbes (1);
    p.copyOrPastePattern (0);

    selectSnapshot (p, 7);
    setProbes (2);
    p.copyOrPastePattern (1);

    // Dark took snapshot 2's values, live and stored in snapshot 7.
    EXPECT_EQ (parameterValue (p, "dark_pitch_step2"), probeValue (1, 1));
    // Snapshot 7 is still current here, so the pasted value must be readable from it without
    // leaving it first.
    EXPECT_EQ (p.getSnapshotValue (1, 7, index ("dark_pitch_step2")), probeValue (1, 1));
    // The other engines kept their live values.
    EXPECT_EQ (parameterValue (p, "acid_pitch_step1"), probeValue (0, 2));
    EXPECT_EQ (parameterValue (p, "hexa_prob1"), probeValue (4, 2));

    // The same source can be pasted again.
    p.setParameterNormalised (index ("dark_pitch_step2"), 0.0f);
    p.copyOrPastePattern (1);
    EXPECT_EQ (parameterValue (p, "dark_pitch_step2"), probeValue (1, 1));
}

TEST_F (PatternSnapshots, PasteOntoTheSourceItselfDoesNothing)
{
    selectSnapshot (p, 2);
    setProbes (1);
    p.copyOrPastePattern (0);
    setProbes (2);

    // Source and target are both snapshot 2. The edits made since the copy (tag 2) must survive,
    // rather than tag 1 coming back.
    p.copyOrPastePattern (1);

    expectLive (2);
}

TEST_F (PatternSnapshots, PasteWithoutCopyDoesNothing)
{
    selectSnapshot (p, 4);
    setProbes (3);
    p.copyOrPastePattern (1);
    p.copyOrPastePattern (7);
    expectLive (3);
}

//==============================================================================
TEST_F (PatternSnapshots, UndoAndRedoAcrossASwitch)
{
    const int pitch = index ("acid_pitch_step1");

    p.beginNewTransaction();
    p.setParameterNormalised (pitch, 5.0f / 12.0f);
    // Starts a second transaction so that the edit and the switch are undone one at a time.
    p.beginNewTransaction();
    selectSnapshot (p, 1);
    ASSERT_EQ (p.getParameterNormalised (pitch), 0.0f);

    p.undo();
    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (pitch), 5.0f / 12.0f);
    EXPECT_EQ (p.getSnapshotValue (0, 1, pitch), 0.0f);

    p.redo();
    EXPECT_EQ (p.getCurrentSnapshot(), 1);
    EXPECT_EQ (p.getParameterNormalised (pitch), 0.0f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 0, pitch), 5.0f / 12.0f);

    // An edit on the new snapshot, undone, stays on that snapshot.
    p.beginNewTransaction();
    p.setParameterNormalised (pitch, 9.0f / 12.0f);
    p.undo();
    EXPECT_EQ (p.getCurrentSnapshot(), 1);
    EXPECT_EQ (p.getParameterNormalised (pitch), 0.0f);

    p.undo(); // the switch
    p.undo(); // the first edit
    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    EXPECT_EQ (p.getParameterNormalised (pitch), 0.0f);

    // Nothing on the way corrupted the stored snapshots.
    selectSnapshot (p, 1);
    EXPECT_EQ (p.getParameterNormalised (pitch), 0.0f);
}

TEST_F (PatternSnapshots, UndoOfAnEditAndASwitchInOneTransaction)
{
    const int pitch = index ("acid_pitch_step1");
    selectSnapshot (p, 6);
    p.setParameterNormalised (pitch, 2.0f / 12.0f);
    selectSnapshot (p, 0);

    // The set-up stays outside this transaction, so a single undo goes back to snapshot 0 with its
    // pitch at 0, not further.
    p.beginNewTransaction();
    p.setParameterNormalised (pitch, 4.0f / 12.0f);
    selectSnapshot (p, 6);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (pitch), 2.0f / 12.0f);

    p.undo();
    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    EXPECT_EQ (p.getParameterNormalised (pitch), 0.0f);

    // Redo has to replay the edit before the switch. In the other order 4/12 would land in
    // snapshot 6 instead of snapshot 0.
    p.redo();
    EXPECT_EQ (p.getCurrentSnapshot(), 6);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (pitch), 2.0f / 12.0f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 0, pitch), 4.0f / 12.0f);
}

//==============================================================================
TEST_F (PatternSnapshots, SwitchFromAnotherThreadIsDoneOnThatThread)
{
    setProbes (1);
    selectSnapshot (p, 5);
    setProbes (2);
    selectSnapshot (p, 0);

    // The parameter takes a normalised value, the snapshot number divided by 11, so 5/11 selects
    // snapshot 5.
    std::thread automation ([this] { snapshotParameter()->setValueNotifyingHost (5.0f / 11.0f); });
    automation.join();

    // No message was pumped: the switch is complete when the call returns.
    EXPECT_EQ (p.getCurrentSnapshot(), 5);
    expectLive (2);
    expectStored (0, 1);
}

TEST_F (PatternSnapshots, AWriteAfterAnotherThreadsSwitchLandsInTheNewSnapshot)
{
    const int pitch = index ("acid_pitch_step1");
    selectSnapshot (p, 5);
    p.setParameterNormalised (pitch, 7.0f / 12.0f);
    selectSnapshot (p, 0);

    std::thread automation ([this] { snapshotParameter()->setValueNotifyingHost (5.0f / 11.0f); });
    automation.join();
    p.setParameterNormalised (pitch, 2.0f / 12.0f);

    EXPECT_FLOAT_EQ (p.getParameterNormalised (pitch), 2.0f / 12.0f);
    EXPECT_EQ (p.getSnapshotValue (0, 0, pitch), 0.0f);
    EXPECT_EQ (recordValue (p, 0, 0, "acid_pitch_step1"), 0.0f);
    // Records hold the pitch in steps, not normalised: 2/12 reads as 2. Snapshot 0's record stays
    // at 0 because the write came after the switch.
    EXPECT_EQ (recordValue (p, 0, 5, "acid_pitch_step1"), 2.0f);

    // Leaving snapshot 5 must store the new 2/12, not the 7/12 it was entered with.
    selectSnapshot (p, 0);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 5, pitch), 2.0f / 12.0f);
}

TEST_F (PatternSnapshots, SwitchesThereAndBackOnAnotherThreadLeaveEverything)
{
    setProbes (1);
    std::thread automation ([this] {
        snapshotParameter()->setValueNotifyingHost (5.0f / 11.0f);
        // Returning to 0 must load what the first call stored on leaving it, with both switches
        // finished before the thread ends.
        snapshotParameter()->setValueNotifyingHost (0.0f);
    });
    automation.join();

    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    expectLive (1);
}

TEST_F (PatternSnapshots, CopyAfterAnotherThreadsSwitchCopiesTheSnapshotItEntered)
{
    selectSnapshot (p, 2);
    setProbes (1);
    selectSnapshot (p, 0);

    std::thread automation ([this] { snapshotParameter()->setValueNotifyingHost (2.0f / 11.0f); });
    automation.join();
    p.copyOrPastePattern (0);
    selectSnapshot (p, 9);
    p.copyOrPastePattern (1);

    // Snapshot 0 never got the probes, so 0.5 can only come from snapshot 2. The sequencer type is
    // left at its default here, and the acid check relies on that selecting acid.
    EXPECT_EQ (parameterValue (p, "acid_pitch_step1"), probeValue (0, 1));
}
