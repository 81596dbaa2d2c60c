// Writing and restoring the host chunk of a fully randomised state: all 594
// parameters and all sixty pattern snapshots different.
#include <benchmark/benchmark.h>

#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/OrvantaAudioProcessor.h"

namespace
{
void randomise (OrvantaAudioProcessor& p, std::int64_t seed)
{
    juce::Random random (seed);
    for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
    {
        p.setParameterNormalised (ParameterTable::patternSnapshotIndex, static_cast<float> (s) / 11.0f);
        for (const auto& block : WymPatternSnapshotHandler::engineBlocks)
            for (int i = block.first; i < block.first + block.count; ++i)
                p.setParameterNormalised (i, random.nextFloat());
    }

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (WymPatternSnapshotHandler::engineOfParameter (i) < 0 && i != ParameterTable::patternSnapshotIndex)
            p.setParameterNormalised (i, random.nextFloat());
}

juce::MemoryBlock randomisedChunk (std::int64_t seed)
{
    OrvantaAudioProcessor p;
    randomise (p, seed);
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}
} // namespace

static void BM_GetStateInformation (benchmark::State& state)
{
    OrvantaAudioProcessor p;
    randomise (p, 1);

    for (auto _ : state)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        benchmark::DoNotOptimize (chunk.getData());
        state.counters["bytes"] = static_cast<double> (chunk.getSize());
    }
}
BENCHMARK (BM_GetStateInformation)->Unit (benchmark::kMillisecond);

static void BM_SetStateInformation (benchmark::State& state)
{
    // Alternating between two states, so that every restore changes values.
    const juce::MemoryBlock chunks[] = { randomisedChunk (2), randomisedChunk (3) };
    OrvantaAudioProcessor p;
    int k = 0;

    for (auto _ : state)
    {
        const auto& chunk = chunks[k++ & 1];
        p.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    }
}
BENCHMARK (BM_SetStateInformation)->Unit (benchmark::kMillisecond);

// A pattern switch as the host's automation makes it on the audio thread
// (here: a thread that is not the message thread): every value of every
// engine block stored and loaded, the engine's records kept.
static void BM_PatternSwitchOffTheMessageThread (benchmark::State& state)
{
    OrvantaAudioProcessor p;
    randomise (p, 4);
    auto& parameter = p.getParameterObject (ParameterTable::patternSnapshotIndex);
    int k = 0;

    std::thread host ([&] {
        for (auto _ : state)
            parameter.setValueNotifyingHost (static_cast<float> (++k % 12) / 11.0f);
    });
    host.join();
}
BENCHMARK (BM_PatternSwitchOffTheMessageThread)->Unit (benchmark::kMicrosecond);
