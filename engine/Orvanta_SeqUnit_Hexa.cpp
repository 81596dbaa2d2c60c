/*
 * Plays a weighted random walk over seven knobs, one move per picked step. pickStep() moves the
 * played pattern's walk through advanceKnob(), which also draws whether the step sounds and stores
 * both results in the pattern; playStep() then reads them, so it relies on the pick having come
 * first. playNote() draws octave, velocity and gate for the knob reached. All draws share one
 * generator, so adding, removing or reordering a draw changes every later result for a given seed.
 */
#include "engine/Orvanta_SeqUnit_Hexa.h"

namespace
{
constexpr int numCorners = 6;
// These limits keep a drawn gate above zero and just short of a full step.
constexpr float minGate = 0.01f;
constexpr float maxNoteGate = 0.995f;

int percent (float x) noexcept { return juce::jlimit (0, 100, static_cast<int> (x * 100.0f)); }

using Field = PatternField<HexaPattern>;

// The knob pitches count from 0 (the centre), the weights from 1.
constexpr Field fields[] = {
    { "hexa_pitch_step", field<&HexaPattern::pitch, 0>, PatternValue::pitch },
    { "hexa_stepbehave", field<&HexaPattern::cornerWeights>, percent },
    { "hexa_step0behave", field<&HexaPattern::centreWeights>, percent },
    { "hexa_knobrange", field<&HexaPattern::octaveWeights>, percent },
    { "hexa_velorange1", field<&HexaPattern::veloRange1>, PatternValue::level },
    { "hexa_velorange2", field<&HexaPattern::veloRange2>, PatternValue::level },
    { "hexa_gaterange1", field<&HexaPattern::gateRange1>, PatternValue::gate },
    { "hexa_gaterange2", field<&HexaPattern::gateRange2>, PatternValue::gate },
    { "hexa_prob1", field<&HexaPattern::probability>, PatternValue::level },
};

constexpr PatternFieldTable<HexaPattern> table { "hexa_", fields };
// Seven pitches, five corner weights, seven centre weights, five octave weights and five single
// fields make 29.
static_assert (table.size() == Orvanta_SeqUnit_Hexa::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_Hexa::Orvanta_SeqUnit_Hexa()
    : WymPatternSeqUnit (table)
{
}

//==============================================================================
void Orvanta_SeqUnit_Hexa::resetWalks() noexcept
{
    dropPendingNotes();
    // Cleared so that the next pick treats its pattern as newly played.
    lastPattern = -1;
    for (auto& pattern : patterns)
        pattern.currentKnob = -1;
}

// Sums the weights, draws a number below the total and walks down the list, subtracting each
// weight until the number falls inside one. With five weights of 50 the total is 250; a draw of
// 120 leaves 70, then 20, and picks index 2. An entry of weight 0 can't be hit unless all are 0.
int Orvanta_SeqUnit_Hexa::pickWeighted (WeightKind kind, int patternIndex) noexcept
{
    const auto& pattern = getPattern (patternIndex);
    const auto choose = [this] (const auto& weights)
    {
        const int count = static_cast<int> (weights.size());
        int total = 0;
        for (const auto& w : weights)
            total += juce::jmax (0, w.get());
        if (total <= 0)
            return random.nextInt (count);

        int r = random.nextInt (total);
        for (int i = 0; i < count; ++i)
        {
            const int w = juce::jmax (0, weights[at (i)].get());
            if (r < w)
                return i;
            r -= w;
        }
        // Only when a weight changed while being summed: the last one that counts.
        for (int i = count; --i >= 0;)
            if (weights[at (i)].get() > 0)
                return i;
        return 0;
    };

    switch (kind)
    {
        case cornerKind: return choose (pattern.cornerWeights);
        case centreKind: return choose (pattern.centreWeights);
        case octaveKind: return choose (pattern.octaveWeights);
        default:         return 0;
    }
}

// A walk at -1 lands on the centre without a weighted draw, so the centre is its first step. The
// move is made even if the probability draw then silences the step.
void Orvanta_SeqUnit_Hexa::advanceKnob (int patternIndex) noexcept
{
    const int index = juce::jlimit (0, numPatterns - 1, patternIndex);
    auto& pattern = patterns[at (index)];

    int knob = pattern.currentKnob;
    if (knob < 0 || knob >= HexaPattern::numKnobs)
    {
        knob = 0; // the walk begins at the centre
    }
    else if (knob == 0)
    {
        // The index drawn is itself the new knob, with 0 staying at the centre.
        knob = pickWeighted (centreKind, index);
    }
    else
    {
        switch (pickWeighted (cornerKind, index))
        {
            // Corners count from 1, so the remainder is taken on a zero-based value: 6 % 6 + 1
            // gives 1.
            case HexaPattern::nextCorner:     knob = knob % numCorners + 1; break;
            // Adding numCorners - 2 steps back without going negative: from 1, 5 % 6 + 1 gives 6;
            // from 4, 8 % 6 + 1 gives 3.
            case HexaPattern::previousCorner: knob = (knob + numCorners - 2) % numCorners + 1; break;
            // The draw covers all six corners, so the walk may land on the one it is already at.
            case HexaPattern::randomCorner:   knob = random.nextInt (numCorners) + 1; break;
            case HexaPattern::centre:         knob = 0; break;
            default:                          break; // stay
        }
    }

    const float probability = pattern.probability;
    // nextFloat() is at least 0 and below 1, so probability 0 never plays. At 1 the draw is
    // skipped altogether and the generator doesn't move.
    pattern.stepPlays = probability >= 1.0f || probability > random.nextFloat();
    pattern.currentKnob = knob;
}

//==============================================================================
float Orvanta_SeqUnit_Hexa::drawInRange (float end1, float end2) noexcept
{
    // Equal ends use no random number, which shifts the later draws of a seeded walk compared with
    // unequal ones.
    if (end1 == end2)
        return end1;
    // The two ends may be set in either order.
    const float lo = juce::jmin (end1, end2);
    const float hi = juce::jmax (end1, end2);
    return lo + (hi - lo) * random.nextFloat();
}

void Orvanta_SeqUnit_Hexa::playNote (UnitBlock& block, HexaPattern& pattern, int offset) noexcept
{
    const int knob = juce::jlimit (0, HexaPattern::numKnobs - 1, pattern.currentKnob);

    // The unit is monophonic: a note still inside its gate (a step shortened
    // by swing) ends where the next one starts.
    if (! pendingNotes.isEmpty())
        endGate (block, offset);

    // The index comes from the pattern's address, so the reference passed in must be an element of
    // patterns. Octave index 2 gives 12 * 2 - 24 = 0 semitones.
    const int octave = pickWeighted (octaveKind, static_cast<int> (&pattern - patterns.data()));
    const int note = noteFor (block, pattern.pitch[at (knob)].get(), 12 * octave - 24, offset);
    const float velocity = velocityFor (block, drawInRange (pattern.veloRange1, pattern.veloRange2), offset);
    // With the default ranges 0.01 and 1.0, a draw near the top is cut to 0.995.
    pattern.currentGate = juce::jlimit (minGate, maxNoteGate, drawInRange (pattern.gateRange1, pattern.gateRange2));
    startPendingNote (block, note, velocity, juce::jlimit (1, 16, block.channel), offset, pattern.currentGate, false);
}

void Orvanta_SeqUnit_Hexa::restartForResync() noexcept
{
    // Every walk from the centre, moved on as many times as the clock has
    // steps in its cycle.
    for (auto& record : patterns)
        record.currentKnob = -1;
}

int Orvanta_SeqUnit_Hexa::pickStep (const StepRecords& records, const StepWindow&, int) noexcept
{
    auto& pattern = patterns[at (records.played)];
    // This also applies when the chainer returns to the own snapshot: its background walk is
    // dropped and begins again at the centre.
    if (records.played != lastPattern)
    {
        lastPattern = records.played;
        pattern.currentKnob = -1; // a newly played pattern starts at the centre
    }
    advanceKnob (records.played);
    return pattern.currentKnob;
}

int Orvanta_SeqUnit_Hexa::pickShownStep (const StepRecords& records, int, int picked) noexcept
{
    // The own snapshot's walk goes on in the background and is what the
    // display shows.
    if (! records.chained || records.played == records.own)
        return picked;
    // The test above keeps the own walk from moving twice in one step when it is also the one that
    // plays.
    advanceKnob (records.own);
    return patterns[at (records.own)].currentKnob;
}

void Orvanta_SeqUnit_Hexa::playStep (UnitBlock& block, const StepRecords& records, int, int offset) noexcept
{
    auto& pattern = patterns[at (records.played)];
    // On a silent step playNote() isn't called, so no octave, velocity or gate is drawn.
    if (pattern.stepPlays)
        playNote (block, pattern, offset);
}
