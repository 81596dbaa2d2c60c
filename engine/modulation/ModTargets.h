#pragma once

#include <juce_core/juce_core.h>

// Empty base of the classes that consume modulation target numbers (the
// clock, the sequencer units and the modulation processor).
class ModTargets
{
public:
    virtual ~ModTargets() = default;
};

// The target of one modulation-matrix slot, as it travels from the
// modulation processor to its readers.
namespace ModTargetId
{
constexpr int none = 0;
constexpr int pitch = 1;            // playing unit, semitones
constexpr int velocity = 2;         // playing unit, added to the velocity
constexpr int gate = 3;             // playing unit, added to the gate
constexpr int modWheel = 7;         // controller 1
constexpr int pitchBend = 8;
constexpr int acidStart = 10;
constexpr int acidSize = 11;
constexpr int acidAccentLevel = 12;
constexpr int acidDirection = 13;
constexpr int darkTranspose1to8 = 14;
constexpr int darkTranspose9to16 = 15;
constexpr int darkKnobRange = 16;
constexpr int m5816Start = 17;
constexpr int m5816Size = 18;
constexpr int step16Start = 19;
constexpr int step16Size = 20;
constexpr int step16RepeatProbability = 21;
constexpr int swingAmount = 22;
constexpr int controllerBase = 100; // 100 + c drives MIDI controller c
constexpr int lastController = controllerBase + 126;

constexpr bool isController (int id) noexcept { return id >= controllerBase && id <= lastController; }
constexpr int controllerNumber (int id) noexcept { return id - controllerBase; }
} // namespace ModTargetId

// A read-only view of one block of the four modulation signals and their
// targets. It does not own anything: the engine keeps the buffers and hands
// this view to the clock, the active unit and the modulation MIDI output.
struct ModSignalView
{
    static constexpr int numSlots = 4;

    const float* const* channels = nullptr; // numSlots channels of at least numSamples
    const int* targets = nullptr;           // numSlots target ids, 0 for an inactive slot
    int numSamples = 0;

    // True when some slot aims at the target.
    bool aims (int target) const noexcept
    {
        if (targets == nullptr || target == ModTargetId::none)
            return false;
        for (int i = 0; i < numSlots; ++i)
            if (targets[i] == target)
                return true;
        return false;
    }

    // The sum at one sample of every slot that aims at the target (0 when none).
    float sum (int target, int sample) const noexcept
    {
        if (targets == nullptr || channels == nullptr || target == ModTargetId::none
            || sample < 0 || sample >= numSamples)
            return 0.0f;
        float total = 0.0f;
        for (int i = 0; i < numSlots; ++i)
            if (targets[i] == target)
                total += channels[i][sample];
        return total;
    }

    // The sum clamped to -1..1: what every engine target reads.
    float read (int target, int sample) const noexcept
    {
        return juce::jlimit (-1.0f, 1.0f, sum (target, sample));
    }
};
