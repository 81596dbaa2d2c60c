#pragma once

#include "engine/WymCycleSeqUnit.h"

// One M5816 pattern: sixteen steps with pitch, octave, velocity, step count,
// gate action, slide and skip, a play window with its direction, one gate
// length and a repeat division. Fields set by parameters are atomic; the
// play-order state below them belongs to the audio thread.
struct M5816Pattern : WindowCyclePlayOrder
{

    // What a step plays during its 1 + stepCount clock steps.
    enum GateAction
    {
        heldNote = 0,   // one note, lengthened by stepCount steps
        repeatNote = 1, // a note every repeatDiv-th clock step
        singleNote = 2, // one note of the normal length, then silence
        rest = 3        // no note
    };

    enum Direction { forward = 0, backward = 1, pingPong = 2, pingPongRepeat = 3, random = 4 };

    std::array<RelaxedAtomic<int>, numSteps> pitch {};      // semitones above note 48, 0..12
    std::array<RelaxedAtomic<int>, numSteps> octave {};     // semitones, -24..24
    std::array<RelaxedAtomic<float>, numSteps> velocity = filledArray<RelaxedAtomic<float>, numSteps> (0.75f); // 0..1
    std::array<RelaxedAtomic<int>, numSteps> stepCount {};  // clock steps beyond the first, 0..7
    std::array<RelaxedAtomic<int>, numSteps> gateAction {}; // GateAction
    std::array<RelaxedAtomic<bool>, numSteps> slide {};
    std::array<RelaxedAtomic<bool>, numSteps> skip {};
    RelaxedAtomic<int> direction { forward };
    RelaxedAtomic<int> start { 0 };
    RelaxedAtomic<int> size { 16 };
    RelaxedAtomic<float> gate { 0.5f };
    RelaxedAtomic<int> repeatDiv { 1 }; // 1..4

    // Play order (audio thread), beside the shared state: `runsBackward` is the
    // ping-pong phase of directions 2 and 3.
    int repeatCountdown = 1;     // clock steps to the next repeat
    int lastRepeatRemaining = 0; // holdRemaining at the last repeat
    bool holdSlide = false;      // the sounding note slides: no gate end

    void beginCycle() noexcept
    {
        WindowCyclePlayOrder::beginCycle();
        holdSlide = false;
    }
};

// Sequencer unit 2: sixteen steps that each last 1 + stepCount clock steps
// and play one note, repeated notes, a short note or a rest during them.
//
// Every step of the window plays once per cycle in the window's direction
// (a random direction never repeats a step within a cycle); a change of the
// played record, "m5816_restart" and a transport stop begin a new cycle.
// While the chainer plays another snapshot, a display copy (record 12) of
// the unit's own snapshot runs alongside for the step display.
//
// Threads: the picks run on the audio thread only and own the play-order
// state; parameter changes write single atomic fields, so the unit takes no
// lock.
class Orvanta_SeqUnit_M5816 : public WymWindowCycleSeqUnit<M5816Pattern>
{
public:
    static constexpr int numLocalParameters = 119;

    Orvanta_SeqUnit_M5816();

private:
    // One clock step of a record: the step whose note plays now, or -1 when
    // no note starts (a held step runs on, or no step of the window is
    // eligible).
    int pickInWindow (int index, M5816Pattern& pattern, PickWindow window, bool advance) noexcept override;

    // A picked step plays unless it rests. (The display copy follows the own
    // snapshot's direction, window, step counts, gate actions and skips.)
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;
    void playNote (UnitBlock& block, M5816Pattern& pattern, int step, int offset) noexcept;
};
