#pragma once

// Test harness that plays an OrvantaAudioProcessor the way a host does.
//
// A ProcessorHarness owns a processor, prepares it, gives it a FakePlayHead
// and runs blocks of any size over a host timeline, collecting every MIDI
// event the processor outputs with its absolute sample (samples since the
// harness started; the host's sample clock runs on while stopped).
//
//     ProcessorHarness h (44100.0);            // sample rate, largest block
//     h.setParameter ("acid_gate", 0.25f);     // real value, as the host sets it
//     h.play (0.0);                            // transport from ppq 0
//     h.run (88200, 512);                      // 88200 samples in blocks of 512
//     h.run (88200, randomBlockSizes (7));     // ... or of varying sizes
//     h.stop();
//     h.run (2048, 512);
//     for (auto& e : h.noteEvents()) ...       // e.sample, e.message
//     EXPECT_TRUE (hangingNotes (h.events()).empty());
//
// Timeline: while playing, the position advances with the samples run at the
// current tempo (ppq = anchor + samples since anchor * bpm / 60 / rate, in
// double); play(), locate() and setTempo() take effect at the next block.
// Input MIDI is scheduled at absolute samples and handed to the block that
// contains it. Parameters go through the host-facing parameter objects, so
// the processor and the engine see them exactly as from host automation.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/MessagePump.h"
#include "processor/OrvantaAudioProcessor.h"

namespace orvanta::test
{
// A host's play head: the harness sets tempo, position and transport before
// every block.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    bool positionAvailable = true; // false: the host reports no position at all
    bool tempoAvailable = true;    // false: no tempo in the position
    bool playing = false;
    double bpm = 120.0;
    double ppq = 0.0;
    std::int64_t timeInSamples = 0;
};

// One MIDI event of the processor's output.
struct OutputEvent
{
    std::int64_t sample = 0; // absolute sample
    int block = 0;           // index of the block that produced it
    int offset = 0;          // position inside that block
    int blockSize = 0;       // size of that block
    juce::MidiMessage message;

    bool isNoteOn() const { return message.isNoteOn(); }             // velocity > 0
    bool isNoteOff() const { return message.isNoteOff (true); }      // includes note-on velocity 0
    bool isNote() const { return isNoteOn() || isNoteOff(); }
    bool isTextEvent() const;                                        // FF 01 01 64
};

// Block sizes for ProcessorHarness::run.
using BlockSizer = std::function<int()>;
BlockSizer fixedBlockSize (int size);
BlockSizer randomBlockSizes (std::uint32_t seed, int minSize = 1, int maxSize = 4096);

class ProcessorHarness
{
public:
    // The processor is prepared for blocks of preparedBlockSize samples (0:
    // maxBlockSize); run() may hand it blocks up to maxBlockSize, longer than
    // announced, as some hosts do.
    explicit ProcessorHarness (double sampleRate = 44100.0, int maxBlockSize = 4096, int preparedBlockSize = 0);
    ~ProcessorHarness();

    OrvantaAudioProcessor& processor() noexcept { return *proc; }
    Orvanta_MainEngine& engine() noexcept { return *proc->getEngine(); }
    FakePlayHead& playHead() noexcept { return head; }
    double getSampleRate() const noexcept { return rate; }

    // Sets a parameter by ID to a real value (normalised value times the
    // range end), through the host parameter.
    void setParameter (const juce::String& id, float realValue);
    float getParameter (const juce::String& id) const;

    // Transport, from the next block on.
    void play();                  // from the current position
    void play (double fromPpq);
    void stop();
    void locate (double ppq);
    void setTempo (double bpm);
    void setPositionAvailable (bool available) { head.positionAvailable = available; }

    // Schedules an incoming MIDI message at an absolute sample.
    void addInputMidi (std::int64_t sample, const juce::MidiMessage& message);

    // Runs one block of numSamples samples.
    void processBlock (int numSamples);
    // Runs numSamples samples in blocks (the last one may be shorter).
    void run (std::int64_t numSamples, int blockSize);
    void run (std::int64_t numSamples, const BlockSizer& nextBlockSize);

    // Absolute sample of the next block's first sample, and the host position there.
    std::int64_t now() const noexcept { return sampleClock; }
    double ppqNow() const noexcept;

    const std::vector<OutputEvent>& events() const noexcept { return output; }
    std::vector<OutputEvent> noteEvents() const;
    std::vector<OutputEvent> noteOns() const;
    std::vector<OutputEvent> eventsBetween (std::int64_t from, std::int64_t to) const; // [from, to)
    void clearEvents() { output.clear(); }
    int blocksRun() const noexcept { return blockIndex; }

    // Copies the engine's display positions into its Values (what the
    // engine's message-thread timer does).
    void publishDisplay();

private:
    void reanchor();

    double rate;
    int maxBlock;
    FakePlayHead head;
    std::unique_ptr<OrvantaAudioProcessor> proc;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    std::int64_t sampleClock = 0;
    int blockIndex = 0;
    double anchorPpq = 0.0;
    std::int64_t samplesSinceAnchor = 0;

    std::vector<std::pair<std::int64_t, juce::MidiMessage>> pendingInput;
    std::vector<OutputEvent> output;
};

// Notes (channel 1..16, note) switched on more often than off in a stream.
std::vector<std::pair<int, int>> hangingNotes (const std::vector<OutputEvent>& events);

// Events whose position lies outside their block.
std::vector<OutputEvent> eventsOutsideTheirBlock (const std::vector<OutputEvent>& events);

// Compact text of a note stream for failure messages: "on 48 v80 @0; off 48 @2756; ...".
std::string describeNotes (const std::vector<OutputEvent>& events, std::size_t maxEvents = 24);
} // namespace orvanta::test
