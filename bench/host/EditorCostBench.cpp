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
// over wall time), and, with the editor open, damageRectsPerSecond and
// damagedPixelsPerSecond (what the X server reports drawn into the editor's
// windows).
//
// Cases: Running (transport running, both LFOs on: the defaults),
// StoppedLfosOn (transport stopped, the LFOs still run), StoppedStill
// (transport stopped, both generators off), each EditorOpen / EditorClosed.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "host/VstTestHost.h"
#include "host/support/HostWindow.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return double (t.tv_sec) + double (t.tv_usec) * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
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

    VstTestHost host;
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
    double cpu = 0.0, wall = 0.0;

    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        idleFor (host, window, std::chrono::seconds (seconds), c.editorOpen);
        cpu += processCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    }

    state.counters["cpuPercentOfCore"] = 100.0 * cpu / wall;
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

BENCHMARK_CAPTURE (BM_EditorCost, Running/EditorOpen, Case { true, true, true })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorCost, Running/EditorClosed, Case { true, true, false })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorCost, StoppedLfosOn/EditorOpen, Case { false, true, true })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorCost, StoppedLfosOn/EditorClosed, Case { false, true, false })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorCost, StoppedStill/EditorOpen, Case { false, false, true })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (BM_EditorCost, StoppedStill/EditorClosed, Case { false, false, false })->Iterations (1)->Unit (benchmark::kSecond);
} // namespace
