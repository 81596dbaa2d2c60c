// Cost of the modulation path of one 512-sample block at 44.1 kHz: both
// generators running (smoothed) and all four slots active, plus their MIDI.
// (processBlock of the whole processor with the same modulation: EngineBench.)
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "engine/modulation/ModMidiOutput.h"
#include "engine/modulation/WymModSigGenProc.h"

namespace
{
// Reports a transport that plays at 120 BPM for good. Nothing here moves the position by itself:
// the benchmark loop advances ppq after each block.
class PlayingHead : public juce::AudioPlayHead
{
public:
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (120.0);
        return info;
    }
};

// Sets the generators up through parameterChanged directly, with no processor around them. The
// values are real ones, not normalised to 0..1. Step and grid settings are both written whatever
// secondType is, so one setup serves both benchmark arguments.
void configure (WymModSigGenProc& proc, int secondType)
{
    proc.parameterChanged ("mod_typemenu1", 0.0f);
    proc.parameterChanged ("mod_lfo1_wave", 0.0f);
    proc.parameterChanged ("mod_lfo1_rate", 0.7f);
    proc.parameterChanged ("mod_smooth1", 0.5f);
    proc.parameterChanged ("mod_typemenu2", static_cast<float> (secondType));
    proc.parameterChanged ("mod_stepseq2_spd", 2.0f);
    proc.parameterChanged ("mod_gridseq2_spd", 2.0f);
    proc.parameterChanged ("mod_smooth2", 0.5f);
    for (int k = 1; k <= 16; ++k)
    {
        proc.parameterChanged ("mod_stepseq2_step" + juce::String (k), static_cast<float> (k) / 16.0f);
        // Alternates 1, 0, 1, 0 over the sixteen steps, while the step values above climb from
        // 1/16 to 1.
        proc.parameterChanged ("mod_gridseq2_step" + juce::String (k), static_cast<float> (k % 2));
    }

    // Only slots 3 and 4 are given target 3 below, so the zeros of the first two are placeholders.
    const int ccMenu[] = { 0, 0, 75, 11 };
    for (int slot = 1; slot <= 4; ++slot)
    {
        const juce::String prefix = "modmatrix" + juce::String (slot);
        // Slots 1 and 3 get source 1, slots 2 and 4 source 0, so both sources are in use.
        proc.parameterChanged (prefix + "_source", static_cast<float> (slot % 2));
        proc.parameterChanged (prefix + "_depth", 0.9f);
        proc.parameterChanged (prefix + "_target_midi", static_cast<float> (slot));
        proc.parameterChanged (prefix + "_target_cc", static_cast<float> (ccMenu[slot - 1]));
        proc.parameterChanged (prefix + "_target", slot <= 2 ? 2.0f : 3.0f);
    }
}

void BM_ModulationBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 44100.0;

    // Declared before proc, so it is destroyed after the object that was handed its address.
    PlayingHead head;
    WymModSigGenProc proc;
    proc.setPlayHead (&head);
    proc.prepareToPlay (sampleRate, blockSize);
    proc.setTempo (120.0f);
    configure (proc, static_cast<int> (state.range (0)));

    ModMidiOutput midiOutput;
    juce::AudioBuffer<float> signals (4, blockSize);
    std::array<int, 4> targets {};
    juce::MidiBuffer out;
    // Reserved before the clock starts, to keep buffer growth out of the measured blocks.
    out.ensureSize (4096);

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        out.clear();
        proc.processModulation (signals, targets.data(), blockSize);
        ModSignalView view;
        // These pointers refer to the storage of signals, which must stay alive and unresized
        // while the view is used.
        for (size_t i = 0; i < 4; ++i)
            view.channels[i] = signals.getReadPointer (static_cast<int> (i));
        view.targets = targets;
        view.numSamples = blockSize;
        midiOutput.emitModulationMidi (out, view, 1, true, blockSize);
        // 512 samples at 120 BPM are about 0.0232 beats.
        head.ppq += blockSize * 120.0 / 60.0 / sampleRate;
        benchmark::DoNotOptimize (out.data.getRawDataPointer());
    }

    // Time per block in parts per million of the block period (11.6 ms).
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // At least 1, so the division below cannot be by zero.
    const auto blocks = static_cast<double> (juce::jmax<benchmark::IterationCount> (1, state.iterations()));
    state.counters["ppmOfBlockPeriod"] = elapsed.count() / blocks / (blockSize / sampleRate) * 1.0e6;
}
} // namespace

// Second generator: 1 step, 2 grid (the first is always a smoothed LFO).
BENCHMARK (BM_ModulationBlock)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
