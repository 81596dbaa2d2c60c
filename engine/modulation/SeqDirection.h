#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Play directions shared by the sequencer units and the step and grid
// modulation generators, and the step order they give over a window of steps.
namespace SeqDirection
{
constexpr int forward = 0;
constexpr int backward = 1;
constexpr int pingPong = 2;        // end steps once per turn
constexpr int pingPongRepeat = 3;  // end steps twice in a row
constexpr int random = 4;
constexpr int randomWalk = 5;

// One move of the random walk over the window start, start+1, ... (mod 16) of
// `size` steps. walkPosition is the walker's place in the window, -1 before the
// first move. One draw is taken from `rng` in every case.
inline int randomWalkStep (int start, int size, int& walkPosition, juce::Random& rng)
{
    const int draw = rng.nextInt (2);

    if (walkPosition == -1)
    {
        walkPosition = 0;
        return start;
    }

    int next = walkPosition - 1 + 2 * draw;
    if (next < 0)
        next = size > 1 ? 1 : 0;
    else if (next > size - 1)
        next = size >= 2 ? size - 2 : 0;

    walkPosition = next;
    return (start + next) % 16;
}

// The step (not wrapped to 0..15) that a running position counter plays in a
// window of `size` steps from `start`. The counter must not be negative.
inline int stepForPosition (std::int64_t position, int direction, int start, int size,
                            int& walkPosition, juce::Random& rng)
{
    const int n = juce::jlimit (1, 16, size);
    const auto wrap = [position] (int period) { return static_cast<int> (position % period); };

    switch (direction)
    {
        case backward:
            return start + n - 1 - wrap (n);
        case pingPong:
        {
            const int period = juce::jmax (2 * n - 2, 1);
            const int i = wrap (period);
            return start + (i < n ? i : period - i);
        }
        case pingPongRepeat:
        {
            const int i = wrap (2 * n);
            return start + (i < n ? i : 2 * n - 1 - i);
        }
        case random:
            return start + rng.nextInt (n);
        case randomWalk:
            return randomWalkStep (start, n, walkPosition, rng);
        case forward:
        default:
            return start + wrap (n);
    }
}
} // namespace SeqDirection
