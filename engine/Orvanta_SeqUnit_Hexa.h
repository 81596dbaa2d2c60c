#pragma once

#include "engine/WymPatternSeqUnit.h"

// One Hexa pattern: the pitches of seven knobs (the centre, knob 0, and six
// corners, knobs 1..6), the weights of the walk's behaviours and of the five
// octaves, the velocity and gate ranges and the chance that a step plays.
// Fields set by parameters are atomic; the walk below them belongs to the
// audio thread.
struct HexaPattern
{
    static constexpr int numKnobs = 7;
    static constexpr int numCornerBehaviours = 5;
    static constexpr int numCentreBehaviours = 7;
    static constexpr int numOctaves = 5;

    // From a corner k: what the walk does next.
    enum CornerBehaviour
    {
        nextCorner = 0,     // k + 1, 6 wraps to 1
        previousCorner = 1, // k - 1, 1 wraps to 6
        stay = 2,
        randomCorner = 3,   // any corner 1..6
        centre = 4          // back to knob 0
    };
    // From the centre, behaviour i goes to knob i (0 stays).

    std::array<RelaxedAtomic<int>, numKnobs> pitch {};                          // semitones above 48, 0..12
    std::array<RelaxedAtomic<int>, numCornerBehaviours> cornerWeights = filledArray<RelaxedAtomic<int>, numCornerBehaviours> (50); // percent, 0..100
    std::array<RelaxedAtomic<int>, numCentreBehaviours> centreWeights = filledArray<RelaxedAtomic<int>, numCentreBehaviours> (50); // percent, 0..100
    std::array<RelaxedAtomic<int>, numOctaves> octaveWeights { 0, 0, 100, 0, 0 }; // -24, -12, 0, +12, +24: the middle one
    RelaxedAtomic<float> veloRange1 { 0.0f };
    RelaxedAtomic<float> veloRange2 { 1.0f };
    RelaxedAtomic<float> gateRange1 { 0.01f };
    RelaxedAtomic<float> gateRange2 { 1.0f };
    RelaxedAtomic<float> probability { 1.0f };

    // The walk (audio thread).
    int currentKnob = -1;    // -1: the walk begins at the centre
    bool stepPlays = true;   // outcome of the probability draw of the current step
    float currentGate = 0.5f;
};

// Sequencer unit 4: a generative, monophonic walk over seven knobs laid out
// as a hexagon. On every clock step the walk moves from its knob by a
// behaviour drawn by weight (from a corner: next, previous, stay, random
// corner or centre; from the centre: stay or one of the six corners); the
// note gets an octave drawn by weight, a velocity and a gate drawn inside
// their ranges, and sounds with the pattern's probability.
//
// A walk lives in its pattern: a newly played pattern starts at the centre,
// and while the chainer plays another snapshot the own snapshot's walk goes
// on in the background and is what the step display shows. A resync and a
// transport stop bring every walk back to the centre.
//
// Every draw comes from the unit's one generator, seeded once (tests seed it
// through setRandomSeed to replay a walk).
//
// Threads: the walks run on the audio thread only; parameter changes write
// single atomic fields, so the unit takes no lock.
class Orvanta_SeqUnit_Hexa : public WymPatternSeqUnit<HexaPattern, WymSeqUnitBase::numSnapshots>
{
public:
    static constexpr int numLocalParameters = 29;

    // The weight lists pickWeighted draws from.
    enum WeightKind : int { cornerKind = 0, centreKind = 1, octaveKind = 2 };

    Orvanta_SeqUnit_Hexa();

    void transportStopped() override { resetWalks(); }

    // Every walk restarts at the centre; the pending notes are forgotten
    // without MIDI.
    void resetWalks() noexcept;

    // A choice by weight from one of the pattern's lists: index i with the
    // chance w[i] / sum(w); every index alike when all weights are 0.
    int pickWeighted (WeightKind kind, int patternIndex) noexcept;

    // Moves the walk of a pattern one step and draws whether that step plays.
    void advanceKnob (int patternIndex) noexcept;

    int getCurrentKnob (int patternIndex) const noexcept { return getPattern (patternIndex).currentKnob; }

private:

    // The step: the played pattern's walk moves (from the centre when the
    // pattern is newly played) and its knob sounds when the step plays.
    void restartForResync() noexcept override;
    int pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept override;
    int pickShownStep (const StepRecords& records, int number, int picked) noexcept override;
    void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept override;

    void playNote (UnitBlock& block, HexaPattern& pattern, int offset) noexcept;
    // A value drawn between two range ends (the first when they are equal).
    float drawInRange (float end1, float end2) noexcept;

    int lastPattern = -1; // pattern whose walk the playing path advanced last
};
