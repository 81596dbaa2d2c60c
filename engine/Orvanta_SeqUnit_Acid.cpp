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

size_t stepOf (int localIndex) noexcept { return static_cast<size_t> (localIndex % AcidPattern::numSteps); }
} // namespace

Orvanta_SeqUnit_Acid::Orvanta_SeqUnit_Acid()
    : WymPatternSeqUnit (numLocalParameters)
{
    registerParameterIds();
}

Orvanta_SeqUnit_Acid::~Orvanta_SeqUnit_Acid() = default;

void Orvanta_SeqUnit_Acid::registerParameterIds()
{
    for (auto& pattern : patterns)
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
    pendingNotes.clear();

    parameterIndex.build ("acid_", stepFamilies, patternIds);
    jassert (parameterIndex.size() == numLocalParameters);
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
        pattern.start = juce::jlimit (0, 15, whole);
    else if (localIndex == sizeIndex)
        pattern.size = juce::jlimit (1, 16, whole + 1);
    else if (localIndex == velocityIndex)
        pattern.velocity = x;
    else if (localIndex == gateIndex)
        pattern.gate = juce::jlimit (0.01f, 0.999999f, x);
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

int Orvanta_SeqUnit_Acid::startStep (UnitBlock& block, const StepStart& step)
{
    const auto& mod = block.modulation;
    const int offset = step.offset;
    const int ownSnapshot = snapshotIndex.get();
    const int p = step.chainPattern >= 0 ? juce::jlimit (0, numSnapshots - 1, step.chainPattern) : ownSnapshot;
    auto& pattern = patterns[static_cast<size_t> (p)];

    int direction = pattern.direction;
    int start = pattern.start;
    int size = pattern.size;

    if (mod.hasTarget (ModTargetIds::acidDirection))
        direction = juce::jlimit (0, 5, direction + static_cast<int> (5.0f * readEngineMod (mod, ModTargetIds::acidDirection, offset)));
    if (mod.hasTarget (ModTargetIds::acidStart))
        start = juce::jlimit (0, 15, start + static_cast<int> (15.0f * readEngineMod (mod, ModTargetIds::acidStart, offset)));
    if (mod.hasTarget (ModTargetIds::acidSize))
    {
        // Modulation only shortens the window.
        const int t = size + static_cast<int> (15.0f * readEngineMod (mod, ModTargetIds::acidSize, offset));
        size = t < 0 ? 0 : juce::jmin (size, t);
    }

    const int g = nextStepIndex (step.number, direction, start, juce::jlimit (1, 16, size), pattern.walkPosition);

    // While the chainer plays another pattern the display follows the
    // unit's own pattern, with its own window and walk.
    int shown = g;
    if (step.chainPattern >= 0 && p != ownSnapshot)
    {
        auto& own = patterns[static_cast<size_t> (ownSnapshot)];
        shown = nextStepIndex (step.number, own.direction, own.start, own.size, own.walkPosition);
    }

    // A gate that ends exactly here ends before this step plays.
    int due = 0;
    if (gateEndsWithin (block, offset, offset + 1, due))
        endGate (block, offset);

    const auto gi = static_cast<size_t> (g);
    if (! pattern.on[gi].get())
        return shown;

    // A note still inside its gate (a gate longer than the time to this step)
    // ends where the next note starts; only a slid note overlaps.
    endNotesBeforeNextNote (block, offset);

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
    return shown;
}
