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

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

// Runs call under a watchdog.
template <typename Call>
void callWithWatchdog (const std::string& what, Call&& call)
{
    const Watchdog watchdog (what);
    call();
}
} // namespace orvanta::test
