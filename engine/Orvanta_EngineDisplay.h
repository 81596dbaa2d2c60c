#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

#include "engine/Orvanta_DisplayValue.h"
#include "engine/PatternChainer.h"
#include "engine/WymSeqTypes.h"

// The step the audio thread shows, with the engine it belongs to, in one int
// (so one atomic holds both and a reader never pairs a step with the wrong
// engine): step -1 (stopped) .. 15, engine 0 .. 4, or anyEngine for the step
// shown before the audio thread ran (step 0, whatever engine is selected).
namespace Orvanta_ShownStep
{
constexpr int anyEngine = 31;
constexpr int pack (int engine, int step) noexcept { return engine * 32 + (step + 1); }
constexpr int stepOf (int packed) noexcept { return packed % 32 - 1; }
constexpr int engineOf (int packed) noexcept { return packed / 32; }
} // namespace Orvanta_ShownStep

// The engine's display for the editor, a message-thread type: the step the
// step LEDs show (-1 while stopped) and the chain position, as Values.
//
// The audio thread never touches a Value: it publishes the step (packed
// with its engine, Orvanta_ShownStep) into an atomic and the chainer
// publishes its position; while the display is active (an editor shows it)
// a message-thread timer copies both into the Values every intervalMs (only
// when they changed). The step Value is the step of the engine selected now
// (shownEngine): while the audio thread has not yet run the engine just
// selected, no step is known for it and the Value is -1, so a page never
// lights the step of the engine before it; the engine then publishes -1 for
// it until its first step starts. (Before the audio thread ran at all the
// step is 0 for any engine.)
class Orvanta_EngineDisplay : private juce::Timer
{
public:
    static constexpr int intervalMs = 30;

    Orvanta_EngineDisplay (const std::atomic<int>& publishedStep, const RelaxedAtomic<int>& shownEngine,
                           const PatternChainer& chainer) noexcept;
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
    const RelaxedAtomic<int>& shownEngine;
    const PatternChainer& chainer;
    juce::Value stepPositionValue = Orvanta_DisplayValue::make (0);
    juce::Value chainPositionValue = Orvanta_DisplayValue::make (0);

    JUCE_DECLARE_NON_COPYABLE (Orvanta_EngineDisplay)
};
