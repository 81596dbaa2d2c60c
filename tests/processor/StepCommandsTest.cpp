/*
 * Checks the step commands of OrvantaAudioProcessor by comparing copies of its parameter values.
 * The table-driven tests set up a processor, copy the values with allValues, pass a command name
 * to performStepCommand, then compare both what the command should write and what it should leave
 * alone. Expected results are plain data: shift cases map a step to its source step, reset and
 * randomise cases map a parameter index to its reset value. Undo tests open a transaction after
 * the setup, so undo takes back the command alone. Further tests cover rejected names, group
 * numbers out of range and the seeded random values.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "StateTestSupport.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
using namespace orvanta::test;

// Turns a whole number from 0 to end into normalised 0..1 form. The divisor is the highest value,
// not the number of values, so sixteen steps use 15 and whole (14, 15) means step 14 counted from
// 0.
float whole (int value, int end) { return static_cast<float> (value) / static_cast<float> (end); }

// Puts a distinct-looking, legal value into every step of the rows.
void fillRows (OrvantaAudioProcessor& p, const std::vector<int>& rows)
{
    int r = 0;
    for (int first : rows)
    {
        // 5 and 17 share no factor, so the sixteen steps of a row get sixteen different numbers
        // and a value taken from the wrong step can be noticed. Row 0 begins 0, 5, 10, 15, 3 (20 %
        // 17), each divided by 16; the r * 3 offset makes row 1 begin at 3, which tells rows
        // apart.
        for (int s = 0; s < 16; ++s)
            p.setParameterNormalised (first + s, static_cast<float> ((s * 5 + r * 3) % 17) / 16.0f);
        ++r;
    }
}

//==============================================================================
struct ShiftCase
{
    const char* name;
    int engine;               // "seqtype"
    std::vector<int> rows;    // index of step 1 of every row that moves
    int startIndex, sizeIndex; // -1: no window parameters
    // A size of n spans n + 1 steps: 15 is the whole row, 3 is four steps and 0 is the start step
    // alone.
    int start, size;
    bool right;
    std::map<int, int> moves; // step -> the step whose values it takes (0-based); others stay
};

// GoogleTest finds this overload through the argument's type and prints the case name on failure
// instead of the struct's raw bytes.
void PrintTo (const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftSteps : public ::testing::TestWithParam<ShiftCase> {};

TEST_P (ShiftSteps, RowsMoveTogetherInsideTheWindow)
{
    const auto& c = GetParam();
    OrvantaAudioProcessor p;
    // The engines are numbered 0 to 4, so engine 2 is set as 0.5. This has to come before the
    // command, because the shift commands name no engine.
    p.setParameterNormalised (ParameterTable::seqTypeIndex, whole (c.engine, 4));
    if (c.startIndex >= 0)
    {
        p.setParameterNormalised (c.startIndex, whole (c.start, 15));
        p.setParameterNormalised (c.sizeIndex, whole (c.size, 15));
    }
    fillRows (p, c.rows);
    // Taken after the fill, so the checks compare with the values as the processor holds them,
    // even if a parameter rounded what it was given.
    const auto before = allValues (p);

    p.performStepCommand (c.right ? "shiftStepValues_right" : "shiftStepValues_left");

    std::set<int> moved;
    for (int first : c.rows)
    {
        for (int s = 0; s < 16; ++s)
        {
            // The map gives the source, not the destination: in wrappedLeft step 15 maps to 0, so
            // step 15 must now hold what step 0 held before. A step missing from the map must keep
            // its own value, so an empty map demands that nothing moves.
            const int from = c.moves.count (s) != 0 ? c.moves.at (s) : s;
            EXPECT_FLOAT_EQ (p.getParameterNormalised (first + s), before[static_cast<size_t> (first + from)])
                << p.getParameterTable().getParameterId (first + s);
            moved.insert (first + s);
        }
    }
    // Covers the parameters outside the listed rows, among them the engine choice and, for rows
    // such as these, the window parameters, which a shift must read without changing.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (moved.count (i) == 0)
            EXPECT_FLOAT_EQ (p.getParameterNormalised (i), before[static_cast<size_t> (i)]) << p.getParameterTable().getParameterId (i);
}

// Within each list the rows lie sixteen indices apart. The last entries for Acid, M5816 and Step16
// (81, 272, 343) are the lock rows of the windows table further down, so a shift is expected to
// carry each step's lock along with its values.
const std::vector<int> acidRows { 1, 17, 33, 49, 65, 81 };
const std::vector<int> m5816Rows { 160, 176, 192, 208, 224, 240, 256, 272 };
const std::vector<int> step16Rows { 295, 311, 327, 343 };
const std::vector<int> darkRows { 103, 119, 135 };

std::map<int, int> wholeRowLeft()
{
    std::map<int, int> m;
    for (int s = 0; s < 16; ++s)
        m[s] = (s + 1) % 16;
    return m;
}

std::map<int, int> wholeRowRight()
{
    std::map<int, int> m;
    // Adding 15 steps back by one modulo 16 without going negative: step 0 takes from 15, and step
    // 5 from 20 % 16 = 4.
    for (int s = 0; s < 16; ++s)
        m[s] = (s + 15) % 16;
    return m;
}

// Window start 14, size 3: steps 15, 16, 1, 2 (0-based 14, 15, 0, 1).
const std::map<int, int> wrappedLeft { { 14, 15 }, { 15, 0 }, { 0, 1 }, { 1, 14 } };
const std::map<int, int> wrappedRight { { 15, 14 }, { 0, 15 }, { 1, 0 }, { 14, 1 } };

// A one-step window rotates onto itself, which is why the size-zero cases expect no change in
// either direction.
INSTANTIATE_TEST_SUITE_P (Table, ShiftSteps, ::testing::Values (
    ShiftCase { "AcidWholeRowLeft", 0, acidRows, 98, 99, 0, 15, false, wholeRowLeft() },
    ShiftCase { "AcidWholeRowRight", 0, acidRows, 98, 99, 0, 15, true, wholeRowRight() },
    ShiftCase { "AcidWrappedWindowLeft", 0, acidRows, 98, 99, 14, 3, false, wrappedLeft },
    ShiftCase { "AcidWrappedWindowRight", 0, acidRows, 98, 99, 14, 3, true, wrappedRight },
    ShiftCase { "AcidSizeZeroLeft", 0, acidRows, 98, 99, 6, 0, false, {} },
    ShiftCase { "AcidSizeZeroRight", 0, acidRows, 98, 99, 6, 0, true, {} },
    ShiftCase { "M5816WholeRowRight", 2, m5816Rows, 289, 290, 0, 15, true, wholeRowRight() },
    ShiftCase { "M5816WrappedWindowLeft", 2, m5816Rows, 289, 290, 14, 3, false, wrappedLeft },
    ShiftCase { "M5816SizeZeroRight", 2, m5816Rows, 289, 290, 15, 0, true, {} },
    ShiftCase { "Step16WholeRowLeft", 3, step16Rows, 359, 360, 0, 15, false, wholeRowLeft() },
    ShiftCase { "Step16WrappedWindowLeft", 3, step16Rows, 359, 360, 14, 3, false, wrappedLeft },
    ShiftCase { "Step16WrappedWindowRight", 3, step16Rows, 359, 360, 14, 3, true, wrappedRight },
    // Dark always shifts all sixteen steps; the Acid window does not matter.
    ShiftCase { "DarkLeftIgnoresOtherWindows", 1, darkRows, 98, 99, 14, 3, false, wholeRowLeft() },
    ShiftCase { "DarkRight", 1, darkRows, -1, -1, 0, 0, true, wholeRowRight() },
    // Hexa has nothing to shift: the Acid rows stay where they are.
    ShiftCase { "HexaShiftsNothing", 4, acidRows, 98, 99, 0, 15, false, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Randomise and reset: windowed engines get start 14, size 3 (steps 14, 15,
// 0, 1 counted from 0) and locks on steps 0 (inside) and 5 (outside).
struct Row
{
    // The length below counts only for commands without a window; for windowed ones the targets
    // come from windowSteps.
    int first;
    float resetValue;
    int length = 16;
};

struct CommandCase
{
    const char* command;
    std::vector<Row> rows; // the rows the command selects
    bool windowed;
};

void PrintTo (const CommandCase& c, std::ostream* os) { *os << c.command; }

struct EngineWindow
{
    // These are parameter indices, not window values: prepare writes 14 and 3 through start and
    // size, and lock is step 1 of the engine's lock row.
    int start, size, lock;
    std::vector<int> rows;
};

const std::vector<EngineWindow> windows {
    { 98, 99, 81, { 1, 17, 33, 49, 65 } },
    { 289, 290, 272, { 160, 176, 192, 208, 224, 240, 256 } },
    { 359, 360, 343, { 295, 311, 327 } },
};

const std::vector<int> windowSteps { 14, 15, 1 }; // step 0 is locked

class StepCommand : public ::testing::TestWithParam<CommandCase>
{
public:
    static void prepare (OrvantaAudioProcessor& p)
    {
        // The fixed seed makes the randomise checks draw the same values on each run.
        p.seedRandomForTesting (1234);
        // Every step row of every engine away from its reset value.
        for (int i = 1; i <= 394; ++i)
            p.setParameterNormalised (i, 1.0f);
        // Row 65 resets to 1.0, so with the fill of 1.0 left in place a reset that did nothing
        // would still pass there.
        for (int first : { 65, 192 })
            for (int s = 0; s < 16; ++s)
                p.setParameterNormalised (first + s, 0.0f);
        for (int first : { 17, 176, 311 })
            for (int s = 0; s < 16; ++s)
                p.setParameterNormalised (first + s, 0.0f);

        // Must follow the fill, which also runs over these start, size and lock parameters. Lock
        // rows left at 1.0 would lock every step and leave the commands nothing to write.
        for (const auto& w : windows)
        {
            p.setParameterNormalised (w.start, whole (14, 15));
            p.setParameterNormalised (w.size, whole (3, 15));
            for (int s = 0; s < 16; ++s)
                p.setParameterNormalised (w.lock + s, s == 0 || s == 5 ? 1.0f : 0.0f);
        }
        // Separates the setup from the command, so that one undo does not reach back into these
        // writes.
        p.beginNewTransaction();
    }

    // Parameter index -> reset value of every parameter the command may write.
    static std::map<int, float> targets (const CommandCase& c)
    {
        std::map<int, float> out;
        // For acid_pitch, whose row starts at 1, this gives indices 15, 16 and 2. Without a window
        // a row gives consecutive indices, so dark_pitch1 gives 103 to 110.
        for (const auto& row : c.rows)
        {
            if (c.windowed)
                for (int s : windowSteps)
                    out[row.first + s] = row.resetValue;
            else
                for (int s = 0; s < row.length; ++s)
                    out[row.first + s] = row.resetValue;
        }
        return out;
    }
};

// Runs "rst_" or "rnd_" + the case's command on a prepared processor, checks
// that nothing outside the command's targets changed, and that undo brings
// back every value. The check receives the targets with the values before.
template <typename CheckTargets>
void runCommand (const CommandCase& c, const char* prefix, CheckTargets checkTargets)
{
    OrvantaAudioProcessor p;
    StepCommand::prepare (p);
    const auto before = allValues (p);
    const auto written = StepCommand::targets (c);

    // A failed ASSERT_TRUE returns from this helper alone, which is why the helper must be void;
    // the checks and the undo are then skipped.
    ASSERT_TRUE (p.performStepCommand (juce::String (prefix) + c.command));

    // Compared exactly, since a parameter that is not a target should not shift even by rounding.
    // For windowed commands this includes the locked step 0 and the steps outside the window.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (written.count (i) == 0)
            EXPECT_EQ (p.getParameterNormalised (i), before[static_cast<size_t> (i)]) << p.getParameterTable().getParameterId (i);
    // Has to run before the undo, which removes the values it looks at.
    checkTargets (p, written, before);

    p.undo();
    EXPECT_EQ (allValues (p), before);
}

TEST_P (StepCommand, ResetWritesDefaultsOnlyOnUnlockedStepsOfTheWindowAndUndoes)
{
    runCommand (GetParam(), "rst_", [] (const auto& p, const auto& written, const auto&)
    {
        for (const auto& [index, resetValue] : written)
            EXPECT_NEAR (p.getParameterNormalised (index), resetValue, 1e-6) << p.getParameterTable().getParameterId (index);
    });
}

TEST_P (StepCommand, RandomiseWritesOnlyUnlockedStepsOfTheWindowAndUndoes)
{
    runCommand (GetParam(), "rnd_", [] (const auto& p, const auto& written, const auto& before)
    {
        int changed = 0;
        // A random draw may equal the value it replaces, so one changed target is enough. Asking
        // every target to change could fail on rows with few possible values.
        for (const auto& entry : written)
            changed += p.getParameterNormalised (entry.first) != before[static_cast<size_t> (entry.first)] ? 1 : 0;
        EXPECT_GT (changed, 0);
    });
}

// The 48 steps of dark_all run through the three adjoining rows at 103, 119 and 135, ending at
// 150. The command doubles as the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Table, StepCommand, ::testing::Values (
    CommandCase { "acid_pitch", { { 1, 0.0f } }, true },
    CommandCase { "acid_oct", { { 17, 0.5f } }, true },
    CommandCase { "acid_acc", { { 33, 0.0f } }, true },
    CommandCase { "acid_slide", { { 49, 0.0f } }, true },
    CommandCase { "acid_onoff", { { 65, 1.0f } }, true },
    CommandCase { "acid_all", { { 1, 0.0f }, { 17, 0.5f }, { 33, 0.0f }, { 49, 0.0f }, { 65, 1.0f } }, true },
    CommandCase { "m5816_pitch", { { 160, 0.0f } }, true },
    CommandCase { "m5816_oct", { { 176, 0.5f } }, true },
    CommandCase { "m5816_velo", { { 192, 0.75f } }, true },
    CommandCase { "m5816_count", { { 208, 0.0f } }, true },
    CommandCase { "m5816_gate", { { 224, 0.0f } }, true },
    CommandCase { "m5816_slide", { { 240, 0.0f } }, true },
    CommandCase { "m5816_skip", { { 256, 0.0f } }, true },
    CommandCase { "m5816_all", { { 160, 0.0f }, { 176, 0.5f }, { 192, 0.75f }, { 208, 0.0f }, { 224, 0.0f }, { 240, 0.0f }, { 256, 0.0f } }, true },
    CommandCase { "step16_pitch", { { 295, 0.0f } }, true },
    CommandCase { "step16_oct", { { 311, 0.5f } }, true },
    CommandCase { "step16_action", { { 327, 0.0f } }, true },
    CommandCase { "step16_all", { { 295, 0.0f }, { 311, 0.5f }, { 327, 0.0f } }, true },
    // Dark: halves of rows, no window, no locks.
    CommandCase { "dark_pitch1", { { 103, 0.0f, 8 } }, false },
    CommandCase { "dark_pitch2", { { 111, 0.0f, 8 } }, false },
    CommandCase { "dark_button1_1", { { 119, 0.0f, 8 } }, false },
    CommandCase { "dark_button1_2", { { 127, 0.0f, 8 } }, false },
    CommandCase { "dark_button2_1", { { 135, 0.0f, 8 } }, false },
    CommandCase { "dark_button2_2", { { 143, 0.0f, 8 } }, false },
    CommandCase { "dark_all", { { 103, 0.0f, 48 } }, false },
    CommandCase { "hexa_pitch", { { 366, 0.0f, 7 } }, false }),
    [] (const auto& info) { return std::string (info.param.command); });

//==============================================================================
TEST (StepCommands, UnknownNamesAreNoCommands)
{
    OrvantaAudioProcessor p;
    const auto before = allValues (p);
    // Mixes near misses with unrelated names: an engine without a row, a row that the case table
    // lists for another engine only, a shift without its direction and a bare prefix.
    for (const char* name : { "rnd_acid", "rst_acid_velo", "rnd_hexa_all", "shiftStepValues", "copy_pattern", "undo", "rnd_" })
        EXPECT_FALSE (p.performStepCommand (name)) << name;
    EXPECT_EQ (allValues (p), before);
}

TEST (StepCommands, GroupsOutsideTheTableDoNothing)
{
    OrvantaAudioProcessor p;
    const auto before = allValues (p);
    // The case table has six Acid, seven Dark, eight M5816 and four Step16 commands, so counted
    // from 0 the numbers 6, 7, 8 and 4 are the first past the end; -1 tests the other side.
    p.randomiseOrResetAcid (false, 6);
    p.randomiseOrResetAcid (false, -1);
    p.randomiseOrResetDark (false, 7);
    p.randomiseOrResetM5816 (false, 8);
    p.randomiseOrResetStep16 (false, 4);
    EXPECT_EQ (allValues (p), before);
}

TEST (StepCommands, RandomiseWithSizeZeroChangesOnlyTheStartStep)
{
    OrvantaAudioProcessor p;
    p.seedRandomForTesting (7);
    p.setParameterNormalised (ParameterTable::acidStartIndex, whole (9, 15));
    p.setParameterNormalised (ParameterTable::acidSizeIndex, 0.0f);
    const auto before = allValues (p);
    // Only the value left by the last of the twenty commands is compared below, and the seed fixes
    // what that is.
    for (int i = 0; i < 20; ++i)
        p.performStepCommand ("rnd_acid_pitch");

    constexpr int pitch = ParameterTable::acidPitchStep1;
    for (int s = 0; s < 16; ++s)
        if (s != 9)
            EXPECT_EQ (p.getParameterNormalised (pitch + s), before[static_cast<size_t> (pitch + s)]);
    EXPECT_NE (p.getParameterNormalised (pitch + 9), before[pitch + 9]);

    // Locked, the start step keeps its value.
    p.setParameterNormalised (ParameterTable::acidLockStep1 + 9, 1.0f);
    const auto locked = p.getParameterNormalised (pitch + 9);
    for (int i = 0; i < 20; ++i)
        p.performStepCommand ("rnd_acid_pitch");
    EXPECT_EQ (p.getParameterNormalised (pitch + 9), locked);
}

TEST (StepCommands, SeededGeneratorRepeatsItsSequence)
{
    OrvantaAudioProcessor a, b;
    a.seedRandomForTesting (99);
    b.seedRandomForTesting (99);
    a.performStepCommand ("rnd_m5816_all");
    b.performStepCommand ("rnd_m5816_all");
    EXPECT_EQ (allValues (a), allValues (b));

    // Seeded once: the next command continues the sequence.
    a.performStepCommand ("rnd_m5816_all");
    // If each command started again from the seed, a's second run would repeat its first and still
    // equal b.
    EXPECT_NE (allValues (a), allValues (b));
}

// Counts the real values a randomised row takes over many commands.
std::map<int, int> realValueCounts (const char* command, int first, int end, int runs)
{
    OrvantaAudioProcessor p;
    p.seedRandomForTesting (42);
    std::map<int, int> counts;
    for (int r = 0; r < runs; ++r)
    {
        p.performStepCommand (command);
        // All sixteen steps are counted after each command, so runs commands give runs * 16
        // entries. Scaling by end undoes the normalising: 0.75 with an end of 4 counts as 3.
        for (int s = 0; s < 16; ++s)
            ++counts[juce::roundToInt (p.getParameterNormalised (first + s) * static_cast<float> (end))];
    }
    return counts;
}

TEST (StepCommands, RandomOctavesFollowTheirWeights)
{
    const auto counts = realValueCounts ("rnd_acid_oct", 17, 4, 100);
    const double total = 1600.0;
    const double expected[] = { 0.1, 0.2, 0.4, 0.2, 0.1 };
    // counts is const, so a value that never came up has to be caught with count() before at(),
    // which would throw. The total is 100 runs of 16 steps, and the tolerance of 0.04 allows 64
    // steps either way.
    for (int octave = 0; octave <= 4; ++octave)
        EXPECT_NEAR (counts.count (octave) != 0 ? counts.at (octave) / total : 0.0, expected[octave], 0.04) << octave;
}

TEST (StepCommands, RandomStep16ActionsFollowTheirWeights)
{
    const auto counts = realValueCounts ("rnd_step16_action", 327, 7, 200);
    const double total = 3200.0;
    const double expected[] = { 0.30, 0.18, 0.15, 0.10, 0.10, 0.10, 0.03, 0.04 };
    for (int action = 0; action <= 7; ++action)
        EXPECT_NEAR (counts.count (action) != 0 ? counts.at (action) / total : 0.0, expected[action], 0.03) << action;
}

TEST (StepCommands, DarkButtonRowTwoNeverGetsItsTopValue)
{
    // By the case table this command covers 135 to 142, while the count reads sixteen steps, so
    // the other eight add their unchanged value on each run.
    const auto counts = realValueCounts ("rnd_dark_button2_1", 135, 2, 50);
    EXPECT_EQ (counts.count (2), 0u);
    EXPECT_GT (counts.at (0), 0);
    EXPECT_GT (counts.at (1), 0);
}

TEST (StepCommands, UndoBringsBackTheValuesBeforeAShift)
{
    OrvantaAudioProcessor p;
    fillRows (p, acidRows);
    p.beginNewTransaction();
    const auto before = allValues (p);
    p.performStepCommand ("shiftStepValues_right");
    // Without this check the undo comparison would also pass if the shift had moved nothing.
    ASSERT_NE (allValues (p), before);
    p.undo();
    EXPECT_EQ (allValues (p), before);
}
} // namespace
