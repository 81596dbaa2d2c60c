#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Runs work on the message thread on behalf of another (host) thread and
// waits a bounded time for it.
//
// The wait is bounded because a host may call in on a worker thread while
// its own message thread is blocked waiting for that worker; waiting without
// limit would then deadlock. Work that was not done in time either still
// runs as soon as the message thread gets to it, or is dropped, as the
// caller chooses. Never call from the audio thread (it posts a message).
class WymMessageThreadHandOver
{
public:
    WymMessageThreadHandOver();
    ~WymMessageThreadHandOver();

    enum class WhenLate
    {
        runLater, // the work still runs when the message thread gets to it
        drop      // the work is dropped unless it has started
    };

    // Posts work to the message thread and waits up to timeoutMs for it to
    // finish. True when it finished in time. With WhenLate::drop, work that
    // has already started when the time is up is waited for to its end (it
    // may use the caller's data), and the result is true.
    // Must not be called on the message thread or with the message manager
    // locked (the work could never start).
    bool callAndWait (std::function<void()> work, int timeoutMs, WhenLate whenLate);

    // True where message-thread objects may be used directly: on the message
    // thread, with the message manager locked, or when there is no message
    // manager at all (nothing to hand over to).
    static bool isMessageThreadContext();

    // From now on no work runs; waits for work that is running on the message
    // thread (unless called there). Called by the destructor.
    void shutdown();

private:
    struct Shared;
    struct Job;
    struct JobMessage;
    std::shared_ptr<Shared> shared;

    JUCE_DECLARE_NON_COPYABLE (WymMessageThreadHandOver)
};
