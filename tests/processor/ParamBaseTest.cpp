/*
 * Tests how the parameter base builds its parameters from the table, snaps and converts their
 * values, and reports changes to the processor derived from it. Most tests set a normalised value
 * by index, then check the real value the processor was called with and the normalised value read
 * back. A small recording processor serves for this; one test needs the full plug-in processor,
 * whose reaction it checks. Bare index numbers follow the table's order, so inserting an entry
 * shifts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "processor/OrvantaAudioProcessor.h"
#include "engine/WymMidiProcessor.h"
#include "processor/WymParamBase.h"

namespace
{
// The smallest processor on the parameter base: records every change it
// receives, with the ID of its parameter.
class RecordingProcessor : public WymMidiProcessor, public WymParamBase
{
public:
    RecordingProcessor() : WymMidiProcessor (BusesProperties())
    {
        // Called from this constructor's body rather than a base's, because the defaults are
        // delivered during the call: by now the calls vector exists and the virtual call reaches
        // the override below.
        createParameters (*this);
    }

    void parameterValueChanged (int index, float value) override
    {
        calls.push_back ({ getParameterTable().getParameterId (index), value });
    }
    // Declaring this overload hides inherited ones of the same name, so the using line brings the
    // MIDI learn handler's back.
    void timerCallback (int) override {}
    using WymMidiLearnHandler::timerCallback;

    std::vector<std::pair<juce::String, float>> calls;
    const juce::StringArray& learnable (int block) const { return learnableIds[block]; }
};

TEST (ParamBase, DefaultsArriveOnceInIndexOrderAtConstruction)
{
    RecordingProcessor p;
    const auto& table = p.getParameterTable();
    ASSERT_EQ (p.calls.size(), static_cast<size_t> (ParameterTable::numParameters));
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        EXPECT_EQ (p.calls[static_cast<size_t> (i)].first, table.getParameterId (i));
        const auto range = table.getParameterRange (i);
        EXPECT_FLOAT_EQ (p.calls[static_cast<size_t> (i)].second, range.snapToLegalValue (table.getParameterDefault (i)));
    }
    EXPECT_FLOAT_EQ (p.calls[554].second, 12.0f);
    EXPECT_FLOAT_EQ (p.calls[558].second, 5.0f);
    EXPECT_FLOAT_EQ (p.calls[0].second, 0.0f);
    EXPECT_FLOAT_EQ (p.calls[100].second, 81.0f / 128.0f); // 0.63 on the velocity grid
    EXPECT_EQ (p.getParameters().size(), ParameterTable::numParameters);
}

TEST (ParamBase, LearnableListsFollowTheBlocks)
{
    RecordingProcessor p;
    // Each size is the block's last index minus its first, plus one: 1 to 102 gives 102, 103 to
    // 159 gives 57, 160 to 294 gives 135, 295 to 365 gives 71 and 366 to 394 gives 29.
    EXPECT_EQ (p.learnable (0).size(), 102);
    EXPECT_EQ (p.learnable (1).size(), 57);
    EXPECT_EQ (p.learnable (2).size(), 135);
    EXPECT_EQ (p.learnable (3).size(), 71);
    EXPECT_EQ (p.learnable (4).size(), 29);
    // 0, 395-512, 534, 553-558
    EXPECT_EQ (p.learnable (5).size(), 1 + 118 + 1 + 6);
    EXPECT_TRUE (p.learnable (5).contains ("midi_mute"));
    EXPECT_FALSE (p.learnable (5).contains ("pattern_snapshot"));
    EXPECT_FALSE (p.learnable (5).contains ("midiout_ch"));
}

struct SnapCase
{
    int index;
    float normalised;
    float expectedReal;
};

class ParamBaseSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P (ParamBaseSnap, SetByIndexSnapsToTheInterval)
{
    RecordingProcessor p;
    const auto c = GetParam();
    // Moves the parameter to an end away from the target, so that the set under test is a real
    // change even where the target is the default, as with 12 of 24 for index 554.
    p.setParameterNormalised (c.index, c.normalised > 0.05f ? 0.0f : 1.0f);
    p.calls.clear();
    p.setParameterNormalised (c.index, c.normalised);
    ASSERT_FALSE (p.calls.empty());
    EXPECT_EQ (p.calls.back().first, p.getParameterTable().getParameterId (c.index));
    EXPECT_FLOAT_EQ (p.calls.back().second, c.expectedReal);
    // The value read back is the snapped one: index 97 gives 3 / 5 = 0.6, not the 0.5 that was
    // set. Dividing by the end alone works because the range starts at 0.
    EXPECT_NEAR (p.getParameterNormalised (c.index),
                 c.expectedReal / p.getParameterTable().getParameterRangeEnd (c.index), 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Cases, ParamBaseSnap, ::testing::Values (
    SnapCase { 0, 0.5f, 2.0f },           // seqtype 0..4: M5816
    SnapCase { 554, 0.5f, 12.0f },        // transpose centre
    SnapCase { 97, 0.5f, 3.0f },          // 2.5 snaps up
    SnapCase { 100, 0.5f, 0.5f },         // velocity in 1/128 steps
    SnapCase { 100, 0.3f, 38.0f / 128.0f },
    SnapCase { 101, 0.337f, 0.337f },     // continuous
    SnapCase { 593, 1.0f, 25.0f }));

TEST (ParamBase, UndoAndRedoRestoreValues)
{
    RecordingProcessor p;
    p.beginNewTransaction();
    p.setParameterNormalised (ParameterTable::acidPitchStep1, 7.0f / 12.0f);
    // Without a new transaction here both sets would share one, and a single undo would go from 11
    // straight back to 0.
    p.beginNewTransaction();
    p.setParameterNormalised (ParameterTable::acidPitchStep1, 11.0f / 12.0f);
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidPitchStep1), 11.0f / 12.0f, 1e-6);
    p.undo();
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidPitchStep1), 7.0f / 12.0f, 1e-6);
    p.undo();
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidPitchStep1), 0.0f, 1e-6);
    p.undo(); // nothing left: no effect
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidPitchStep1), 0.0f, 1e-6);
    p.redo();
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidPitchStep1), 7.0f / 12.0f, 1e-6);
    EXPECT_EQ (p.calls.back().first, "acid_pitch_step1");
    EXPECT_FLOAT_EQ (p.calls.back().second, 7.0f);
}

TEST (ParamBase, ResetMomentaryParameterNotifiesNobody)
{
    RecordingProcessor p;
    p.setParameterNormalised (ParameterTable::darkRestartIndex, 1.0f);
    ASSERT_FLOAT_EQ (p.getParameterNormalised (ParameterTable::darkRestartIndex), 1.0f);
    p.calls.clear();
    p.resetMomentaryParameter (ParameterTable::darkRestartIndex);
    EXPECT_FLOAT_EQ (p.getParameterNormalised (ParameterTable::darkRestartIndex), 0.0f);
    EXPECT_TRUE (p.calls.empty());
}

TEST (ParamBase, InitialiseAllLeavesThePatternSnapshotAlone)
{
    RecordingProcessor p;
    // Each value is first moved off its default (0, 2 of 4, 1 and 0 in real terms), so that a
    // parameter left alone and one reset can be told apart.
    p.setParameterNormalised (ParameterTable::patternSnapshotIndex, 5.0f / 11.0f);
    p.setParameterNormalised (ParameterTable::acidOctaveStep1, 0.0f);
    const int knobRange3 = p.getParameterTable().indexOf ("hexa_knobrange3"); // default 1
    p.setParameterNormalised (knobRange3, 0.0f);
    p.setParameterNormalised (ParameterTable::seqTypeIndex, 1.0f);
    p.initialiseAllParameters();
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::patternSnapshotIndex), 5.0f / 11.0f, 1e-6);
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::acidOctaveStep1), 0.5f, 1e-6);
    EXPECT_NEAR (p.getParameterNormalised (knobRange3), 1.0f, 1e-6);
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::seqTypeIndex), 0.0f, 1e-6);
}

TEST (ParamBase, TheProcessorResetsMomentaryButtonsAfterActing)
{
    OrvantaAudioProcessor p;
    // No message loop is run between the set and the read, so the button must be back at 0 by the
    // time the set returns.
    for (int index : { 158, 159, 293, 294, 364, 365 })
    {
        p.setParameterNormalised (index, 1.0f);
        EXPECT_FLOAT_EQ (p.getParameterNormalised (index), 0.0f) << index;
    }
}
} // namespace

// The parameter base converts normalised values to real ones itself (a
// pattern switch does not go through the parameter objects): to the bit as
// each parameter's own range does, for every parameter, on a dense sweep,
// the grid points of its interval and the values just beside them.
TEST (ParamBase, ItsConversionIsTheParametersToTheBit)
{
    RecordingProcessor p;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& parameter = p.getParameterObject (i);
        std::vector<float> values;
        for (int k = 0; k <= 4096; ++k)
            values.push_back (static_cast<float> (k) / 4096.0f);
        const auto& range = parameter.getNormalisableRange();
        if (range.interval > 0.0f)
            for (float real = range.start; real <= range.end; real += range.interval)
            {
                // At 0 and at 1 nextafter returns the end itself, so the neighbours added here
                // stay within 0 to 1.
                const auto n = range.convertTo0to1 (real);
                values.insert (values.end(), { n, std::nextafter (n, 0.0f), std::nextafter (n, 1.0f) });
            }
        values.insert (values.end(), { -0.5f, 1.5f, std::numeric_limits<float>::min() });

        // ASSERT_EQ compares exactly, where the FLOAT_EQ macros would accept a difference of up to
        // 4 units in the last place.
        for (const auto v : values)
            ASSERT_EQ (p.realValueFor (i, v), parameter.convertFrom0to1 (v)) << p.getParameterTable().getParameterId (i) << " at " << v;
    }
}
