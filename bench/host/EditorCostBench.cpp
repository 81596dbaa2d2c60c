// What an open editor costs a host while it plays, measured from outside
// through the built plug-in (tests/host/VstTestHost.*, PlayingHost) under X:
// a host process runs real-time blocks of 256 samples on an audio thread for
// a number of seconds, with the editor open in its window (the host calling
// effEditIdle every 5 ms) or closed. Needs DISPLAY (run it under xvfb-run);
// each case takes ORVANTA_EDITOR_COST_SECONDS seconds (default 6).
//
// Cases: Running (transport running, both LFOs on: the defaults),
// StoppedLfosOn (transport stopped, the LFOs still run), StoppedStill
// (transport stopped, both generators off: a static editor), each with the
// editor open or closed. What a running editor costs over a static one of
// the same size is Running/EditorOpen less StoppedStill/EditorOpen (the
// audio thread's share of that difference is the same pair with the editor
// closed, where the framework's own message thread runs the plug-in's
// timers instead of the host's idle calls). Empty/EditorOpen and
// Empty/EditorClosed run the empty JUCE plug-in of tests/host/empty (an
// editor of the same size that only fills its area) the same way: the
// framework's own share of each figure.
//
// Counters: cpuPercentOfCore (CPU time of the whole process, every thread,
// over wall time), mainThreadCpuPercent (the host's main thread alone, where
// effEditIdle runs the editor's updates and paints), and, with the editor
// open, damageRectsPerSecond and damagedPixelsPerSecond (what the X server
// reports drawn into the editor's windows). ORVANTA_BENCH_PLUGIN names
// another build of the plug-in to load (to compare two builds in one way).
//
// Wall-clock CPU figures are noisy on a shared machine; for exact counts run
// it under callgrind, which then counts the instructions of each measured
// stretch alone (every thread) and writes one profile per case:
//
//     xvfb-run -a valgrind --tool=callgrind bench/orvanta_host_bench \
//         --benchmark_filter=EditorOpen

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define CALLGRIND_ZERO_STATS
 #define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "host/VstTestHost.h"
#include "host/support/HostWindow.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;

namespace
{
// CPU seconds of the process (RUSAGE_SELF) or of the calling thread
// (RUSAGE_THREAD).
double cpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    const auto seconds = [] (const timeval& t) { return double (t.tv_sec) + double (t.tv_usec) * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

std::string pluginPath()
{
    const char* path = std::getenv ("ORVANTA_BENCH_PLUGIN");
    return path != nullptr ? path : "";
}

int caseSeconds()
{
    if (const char* text = std::getenv ("ORVANTA_EDITOR_COST_SECONDS"))
        if (const int s = std::atoi (text); s > 0)
            return s;
    return 6;
}

struct Case
{
    const char* name;
    bool playing = true;
    bool generatorsOn = true;
    bool editorOpen = true;
    bool empty = false; // the empty plug-in instead of this one
};

void BM_EditorCost (benchmark::State& state, Case c)
{
    HostWindow window;
    if (! window.isOpen())
    {
        state.SkipWithError ("no X display");
        return;
    }

    PlayingHost player (window, c.empty ? std::string (ORVANTA_EMPTY_PLUGIN_PATH) : pluginPath());
    auto& host = player.host;
    if (! host.isLoaded())
    {
        state.SkipWithError (host.loadError().c_str());
        return;
    }

    host.transport.playing = c.playing;
    if (! c.generatorsOn && ! c.empty)
    {
        host.setParameter (ParameterIndices::modOnOff1Index, 0.0f);
        host.setParameter (ParameterIndices::modOnOff2Index, 0.0f);
    }

    if (! player.start (c.editorOpen))
    {
        state.SkipWithError ("no editor size, or no DAMAGE extension on the X server");
        return;
    }

    const int seconds = caseSeconds();
    double cpu = 0.0, mainThreadCpu = 0.0, wall = 0.0;

    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds (RUSAGE_SELF), mainStart = cpuSeconds (RUSAGE_THREAD);
        CALLGRIND_ZERO_STATS;
        player.idle (std::chrono::seconds (seconds));
        CALLGRIND_DUMP_STATS_AT (c.name);
        cpu += cpuSeconds (RUSAGE_SELF) - cpuStart;
        mainThreadCpu += cpuSeconds (RUSAGE_THREAD) - mainStart;
        wall += std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    }

    state.counters["cpuPercentOfCore"] = 100.0 * cpu / wall;
    state.counters["mainThreadCpuPercent"] = 100.0 * mainThreadCpu / wall;
    if (c.editorOpen)
    {
        state.counters["damageRectsPerSecond"] = double (window.damageRects) / wall;
        state.counters["damagedPixelsPerSecond"] = double (window.damagedPixels) / wall;
    }
}

// What a running editor costs over a still one, measured on one instance in
// one host process: rounds of a running phase and a still phase (transport
// and both generators off), each phase settling for half a second before
// two measured seconds, the order alternating from round to round so that a
// drift of the machine falls on both alike. The audio thread is stopped and
// started again around each switch, so the host's transport never changes
// under it. Counters, each the median over the rounds: runningCpuPercent,
// stillCpuPercent, runningOverStillPercent (of the rounds' differences) and
// mainThreadRunningOverStillPercent; roundDifferenceMax is the largest
// difference of a round. ORVANTA_EDITOR_COST_ROUNDS sets the rounds (10: with
// fewer the median moves by half a percent of a core from run to run here).
void BM_EditorCostRunningOverStill (benchmark::State& state)
{
    HostWindow window;
    if (! window.isOpen())
    {
        state.SkipWithError ("no X display");
        return;
    }

    PlayingHost player (window, pluginPath());
    auto& host = player.host;
    if (! host.isLoaded())
    {
        state.SkipWithError (host.loadError().c_str());
        return;
    }

    if (! player.start (true))
    {
        state.SkipWithError ("no editor size, or no DAMAGE extension on the X server");
        return;
    }

    int rounds = 10;
    if (const char* text = std::getenv ("ORVANTA_EDITOR_COST_ROUNDS"))
        if (const int r = std::atoi (text); r > 0)
            rounds = r;

    const auto switchTo = [&] (bool running)
    {
        player.audio.reset();
        host.transport.playing = running;
        host.setParameter (ParameterIndices::modOnOff1Index, running ? 1.0f : 0.0f);
        host.setParameter (ParameterIndices::modOnOff2Index, running ? 1.0f : 0.0f);
        player.audio = std::make_unique<AudioThread> (host, PlayingHost::blockSize,
                                                      std::chrono::microseconds (PlayingHost::blockMicros));
        player.idle (std::chrono::milliseconds (500));
    };

    struct Phase { double cpu = 0.0, mainThread = 0.0; };
    const auto measure = [&] (bool running)
    {
        switchTo (running);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds (RUSAGE_SELF), mainStart = cpuSeconds (RUSAGE_THREAD);
        player.idle (std::chrono::seconds (2));
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        return Phase { 100.0 * (cpuSeconds (RUSAGE_SELF) - cpuStart) / wall,
                       100.0 * (cpuSeconds (RUSAGE_THREAD) - mainStart) / wall };
    };

    std::vector<double> runningCpu, stillCpu, difference, mainDifference;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round)
        {
            Phase running, still;
            if (round % 2 == 0)
            {
                running = measure (true);
                still = measure (false);
            }
            else
            {
                still = measure (false);
                running = measure (true);
            }

            runningCpu.push_back (running.cpu);
            stillCpu.push_back (still.cpu);
            difference.push_back (running.cpu - still.cpu);
            mainDifference.push_back (running.mainThread - still.mainThread);
        }

    const auto median = [] (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        const auto n = v.size();
        return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
    };
    state.counters["runningCpuPercent"] = median (runningCpu);
    state.counters["stillCpuPercent"] = median (stillCpu);
    state.counters["runningOverStillPercent"] = median (difference);
    state.counters["mainThreadRunningOverStillPercent"] = median (mainDifference);
    state.counters["roundDifferenceMax"] = difference.empty() ? 0.0 : *std::max_element (difference.begin(), difference.end());
}

#define ORVANTA_EDITOR_COST_CASE(name, playing, generatorsOn, editorOpen, empty) \
    BENCHMARK_CAPTURE (BM_EditorCost, name, Case { #name, playing, generatorsOn, editorOpen, empty }) \
        ->Iterations (1)->Unit (benchmark::kSecond);

ORVANTA_EDITOR_COST_CASE (Empty/EditorOpen, true, true, true, true)
ORVANTA_EDITOR_COST_CASE (Empty/EditorClosed, true, true, false, true)
ORVANTA_EDITOR_COST_CASE (Running/EditorOpen, true, true, true, false)
ORVANTA_EDITOR_COST_CASE (Running/EditorClosed, true, true, false, false)
ORVANTA_EDITOR_COST_CASE (StoppedLfosOn/EditorOpen, false, true, true, false)
ORVANTA_EDITOR_COST_CASE (StoppedLfosOn/EditorClosed, false, true, false, false)
ORVANTA_EDITOR_COST_CASE (StoppedStill/EditorOpen, false, false, true, false)
ORVANTA_EDITOR_COST_CASE (StoppedStill/EditorClosed, false, false, false, false)

BENCHMARK (BM_EditorCostRunningOverStill)->Name ("BM_EditorCost/RunningOverStill/EditorOpen")->Iterations (1)->Unit (benchmark::kSecond);
} // namespace
