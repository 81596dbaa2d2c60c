// The engine's timing through the VST2 entry point of the built plug-in, as a
// host drives it: a tempo-synced random LFO takes a new level at every cycle
// boundary whatever the host's block size (also when the boundaries fall on
// block starts), and a trigger exactly between two step starts plays the
// earlier step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/VstTestHost.h"

using namespace orvanta::host;

namespace
{
// A parameter as a host sets it: found by its display name, its real value
// over the end of its range (every range starts at 0).
struct Setting
{
    const char* name;
    float value;
    float rangeEnd;
};

int parameterIndex (VstTestHost& host, const std::string& name)
{
    for (int i = 0; i < host.getNumParameters(); ++i)
        if (host.getParameterName (i) == name)
            return i;
    ADD_FAILURE() << "no parameter named \"" << name << "\"";
    return -1;
}

void apply (VstTestHost& host, const std::vector<Setting>& settings)
{
    for (const auto& s : settings)
        if (const int index = parameterIndex (host, s.name); index >= 0)
            host.setParameter (index, s.value / s.rangeEnd);
}

struct TimedInput
{
    long sample;
    std::uint8_t status, data1, data2;
};

// Plays numSamples from ppq 0 at 120 bpm in blocks of blockSize, hands each
// input event to the block holding its sample, and returns the output with
// deltaFrames counted from the first sample.
std::vector<HostMidiEvent> play (VstTestHost& host, double sampleRate, int blockSize, long numSamples,
                                 const std::vector<TimedInput>& inputs = {})
{
    host.prepare (sampleRate, blockSize);
    host.transport.tempo = 120.0;
    host.transport.ppqPosition = 0.0;
    host.transport.playing = true;

    std::vector<HostMidiEvent> output;
    for (long done = 0; done < numSamples; done += blockSize)
    {
        for (const auto& in : inputs)
            if (in.sample >= done && in.sample < done + blockSize)
                host.queueMidi (static_cast<int> (in.sample - done), in.status, in.data1, in.data2);
        for (auto e : host.process (blockSize))
        {
            e.deltaFrames += static_cast<int> (done);
            output.push_back (e);
        }
    }
    return output;
}

//==============================================================================
// "2Bar" at 48 kHz and 120 bpm: a cycle of 192000 samples, a whole number of
// 512-sample blocks (and of 1-sample ones), not of 441 or 4096.
TEST (RandomLfoThroughThePlugin, TwoBarCycleTakesANewPitchBendLevelAtEveryBoundaryAtAnyBlockSize)
{
    constexpr long cycle = 192000;
    constexpr int cycles = 12;
    const std::vector<Setting> randomLfoOnPitchBend {
        { "LFO1 Wave", 5.0f, 5.0f },           { "LFO1 Rate Sync", 1.0f, 1.0f },
        { "LFO1 Rate", 4.5f / 21.0f, 1.0f },   // sync index 4, "2Bar"
        { "ModMtrx1 Target", 2.0f, 3.0f },     // MIDI
        { "ModMtrx1 Target Midi", 2.0f, 2.0f }, // pitch bend
        { "ModMtrx1 Depth", 1.0f, 1.0f },
    };

    for (const int blockSize : { 441, 512, 4096, 1 })
    {
        SCOPED_TRACE ("block " + std::to_string (blockSize));
        VstTestHost host;
        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        apply (host, randomLfoOnPitchBend);
        const auto output = play (host, 48000.0, blockSize, cycles * cycle + cycle / 2);

        // The pitch-bend values held for at least eight messages in a row
        // (1024 samples; a glide from one level to the next is shorter), and
        // where each new one begins.
        std::vector<std::pair<long, int>> bends;
        for (const auto& e : output)
            if (! e.sysex && (e.status() & 0xf0) == 0xe0)
                bends.emplace_back (e.deltaFrames, e.bytes[1] | (e.bytes[2] << 7));
        std::vector<long> newLevels;
        int lastHeld = -1;
        for (size_t i = 0; i < bends.size();)
        {
            size_t j = i;
            while (j < bends.size() && bends[j].second == bends[i].second)
                ++j;
            if (j - i >= 8 && bends[i].second != lastHeld)
            {
                if (lastHeld >= 0)
                    newLevels.push_back (bends[i].first);
                lastHeld = bends[i].second;
            }
            i = j;
        }

        // Each new level is held from shortly after a boundary. Two draws
        // may round to the same 14-bit value (1 in 4096), so one boundary in
        // a run may show none.
        for (const long at : newLevels)
            EXPECT_LE (at % cycle, 1024) << "a new level at " << at << ", not just after a boundary";
        EXPECT_GE (newLevels.size(), static_cast<size_t> (cycles - 1));
        EXPECT_LE (newLevels.size(), static_cast<size_t> (cycles));
    }
}

//==============================================================================
// Acid, trigger mode 0, 1/16 at 120 bpm and 44.1 kHz: steps start at 5512
// and 11024, and a trigger at 8268 lies 2756 samples from each. It plays the
// earlier step there (pitch 1: note 49) and the later one at its own start.
TEST (TriggerThroughThePlugin, TriggerBetweenTwoStepStartsPlaysTheEarlierStep)
{
    const std::vector<Setting> pitchesAndTrigger {
        { "Acid Pitch2", 1.0f, 12.0f }, { "Acid Pitch3", 2.0f, 12.0f },
        { "Midi Trig OnOff", 1.0f, 1.0f }, { "Midi Trig Mode", 0.0f, 2.0f },
    };

    for (const int blockSize : { 1, 441, 512, 4096 })
    {
        SCOPED_TRACE ("block " + std::to_string (blockSize));
        VstTestHost host;
        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        apply (host, pitchesAndTrigger);
        const auto output = play (host, 44100.0, blockSize, 11024 + 64, { { 8268, 0x90, 48, 100 } });

        std::vector<std::pair<int, int>> noteOns; // sample, note
        for (const auto& e : output)
            if (e.isNoteOn())
                noteOns.emplace_back (e.deltaFrames, e.note());
        EXPECT_EQ (noteOns, (std::vector<std::pair<int, int>> { { 8268, 49 }, { 11024, 50 } }));
    }
}
} // namespace
