// What an open editor repaints while a host plays, per second: the plug-in's
// editor at its default size (900 x 468) on the Acid page, driven offscreen
// frame by frame (tests/gui/editor/RunningEditor.h: 40 ms of audio in 10 ms
// blocks, the engine's display values copied as its timers do, the updates
// delivered, the repainted region painted as a window's next frame would),
// against an empty editor of the same size in the same run. One iteration
// is one second (25 frames).
//
// Cases:
//   Running        transport running, both LFOs on (the defaults: the Acid
//                  step lights and both LFO dots move)
//   StoppedLfosOn  transport stopped, LFOs on (an LFO runs on while the host
//                  is stopped, synced or not, so the dots still move)
//   StoppedStill   transport stopped, both generators off: nothing shown
//                  changes
//   EmptyEditor    an empty editor of the same size, transport running
//
// Counters, per second: repaintRequests (repaints reaching the window),
// frames (frames that painted anything), paintedRects and paintedPixels
// (the repainted region), paintMicros (time spent painting it).

#include <benchmark/benchmark.h>

#include "bench/EmptyEditor.h"
#include "common/MessagePump.h"
#include "gui/editor/RunningEditor.h"

namespace
{
using orvanta::bench::EmptyEditor;
using orvanta::test::RunningEditor;

struct Scenario
{
    bool playing = true;
    bool generatorsOn = true;
    bool emptyEditor = false;
};

void BM_EditorRepaintsPerSecond (benchmark::State& state, Scenario scenario)
{
    // The framework is initialised for the whole run (BenchMain.cpp).
    {
        RunningEditor::EditorFactory factory;
        if (scenario.emptyEditor)
            factory = [] (OrvantaAudioProcessor& p) { return std::make_unique<EmptyEditor> (p); };

        RunningEditor run (factory);

        if (! scenario.generatorsOn)
        {
            run.harness.setParameter ("mod_onoff1", 0.0f);
            run.harness.setParameter ("mod_onoff2", 0.0f);
        }

        if (scenario.playing)
            run.harness.play (0.0);

        run.settle();

        for (auto _ : state)
            run.frames (25);

        const auto& recorder = run.recorder();
        const auto perSecond = benchmark::Counter::kAvgIterations;
        state.counters["repaintRequests"] = benchmark::Counter (recorder.requests, perSecond);
        state.counters["frames"] = benchmark::Counter (recorder.frames, perSecond);
        state.counters["paintedRects"] = benchmark::Counter (recorder.paintedRectangles, perSecond);
        state.counters["paintedPixels"] = benchmark::Counter (static_cast<double> (recorder.paintedPixels), perSecond);
        state.counters["paintMicros"] = benchmark::Counter (run.paintSeconds * 1.0e6, perSecond);
    }

    orvanta::test::deliverQueuedMessages();
}

BENCHMARK_CAPTURE (BM_EditorRepaintsPerSecond, Running, Scenario { true, true, false })
    ->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_EditorRepaintsPerSecond, StoppedLfosOn, Scenario { false, true, false })
    ->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_EditorRepaintsPerSecond, StoppedStill, Scenario { false, false, false })
    ->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_EditorRepaintsPerSecond, EmptyEditor, Scenario { true, true, true })
    ->Iterations (10)->Unit (benchmark::kMillisecond);
} // namespace
