#include "processor/WymMessageThread.h"

#include <juce_events/juce_events.h>

bool WymMessageThread::isMessageThreadContext()
{
    return juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || juce::MessageManager::existsAndIsLockedByCurrentThread();
}
