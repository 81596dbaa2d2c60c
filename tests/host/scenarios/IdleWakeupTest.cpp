// An idle instance (loaded and processed, no editor, no MIDI) makes no
// periodic wake-ups of its own: over a second, ten of them wake the
// process's threads no more often than ten empty JUCE MIDI effects do.
//
// Wake-ups are counted, not timed: the voluntary context switches of every
// thread of the process (/proc/self/task/*/status), except the host's own
// threads and the framework's plug-in message thread, whose loop polls
// every millisecond in any JUCE plug-in on Linux. That thread carries no
// name (the framework's name for it is too long for the system), so it is
// found by what effEditIdle does: the framework stops it, runs the messages
// on the host's thread and starts it again, as a new thread. The framework's
// timer thread, once started, also looks at its timers ten times a second;
// the margin allows that and nothing periodic beyond it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "common/Watchdog.h"
#include "host/VstTestHost.h"

using namespace orvanta::host;
using namespace std::chrono_literals;

namespace
{
struct ThreadWakeUps
{
    std::string name;
    long wakeUps = 0;
};

long currentThreadId() { return static_cast<long> (syscall (SYS_gettid)); }

std::map<long, ThreadWakeUps> readWakeUps()
{
    std::map<long, ThreadWakeUps> threads;
    DIR* dir = opendir ("/proc/self/task");
    if (dir == nullptr)
        return threads;
    while (const auto* entry = readdir (dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream status (std::string ("/proc/self/task/") + entry->d_name + "/status");
        ThreadWakeUps t;
        std::string line;
        while (std::getline (status, line))
        {
            if (line.rfind ("Name:", 0) == 0)
                t.name = line.substr (line.find_first_not_of (" \t", 5));
            else if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                t.wakeUps = std::stol (line.substr (24));
        }
        threads[std::stol (entry->d_name)] = t;
    }
    closedir (dir);
    return threads;
}

// Wake-ups of the process's threads over a period, the host's threads and
// the framework's message thread left out.
struct WakeUpCount
{
    long total = 0;
    std::string byThread;
};

WakeUpCount countWakeUps (std::chrono::milliseconds period, const std::set<long>& leftOut)
{
    const auto before = readWakeUps();
    std::this_thread::sleep_for (period);
    const auto after = readWakeUps();

    WakeUpCount count;
    std::ostringstream text;
    for (const auto& [tid, t] : after)
    {
        if (leftOut.count (tid) > 0)
            continue;
        const auto found = before.find (tid);
        const long n = t.wakeUps - (found != before.end() ? found->second.wakeUps : 0);
        count.total += n;
        if (n > 0)
            text << t.name << " (" << tid << "): " << n << "; ";
    }
    count.byThread = text.str();
    return count;
}

// The framework's message thread of the library an instance comes from:
// effEditIdle stops it and starts it anew, as the one new unnamed thread.
long messageThreadOf (VstTestHost& instance)
{
    const auto unnamed = readWakeUps()[currentThreadId()].name;
    const auto before = readWakeUps();
    {
        // Gone again before the threads are read (it would be another new
        // unnamed thread).
        const orvanta::test::Watchdog watchdog ("effEditIdle");
        instance.idle();
    }
    std::vector<long> found;
    for (const auto& [tid, t] : readWakeUps())
        if (before.count (tid) == 0 && t.name == unnamed)
            found.push_back (tid);
    return found.size() == 1 ? found.front() : -1;
}

// Ten idle instances of a plug-in, processed by one host audio thread with
// the transport stopped; their wake-ups over a second once they settled.
WakeUpCount idleWakeUps (const std::string& pluginPath, std::chrono::milliseconds settle)
{
    std::vector<std::unique_ptr<VstTestHost>> instances;
    for (int i = 0; i < 10; ++i)
    {
        const orvanta::test::Watchdog watchdog ("opening an instance of " + pluginPath);
        instances.push_back (std::make_unique<VstTestHost> (pluginPath));
        if (! instances.back()->isLoaded())
        {
            ADD_FAILURE() << instances.back()->loadError();
            return {};
        }
        instances.back()->prepare (44100.0, 128);
    }

    std::atomic<bool> stop { false };
    std::atomic<long> audioThreadId { 0 };
    std::thread audio ([&]
    {
        pthread_setname_np (pthread_self(), "host audio");
        audioThreadId = currentThreadId();
        auto next = std::chrono::steady_clock::now();
        while (! stop)
        {
            for (auto& instance : instances)
                instance->process (128);
            next += 2900us;
            std::this_thread::sleep_until (next);
        }
    });

    std::this_thread::sleep_for (settle);
    const long messageThread = messageThreadOf (*instances.front());
    EXPECT_GT (messageThread, 0) << "the framework's message thread of " << pluginPath << " was not found";
    std::this_thread::sleep_for (100ms);
    const auto count = countWakeUps (1000ms, { currentThreadId(), audioThreadId.load(), messageThread });
    stop = true;
    audio.join();

    const orvanta::test::Watchdog watchdog ("closing ten idle instances");
    instances.clear();
    return count;
}

TEST (PluginIdle, TenIdleInstancesWakeNoMoreThanTenEmptyEffects)
{
   #ifndef ORVANTA_EMPTY_PLUGIN_PATH
    GTEST_SKIP() << "the empty plug-in is built with the plain build only";
   #else
    const auto empty = idleWakeUps (ORVANTA_EMPTY_PLUGIN_PATH, 300ms);
    // Past the one-shot end of the initial-load window (one second).
    const auto plugin = idleWakeUps (ORVANTA_PLUGIN_PATH, 1500ms);

    std::printf ("wake-ups in one second: ten empty effects %ld, ten instances %ld\n", empty.total, plugin.total);
    ::testing::Test::RecordProperty ("emptyWakeUps", static_cast<int> (empty.total));
    ::testing::Test::RecordProperty ("pluginWakeUps", static_cast<int> (plugin.total));
    EXPECT_LE (plugin.total, empty.total + 15) << "threads that woke: " << plugin.byThread
                                               << "\nwith the empty effects: " << empty.byThread;
   #endif
}
} // namespace
