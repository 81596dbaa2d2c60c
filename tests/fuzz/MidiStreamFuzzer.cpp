// libFuzzer target: a stream of incoming MIDI, parameter changes and host
// transport into processBlock.
//
// The input is read as a list of actions: blocks of any size from 1 to 4096
// samples, channel messages (data bytes up to 255), short and odd messages,
// the trigger note, host automation of any parameter, transport start, stop,
// jumps (also before zero), tempo changes, a play head that drops out or
// gives no tempo, a second prepareToPlay, and the message thread's MIDI-input
// work. At the end the trigger note is released and the transport stopped.
//
// Every block's output must lie inside the block, in time order, as complete
// channel messages with data bytes up to 127 or the text event alone; after
// the stop every note-on must have had its note-off.
#include <juce_audio_processors/juce_audio_processors.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/ProcessorHarness.h"
#include "fuzz/FuzzSupport.h"
#include "processor/PluginSettingState.h"

namespace
{
using orvanta::test::OutputEvent;
using orvanta::test::ProcessorHarness;

constexpr int maxBlock = 4096;
constexpr int triggerNote = 48;

[[noreturn]] void fail (const char* what, const OutputEvent* e = nullptr)
{
    std::fprintf (stderr, "MIDI stream fault: %s", what);
    if (e != nullptr)
        std::fprintf (stderr, " (block %d of %d samples, offset %d, %s)", e->block, e->blockSize, e->offset,
                      e->message.getDescription().toRawUTF8());
    std::fprintf (stderr, "\n");
    std::abort();
}

// The block's events: inside it, in order, channel messages or the text
// event alone.
void checkBlock (const std::vector<OutputEvent>& events, size_t first)
{
    int previous = 0;
    int textEvents = 0;
    for (size_t i = first; i < events.size(); ++i)
    {
        const auto& e = events[i];
        if (e.offset < 0 || e.offset >= e.blockSize)
            fail ("event outside its block", &e);
        if (e.offset < previous)
            fail ("events out of time order", &e);
        previous = e.offset;

        if (e.isTextEvent())
        {
            ++textEvents;
            if (e.offset != e.blockSize - 1)
                fail ("text event not at the block's last sample", &e);
            continue;
        }

        const auto* data = e.message.getRawData();
        const int size = e.message.getRawDataSize();
        if (size < 2 || size > 3 || data[0] < 0x80 || data[0] >= 0xf0)
            fail ("not a channel message", &e);
        for (int b = 1; b < size; ++b)
            if (data[b] > 0x7f)
                fail ("data byte above 127", &e);
    }
    if (textEvents > 1 || (textEvents == 1 && events.size() - first != 1))
        fail ("text event together with other events");
}

class StreamPlayer
{
public:
    StreamPlayer (ProcessorHarness& h, FuzzedDataProvider& in) : harness (h), input (in) {}

    void play()
    {
        while (input.remaining_bytes() > 0)
            action();

        // A player lets go of the trigger note and stops the transport;
        // then every note owed must end.
        harness.addInputMidi (harness.now(), juce::MidiMessage::noteOff (1, triggerNote));
        harness.stop();
        for (int i = 0; i < 4; ++i)
            block (1024);

        if (! orvanta::test::hangingNotes (harness.events()).empty())
            fail ("note left on after the transport stop");
    }

private:
    void block (int numSamples)
    {
        const auto first = harness.events().size();
        harness.processBlock (numSamples);
        checkBlock (harness.events(), first);
    }

    int blockSize()
    {
        switch (input.ConsumeIntegralInRange (0, 7))
        {
            case 0: return 1;
            case 1: return input.ConsumeIntegralInRange (2, 31);
            case 2: return input.ConsumeIntegralInRange (1025, maxBlock);
            default: return input.ConsumeIntegralInRange (32, 1024);
        }
    }

    void midiIn (const juce::uint8* bytes, int size)
    {
        const auto offset = input.ConsumeIntegralInRange (0, 95);
        harness.addInputMidi (harness.now() + offset, juce::MidiMessage (bytes, size));
    }

    void action()
    {
        auto& p = harness.processor();
        auto& head = harness.playHead();

        switch (input.ConsumeIntegralInRange (0, 12))
        {
            case 0:
            case 1:
                block (blockSize());
                break;

            case 2:
            {
                const juce::uint8 m[] = { static_cast<juce::uint8> (input.ConsumeIntegralInRange (0x80, 0xef)),
                                          input.ConsumeIntegral<juce::uint8>(), input.ConsumeIntegral<juce::uint8>() };
                midiIn (m, 3);
                break;
            }

            case 3:
            {
                const auto channel = input.ConsumeIntegralInRange (0, 15);
                const bool on = input.ConsumeBool();
                const juce::uint8 m[] = { static_cast<juce::uint8> ((on ? 0x90 : 0x80) | channel), triggerNote,
                                          static_cast<juce::uint8> (on ? input.ConsumeIntegralInRange (1, 127) : 0) };
                midiIn (m, 3);
                break;
            }

            case 4:
            {
                // Short, odd and system messages, as raw bytes.
                juce::uint8 m[4] = {};
                const int size = input.ConsumeIntegralInRange (1, 4);
                for (int i = 0; i < size; ++i)
                    m[i] = input.ConsumeIntegral<juce::uint8>();
                midiIn (m, size);
                break;
            }

            case 5:
            case 6:
            {
                const auto& parameters = static_cast<juce::AudioProcessor&> (p).getParameters();
                const auto index = input.ConsumeIntegralInRange (0, parameters.size() - 1);
                parameters[index]->setValueNotifyingHost (input.ConsumeProbability<float>());
                break;
            }

            case 7:
                if (input.ConsumeBool())
                    harness.play();
                else
                    harness.stop();
                break;

            case 8:
                harness.locate (input.ConsumeIntegralInRange (-64, 1024) / 8.0);
                break;

            case 9:
                harness.setTempo (input.ConsumeIntegralInRange (1, 999));
                break;

            case 10:
                if (input.ConsumeBool())
                    head.positionAvailable = ! head.positionAvailable;
                else
                    head.tempoAvailable = ! head.tempoAvailable;
                break;

            case 11:
                // What the message thread does after MIDI came in: key
                // control, step record, MIDI learn and learned controllers.
                p.applyPendingMidiInput();
                break;

            case 12:
            {
                const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0, 22050.0 };
                p.prepareToPlay (rates[input.ConsumeIntegralInRange (0, 4)], input.ConsumeIntegralInRange (1, maxBlock));
                break;
            }

            default:
                break;
        }
    }

    ProcessorHarness& harness;
    FuzzedDataProvider& input;
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    orvanta::fuzz::initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;

    // A fresh processor and the same files for every input (no MIDI-learn
    // table that an earlier input learned), so that a finding replays.
    PluginSettingState::getSettingsFolder().deleteRecursively();

    FuzzedDataProvider input (data, size);
    ProcessorHarness harness (44100.0, maxBlock);
    StreamPlayer (harness, input).play();
    return 0;
}
