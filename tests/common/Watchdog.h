#pragma once

// A watchdog for calls that could hang. A stuck call can neither be stopped
// nor joined, so when the guarded scope is not left in time the watchdog
// names the call and aborts the whole process: the test run fails within
// seconds instead of stalling until the CI's own time limit.
//
//     {
//         orvanta::test::Watchdog watchdog ("setStateInformation");
//         processor.setStateInformation (data, size);
//     }
//
// Header only, so that the host tests (which link no test support library)
// can use it too.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orvanta::test
{
class Watchdog
{
public:
    // Generous for sanitizer builds on a loaded machine; the guarded calls
    // take milliseconds.
    static constexpr std::chrono::milliseconds defaultLimit { 5000 };

    explicit Watchdog (std::string what, std::chrono::milliseconds limit = defaultLimit)
        : thread ([this, name = std::move (what), limit]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (! doneCondition.wait_for (lock, limit, [this] { return done; }))
                      {
                          std::fprintf (stderr, "\nWATCHDOG: %s did not return within %lld ms; aborting\n",
                                        name.c_str(), static_cast<long long> (limit.count()));
                          std::fflush (stderr);
                          std::abort();
                      }
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        doneCondition.notify_one();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable doneCondition;
    bool done = false;
    std::thread thread; // last: starts once the members above exist
};

// A watchdog for scenarios in which several threads call in at once (a
// host's audio thread, a worker saving the state, ...): each thread announces
// every call it makes, and when one call does not return in time the
// watchdog names the scenario, that call and every other call still under
// way, adds the scenario's own status line, and aborts the process. A
// deadlock of two threads thus ends with both calls named.
//
//     CallWatchdog watchdog ("saving while switching");
//     const int audio = watchdog.addThread ("audio thread");
//     ... on the audio thread:
//     {
//         const CallWatchdog::Call call (watchdog, audio, "processReplacing");
//         host.process (128);
//     }
class CallWatchdog
{
    struct Slot
    {
        std::atomic<const char*> threadName { "" };
        std::atomic<const char*> what { nullptr };
        std::atomic<long long> since { 0 };
    };

public:
    static constexpr int maxThreads = 8;

    explicit CallWatchdog (std::string scenarioName, std::chrono::milliseconds callLimit = Watchdog::defaultLimit)
        : scenario (std::move (scenarioName)), limit (callLimit), thread ([this] { watch(); })
    {
    }

    ~CallWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        doneCondition.notify_one();
        thread.join();
    }

    CallWatchdog (const CallWatchdog&) = delete;
    CallWatchdog& operator= (const CallWatchdog&) = delete;

    // A watched thread (name: a string literal or one that outlives the
    // watchdog); returns its number for Call.
    int addThread (const char* name)
    {
        const int n = numThreads.fetch_add (1);
        if (n >= maxThreads)
        {
            std::fprintf (stderr, "CallWatchdog: more than %d threads\n", maxThreads);
            std::abort();
        }
        slots[static_cast<std::size_t> (n)].threadName = name;
        return n;
    }

    // A line of the scenario's own state printed when the watchdog fires
    // (called on the watchdog's thread).
    void setStatusReport (std::function<std::string()> report)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        statusReport = std::move (report);
    }

    // One call of a watched thread, from construction to destruction. what
    // must stay valid until the call ends (a string literal).
    class Call
    {
    public:
        Call (CallWatchdog& w, int threadNumber, const char* what) : slot (w.slots[static_cast<std::size_t> (threadNumber)])
        {
            slot.since.store (now(), std::memory_order_relaxed);
            slot.what.store (what, std::memory_order_release);
        }

        ~Call() { slot.what.store (nullptr, std::memory_order_release); }

        Call (const Call&) = delete;
        Call& operator= (const Call&) = delete;

    private:
        Slot& slot;
    };

private:
    static long long now() noexcept
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! doneCondition.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; }))
        {
            const auto t = now();
            for (int n = 0; n < numThreads.load(); ++n)
            {
                const auto& s = slots[static_cast<std::size_t> (n)];
                const char* what = s.what.load (std::memory_order_acquire);
                if (what != nullptr && t - s.since.load (std::memory_order_relaxed) > limit.count())
                    fire (n);
            }
        }
    }

    // Called with mutex held.
    [[noreturn]] void fire (int stuck)
    {
        const auto t = now();
        const auto& s = slots[static_cast<std::size_t> (stuck)];
        std::fprintf (stderr, "\nWATCHDOG: %s: %s did not return from %s within %lld ms; aborting\n", scenario.c_str(),
                      s.threadName.load(), s.what.load(), static_cast<long long> (limit.count()));
        for (int n = 0; n < numThreads.load(); ++n)
        {
            const auto& other = slots[static_cast<std::size_t> (n)];
            const char* what = other.what.load();
            if (n != stuck && what != nullptr)
                std::fprintf (stderr, "WATCHDOG:   meanwhile %s has been in %s for %lld ms\n", other.threadName.load(), what,
                              t - other.since.load());
        }
        if (statusReport)
            std::fprintf (stderr, "WATCHDOG:   %s\n", statusReport().c_str());
        std::fflush (stderr);
        std::abort();
    }

    const std::string scenario;
    const std::chrono::milliseconds limit;
    std::array<Slot, maxThreads> slots;
    std::atomic<int> numThreads { 0 };
    std::function<std::string()> statusReport;
    std::mutex mutex;
    std::condition_variable doneCondition;
    bool done = false;
    std::thread thread; // last: starts once the members above exist
};

// Runs call under a watchdog.
template <typename Call>
void callWithWatchdog (const std::string& what, Call&& call)
{
    const Watchdog watchdog (what);
    call();
}
} // namespace orvanta::test
