/*
 * Maps the clock's chain counter to the snapshot of the current chain step, and publishes that
 * step for display when it changes.
 */
#include "engine/PatternChainer.h"

PatternChainer::PatternChainer()
{
    for (auto& s : steps)
        s = 0;
}

void PatternChainer::setEnabled (float value)
{
    const bool on = value > 0.0f;
    enabled = on;
    if (! on)
    {
        publishedPosition.store (0, std::memory_order_relaxed);
        // The audio thread forgets its chain step at its next block, so that
        // the next switch-on publishes again.
        switchedOff.store (true, std::memory_order_release);
    }
}

void PatternChainer::setSize (float value)
{
    // A value of 3 gives 4 steps; the lower limit of 1 keeps the modulo in patternForCounter from
    // dividing by zero.
    size = juce::jlimit (1, maxSteps, static_cast<int> (value) + 1);
}

void PatternChainer::setStep (int index, float value)
{
    if (index >= 0 && index < maxSteps)
        steps[static_cast<size_t> (index)] = static_cast<int> (value);
}

int PatternChainer::getStep (int index) const noexcept
{
    return index >= 0 && index < maxSteps ? steps[static_cast<size_t> (index)].get() : 0;
}

int PatternChainer::patternForCounter (int counter) noexcept
{
    // Checked before the enabled test, so switching off and on between two calls still publishes
    // the step again.
    if (switchedOff.exchange (false, std::memory_order_acquire))
        currentIndex = -1;

    if (! enabled.get())
        return -1;

    const int index = juce::jmax (0, counter) % size.get();
    if (index != currentIndex)
    {
        currentIndex = index;
        publishedPosition.store (index, std::memory_order_relaxed);
    }
    // Steps may store up to 15, but there are twelve snapshots, so 12 to 15 play snapshot 11.
    return juce::jlimit (0, 11, steps[static_cast<size_t> (index)].get());
}
