/*
 * Runs a function on the message thread while another thread waits for it up to a timeout.
 * callAndWait posts a JobMessage and sleeps; messageCallback runs the work and wakes it. One mutex
 * guards the job states, the open flag and the running count, which shutdown uses to wait for work
 * in progress.
 */
#include "processor/WymMessageThreadHandOver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct WymMessageThreadHandOver::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int running = 0;
};

struct WymMessageThreadHandOver::Job
{
    enum class State { queued, running, done, dropped };

    std::function<void()> work;
    State state = State::queued;
};

struct WymMessageThreadHandOver::JobMessage : public juce::CallbackMessage
{
    JobMessage (std::shared_ptr<Shared> s, std::shared_ptr<Job> j)
        : shared (std::move (s)), job (std::move (j)) {}

    void messageCallback() override
    {
        {
            const std::lock_guard<std::mutex> lock (shared->mutex);
            if (! shared->open || job->state != Job::State::queued)
                return;
            job->state = Job::State::running;
            ++shared->running;
        }

        // Runs with the mutex released, so the caller's timeout can expire and shutdown can close
        // the hand-over meanwhile.
        job->work();

        {
            const std::lock_guard<std::mutex> lock (shared->mutex);
            job->state = Job::State::done;
            job->work = nullptr;
            --shared->running;
        }
        shared->changed.notify_all();
    }

    // Shared ownership lets a message still in the queue outlive both the hand-over object and the
    // waiting caller.
    std::shared_ptr<Shared> shared;
    std::shared_ptr<Job> job;
};

WymMessageThreadHandOver::WymMessageThreadHandOver()
    : shared (std::make_shared<Shared>())
{
}

WymMessageThreadHandOver::~WymMessageThreadHandOver()
{
    shutdown();
}

bool WymMessageThreadHandOver::isMessageThreadContext()
{
    return juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || juce::MessageManager::existsAndIsLockedByCurrentThread();
}

bool WymMessageThreadHandOver::callAndWait (std::function<void()> work, int timeoutMs, WhenLate whenLate)
{
    // Waiting on the message thread would block the very thread that has to run the work.
    jassert (! isMessageThreadContext());

    auto job = std::make_shared<Job>();
    job->work = std::move (work);

    {
        const std::lock_guard<std::mutex> lock (shared->mutex);
        if (! shared->open)
            return false;
    }

    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || ! (new JobMessage (shared, job))->post())
        return false;

    std::unique_lock<std::mutex> lock (shared->mutex);
    const auto finished = [&] { return job->state == Job::State::done || ! shared->open; };

    shared->changed.wait_for (lock, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), finished);

    if (job->state == Job::State::done)
        return true;

    // With drop, false means the work never runs. Otherwise a late job stays queued or running
    // after the return, so whatever it captured must outlive this call.
    if (whenLate == WhenLate::drop)
    {
        if (job->state == Job::State::queued)
        {
            job->state = Job::State::dropped;
            return false;
        }

        // Running: it may be using the caller's data, so see it to its end.
        shared->changed.wait (lock, [&] { return job->state == Job::State::done; });
        // Reached even past the timeout, so the call can last longer than timeoutMs.
        return true;
    }

    return false;
}

void WymMessageThreadHandOver::shutdown()
{
    std::unique_lock<std::mutex> lock (shared->mutex);
    shared->open = false;
    shared->changed.notify_all();

    // On the message thread, running work can only be further up this same call stack, so waiting
    // for it would never end.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        shared->changed.wait (lock, [this] { return shared->running == 0; });
}
