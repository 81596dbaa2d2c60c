#pragma once

#include "engine/WymPatternSeqUnit.h"

// One Step16 pattern: sixteen steps with pitch, octave and a step action, a
// play window, one velocity, one gate length and the chance that a repeat
// sounds. Fields set by parameters are atomic; the play-order state below
// them belongs to the audio thread.
struct Step16Pattern
{
    static constexpr int numSteps = 16;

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
    RelaxedAtomic<bool> restartPending { false };

    // Play order (audio thread).
    std::array<bool, numSteps> available {}; // not yet played in this cycle
    bool backward = false;                   // the cycle runs from the turn step back to the start
    bool isRepeat = false;                   // the last pick repeated the held step
    int holdRemaining = -1;                  // repeats of the held step still to come
    int heldStep = 0;
    float currentGate = 0.5f;                // gate of the last note started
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
class Orvanta_SeqUnit_Step16 : public WymPatternSeqUnit<Step16Pattern, WymSeqUnitBase::numSnapshots + 1>
{
public:
    static constexpr int numLocalParameters = 55;
    static constexpr int displayPattern = numSnapshots;

    Orvanta_SeqUnit_Step16();
    ~Orvanta_SeqUnit_Step16() override;

    void registerParameterIds() override;

    void transportStopped() override { resetPlayback(); }

    // Forgets the pending notes without MIDI and begins a new cycle, forwards,
    // in every record.
    void resetPlayback() noexcept;

    // Begins a new cycle of one record (the running direction is kept).
    void resetPlayOrder (int patternIndex) noexcept;

    // The step of one clock step of a record over the window of `size` steps
    // from `start`: a new step, the held step again (isRepeat of the record
    // is set) or -1 when no step of the window can be played. `advance` is
    // set for the record that plays (a change of that record begins a new
    // cycle) and clear for the display copy.
    int pickNextStep (int patternIndex, int start, int size, bool advance) noexcept;

private:
    void storeValue (Step16Pattern& pattern, int localIndex, float value) const noexcept override;
    float readValue (const Step16Pattern& pattern, int localIndex) const noexcept override;
    void handleCommand (int localIndex, float value) override;

    // The step: the display copy follows the own snapshot's order settings,
    // the window moves by its targets, the pick gives the step (a held step
    // is shown as itself) and a picked step whose action sounds plays.
    void followOwnSnapshot (int ownSnapshot) noexcept override;
    StepWindow windowAt (const StepRecords& records, const ModSignalView& mod, int offset) const noexcept override;
    void restartForResync() noexcept override;
    int pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept override;
    int pickShownStep (const StepRecords& records, int number, int picked) noexcept override;
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;

    void playNote (UnitBlock& block, Step16Pattern& pattern, int step, int offset) noexcept;
    // A repeat sounds with the chance `probability`.
    bool repeatSounds (float probability) noexcept;

    int lastPattern = -1; // record the last advancing pick came from
};
