// The engine's timing through the VST2 entry point of the built plug-in, as a
// host drives it: a tempo-synced random LFO takes a new level at every cycle
// boundary whatever the host's block size (also when the boundaries fall on
// block starts), and a trigger exactly between two step starts plays the
// earlier step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    const int index = host.findParameter (name);
    if (index < 0)
        ADD_FAILURE() << "no parameter named \"" << name << "\"";
    return index;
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

//==============================================================================
// A synced random LFO on pitch, velocity and gate (slots 1-3, the playing
// unit's targets) and on pitch bend (slot 4): with every random source seeded
// the same (ORVANTA_RANDOM_SEED, read when an instance is made), the whole
// MIDI output of the session is the same at every block size, for a cycle
// that is a whole number of blocks (1/4 at 48 kHz: 24000 samples) and one
// that is not (1/8T at 44.1 kHz).
TEST (RandomLfoThroughThePlugin, SeededSessionPlaysTheSameAtEveryBlockSize)
{
    struct Session
    {
        double sampleRate;
        float division; // LFO sync index
    };

    // Slots 1-3 on the unit's pitch, velocity (a quarter deep, so it moves
    // down from 127) and gate; slot 4 on pitch bend.
    struct Slot
    {
        const char* menuName; // the target menu's parameter
        float menuEntry, menuEnd, target, depth;
    };
    const Slot slots[] = { { "Seq", 1.0f, 5.0f, 1.0f, 1.0f }, { "Seq", 2.0f, 5.0f, 1.0f, 0.25f },
                           { "Seq", 3.0f, 5.0f, 1.0f, 1.0f }, { "Midi", 2.0f, 2.0f, 2.0f, 1.0f } };

    const auto applySession = [&slots] (VstTestHost& host, float division) {
        apply (host, { { "LFO1 Wave", 5.0f, 5.0f }, { "LFO1 Rate Sync", 1.0f, 1.0f },
                       { "LFO1 Rate", (division + 0.5f) / 21.0f, 1.0f } });
        for (int n = 1; n <= 4; ++n)
        {
            const auto& slot = slots[n - 1];
            const std::string prefix = "ModMtrx" + std::to_string (n);
            const std::string menu = prefix + " Target " + slot.menuName, target = prefix + " Target", depth = prefix + " Depth";
            apply (host, { { menu.c_str(), slot.menuEntry, slot.menuEnd }, { target.c_str(), slot.target, 3.0f },
                           { depth.c_str(), slot.depth, 1.0f } });
        }
    };

    ::setenv ("ORVANTA_RANDOM_SEED", "20261213", 1);

    for (const Session session : { Session { 48000.0, 8.0f }, Session { 44100.0, 12.0f } })
    {
        std::vector<HostMidiEvent> reference;
        for (const int blockSize : { 512, 1, 441, 4096 })
        {
            SCOPED_TRACE ("rate " + std::to_string (session.sampleRate) + ", block " + std::to_string (blockSize));
            VstTestHost host;
            ASSERT_TRUE (host.isLoaded()) << host.loadError();
            applySession (host, session.division);
            constexpr long length = 4 * 96000;
            auto output = play (host, session.sampleRate, blockSize, length);
            // The last block may run past the length.
            output.erase (std::remove_if (output.begin(), output.end(), [] (const HostMidiEvent& e) {
                              return e.sysex || e.status() == 0xff || e.deltaFrames >= length;
                          }),
                          output.end());

            if (reference.empty())
            {
                reference = output;
                ASSERT_GT (reference.size(), 100u);
                continue;
            }

            ASSERT_EQ (output.size(), reference.size());
            const auto text = [] (const HostMidiEvent& e) {
                return std::to_string (e.deltaFrames) + ": " + std::to_string (e.bytes[0]) + " " + std::to_string (e.bytes[1])
                     + " " + std::to_string (e.bytes[2]);
            };
            for (size_t k = 0; k < output.size(); ++k)
                ASSERT_EQ (text (output[k]), text (reference[k])) << "event " << k;
        }
    }

    ::unsetenv ("ORVANTA_RANDOM_SEED");
}
