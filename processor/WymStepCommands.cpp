// Step editing commands: shift, randomise and reset of step rows. Every
// value is read with getParameterNormalised and written with
// setParameterNormalised of the parameter base.
#include "processor/WymStepCommands.h"

#include "processor/WymParamBase.h"

#include <cmath>

namespace
{
constexpr int numSteps = 16;

// The edit window of an engine with start and size parameters: the steps
// (start + k) mod 16 for k = 0..count-1.
struct StepWindow
{
    // The defaults cover the whole pattern, which is what the dark shift passes.
    int start = 0;
    int count = numSteps;

    // The window wraps past the last step: start 14 with count 4 gives steps 14, 15, 0 and 1, so
    // last() is 1.
    int step (int k) const noexcept { return (start + k) % numSteps; }
    int last() const noexcept { return step (count - 1); }
};

// The whole value 0..15 of a start or size parameter.
int wholeValue (const WymParamBase& base, int index)
{
    // Rounding absorbs the small error of a normalised float: 0.2 * 15 gives step 3 even when the
    // product is slightly off.
    return juce::jlimit (0, numSteps - 1, juce::roundToInt (base.getParameterNormalised (index) * 15.0f));
}

StepWindow readWindow (const WymParamBase& base, int startIndex, int sizeIndex)
{
    // The size parameter holds the count less one, so the window has 1 to 16 steps and is never
    // empty.
    return { wholeValue (base, startIndex), wholeValue (base, sizeIndex) + 1 };
}

// Rows of an engine, each given by the parameter index of its step 1.
struct StepRows
{
    // Points to an array owned elsewhere, which must outlive this object; the row tables below are
    // static.
    const int* firstIndices;
    int numRows;
};

// Moves every row together one step inside the window: left, each step takes
// the values of the step after it and the first step's values go to the
// last; right, the reverse. Writes step by step, rows in their order.
void shiftWindow (WymParamBase& base, StepRows rows, StepWindow window, bool right)
{
    // All old values are read before the first write, because the closing copy needs a step that
    // the first copy has already overwritten. Eight rows is the size of the largest table, that of
    // M5816; a longer one needs a larger array.
    float values[8][numSteps] {};
    jassert (rows.numRows <= 8);
    for (int r = 0; r < rows.numRows; ++r)
        for (int s = 0; s < numSteps; ++s)
            values[r][s] = base.getParameterNormalised (rows.firstIndices[r] + s);

    // Copies one step across all rows, taking the value from the saved array and not from the
    // parameters, so the order of the writes does not affect the result.
    const auto copyStep = [&] (int to, int from)
    {
        for (int r = 0; r < rows.numRows; ++r)
            base.setParameterNormalised (rows.firstIndices[r] + to, values[r][from]);
    };

    if (! right)
    {
        // For the window 14, 15, 0, 1 this writes 14 from 15, 15 from 0 and 0 from 1; then 1 gets
        // the old value of 14. With a count of 1 the loop does not run and the step is given its
        // own value.
        for (int k = 0; k < window.count - 1; ++k)
            copyStep (window.step (k), window.step (k + 1));
        copyStep (window.last(), window.start);
    }
    else
    {
        // The same window to the right: 1 from 0, 0 from 15, 15 from 14, and then 14 gets the old
        // value of 1.
        for (int k = window.count - 2; k >= 0; --k)
            copyStep (window.step (k + 1), window.step (k));
        copyStep (window.start, window.last());
    }
}

//==============================================================================
// One randomisable row: the index of its step 1, how a random value is
// drawn, and its reset value (the parameter default).
struct RandomRow
{
    int firstIndex;
    // Returns a normalised value, as resetValue is, so both go to the parameter unchanged.
    float (*draw) (juce::Random&);
    float resetValue;
};

// Real octaves 0..4 with 10, 20, 40, 20 and 10 percent.
float drawOctave (juce::Random& r)
{
    const float f = r.nextFloat();
    // The limits are running sums of the percentages. A draw of 0.5 passes 0.1 and 0.3 and stops
    // below 0.7, giving 0.5, which is octave 2 of 0..4.
    if (static_cast<double> (f) <= 0.1)
        return 0.0f;
    if (f <= 0.3f)
        return 0.25f;
    if (f < 0.7f)
        return 0.5f;
    if (f < 0.9f)
        return 0.75f;
    return 1.0f;
}

float drawUniform (juce::Random& r) { return r.nextFloat(); }
// On for about 19 percent of the steps; accent and slide share this draw.
float drawAcidGate (juce::Random& r) { return static_cast<double> (r.nextFloat()) > 0.81 ? 1.0f : 0.0f; }
// On for about 80 percent of the steps.
float drawAcidOnOff (juce::Random& r) { return static_cast<double> (r.nextFloat()) > 0.2 ? 1.0f : 0.0f; }

// The square root favours high values: a draw of 0.25 becomes 0.5, so about three steps in four
// end up above the middle.
float drawM5816Velocity (juce::Random& r) { return std::sqrt (r.nextFloat()); }
// The second draw is independent of the first: 57 percent of the steps get exactly 0, and the rest
// spread over the whole range, not just the part above 0.57.
float drawM5816StepCount (juce::Random& r) { return r.nextFloat() <= 0.57f ? 0.0f : r.nextFloat(); }
float drawM5816Slide (juce::Random& r) { return r.nextFloat() < 0.81f ? 0.0f : 1.0f; }
float drawM5816Skip (juce::Random& r) { return r.nextFloat() < 0.85f ? 0.0f : 1.0f; }

float drawM5816GateAction (juce::Random& r)
{
    const float f = r.nextFloat();
    // Four actions at thirds of the range, with 30, 30, 30 and 10 percent.
    return f < 0.3f ? 0.0f : f < 0.6f ? 0.33f : f < 0.9f ? 0.66f : 1.0f;
}

// Actions 0..7 with 30, 18, 15, 10, 10, 10, 3 and 4 percent.
float drawStep16Action (juce::Random& r)
{
    const int x = r.nextInt (100);
    // The limits add up the percentages and the results are sevenths, rounded: x = 50 is past 48
    // and below 63, so it gives 0.286, action 2.
    return x < 30 ? 0.0f : x < 48 ? 0.143f : x < 63 ? 0.286f : x < 73 ? 0.429f
         : x < 83 ? 0.572f : x < 93 ? 0.715f : x < 96 ? 0.858f : 1.0f;
}

float drawDarkButton1 (juce::Random& r)
{
    const float f = r.nextFloat();
    // 46 percent get 0, 28 percent 0.5 and 26 percent 1.
    return f < 0.46f ? 0.0f : f < 0.74f ? 0.5f : 1.0f;
}

// Draws only the first two of the three values that button row 1 can get: 70 percent 0, 30 percent
// 0.5.
float drawDarkButton2 (juce::Random& r) { return r.nextFloat() < 0.7f ? 0.0f : 0.5f; }

// Row order is group order, so it must match the acid names in commandGroups. The lock row is left
// out here and in the tables below, so randomise and reset leave the locks as they are.
const RandomRow acidRandomRows[] = {
    { ParameterTable::acidPitchStep1, drawUniform, 0.0f },
    { ParameterTable::acidOctaveStep1, drawOctave, 0.5f },
    { ParameterTable::acidAccentStep1, drawAcidGate, 0.0f },
    { ParameterTable::acidSlideStep1, drawAcidGate, 0.0f },
    { ParameterTable::acidOnOffStep1, drawAcidOnOff, 1.0f },
};

const RandomRow m5816RandomRows[] = {
    { ParameterTable::m5816PitchStep1, drawUniform, 0.0f },
    { ParameterTable::m5816OctaveStep1, drawOctave, 0.5f },
    { ParameterTable::m5816VelocityStep1, drawM5816Velocity, 0.75f },
    { ParameterTable::m5816StepCountStep1, drawM5816StepCount, 0.0f },
    { ParameterTable::m5816GateActionStep1, drawM5816GateAction, 0.0f },
    { ParameterTable::m5816SlideStep1, drawM5816Slide, 0.0f },
    { ParameterTable::m5816SkipStep1, drawM5816Skip, 0.0f },
};

const RandomRow step16RandomRows[] = {
    { ParameterTable::step16PitchStep1, drawUniform, 0.0f },
    { ParameterTable::step16OctaveStep1, drawOctave, 0.5f },
    { ParameterTable::step16ActionStep1, drawStep16Action, 0.0f },
};

// Each row serves two groups, one for each half of the pattern, and is found by group / 2.
const RandomRow darkRandomRows[] = {
    { ParameterTable::darkPitchStep1, drawUniform, 0.0f },
    { ParameterTable::darkButton1Step1, drawDarkButton1, 0.0f },
    { ParameterTable::darkButton2Step1, drawDarkButton2, 0.0f },
};

void writeRow (WymParamBase& base, juce::Random& random, const RandomRow& row, int step, bool reset)
{
    // A reset draws no number, so it leaves the random sequence where it was.
    base.setParameterNormalised (row.firstIndex + step, reset ? row.resetValue : row.draw (random));
}

// Randomise or reset of an engine with a window and locks. Group g < numRows
// selects row g, group numRows selects every row; any other group nothing.
template <size_t numRows>
void randomiseOrResetWindow (WymParamBase& base, juce::Random& random, const RandomRow (&rows)[numRows],
                             bool reset, int group, int startIndex, int sizeIndex, int lockIndex)
{
    // Follows from the length of the table: adding a row moves the "all" group up by one, and the
    // names in commandGroups have to follow.
    constexpr int allGroup = static_cast<int> (numRows);
    if (group < 0 || group > allGroup)
        return;

    const auto window = readWindow (base, startIndex, sizeIndex);

    bool locked[numSteps] {};
    // Locks are indexed by step number, not by position in the window, so all sixteen are read
    // whatever the window is. Any value above 0 counts as locked.
    for (int s = 0; s < numSteps; ++s)
        locked[s] = base.getParameterNormalised (lockIndex + s) > 0.0f;

    for (int k = 0; k < window.count; ++k)
    {
        // The window may wrap, so the lock test and the writes both use the wrapped step and not
        // k.
        const int step = window.step (k);
        if (locked[step])
            continue;

        for (int r = 0; r < allGroup; ++r)
            if (group == allGroup || group == r)
                writeRow (base, random, rows[static_cast<size_t> (r)], step, reset);
    }
}

using PT = ParameterTable;
constexpr int acidStart = PT::acidStartIndex, acidSize = PT::acidSizeIndex, acidLock = PT::acidLockStep1;
constexpr int m5816Start = PT::m5816StartIndex, m5816Size = PT::m5816SizeIndex, m5816Lock = PT::m5816LockStep1;
constexpr int step16Start = PT::step16StartIndex, step16Size = PT::step16SizeIndex, step16Lock = PT::step16LockStep1;
constexpr int hexaPitchFirst = PT::hexaPitchStep0, numHexaPitches = PT::numHexaPitches;

// The lock row moves with the others, so a lock stays with the values it protects. The same holds
// for M5816 and Step16.
const int acidShiftRows[] = { PT::acidPitchStep1, PT::acidOctaveStep1, PT::acidAccentStep1,
                              PT::acidSlideStep1, PT::acidOnOffStep1, PT::acidLockStep1 };
const int m5816ShiftRows[] = { PT::m5816PitchStep1,      PT::m5816OctaveStep1, PT::m5816VelocityStep1,
                               PT::m5816StepCountStep1,  PT::m5816GateActionStep1, PT::m5816SlideStep1,
                               PT::m5816SkipStep1,       PT::m5816LockStep1 };
const int step16ShiftRows[] = { PT::step16PitchStep1, PT::step16OctaveStep1, PT::step16ActionStep1, PT::step16LockStep1 };
const int darkShiftRows[] = { PT::darkPitchStep1, PT::darkButton1Step1, PT::darkButton2Step1 };

//==============================================================================
// Button names of the randomise ("rnd_") and reset ("rst_") commands: the
// engine name, then the group names in group order.
struct CommandGroups
{
    const char* engine;
    // A name's position is its group number. "all" stands last, so its number equals the row
    // count: 5 for acid, after rows 0 to 4.
    std::initializer_list<const char*> groups;
};

// The order of the entries must match the switch in performStepCommand. "rnd_acid_slide" finds
// entry 0 and group 3, which is the slide row of acidRandomRows.
const CommandGroups commandGroups[] = {
    { "acid", { "pitch", "oct", "acc", "slide", "onoff", "all" } },
    { "dark", { "pitch1", "pitch2", "button1_1", "button1_2", "button2_1", "button2_2", "all" } },
    { "m5816", { "pitch", "oct", "velo", "count", "gate", "slide", "skip", "all" } },
    { "step16", { "pitch", "oct", "action", "all" } },
    { "hexa", { "pitch" } },
};
} // namespace

//==============================================================================
WymStepCommands::WymStepCommands (WymParamBase& p) : parameters (p)
{
    // Seeded at random, so the draws cannot be expected to repeat from one instance to the next.
    random.setSeedRandomly();
}

// Returns true when the name is known, even if no value changes, as when every step in the window
// is locked or a shift meets the hexa engine. An unknown name returns false and writes no value.
// The edit object lives until the function returns, so it spans every write of the command.
bool WymStepCommands::performStepCommand (const juce::String& commandName)
{
    // Every value of the command in the snapshot it was given for.
    const WymParamBase::PatternEdit edit (parameters);

    if (commandName == "shiftStepValues_left" || commandName == "shiftStepValues_right")
    {
        shiftStepValues (commandName == "shiftStepValues_right");
        return true;
    }

    const bool randomise = commandName.startsWith ("rnd_");
    if (! randomise && ! commandName.startsWith ("rst_"))
        return false;

    // Both prefixes are four characters long, so what remains is the engine and group name, such
    // as "dark_button1_2".
    const auto rest = commandName.substring (4);
    for (int engine = 0; engine < static_cast<int> (std::size (commandGroups)); ++engine)
    {
        const auto& entry = commandGroups[engine];
        int group = 0;
        for (const char* name : entry.groups)
        {
            // Compares the whole remainder, so a name with anything missing or added matches no
            // group.
            if (rest == juce::String (entry.engine) + "_" + name)
            {
                const bool reset = ! randomise;
                // Randomise and reset act on the engine in the name, whichever is selected. Hexa
                // takes no group, as it has just the one.
                switch (engine)
                {
                    case 0: randomiseOrResetAcid (reset, group); break;
                    case 1: randomiseOrResetDark (reset, group); break;
                    case 2: randomiseOrResetM5816 (reset, group); break;
                    case 3: randomiseOrResetStep16 (reset, group); break;
                    default: randomiseOrResetHexaPitch (reset); break;
                }
                return true;
            }
            ++group;
        }
    }
    return false;
}

void WymStepCommands::shiftStepValues (bool right)
{
    // The normalised type covers five engines in steps of a quarter: 0.75 * 4 gives 3, Step16.
    // Unlike randomise and reset, a shift acts on the selected engine.
    switch (juce::roundToInt (parameters.getParameterNormalised (ParameterTable::seqTypeIndex) * 4.0f))
    {
        case 0: shiftAcidSteps (right); break;
        case 1: shiftDarkSteps (right); break;
        case 2: shiftM5816Steps (right); break;
        case 3: shiftStep16Steps (right); break;
        default: break; // Hexa has no steps to shift
    }
}

void WymStepCommands::shiftAcidSteps (bool right)
{
    // The window is read afresh for each command. Start and size are not among the rows, so the
    // window stays put while the steps move through it.
    shiftWindow (parameters, { acidShiftRows, static_cast<int> (std::size (acidShiftRows)) },
                 readWindow (parameters, acidStart, acidSize), right);
}

void WymStepCommands::shiftM5816Steps (bool right)
{
    shiftWindow (parameters, { m5816ShiftRows, static_cast<int> (std::size (m5816ShiftRows)) },
                 readWindow (parameters, m5816Start, m5816Size), right);
}

void WymStepCommands::shiftStep16Steps (bool right)
{
    shiftWindow (parameters, { step16ShiftRows, static_cast<int> (std::size (step16ShiftRows)) },
                 readWindow (parameters, step16Start, step16Size), right);
}

void WymStepCommands::shiftDarkSteps (bool right)
{
    // Dark always shifts all sixteen steps.
    shiftWindow (parameters, { darkShiftRows, static_cast<int> (std::size (darkShiftRows)) }, StepWindow {}, right);
}

void WymStepCommands::randomiseOrResetAcid (bool reset, int group)
{
    randomiseOrResetWindow (parameters, random, acidRandomRows, reset, group, acidStart, acidSize, acidLock);
}

void WymStepCommands::randomiseOrResetM5816 (bool reset, int group)
{
    randomiseOrResetWindow (parameters, random, m5816RandomRows, reset, group, m5816Start, m5816Size, m5816Lock);
}

void WymStepCommands::randomiseOrResetStep16 (bool reset, int group)
{
    randomiseOrResetWindow (parameters, random, step16RandomRows, reset, group, step16Start, step16Size, step16Lock);
}

void WymStepCommands::randomiseOrResetDark (bool reset, int group)
{
    // Groups 0..5 are the halves (steps 1-8, 9-16) of pitch, button row 1
    // and button row 2; group 6 is all of them. No window, no locks.
    constexpr int allGroup = 6;
    if (group < 0 || group > allGroup)
        return;

    // For group 6 each pass writes step d and step d + 8 of all three rows before moving on; a
    // single group writes one step a pass.
    for (int d = 0; d < 8; ++d)
    {
        for (int part = 0; part < allGroup; ++part)
        {
            if (group != allGroup && group != part)
                continue;
            // part / 2 picks the row and part % 2 the half: part 3 is row 1, button row 1, with
            // steps index 8 to 15, the group named "button1_2".
            const auto& row = darkRandomRows[part / 2];
            writeRow (parameters, random, row, d + (part % 2) * 8, reset);
        }
    }
}

void WymStepCommands::randomiseOrResetHexaPitch (bool reset)
{
    // Covers every hexa pitch, with no window and no locks; a reset sets them to the bottom of
    // their range.
    for (int k = 0; k < numHexaPitches; ++k)
        parameters.setParameterNormalised (hexaPitchFirst + k, reset ? 0.0f : random.nextFloat());
}
