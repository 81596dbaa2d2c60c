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
//
// Stopping (stop(), the destructor; the processor does it when the host
// closes the plug-in, never at library unload) ends the thread and waits for
// work already running on the message thread: a host may close the plug-in
// on another thread without locking the message thread (the framework's
// Windows wrapper does). Should the system refuse the semaphore, or a wait
// on it fail, the thread ends (it never spins) and a message-thread timer
// picks the flag up instead.
class WymWakeUpThread : private juce::AsyncUpdater
{
public:
    explicit WymWakeUpThread (std::function<void()> messageThreadWork);
    ~WymWakeUpThread() override;

    // Any thread, also the audio thread: never blocks, never allocates.
    void wake() noexcept;

    // Stops the thread and waits for work running on the message thread
    // (the destructor does it too); wake() then does nothing. Not from
    // within the work itself.
    void stop();

    // False when the semaphore could not be made or failed: the timer
    // stands in for the thread.
    bool isThreadRunning() const noexcept { return ! threadFailed.load(); }

    // How long stop() waits for the thread and for work under way.
    static constexpr int stopWaitLimitMs = 10000;

private:
    void handleAsyncUpdate() override;
    struct Semaphore;
    struct Shared;
    struct FallbackTimer;

    // The thread's loop; it touches the owner only to forward a wake-up.
    static void run (WymWakeUpThread& owner, std::shared_ptr<Shared> shared);

    std::function<void()> work;
    std::atomic<bool> pending { false };
    std::atomic<bool> stopping { false };
    std::atomic<bool> threadFailed { false };
    // Message-thread rounds of work under way (0 or 1).
    std::atomic<int> forwardsRunning { 0 };
    // What the thread shares with the owner (kept alive by both).
    std::shared_ptr<Shared> shared;
    std::unique_ptr<FallbackTimer> fallbackTimer;

    JUCE_DECLARE_NON_COPYABLE (WymWakeUpThread)
};
