// A restore that holds the state beyond the wait limit (its thread not run
// by the system): a save meanwhile gives the last whole state, a second
// restore gives up and changes nothing; neither goes ahead half-guarded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "StateTestSupport.h"
#include "common/Watchdog.h"

using namespace orvanta::test;

namespace
{
// A processor whose restore stops inside the guard until released.
class HeldRestoreProcessor : public OrvantaAudioProcessor
{
public:
    void holdNextRestore() { holding = true; }

    void release()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        holding = false;
        changed.notify_all();
    }

    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (5), [this] { return held; });
    }

protected:
    void restoreStarting() override
    {
        OrvantaAudioProcessor::restoreStarting();
        std::unique_lock<std::mutex> lock (mutex);
        if (! holding)
            return;
        held = true;
        changed.notify_all();
        changed.wait_for (lock, std::chrono::seconds (10), [this] { return ! holding; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, held = false;
};

Bytes randomChunk (std::int64_t seed)
{
    OrvantaAudioProcessor source;
    juce::Random random (seed);
    randomiseEverything (source, random);
    return chunkOf (source);
}
} // namespace

TEST (StateGuardThreads, WaitsThatRunOutGiveTheLastWholeStateAndChangeNothing)
{
    const auto first = randomChunk (1), held = randomChunk (2), refused = randomChunk (3);
    HeldRestoreProcessor p;
    restoreChunk (p, first);
    const auto before = chunkOf (p);

    p.holdNextRestore();
    std::thread restorer ([&]
    {
        const Watchdog dog ("the held restore", std::chrono::seconds (20));
        restoreChunk (p, held);
    });
    ASSERT_TRUE (p.waitUntilHeld());

    {
        const Watchdog dog ("a save and a restore while a restore is held", std::chrono::seconds (15));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (chunkOf (p), before) << "a save while the restore is held is the last whole state";
        restoreChunk (p, refused);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE (waited, std::chrono::milliseconds (2 * WymParamBase::captureWaitLimitMs));
    }

    p.release();
    restorer.join();

    // The held restore is whole; the refused one left nothing behind.
    OrvantaAudioProcessor expected;
    restoreChunk (expected, first);
    restoreChunk (expected, held);
    EXPECT_EQ (chunkOf (p), chunkOf (expected));
}
