// What a validating host does to a plug-in, through the VST2 entry point:
// every common sample rate with tiny, common and odd block sizes, with and
// without a play head, re-preparation without a release, automation between
// blocks and from another thread. After every block the output must obey the
// output rule, and once the transport has stopped no note may be left on.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <tuple>

#include "host/VstTestHost.h"

using namespace orvanta::host;

namespace
{
constexpr int numParameters = 594;

// Plays blocks of the host's block size until at least `seconds` (and at
// least minBlocks blocks) have passed, checking each block's output.
void runBlocks (VstTestHost& host, NoteTracker& notes, double seconds, int minBlocks = 12)
{
    const int blockSize = host.getBlockSize();
    const long wanted = std::max<long> (static_cast<long> (seconds * host.getSampleRate()),
                                        static_cast<long> (minBlocks) * blockSize);
    for (long done = 0; done < wanted; done += blockSize)
    {
        const auto& out = host.process (blockSize);
        const auto faults = describeOutputFaults (out, blockSize);
        ASSERT_TRUE (faults.empty()) << "after " << done << " samples: " << faults;
        notes.add (out);
    }
}

// Stops the transport and plays on long enough for every note-off the
// engine owes, then checks that no note is left on.
void stopAndExpectSilence (VstTestHost& host, NoteTracker& notes)
{
    host.transport.playing = false;
    runBlocks (host, notes, 0.05, 4);
    EXPECT_EQ (notes.soundingNotes(), 0) << notes.describeSounding();
}

// A loaded instance of the plug-in and the notes it played.
class LoadedHost : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (host.isLoaded()) << host.loadError(); }

    // Prepares for blocks of blockSize at rate and starts the transport.
    void startPlaying (double rate, int blockSize)
    {
        host.prepare (rate, blockSize);
        host.transport.playing = true;
    }

    VstTestHost host;
    NoteTracker notes;
};

class HostLifecycle : public LoadedHost
{
};

class HostAutomation : public LoadedHost
{
};

//==============================================================================
using RateAndBlock = std::tuple<double, int>;

class SampleRatesAndBlockSizes : public ::testing::TestWithParam<RateAndBlock>
{
};

TEST_P (SampleRatesAndBlockSizes, PlaysWithAndWithoutPlayHeadAndStopsCleanly)
{
    const auto [rate, blockSize] = GetParam();
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (rate, blockSize);
    NoteTracker notes;

    // Playing at a steady tempo.
    host.transport.playing = true;
    host.transport.tempo = 128.0;
    runBlocks (host, notes, 0.25);
    stopAndExpectSilence (host, notes);

    // A play head that reports a position but no tempo.
    host.transport = Transport {};
    host.transport.playing = true;
    host.transport.tempoValid = false;
    runBlocks (host, notes, 0.1);
    stopAndExpectSilence (host, notes);

    // No play head at all.
    host.transport = Transport {};
    host.transport.hasPlayHead = false;
    runBlocks (host, notes, 0.1);
    host.transport.hasPlayHead = true;
    stopAndExpectSilence (host, notes);

    // Playing again after all that.
    host.transport = Transport {};
    host.transport.playing = true;
    host.transport.tempo = 90.0;
    runBlocks (host, notes, 0.1);
    stopAndExpectSilence (host, notes);
}

INSTANTIATE_TEST_SUITE_P (Host, SampleRatesAndBlockSizes,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 96000.0, 192000.0),
                                              ::testing::Values (1, 17, 64, 256, 333, 512, 1024, 4096)),
                          [] (const ::testing::TestParamInfo<RateAndBlock>& info) {
                              return std::to_string (static_cast<int> (std::get<0> (info.param))) + "Hz_"
                                   + std::to_string (std::get<1> (info.param)) + "samples";
                          });

//==============================================================================
TEST_F (HostLifecycle, PreparedAgainWithoutReleaseAndWithLargerBlocks)
{
    startPlaying (44100.0, 256);
    runBlocks (host, notes, 0.1);

    // Resume again without a suspend in between, announcing larger blocks.
    host.dispatch (effSetBlockSize, 0, 2048);
    host.resume();
    host.prepare (44100.0, 2048); // and once more through a proper suspend
    runBlocks (host, notes, 0.2);

    // A different sample rate while resumed, then blocks larger than ever
    // announced (some hosts do that).
    host.dispatch (effSetSampleRate, 0, 0, nullptr, 96000.0f);
    host.resume();
    runBlocks (host, notes, 0.1);
    for (int i = 0; i < 4; ++i)
    {
        const auto& out = host.process (4096);
        EXPECT_EQ (describeOutputFaults (out, 4096), "");
        notes.add (out);
    }
    stopAndExpectSilence (host, notes);
}

TEST_F (HostLifecycle, SuspendedAndResumedWhilePlaying)
{
    startPlaying (48000.0, 512);
    for (int round = 0; round < 5; ++round)
    {
        runBlocks (host, notes, 0.05, 4);
        host.suspend();
        host.resume();
    }
    stopAndExpectSilence (host, notes);
}

TEST_F (HostLifecycle, ZeroSampleBlocksAreHarmless)
{
    startPlaying (44100.0, 512);
    host.queueMidi (0, 0x90, 48, 100);

    // A block of no samples runs no engine: the host gets back at most the
    // incoming event, untouched.
    const auto& out = host.process (0);
    ASSERT_LE (out.size(), 1u);
    if (! out.empty())
    {
        EXPECT_EQ (out[0].bytes[0], 0x90);
        EXPECT_EQ (out[0].bytes[1], 48);
    }

    runBlocks (host, notes, 0.05);
    stopAndExpectSilence (host, notes);
}

//==============================================================================
// Automation: every parameter may change between any two blocks.
TEST_F (HostAutomation, RandomValuesForEveryParameterBetweenBlocks)
{
    startPlaying (44100.0, 128);

    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);

    for (int block = 0; block < 600; ++block)
    {
        // Sweep all parameters in turn, plus a few random ones each block.
        for (int k = 0; k < 4; ++k)
            host.setParameter ((block * 4 + k) % numParameters, value (random));
        host.setParameter (static_cast<int> (random() % numParameters), value (random));

        const auto& out = host.process (128);
        ASSERT_EQ (describeOutputFaults (out, 128), "") << "block " << block;
        notes.add (out);
    }

    // Values read back lie in 0..1.
    for (int i = 0; i < numParameters; ++i)
    {
        const float v = host.getParameter (i);
        EXPECT_GE (v, 0.0f) << i;
        EXPECT_LE (v, 1.0f) << i;
    }
    stopAndExpectSilence (host, notes);
}

TEST_F (HostAutomation, OutOfRangeValuesAreClamped)
{
    startPlaying (44100.0, 256);
    const float extremes[] = { -1.0f, 2.0f, -0.0f, 1.0e9f, -1.0e9f };
    for (int i = 0; i < numParameters; ++i)
        host.setParameter (i, extremes[i % 5]);
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_GE (host.getParameter (i), 0.0f) << i;
        EXPECT_LE (host.getParameter (i), 1.0f) << i;
    }
    runBlocks (host, notes, 0.2);
    stopAndExpectSilence (host, notes);
}

// Automation from a thread of its own while the audio thread plays and the
// message thread idles: what a host with a separate automation or UI thread
// does. Under the thread sanitizer this shows every unsynchronised access.
TEST (HostThreading, ParametersChangeFromAnotherThreadWhileProcessing)
{
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (48000.0, 64);
    host.transport.playing = true;

    AudioThread audio (host, 64);

    std::thread automation ([&] {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        for (int i = 0; i < 6000; ++i)
            host.setParameter (static_cast<int> (random() % numParameters), value (random));
    });

    automation.join();
    while (audio.blocks() < 200)
        host.idle();
    for (int i = 0; i < 50; ++i)
        host.idle();
    audio.stop();

    EXPECT_EQ (audio.firstFault(), "");
    stopAndExpectSilence (host, audio.notes());
}

// MIDI input on the audio thread is handed to the message thread (learned
// controllers, key control, step recording); both sides run at once here.
TEST (HostThreading, MidiInputHandedToTheMessageThreadWhileProcessing)
{
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (44100.0, 32);
    host.transport.playing = true;
    host.setParameter (533, 1.0f); // key control on

    std::atomic<bool> stop { false };
    std::string audioFault;
    NoteTracker notes;

    std::thread audio ([&] {
        std::mt19937 random (99);
        for (int block = 0; block < 3000 && ! stop; ++block)
        {
            const auto note = static_cast<std::uint8_t> (36 + random() % 49);
            host.queueMidi (0, 0x90, note, 100);
            host.queueMidi (5, 0xb0, static_cast<std::uint8_t> (random() % 128), static_cast<std::uint8_t> (random() % 128));
            host.queueMidi (31, 0x80, note, 0);
            const auto& out = host.process (32);
            if (audioFault.empty())
                audioFault = describeOutputFaults (out, 32);
            notes.add (out);
        }
        stop = true;
    });

    while (! stop)
        host.idle();
    audio.join();
    host.idle (10);

    EXPECT_EQ (audioFault, "");
    stopAndExpectSilence (host, notes);
}
} // namespace
