/*
 * Turns trigger notes into requests to start, stop or step a run. handle() changes the run flags,
 * and clockPlays() reads them to decide whether the clock's own steps sound. peek() only looks at
 * the queue, so an entry stays there until something else pops it.
 */
#include "engine/WymTriggerModeState.h"

bool TriggerEvents::peek (const TriggerPositionQueue& queue, int sliceStart, int numSamples, TriggerEvent& event) noexcept
{
    std::int32_t entry = 0;
    if (! queue.front (entry))
        return false;
    // For a slice of 32 samples from 64, an entry at 100 gives 36 and waits; one at 60 gives -4
    // and counts at 0.
    const int at = TriggerEntry::sampleOf (entry) - sliceStart;
    if (at >= numSamples)
        return false;
    event.sample = juce::jmax (0, at);
    event.noteOn = TriggerEntry::isNoteOn (entry);
    return true;
}

//==============================================================================
void WymTriggerModeState::hostStopped() noexcept
{
    toggleRunning = false;
    // handle() increments before use, so -1 makes the next trigger step number 0.
    stepCounter = -1;
}

void WymTriggerModeState::followWhileStopped (bool noteOn, const Settings& settings) noexcept
{
    if (settings.enabled && settings.mode == runWhileHeld)
        heldRunning = noteOn;
}

bool WymTriggerModeState::clockPlays (const Settings& settings) const noexcept
{
    return ! settings.enabled || (settings.mode == toggle && toggleRunning) || (settings.mode == runWhileHeld && heldRunning);
}

WymTriggerModeState::Action WymTriggerModeState::handle (bool noteOn, std::int64_t at, int currentMode) noexcept
{
    if (noteOn)
    {
        // In toggle mode a second note-on at the same sample would undo the first. Releases skip
        // this test.
        if (at == lastNoteOnAt)
            return {};
        lastNoteOnAt = at;
    }

    switch (currentMode)
    {
        case toggle:
            if (! noteOn)
                return {};
            toggleRunning = ! toggleRunning;
            return { toggleRunning ? Action::startRun : Action::stopRun };

        case runWhileHeld:
            if (! noteOn)
            {
                heldRunning = false;
                return { Action::stopRun };
            }
            // A press followed while the host was stopped has already set the flag, so
            // clockPlays() is true without a new start.
            if (heldRunning)
                return {};
            heldRunning = true;
            return { Action::startRun };

        case stepPerNote:
            if (! noteOn)
                return {};
            return { Action::playStep, juce::jmax (++stepCounter, 0) };

        default:
            return {};
    }
}
