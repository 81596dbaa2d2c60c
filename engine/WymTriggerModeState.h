#pragma once

#include "engine/WymSeqTypes.h"
#include "engine/WymProcBase.h"

#include <cstdint>

// A trigger event of one slice of a block: a note-on or a release of the
// trigger note at a sample of the slice.
struct TriggerEvent
{
    int sample = 0;
    bool noteOn = false;
};

// Reading the trigger-position queue of a block, slice by slice (audio thread).
namespace TriggerEvents
{
// The next entry, as an event of the slice of numSamples samples from sample
// sliceStart of the block, when it lies before the slice's end; it stays in
// the queue. An entry before the slice counts at its first sample.
bool peek (const TriggerPositionQueue& queue, int sliceStart, int numSamples, TriggerEvent& event) noexcept;

// Takes the entries before sample sliceEnd of the block from the queue,
// handing each one's note-on flag to handle(bool).
template <typename Handler>
void takeBefore (TriggerPositionQueue& queue, int sliceEnd, Handler&& handle) noexcept
{
    std::int32_t entry = 0;
    while (queue.front (entry) && TriggerEntry::sampleOf (entry) < sliceEnd)
    {
        queue.pop (entry);
        handle (TriggerEntry::isNoteOn (entry));
    }
}
} // namespace TriggerEvents

//==============================================================================
// The MIDI trigger modes: how the trigger note starts, holds and steps the
// sequencer while the host plays.
//   0 toggle:          a note-on starts a run, the next one stops it
//   1 run while held:  a note-on starts a run, the release stops it; presses
//                      and releases while the host is stopped are followed too
//   2 step per note:   every note-on plays one step, the clock's own never play
// Note-ons at one sample (e.g. on several channels) count once.
//
// The settings are written by parameter changes (any thread); the state and
// the decisions belong to the audio thread. What a decision asks of the
// engine (start or stop a run, play a step) the engine carries out.
class WymTriggerModeState
{
public:
    enum Mode { toggle = 0, runWhileHeld = 1, stepPerNote = 2 };

    // The settings as one slice of a block reads them.
    struct Settings
    {
        bool enabled = false;
        int mode = toggle;
    };

    // What a trigger event asks of the engine.
    struct Action
    {
        enum Kind { none, startRun, stopRun, playStep };
        Kind kind = none;
        int stepNumber = 0; // playStep: the trigger step, counted from 0 after a host stop
    };

    // Settings (any thread): "miditrig_onoff" and "miditrig_mode".
    void setEnabled (bool shouldBeOn) noexcept { enabled = shouldBeOn; }
    void setMode (int newMode) noexcept { mode = newMode; }
    Settings getSettings() const noexcept { return { enabled.get(), mode.get() }; }

    // Audio thread.
    // The host does not play: a toggled run ends, and mode 2 counts its steps
    // from the start again; a held trigger note stays held.
    void hostStopped() noexcept;
    // A trigger event while the host does not play (mode 1 follows it).
    void followWhileStopped (bool noteOn, const Settings& settings) noexcept;
    // Whether the clock's own steps play.
    bool clockPlays (const Settings& settings) const noexcept;
    // A trigger event at sample `at` of the engine's sample clock while the
    // host plays, in trigger mode `mode`.
    Action handle (bool noteOn, std::int64_t at, int mode) noexcept;

    bool isToggleRunning() const noexcept { return toggleRunning; }
    bool isHeldRunning() const noexcept { return heldRunning; }

private:
    RelaxedAtomic<bool> enabled { false };
    RelaxedAtomic<int> mode { toggle };

    bool toggleRunning = false;      // mode 0: a trigger note has started a run
    bool heldRunning = false;        // mode 1: the trigger note is held
    int stepCounter = -1;            // mode 2: trigger steps since the host stopped
    std::int64_t lastNoteOnAt = -1;  // sample clock of the last trigger note-on
};
