/*
 * Carries notes both ways between a keyboard state and the audio thread. Played keys reach the
 * listener callbacks, become three-byte messages and enter a queue; host notes become bits, and
 * updateKeyboard replays just those that differ from what was last shown.
 */
#include "processor/WymKeyboardHandOver.h"

WymKeyboardHandOver::WymKeyboardHandOver (juce::MidiKeyboardState& keyboardState) : state (keyboardState)
{
    state.addListener (this);
}

WymKeyboardHandOver::~WymKeyboardHandOver()
{
    state.removeListener (this);
}

void WymKeyboardHandOver::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (updating)
        return;
    // A note-on always has a velocity of at least 1 (0 would read as a note-off).
    const auto byte = static_cast<juce::uint8> (juce::jlimit (1, 127, juce::roundToInt (velocity * 127.0f)));
    // Channels count from 1 here but from 0 in the status byte: channel 10 gives 0x99.
    pushPlayed (static_cast<juce::uint8> (0x90 | ((channel - 1) & 0x0f)), note, byte);
}

void WymKeyboardHandOver::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (updating)
        return;
    const auto byte = static_cast<juce::uint8> (juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f)));
    pushPlayed (static_cast<juce::uint8> (0x80 | ((channel - 1) & 0x0f)), note, byte);
}

void WymKeyboardHandOver::pushPlayed (juce::uint8 status, int note, juce::uint8 velocity) noexcept
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    // The scope publishes the slot when it is destroyed, after the bytes are stored, so the reader
    // cannot see a half-written note. A single item never wraps, so the second block needs no
    // look.
    const auto scope = played.write (1);
    if (scope.blockSize1 > 0)
        playedNotes[static_cast<size_t> (scope.startIndex1)] = { status, static_cast<juce::uint8> (note), velocity };
}

bool WymKeyboardHandOver::setIncoming (int channel, int note, bool on) noexcept
{
    // Channel index 1 with note 60 is bit 188, which is word 5, bit 28.
    const int bit = channel * 128 + note;
    auto& word = incoming[static_cast<size_t> (bit / 32)];
    const auto mask = std::uint32_t { 1 } << (bit % 32);
    const auto before = on ? word.fetch_or (mask, std::memory_order_relaxed)
                           : word.fetch_and (~mask, std::memory_order_relaxed);
    // True only when the bit flipped: a second note-on for a held note finds it set and reports no
    // change.
    return ((before & mask) != 0) != on;
}

bool WymKeyboardHandOver::noteIncoming (const juce::uint8* data, int numBytes) noexcept
{
    // The limit on the note also bounds the index: channel index 15 with note 127 is bit 2047, in
    // the last word, 63.
    if (numBytes < 3 || data[1] > 127 || data[2] > 127)
        return false;

    const int status = data[0] & 0xf0;
    const int channel = data[0] & 0x0f;
    bool changed = false;

    if (status == 0x90 || status == 0x80)
    {
        changed = setIncoming (channel, data[1], status == 0x90 && data[2] > 0);
    }
    else if (status == 0xb0 && data[1] == 123)
    {
        // All notes off: the channel's four words.
        for (int w = channel * 4; w < channel * 4 + 4; ++w)
            changed = incoming[static_cast<size_t> (w)].exchange (0, std::memory_order_relaxed) != 0 || changed;
    }

    if (changed)
        incomingChanged.store (true, std::memory_order_release);
    return changed;
}

void WymKeyboardHandOver::updateKeyboard()
{
    // The flag is cleared before the words are read, so a note arriving during the loop sets it
    // again for the next call; clearing it afterwards could lose that note.
    if (! incomingChanged.exchange (false, std::memory_order_acquire))
        return;

    const juce::ScopedValueSetter<bool> pressingKeys (updating, true);

    for (int w = 0; w < numWords; ++w)
    {
        const auto now = incoming[static_cast<size_t> (w)].load (std::memory_order_relaxed);
        // A note pressed and released between two calls leaves no difference and is not shown.
        auto differs = now ^ shown[static_cast<size_t> (w)];
        shown[static_cast<size_t> (w)] = now;

        for (int b = 0; differs != 0; ++b, differs >>= 1)
        {
            if ((differs & 1u) == 0)
                continue;
            const int bit = w * 32 + b;
            const int channel = bit / 128 + 1;
            const int note = bit % 128;
            if ((now >> b) & 1u)
                state.noteOn (channel, note, 1.0f);
            else
                state.noteOff (channel, note, 0.0f);
        }
    }
}
