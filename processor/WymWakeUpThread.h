#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

// Gets work onto the message thread for threads that must not post messages
// themselves (the audio thread): wake() only raises a flag and, the first
// time, posts a semaphore; a thread of the plug-in's own waits on it and
// forwards the wake-up to the message thread, where the work runs. Nothing
// runs, and nothing is woken, while there is nothing to do.
class WymWakeUpThread : private juce::AsyncUpdater
{
public:
    explicit WymWakeUpThread (std::function<void()> messageThreadWork);
    ~WymWakeUpThread() override;

    // Any thread, also the audio thread: never blocks, never allocates.
    void wake() noexcept;

    // Stops the thread (the destructor does it too); wake() then does nothing.
    void stop();

private:
    void handleAsyncUpdate() override;
    void run();

    struct Semaphore;

    std::function<void()> work;
    std::atomic<bool> pending { false };
    std::atomic<bool> stopping { false };
    std::unique_ptr<Semaphore> semaphore;
    struct Thread;
    std::unique_ptr<Thread> thread;

    JUCE_DECLARE_NON_COPYABLE (WymWakeUpThread)
};
