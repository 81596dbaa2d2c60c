#pragma once

#include "engine/WymPatternSeqUnit.h"

// One Acid pattern: sixteen steps with pitch, octave, accent, slide and on/off,
// a play window with its direction, and velocity, gate and accent level for
// the whole pattern. Fields set by parameters are atomic; `currentGate` and
// `walkPosition` belong to the audio thread.
struct AcidPattern
{
    static constexpr int numSteps = 16;

    std::array<RelaxedAtomic<int>, numSteps> pitch {};  // semitones above note 48, 0..12
    std::array<RelaxedAtomic<int>, numSteps> octave {}; // -24, -12, 0, 12, 24
    std::array<RelaxedAtomic<bool>, numSteps> accent {};
    std::array<RelaxedAtomic<bool>, numSteps> slide {};
    std::array<RelaxedAtomic<bool>, numSteps> on = filledArray<RelaxedAtomic<bool>, numSteps> (true);
    RelaxedAtomic<int> direction { 0 };
    RelaxedAtomic<int> start { 0 };
    RelaxedAtomic<int> size { 16 };
    RelaxedAtomic<float> velocity { 0.63f };
    RelaxedAtomic<float> gate { 0.5f };
    RelaxedAtomic<float> accentLevel { 0.81f };

    float currentGate = 0.5f; // gate of the last note started from this pattern
    int walkPosition = -1;    // random-walk state, -1 = not started
};

// Sequencer unit 0: a monophonic 16-step note sequencer with accent and slide.
class Orvanta_SeqUnit_Acid : public WymPatternSeqUnit<AcidPattern, WymSeqUnitBase::numSnapshots>
{
public:
    static constexpr int numLocalParameters = 86;

    Orvanta_SeqUnit_Acid();

    void engineResync() override { resetPlayback(); }

    // Forgets the pending notes without MIDI and restarts every random walk.
    void resetPlayback() noexcept;

private:

    // The step: the window of the played pattern (direction, start and size
    // moved by their targets; size only shortened), the step of the clock
    // position in it, and the note with accent and slide.
    StepWindow windowAt (const StepRecords& records, const ModSignalView& mod, int offset) const noexcept override;
    int pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept override;
    int pickShownStep (const StepRecords& records, int number, int picked) noexcept override;
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;
};
