#include "engine/Orvanta_SeqUnit_Acid.h"

namespace
{
// The unit's own rules: pitch and octave as they come, unclamped.
int wholePitch (float x) noexcept { return static_cast<int> (x); }
int octaveSemitones (float x) noexcept { return static_cast<int> (x * 12.0f - 24.0f); }

using Field = PatternField<AcidPattern>;

constexpr Field fields[] = {
    { "acid_pitch_step", field<&AcidPattern::pitch>, wholePitch },
    { "acid_oct_step", field<&AcidPattern::octave>, octaveSemitones },
    { "acid_acc_step", field<&AcidPattern::accent>, PatternValue::flag },
    { "acid_slide_step", field<&AcidPattern::slide>, PatternValue::flag },
    { "acid_onoff_step", field<&AcidPattern::on>, PatternValue::flag },
    { "acid_direction", field<&AcidPattern::direction>, PatternValue::whole<0, 5> },
    { "acid_start", field<&AcidPattern::start>, PatternValue::windowStart },
    { "acid_size", field<&AcidPattern::size>, PatternValue::windowSize },
    { "acid_velo", field<&AcidPattern::velocity>, PatternValue::real },
    { "acid_gate", field<&AcidPattern::gate>, PatternValue::gate },
    { "acid_acclevel", field<&AcidPattern::accentLevel>, PatternValue::real },
};

constexpr PatternFieldTable<AcidPattern> table { "acid_", fields };
static_assert (table.size() == Orvanta_SeqUnit_Acid::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_Acid::Orvanta_SeqUnit_Acid()
    : WymPatternSeqUnit (table)
{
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
