// processBlock of the whole processor with the Acid engine, 512 samples at
// 44.1 kHz, playing and stopped. The counter "ppmOfBlockPeriod" is the time per
// block in parts per million of the block period (512 / 44100 s = 11.6 ms;
// the target while playing, 10 us, is 861 ppm).

#include <benchmark/benchmark.h>

#include <chrono>

#include "processor/OrvantaAudioProcessor.h"

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

class BenchPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    double ppq = 0.0;
    bool playing = false;
};

void runBlocks (benchmark::State& state, bool playing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrvantaAudioProcessor processor;
    BenchPlayHead head;
    head.playing = playing;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // A busy pattern: accents, slides and every step on.
    if (auto* state16 = processor.getValueTreeState())
    {
        for (int step = 1; step <= 16; step += 3)
            state16->getParameter ("acid_slide_step" + juce::String (step))->setValueNotifyingHost (1.0f);
        for (int step = 2; step <= 16; step += 4)
            state16->getParameter ("acid_acc_step" + juce::String (step))->setValueNotifyingHost (1.0f);
        state16->getParameter ("global_clock")->setValueNotifyingHost (0.0f); // 1/32T: most steps per block
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    const double beatsPerBlock = blockSize * 120.0 / 60.0 / sampleRate;

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        if (playing)
            head.ppq += beatsPerBlock;
        benchmark::DoNotOptimize (midi.getNumEvents());
    }

    const double blockPeriod = blockSize / sampleRate;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double perBlock = elapsed.count() / static_cast<double> (juce::jmax<benchmark::IterationCount> (1, state.iterations()));
    state.counters["ppmOfBlockPeriod"] = perBlock / blockPeriod * 1.0e6;
    processor.setPlayHead (nullptr);
}
} // namespace

static void BM_ProcessBlockAcidPlaying (benchmark::State& state) { runBlocks (state, true); }
static void BM_ProcessBlockStopped (benchmark::State& state) { runBlocks (state, false); }

BENCHMARK (BM_ProcessBlockAcidPlaying)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockStopped)->Unit (benchmark::kMicrosecond);
