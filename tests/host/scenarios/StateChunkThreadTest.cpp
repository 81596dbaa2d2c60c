// Saving and loading the state while patterns switch, as hosts do it from a
// worker thread: effGetChunk returns in bounded time even with a host that
// locks in its automation callback; every chunk saved while automation
// switches patterns holds one moment (the pattern named and the live values
// belong together, every snapshot whole) and reloads so; a restore is in
// place when effSetChunk returns and a host write made after it stays. Each
// also with the plug-in's message thread stalled by a busy host GUI thread.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <set>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

enum class MessageThread
{
    pumped,  // the plug-in's own message thread runs
    stalled  // a host GUI thread holds it and is busy
};

std::string messageThreadName (const ::testing::TestParamInfo<MessageThread>& info)
{
    return info.param == MessageThread::pumped ? "MessageThreadPumped" : "MessageThreadStalled";
}

void PrintTo (MessageThread m, std::ostream* os) { *os << (m == MessageThread::pumped ? "pumped" : "stalled"); }

//==============================================================================
// effGetChunk with a locking host while key control (notes 36..47 on the
// audio thread) and host automation of "pattern_snapshot" switch patterns.
// Either the host saves on a worker that holds its lock (as a host that
// keeps the audio callback out while it saves) and automates from a thread
// of its own, or it automates in the audio callback, under its lock, and
// saves without it.
struct GetChunkCase
{
    const char* name;
    bool workerHoldsTheHostLock;
};

void PrintTo (const GetChunkCase& c, std::ostream* os) { *os << c.name; }

class LockingHostGetChunkThreads : public ::testing::TestWithParam<GetChunkCase>
{
};

TEST_P (LockingHostGetChunkThreads, ReturnsInBoundedTimeWhileKeyControlAndAutomationSwitchPatterns)
{
    const bool workerLocks = GetParam().workerHoldsTheHostLock;
    HostOptions options;
    options.lockingHost = true;
    options.automateCost = 20us;
    PatternHost h ("effGetChunk with a locking host while patterns switch", options);
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0, { { ParameterIndices::midiInputIndex, 1.0f } }));

    std::mt19937 random (31);
    std::atomic<bool> switching { true };
    h.startAudio ([&] (AudioBlock& block)
    {
        if (! switching)
            return;
        if (block.index % 3 == 0)
            queueKeyControlNote (block, options.blockSize, 36 + static_cast<int> (random() % 12));
        if (! workerLocks && block.index % 4 == 1)
            block.setParameter (patternIndex, patternValue (static_cast<int> (random() % 12)), "setParameter pattern_snapshot");
    });

    std::thread automation;
    if (workerLocks)
        automation = std::thread ([&]
        {
            std::mt19937 lane (37);
            while (switching)
            {
                {
                    const CallWatchdog::Call call (h.watchdog, h.hostThread, "setParameter pattern_snapshot");
                    h.host.setParameter (patternIndex, patternValue (static_cast<int> (lane() % 12)));
                }
                std::this_thread::sleep_for (1ms);
            }
        });

    std::vector<std::chrono::nanoseconds> times;
    int damaged = 0;
    std::thread worker ([&]
    {
        const auto end = Clock::now() + 2000ms;
        while (Clock::now() < end)
        {
            const auto start = Clock::now();
            std::unique_lock<std::recursive_mutex> lock (h.hostLock, std::defer_lock);
            if (workerLocks)
            {
                const CallWatchdog::Call call (h.watchdog, h.workerThread, "taking the host lock");
                lock.lock();
            }
            const auto chunk = h.getChunk (h.workerThread);
            if (lock.owns_lock())
                lock.unlock();
            times.push_back (Clock::now() - start);
            if (! parseStateChunk (chunk))
                ++damaged;
            std::this_thread::sleep_for (3ms);
        }
    });
    worker.join();
    switching = false;
    if (automation.joinable())
        automation.join();
    h.stopAudio();

    const auto summary = DurationSummary::of (times);
    std::printf ("effGetChunk with a locking host while patterns switch: %s\n", summary.text().c_str());
    EXPECT_GE (summary.count, 3u);
    // Far above what a save takes (also in the sanitizer builds). A save
    // runs on the calling thread and waits for no other: the bound catches
    // one held up for a while by the audio thread, the pattern switches or
    // the message thread (a wait that never ends is the watchdog's).
    EXPECT_LT (summary.maxMs, 400.0) << "effGetChunk must return in bounded time: " << summary.text();
    EXPECT_EQ (damaged, 0) << "chunks that do not parse";
}

INSTANTIATE_TEST_SUITE_P (Host, LockingHostGetChunkThreads,
                          ::testing::Values (GetChunkCase { "WorkerHoldsTheHostLock", true },
                                             GetChunkCase { "AutomationInTheAudioCallback", false }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Every chunk saved (on a worker thread) while the audio thread's automation
// switches "pattern_snapshot" at random intervals of 1 to 150 ms.
class SavedWhilePatternsSwitchThreads : public ::testing::TestWithParam<MessageThread>
{
};

TEST_P (SavedWhilePatternsSwitchThreads, EveryChunkHoldsOneMomentAndReloadsWhole)
{
    PatternHost h ("saving while automation switches patterns");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0));
    // Every instance is made before a stall begins.
    PatternHost reload ("reloading the saved chunks");
    ASSERT_TRUE (reload.host.isLoaded()) << reload.host.loadError();

    const auto& set = PatternSet::get();
    std::optional<MessageThreadStall> stall;
    if (GetParam() == MessageThread::stalled)
        stall.emplace (h);

    std::mt19937 random (1729);
    auto nextSwitch = Clock::duration::zero();
    std::atomic<int> switches { 0 };
    h.startAudio ([&] (AudioBlock& block)
    {
        if (block.elapsed < nextSwitch)
            return;
        block.setParameter (patternIndex, patternValue (static_cast<int> (random() % 12)), "setParameter pattern_snapshot");
        ++switches;
        // Intervals of 1..150 ms, most of them short.
        const auto range = std::array<unsigned, 4> { 5, 5, 30, 150 }[random() % 4];
        const auto ms = 1 + random() % range;
        nextSwitch = block.elapsed + std::chrono::milliseconds (ms);
    });

    struct Inconsistent
    {
        int pattern;
        std::string faults;
    };
    std::vector<Inconsistent> inconsistent;
    // Consistent chunks to reload, each naming another pattern than the last.
    std::vector<std::vector<std::uint8_t>> kept;
    int saved = 0, damaged = 0, lastKeptPattern = -1;
    std::set<int> patternsSeen;

    std::thread worker ([&]
    {
        std::mt19937 pause (7);
        const auto end = Clock::now() + 2000ms;
        while (Clock::now() < end && saved < 400)
        {
            auto chunk = h.getChunk (h.workerThread);
            ++saved;
            const auto document = parseStateChunk (chunk);
            if (! document)
            {
                ++damaged;
                continue;
            }
            const int pattern = PatternSet::currentSnapshotOf (*document);
            patternsSeen.insert (pattern);
            if (auto faults = set.faults (*document); ! faults.empty())
                inconsistent.push_back ({ pattern, std::move (faults) });
            else if (pattern != lastKeptPattern && kept.size() < 24)
            {
                kept.push_back (std::move (chunk));
                lastKeptPattern = pattern;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (pause() % 3000));
        }
    });
    worker.join();
    h.stopAudio();
    stall.reset();

    std::printf ("%d chunks saved during %d automated switches, %zu naming %zu patterns kept for reloading\n", saved,
                 switches.load(), kept.size(), patternsSeen.size());
    EXPECT_GE (saved, 3);
    EXPECT_EQ (damaged, 0) << "chunks that do not parse";
    EXPECT_GE (switches.load(), 5);
    EXPECT_TRUE (inconsistent.empty()) << inconsistent.size() << " of " << saved << " chunks do not hold one moment; the first (naming snapshot "
                                       << inconsistent.front().pattern << "): " << inconsistent.front().faults;

    // Reloaded, each consistent chunk gives back its patterns whole, into the
    // instance that reloads them all and into fresh ones.
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
        const auto original = parseStateChunk (kept[k]);
        reload.setChunk (kept[k], reload.mainThread);
        const auto reloaded = reload.save (reload.mainThread);
        ASSERT_TRUE (reloaded);
        EXPECT_EQ (PatternSet::currentSnapshotOf (*reloaded), PatternSet::currentSnapshotOf (*original)) << "chunk " << k;
        EXPECT_EQ (set.faults (*reloaded), "") << "chunk " << k << " reloaded";
    }
    for (const std::size_t k : { std::size_t { 0 }, kept.size() / 2, kept.size() - 1 })
    {
        if (k >= kept.size())
            continue;
        PatternHost fresh ("reloading a saved chunk into a fresh instance");
        ASSERT_TRUE (fresh.host.isLoaded()) << fresh.host.loadError();
        fresh.setChunk (kept[k], fresh.mainThread);
        const auto reloaded = fresh.save (fresh.mainThread);
        ASSERT_TRUE (reloaded);
        EXPECT_EQ (PatternSet::currentSnapshotOf (*reloaded), PatternSet::currentSnapshotOf (*parseStateChunk (kept[k])));
        EXPECT_EQ (set.faults (*reloaded), "") << "chunk " << k << " reloaded into a fresh instance";
    }
}

INSTANTIATE_TEST_SUITE_P (Host, SavedWhilePatternsSwitchThreads,
                          ::testing::Values (MessageThread::pumped, MessageThread::stalled), messageThreadName);

//==============================================================================
// A restore on a worker thread is in place when effSetChunk returns, and a
// host write made after it stays (also once a stalled message thread runs
// again).
class RestoreThreads : public ::testing::TestWithParam<MessageThread>
{
};

TEST_P (RestoreThreads, InPlaceWhenSetChunkReturnsAndAHostWriteAfterItStays)
{
    constexpr int swing = ParameterIndices::globalSwingIndex;
    PatternHost h ("a restore on a worker thread");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (2));

    const auto& layout = DocumentLayout::get();
    const auto document = PatternSet::get().document (7, { { swing, 0.25f }, { ParameterIndices::globalTransposeIndex, 17.0f / 24.0f } });
    std::vector<float> restored (numParameters);
    for (int i = 0; i < numParameters; ++i)
        restored[static_cast<std::size_t> (i)] = static_cast<float> (document.number (layout.ids[static_cast<std::size_t> (i)]));

    std::optional<MessageThreadStall> stall;
    if (GetParam() == MessageThread::stalled)
        stall.emplace (h);
    h.startAudio (nullptr);

    int wrong = 0;
    std::string firstWrong;
    float swingAfterWrite = -1.0f;
    std::thread worker ([&]
    {
        h.setChunk (writeStateChunk (document), h.workerThread);
        for (int i = 0; i < numParameters; ++i)
            if (const auto v = h.host.getParameter (i); v != restored[static_cast<std::size_t> (i)] && wrong++ == 0)
                firstWrong = layout.ids[static_cast<std::size_t> (i)] + " is " + numberText (v) + " instead of "
                           + numberText (restored[static_cast<std::size_t> (i)]);

        const CallWatchdog::Call call (h.watchdog, h.workerThread, "setParameter global_swing");
        h.host.setParameter (swing, 0.75f);
        swingAfterWrite = h.host.getParameter (swing);
    });
    worker.join();

    EXPECT_EQ (wrong, 0) << wrong << " parameters are not yet restored when effSetChunk returns; the first: " << firstWrong;
    EXPECT_EQ (swingAfterWrite, 0.75f);

    // A stalled message thread runs again; nothing of the restore may land now.
    stall.reset();
    std::this_thread::sleep_for (500ms);
    EXPECT_EQ (h.host.getParameter (swing), 0.75f) << "the host's write after the restore was overwritten";
    EXPECT_EQ (patternOf (h.host.getParameter (patternIndex)), 7);
    h.stopAudio();

    const auto saved = h.save (h.mainThread);
    ASSERT_TRUE (saved);
    EXPECT_EQ (PatternSet::currentSnapshotOf (*saved), 7);
    EXPECT_EQ (PatternSet::get().faults (*saved), "");
}

INSTANTIATE_TEST_SUITE_P (Host, RestoreThreads, ::testing::Values (MessageThread::pumped, MessageThread::stalled),
                          messageThreadName);
} // namespace
