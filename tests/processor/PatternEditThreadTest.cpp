// An edit of many values (paste, initialise, a step command, a recorded
// step) lands whole in the pattern it was made for, when another thread
// switches patterns in the middle of it; its undo puts that pattern back
// whole. The switch comes from a host thread at a chosen write of the edit.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
constexpr int editedSnapshot = 0, sourceSnapshot = 2, enteredSnapshot = 5;

// The values of every engine block in one snapshot.
std::vector<float> patternValues (OrvantaAudioProcessor& p, int snapshot)
{
    std::vector<float> values;
    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
        for (int i = block.first; i < block.first + block.count; ++i)
            values.push_back (p.getSnapshotValue (e, snapshot, i));
    }
    return values;
}

// Three snapshots with values of their own, snapshot 0 current.
void prepare (OrvantaAudioProcessor& p)
{
    juce::Random random (38);
    for (const int s : { sourceSnapshot, enteredSnapshot, editedSnapshot })
    {
        selectSnapshot (p, s);
        for (const auto& block : WymPatternSnapshotHandler::engineBlocks)
            for (int i = block.first; i < block.first + block.count; ++i)
                p.setParameterNormalised (i, random.nextFloat());
    }
    p.beginNewTransaction();
}

// When `trigger` changes, a host thread switches to enteredSnapshot (once).
class SwitchInTheMiddle : public WymParamBase::Binding
{
public:
    SwitchInTheMiddle (OrvantaAudioProcessor& p, int t) : processor (p), trigger (t)
    {
        processor.addBinding (trigger, *this);
    }

    ~SwitchInTheMiddle() override { processor.removeBinding (trigger, *this); }

    void parameterValueShown() override
    {
        if (std::exchange (switched, true))
            return;
        std::thread host ([this]
        {
            processor.getParameterObject (ParameterTable::patternSnapshotIndex)
                .setValue (static_cast<float> (enteredSnapshot) / 11.0f);
        });
        host.join();
    }

    bool switched = false;

private:
    OrvantaAudioProcessor& processor;
    const int trigger;
};

struct EditCase
{
    const char* name;
    int trigger; // the parameter whose write the switch follows
    std::function<void (OrvantaAudioProcessor&)> edit;
    std::function<void (OrvantaAudioProcessor&)> setUp = nullptr; // before the edit, without a switch
};

void PrintTo (const EditCase& c, std::ostream* os) { *os << c.name; }

class PatternEditThreads : public ::testing::TestWithParam<EditCase>
{
};
} // namespace

TEST_P (PatternEditThreads, ASwitchInTheMiddleLeavesTheEditWholeInItsPattern)
{
    // What the edit does without a switch.
    const auto setUp = [] (OrvantaAudioProcessor& p)
    {
        prepare (p);
        if (GetParam().setUp != nullptr)
            GetParam().setUp (p);
        p.beginNewTransaction();
    };
    OrvantaAudioProcessor twin;
    setUp (twin);
    GetParam().edit (twin);
    const auto expected = patternValues (twin, editedSnapshot);

    OrvantaAudioProcessor p;
    setUp (p);
    const auto editedBefore = patternValues (p, editedSnapshot);
    const auto enteredBefore = patternValues (p, enteredSnapshot);
    ASSERT_NE (expected, editedBefore) << "the edit changes nothing";

    {
        SwitchInTheMiddle switcher (p, GetParam().trigger);
        GetParam().edit (p);
        ASSERT_TRUE (switcher.switched) << "the switch never came";
    }

    EXPECT_EQ (p.getCurrentSnapshot(), enteredSnapshot);
    EXPECT_EQ (patternValues (p, editedSnapshot), expected) << "the edit is not whole in its pattern";
    EXPECT_EQ (patternValues (p, enteredSnapshot), enteredBefore) << "part of the edit went into the pattern entered";

    // Undo puts the edited pattern back whole, the current one stays.
    p.undo();
    EXPECT_EQ (patternValues (p, editedSnapshot), editedBefore);
    EXPECT_EQ (patternValues (p, enteredSnapshot), enteredBefore);
    EXPECT_EQ (p.getCurrentSnapshot(), enteredSnapshot);
}

INSTANTIATE_TEST_SUITE_P (
    Processor, PatternEditThreads,
    ::testing::Values (
        EditCase { "Paste", ParameterTable::acidPitchStep1 + 5,
                   [] (OrvantaAudioProcessor& p) { p.copyOrPastePattern (1); },
                   [] (OrvantaAudioProcessor& p)
                   {
                       selectSnapshot (p, sourceSnapshot);
                       p.copyOrPastePattern (0);
                       selectSnapshot (p, editedSnapshot);
                   } },
        EditCase { "Initialise", ParameterTable::darkBlock.first + 3,
                   [] (OrvantaAudioProcessor& p) { p.initialiseAllParameters(); } },
        EditCase { "StepCommand", ParameterTable::acidPitchStep1 + 2,
                   [] (OrvantaAudioProcessor& p) { p.performStepCommand ("rst_acid_all"); },
                   [] (OrvantaAudioProcessor& p)
                   {
                       // Every step in the window, none locked.
                       p.setParameterNormalised (ParameterTable::acidStartIndex, 0.0f);
                       p.setParameterNormalised (ParameterTable::acidSizeIndex, 1.0f);
                       for (int step = 0; step < 16; ++step)
                           p.setParameterNormalised (ParameterTable::acidLockStep1 + step, 0.0f);
                   } },
        EditCase { "RecordedStep", ParameterTable::acidPitchStep1,
                   [] (OrvantaAudioProcessor& p)
                   {
                       p.setPosition (0);
                       p.recordStepNote (67);
                   } }),
    [] (const auto& info) { return std::string (info.param.name); });
