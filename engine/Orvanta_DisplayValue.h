#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The Values the engine publishes for the editor's displays (the running
// step, the chain position, the LFOs' phase and level, the modulation
// sequencers' step). Message-thread timers set them while an editor shows
// them, tens of times a second while playing. A change set on the message
// thread reaches the Value's listeners at once, inside that timer's callback,
// instead of by a message posted for each change as the framework's own
// Values do (each a write and a read of the message queue, and a wake-up of
// the host's idle loop). A change set on another thread is announced by a
// posted message, as before.
namespace Orvanta_DisplayValue
{
juce::Value make (const juce::var& initial);
}
