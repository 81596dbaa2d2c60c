#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Small types shared by the clock, the sequencer units and the engine.

//==============================================================================
// A value written by a parameter-change thread and read by the audio thread.
// Loads and stores are relaxed: every such value is a single independent
// setting that the audio thread picks up at its next read.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() noexcept = default;
    RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.get()) {}
    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept { set (other.get()); return *this; }
    RelaxedAtomic& operator= (T newValue) noexcept { set (newValue); return *this; }

    T get() const noexcept { return value.load (std::memory_order_relaxed); }
    void set (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    operator T() const noexcept { return get(); }

private:
    std::atomic<T> value {};
    static_assert (std::atomic<T>::is_always_lock_free, "shared settings must be lock-free");
};

// An array whose elements all start as `value` (the fresh steps of a record).
template <typename Element, std::size_t N>
std::array<Element, N> filledArray (const Element& value) noexcept
{
    std::array<Element, N> elements;
    elements.fill (value);
    return elements;
}

//==============================================================================
// First-in-first-out ring of fixed capacity for the audio thread: never
// allocates. push() onto a full ring fails and leaves the ring unchanged.
template <typename T, std::size_t Capacity>
class FixedRing
{
public:
    bool push (const T& item) noexcept
    {
        if (count == Capacity)
            return false;
        items[(head + count) % Capacity] = item;
        ++count;
        return true;
    }

    // Removes the oldest item; false when empty.
    bool pop (T& item) noexcept
    {
        if (count == 0)
            return false;
        item = items[head];
        head = (head + 1) % Capacity;
        --count;
        return true;
    }

    bool popFront() noexcept
    {
        T ignored {};
        return pop (ignored);
    }

    // Removes the oldest item that `matches`, keeping the order of the rest;
    // false when no item matches.
    template <typename Predicate>
    bool removeFirst (Predicate&& matches) noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (! matches (items[(head + i) % Capacity]))
                continue;
            for (std::size_t j = i; j + 1 < count; ++j)
                items[(head + j) % Capacity] = items[(head + j + 1) % Capacity];
            --count;
            return true;
        }
        return false;
    }

    const T& front() const noexcept { return items[head]; }
    const T& operator[] (std::size_t i) const noexcept { return items[(head + i) % Capacity]; }

    void clear() noexcept { head = 0; count = 0; }
    bool isEmpty() const noexcept { return count == 0; }
    bool isFull() const noexcept { return count == Capacity; }
    std::size_t size() const noexcept { return count; }
    static constexpr std::size_t capacity() noexcept { return Capacity; }

private:
    std::array<T, Capacity> items {};
    std::size_t head = 0, count = 0;
};

//==============================================================================
// A sounding note: every note-on the engine sends adds one, every note-off
// removes the oldest entry of the same channel and note.
struct HeldNote
{
    int channel = 1; // 1..16
    int note = 0;    // 0..127
};

// A note a unit has started and not yet ended, with the slide flag of the step
// that started it.
struct PendingNote
{
    int channel = 1;
    bool slide = false;
    int note = 0;
};

using HeldNoteQueue = FixedRing<HeldNote, 128>;
using PendingNoteQueue = FixedRing<PendingNote, 64>;

//==============================================================================
// Note-length table of the clock and the units: a cycle of 16 steps lasts
// `base` bars of four beats divided by `factor`.
struct ClockDivision
{
    float base;
    float factor;
};

namespace ClockDivisions
{
constexpr int count = 18;
constexpr float dotted = 0.67f;
constexpr float triplet = 1.5f;

// Entries 3k, 3k+1, 3k+2 are {0.5 * 2^k, 1.5}, {0.25 * 2^k, 0.67}, {0.5 * 2^k, 1}.
constexpr std::array<ClockDivision, count> table {{
    { 0.5f, triplet }, { 0.25f, dotted }, { 0.5f, 1.0f },
    { 1.0f, triplet }, { 0.5f, dotted },  { 1.0f, 1.0f },
    { 2.0f, triplet }, { 1.0f, dotted },  { 2.0f, 1.0f },
    { 4.0f, triplet }, { 2.0f, dotted },  { 4.0f, 1.0f },
    { 8.0f, triplet }, { 4.0f, dotted },  { 8.0f, 1.0f },
    { 16.0f, triplet }, { 8.0f, dotted }, { 16.0f, 1.0f },
}};

inline const ClockDivision& get (int index) noexcept
{
    return table[static_cast<std::size_t> (juce::jlimit (0, count - 1, index))];
}

// Steps per quarter note of a division: 16 steps in base * 4 / factor beats.
inline double stepsPerBeat (int index) noexcept
{
    const auto& d = get (index);
    return 4.0 * static_cast<double> (d.factor) / static_cast<double> (d.base);
}
} // namespace ClockDivisions

//==============================================================================
// Modulation target numbers (ModTargetId): the target of one matrix slot as
// the modulation processor hands it to its readers.
namespace ModTargetIds
{
constexpr int none = 0;
constexpr int pitch = 1;                   // playing unit, semitones
constexpr int velocity = 2;                // playing unit, added to the velocity
constexpr int gate = 3;                    // playing unit, added to the gate
constexpr int modWheel = 7;                // modulation MIDI output: controller 1
constexpr int pitchBend = 8;               // modulation MIDI output: pitch bend
constexpr int acidStart = 10;              // engine targets 10..21, one unit each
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
constexpr int swingAmount = 22;            // master clock
constexpr int controllerBase = 100;        // 100 + c: MIDI controller c, c = 0..126
constexpr int lastController = controllerBase + 126;

constexpr bool isController (int id) noexcept { return id >= controllerBase && id <= lastController; }
constexpr int controllerNumber (int id) noexcept { return id - controllerBase; }
} // namespace ModTargetIds

// Base of the classes that consume modulation target numbers.
class ModTargets
{
public:
    virtual ~ModTargets() = default;
};

//==============================================================================
// Non-owning view of one block of the four modulation signal channels (one
// per matrix slot) and their targets. Built by the engine for every block and
// handed to the clock and the playing unit; it must not outlive the block.
struct ModSignalView
{
    static constexpr int numSlots = 4;

    std::array<const float*, numSlots> channels {};
    std::array<int, numSlots> targets {};
    int numSamples = 0;

    bool hasTarget (int target) const noexcept
    {
        for (auto t : targets)
            if (t == target)
                return true;
        return false;
    }

    // Sum, at one sample of the block, of the channels aimed at `target`,
    // clamped to -1..1 (0 when no slot is aimed at it).
    float read (int target, int sample) const noexcept
    {
        float sum = 0.0f;
        if (sample < 0 || sample >= numSamples)
            return 0.0f;
        for (std::size_t i = 0; i < numSlots; ++i)
            if (targets[i] == target && channels[i] != nullptr)
                sum += channels[i][sample];
        return juce::jlimit (-1.0f, 1.0f, sum);
    }
};
