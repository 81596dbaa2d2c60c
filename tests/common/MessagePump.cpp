#include "common/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatch step (its platform messaging code); the
// timed dispatch loop is not compiled in plug-in builds.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvanta::test
{
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return condition();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}

void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}

int deliverQueuedMessages (int maxMessages)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
    int dispatched = 0;
    while (dispatched < maxMessages && juce::dispatchNextMessageOnSystemQueue (true))
        ++dispatched;
    return dispatched;
}
} // namespace orvanta::test
