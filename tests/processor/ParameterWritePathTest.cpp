// Every write the plug-in makes takes effect, also right after a control or
// the host changed the parameter and the value-tree state's tree has not
// caught up yet (its timer copies such changes 20..500 ms later). In each
// case below the operation writes exactly the value the tree still holds,
// which is where a write through the tree used to do nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "ParameterEditSupport.h"
#include "ProcessorMidiInput.h"
#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
constexpr int acidPitch1 = ParameterTable::acidPitchStep1, acidPitch2 = ParameterTable::acidPitchStep1 + 1,
              acidOctave1 = ParameterTable::acidOctaveStep1;
constexpr int transpose = ParameterTable::globalTransposeIndex;
constexpr int keyControl = ParameterTable::midiInputIndex, stepRecord = ParameterTable::midiStepRecIndex;

struct Expectation
{
    int index;
    float normalised;
};

struct StaleTreeCase
{
    const char* name;
    std::function<void (OrvantaAudioProcessor&)> before; // runs first, through the plug-in's own path
    int editedIndex;                                     // then a control edits this parameter
    float editedValue;
    std::function<void (OrvantaAudioProcessor&)> operation; // then this writes the tree's old value
    std::vector<Expectation> expected;
};

void PrintTo (const StaleTreeCase& c, std::ostream* os) { *os << c.name; }

void nothing (OrvantaAudioProcessor&) {}

class StaleTree : public ::testing::TestWithParam<StaleTreeCase>
{
};

TEST_P (StaleTree, WriteRightAfterAControlEditTakesEffect)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor p;
    c.before (p);

    editLikeAControl (p, c.editedIndex, c.editedValue);
    ASSERT_FLOAT_EQ (p.getParameterNormalised (c.editedIndex), c.editedValue);

    c.operation (p);

    for (const auto& e : c.expected)
        EXPECT_FLOAT_EQ (p.getParameterNormalised (e.index), e.normalised)
            << p.getParameterTable().getParameterId (e.index);

    // The engine plays what the parameters and snapshots say.
    EXPECT_TRUE (recordsAgree (p));
}

INSTANTIATE_TEST_SUITE_P (Operations, StaleTree, ::testing::Values (
    StaleTreeCase { "SnapshotSwitchLoadsTheSnapshotEntered", nothing, acidPitch1, 7.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { editLikeAControl (p, ParameterTable::patternSnapshotIndex, 1.0f / 11.0f); },
                    { { acidPitch1, 0.0f } } },
    StaleTreeCase { "PresetRestoreBringsTheDocumentsValue", nothing, transpose, 17.0f / 24.0f,
                    [] (OrvantaAudioProcessor& p) {
                        OrvantaAudioProcessor source;
                        const auto document = source.createStateXml();
                        p.restoreStateFromXml (&document);
                    },
                    { { transpose, 0.5f } } },
    StaleTreeCase { "ClearWritesTheDefault", nothing, acidPitch1, 7.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { p.performStepCommand ("rst_acid_pitch"); },
                    { { acidPitch1, 0.0f } } },
    StaleTreeCase { "ShiftMovesTheNeighboursValue", nothing, acidPitch2, 5.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { p.performStepCommand ("shiftStepValues_left"); },
                    { { acidPitch1, 5.0f / 12.0f }, { acidPitch2, 0.0f } } },
    StaleTreeCase { "KeyControlNoteSetsTheTranspose",
                    [] (OrvantaAudioProcessor& p) { p.setParameterNormalised (keyControl, 1.0f); },
                    transpose, 17.0f / 24.0f,
                    [] (OrvantaAudioProcessor& p) { processMidiBlockAndApply (p, { noteOn (72) }); },
                    { { transpose, 0.5f } } },
    StaleTreeCase { "LearnedControllerSetsItsParameter",
                    [] (OrvantaAudioProcessor& p) {
                        p.armLearn ("acid_pitch_step1");
                        p.learnCC (20);
                    },
                    acidPitch1, 7.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { processMidiBlockAndApply (p, { controller (20, 0) }); },
                    { { acidPitch1, 0.0f } } },
    StaleTreeCase { "StepRecordWritesTheNote",
                    [] (OrvantaAudioProcessor& p) { p.setParameterNormalised (stepRecord, 1.0f); },
                    acidPitch1, 7.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { processMidiBlockAndApply (p, { noteOn (24) }); },
                    { { acidPitch1, 0.0f }, { acidOctave1, 0.0f } } },
    StaleTreeCase { "InitialiseAllWritesTheDefault", nothing, transpose, 17.0f / 24.0f,
                    [] (OrvantaAudioProcessor& p) { p.initialiseAllParameters(); },
                    { { transpose, 0.5f } } },
    StaleTreeCase { "PasteWritesTheSourceSnapshot",
                    [] (OrvantaAudioProcessor& p) {
                        p.copyOrPastePattern (0);
                        selectSnapshot (p, 1);
                    },
                    acidPitch1, 7.0f / 12.0f,
                    [] (OrvantaAudioProcessor& p) { p.copyOrPastePattern (1); },
                    { { acidPitch1, 0.0f } } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (StaleTree, SnapshotSwitchRightAfterAnEditKeepsEverySnapshotWhole)
{
    OrvantaAudioProcessor p;
    editLikeAControl (p, acidPitch1, 7.0f / 12.0f);
    editLikeAControl (p, ParameterTable::patternSnapshotIndex, 1.0f / 11.0f);

    EXPECT_EQ (p.getCurrentSnapshot(), 1);
    EXPECT_EQ (p.getParameterNormalised (acidPitch1), 0.0f);
    EXPECT_EQ (recordValue (p, 0, 1, "acid_pitch_step1"), 0.0f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 0, acidPitch1), 7.0f / 12.0f);
    EXPECT_EQ (recordValue (p, 0, 0, "acid_pitch_step1"), 7.0f);

    // Leaving snapshot 1 stores what it holds, not the edit of snapshot 0.
    editLikeAControl (p, ParameterTable::patternSnapshotIndex, 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), 7.0f / 12.0f);
    EXPECT_EQ (p.getSnapshotValue (0, 1, acidPitch1), 0.0f);
    EXPECT_EQ (recordValue (p, 0, 1, "acid_pitch_step1"), 0.0f);
}

TEST (StaleTree, KeyControlNoteRightAfterHostAutomationOnAnotherThread)
{
    OrvantaAudioProcessor p;
    p.setParameterNormalised (keyControl, 1.0f);

    automateFromAnotherThread (p, transpose, 20.0f / 24.0f);
    ASSERT_FLOAT_EQ (p.getParameterNormalised (transpose), 20.0f / 24.0f);

    processMidiBlockAndApply (p, { noteOn (72) });
    EXPECT_FLOAT_EQ (p.getParameterNormalised (transpose), 0.5f);
}

// Nothing holds a copy of a parameter's value that could be written back: a
// host write made on another thread between the editor's edits stays.
TEST (StaleTree, NothingEverWritesAnOlderValueBack)
{
    OrvantaAudioProcessor p;
    for (int round = 0; round < 20; ++round)
    {
        const float value = static_cast<float> (round % 12) / 12.0f;
        automateFromAnotherThread (p, acidPitch1, value);
        editLikeAControl (p, transpose, static_cast<float> (round) / 24.0f);
        pumpMessages (5);
        EXPECT_FLOAT_EQ (p.getParameterNormalised (acidPitch1), value) << "round " << round;
    }
}

//==============================================================================
// A host that sets parameters and then restores a saved state (a validator's
// state test, a DAW's undo or A/B compare) gets every saved value back,
// except what the MIDI-channel and scale locks keep by design.
class HostSetThenRestore : public ::testing::TestWithParam<bool>
{
};

bool keptByTheChannelLock (int index) { return index == 559; }

bool keptByTheScaleLock (int index)
{
    return index == 556 || index == 557 || (index >= 561 && index <= 575);
}

TEST_P (HostSetThenRestore, EverySavedValueComesBack)
{
    const bool locksOn = GetParam();
    juce::Random random (locksOn ? 21 : 12);

    OrvantaAudioProcessor p;
    randomiseEverything (p, random);
    const auto saved = chunkOf (p);
    const auto savedValues = allValues (p);
    p.initialLoadPending = false;

    // The host sets every parameter, in random order, to another value.
    std::vector<int> order;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        order.push_back (i);
    for (int k = ParameterTable::numParameters - 1; k > 0; --k)
        std::swap (order[static_cast<size_t> (k)], order[static_cast<size_t> (random.nextInt (k + 1))]);

    std::vector<float> hostValues (ParameterTable::numParameters);
    for (const int i : order)
    {
        auto& parameter = parameterAt (p, i);
        float v = random.nextFloat();
        if (i == 560 || i == 563) // the locks
            v = locksOn ? 1.0f : 0.0f;
        setLikeTheHost (parameter, v);
        hostValues[static_cast<size_t> (i)] = parameter.getValue();
    }

    restoreChunk (p, saved);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const bool kept = locksOn && (keptByTheChannelLock (i) || keptByTheScaleLock (i));
        const auto expected = kept ? hostValues[static_cast<size_t> (i)] : savedValues[static_cast<size_t> (i)];
        EXPECT_EQ (p.getParameterNormalised (i), expected) << p.getParameterTable().getParameterId (i);
    }
}

INSTANTIATE_TEST_SUITE_P (Locks, HostSetThenRestore, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? std::string ("LocksOn") : std::string ("LocksOff"); });

//==============================================================================
// The custom-scale buttons follow the scale lock as it stood before the
// restore, like root, scale and the custom-scale switch: a document's custom
// scale is applied whole or not at all.
juce::XmlElement customScaleDocument (bool lockOn)
{
    OrvantaAudioProcessor source;
    source.setParameterNormalised (parameterIndex (source, "customscale_onoff"), 1.0f);
    for (int b = 1; b <= 12; ++b)
        source.setParameterNormalised (parameterIndex (source, "customscale_button" + juce::String (b)), b % 3 == 0 ? 1.0f : 0.0f);
    source.setParameterNormalised (parameterIndex (source, "scalelock"), lockOn ? 1.0f : 0.0f);
    return source.createStateXml();
}

std::vector<float> customScaleButtons (OrvantaAudioProcessor& p)
{
    std::vector<float> values;
    for (int b = 1; b <= 12; ++b)
        values.push_back (parameterValue (p, "customscale_button" + juce::String (b)));
    return values;
}

TEST (StateDocument, DocumentLockingItsScaleStillBringsItsCustomScaleWhole)
{
    const auto document = customScaleDocument (true);
    OrvantaAudioProcessor p;
    p.initialLoadPending = false; // a preset load, lock off before it

    ASSERT_TRUE (p.restoreStateFromXml (&document));

    EXPECT_FLOAT_EQ (parameterValue (p, "scalelock"), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (p, "customscale_onoff"), 1.0f);
    OrvantaAudioProcessor source;
    source.restoreStateFromXml (&document);
    EXPECT_EQ (customScaleButtons (p), customScaleButtons (source));
    EXPECT_EQ (customScaleButtons (p)[0], 0.0f);
    EXPECT_EQ (customScaleButtons (p)[2], 1.0f);
}

TEST (StateDocument, InitialLoadUnlockingTheScaleKeepsTheLockedCustomScaleWhole)
{
    const auto document = customScaleDocument (false);
    OrvantaAudioProcessor p;
    ASSERT_TRUE (p.initialLoadPending);
    p.setParameterNormalised (parameterIndex (p, "scalelock"), 1.0f);

    ASSERT_TRUE (p.restoreStateFromXml (&document));

    // The document's lock (off) is taken, the scale it guarded is not.
    EXPECT_FLOAT_EQ (parameterValue (p, "scalelock"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (p, "customscale_onoff"), 0.0f);
    EXPECT_EQ (customScaleButtons (p), std::vector<float> (12, 1.0f));
}
} // namespace
