// Learned controllers cross from the audio thread to the message thread as
// (number, value) pairs: however the message thread's drain falls between
// the audio thread's pushes, every controller is applied with its own value,
// and bursts beyond the queue end on the newest values.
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
class ValueLog : private WymParamBase::Binding
{
public:
    ValueLog (WymParamBase& o, const juce::String& id)
        : owner (o), index (o.getParameterTable().indexOf (id))
    {
        owner.addBinding (index, *this);
    }
    ~ValueLog() override { owner.removeBinding (index, *this); }

    std::set<float> values() const { return seen; }

private:
    // The message thread shows the parameter's value: log it.
    void parameterValueShown() override { seen.insert (owner.getParameterNormalised (index)); }

    WymParamBase& owner;
    const int index;
    std::set<float> seen;
};

TEST (LearnedControllerThreads, EveryControllerKeepsItsOwnValueWhileTheMessageThreadDrainsBetweenBlocks)
{
    OrvantaAudioProcessor p;
    p.armLearn ("global_transp");
    p.learnCC (20);
    p.armLearn ("global_swing");
    p.learnCC (21);

    ValueLog transposeLog (p, "global_transp");
    ValueLog swingLog (p, "global_swing");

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

struct ControllerEvent
{
    std::int32_t number = 0;
    std::int32_t value = 0;
};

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
// Bursts far beyond the queue while the reader drains at random moments:
// each controller ends on the last value the writer gave it, and nothing the
// reader sees is a value the writer never sent for that controller.
TEST (MidiWorkQueueThreads, BurstsEndOnTheNewestValueWhateverTheDrainsTiming)
{
    MidiWorkQueue queue;
    constexpr int rounds = 40, burst = 3000;
    std::array<int, 128> lastApplied;
    lastApplied.fill (-1);
    std::atomic<bool> done { false };
    bool plausible = true;

    std::thread audio ([&] {
        for (int r = 0; r < rounds; ++r)
            for (int k = 0; k < burst; ++k)
                queue.pushController (k % 8, (r + k) % 128);
        done = true;
    });

    const auto drain = [&] {
        queue.drain ([&] (const MidiWorkQueue::Event& e) {
            plausible = plausible && e.kind == MidiWorkQueue::Kind::controller && e.number < 8;
            lastApplied[e.number] = e.value;
        });
    };
    while (! done)
    {
        drain();
        std::this_thread::yield();
    }
    audio.join();
    drain();

    EXPECT_TRUE (plausible);
    for (int n = 0; n < 8; ++n)
    {
        const int lastK = burst - 8 + n;
        EXPECT_EQ (lastApplied[static_cast<size_t> (n)], (rounds - 1 + lastK) % 128) << "controller " << n;
    }
    EXPECT_TRUE (queue.isEmpty());
}
} // namespace
