// The state chunk as a host handles it: saved from one instance, restored
// into a fresh one, saved again, byte for byte the same; damaged chunks are
// refused without harm; restores while the audio thread plays.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "host/VstTestHost.h"

using namespace orvanta::host;

namespace
{
// Checks that the plug-in's state survives a trip through its own chunk and that bytes which hold
// no valid state leave it as it was. scramble() moves an instance away from its defaults,
// getChunk() then supplies the reference, and later chunks are compared with that reference byte
// by byte. The threading test does this with setChunk() on the test thread while blocks are
// processed on another. Fixed seeds give each run the same random sequence.
constexpr int numParameters = 594;
constexpr int midiOutChannelLockIndex = 560;
constexpr int scaleLockIndex = 563;

// Gives every parameter a random value and plays a little, so that the
// state is far from the defaults.
void scramble (VstTestHost& host, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    for (int i = 0; i < numParameters; ++i)
        host.setParameter (i, value (random));
    // A restore keeps the scale and the output channel while they are
    // locked; with the locks open it restores everything.
    host.setParameter (midiOutChannelLockIndex, 0.0f);
    // Both locks are opened after the loop, because the loop has just given them random values
    // too.
    host.setParameter (scaleLockIndex, 0.0f);
    host.transport.playing = true;
    for (int block = 0; block < 20; ++block)
        host.process (256);
    host.transport.playing = false;
    host.process (256);
    host.idle (5);
}

class StateRoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P (StateRoundTrip, SavedRestoredIntoAFreshInstanceAndSavedAgainIsByteIdentical)
{
    const bool isPreset = GetParam();

    VstTestHost original;
    ASSERT_TRUE (original.isLoaded()) << original.loadError();
    original.prepare (44100.0, 256);
    // Kept to show that scramble() changed something: if the saved chunk equalled the defaults, a
    // setChunk() that did nothing would pass the comparisons below.
    const auto defaults = original.getChunk (isPreset);
    scramble (original, 42);
    const auto saved = original.getChunk (isPreset);
    ASSERT_GT (saved.size(), 8u);
    EXPECT_EQ (std::string (saved.begin(), saved.begin() + 4), "VC2!");
    EXPECT_NE (saved, defaults);
    EXPECT_EQ (original.getChunk (isPreset), saved) << "saving twice gives the same chunk";

    VstTestHost restored;
    ASSERT_TRUE (restored.isLoaded()) << restored.loadError();
    // Rate and block size differ from the original's 44100 and 256, so a chunk that depended on
    // either would not come back the same.
    restored.prepare (48000.0, 512);
    restored.setChunk (saved, isPreset);
    restored.idle (5);

    const auto savedAgain = restored.getChunk (isPreset);
    ASSERT_EQ (savedAgain.size(), saved.size());
    EXPECT_TRUE (savedAgain == saved) << "the restored instance saves a different chunk";

    for (int i = 0; i < numParameters; ++i)
        EXPECT_FLOAT_EQ (restored.getParameter (i), original.getParameter (i)) << "parameter " << i;

    // And it plays.
    restored.transport.playing = true;
    for (int block = 0; block < 20; ++block)
        EXPECT_EQ (describeOutputFaults (restored.process (512), 512), "");
}

INSTANTIATE_TEST_SUITE_P (Host, StateRoundTrip, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& info) {
                              return std::string (info.param ? "ProgramChunk" : "BankChunk");
                          });

TEST (StateDamage, DamagedChunksLeaveTheStateAlone)
{
    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (44100.0, 256);
    scramble (host, 7);
    const auto good = host.getChunk();
    // The cases below copy the first 8 bytes and overwrite bytes 4 to 7, so the chunk has to be
    // longer than its header.
    ASSERT_GT (good.size(), 16u);

    std::mt19937 random (3);
    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.push_back ({});                                                      // nothing
    damaged.push_back ({ 'V', 'C', '2', '!' });                                  // magic only
    damaged.push_back (std::vector<std::uint8_t> (good.begin(), good.begin() + 8)); // header only
    damaged.push_back (std::vector<std::uint8_t> (good.begin(), good.begin() + static_cast<long> (good.size() / 2)));
    // Here the text is whole and only the length is wrong: read with the low byte first, ff ff ff
    // 7f is 0x7fffffff, far more than the chunk holds. Refusing the chunk or reading just the
    // bytes present both leave the state equal to good.
    auto lengthTooLong = good;
    lengthTooLong[4] = 0xff;
    lengthTooLong[5] = 0xff;
    lengthTooLong[6] = 0xff;
    lengthTooLong[7] = 0x7f;
    damaged.push_back (lengthTooLong);
    auto notXml = good;
    for (std::size_t i = 8; i < notXml.size(); ++i)
        notXml[i] = static_cast<std::uint8_t> (random());
    damaged.push_back (notXml);
    auto otherRoot = good;
    const std::string root = "<ORVANTA";
    for (std::size_t i = 0; i + root.size() < otherRoot.size(); ++i)
        if (std::equal (root.begin(), root.end(), otherRoot.begin() + static_cast<long> (i)))
        {
            // One byte is swapped, turning <ORVANTA into <XRVANTA, so the chunk keeps its size and
            // the length in its header still fits.
            otherRoot[i + 1] = 'X';
            break;
        }
    damaged.push_back (otherRoot);

    for (std::size_t k = 0; k < damaged.size(); ++k)
    {
        // The same instance takes all the chunks in turn, so a change made by one would also show
        // in those after it.
        host.setChunk (damaged[k]);
        host.idle (3);
        EXPECT_TRUE (host.getChunk() == good) << "damaged chunk " << k << " changed the state";
    }
}

// A host restoring the state (loading a project or preset) while the audio
// thread keeps playing.
TEST (HostThreading, StateRestoredWhileProcessing)
{
    VstTestHost source;
    ASSERT_TRUE (source.isLoaded()) << source.loadError();
    source.prepare (44100.0, 128);
    std::vector<std::vector<std::uint8_t>> chunks;
    for (unsigned seed = 1; seed <= 3; ++seed)
    {
        scramble (source, seed);
        chunks.push_back (source.getChunk());
    }

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    host.prepare (44100.0, 128);
    host.transport.playing = true;

    AudioThread audio (host, 128);

    for (int round = 0; round < 12; ++round)
    {
        host.setChunk (chunks[static_cast<std::size_t> (round) % chunks.size()]);
        host.idle (3);
    }
    // The audio thread has to stop before this thread reads its results, calls process() itself
    // and adds to the same note record.
    audio.stop();

    EXPECT_EQ (audio.firstFault(), "");
    const auto after = host.getChunk();
    // Round 11 is the last, and 11 % 3 is 2, so the chunk made with seed 3 must be the one in
    // force.
    const auto& expected = chunks[11 % chunks.size()];
    EXPECT_TRUE (after == expected) << "the state restored while playing differs from the chunk";
    host.transport.playing = false;
    auto& notes = audio.notes();
    // Notes still sounding when the thread stopped get their note-offs in these blocks with the
    // transport halted; without them the count could be above 0.
    for (int i = 0; i < 4; ++i)
        notes.add (host.process (128));
    EXPECT_EQ (notes.soundingNotes(), 0) << notes.describeSounding();
}
} // namespace
