#include "engine/Orvanta_SeqUnit_Acid.h"

namespace
{
enum AcidLocalIndex
{
    pitchFirst = 0,
    octaveFirst = 16,
    accentFirst = 32,
    slideFirst = 48,
    onFirst = 64,
    directionIndex = 80,
    startIndex = 81,
    sizeIndex = 82,
    velocityIndex = 83,
    gateIndex = 84,
    accentLevelIndex = 85
};

constexpr const char* stepFamilies[] = { "acid_pitch_step", "acid_oct_step", "acid_acc_step",
                                         "acid_slide_step", "acid_onoff_step" };
constexpr const char* patternIds[] = { "acid_direction", "acid_start", "acid_size",
                                       "acid_velo", "acid_gate", "acid_acclevel" };


constexpr UnitParameterNames names { "acid_", stepFamilies, patternIds };
static_assert (names.size() == Orvanta_SeqUnit_Acid::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_Acid::Orvanta_SeqUnit_Acid()
    : WymPatternSeqUnit (numLocalParameters, names)
{
    registerParameterIds();
}

Orvanta_SeqUnit_Acid::~Orvanta_SeqUnit_Acid() = default;

void Orvanta_SeqUnit_Acid::initialisePattern (AcidPattern& pattern) const noexcept
{
    for (size_t i = 0; i < AcidPattern::numSteps; ++i)
    {
        pattern.pitch[i] = 0;
        pattern.octave[i] = 0;
        pattern.accent[i] = false;
        pattern.slide[i] = false;
        pattern.on[i] = true;
    }
}

void Orvanta_SeqUnit_Acid::storeValue (AcidPattern& pattern, int localIndex, float x) const noexcept
{
    const int whole = static_cast<int> (x);
    if (localIndex < octaveFirst)
        pattern.pitch[stepOf (localIndex)] = whole;
    else if (localIndex < accentFirst)
        pattern.octave[stepOf (localIndex)] = static_cast<int> (x * 12.0f - 24.0f);
    else if (localIndex < slideFirst)
        pattern.accent[stepOf (localIndex)] = x > 0.0f;
    else if (localIndex < onFirst)
        pattern.slide[stepOf (localIndex)] = x > 0.0f;
    else if (localIndex < directionIndex)
        pattern.on[stepOf (localIndex)] = x > 0.0f;
    else if (localIndex == directionIndex)
        pattern.direction = juce::jlimit (0, 5, whole);
    else if (localIndex == startIndex)
        pattern.start = PatternValue::windowStart (x);
    else if (localIndex == sizeIndex)
        pattern.size = PatternValue::windowSize (x);
    else if (localIndex == velocityIndex)
        pattern.velocity = x;
    else if (localIndex == gateIndex)
        pattern.gate = PatternValue::gate (x);
    else if (localIndex == accentLevelIndex)
        pattern.accentLevel = x;
}

float Orvanta_SeqUnit_Acid::readValue (const AcidPattern& pattern, int localIndex) const noexcept
{
    const auto flag = [] (bool b) { return b ? 1.0f : 0.0f; };
    if (localIndex < octaveFirst)
        return static_cast<float> (pattern.pitch[stepOf (localIndex)].get());
    if (localIndex < accentFirst)
        return static_cast<float> (pattern.octave[stepOf (localIndex)].get());
    if (localIndex < slideFirst)
        return flag (pattern.accent[stepOf (localIndex)]);
    if (localIndex < onFirst)
        return flag (pattern.slide[stepOf (localIndex)]);
    if (localIndex < directionIndex)
        return flag (pattern.on[stepOf (localIndex)]);
    switch (localIndex)
    {
        case directionIndex:   return static_cast<float> (pattern.direction.get());
        case startIndex:       return static_cast<float> (pattern.start.get());
        case sizeIndex:        return static_cast<float> (pattern.size.get());
        case velocityIndex:    return pattern.velocity;
        case gateIndex:        return pattern.gate;
        case accentLevelIndex: return pattern.accentLevel;
        default:               return 0.0f;
    }
}

//==============================================================================
void Orvanta_SeqUnit_Acid::resetPlayback() noexcept
{
    dropPendingNotes();
    for (auto& pattern : patterns)
        pattern.walkPosition = -1;
}

StepWindow Orvanta_SeqUnit_Acid::windowAt (const StepRecords& records, const ModSignalView& mod, int offset) const noexcept
{
    const auto& pattern = patterns[static_cast<size_t> (records.played)];
    StepWindow window { pattern.direction, pattern.start, pattern.size };

    if (mod.hasTarget (ModTargetIds::acidDirection))
        window.direction = juce::jlimit (0, 5, window.direction + static_cast<int> (5.0f * readEngineMod (mod, ModTargetIds::acidDirection, offset)));
    window.start = modulatedWindowValue (mod, ModTargetIds::acidStart, offset, window.start, 0, 15);
    if (mod.hasTarget (ModTargetIds::acidSize))
    {
        // Modulation only shortens the window.
        const int t = window.size + windowModulationSteps (mod, ModTargetIds::acidSize, offset);
        window.size = t < 0 ? 0 : juce::jmin (window.size, t);
    }
    return window;
}

int Orvanta_SeqUnit_Acid::pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept
{
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    return nextStepIndex (number, window.direction, window.start, juce::jlimit (1, 16, window.size), pattern.walkPosition);
}

int Orvanta_SeqUnit_Acid::pickShownStep (const StepRecords& records, int number, int picked) noexcept
{
    // While the chainer plays another pattern the display follows the
    // unit's own pattern, with its own window and walk.
    if (! records.chained || records.played == records.own)
        return picked;
    auto& own = patterns[static_cast<size_t> (records.own)];
    return nextStepIndex (number, own.direction, own.start, own.size, own.walkPosition);
}

void Orvanta_SeqUnit_Acid::playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept
{
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    const auto gi = static_cast<size_t> (step);
    if (! pattern.on[gi].get())
        return;

    // A note still inside its gate (a gate longer than the time to this step)
    // ends where the next note starts; only a slid note overlaps.
    endNotesBeforeNextNote (block, offset);

    const auto& mod = block.modulation;
    const int note = noteFor (block, pattern.pitch[gi].get(), pattern.octave[gi].get(), offset);
    float velocity = velocityFor (block, pattern.velocity.get(), offset);
    if (pattern.accent[gi].get())
    {
        float level = pattern.accentLevel;
        if (mod.hasTarget (ModTargetIds::acidAccentLevel))
            level = juce::jlimit (0.0f, 1.0f, level + readEngineMod (mod, ModTargetIds::acidAccentLevel, offset));
        velocity += (1.0f - velocity) * level;
    }

    pattern.currentGate = gateFor (block, pattern.gate.get(), offset);

    // A slid note of the same pitch goes on as this step's note (a tie); the
    // gate of a slid step never ends its note: the next played step does.
    const int channel = juce::jlimit (1, 16, block.channel);
    startPendingNote (block, note, velocity, channel, offset, pattern.currentGate, pattern.slide[gi].get(),
                      tiesToSlidNote (note, channel));
}
