#pragma once

// What the scenario tests of pattern switches and state share: a host that
// drives one instance from several threads as real hosts do, with a watchdog
// over every call, and a set of patterns whose snapshots can be told apart
// in every saved document.
//
// Threads of a scenario:
//   audio thread   processReplacing, and the host's automation (setParameter)
//                  and MIDI between blocks; paced like a real audio callback
//   worker thread  effGetChunk / effSetChunk, as hosts save and load projects
//   host thread    other host writes (a GUI thread's automation lane)
//   message thread the plug-in's own (the framework runs one on Linux while no
//                  editor holds it), or taken over and stalled by a host GUI
//                  thread that made the editor and then keeps busy
//
// A locking host holds its lock through each audio block (with the
// automation it applies there) and takes the same lock in its
// audioMasterAutomate callback, as several hosts do.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/Watchdog.h"
#include "host/VstTestHost.h"
#include "host/support/PatternSet.h"
#include "host/support/StateDocument.h"
#include "processor/ParameterIndices.h"

namespace orvanta::host::scenario
{
using orvanta::test::CallWatchdog;

// A MIDI-learn table file in the temporary home's settings folder while it
// exists; instances made meanwhile load it. Removed again afterwards.
class LearnedControllers
{
public:
    explicit LearnedControllers (const std::vector<std::pair<std::string, int>>& parameterIdAndController);
    ~LearnedControllers();

    LearnedControllers (const LearnedControllers&) = delete;
    LearnedControllers& operator= (const LearnedControllers&) = delete;

    static std::string tableFilePath();
};

struct HostOptions
{
    bool lockingHost = false;
    std::chrono::microseconds automateCost { 0 };  // busy time of each audioMasterAutomate
    int blockSize = 128;
    std::chrono::microseconds blockPeriod { 1000 }; // pacing of the audio thread
    bool playing = true;
};

class PatternHost;

// What the audio thread's hook may do before a block: the host's automation
// and MIDI for it, each call watched.
class AudioBlock
{
public:
    int index = 0;                               // block number from 0
    std::chrono::steady_clock::duration elapsed; // since the audio thread started

    // setParameter on the audio thread; returns how long the call took.
    std::chrono::nanoseconds setParameter (int parameter, float value, const char* what);
    void queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

private:
    friend class PatternHost;
    explicit AudioBlock (PatternHost& h) : host (h) {}
    PatternHost& host;
};

// One instance under test, its host threads and its watchdog.
class PatternHost : public AutomationObserver
{
public:
    PatternHost (const std::string& scenarioName, HostOptions options = {});
    ~PatternHost() override;

    CallWatchdog watchdog;
    const HostOptions options;

    // Watched threads.
    const int mainThread, audioThread, workerThread, hostThread, guiThread;

private:
    std::unique_ptr<VstTestHost> instance; // closed under the watchdog

public:
    VstTestHost& host;

    // Loads the pattern set (snapshot current live, root values as given)
    // through effSetChunk on this thread, and checks that it is in place.
    ::testing::AssertionResult loadPatterns (int current, const std::vector<std::pair<int, float>>& rootValues = {});

    // effGetChunk / effSetChunk, watched as calls of the given thread.
    std::vector<std::uint8_t> getChunk (int thread);
    void setChunk (const std::vector<std::uint8_t>& chunk, int thread);
    std::optional<XmlElement> save (int thread) { return parseStateChunk (getChunk (thread)); }

    // The audio thread: before each block the hook runs (null: nothing),
    // with the host lock held by a locking host.
    void startAudio (std::function<void (AudioBlock&)> beforeEachBlock);
    void stopAudio();
    int audioBlocks() const noexcept { return blocks.load(); }

    // audioMasterAutomate reports so far; repeated: reports of the value
    // that the parameter's previous report carried.
    int reports (int index) const { return reportCounts[static_cast<std::size_t> (index)].load(); }
    int repeatedReports (int index) const { return repeatCounts[static_cast<std::size_t> (index)].load(); }
    int totalReports() const { return allReports.load(); }
    void automated (int index, float value) override;

    // Waits (at most limit) until condition holds; false when it never did.
    static bool waitFor (const std::function<bool()>& condition, std::chrono::milliseconds limit);

    // The locking host's lock (recursive, as hosts' locks are): held through
    // each audio block and taken in audioMasterAutomate.
    std::recursive_mutex hostLock;

private:
    friend class AudioBlock;
    std::array<std::atomic<int>, numParameters> reportCounts {}, repeatCounts {};
    std::array<std::atomic<float>, numParameters> lastReported {};
    std::atomic<int> allReports { 0 };
    std::atomic<int> waitingForHostLock { 0 };
    std::atomic<bool> stopRequested { false };
    std::atomic<int> blocks { 0 };
    std::thread audio;
};

// A host GUI thread that takes the plug-in's message thread over (it asks
// for the editor's size, so the framework makes the editor and hands its
// event loop to this thread) and then stays busy without pumping it, until
// the stall ends. Make every instance of the scenario before the stall.
class MessageThreadStall
{
public:
    explicit MessageThreadStall (PatternHost& host);
    ~MessageThreadStall();

    MessageThreadStall (const MessageThreadStall&) = delete;
    MessageThreadStall& operator= (const MessageThreadStall&) = delete;

private:
    PatternHost& owner;
    std::mutex mutex;
    std::condition_variable changed;
    bool stalled = false, released = false;
    std::thread thread;
};

// Bytes allocated and not freed, over every thread of the process.
std::size_t heapInUse();

// Durations summarised for a report line.
struct DurationSummary
{
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    std::size_t count = 0;
    static DurationSummary of (std::vector<std::chrono::nanoseconds> durations);
    std::string text() const;
};
} // namespace orvanta::host::scenario
