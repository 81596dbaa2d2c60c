/*
 * Drives one plug-in instance as a host would, registering its main calls with a watchdog under
 * the thread that makes them. The audio thread runs a hook and then a block, paced by a deadline.
 * Parameter reports from the plug-in return through automated(), which counts them and, for a
 * locking host, waits for the same lock the audio thread holds during a block. Around this stand
 * helpers that write a controller table, keep the message thread occupied, and measure heap use
 * and call durations.
 */
#include "host/scenarios/PatternScenario.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <set>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVANTA_SANITIZED_HEAP 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define ORVANTA_SANITIZED_HEAP 1
 #endif
#endif

#ifdef ORVANTA_SANITIZED_HEAP
 #include <sanitizer/allocator_interface.h>
#endif

#include "common/Percentile.h"
#include "common/TempHome.h"

namespace orvanta::host::scenario
{
namespace
{
using Clock = std::chrono::steady_clock;

#ifndef ORVANTA_SANITIZED_HEAP
// glibc reports the main arena only; with one arena for the whole process
// (set before any thread starts) that is every thread's heap.
[[maybe_unused]] const int oneArena = mallopt (M_ARENA_MAX, 1);
#endif

// Spins instead of sleeping, since a sleep could overshoot a cost of a few microseconds and would
// free the core.
void busyFor (std::chrono::microseconds time)
{
    if (time.count() <= 0)
        return;
    const auto end = Clock::now() + time;
    while (Clock::now() < end)
    {
    }
}
} // namespace

//==============================================================================
std::string LearnedControllers::tableFilePath()
{
    return orvanta::test::temporaryHome() + "/.config/Tarnwick/Orvanta.miditable";
}

// Overwrites any table already there. The pair global_swing and 20 becomes the attribute
// global_swing="20"; ids are written unescaped, so they must be valid XML attribute names.
LearnedControllers::LearnedControllers (const std::vector<std::pair<std::string, int>>& parameterIdAndController)
{
    const std::filesystem::path path (tableFilePath());
    std::filesystem::create_directories (path.parent_path());
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ORVANTA_MIDITABLE";
    for (const auto& [id, cc] : parameterIdAndController)
        file << " " << id << "=\"" << cc << "\"";
    file << "/>\r\n";
}

LearnedControllers::~LearnedControllers()
{
    // The error code overload reports a missing file without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove (tableFilePath(), ignored);
}

//==============================================================================
std::chrono::nanoseconds AudioBlock::setParameter (int parameter, float value, const char* what)
{
    const CallWatchdog::Call call (host.watchdog, host.audioThread, what);
    // The clock starts after the watchdog registration, so the result covers the plug-in call
    // alone.
    const auto start = Clock::now();
    host.host.setParameter (parameter, value);
    return std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - start);
}

void AudioBlock::queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    host.host.queueMidi (deltaFrames, b0, b1, b2);
}

PatternHost::PatternHost (const std::string& scenarioName, HostOptions hostOptions)
    : watchdog (scenarioName),
      options (hostOptions),
      mainThread (watchdog.addThread ("the main thread")),
      audioThread (watchdog.addThread ("the audio thread")),
      workerThread (watchdog.addThread ("the worker thread")),
      hostThread (watchdog.addThread ("the host thread")),
      guiThread (watchdog.addThread ("the host GUI thread")),
      instance (std::make_unique<VstTestHost>()),
      host (*instance)
{
    // Parameter values lie in 0 to 1, so -1 keeps the first report of an index from counting as a
    // repeat.
    for (auto& v : lastReported)
        v = -1.0f;
    watchdog.setStatusReport ([this]
    {
        std::ostringstream s;
        s << audioBlocks() << " audio blocks; " << totalReports() << " audioMasterAutomate reports; "
          << waitingForHostLock.load() << " plug-in thread(s) waiting for the host lock in audioMasterAutomate";
        return s.str();
    });

    if (! host.isLoaded())
        return;
    // Attached before prepare(), so reports made while preparing are counted as well.
    host.automationObserver = this;
    host.transport.playing = options.playing;
    host.prepare (44100.0, options.blockSize);
}

PatternHost::~PatternHost()
{
    // The audio thread must be gone before the instance is destroyed, and the observer is detached
    // first so that reports made during closing do not reach this object.
    stopAudio();
    if (instance->isLoaded())
        instance->automationObserver = nullptr;
    const CallWatchdog::Call call (watchdog, mainThread, "effClose");
    instance.reset();
}

::testing::AssertionResult PatternHost::loadPatterns (int current, const std::vector<std::pair<int, float>>& rootValues)
{
    setChunk (writeStateChunk (PatternSet::get().document (current, rootValues)), mainThread);

    std::string problem = "no chunk";
    // Saves the state repeatedly until it shows the full pattern set with the requested snapshot
    // current, because one save right after setChunk() may be too early. The last problem found is
    // kept for the failure message.
    const bool loaded = waitFor ([&]
    {
        const auto saved = save (mainThread);
        if (! saved)
            return false;
        problem = PatternSet::get().faults (*saved);
        if (problem.empty() && PatternSet::currentSnapshotOf (*saved) != current)
            problem = "the document names snapshot " + std::to_string (PatternSet::currentSnapshotOf (*saved));
        return problem.empty();
    }, std::chrono::milliseconds (3000));

    if (! loaded)
        return ::testing::AssertionFailure() << "the pattern set did not load: " << problem;
    return ::testing::AssertionSuccess();
}

std::vector<std::uint8_t> PatternHost::getChunk (int thread)
{
    const CallWatchdog::Call call (watchdog, thread, "effGetChunk");
    return host.getChunk();
}

void PatternHost::setChunk (const std::vector<std::uint8_t>& chunk, int thread)
{
    const CallWatchdog::Call call (watchdog, thread, "effSetChunk");
    host.setChunk (chunk);
}

void PatternHost::startAudio (std::function<void (AudioBlock&)> beforeEachBlock)
{
    stopAudio();
    // Must follow stopAudio(), which sets the flag, and precede the thread, whose loop would
    // otherwise end at once.
    stopRequested = false;
    audio = std::thread ([this, hook = std::move (beforeEachBlock)]
    {
        AudioBlock block (*this);
        const auto start = Clock::now();
        auto next = start;
        for (int b = 0; ! stopRequested; ++b)
        {
            {
                // Held through the hook and the block but released before the sleep, so reporting
                // threads can get in between blocks. It is recursive because a report made from
                // inside the block locks it again on this thread.
                std::unique_lock<std::recursive_mutex> lock (hostLock, std::defer_lock);
                if (options.lockingHost)
                {
                    const CallWatchdog::Call call (watchdog, audioThread, "taking the host lock");
                    lock.lock();
                }
                block.index = b;
                block.elapsed = Clock::now() - start;
                if (hook)
                    hook (block);
                const CallWatchdog::Call call (watchdog, audioThread, "processReplacing");
                host.process (options.blockSize);
            }
            ++blocks;

            // Deadlines advance from the previous deadline, so small delays do not add up. With a
            // deadline of 100 ms, waking at 115 keeps it and the next block starts at once; at 121
            // it moves to 121.
            next += options.blockPeriod;
            const auto now = Clock::now();
            if (next < now - std::chrono::milliseconds (20))
                next = now; // fell behind (a slow sanitizer build): no catching up in a burst
            std::this_thread::sleep_until (next);
        }
    });
}

// Harmless when no audio runs. It must not be called from the block hook, where the thread would
// join itself.
void PatternHost::stopAudio()
{
    stopRequested = true;
    if (audio.joinable())
        audio.join();
}

void PatternHost::automated (int index, float value)
{
    if (index >= 0 && index < numParameters)
    {
        const auto i = static_cast<std::size_t> (index);
        ++reportCounts[i];
        // The exchange reads and replaces the value in one step, so concurrent reports each
        // compare with their direct predecessor. Reports of 0.5, 0.5 and 0.7 give one repeat.
        if (lastReported[i].exchange (value) == value)
            ++repeatCounts[i];
    }
    ++allReports;

    if (options.lockingHost)
    {
        // Raised before blocking, so a status report during a hang shows how many threads are
        // stuck here.
        ++waitingForHostLock;
        const std::lock_guard<std::recursive_mutex> lock (hostLock);
        --waitingForHostLock;
        // The cost is spent with the lock held, which delays the audio thread's next block too.
        busyFor (options.automateCost);
        return;
    }
    busyFor (options.automateCost);
}

bool PatternHost::waitFor (const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    for (;;)
    {
        // Tested before the time limit, so the condition runs at least once, and once more after
        // the last sleep even if the limit has passed.
        if (condition())
            return true;
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

//==============================================================================
MessageThreadStall::MessageThreadStall (PatternHost& host) : owner (host)
{
    thread = std::thread ([this]
    {
        {
            const CallWatchdog::Call call (owner.watchdog, owner.guiThread, "effEditGetRect (taking the message thread over)");
            int width = 0, height = 0;
            owner.host.getEditorRect (width, height);
        }
        std::unique_lock<std::mutex> lock (mutex);
        stalled = true;
        changed.notify_all();
        // The predicate covers spurious wakeups and a release that came before the wait began.
        changed.wait (lock, [this] { return released; });
        lock.unlock();

        const CallWatchdog::Call call (owner.watchdog, owner.guiThread, "effEditClose (giving the message thread back)");
        owner.host.closeEditor();
    });

    // The constructor returns only once the editor call is done, so the stall is in force for
    // whatever the caller does next.
    std::unique_lock<std::mutex> lock (mutex);
    changed.wait (lock, [this] { return stalled; });
}

MessageThreadStall::~MessageThreadStall()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Set under the mutex, so the notification cannot slip between the waiting thread's check
        // and its sleep.
        released = true;
    }
    changed.notify_all();
    // Waits for the editor to close, so the PatternHost must outlive this object.
    thread.join();
}

//==============================================================================
std::size_t heapInUse()
{
   #ifdef ORVANTA_SANITIZED_HEAP
    return __sanitizer_get_current_allocated_bytes();
   #else
    const auto info = mallinfo2();
    // uordblks leaves out blocks that glibc maps directly, usually the large ones; hblkhd adds
    // them.
    return info.uordblks + info.hblkhd;
   #endif
}

//==============================================================================
DurationSummary DurationSummary::of (std::vector<std::chrono::nanoseconds> durations)
{
    DurationSummary s;
    s.count = durations.size();
    if (durations.empty())
        return s;
    // Sorting puts the maximum last. Nanoseconds are divided by 1.0e6, so 2,500,000 ns reads as
    // 2.5 ms.
    std::sort (durations.begin(), durations.end());
    const auto at = [&] (double q) { return static_cast<double> (orvanta::test::percentile (durations, q).count()) / 1.0e6; };
    s.p50Ms = at (0.5);
    s.p99Ms = at (0.99);
    s.maxMs = static_cast<double> (durations.back().count()) / 1.0e6;
    return s;
}

std::string DurationSummary::text() const
{
    char buffer[160];
    std::snprintf (buffer, sizeof (buffer), "%zu calls: p50 %.3f ms, p99 %.3f ms, max %.3f ms", count, p50Ms, p99Ms, maxMs);
    return buffer;
}
} // namespace orvanta::host::scenario
