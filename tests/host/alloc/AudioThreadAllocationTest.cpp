// The audio thread must not allocate once playing: the plug-in is driven
// through its VST2 entry point from a thread of its own (as a host's audio
// thread), with the message thread idling meanwhile, and every allocation on
// the audio thread after the first block is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <random>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/VstTestHost.h"
#include "host/alloc/CountingAllocator.h"
#include "processor/ParameterIndices.h"

using orvanta::alloc::AllocationCounter;
using orvanta::host::VstTestHost;

namespace
{
struct Scenario
{
    const char* name;
    double sampleRate;
    int blockSize;
    bool playing;
    bool midiInput;
    bool automation;
    int seqType = 0; // the engine that plays ("seqtype" 0..4)
    bool modulated = false; // both generators and all four matrix slots active
    int hostBlockSize = 0;  // blocks the host sends after the first (0: blockSize), may exceed what it announced
    bool triggerMode = false; // the trigger note runs the sequencer (mode 1) instead of the transport alone
    unsigned seed = 1234;     // of the MIDI input and the automation
};

// Parameters (by the names hosts show) and normalised values: generator 2 a
// step generator, both smoothed; slots on pitch, mod wheel, controller 73 and
// pitch bend.
constexpr std::pair<const char*, float> fullModulation[] = {
    { "Mod2 Type", 0.5f },
    { "Mod1 Smooth", 0.5f },
    { "Mod2 Smooth", 0.5f },
    { "ModMtrx1 Source", 0.0f },
    { "ModMtrx1 Target", 1.0f / 3.0f },
    { "ModMtrx1 Target Seq", 0.2f },
    { "ModMtrx1 Depth", 0.9f },
    { "ModMtrx2 Source", 1.0f },
    { "ModMtrx2 Target", 2.0f / 3.0f },
    { "ModMtrx2 Target Midi", 0.5f },
    { "ModMtrx2 Depth", 0.9f },
    { "ModMtrx3 Source", 0.0f },
    { "ModMtrx3 Target", 1.0f },
    { "ModMtrx3 Target CC", 74.0f / 127.0f },
    { "ModMtrx3 Depth", 0.2f },
    { "ModMtrx4 Source", 1.0f },
    { "ModMtrx4 Target", 2.0f / 3.0f },
    { "ModMtrx4 Target Midi", 1.0f },
    { "ModMtrx4 Depth", 0.9f },
};

// The framework's VST2 client keeps a thread-local flag per instance, made
// (allocating) on a thread's first change of a parameter to a value it does
// not hold; a host's audio thread has long made it before the blocks that
// count. Two changes of the global transposition, back to where it was.
void warmUpParameterChangeFlag (VstTestHost& host)
{
    const float held = host.getParameter (ParameterIndices::globalTransposeIndex);
    host.setParameter (ParameterIndices::globalTransposeIndex, held < 0.5f ? 1.0f : 0.0f);
    host.setParameter (ParameterIndices::globalTransposeIndex, held);
}

void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }

class AudioThreadAllocation : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (AudioThreadAllocation, NoneAfterTheFirstBlock)
{
    const auto& s = GetParam();
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.transport.playing = s.playing;
    host.transport.tempo = 133.0;
    host.prepare (s.sampleRate, s.blockSize);

    std::vector<std::pair<int, float>> modulation;
    for (const auto& [name, normalised] : fullModulation)
    {
        modulation.emplace_back (host.findParameter (name), normalised);
        ASSERT_GE (modulation.back().first, 0) << name;
    }

    std::atomic<bool> done { false };
    long allocations = 0;
    std::string where;

    std::thread audio ([&] {
        std::mt19937 random (s.seed);
        std::uniform_int_distribution<int> parameter (0, ParameterIndices::numParameters - 1);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::uniform_int_distribution<int> note (0, 127);

        host.setParameter (ParameterIndices::seqTypeIndex, static_cast<float> (s.seqType) / 4.0f); // range 0..4
        if (s.modulated)
            for (const auto& [index, normalised] : modulation)
                host.setParameter (index, normalised);
        if (s.triggerMode)
        {
            host.setParameter (ParameterIndices::midiTrigOnIndex, 1.0f);
            host.setParameter (ParameterIndices::midiTrigModeIndex, 0.5f); // mode 1: run while held
        }
        warmUpParameterChangeFlag (host);
        host.process (s.blockSize); // the first block may set things up

        const int size = s.hostBlockSize > 0 ? s.hostBlockSize : s.blockSize;
        {
            AllocationCounter counter;
            for (int block = 0; block < 400; ++block)
            {
                if (s.midiInput)
                {
                    const auto n = static_cast<std::uint8_t> (note (random));
                    host.queueMidi (0, 0x90, n, 100);
                    host.queueMidi (size / 2, 0xb0, static_cast<std::uint8_t> (note (random)), 64);
                    host.queueMidi (size - 1, 0x80, n, 0);
                    host.queueMidi (size / 3, 0x90, 48, 90); // the trigger note, pressed and released
                    host.queueMidi (size / 3 + (block % 5 == 0 ? 0 : size / 2), 0x80, 48, 0);
                }
                // Any parameter to any value: engine and snapshot switches,
                // momentary buttons, the MIDI switches among them.
                if (s.automation)
                    for (int k = 0; k < 4; ++k)
                        host.setParameter (parameter (random), value (random));

                host.process (size);
            }
            allocations = counter.count();
            if (allocations > 0)
                where = counter.describeFirstAllocations();
        }
        done = true;
    });

    while (! done)
    {
        host.idle();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    audio.join();

    EXPECT_EQ (allocations, 0) << where;
}

INSTANTIATE_TEST_SUITE_P (
    Blocks, AudioThreadAllocation,
    ::testing::Values (Scenario { "Stopped", 44100.0, 512, false, false, false },
                       Scenario { "StoppedWithMidiInput", 48000.0, 256, false, true, false },
                       Scenario { "Playing", 44100.0, 512, true, false, false },
                       Scenario { "PlayingWithMidiInput", 96000.0, 64, true, true, false },
                       Scenario { "PlayingSmallBlocks", 44100.0, 1, true, false, false },
                       Scenario { "PlayingDark", 44100.0, 512, true, false, false, 1 },
                       Scenario { "PlayingM5816", 44100.0, 512, true, false, false, 2 },
                       Scenario { "PlayingStep16", 44100.0, 512, true, false, false, 3 },
                       Scenario { "PlayingStep16SmallBlocksWithMidiInput", 44100.0, 16, true, true, false, 3 },
                       Scenario { "PlayingHexa", 44100.0, 512, true, false, false, 4 },
                       Scenario { "PlayingHexaSmallBlocksWithMidiInput", 44100.0, 16, true, true, false, 4 },
                       Scenario { "PlayingModulated", 44100.0, 512, true, false, false, 0, true },
                       Scenario { "StoppedModulated", 48000.0, 4096, false, false, false, 0, true },
                       // Blocks longer than the host announced.
                       Scenario { "PlayingOversizedBlocks", 44100.0, 512, true, true, false, 0, true, 4096 },
                       Scenario { "PlayingOversizedOddBlocksTriggered", 48000.0, 256, true, true, false, 3, true, 1500, true },
                       Scenario { "StoppedOversizedBlocks", 44100.0, 64, false, true, false, 1, true, 8192, true },
                       // Host automation of every parameter, from the audio thread.
                       Scenario { "StoppedAutomated", 44100.0, 512, false, false, true, 0, false, 0, false, 1 },
                       Scenario { "StoppedAutomatedWithMidiInput", 48000.0, 256, false, true, true, 2, true, 0, false, 2 },
                       Scenario { "PlayingAutomated", 44100.0, 512, true, false, true, 0, false, 0, false, 3 },
                       Scenario { "PlayingAutomatedWithMidiInput", 96000.0, 64, true, true, true, 1, false, 0, false, 4 },
                       Scenario { "PlayingAutomatedSmallBlocksWithMidiInput", 44100.0, 16, true, true, true, 3, false, 0, false, 5 },
                       Scenario { "PlayingModulatedAutomatedWithMidiInput", 44100.0, 512, true, true, true, 4, true, 0, false, 6 },
                       Scenario { "PlayingAutomatedOversizedBlocksTriggered", 48000.0, 256, true, true, true, 3, true, 1500, true, 7 }),
    [] (const ::testing::TestParamInfo<Scenario>& info) { return std::string (info.param.name); });

// The audio thread must keep out of the framework's timers: its list of
// running timers is shared by the whole process and grows (allocating) as
// timers start. Instances are added one by one while MIDI plays into all of
// them, so the number of timers running in the process passes 32, 64 and
// 128 while the message thread is busy with every instance's timers.
TEST (AudioThreadAllocationBusyMessageThread, NoneWhileInstancesAreAddedAndMidiPlaysIntoAll)
{
    constexpr int maxInstances = 28;
    constexpr int blockSize = 64;
    std::vector<std::unique_ptr<VstTestHost>> hosts;

    for (int round = 0; round < maxInstances; ++round)
    {
        auto host = std::make_unique<VstTestHost>();
        ASSERT_TRUE (host->isLoaded()) << host->loadError();
        host->transport.playing = true;
        host->prepare (44100.0, blockSize);
        host->setParameter (ParameterIndices::midiInputIndex, 1.0f); // key control on: notes go to the message thread too
        hosts.push_back (std::move (host));

        std::atomic<bool> done { false };
        long allocations = 0;
        std::string where;

        std::thread audio ([&] {
            hosts.back()->process (blockSize); // the new instance's first block may set things up
            for (auto& h : hosts)
                warmUpParameterChangeFlag (*h);

            AllocationCounter counter;
            for (int block = 0; block < 12; ++block)
            {
                for (auto& h : hosts)
                {
                    // Host automation on the audio thread, of a global and a pattern value.
                    h->setParameter (ParameterIndices::globalTransposeIndex, static_cast<float> (block % 5) / 24.0f);
                    h->setParameter (ParameterIndices::acidPitchStep1 + 1, static_cast<float> (block % 7) / 12.0f);
                    h->queueMidi (0, 0xb0, 20, static_cast<std::uint8_t> (block));
                    h->queueMidi (1, 0x90, static_cast<std::uint8_t> (36 + block % 12), 100);
                    h->queueMidi (blockSize - 1, 0x80, static_cast<std::uint8_t> (36 + block % 12), 0);
                    h->process (blockSize);
                }
            }
            allocations = counter.count();
            if (allocations > 0)
                where = counter.describeFirstAllocations();
            done = true;
        });

        while (! done)
        {
            hosts.front()->idle();
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
        audio.join();

        ASSERT_EQ (allocations, 0) << "with " << hosts.size() << " instances\n" << where;
    }
}

TEST (CountingAllocator, SeesAllocationsOnItsOwnThreadOnly)
{
    std::atomic<int> stage { 0 };
    std::thread other ([&] {
        while (stage.load() != 1)
            std::this_thread::yield();
        int* volatile p = new int (2);
        delete p;
        stage = 2;
    });

    long counted = 0;
    {
        AllocationCounter counter;
        int* volatile p = new int (1); // volatile: the pair must not be elided
        delete p;
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        counted = counter.count();
    }
    other.join();
    EXPECT_EQ (counted, 1);
}

} // namespace
