#include <benchmark/benchmark.h>

#include "engine/WymRootScaleHandler.h"

// Mapping cost per note in the three modes (the audio thread maps every note).
static void BM_MapNote (benchmark::State& state)
{
    WymRootScaleHandler handler;
    handler.setRoot (2);
    handler.setScale (17);
    handler.setRootTranspose (state.range (0) == 1 ? 1.0f : 0.0f);
    handler.setCustomScaleOn (state.range (0) == 2);
    handler.setCustomScaleButton (3, false);

    int note = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (handler.mapNote (36 + (note & 63)));
        ++note;
    }
}
BENCHMARK (BM_MapNote)->Arg (0)->Arg (1)->Arg (2);
