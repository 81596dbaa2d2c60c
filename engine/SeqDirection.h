#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The six play directions of a window of steps, shared by the sequencer units
// and the step and grid modulation generators.
namespace SeqDirection
{
constexpr int forward = 0;
constexpr int backward = 1;
constexpr int pingPong = 2;       // end steps once per turn
constexpr int pingPongRepeat = 3; // end steps twice in a row
constexpr int randomStep = 4;
constexpr int randomWalk = 5;
constexpr int numSteps = 16;

// One move of the random walk over the window start, start+1, ... (mod 16) of
// `size` steps; walkPosition is the walker's place in the window, -1 before
// the first move. One draw is taken from `rng` in every case. Returns the
// step 0..15.
inline int randomWalkStep (int start, int size, int& walkPosition, juce::Random& rng) noexcept
{
    const int n = juce::jlimit (1, numSteps, size);
    const int draw = rng.nextInt (2);

    if (walkPosition < 0)
    {
        walkPosition = 0;
        return start % numSteps;
    }

    int next = walkPosition - 1 + 2 * draw;
    if (next < 0)
        next = n > 1 ? 1 : 0;
    else if (next > n - 1)
        next = n >= 2 ? n - 2 : 0;

    walkPosition = next;
    return (start + next) % numSteps;
}

// The step 0..15 that a running position counter (0, 1, 2, ...) plays in a
// window of `size` steps (1..16) from `start` (0..15); a window running past
// step 15 wraps to step 0.
inline int stepForPosition (std::int64_t position, int direction, int start, int size,
                            int& walkPosition, juce::Random& rng) noexcept
{
    const int n = juce::jlimit (1, numSteps, size);
    const int first = juce::jlimit (0, numSteps - 1, start);
    const std::int64_t counter = juce::jmax<std::int64_t> (0, position);
    const auto wrap = [counter] (int period) { return static_cast<int> (counter % period); };

    int index = first;
    switch (direction)
    {
        case backward:
            index = first + n - 1 - wrap (n);
            break;
        case pingPong:
        {
            const int period = n > 1 ? 2 * n - 2 : 1;
            const int i = wrap (period);
            index = first + (i < n ? i : period - i);
            break;
        }
        case pingPongRepeat:
        {
            const int i = wrap (2 * n);
            index = first + (i < n ? i : 2 * n - 1 - i);
            break;
        }
        case randomStep:
            index = first + rng.nextInt (n);
            break;
        case randomWalk:
            index = randomWalkStep (first, n, walkPosition, rng);
            break;
        case forward:
        default:
            index = first + wrap (n);
            break;
    }
    return index % numSteps;
}
} // namespace SeqDirection
