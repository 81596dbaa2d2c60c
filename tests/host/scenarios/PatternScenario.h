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
#include "host/support/StateDocument.h"
#include "processor/ParameterIndices.h"

namespace orvanta::host::scenario
{
using orvanta::test::CallWatchdog;

constexpr int numParameters = ParameterIndices::numParameters;
constexpr int numSnapshots = 12;
constexpr int patternIndex = ParameterIndices::patternSnapshotIndex;

// "pattern_snapshot" as the host writes it for snapshot k, and back.
inline float patternValue (int snapshot) { return static_cast<float> (snapshot) / 11.0f; }
inline int patternOf (double normalised) { return static_cast<int> (normalised * 11.0 + 0.5); }

// How the state document lays out the parameters, read once per process from
// a fresh instance's document: the IDs by index (the root's attributes after
// "pluginVersion" and "presetName" are the parameters in index order) and the
// parameters each engine's snapshots hold.
struct DocumentLayout
{
    struct Engine
    {
        std::string tag;            // "snapshot_acid", ...
        std::vector<int> indices;   // the parameters of one snap child, in index order
    };

    std::vector<std::string> ids;
    std::map<std::string, int> indexOf;
    std::vector<Engine> engines;
    XmlElement defaults;            // a fresh instance's document

    static const DocumentLayout& get();
    static std::string snapTag (int snapshot) { return "snap" + std::to_string (snapshot + 1); }
};

// The value a parameter holds after the host set it to a normalised value
// (snapped to the parameter's steps), learned from a scratch instance.
std::vector<float> heldValues (const std::vector<std::pair<int, float>>& writes);

// Twelve patterns per engine in which every parameter of every snapshot has
// a value of its own, and three parameters per engine (the signature) differ
// in every snapshot, so that a document tells which snapshot each set of
// values belongs to.
class PatternSet
{
public:
    static const PatternSet& get();

    // The value parameter index holds in snapshot k (as the parameter holds it).
    float value (int index, int snapshot) const;
    const std::vector<int>& signatureIndices() const noexcept { return signature; }

    // Expected values that differ from the set (a host write), and
    // parameters whose value no longer matters (written at random).
    struct Changes
    {
        std::map<std::pair<int, int>, float> values; // (index, snapshot) -> value
        std::vector<int> ignored;
    };

    // A document with these patterns, snapshot current live, and other root
    // values as given (index, normalised).
    XmlElement document (int current, const std::vector<std::pair<int, float>>& rootValues = {}) const;

    // What is wrong with a document (empty when nothing): the live values
    // must be the values of the snapshot that "pattern_snapshot" names, and
    // every snap child of every engine must hold its own snapshot whole.
    std::string faults (const XmlElement& document, const Changes& changes = {}) const;

    // The snapshot a document's "pattern_snapshot" names (-1 when missing).
    static int currentSnapshotOf (const XmlElement& document);

private:
    PatternSet();
    std::vector<std::array<float, numSnapshots>> values; // by index (engine parameters only)
    std::vector<bool> isEngineParameter;
    std::vector<int> signature;
};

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

// Durations summarised for a report line.
struct DurationSummary
{
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    std::size_t count = 0;
    static DurationSummary of (std::vector<std::chrono::nanoseconds> durations);
    std::string text() const;
};
} // namespace orvanta::host::scenario
