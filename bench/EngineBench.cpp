// processBlock of the whole processor with the Acid, Dark, M5816, Step16 and Hexa
// engines, 512 samples at 44.1 kHz, playing and stopped, and Acid playing with
// both modulation generators running and all four matrix slots active; Acid
// run by a held trigger note (trigger mode 1); and Acid modulated in blocks
// of 4096 samples from a host that announced 512 (played in slices of 512).
// The counter "ppmOfBlockPeriod" is the time per block in parts per million
// of the block period (512 / 44100 s = 11.6 ms; the target while playing,
// 10 us, is 861 ppm; for the 4096-sample blocks the period is 92.9 ms).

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

void setParameter (OrvantaAudioProcessor& processor, const juce::String& id, float realValue)
{
    auto* parameter = processor.getParameterState()->getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

void setSteps (OrvantaAudioProcessor& processor, const char* family, int first, int every, float realValue)
{
    for (int step = first; step <= 16; step += every)
        setParameter (processor, family + juce::String (step), realValue);
}

// Busy patterns, one per engine.
void acidPattern (OrvantaAudioProcessor& processor)
{
    // Accents, slides and every step on.
    setSteps (processor, "acid_slide_step", 1, 3, 1.0f);
    setSteps (processor, "acid_acc_step", 2, 4, 1.0f);
}

void darkPattern (OrvantaAudioProcessor& processor)
{
    // Random rows, a loop between Jump steps across the rows, Off and Skip steps.
    setParameter (processor, "seqtype", 1.0f);
    setParameter (processor, "dark_direction1", 2.0f);
    setParameter (processor, "dark_direction2", 2.0f);
    setParameter (processor, "dark_knobrange", 4.0f);
    setSteps (processor, "dark_pitch_step", 1, 1, 37.0f);
    setParameter (processor, "dark_button2_step2", 1.0f);
    setParameter (processor, "dark_button2_step15", 1.0f);
    setParameter (processor, "dark_button1_step5", 1.0f);
    setParameter (processor, "dark_button1_step11", 2.0f);
}

void m5816Pattern (OrvantaAudioProcessor& processor)
{
    // Random order, repeating and held steps, slides and a skipped step.
    setParameter (processor, "seqtype", 2.0f);
    setParameter (processor, "m5816_direction", 4.0f);
    setSteps (processor, "m5816_stepcount_step", 1, 4, 3.0f);
    setSteps (processor, "m5816_gateaction_step", 1, 8, 1.0f);
    setSteps (processor, "m5816_slide_step", 2, 3, 1.0f);
    setSteps (processor, "m5816_pitch_step", 1, 2, 7.0f);
    setParameter (processor, "m5816_skip_step6", 1.0f);
}

void step16Pattern (OrvantaAudioProcessor& processor)
{
    // Repeats at an uncertain chance, mutes, skips and a turn step; the
    // window and the repeat chance moved by modulation.
    setParameter (processor, "seqtype", 3.0f);
    setSteps (processor, "step16_pitch_step", 1, 2, 7.0f);
    setSteps (processor, "step16_action_step", 2, 5, 3.0f);
    setParameter (processor, "step16_action_step4", 4.0f);
    setParameter (processor, "step16_action_step9", 5.0f);
    setParameter (processor, "step16_action_step14", 6.0f);
    setParameter (processor, "step16_repeatprob", 0.5f);
    setParameter (processor, "mod_lfo1_rate", 0.7f);
    const float targets[] = { 19.0f, 20.0f, 21.0f };
    for (int n = 1; n <= 3; ++n)
    {
        const juce::String prefix = "modmatrix" + juce::String (n);
        setParameter (processor, prefix + "_depth", 0.6f);
        setParameter (processor, prefix + "_seqemenubutton", 1.0f);
        setParameter (processor, prefix + "_target_seqe", targets[n - 1] - 9.0f);
    }
}

void hexaPattern (OrvantaAudioProcessor& processor)
{
    // A weighted walk over all seven knobs, three octaves, velocity and gate
    // ranges and a chance below one.
    setParameter (processor, "seqtype", 4.0f);
    for (int k = 0; k <= 6; ++k)
        setParameter (processor, "hexa_pitch_step" + juce::String (k), static_cast<float> ((k * 5) % 12));
    for (int k = 1; k <= 5; ++k)
        setParameter (processor, "hexa_stepbehave" + juce::String (k), 0.2f * static_cast<float> (k));
    for (int k = 1; k <= 7; ++k)
        setParameter (processor, "hexa_step0behave" + juce::String (k), 0.1f * static_cast<float> (k));
    setParameter (processor, "hexa_knobrange2", 0.5f);
    setParameter (processor, "hexa_knobrange3", 1.0f);
    setParameter (processor, "hexa_knobrange4", 0.5f);
    setParameter (processor, "hexa_velorange1", 0.3f);
    setParameter (processor, "hexa_gaterange1", 0.2f);
    setParameter (processor, "hexa_gaterange2", 0.8f);
    setParameter (processor, "hexa_prob1", 0.8f);
}

// The Acid pattern under full modulation: generator 1 a smoothed LFO,
// generator 2 a smoothed step generator; slots on pitch, velocity, mod wheel
// and controller 74.
void acidPatternModulated (OrvantaAudioProcessor& processor)
{
    acidPattern (processor);
    setParameter (processor, "mod_lfo1_rate", 0.7f);
    setParameter (processor, "mod_smooth1", 0.5f);
    setParameter (processor, "mod_typemenu2", 1.0f);
    setParameter (processor, "mod_stepseq2_spd", 2.0f);
    setParameter (processor, "mod_smooth2", 0.5f);
    for (int k = 1; k <= 16; ++k)
        setParameter (processor, "mod_stepseq2_step" + juce::String (k), static_cast<float> (k) / 16.0f);

    const float menu[] = { 1.0f, 1.0f, 2.0f, 3.0f }; // SEQ, SEQ, MIDI, CC
    for (int n = 1; n <= 4; ++n)
    {
        const juce::String prefix = "modmatrix" + juce::String (n);
        setParameter (processor, prefix + "_source", static_cast<float> (n % 2));
        setParameter (processor, prefix + "_depth", 0.8f);
        setParameter (processor, prefix + "_target_seq", static_cast<float> (n));
        setParameter (processor, prefix + "_target_midi", 1.0f);
        setParameter (processor, prefix + "_target_cc", 75.0f);
        setParameter (processor, prefix + "_target", menu[n - 1]);
    }
}

using PatternSetup = void (*) (OrvantaAudioProcessor&);

void runBlocks (benchmark::State& state, bool playing, PatternSetup pattern, int hostBlockSize = blockSize,
                bool triggerHeld = false)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrvantaAudioProcessor processor;
    BenchPlayHead head;
    head.playing = playing;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    pattern (processor);
    setParameter (processor, "global_clock", 0.0f); // 1/32T: most steps per block

    juce::AudioBuffer<float> audio (2, hostBlockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    const double beatsPerBlock = hostBlockSize * 120.0 / 60.0 / sampleRate;

    if (triggerHeld)
    {
        // The trigger note runs the sequencer: pressed once and held.
        setParameter (processor, "miditrig_onoff", 1.0f);
        setParameter (processor, "miditrig_mode", 1.0f);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, static_cast<juce::uint8> (100)), 10);
        processor.processBlock (audio, midi);
        head.ppq += beatsPerBlock;
    }

    std::int64_t noteOns = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        if (playing)
            head.ppq += beatsPerBlock;
        for (const auto metadata : midi)
            noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;
    }

    const double blockPeriod = hostBlockSize / sampleRate;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double perBlock = elapsed.count() / static_cast<double> (juce::jmax<benchmark::IterationCount> (1, state.iterations()));
    state.counters["ppmOfBlockPeriod"] = perBlock / blockPeriod * 1.0e6;
    state.counters["noteOnsPerBlock"] = benchmark::Counter (static_cast<double> (noteOns), benchmark::Counter::kAvgIterations);
    processor.setPlayHead (nullptr);
}
} // namespace

static void BM_ProcessBlockAcidPlaying (benchmark::State& state) { runBlocks (state, true, acidPattern); }
static void BM_ProcessBlockDarkPlaying (benchmark::State& state) { runBlocks (state, true, darkPattern); }
static void BM_ProcessBlockM5816Playing (benchmark::State& state) { runBlocks (state, true, m5816Pattern); }
static void BM_ProcessBlockStep16Playing (benchmark::State& state) { runBlocks (state, true, step16Pattern); }
static void BM_ProcessBlockHexaPlaying (benchmark::State& state) { runBlocks (state, true, hexaPattern); }
static void BM_ProcessBlockStopped (benchmark::State& state) { runBlocks (state, false, acidPattern); }
static void BM_ProcessBlockAcidPlayingModulated (benchmark::State& state) { runBlocks (state, true, acidPatternModulated); }
static void BM_ProcessBlockAcidTriggerHeld (benchmark::State& state) { runBlocks (state, true, acidPattern, blockSize, true); }
static void BM_ProcessBlockAcidModulatedOversized4096 (benchmark::State& state) { runBlocks (state, true, acidPatternModulated, 4096); }

BENCHMARK (BM_ProcessBlockAcidPlaying)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockDarkPlaying)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockM5816Playing)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockStep16Playing)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockHexaPlaying)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockStopped)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockAcidPlayingModulated)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockAcidTriggerHeld)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockAcidModulatedOversized4096)->Unit (benchmark::kMicrosecond);
