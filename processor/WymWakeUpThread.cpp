#include "processor/WymWakeUpThread.h"

#include "processor/WymMessageThread.h"
#include "processor/WymWindowsHeaders.h"

#include <chrono>
#include <thread>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <semaphore.h>
#endif

namespace
{
using Clock = std::chrono::steady_clock;
} // namespace

// A counting semaphore whose post is safe on the audio thread (no lock, no
// allocation). isValid() is false when the system refused to make it; wait()
// is false when waiting failed (and would fail again).
struct WymWakeUpThread::Semaphore
{
   #if JUCE_WINDOWS
    Semaphore() : handle (CreateSemaphoreW (nullptr, 0, 0x7fffffff, nullptr)) {}
    ~Semaphore()
    {
        if (handle != nullptr)
            CloseHandle (handle);
    }
    bool isValid() const noexcept { return handle != nullptr; }
    void post() noexcept { ReleaseSemaphore (handle, 1, nullptr); }
    bool wait() noexcept { return WaitForSingleObject (handle, INFINITE) == WAIT_OBJECT_0; }
    HANDLE handle;
   #else
    Semaphore() : valid (sem_init (&semaphore, 0, 0) == 0) {}
    ~Semaphore()
    {
        if (valid)
            sem_destroy (&semaphore);
    }
    bool isValid() const noexcept { return valid; }
    void post() noexcept { sem_post (&semaphore); }
    bool wait() noexcept
    {
        for (;;)
        {
            if (sem_wait (&semaphore) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }
    sem_t semaphore;
    const bool valid;
   #endif
};

struct WymWakeUpThread::Shared
{
    Semaphore semaphore;
    std::atomic<bool> stopping { false };
    // Set by the thread as its last action in the plug-in's code.
    std::atomic<bool> finished { false };
    std::thread thread;
};

// Stands in for the thread when the semaphore failed: looks at the flag on
// the message thread now and then.
struct WymWakeUpThread::FallbackTimer : public juce::Timer
{
    explicit FallbackTimer (WymWakeUpThread& o) : owner (o) {}
    void timerCallback() override
    {
        if (owner.pending.load())
            owner.handleAsyncUpdate();
    }
    WymWakeUpThread& owner;
};

WymWakeUpThread::WymWakeUpThread (std::function<void()> messageThreadWork)
    : work (std::move (messageThreadWork)),
      shared (std::make_shared<Shared>()),
      fallbackTimer (std::make_unique<FallbackTimer> (*this))
{
    if (! shared->semaphore.isValid())
    {
        threadFailed = true;
        fallbackTimer->startTimer (50);
        return;
    }

    shared->thread = std::thread (run, std::ref (*this), shared);
}

WymWakeUpThread::~WymWakeUpThread()
{
    stop();
    cancelPendingUpdate();
    fallbackTimer.reset();
}

void WymWakeUpThread::stop()
{
    if (stopping.exchange (true))
        return;

    fallbackTimer->stopTimer();

    // The thread: woken, it sees the flag and ends. The processor stops it
    // when the host closes the plug-in (never while the library unloads),
    // and waits for it with a limit; a thread that has not left the
    // plug-in's code by then is left to end by itself (what it touches, it
    // shares).
    if (shared->thread.joinable())
    {
        shared->stopping = true;
        shared->semaphore.post();
        const auto deadline = Clock::now() + std::chrono::milliseconds (stopWaitLimitMs);
        while (! shared->finished.load() && Clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::microseconds (100));

        if (shared->finished.load())
            shared->thread.join();
        else
            shared->thread.detach();
    }

    // Work already running on the message thread ends before the owner goes
    // (sequentially consistent with handleAsyncUpdate: it counts itself in
    // and then reads the flag, this sets the flag and then reads the
    // count). The message thread never waits for itself.
    if (WymMessageThread::isMessageThreadContext())
        return;
    const auto deadline = Clock::now() + std::chrono::milliseconds (stopWaitLimitMs);
    while (forwardsRunning.load() > 0 && Clock::now() < deadline)
        std::this_thread::yield();
    jassert (forwardsRunning.load() == 0);
}

void WymWakeUpThread::wake() noexcept
{
    if (stopping.load (std::memory_order_relaxed))
        return;

    if (! pending.exchange (true) && ! threadFailed.load (std::memory_order_relaxed))
        shared->semaphore.post();
}

void WymWakeUpThread::run (WymWakeUpThread& owner, std::shared_ptr<Shared> state)
{
    for (;;)
    {
        if (! state->semaphore.wait())
        {
            // Waiting fails for good: no spinning, the timer takes over.
            if (! state->stopping.load())
            {
                owner.threadFailed = true;
                owner.fallbackTimer->startTimer (50);
            }
            break;
        }
        if (state->stopping.load())
            break;
        owner.triggerAsyncUpdate();
    }
    state->finished = true;
}

void WymWakeUpThread::handleAsyncUpdate()
{
    WymMessageThread::markMessageThread();

    ++forwardsRunning;
    // Cleared first: a wake() while the work runs asks for another round.
    if (! stopping.load() && pending.exchange (false))
        work();
    --forwardsRunning;
}
