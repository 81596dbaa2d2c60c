// Pattern chainer and the engine's pattern records: which snapshot plays,
// and how parameter changes and stored snapshots reach the records.

#include "engine/UnitScenarioSupport.h"

#include "engine/PatternChainer.h"

namespace orvanta::test
{
namespace
{
// Snapshot s plays note 48 + s on every step.
void fillSnapshotsWithTheirNumber (Orvanta_MainEngine& engine)
{
    // Writes straight to each snapshot's record, so the current snapshot need not be switched.
    // Step IDs count from 1 and snapshots from 0; snapshot 3 then plays 48 + 3 = 51.
    for (int snapshot = 0; snapshot < 12; ++snapshot)
        for (int step = 1; step <= 16; ++step)
            engine.setSnapshotValue (0, snapshot, "acid_pitch_step" + juce::String (step), static_cast<float> (snapshot));
}

// The note of the first step of every group of `stepsPerGroup` steps.
std::vector<int> firstNotesOfGroups (const std::vector<Note>& notes, int stepsPerGroup, int groups)
{
    // Note-offs must go first, or the index of a note would not be the index of its step.
    const auto ons = onsOf (notes);
    std::vector<int> result;
    // Ends early when too few notes were played. The result is then shorter than expected and the
    // caller's comparison fails, with no read past the end.
    for (int g = 0; g < groups && static_cast<size_t> (g * stepsPerGroup) < ons.size(); ++g)
        result.push_back (ons[static_cast<size_t> (g * stepsPerGroup)].note);
    return result;
}
} // namespace

TEST (PatternChainer, PicksTheChainStepOfTheCounter)
{
    PatternChainer chainer;
    // Without this, patternForCounter answers -1, as the test of the switched-off chainer shows.
    chainer.setEnabled (1);
    // The size parameter counts from 0, so a chain of n steps is set as n - 1.
    chainer.setSize (3); // size 4
    const float steps[] = { 3, 7, 1, 0 };
    for (int i = 0; i < 4; ++i)
        chainer.setStep (i, steps[i]);

    const int expectedSnapshots[] = { 3, 7, 1, 0, 3, 7 };
    const int expectedPositions[] = { 0, 1, 2, 3, 0, 1 };
    for (int counter = 0; counter < 6; ++counter)
    {
        // This call also publishes the position read on the next line, so the order matters.
        // Counter 4 wraps as 4 % 4 = 0 and gives snapshot 3 again.
        EXPECT_EQ (expectedSnapshots[counter], chainer.patternForCounter (counter));
        EXPECT_EQ (expectedPositions[counter], chainer.getPublishedPosition());
    }
}

TEST (PatternChainer, SizeOneStaysOnTheFirstStep)
{
    PatternChainer chainer;
    chainer.setEnabled (1);
    chainer.setSize (0);
    chainer.setStep (0, 9);
    // A second step with another value, so that leaving the first one would show as 4.
    chainer.setStep (1, 4);
    for (int counter = 0; counter < 5; ++counter)
        EXPECT_EQ (9, chainer.patternForCounter (counter));
    EXPECT_EQ (0, chainer.getPublishedPosition());
}

TEST (PatternChainer, OffPlaysTheUnitsOwnSnapshotAndShowsZero)
{
    PatternChainer chainer;
    chainer.setEnabled (1);
    chainer.patternForCounter (2);
    EXPECT_EQ (2, chainer.getPublishedPosition());
    chainer.setEnabled (0);
    // -1 means that no chain snapshot applies; a unit given -1 at its step start plays its own
    // snapshot.
    EXPECT_EQ (-1, chainer.patternForCounter (3));
    // Switching off takes the published position from 2 back to 0, although the counter went on to
    // 3.
    EXPECT_EQ (0, chainer.getPublishedPosition());

    // Switched on again, the first block publishes at once.
    chainer.setEnabled (1);
    chainer.patternForCounter (0);
    EXPECT_EQ (0, chainer.getPublishedPosition());
    // Position 0 is also what the switched-off chainer shows, so only this second counter proves
    // that publishing has resumed.
    chainer.patternForCounter (1);
    EXPECT_EQ (1, chainer.getPublishedPosition());
}

//==============================================================================
struct ChainCase
{
    const char* name;
    // 0, 1 and 2 stand for 4, 8 and 16 steps per link; larger values act as 2.
    int speedIndex;   // "chainer_speed"
    int stepsPerLink; // 4, 8, 16
    // One less than the number of links that play.
    int sizeParam;    // "chainer_size"
    // May hold more entries than the size lets play: the 9 in the case of size 2 is set but must
    // not be heard.
    std::vector<int> chain;
    // Its length also decides how many groups the test runs.
    std::vector<int> expectedSnapshots; // per group of stepsPerLink steps
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the struct's bytes.
void PrintTo (const ChainCase& c, std::ostream* os) { *os << c.name; }

// Needs no state of its own, since each case builds a fresh harness.
class ChainerThroughProcessor : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P (ChainerThroughProcessor, PlaysTheChainedSnapshotPerGroup)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    fillSnapshotsWithTheirNumber (h.engine());
    h.setParameter ("chainer_speed", static_cast<float> (c.speedIndex));
    h.setParameter ("chainer_size", static_cast<float> (c.sizeParam));
    for (size_t i = 0; i < c.chain.size(); ++i)
        h.setParameter ("chainer_step" + juce::String (static_cast<int> (i) + 1), static_cast<float> (c.chain[i]));
    h.setParameter ("chainer_onoff", 1);

    const int groups = static_cast<int> (c.expectedSnapshots.size());
    h.play (0.0);
    // Stops 100 samples short because the next group's first step starts one sample before the
    // full length. For 4 groups of 16 steps that is sample 352799 of 352800, and it would move the
    // chain position checked at the end.
    h.run (static_cast<std::int64_t> (groups * c.stepsPerLink * 5512.5) - 100, 512);

    std::vector<int> expectedNotes;
    for (const int s : c.expectedSnapshots)
        expectedNotes.push_back (48 + s);
    // Compares whole vectors, so a missing group fails as well as a wrong note.
    EXPECT_EQ (expectedNotes, firstNotesOfGroups (notesOf (h.events()), c.stepsPerLink, groups));

    // Every step of a group plays the group's snapshot.
    const auto ons = onsOf (notesOf (h.events()));
    // The second bound keeps the group index below inside expectedNotes; the last note-on is left
    // out.
    for (size_t i = 0; i + 1 < ons.size() && i < static_cast<size_t> (groups * c.stepsPerLink); ++i)
        EXPECT_EQ (expectedNotes[i / static_cast<size_t> (c.stepsPerLink)], ons[i].note) << "step " << i;

    h.publishDisplay();
    const int lastGroup = groups - 1;
    // The position wraps with the chain's size: six groups over four links end at 5 % 4 = 1.
    EXPECT_EQ (lastGroup % (c.sizeParam + 1), static_cast<int> (h.processor().getChainPositionValue().getValue()));
}

// Each case runs at least one group more than its chain has links, so the return to the first link
// is played too.
INSTANTIATE_TEST_SUITE_P (Chains, ChainerThroughProcessor,
                          ::testing::Values (ChainCase { "PerBarSize3", 2, 16, 2, { 2, 5, 1 }, { 2, 5, 1, 2 } },
                                             ChainCase { "Every4StepsSize4", 0, 4, 3, { 3, 7, 1, 0 }, { 3, 7, 1, 0, 3, 7 } },
                                             ChainCase { "Every8StepsSize2", 1, 8, 1, { 11, 4, 9 }, { 11, 4, 11, 4 } },
                                             ChainCase { "SpeedAbove2ActsAs16", 5, 16, 1, { 6, 8 }, { 6, 8, 6 } }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ChainerThroughProcessorStart, EveryStartBeginsAtTheFirstChainStep)
{
    ProcessorHarness h;
    fillSnapshotsWithTheirNumber (h.engine());
    h.setParameter ("chainer_speed", 0);
    h.setParameter ("chainer_step1", 3);
    h.setParameter ("chainer_step2", 4);
    h.setParameter ("chainer_onoff", 1);
    h.play (0.0);
    // 33078 samples reach past step 4 at sample 22049, where the second link takes over at four
    // steps per link.
    h.run (6 * 5513, 512); // into the second group
    h.stop();
    h.run (2048, 512);
    // Drops what was played before and during the stop, so the count below sees the restart alone.
    h.clearEvents();
    // Beat 2 is step 8 of the bar, yet the chain must begin at its first link and not at one
    // worked out from the position.
    h.play (2.0); // restart in the middle of the bar
    h.run (512, 512);
    // One block of 512 samples is far shorter than a step, so only the step at the start position
    // can sound.
    ASSERT_EQ (1u, h.noteOns().size());
    // 48 plus the 3 of the first link; the second link would give 52.
    EXPECT_EQ (51, h.noteOns()[0].message.getNoteNumber());
}

//==============================================================================
TEST (EnginePatterns, ParameterChangesWriteTheCurrentSnapshotsRecord)
{
    ProcessorHarness h;
    checkPatternRecords (h, 0);
}

TEST (EnginePatterns, StoredSnapshotValuesGoToTheirRecordOnly)
{
    ProcessorHarness h;
    auto& engine = h.engine();
    // Snapshot 7 is written while snapshot 0 keeps its values; both are read back below. The ID
    // counts steps from 1.
    engine.setSnapshotValue (0, 7, "acid_pitch_step2", 9);
    engine.setSnapshotValue (0, 7, "acid_gate", 0.0f); // clamped
    engine.setSnapshotValue (0, 12, "acid_gate", 0.3f); // no such snapshot
    engine.setSnapshotValue (5, 7, "acid_gate", 0.3f);  // no such engine
    engine.setSnapshotValue (1, 7, "acid_gate", 0.3f);  // another engine's unit ignores Acid IDs

    const auto* unit = engine.getUnit (0);
    // Has to stop the test here, because the pointer is used in the lines that follow.
    ASSERT_NE (nullptr, unit);
    EXPECT_FLOAT_EQ (9.0f, unit->getPatternValue (7, "acid_pitch_step2"));
    // The gate of 0 was raised to its lower limit. The value also shows that the 0.3 sent to
    // engines 5 and 1 did not land in this unit.
    EXPECT_FLOAT_EQ (0.01f, unit->getPatternValue (7, "acid_gate"));
    EXPECT_FLOAT_EQ (0.0f, unit->getPatternValue (0, "acid_pitch_step2"));
    // An engine index out of range gives null, so callers have to check the result.
    EXPECT_EQ (nullptr, engine.getUnit (5));
}

TEST (EnginePatterns, SnapshotSwitchPlaysTheOtherRecordAtTheNextStep)
{
    ProcessorHarness h;
    fillSnapshotsWithTheirNumber (h.engine());
    h.play (0.0);
    // Steps 0, 1 and 2 start at samples 0, 5512 and 11024, all within these 11026 samples, and
    // still play snapshot 0.
    h.run (2 * 5513, 512);
    h.setParameter ("pattern_snapshot", 6);
    h.clearEvents();
    // Runs on to sample 16539, which takes in step 3 at 16537 and no other step start.
    h.run (5513, 512);
    ASSERT_EQ (1u, h.noteOns().size());
    // 48 + 6, the note of the snapshot chosen between the two runs.
    EXPECT_EQ (54, h.noteOns()[0].message.getNoteNumber());
}
//==============================================================================
// While the chainer plays another snapshot, a cycle unit's display copy takes
// exactly the own snapshot's order settings at every step start, and nothing
// else of it.
struct DisplayCopyCase
{
    const char* name;
    // Picks the unit under test through "seqtype"; the cases use 1 to 3, and each check asks for
    // the matching unit.
    float seqType;
    std::vector<std::pair<const char*, float>> ownValues; // order settings, then one value that is not
    // Hides the unit and pattern types, which differ per case, so that one test body serves them
    // all.
    std::function<::testing::AssertionResult (Orvanta_MainEngine&)> check;
};

// Works for a unit that has getPattern and displayPattern and whose pattern has a pitch field. The
// comparison comes from the caller because each pattern type has its own order settings.
template <typename Unit, typename Compare>
::testing::AssertionResult displayCopyOf (Unit& unit, Compare sameOrder)
{
    // Index 0 is the own snapshot, since the test leaves "pattern_snapshot" alone.
    const auto& own = unit.getPattern (0);
    const auto& display = unit.getPattern (Unit::displayPattern);
    if (! sameOrder (own, display))
        return ::testing::AssertionFailure() << "the display copy's order settings differ from the own snapshot's";
    // The test sets the own pitch of step 1 to 7 and nothing else writes that value, so equal
    // pitches mean that more than the order was copied.
    if (display.pitch[0].get() == own.pitch[0].get())
        return ::testing::AssertionFailure() << "the display copy took the own snapshot's pitch";
    return ::testing::AssertionSuccess();
}

// Expects both fields to have the same length, as two fields of one pattern type do; only the size
// of the first is looked at.
template <typename Field>
bool sameSteps (const Field& a, const Field& b)
{
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].get() != b[k].get())
            return false;
    return true;
}

void PrintTo (const DisplayCopyCase& c, std::ostream* os) { *os << c.name; }

class DisplayCopy : public ::testing::TestWithParam<DisplayCopyCase>
{
};

TEST_P (DisplayCopy, TakesTheOwnSnapshotsOrderSettingsOnly)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    h.setParameter ("seqtype", c.seqType);
    // Keeps the played snapshot different from the own one; without a chain the display copy is
    // not brought up to date.
    chainOneSnapshot (h, 3);
    h.play (0.0);
    h.run (2 * 5513, 512);
    // The changes arrive while the chain is playing and go to the current snapshot, 0, so the copy
    // can only get them at a later step start.
    for (const auto& [id, value] : c.ownValues)
        h.setParameter (id, value);
    // On the sixteenth grid steps 3 and 4 start in this stretch, so the copy has its chance to
    // follow.
    h.run (2 * 5513, 512);
    EXPECT_TRUE (c.check (h.engine()));
}

// Each case ends its list with a pitch of 7, the value that must stay out of the copy.
INSTANTIATE_TEST_SUITE_P (
    CycleUnits, DisplayCopy,
    ::testing::Values (
        DisplayCopyCase { "Dark", 1.0f,
                          { { "dark_button1_step2", 2.0f }, { "dark_button2_step5", 1.0f }, { "dark_direction1", 1.0f },
                            { "dark_direction2", 2.0f }, { "dark_pitch_step1", 7.0f } },
                          [] (Orvanta_MainEngine& e) {
                              // The order settings of this unit are both directions and both
                              // button rows; a new one needs its own comparison here and an entry
                              // in the list above.
                              return displayCopyOf (e.getDarkUnit(), [] (const DarkPattern& a, const DarkPattern& b) {
                                  return a.direction1.get() == b.direction1.get() && a.direction2.get() == b.direction2.get()
                                      && sameSteps (a.button1, b.button1) && sameSteps (a.button2, b.button2);
                              });
                          } },
        DisplayCopyCase { "M5816", 2.0f,
                          { { "m5816_direction", 2.0f }, { "m5816_start", 3.0f }, { "m5816_size", 5.0f },
                            { "m5816_stepcount_step2", 3.0f }, { "m5816_gateaction_step4", 2.0f },
                            { "m5816_skip_step6", 1.0f }, { "m5816_pitch_step1", 7.0f } },
                          [] (Orvanta_MainEngine& e) {
                              // Direction, start and size are single values, while step count,
                              // gate action and skip are compared step by step.
                              return displayCopyOf (e.getM5816Unit(), [] (const M5816Pattern& a, const M5816Pattern& b) {
                                  return a.direction.get() == b.direction.get() && a.start.get() == b.start.get()
                                      && a.size.get() == b.size.get() && sameSteps (a.stepCount, b.stepCount)
                                      && sameSteps (a.gateAction, b.gateAction) && sameSteps (a.skip, b.skip);
                              });
                          } },
        DisplayCopyCase { "Step16", 3.0f,
                          { { "step16_start", 2.0f }, { "step16_size", 6.0f }, { "step16_action_step3", 4.0f },
                            { "step16_pitch_step1", 7.0f } },
                          [] (Orvanta_MainEngine& e) {
                              // This pattern has no direction to compare; start, size and the step
                              // actions make up its order.
                              return displayCopyOf (e.getStep16Unit(), [] (const Step16Pattern& a, const Step16Pattern& b) {
                                  return a.start.get() == b.start.get() && a.size.get() == b.size.get()
                                      && sameSteps (a.action, b.action);
                              });
                          } }),
    [] (const ::testing::TestParamInfo<DisplayCopyCase>& info) { return std::string (info.param.name); });
} // namespace orvanta::test
