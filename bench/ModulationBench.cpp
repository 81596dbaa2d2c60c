// Cost of one 512-sample block at 44.1 kHz with both modulation generators
// running (smoothed) and all four matrix slots active: the modulation path on
// its own, and processBlock of the whole processor with the Acid engine
// playing (target: at most 10 microseconds per block).
#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <array>
#include <cstdlib>

#include "engine/modulation/ModMidiOutput.h"
#include "engine/modulation/WymModSigGenProc.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
// The processor reads and writes its settings files under HOME: keep the
// benchmark away from the real one.
void useTemporaryHome()
{
    static const bool done = [] {
        char folder[] = "/tmp/orvanta-bench-XXXXXX";
        if (mkdtemp (folder) != nullptr)
            setenv ("HOME", folder, 1);
        return true;
    }();
    juce::ignoreUnused (done);
}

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

// Time per block as a percentage of the block's own duration (11.6 ms).
void reportShareOfBlockPeriod (benchmark::State& state, int blockSize, double sampleRate)
{
    state.counters["percent_of_block_period"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * blockSize / sampleRate / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
        proc.parameterChanged ("mod_gridseq2_step" + juce::String (k), static_cast<float> (k % 2));
    }

    const int ccMenu[] = { 0, 0, 75, 11 };
    for (int slot = 1; slot <= 4; ++slot)
    {
        const juce::String prefix = "modmatrix" + juce::String (slot);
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
    out.ensureSize (4096);

    for (auto _ : state)
    {
        out.clear();
        proc.processModulation (signals, targets.data(), blockSize);
        ModSignalView view;
        for (size_t i = 0; i < 4; ++i)
            view.channels[i] = signals.getReadPointer (static_cast<int> (i));
        view.targets = targets;
        view.numSamples = blockSize;
        midiOutput.emitModulationMidi (out, view, 1, true, blockSize);
        head.ppq += blockSize * 120.0 / 60.0 / sampleRate;
        benchmark::DoNotOptimize (out.data.getRawDataPointer());
    }

    reportShareOfBlockPeriod (state, blockSize, sampleRate);
}

void set (OrvantaAudioProcessor& p, const juce::String& id, float realValue)
{
    if (auto* parameter = p.getValueTreeState()->getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

void BM_ProcessBlockWithModulation (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 44100.0;

    useTemporaryHome();
    juce::ScopedJuceInitialiser_GUI juce;
    PlayingHead head;
    OrvantaAudioProcessor processor;
    processor.setPlayHead (&head);
    processor.prepareToPlay (sampleRate, blockSize);

    // Generator 1: smoothed LFO; generator 2: smoothed step generator.
    set (processor, "mod_lfo1_rate", 0.7f);
    set (processor, "mod_smooth1", 0.5f);
    set (processor, "mod_typemenu2", 1.0f);
    set (processor, "mod_stepseq2_spd", 2.0f);
    set (processor, "mod_smooth2", 0.5f);
    for (int k = 1; k <= 16; ++k)
        set (processor, "mod_stepseq2_step" + juce::String (k), static_cast<float> (k) / 16.0f);

    // Slots: pitch, velocity (SEQ), mod wheel (MIDI), controller 74 (CC).
    const float menu[] = { 1.0f, 1.0f, 2.0f, 3.0f };
    for (int n = 1; n <= 4; ++n)
    {
        const juce::String prefix = "modmatrix" + juce::String (n);
        set (processor, prefix + "_source", static_cast<float> (n % 2));
        set (processor, prefix + "_depth", 0.8f);
        set (processor, prefix + "_target_seq", static_cast<float> (n));
        set (processor, prefix + "_target_midi", 1.0f);
        set (processor, prefix + "_target_cc", 75.0f);
        set (processor, prefix + "_target", menu[n - 1]);
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        head.ppq += blockSize * 120.0 / 60.0 / sampleRate;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    reportShareOfBlockPeriod (state, blockSize, sampleRate);
}
} // namespace

// Second generator: 1 step, 2 grid (the first is always a smoothed LFO).
BENCHMARK (BM_ModulationBlock)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockWithModulation)->Unit (benchmark::kMicrosecond);
