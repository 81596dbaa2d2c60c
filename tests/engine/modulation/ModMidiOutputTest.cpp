/*
 * Checks the MIDI bytes and sample positions that ModMidiOutput makes from four constant
 * modulation channels and their target ids. Signals owns the channel data, emit() runs one block
 * through the object under test, and eventsOf() turns the buffer into comparable events. The
 * ModMidiOutput carries its message countdown and its playing state from block to block, so the
 * order of the emit() calls within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/modulation/ModMidiOutput.h"

#include <array>
#include <vector>

namespace
{
struct Event
{
    int sample;
    std::vector<int> bytes;
    bool operator== (const Event& other) const { return sample == other.sample && bytes == other.bytes; }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    os << "@" << e.sample << ":";
    for (int b : e.bytes)
        os << " " << std::hex << b << std::dec;
    return os;
}

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    // The bytes are copied because meta.data points into the MidiBuffer, which in emit() is a
    // local that is gone once the events are returned.
    for (const auto meta : buffer)
        events.push_back ({ meta.samplePosition, std::vector<int> (meta.data, meta.data + meta.numBytes) });
    return events;
}

// Four constant modulation channels and their targets.
struct Signals
{
    // The largest block a test may ask view() for; the channels hold no more samples than this.
    static constexpr int length = 4096;
    std::array<std::vector<float>, 4> channels;
    std::array<const float*, 4> pointers {};
    std::array<int, 4> targets {};

    Signals (std::array<float, 4> levels, std::array<int, 4> slotTargets) : targets (slotTargets)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            channels[i].assign (length, levels[i]);
            // Points into this object's own vectors. A copied Signals would still point at the
            // original's data, so the tests build one in place and pass it by reference.
            pointers[i] = channels[i].data();
        }
    }

    ModSignalView view (int numSamples) const { return { pointers, targets, numSamples }; }
};

std::vector<Event> emit (ModMidiOutput& output, const Signals& signals, int numSamples, bool running = true,
                         int channel = 1)
{
    juce::MidiBuffer out;
    output.emitModulationMidi (out, signals.view (numSamples), channel, running, numSamples);
    return eventsOf (out);
}

TEST (ModMidiOutput, ModWheelStreamKeepsItsGridAcrossBlocks)
{
    ModMidiOutput output;
    const Signals signals ({ 0.5f, 0, 0, 0 }, { ModTargetIds::modWheel, 0, 0, 0 });

    EXPECT_EQ (emit (output, signals, 300),
               (std::vector<Event> { { 0, { 0xb0, 1, 63 } }, { 128, { 0xb0, 1, 63 } }, { 256, { 0xb0, 1, 63 } } }));
    // Messages fall every 128 samples. After 0, 128 and 256 the next is due at 384, which is 84 in
    // the second 300-sample block, then 212. The one after that lies 40 samples into the next
    // block, just past the end of the 40-sample block below, so it comes out at sample 0 of the
    // block after.
    EXPECT_EQ (emit (output, signals, 300),
               (std::vector<Event> { { 84, { 0xb0, 1, 63 } }, { 212, { 0xb0, 1, 63 } } }));

    // Short blocks without a message count down too.
    EXPECT_TRUE (emit (output, signals, 40).empty());
    EXPECT_EQ (emit (output, signals, 100), (std::vector<Event> { { 0, { 0xb0, 1, 63 } } }));
}

TEST (ModMidiOutput, GridIsTheSameForEveryBlockSize)
{
    const Signals signals ({ 0.25f, 0.5f, 0.0f, 0.0f }, { ModTargetIds::modWheel, 103, 0, 0 });
    for (int blockSize : { 1, 7, 64, 128, 300, 4096 })
    {
        ModMidiOutput output;
        std::vector<int> samples;
        for (int done = 0; done < 4096; done += blockSize)
            for (const auto& e : emit (output, signals, std::min (blockSize, 4096 - done)))
                samples.push_back (done + e.sample);

        // Two streams (mod wheel and controller 3) with 4096 / 128 = 32 messages each. Both send
        // at the same sample, so messages m = 2 and m = 3 both belong at 128.
        ASSERT_EQ (samples.size(), 64u) << "block " << blockSize;
        for (size_t m = 0; m < samples.size(); ++m)
            EXPECT_EQ (samples[m], static_cast<int> (m / 2) * 128) << "block " << blockSize;
    }
}

struct PitchBendCase
{
    float first, second;
    int lsb, msb;
};

class ModMidiOutputPitchBend : public ::testing::TestWithParam<PitchBendCase> {};

TEST_P (ModMidiOutputPitchBend, SumsClampsAndScalesToFourteenBits)
{
    ModMidiOutput output;
    const Signals signals ({ GetParam().first, GetParam().second, 0, 0 },
                           { ModTargetIds::pitchBend, ModTargetIds::pitchBend, 0, 0 });
    const auto events = emit (output, signals, 10, true, 3);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0], (Event { 0, { 0xe2, GetParam().lsb, GetParam().msb } }));
}

// The sum is clamped to -1..1 and sent as 8192 + sum x 8191, truncated and split into two 7-bit
// halves. 0.25 + 0.25 gives 12287, which is 0x5f x 128 + 0x7f. The lowest value is therefore 1,
// not 0.
INSTANTIATE_TEST_SUITE_P (Values, ModMidiOutputPitchBend,
                          ::testing::Values (PitchBendCase { 0.6f, 0.7f, 0x7f, 0x7f },    // 16383
                                             PitchBendCase { -0.5f, -0.5f, 0x01, 0x00 },  // 1
                                             PitchBendCase { 0.0f, 0.0f, 0x00, 0x40 },    // centre
                                             PitchBendCase { 0.25f, 0.25f, 0x7f, 0x5f },  // 12287
                                             PitchBendCase { -3.0f, 0.0f, 0x01, 0x00 })); // clamped

TEST (ModMidiOutput, OneStreamPerControllerCarriesTheSumOfItsSlots)
{
    ModMidiOutput output;
    // Slots 1 and 3 share controller 74: (0.25 + 0.5) x 127 = 95.25, sent as 95. The fourth slot
    // has target 0, so its level of 2.0 reaches no stream.
    const Signals signals ({ 0.25f, 0.5f, 0.5f, 2.0f }, { 174, 175, 174, 0 });
    EXPECT_EQ (emit (output, signals, 100, true, 16),
               (std::vector<Event> { { 0, { 0xbf, 74, 95 } }, { 0, { 0xbf, 75, 63 } } }));
}

TEST (ModMidiOutput, StreamsComeInOrderModWheelPitchBendSlots)
{
    ModMidiOutput output;
    // The mod wheel sits in the last slot but is sent first, and the two controllers follow in
    // slot order. The level -1 clamps to controller value 0.
    const Signals signals ({ 1.0f, 1.0f, -1.0f, 1.0f }, { 226, ModTargetIds::pitchBend, 100, ModTargetIds::modWheel });
    EXPECT_EQ (emit (output, signals, 1),
               (std::vector<Event> { { 0, { 0xb0, 1, 127 } }, { 0, { 0xe0, 0x7f, 0x7f } },
                                     { 0, { 0xb0, 126, 127 } }, { 0, { 0xb0, 0, 0 } } }));
}

TEST (ModMidiOutput, FirstStoppedBlockReturnsWheelAndBendToRestOnce)
{
    ModMidiOutput output;
    const Signals none ({ 0, 0, 0, 0 }, { 0, 0, 0, 0 });

    EXPECT_TRUE (emit (output, none, 256, false).empty()); // never played: nothing
    EXPECT_TRUE (emit (output, none, 256, true).empty());
    // Rest messages go on the last sample of the first stopped block, here 255, with the bend at
    // its centre 0x40 x 128 = 8192. They depend on a running block having come before, not on a
    // slot using the wheel or the bend.
    EXPECT_EQ (emit (output, none, 256, false, 2),
               (std::vector<Event> { { 255, { 0xb1, 1, 0 } }, { 255, { 0xe1, 0x00, 0x40 } } }));
    EXPECT_TRUE (emit (output, none, 256, false).empty());
}

TEST (ModMidiOutput, StoppedBlocksSendNoStreams)
{
    ModMidiOutput output;
    const Signals signals ({ 0.5f, 0, 0, 0 }, { 110, 0, 0, 0 });
    emit (output, signals, 64);
    const auto events = emit (output, signals, 64, false);
    // Just the two rest messages: controller 10, which was streaming from target 110, gets neither
    // a further value nor a reset.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].bytes[0], 0xb0);
    EXPECT_EQ (events[0].bytes[1], 1);
}
} // namespace
