/*
 * Keeps listener pointers in a fixed array of atomic slots: add claims an empty slot, remove
 * empties it again, and the three notifications share one walk over the array in forEach.
 */
#include "processor/WymHostListeners.h"

void WymHostListeners::add (juce::AudioProcessorListener* listener)
{
    if (listener == nullptr)
        return;

    for (auto& slot : listeners)
        if (slot.load() == listener)
            return;

    for (auto& slot : listeners)
    {
        juce::AudioProcessorListener* expected = nullptr;
        // Succeeds only while the slot is still null, so two threads adding different listeners
        // cannot overwrite each other; the loser tries the next slot.
        if (slot.compare_exchange_strong (expected, listener))
            return;
    }

    jassertfalse; // more listeners than a processor ever has
}

void WymHostListeners::remove (juce::AudioProcessorListener* listener)
{
    for (auto& slot : listeners)
    {
        // A failed exchange overwrites expected with the slot's content, so it is set afresh for
        // each slot.
        auto* expected = listener;
        slot.compare_exchange_strong (expected, nullptr);
    }
}

template <typename Call>
void WymHostListeners::forEach (Call&& call)
{
    for (auto& slot : listeners)
        if (auto* listener = slot.load())
            call (*listener);
}

void WymHostListeners::parameterChanged (int index, float normalised)
{
    forEach ([&] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChanged (&processor, index, normalised); });
}

void WymHostListeners::gesture (int index, bool starting)
{
    forEach ([&] (juce::AudioProcessorListener& l)
    {
        if (starting)
            l.audioProcessorParameterChangeGestureBegin (&processor, index);
        else
            l.audioProcessorParameterChangeGestureEnd (&processor, index);
    });
}

void WymHostListeners::processorChanged (const juce::AudioProcessorListener::ChangeDetails& details)
{
    forEach ([&] (juce::AudioProcessorListener& l) { l.audioProcessorChanged (&processor, details); });
}
