// The gate that keeps a restore one step against other threads' writes:
// writes that begin while it is closed land after the restore, in the order
// they came, from several threads at once; a write under way when it closes
// ends first; the closing thread's own writes go through; beyond the queue's
// room a write lands at once rather than being lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "common/Watchdog.h"
#include "processor/WymRestoreGate.h"

namespace
{
using Write = WymRestoreGate::Write;

Write writeOf (int thread, int n)
{
    Write w;
    w.index = static_cast<std::int16_t> (thread);
    w.bits = static_cast<std::uint64_t> (n);
    return w;
}
} // namespace

TEST (RestoreGateThreads, WritesOfOtherThreadsWhileClosedLandAfterwardsInTheirOrder)
{
    const orvanta::test::Watchdog watchdog ("the restore gate's writers");
    auto gate = std::make_unique<WymRestoreGate>();
    constexpr int threads = 4, writesEach = 500;

    for (int round = 0; round < 3; ++round)
    {
        gate->close();

        // The closing thread's own writes go through.
        {
            WymRestoreGate::Pass pass (*gate);
            EXPECT_FALSE (pass.queued (writeOf (99, 0)));
        }

        std::vector<std::thread> writers;
        std::atomic<int> notQueued { 0 };
        for (int t = 0; t < threads; ++t)
            writers.emplace_back ([&, t]
            {
                for (int n = 0; n < writesEach; ++n)
                {
                    WymRestoreGate::Pass pass (*gate);
                    if (! pass.queued (writeOf (t, n)))
                        ++notQueued;
                }
            });
        for (auto& w : writers)
            w.join();
        EXPECT_EQ (notQueued.load(), 0);

        std::vector<int> next (threads, 0);
        int landed = 0, outOfOrder = 0;
        gate->open ([&] (const Write& w)
        {
            ++landed;
            auto& expected = next[static_cast<std::size_t> (w.index)];
            if (static_cast<int> (w.bits) != expected)
                ++outOfOrder;
            expected = static_cast<int> (w.bits) + 1;
        });
        EXPECT_EQ (landed, threads * writesEach) << "round " << round;
        EXPECT_EQ (outOfOrder, 0) << "writes of one thread landed out of their order, round " << round;

        // Open again: writes go through.
        WymRestoreGate::Pass pass (*gate);
        EXPECT_FALSE (pass.queued (writeOf (0, 0)));
    }
}

TEST (RestoreGateThreads, ClosingWaitsForAWriteUnderWayAndAFullQueueLetsWritesThrough)
{
    const orvanta::test::Watchdog watchdog ("closing the restore gate");
    auto gate = std::make_unique<WymRestoreGate>();

    // A write that began while the gate was open ends before close returns.
    std::atomic<bool> passBegun { false }, passEnded { false };
    std::thread writer ([&]
    {
        WymRestoreGate::Pass pass (*gate);
        passBegun = true;
        EXPECT_FALSE (pass.queued (writeOf (1, 1)));
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        passEnded = true;
    });
    while (! passBegun)
        std::this_thread::yield();
    gate->close();
    EXPECT_TRUE (passEnded.load()) << "the gate closed while a write was under way";
    writer.join();

    // Beyond the queue's room, writes land at once.
    int queued = 0, through = 0;
    std::thread filler ([&]
    {
        for (std::uint32_t n = 0; n < WymRestoreGate::capacity + 10; ++n)
        {
            WymRestoreGate::Pass pass (*gate);
            (pass.queued (writeOf (2, static_cast<int> (n))) ? queued : through)++;
        }
    });
    filler.join();
    EXPECT_EQ (queued, static_cast<int> (WymRestoreGate::capacity));
    EXPECT_EQ (through, 10);

    int landed = 0;
    gate->open ([&] (const Write&) { ++landed; });
    EXPECT_EQ (landed, static_cast<int> (WymRestoreGate::capacity));
}
