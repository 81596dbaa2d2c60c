/*
 * Builds the order in which two rows of eight steps play, and turns each picked step into a note.
 * The order isn't a position counter: every record keeps one availability flag per step,
 * pickNextStep() clears flags as steps play or fall outside the Jump bounds, and a cycle is over
 * when no eligible step is left. pickStep() runs this builder on the record that plays, and
 * playStep() then sounds the step if its button is On. A Stop step sets a hold that holdingStep()
 * reports, and from then on advance() times the end of the last note itself. Parameter changes
 * reach the builder through atomic fields.
 */
#include "engine/Orvanta_SeqUnit_Dark.h"

#include <cmath>

namespace
{
constexpr int numSteps = DarkPattern::numSteps;
constexpr int rowLength = numSteps / 2;

// The choice is truncated before scaling, so the result is a whole octave: 0 gives -12, 1 gives 0
// and 2 gives 12.
int transposeOf (float x) noexcept { return juce::jlimit (-12, 12, static_cast<int> (x) * 12 - 12); }

using Field = PatternField<DarkPattern>;

// The position of the button1 entry matters, because button1Row points at index 1; moving rows
// here means changing that index too.
constexpr Field fields[] = {
    { "dark_pitch_step", field<&DarkPattern::pitch>, PatternValue::whole<0, 60> },
    { "dark_button1_step", field<&DarkPattern::button1>, PatternValue::whole<0, 2>, FieldRole::orderSetting },
    { "dark_button2_step", field<&DarkPattern::button2>, PatternValue::whole<0, 2>, FieldRole::orderSetting },
    { "dark_direction1", field<&DarkPattern::direction1>, PatternValue::whole<0, 2>, FieldRole::orderSetting },
    { "dark_direction2", field<&DarkPattern::direction2>, PatternValue::whole<0, 2>, FieldRole::orderSetting },
    { "dark_transp1", field<&DarkPattern::transpose1>, transposeOf },
    { "dark_transp2", field<&DarkPattern::transpose2>, transposeOf },
    { "dark_velo", field<&DarkPattern::velocity>, PatternValue::real },
    { "dark_gate", field<&DarkPattern::gate>, PatternValue::gate },
    { "dark_knobrange", field<&DarkPattern::knobRange>, PatternValue::whole<0, 4> },
};
constexpr const char* commandIds[] = { "dark_restart", "dark_resync" };
// The Play buttons: a Skip also takes the step out of the cycle.
constexpr const Field* button1Row = &fields[1];

// The available flags of one record, with inclusive range helpers.
struct Availability
{
    // A reference, so a temporary Availability writes straight into the pattern's own flags.
    std::array<RelaxedAtomic<bool>, numSteps>& flags;

    bool operator[] (int k) const noexcept { return flags[static_cast<size_t> (k)].get(); }
    void clear (int k) noexcept { flags[static_cast<size_t> (k)] = false; }
    void clear (int first, int last) noexcept
    {
        // Bounds are clamped and a reversed range clears nothing, so callers may pass first - 1 or
        // last + 1 at the edges: clear (0, -1) does nothing.
        for (int k = juce::jmax (0, first); k <= juce::jmin (numSteps - 1, last); ++k)
            clear (k);
    }
    void setAll() noexcept
    {
        for (auto& flag : flags)
            flag = true;
    }
};

constexpr PatternFieldTable<DarkPattern> table { "dark_", fields, commandIds };
// Three rows of 16 step fields, seven single fields and two commands make 57.
static_assert (table.size() == Orvanta_SeqUnit_Dark::numLocalParameters, "one local index per parameter ID");
} // namespace

Orvanta_SeqUnit_Dark::Orvanta_SeqUnit_Dark()
    : WymCycleSeqUnit (table)
{
}

//==============================================================================
void Orvanta_SeqUnit_Dark::valueStored (DarkPattern& pattern, const FieldPlace& place) const noexcept
{
    // Setting the button back from Skip doesn't restore the flag; the step rejoins when the next
    // setAll() begins a cycle.
    if (place.row == button1Row && pattern.button1[place.element].get() == DarkPattern::skip)
        pattern.available[place.element] = false;
}

//==============================================================================
void Orvanta_SeqUnit_Dark::resetPlayback() noexcept
{
    stopped = false;
    // With no last pattern, the next pick for the playing record counts as a change of record and
    // begins a new cycle.
    lastPattern = -1;
    dropPendingNotes();
    for (auto& pattern : patterns)
        Availability { pattern.available }.setAll();
}

// Works in a fixed order: restart requests, skipped Jump bounds, the new-cycle test, the bounds of
// several Jumps, the choice of row and step, then the clearing that follows the chosen step. The
// new-cycle test has to come before the bounds of several Jumps, as setAll() would otherwise bring
// back the steps outside them.
int Orvanta_SeqUnit_Dark::pickNextStep (int patternIndex, bool advanceRecord) noexcept
{
    const int index = juce::jlimit (0, numPatterns - 1, patternIndex);
    auto& pattern = patterns[static_cast<size_t> (index)];
    Availability a { pattern.available };

    if (pattern.restartPending.get())
    {
        a.setAll();
        pattern.restartPending = false;
    }
    // The display copy passes false, so its picks neither change lastPattern nor make the playing
    // record look newly chosen.
    if (advanceRecord && index != lastPattern)
    {
        lastPattern = index;
        a.setAll();
    }

    // One consistent reading of the buttons for the whole pick.
    std::array<int, numSteps> b1 {}, b2 {};
    // The parameter thread may change a button during the pick. With copies, the Jump count,
    // first, last and the tests below all describe the same pattern.
    for (size_t k = 0; k < numSteps; ++k)
    {
        b1[k] = pattern.button1[k];
        b2[k] = pattern.button2[k];
    }
    const auto button1 = [&b1] (int k) { return b1[static_cast<size_t> (k)]; };
    const auto button2 = [&b2] (int k) { return b2[static_cast<size_t> (k)]; };
    const int d1 = pattern.direction1;
    const int d2 = pattern.direction2;
    const auto eligible = [&] (int k) { return a[k] && button1 (k) != DarkPattern::skip; };
    const auto anyEligible = [&] (int first, int last)
    {
        for (int k = first; k <= last; ++k)
            if (eligible (k))
                return true;
        return false;
    };

    // With a single Jump step, first and last are the same index; with none, both stay -1.
    int jumps = 0, first = -1, last = -1;
    for (int k = 0; k < numSteps; ++k)
    {
        if (button2 (k) != DarkPattern::jump)
            continue;
        ++jumps;
        if (first < 0)
            first = k;
        last = k;
    }

    // Jump steps that are skipped still bound the cycle.
    if (jumps == 1 && button1 (first) == DarkPattern::skip)
    {
        // A skipped Jump step is never reached, so the clearing that normally follows it is done
        // here on each pick. With the Jump at step 5 and row 1 forward, steps 6-7 and all of row 2
        // go; with row 1 backward, steps 0-4 go instead.
        if (first < rowLength)
        {
            a.clear (rowLength, numSteps - 1);
            if (d1 == DarkPattern::backward)
                a.clear (0, first - 1);
            else
                a.clear (first + 1, rowLength - 1);
        }
        else if (d2 == DarkPattern::backward)
            a.clear (rowLength, first - 1);
        else
            a.clear (first + 1, numSteps - 1);
    }
    else if (jumps >= 2)
    {
        if (button1 (first) == DarkPattern::skip)
            a.clear (0, first);
        if (button1 (last) == DarkPattern::skip)
            a.clear (last, numSteps - 1);
    }

    // New cycle.
    if (! anyEligible (0, numSteps - 1))
    {
        // If every step is Skip, nothing is eligible even now; the code below then falls back to
        // step 0, which playStep() leaves silent.
        a.setAll();
        pattern.restartPending = false;
    }

    // Two or more Jump steps: only the steps between them play.
    if (jumps >= 2)
    {
        // Both bounds lie in row 1. In forward order the steps after the last Jump are cleared
        // once that Jump is reached; backward and random order could pick them first, so they go
        // now.
        if (first < rowLength && last < rowLength)
        {
            a.clear (0, first - 1);
            if (d1 != DarkPattern::forward)
                a.clear (last + 1, rowLength - 1);
        }
        else if (first < rowLength)
        {
            a.clear (0, first - 1);
            a.clear (last + 1, numSteps - 1);
        }
        else
        {
            a.clear (0, rowLength - 1);
            // Backward order starts from the high end, so the steps below the first Jump can wait
            // until the last Jump has played.
            if (d2 != DarkPattern::backward)
                a.clear (rowLength, first - 1);
            if (d2 != DarkPattern::forward)
                a.clear (last + 1, numSteps - 1);
        }
    }

    // The row of the lowest eligible step plays in its direction.
    int lowest = 0;
    // Row 2 gets its turn when row 1 has no eligible step left, since the search starts at step 0.
    for (int k = 0; k < numSteps; ++k)
    {
        if (eligible (k))
        {
            lowest = k;
            break;
        }
    }
    const bool firstRow = lowest < rowLength;
    const int rowFirst = firstRow ? 0 : rowLength;
    const int rowLast = rowFirst + rowLength - 1;
    const int direction = firstRow ? d1 : d2;

    int s = 0;
    if (direction == DarkPattern::backward)
    {
        for (int k = rowLast; k >= rowFirst; --k)
        {
            if (eligible (k))
            {
                s = k;
                break;
            }
        }
    }
    else if (direction == DarkPattern::random)
    {
        std::array<int, rowLength> candidates {};
        int numCandidates = 0;
        for (int k = rowFirst; k <= rowLast; ++k)
        {
            // With one Jump step, the steps after it in a random row are removed for good in this
            // cycle, not just passed over, so that reaching the Jump leaves nothing behind.
            if (eligible (k) && (jumps != 1 || k <= first))
                candidates[static_cast<size_t> (numCandidates++)] = k;
            else
                a.clear (k);
        }
        if (numCandidates > 0)
            s = candidates[static_cast<size_t> (random.nextInt (numCandidates))];
    }
    else
    {
        s = lowest;
    }

    // This is what makes a step play once per cycle.
    a.clear (s);
    // Skipped steps can still have their flag set from setAll(). Clearing everything at step 15
    // makes the next pick begin a new cycle even if one of them has just been taken off Skip.
    if (! firstRow && direction == DarkPattern::forward && s == numSteps - 1)
        a.clear (0, numSteps - 1);

    // A Jump step reached ends the cycle (or the loop between Jump steps).
    if (button2 (s) == DarkPattern::jump)
    {
        // With a Jump at step 5 and row 1 forward, steps 0-5 play, 6-15 are cleared here, and the
        // next pick finds nothing and starts again at 0. Backward, steps 7, 6 and 5 play and the
        // loop has three steps.
        if (jumps == 1)
        {
            a.clear (rowLength, numSteps - 1);
            if (first < rowLength)
            {
                if (d1 == DarkPattern::forward)
                    a.clear (first + 1, rowLength - 1);
                else
                    a.clear (0, first);
            }
            else if (d2 == DarkPattern::backward)
                a.clear (rowLength, first - 1);
            else
                a.clear (first + 1, numSteps - 1);
        }
        else if (s == last)
        {
            // Of several Jump steps, just the last one triggers this. Jumps at 2 and 5 in a
            // forward row play 2, 3, 4, 5, and clearing 6-15 here closes the loop.
            if (last < rowLength)
            {
                a.clear (rowLength, numSteps - 1);
                a.clear (last + 1, rowLength - 1);
            }
            else if (first < rowLength)
                a.clear (last + 1, numSteps - 1);
            else if (d2 == DarkPattern::backward)
                a.clear (rowLength, first - 1);
            else
                a.clear (last + 1, numSteps - 1);
        }
    }

    // The Stop step is still returned so that it plays; the hold then lasts until resetPlayback()
    // or restartRequested() clears the flag.
    if (button2 (s) == DarkPattern::stop)
    {
        stopped = true;
        stopStep = s;
    }
    return s;
}

//==============================================================================
void Orvanta_SeqUnit_Dark::advance (UnitBlock& block, int from, int to)
{
    wasPlaying = true;
    if (pendingNotes.isEmpty())
        return;

    if (isStopped())
    {
        // While the sequence holds, the notes end once the gate of the own
        // snapshot has passed since the last note-on.
        const auto& own = patterns[static_cast<size_t> (snapshotIndex.get())];
        // The gate is read afresh on each call, so turning it during a hold moves the end of the
        // note. With gate 0.5, a 6000-sample step and a note-on at 10000, a block starting at
        // 12800 gets end = 200. An end already past is moved up to from.
        const auto length = static_cast<std::int64_t> (std::floor (static_cast<double> (own.gate.get()) * getStepLengthInSamples()));
        const auto end = lastNoteOnSample + length - block.blockStart;
        if (end < to)
            endGate (block, static_cast<int> (juce::jmax<std::int64_t> (from, end)));
        return;
    }

    WymSeqUnitBase::advance (block, from, to);
}

void Orvanta_SeqUnit_Dark::playNote (UnitBlock& block, DarkPattern& pattern, int step, int offset) noexcept
{
    const auto& mod = block.modulation;
    const auto si = static_cast<size_t> (step);

    endGate (block, offset);

    int rowTranspose = step < rowLength ? pattern.transpose1.get() : pattern.transpose2.get();
    const int rowTarget = step < rowLength ? ModTargetIds::darkTranspose1to8 : ModTargetIds::darkTranspose9to16;
    if (mod.hasTarget (rowTarget))
    {
        // Modulation moves the row by whole octaves: a reading of 0.6 rounds to 1 and adds 12
        // semitones, and the sum stays within one octave either way.
        const auto octaves = static_cast<int> (std::nearbyint (readEngineMod (mod, rowTarget, offset)));
        rowTranspose = juce::jlimit (-12, 12, rowTranspose + 12 * octaves);
    }

    const int knobRange = pattern.knobRange;
    int octaves = knobRange + 1;
    if (mod.hasTarget (ModTargetIds::darkKnobRange))
    {
        // The sum is clamped and then truncated: range 1 with a modulation of 0.4 gives 2.6, so 2,
        // and three octaves.
        const float range = static_cast<float> (knobRange) + 4.0f * readEngineMod (mod, ModTargetIds::darkKnobRange, offset);
        octaves = static_cast<int> (juce::jlimit (0.0f, 4.0f, range)) + 1;
    }

    // Knob 0..60 spans 12 * octaves - 1 semitones (60 for five octaves).
    const int semitones = pattern.pitch[si].get() * (12 * octaves - 1) / 59;
    const int note = noteFor (block, semitones, rowTranspose, offset);
    const float velocity = velocityFor (block, pattern.velocity.get(), offset);
    pattern.currentGate = gateFor (block, pattern.gate.get(), offset, 0.03f);

    const int channel = juce::jlimit (1, 16, block.channel);
    // The note is recorded and its gate armed just when noteOn() reports success, so no end is
    // scheduled for a note that didn't start.
    if (noteOn (block, note, velocity, channel, offset))
    {
        pendingNotes.push ({ channel, false, note });
        lastNoteOnSample = block.blockStart + offset;
        armGate (block, offset, pattern.currentGate);
    }
}

int Orvanta_SeqUnit_Dark::holdingStep() const noexcept
{
    // A held sequence plays no steps; its notes end in advance().
    return isStopped() ? stopStep : -1;
}

// The hold is left alone here, unlike in resetPlayback().
void Orvanta_SeqUnit_Dark::restartForResync() noexcept
{
    for (auto& pattern : patterns)
        Availability { pattern.available }.setAll();
}

// Window and clock position are unused, because the order lives in the availability flags.
int Orvanta_SeqUnit_Dark::pickStep (const StepRecords& records, const StepWindow&, int) noexcept
{
    return pickNextStep (records.played, true);
}

// While chained, each call uses up a step of the display record, so its cycle moves on
// independently of the one that plays.
int Orvanta_SeqUnit_Dark::pickShownStep (const StepRecords& records, int, int picked) noexcept
{
    return records.chained ? pickNextStep (displayPattern, false) : picked;
}

// An Off step takes its turn in the cycle but starts no note and doesn't end the previous one
// here.
void Orvanta_SeqUnit_Dark::playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept
{
    auto& pattern = patterns[static_cast<size_t> (records.played)];
    if (pattern.button1[static_cast<size_t> (step)].get() == DarkPattern::on)
        playNote (block, pattern, step, offset);
}
