// The plug-in's wake-up thread: wake-ups reach the message thread, and
// stopping it on another thread (as a host may close the plug-in without
// locking the message thread) waits for work already running there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/MessagePump.h"
#include "common/Watchdog.h"
#include "processor/WymWakeUpThread.h"

using orvanta::test::pumpMessagesUntil;

TEST (WakeUpThreadTest, EveryWakeReachesTheMessageThread)
{
    std::atomic<int> rounds { 0 };
    WymWakeUpThread wakeUp ([&] { ++rounds; });
    EXPECT_TRUE (wakeUp.isThreadRunning());

    for (int i = 1; i <= 20; ++i)
    {
        wakeUp.wake();
        wakeUp.wake(); // the second while the first is pending: one round
        ASSERT_TRUE (pumpMessagesUntil ([&] { return rounds.load() >= i; }, 5000)) << "wake-up " << i;
    }
    EXPECT_EQ (rounds.load(), 20);
}

TEST (WakeUpThreadTest, StoppingOnAnotherThreadWaitsForWorkRunningOnTheMessageThread)
{
    std::atomic<bool> workStarted { false }, workEnded { false }, endedBeforeStopReturned { false };
    std::atomic<bool> stopped { false };

    auto wakeUp = std::make_unique<WymWakeUpThread> ([&]
    {
        workStarted = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        workEnded = true;
    });
    wakeUp->wake();

    // The host closes the plug-in on a thread of its own while the message
    // thread (this one) runs the work.
    std::thread closer ([&]
    {
        const orvanta::test::Watchdog watchdog ("stopping the wake-up thread", std::chrono::milliseconds (15000));
        while (! workStarted)
            std::this_thread::yield();
        wakeUp->stop();
        endedBeforeStopReturned = workEnded.load();
        stopped = true;
    });

    const bool done = pumpMessagesUntil ([&] { return stopped.load(); }, 10000);
    closer.join();
    ASSERT_TRUE (done);
    EXPECT_TRUE (endedBeforeStopReturned) << "stop() returned while the work still ran on the message thread";

    wakeUp.reset();
}
