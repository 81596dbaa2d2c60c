// What an open editor costs a host while it plays, measured from outside
// through the built plug-in (tests/host/VstTestHost.*) under X: a host
// process runs real-time blocks of 256 samples on an audio thread for a
// number of seconds, with the editor open in its window (the host calling
// effEditIdle every 5 ms) or closed (the same run's baseline: a closed
// editor costs nothing, so the difference is at least what the open editor
// costs over a static one). Needs DISPLAY (run it under xvfb-run); each case
// takes ORVANTA_EDITOR_COST_SECONDS seconds (default 6).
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
//
// Cases: Running (transport running, both LFOs on: the defaults),
// StoppedLfosOn (transport stopped, the LFOs still run), StoppedStill
// (transport stopped, both generators off), each EditorOpen / EditorClosed.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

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
};

void BM_EditorCost (benchmark::State& state, Case c)
{
    HostWindow window;
    if (! window.isOpen())
    {
        state.SkipWithError ("no X display");
        return;
    }

    VstTestHost host (pluginPath());
    if (! host.isLoaded())
    {
        state.SkipWithError (host.loadError().c_str());
        return;
    }

    constexpr int blockSize = 256;
    host.prepare (44100.0, blockSize);
    host.transport.playing = c.playing;
    if (! c.generatorsOn)
    {
        host.setParameter (ParameterIndices::modOnOff1Index, 0.0f);
        host.setParameter (ParameterIndices::modOnOff2Index, 0.0f);
    }

    AudioThread audio (host, blockSize, std::chrono::microseconds (5805));

    if (c.editorOpen)
    {
        host.openEditor (window.parentHandle());
        int width = 0, height = 0;
        host.getEditorRect (width, height);
        window.resize (width, height);
    }

    idleFor (host, window, std::chrono::milliseconds (1500), c.editorOpen);
    if (c.editorOpen)
        window.watchDamage();

    const int seconds = caseSeconds();
    double cpu = 0.0, mainThreadCpu = 0.0, wall = 0.0;

    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds (RUSAGE_SELF), mainStart = cpuSeconds (RUSAGE_THREAD);
        CALLGRIND_ZERO_STATS;
        idleFor (host, window, std::chrono::seconds (seconds), c.editorOpen);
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
        window.stopWatchingDamage();
        host.closeEditor();
        idleFor (host, window, std::chrono::milliseconds (50));
    }

    audio.stop();
}

#define ORVANTA_EDITOR_COST_CASE(name, playing, generatorsOn, editorOpen) \
    BENCHMARK_CAPTURE (BM_EditorCost, name, Case { #name, playing, generatorsOn, editorOpen }) \
        ->Iterations (1)->Unit (benchmark::kSecond);

ORVANTA_EDITOR_COST_CASE (Running/EditorOpen, true, true, true)
ORVANTA_EDITOR_COST_CASE (Running/EditorClosed, true, true, false)
ORVANTA_EDITOR_COST_CASE (StoppedLfosOn/EditorOpen, false, true, true)
ORVANTA_EDITOR_COST_CASE (StoppedLfosOn/EditorClosed, false, true, false)
ORVANTA_EDITOR_COST_CASE (StoppedStill/EditorOpen, false, false, true)
ORVANTA_EDITOR_COST_CASE (StoppedStill/EditorClosed, false, false, false)
} // namespace
