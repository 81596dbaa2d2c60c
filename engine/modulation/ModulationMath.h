#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Small helpers shared by the modulation generators.

// One entry of a generator's note-length menu: `bars` bars of four beats,
// with `factor` on the rate (0.67 dotted, 1.5 triplet).
struct NoteLength
{
    const char* name;
    float bars;
    float factor;
};

// A sample rate the generators can work with: 44100 for 0, negative or not finite.
inline float validSampleRate (float rate) noexcept
{
    return (std::isfinite (rate) && rate > 0.0f) ? rate : 44100.0f;
}

// A host tempo is taken only when it is finite and above 0.
inline bool isValidTempo (float bpm) noexcept
{
    return std::isfinite (bpm) && bpm > 0.0f;
}

// A level 0..1; anything not finite counts as 0.
inline float clampUnit (float value) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

// The truncated integer of a menu or index parameter; anything not finite counts as 0.
inline int truncatedIndex (float value) noexcept
{
    return std::isfinite (value) ? static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, value)) : 0;
}
