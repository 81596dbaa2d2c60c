#pragma once

// Feeding MIDI to a processor as a host does: one block through processBlock,
// then the message thread applies the MIDI input it queued.
#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>
#include <vector>

#include "common/MessagePump.h"
#include "processor/OrvantaAudioProcessor.h"

namespace orvanta::test
{
using MidiBytes = std::vector<juce::uint8>;

inline MidiBytes noteOn (int note, int velocity = 100)
{
    return { 0x90, static_cast<juce::uint8> (note), static_cast<juce::uint8> (velocity) };
}

inline MidiBytes noteOff (int note) { return { 0x80, static_cast<juce::uint8> (note), 0 }; }

inline MidiBytes controller (int number, int value)
{
    return { 0xb0, static_cast<juce::uint8> (number), static_cast<juce::uint8> (value) };
}

// Runs one 64-sample block carrying the messages (one per sample position).
inline void processMidiBlock (OrvantaAudioProcessor& p, std::initializer_list<MidiBytes> messages)
{
    constexpr int blockSize = 64;
    p.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> audio (1, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (m.data(), static_cast<int> (m.size()), position++);
    p.processBlock (audio, midi);
}

// One block, then the message loop pumped until the wake-up thread has had
// everything the block queued applied.
inline bool processMidiBlockAndPump (OrvantaAudioProcessor& p, std::initializer_list<MidiBytes> messages)
{
    processMidiBlock (p, messages);
    return pumpMessagesUntil ([&p] { return ! p.hasMidiInputPending(); }, 2000);
}

// One block, then the queued MIDI input applied directly.
inline void processMidiBlockAndApply (OrvantaAudioProcessor& p, std::initializer_list<MidiBytes> messages)
{
    processMidiBlock (p, messages);
    p.applyPendingMidiInput();
}
} // namespace orvanta::test
