#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

#include "engine/WymSeqTypes.h"

// Turns the matrix slots aimed at MIDI targets into MIDI on the engine's output
// channel: mod wheel (controller 1), pitch bend and controllers by number.
// While the host plays every active stream sends one message every 128
// samples, on a grid that runs on across blocks; the first stopped block
// returns mod wheel and pitch bend to rest. Audio thread only.
class ModMidiOutput
{
public:
    static constexpr int messageInterval = 128;

    ModMidiOutput() = default;

    // channel is 1..16 (clamped); numSamples at most the length of the view.
    void emitModulationMidi (juce::MidiBuffer& out, const ModSignalView& modulation, int channel,
                             bool running, int numSamples);

private:
    // Calls emit (sample) for every message of one stream in this block and
    // leaves the countdown where the next block continues.
    template <typename Emit>
    static void runStream (int& countdown, int numSamples, Emit&& emit);

    int modWheelCountdown = 0;
    int pitchBendCountdown = 0;
    std::array<int, ModSignalView::numSlots> ccCountdowns {};
    bool wasRunning = false;
};
