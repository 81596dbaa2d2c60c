#include "processor/WymMessageThread.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace
{
// Per thread: set once the thread has run an audio block.
thread_local bool runsAudio = false;
// The thread last found to be the message thread.
std::atomic<std::thread::id> knownMessageThread {};
} // namespace

bool WymMessageThread::isMessageThreadContext()
{
    if (runsAudio)
        return false;

    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return true;

    if (! manager->isThisTheMessageThread())
        return false;

    knownMessageThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
}

void WymMessageThread::markAudioThread() noexcept
{
    if (! runsAudio && knownMessageThread.load (std::memory_order_relaxed) != std::this_thread::get_id())
        runsAudio = true;
}

void WymMessageThread::markMessageThread() noexcept
{
    runsAudio = false;
    knownMessageThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
}
