#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

#include "engine/PatternChainer.h"

// The engine's display for the editor, a message-thread type: the step the
// step LEDs show (-1 while stopped) and the chain position, as Values.
//
// The audio thread never touches a Value: it publishes the step into an
// atomic and the chainer publishes its position; while the display is
// active (an editor shows it) a message-thread timer copies both into the
// Values every intervalMs (only when they changed).
class Orvanta_EngineDisplay : private juce::Timer
{
public:
    static constexpr int intervalMs = 30;

    Orvanta_EngineDisplay (const std::atomic<int>& publishedStep, const PatternChainer& chainer) noexcept;
    ~Orvanta_EngineDisplay() override;

    // Starts (with a first copy) or stops the timer.
    void setActive (bool active)
    {
        if (active)
        {
            publish();
            startTimer (intervalMs);
        }
        else
        {
            stopTimer();
        }
    }

    juce::Value& getStepPositionValue() noexcept { return stepPositionValue; }
    juce::Value& getChainPositionValue() noexcept { return chainPositionValue; }

    // Copies what the audio thread published into the Values.
    void publish();

private:
    void timerCallback() override { publish(); }

    const std::atomic<int>& publishedStep;
    const PatternChainer& chainer;
    juce::Value stepPositionValue { juce::var (0) };
    juce::Value chainPositionValue { juce::var (0) };

    JUCE_DECLARE_NON_COPYABLE (Orvanta_EngineDisplay)
};
