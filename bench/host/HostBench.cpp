// Benchmarks through the VST2 entry point, as a host sees the plug-in: the
// built plug-in and an empty JUCE MIDI effect of the same kind
// (tests/host/empty) are loaded side by side by the test host and measured
// in the same run.
//
//   BM_Instantiate           VSTPluginMain + effOpen + effClose; resident:1
//                            keeps another instance of the same plug-in open
//                            (a project with several), resident:0 starts and
//                            ends the framework each time. Target: within 2x
//                            the empty effect.
//   BM_GetChunk, BM_SetChunk the default document (about 126 KB) from the
//                            host's thread; patterns:1 a document in which
//                            every value of every snapshot differs
//                            (host/support/PatternSet.h), alternating:1
//                            restores it and the default by turns. Empty:
//                            the empty effect's chunk (none) and the same
//                            document handed to it. Target: 2 ms.
//   BM_PatternAutomation...  the audio thread's setParameter of
//                            "pattern_snapshot" while patterns (each snapshot
//                            different) switch, with an automation callback
//                            that costs 20 us; counters p50_us, p99_us,
//                            max_us and the reports per block. Target: p99 <
//                            100 us.
//   BM_IdleCost              ten loaded instances doing nothing (processing:1
//                            with the host's audio thread running, transport
//                            stopped): CPU time of the whole process over
//                            three seconds, in percent of a core. Target:
//                            within 1 % of ten empty effects.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Percentile.h"
#include "host/VstTestHost.h"
#include "host/support/PatternSet.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;
using Clock = std::chrono::steady_clock;

namespace
{
const std::string pluginPath = ORVANTA_PLUGIN_PATH;
const std::string emptyPath = ORVANTA_EMPTY_PLUGIN_PATH;

std::unique_ptr<VstTestHost> open (const std::string& path, benchmark::State& state)
{
    auto host = std::make_unique<VstTestHost> (path);
    if (! host->isLoaded())
    {
        state.SkipWithError (host->loadError().c_str());
        return nullptr;
    }
    host->prepare (44100.0, 128);
    return host;
}

// A host whose automation callback costs some time of its own.
class CostlyAutomation : public AutomationObserver
{
public:
    explicit CostlyAutomation (std::chrono::microseconds c) : cost (c) {}

    void automated (int, float) override
    {
        ++reports;
        const auto end = Clock::now() + cost;
        while (Clock::now() < end)
        {
        }
    }

    std::atomic<long> reports { 0 };

private:
    const std::chrono::microseconds cost;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
}
} // namespace

//==============================================================================
static void BM_Instantiate (benchmark::State& state, const std::string& path)
{
    const bool resident = state.range (0) != 0;
    auto kept = open (path, state); // also loads the library once, outside the timing
    if (kept == nullptr)
        return;
    if (! resident)
        kept.reset();

    for (auto _ : state)
    {
        VstTestHost host (path);
        benchmark::DoNotOptimize (host.getEffect());
    }
}
BENCHMARK_CAPTURE (BM_Instantiate, Empty, emptyPath)->ArgName ("resident")->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Instantiate, Orvanta, pluginPath)->ArgName ("resident")->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);

//==============================================================================
// The empty effect keeps no state: its effGetChunk is the framework's call
// alone, and its effSetChunk takes the plug-in's own documents, as a host
// hands over whatever chunk a project stored.
static void BM_GetChunk (benchmark::State& state, const std::string& path)
{
    const bool patterns = state.range (0) != 0;
    auto host = open (path, state);
    if (host == nullptr)
        return;
    if (patterns)
        host->setChunk (writeStateChunk (PatternSet::get().document (0)));

    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const auto chunk = host->getChunk();
        bytes = chunk.size();
        benchmark::DoNotOptimize (chunk.data());
    }
    state.counters["bytes"] = static_cast<double> (bytes);
}
BENCHMARK_CAPTURE (BM_GetChunk, Empty, emptyPath)->ArgName ("patterns")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_GetChunk, Orvanta, pluginPath)->ArgName ("patterns")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

static void BM_SetChunk (benchmark::State& state, const std::string& path)
{
    const bool alternating = state.range (0) != 0;
    std::vector<std::uint8_t> defaultDocument;
    if (const auto plugin = open (pluginPath, state))
        defaultDocument = plugin->getChunk();
    else
        return;
    auto host = open (path, state);
    if (host == nullptr)
        return;
    const auto patterns = writeStateChunk (PatternSet::get().document (3));

    int k = 0;
    for (auto _ : state)
        host->setChunk (alternating && (k++ & 1) == 0 ? patterns : defaultDocument);
    state.counters["bytes"] = static_cast<double> (defaultDocument.size());
}
BENCHMARK_CAPTURE (BM_SetChunk, Empty, emptyPath)->ArgName ("alternating")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_SetChunk, Orvanta, pluginPath)->ArgName ("alternating")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

//==============================================================================
// One paced audio block per iteration (128 samples, 2.9 ms): the host writes
// "pattern_snapshot" (a new snapshot each time), every third block also
// brings a key-control note that switches patterns on the plug-in's side.
// The time measured is the setParameter call alone.
static void BM_PatternAutomationOnTheAudioThread (benchmark::State& state)
{
    auto host = open (pluginPath, state);
    if (host == nullptr)
        return;
    host->transport.playing = true;
    host->setChunk (writeStateChunk (PatternSet::get().document (0, { { ParameterIndices::midiInputIndex, 1.0f } })));
    CostlyAutomation automation (std::chrono::microseconds (20));
    host->automationObserver = &automation;

    std::vector<double> microseconds;
    microseconds.reserve (static_cast<std::size_t> (state.max_iterations));
    auto next = Clock::now();
    int block = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        host->setParameter (ParameterIndices::patternSnapshotIndex, static_cast<float> (block % 12) / 11.0f);
        const auto took = std::chrono::duration<double> (Clock::now() - start).count();
        state.SetIterationTime (took);
        microseconds.push_back (took * 1.0e6);

        if (block % 3 == 0)
            queueKeyControlNote (*host, 128, 36 + (block * 5) % 12);
        host->process (128);
        ++block;
        next += std::chrono::microseconds (2902);
        std::this_thread::sleep_until (next);
    }
    host->automationObserver = nullptr;

    std::sort (microseconds.begin(), microseconds.end());
    state.counters["reports_per_block"] = static_cast<double> (automation.reports.load()) / std::max (1, block);
    if (! microseconds.empty())
    {
        state.counters["p50_us"] = orvanta::test::percentile (microseconds, 0.5);
        state.counters["p99_us"] = orvanta::test::percentile (microseconds, 0.99);
        state.counters["max_us"] = microseconds.back();
    }
}
BENCHMARK (BM_PatternAutomationOnTheAudioThread)->UseManualTime()->Iterations (700)->Unit (benchmark::kMicrosecond);

//==============================================================================
static void BM_IdleCost (benchmark::State& state, const std::string& path)
{
    const bool processing = state.range (0) != 0;
    std::vector<std::unique_ptr<VstTestHost>> instances;
    for (int i = 0; i < 10; ++i)
        if (auto host = open (path, state))
            instances.push_back (std::move (host));
        else
            return;

    std::atomic<bool> stop { false };
    std::thread audio;
    if (processing)
        audio = std::thread ([&]
        {
            auto next = Clock::now();
            while (! stop)
            {
                for (auto& instance : instances)
                    instance->process (128);
                next += std::chrono::microseconds (2902);
                std::this_thread::sleep_until (next);
            }
        });

    // Past the plug-in's one-shot start-up work (one second).
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));

    double cpuPercent = 0.0;
    for (auto _ : state)
    {
        const auto wallStart = Clock::now();
        const double cpuStart = processCpuSeconds();
        std::this_thread::sleep_for (std::chrono::seconds (3));
        const double cpu = processCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double> (Clock::now() - wallStart).count();
        state.SetIterationTime (wall);
        cpuPercent = 100.0 * cpu / wall;
    }
    state.counters["cpu_percent_of_core"] = cpuPercent;

    stop = true;
    if (audio.joinable())
        audio.join();
}
BENCHMARK_CAPTURE (BM_IdleCost, TenEmpty, emptyPath)->ArgName ("processing")->Arg (0)->Arg (1)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_IdleCost, TenOrvanta, pluginPath)->ArgName ("processing")->Arg (0)->Arg (1)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);
