#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// Joins the editor's step-record keyboard to the audio thread without a
// lock between them.
//
// The keyboard's juce::MidiKeyboardState belongs to the message thread (its
// own lock is shared with the listeners it calls, so the audio thread never
// touches it). The notes played on the keyboard go to the audio thread
// through a wait-free queue and are handled there as MIDI input at the start
// of the next block; the notes the host sends go the other way as one bit
// per channel and note, and the message thread brings the keyboard's state
// up to them, so the keyboard shows what is played into the plug-in.
class WymKeyboardHandOver : private juce::MidiKeyboardStateListener
{
public:
    // Message thread. Listens to the state from now until destroyed.
    explicit WymKeyboardHandOver (juce::MidiKeyboardState& keyboardState);
    ~WymKeyboardHandOver() override;

    // Notes played on the keyboard wait here until the next block; what
    // comes on top of a full queue is lost (a block takes them all).
    static constexpr int capacity = 512;

    // Audio thread: calls handle (bytes) with the three bytes of each note
    // played on the keyboard since the last call, in the order played.
    template <typename Handler>
    void takePlayedNotes (Handler&& handle) noexcept
    {
        const auto scope = played.read (played.getNumReady());
        for (int i = scope.startIndex1; i < scope.startIndex1 + scope.blockSize1; ++i)
            handle (playedNotes[static_cast<size_t> (i)].data());
        for (int i = scope.startIndex2; i < scope.startIndex2 + scope.blockSize2; ++i)
            handle (playedNotes[static_cast<size_t> (i)].data());
    }

    // Audio thread: takes note of one incoming MIDI message (note-on,
    // note-off, all notes off) for the keyboard's display. True when what
    // the keyboard should show changed.
    bool noteIncoming (const juce::uint8* data, int numBytes) noexcept;

    // Message thread: presses and releases the keyboard's keys that the
    // incoming notes changed since the last call (without playing them back
    // to the audio thread).
    void updateKeyboard();

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void pushPlayed (juce::uint8 status, int note, juce::uint8 velocity) noexcept;
    bool setIncoming (int channel, int note, bool on) noexcept;

    static constexpr int numWords = 16 * 128 / 32;

    juce::MidiKeyboardState& state;
    juce::AbstractFifo played { capacity };
    std::array<std::array<juce::uint8, 3>, capacity> playedNotes {};

    // Bit (channel * 128 + note) of the incoming notes held, written by the
    // audio thread; incomingChanged tells the message thread to look.
    std::array<std::atomic<std::uint32_t>, numWords> incoming {};
    std::atomic<bool> incomingChanged { false };

    // Message thread: the incoming notes the keyboard shows, and whether
    // updateKeyboard is pressing keys (those are not played).
    std::array<std::uint32_t, numWords> shown {};
    bool updating = false;
};
