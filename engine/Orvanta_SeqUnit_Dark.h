#pragma once

#include "engine/WymCycleSeqUnit.h"

// One Dark pattern: two rows of eight steps (steps 0-7 and 8-15), each step
// with a pitch knob and two three-way buttons, a direction and an octave
// transpose per row, and velocity, gate and knob range for the whole pattern.
// Fields set by parameters are atomic (the Skip button also clears a step's
// `available` flag from the parameter thread); `currentGate` belongs to the
// audio thread.
struct DarkPattern
{
    static constexpr int numSteps = 16;

    enum PlayButton { on = 0, off = 1, skip = 2 };    // button 1
    enum FlowButton { cont = 0, jump = 1, stop = 2 }; // button 2
    enum RowDirection { forward = 0, backward = 1, random = 2 };

    std::array<RelaxedAtomic<int>, numSteps> pitch {};   // knob 0..60
    std::array<RelaxedAtomic<int>, numSteps> button1 {}; // PlayButton
    std::array<RelaxedAtomic<int>, numSteps> button2 {}; // FlowButton
    RelaxedAtomic<int> direction1 { forward };           // steps 0-7
    RelaxedAtomic<int> direction2 { forward };           // steps 8-15
    RelaxedAtomic<int> transpose1 { 0 };                 // semitones: -12, 0, 12
    RelaxedAtomic<int> transpose2 { 0 };
    RelaxedAtomic<float> velocity { 0.63f };
    RelaxedAtomic<float> gate { 0.5f };
    RelaxedAtomic<int> knobRange { 0 };                  // 0..4: one to five octaves

    // Step-order state: steps not yet played in this cycle, and a request
    // to begin a new cycle at the next pick.
    std::array<RelaxedAtomic<bool>, numSteps> available = filledArray<RelaxedAtomic<bool>, numSteps> (true);
    RelaxedAtomic<bool> restartPending { false };

    float currentGate = 0.5f; // gate of the last note started from this pattern
};

// Sequencer unit 1: two rows of eight steps played by a step-order builder.
//
// Every cycle plays each eligible step (available and not Skip) once: the
// eligible steps of row 1 in direction 1, then those of row 2 in direction 2.
// One Jump step ends the cycle after it; two or more confine the cycle to
// the steps from the first to the last Jump step. A Stop step plays and then
// holds the sequence on itself until "dark_restart" or a transport stop.
//
// While the chainer plays another snapshot, a display copy (record 12) of
// the unit's own snapshot runs alongside for the step display.
//
// Threads: the step order is built on the audio thread only; parameter
// changes write single atomic fields (a Skip step's availability, the restart
// request and the stop state included), so the unit takes no lock.
class Orvanta_SeqUnit_Dark : public WymCycleSeqUnit<DarkPattern>
{
public:
    static constexpr int numLocalParameters = 57;

    Orvanta_SeqUnit_Dark();

    void advance (UnitBlock& block, int from, int to) override;
    void transportStopped() override { resetPlayback(); }

    // Leaves the stop state, forgets the pending notes without MIDI and
    // begins a new cycle in every record.
    void resetPlayback() noexcept;

    // The step-order builder: the next step 0..15 of a record. `advance` is
    // set for the record that plays (a change of that record begins a new
    // cycle) and clear for the display copy.
    int pickNextStep (int patternIndex, bool advance) noexcept;

    bool isStopped() const noexcept { return stopped.load (std::memory_order_relaxed); }
    int getStopStep() const noexcept { return stopStep; }

private:
    // A Skip leaves the cycle at once: the step is no longer available.
    void valueStored (DarkPattern& pattern, const FieldPlace& place) const noexcept override;
    // "dark_restart" also leaves the stop state.
    void restartRequested() noexcept override { stopped = false; }

    // The step (the display copy follows the own snapshot's buttons and
    // directions): a Stop step holds the sequence, the builder picks the step
    // and an "On" step plays.
    int holdingStep() const noexcept override;
    void restartForResync() noexcept override;
    int pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept override;
    int pickShownStep (const StepRecords& records, int number, int picked) noexcept override;
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;

    void playNote (UnitBlock& block, DarkPattern& pattern, int step, int offset) noexcept;

    std::atomic<bool> stopped { false }; // a Stop step holds the sequence
    int stopStep = 0;
    std::int64_t lastNoteOnSample = 0;  // engine sample of the last note-on
};
