#include "processor/WymWakeUpThread.h"

#include "processor/WymWindowsHeaders.h"

#include <thread>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <semaphore.h>
#endif

// A counting semaphore whose post is safe on the audio thread (no lock, no
// allocation).
struct WymWakeUpThread::Semaphore
{
   #if JUCE_WINDOWS
    Semaphore() : handle (CreateSemaphoreW (nullptr, 0, 0x7fffffff, nullptr)) {}
    ~Semaphore() { CloseHandle (handle); }
    void post() noexcept { ReleaseSemaphore (handle, 1, nullptr); }
    void wait() noexcept { WaitForSingleObject (handle, INFINITE); }
    HANDLE handle;
   #else
    Semaphore() { sem_init (&semaphore, 0, 0); }
    ~Semaphore() { sem_destroy (&semaphore); }
    void post() noexcept { sem_post (&semaphore); }
    void wait() noexcept
    {
        while (sem_wait (&semaphore) != 0 && errno == EINTR) {}
    }
    sem_t semaphore;
   #endif
};

struct WymWakeUpThread::Thread
{
    std::thread thread;
};

WymWakeUpThread::WymWakeUpThread (std::function<void()> messageThreadWork)
    : work (std::move (messageThreadWork)), semaphore (std::make_unique<Semaphore>()), thread (std::make_unique<Thread>())
{
    thread->thread = std::thread ([this] { run(); });
}

WymWakeUpThread::~WymWakeUpThread()
{
    stop();
    cancelPendingUpdate();
}

void WymWakeUpThread::stop()
{
    if (stopping.exchange (true))
        return;

    semaphore->post();
    if (thread->thread.joinable())
        thread->thread.join();
}

void WymWakeUpThread::wake() noexcept
{
    if (stopping.load (std::memory_order_relaxed))
        return;

    if (! pending.exchange (true))
        semaphore->post();
}

void WymWakeUpThread::run()
{
    for (;;)
    {
        semaphore->wait();
        if (stopping.load())
            return;
        triggerAsyncUpdate();
    }
}

void WymWakeUpThread::handleAsyncUpdate()
{
    // Cleared first: a wake() while the work runs asks for another round.
    if (pending.exchange (false))
        work();
}
