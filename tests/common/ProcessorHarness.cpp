/*
 * Drives an OrvantaAudioProcessor block by block, as a host would, and records the MIDI it puts
 * out. run splits a length into blocks; processBlock delivers the pending input due in the block,
 * sets the play head, calls the processor and stores its events with absolute sample times.
 * sampleClock advances with each block, while samplesSinceAnchor grows only during playback and
 * gives the musical position. The free functions at the end examine recorded events.
 */
#include "common/ProcessorHarness.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace orvanta::test
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    if (! positionAvailable)
        return {};

    PositionInfo info;
    // Without this the processor sees no tempo, yet ppqNow still moves the position by head.bpm.
    if (tempoAvailable)
        info.setBpm (bpm);
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

bool OutputEvent::isTextEvent() const
{
    const auto* data = message.getRawData();
    // FF 01 is MIDI's text meta event, here with a length of 1 and one data byte. The size is
    // compared first, so a shorter message is not read past its end.
    return message.getRawDataSize() == 4 && data[0] == 0xff && data[1] == 0x01 && data[2] == 0x01 && data[3] == 0x64;
}

BlockSizer fixedBlockSize (int size)
{
    return [size] { return size; };
}

BlockSizer randomBlockSizes (std::uint32_t seed, int minSize, int maxSize)
{
    // Held by shared pointer, so copies of the lambda draw from one running sequence instead of
    // each repeating it.
    auto generator = std::make_shared<std::mt19937> (seed);
    return [generator, minSize, maxSize]
    {
        std::uniform_int_distribution<int> sizes (minSize, maxSize);
        return sizes (*generator);
    };
}

//==============================================================================
ProcessorHarness::ProcessorHarness (double sampleRate, int maxBlockSize, int preparedBlockSize)
    : rate (sampleRate), maxBlock (maxBlockSize)
{
    // A positive preparedBlockSize prepares the processor for another size than the largest block
    // it will be given.
    const int prepared = preparedBlockSize > 0 ? preparedBlockSize : maxBlockSize;
    proc = std::make_unique<OrvantaAudioProcessor>();
    proc->setPlayHead (&head);
    proc->setRateAndBufferSizeDetails (sampleRate, prepared);
    proc->prepareToPlay (sampleRate, prepared);
    audio.setSize (2, maxBlockSize);
    midi.ensureSize (65536);
}

ProcessorHarness::~ProcessorHarness()
{
    proc->releaseResources();
    proc->setPlayHead (nullptr);
}

void ProcessorHarness::setParameter (const juce::String& id, float realValue)
{
    auto* parameter = proc->getParameterState()->getParameter (id);
    jassert (parameter != nullptr);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

float ProcessorHarness::getParameter (const juce::String& id) const
{
    auto* parameter = proc->getParameterState()->getParameter (id);
    // An unknown id gives 0, which looks the same as a real value of 0.
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

//==============================================================================
double ProcessorHarness::ppqNow() const noexcept
{
    // For example, 24000 samples at 48 kHz and 120 bpm are 24000 * 120 / 60 / 48000 = 1 quarter
    // note. Working from the anchor keeps rounding errors from adding up block by block.
    return anchorPpq + static_cast<double> (samplesSinceAnchor) * head.bpm / 60.0 / rate;
}

void ProcessorHarness::reanchor()
{
    // Must come before the reset, since ppqNow reads samplesSinceAnchor.
    anchorPpq = ppqNow();
    samplesSinceAnchor = 0;
}

void ProcessorHarness::play()
{
    reanchor();
    head.playing = true;
}

void ProcessorHarness::play (double fromPpq)
{
    locate (fromPpq);
    head.playing = true;
}

void ProcessorHarness::stop()
{
    reanchor();
    head.playing = false;
}

void ProcessorHarness::locate (double ppq)
{
    // Moves only the musical position; sampleClock and the playing flag stay as they are.
    anchorPpq = ppq;
    samplesSinceAnchor = 0;
}

void ProcessorHarness::setTempo (double bpm)
{
    // Fixes the position reached at the old tempo first. Otherwise one beat played at 120 bpm
    // would count as half a beat after a change to 60.
    reanchor();
    head.bpm = bpm;
}

void ProcessorHarness::addInputMidi (std::int64_t sample, const juce::MidiMessage& message)
{
    // The sample is absolute on sampleClock, not an offset in a block, and must not lie before the
    // clock, or no block will match it.
    pendingInput.emplace_back (sample, message);
}

//==============================================================================
void ProcessorHarness::processBlock (int numSamples)
{
    jassert (numSamples >= 0 && numSamples <= maxBlock);
    // Reuses the allocation and may leave old samples in it, hence the clear that follows.
    audio.setSize (2, numSamples, false, false, true);
    audio.clear();

    midi.clear();
    for (auto it = pendingInput.begin(); it != pendingInput.end();)
    {
        // With the clock at 512 and a block of 256, samples 512 to 767 go in now at offsets 0 to
        // 255, and 768 waits.
        if (it->first >= sampleClock && it->first < sampleClock + numSamples)
        {
            midi.addEvent (it->second, static_cast<int> (it->first - sampleClock));
            it = pendingInput.erase (it);
        }
        else
            ++it;
    }

    // Set before the call, because the processor can ask for the position during it; both values
    // belong to the block's first sample.
    head.ppq = ppqNow();
    head.timeInSamples = sampleClock;

    // The buffer is both input and output, so input the processor leaves in it is recorded too.
    proc->processBlock (audio, midi);

    for (const auto metadata : midi)
    {
        OutputEvent event;
        event.offset = metadata.samplePosition;
        event.sample = sampleClock + metadata.samplePosition;
        event.block = blockIndex;
        event.blockSize = numSamples;
        event.message = metadata.getMessage();
        output.push_back (event);
    }

    sampleClock += numSamples;
    if (head.playing)
        samplesSinceAnchor += numSamples;
    ++blockIndex;
}

void ProcessorHarness::run (std::int64_t numSamples, int blockSize)
{
    run (numSamples, fixedBlockSize (blockSize));
}

void ProcessorHarness::run (std::int64_t numSamples, const BlockSizer& nextBlockSize)
{
    std::int64_t left = numSamples;
    while (left > 0)
    {
        // The lower limit of 1 keeps the loop moving if the sizer returns 0. The last block takes
        // the rest: 1000 samples at size 512 run as 512 and 488.
        const int size = static_cast<int> (std::min<std::int64_t> (left, juce::jlimit (1, maxBlock, nextBlockSize())));
        processBlock (size);
        left -= size;
    }
}

void ProcessorHarness::publishDisplay()
{
    engine().publishDisplayValues();
}

//==============================================================================
std::vector<OutputEvent> ProcessorHarness::noteEvents() const
{
    std::vector<OutputEvent> notes;
    std::copy_if (output.begin(), output.end(), std::back_inserter (notes), [] (const OutputEvent& e) { return e.isNote(); });
    return notes;
}

std::vector<OutputEvent> ProcessorHarness::noteOns() const
{
    std::vector<OutputEvent> notes;
    std::copy_if (output.begin(), output.end(), std::back_inserter (notes), [] (const OutputEvent& e) { return e.isNoteOn(); });
    return notes;
}

std::vector<OutputEvent> ProcessorHarness::eventsBetween (std::int64_t from, std::int64_t to) const
{
    std::vector<OutputEvent> result;
    // The end is excluded, so adjoining ranges share no event.
    std::copy_if (output.begin(), output.end(), std::back_inserter (result),
                  [from, to] (const OutputEvent& e) { return e.sample >= from && e.sample < to; });
    return result;
}

std::vector<std::pair<int, int>> hangingNotes (const std::vector<OutputEvent>& events)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& e : events)
    {
        if (! e.isNote())
            continue;
        const auto key = std::make_pair (e.message.getChannel(), e.message.getNoteNumber());
        // A note-off with nothing sounding is ignored, so it cannot cancel a later note-on. Two
        // ons and one off leave a count of 1, and the note is listed once.
        if (e.isNoteOn())
            ++sounding[key];
        else if (sounding[key] > 0)
            --sounding[key];
    }

    std::vector<std::pair<int, int>> hanging;
    for (const auto& [key, count] : sounding)
        if (count > 0)
            hanging.push_back (key);
    return hanging;
}

std::vector<OutputEvent> eventsOutsideTheirBlock (const std::vector<OutputEvent>& events)
{
    std::vector<OutputEvent> outside;
    // Valid offsets run from 0 to blockSize - 1, so any event from an empty block counts as
    // outside.
    std::copy_if (events.begin(), events.end(), std::back_inserter (outside),
                  [] (const OutputEvent& e) { return e.offset < 0 || e.offset >= e.blockSize; });
    return outside;
}

std::string describeNotes (const std::vector<OutputEvent>& events, std::size_t maxEvents)
{
    std::ostringstream text;
    std::size_t shown = 0;
    for (const auto& e : events)
    {
        if (! e.isNote())
            continue;
        // Compared before the increment: with maxEvents 2, two notes are written and a third
        // becomes the dots.
        if (shown++ == maxEvents)
        {
            text << "...";
            break;
        }
        text << (e.isNoteOn() ? "on " : "off ") << e.message.getNoteNumber();
        if (e.isNoteOn())
            text << " v" << static_cast<int> (e.message.getVelocity());
        if (e.message.getChannel() != 1)
            text << " ch" << e.message.getChannel();
        text << " @" << e.sample << "; ";
    }
    return text.str();
}
} // namespace orvanta::test
