#pragma once

#include "engine/WymCycleSeqUnit.h"

// One Step16 pattern: sixteen steps with pitch, octave and a step action, a
// play window, one velocity, one gate length and the chance that a repeat
// sounds. Fields set by parameters are atomic; the play-order state below
// them belongs to the audio thread.
struct Step16Pattern : WindowCyclePlayOrder
{

    // What a step does when the cycle reaches it.
    enum Action
    {
        once = 0,       // "x1": plays once
        repeat1 = 1,    // "x2": plays, then once more on the next clock step
        repeat2 = 2,    // "x3"
        repeat3 = 3,    // "x4"
        mute = 4,       // "M": takes its clock step without a note
        skip = 5,       // "S": never picked, takes no time
        turn = 6,       // "<": the cycle runs up to this step and back
        returnStart = 7 // "R": a new cycle begins at the window start; never sounds
    };

    std::array<RelaxedAtomic<int>, numSteps> pitch {};  // semitones above note 48, 0..12
    std::array<RelaxedAtomic<int>, numSteps> octave {}; // semitones, -24..24
    std::array<RelaxedAtomic<int>, numSteps> action {}; // Action
    RelaxedAtomic<int> start { 0 };
    RelaxedAtomic<int> size { 16 };
    RelaxedAtomic<float> velocity { 0.63f };
    RelaxedAtomic<float> gate { 0.5f };
    RelaxedAtomic<float> repeatProbability { 1.0f };

    // Play order (audio thread), beside the shared state: `runsBackward` is set
    // while the cycle runs from a turn step back to the start.
    bool isRepeat = false; // the last pick repeated the held step
};

// Sequencer unit 3: sixteen steps, each played once per cycle over the play
// window, with repeats ("x2".."x4"), mutes, skips, a turn step that runs the
// cycle back to the start and a return step that begins a new cycle.
//
// A change of the played record, "step16_restart" and a transport stop begin
// a new cycle. While the chainer plays another snapshot, a display copy
// (record 12) of the unit's own snapshot runs alongside for the step display.
//
// Threads: the picks run on the audio thread only and own the play-order
// state; parameter changes write single atomic fields, so the unit takes no
// lock.
class Orvanta_SeqUnit_Step16 : public WymWindowCycleSeqUnit<Step16Pattern>
{
public:
    static constexpr int numLocalParameters = 55;

    Orvanta_SeqUnit_Step16();

private:
    // One clock step of a record: a new step, the held step again (isRepeat
    // of the record is set) or -1 when no step of the window can be played.
    int pickInWindow (int index, Step16Pattern& pattern, PickWindow window, bool advance) noexcept override;

    // A picked step plays unless it is a mute or a return step. (The display
    // copy follows the own snapshot's window and step actions.)
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;
    void playNote (UnitBlock& block, Step16Pattern& pattern, int step, int offset) noexcept;
    // A repeat sounds with the chance `probability`.
    bool repeatSounds (float probability) noexcept;
};
