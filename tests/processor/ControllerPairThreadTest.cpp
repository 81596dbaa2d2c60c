// Learned controllers cross from the audio thread to the message thread as
// (number, value) pairs: however the MIDI-input timer's drain falls between
// the audio thread's pushes, every controller is applied with its own value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "ProcessorMidiInput.h"
#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
// Every value one parameter takes, as its listeners see it.
class ValueLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ValueLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ValueLog() override { parameter.removeListener (this); }

    std::set<float> values() const
    {
        const juce::ScopedLock lock (mutex);
        return seen;
    }

private:
    void parameterValueChanged (int, float v) override
    {
        const juce::ScopedLock lock (mutex);
        seen.insert (v);
    }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    juce::CriticalSection mutex;
    std::set<float> seen;
};

TEST (LearnedControllerThreads, EveryControllerKeepsItsOwnValueWhileTheTimerDrainsBetweenBlocks)
{
    OrvantaAudioProcessor p;
    p.armLearn ("global_transp");
    p.learnCC (20);
    p.armLearn ("global_swing");
    p.learnCC (21);

    auto& state = *p.getParameterState();
    ValueLog transposeLog (*state.getParameter ("global_transp"));
    ValueLog swingLog (*state.getParameter ("global_swing"));

    p.prepareToPlay (44100.0, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (1, 64);
        juce::MidiBuffer midi;
        const juce::uint8 first[] = { 0xb0, 20, 0 };
        const juce::uint8 second[] = { 0xb0, 21, 127 };
        while (! stop)
        {
            buffer.clear();
            midi.clear();
            midi.addEvent (first, 3, 0);
            midi.addEvent (second, 3, 1);
            p.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    // The message thread drains as fast as it can meanwhile.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 400.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        pumpMessages (1);

    stop = true;
    audio.join();
    pumpMessages (50);

    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (transposeLog.values(), (std::set<float> { 0.0f }));
    EXPECT_EQ (swingLog.values(), (std::set<float> { 1.0f }));
    EXPECT_EQ (p.getParameterNormalised (ParameterTable::globalTransposeIndex), 0.0f);
    EXPECT_EQ (p.getParameterNormalised (ParameterTable::globalSwingIndex), 1.0f);
}

TEST (HandOverFifoThreads, PairsArriveWholeAndInOrder)
{
    HandOverFifo<ControllerEvent, 64> fifo;
    // Enough to wrap the 64 slots a few hundred times; few enough for a
    // sanitizer build on a loaded machine.
    constexpr int count = 20000;
    std::atomic<bool> abandon { false };

    std::thread producer ([&] {
        for (int n = 0; n < count && ! abandon;)
        {
            if (fifo.push ({ n, n * 3 + 1 }))
                ++n;
            else
                std::this_thread::yield();
        }
    });

    int expected = 0;
    bool whole = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (expected < count && std::chrono::steady_clock::now() < deadline)
    {
        ControllerEvent event;
        if (! fifo.pop (event))
        {
            std::this_thread::yield();
            continue;
        }
        whole = whole && event.number == expected && event.value == expected * 3 + 1;
        ++expected;
    }
    abandon = true;
    producer.join();

    EXPECT_EQ (expected, count);
    EXPECT_TRUE (whole);
}
} // namespace
