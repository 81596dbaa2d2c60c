#include "engine/modulation/ModMidiOutput.h"

#include <cmath>

namespace
{
void addMessage (juce::MidiBuffer& out, int status, int data1, int data2, int sample)
{
    const juce::uint8 bytes[] = { static_cast<juce::uint8> (status), static_cast<juce::uint8> (data1 & 0x7f),
                                  static_cast<juce::uint8> (data2 & 0x7f) };
    out.addEvent (bytes, 3, sample);
}

// Controller value of a slot sum (already clamped to -1..1): clamp to 0..1,
// times 127, truncated.
int controllerValue (float sum) noexcept
{
    return static_cast<int> (juce::jlimit (0.0f, 1.0f, sum) * 127.0f);
}

// Pitch-bend value 1..16383 (8192 centre) of a summed signal.
int pitchBendValue (float sum) noexcept
{
    return static_cast<int> (std::floor (juce::jlimit (-1.0f, 1.0f, sum) * 8191.0f + 8192.0f));
}
} // namespace

template <typename Emit>
void ModMidiOutput::runStream (int& countdown, int numSamples, Emit&& emit)
{
    // Per sample the countdown drops by one; at 0 or below it restarts at the
    // interval and the stream sends. A fresh stream (0) sends at sample 0.
    int sample = juce::jmax (countdown, 1) - 1;
    if (sample >= numSamples)
    {
        countdown -= numSamples;
        return;
    }

    for (; sample < numSamples; sample += messageInterval)
    {
        emit (sample);
        countdown = messageInterval - (numSamples - 1 - sample);
    }
}

void ModMidiOutput::emitModulationMidi (juce::MidiBuffer& out, const ModSignalView& modulation, int channel,
                                        bool running, int numSamples)
{
    const int c = juce::jlimit (0, 15, channel - 1);

    if (! running)
    {
        if (wasRunning)
        {
            wasRunning = false;
            const int last = juce::jmax (0, numSamples - 1);
            addMessage (out, 0xb0 | c, 1, 0, last);
            addMessage (out, 0xe0 | c, 0x00, 0x40, last);
        }
        return;
    }

    wasRunning = true;
    numSamples = juce::jmin (numSamples, modulation.numSamples);
    if (numSamples <= 0)
        return;

    if (modulation.hasTarget (ModTargetIds::modWheel))
        runStream (modWheelCountdown, numSamples, [&] (int i) {
            addMessage (out, 0xb0 | c, 1, controllerValue (modulation.read (ModTargetIds::modWheel, i)), i);
        });

    if (modulation.hasTarget (ModTargetIds::pitchBend))
        runStream (pitchBendCountdown, numSamples, [&] (int i) {
            const int value = pitchBendValue (modulation.read (ModTargetIds::pitchBend, i));
            addMessage (out, 0xe0 | c, value & 0x7f, (value >> 7) & 0x7f, i);
        });

    // One stream per distinct controller: the first slot aimed at it carries
    // the sum of every slot aimed at it.
    for (int slot = 0; slot < ModSignalView::numSlots; ++slot)
    {
        const int target = modulation.targets[static_cast<size_t> (slot)];
        if (! ModTargetIds::isController (target))
            continue;

        bool earlierSlotHasIt = false;
        for (int earlier = 0; earlier < slot; ++earlier)
            earlierSlotHasIt = earlierSlotHasIt || modulation.targets[static_cast<size_t> (earlier)] == target;
        if (earlierSlotHasIt)
            continue;

        runStream (ccCountdowns[static_cast<size_t> (slot)], numSamples, [&] (int i) {
            addMessage (out, 0xb0 | c, ModTargetIds::controllerNumber (target),
                        controllerValue (modulation.read (target, i)), i);
        });
    }
}
