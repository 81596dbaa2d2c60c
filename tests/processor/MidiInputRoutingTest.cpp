/*
 * Checks where the processor puts incoming MIDI and what becomes of it there. The parameterised
 * cases set the step record, key control and learn flags, send a hand-made MIDI buffer through the
 * input handling alone, then drain the trigger queue and the MIDI work queue and compare both with
 * the table row. Further tests run whole blocks to see the MIDI buffer that comes out, fill the
 * work queue past its capacity, and apply queued work directly on the calling thread. Draining
 * empties a queue, so its content is gathered in vectors before it is compared.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "processor/OrvantaAudioProcessor.h"

namespace
{
// The using-declaration makes handleIncomingMidi callable from the test, so a case can feed it a
// buffer without running the rest of processBlock.
class RoutingProcessor : public OrvantaAudioProcessor
{
public:
    using OrvantaAudioProcessor::handleIncomingMidi;

    template <typename Fifo>
    static std::vector<int> drain (Fifo& fifo)
    {
        // Pops until the queue reports that nothing is left, so the vector is in queue order and
        // the queue is empty afterwards.
        std::vector<int> out;
        std::int32_t v = 0;
        while (fifo.pop (v))
            out.push_back (v);
        return out;
    }

    // The MIDI work queue by kind, each in order.
    struct Work
    {
        // ccNumbers and ccValues grow together: index i of both belongs to the same controller
        // event.
        std::vector<int> keyNotes, stepNotes, ccNumbers, ccValues;
    };
    static Work drainWork (MidiWorkQueue& queue)
    {
        Work out;
        queue.drain ([&out] (const MidiWorkQueue::Event& e)
        {
            // Notes are kept by number alone; a controller event fills two vectors in one step,
            // which keeps the pairs aligned.
            switch (e.kind)
            {
                case MidiWorkQueue::Kind::keyControlNote: out.keyNotes.push_back (e.number); break;
                case MidiWorkQueue::Kind::stepRecordNote: out.stepNotes.push_back (e.number); break;
                case MidiWorkQueue::Kind::controller:
                    out.ccNumbers.push_back (e.number);
                    out.ccValues.push_back (e.value);
                    break;
            }
        });
        return out;
    }
};

struct Event
{
    // In samples from the start of the block; may lie outside the block on purpose of a case, such
    // as -5 or 500 in a block of 64.
    int position;
    std::vector<juce::uint8> bytes;
};

struct RoutingCase
{
    const char* name;
    bool stepRecord;
    bool keyControl;
    bool learnArmed;
    std::vector<Event> events;
    // Expected queue contents in order. In triggers a press is its plain sample position and a
    // release is TriggerEntry::release of its position, so both kinds share one list.
    std::vector<int> triggers, keyNotes, stepNotes, ccNumbers, ccValues;
    // The controller a learn has caught, or -1 when none is pending.
    int learned;
};

class MidiInputRouting : public ::testing::TestWithParam<RoutingCase> {};

TEST_P (MidiInputRouting, EventsLandInTheirQueues)
{
    const auto& c = GetParam();
    RoutingProcessor p;
    // The flags are set directly here; that the parameters drive them is checked by
    // SwitchesFollowTheirParameters.
    p.stepRecordEnabled = c.stepRecord;
    p.keyControlEnabled = c.keyControl;
    p.learnArmed = c.learnArmed;

    juce::MidiBuffer midi;
    for (const auto& e : c.events)
        midi.addEvent (e.bytes.data(), static_cast<int> (e.bytes.size()), e.position);

    // With 64 samples the valid positions are 0 to 63: -5 is moved to 0, 63 is kept, 64 and 500
    // are dropped.
    p.handleIncomingMidi (midi, 64);

    EXPECT_EQ (RoutingProcessor::drain (p.triggerPositionQueue), c.triggers);
    const auto work = RoutingProcessor::drainWork (p.midiWork);
    EXPECT_EQ (work.keyNotes, c.keyNotes);
    EXPECT_EQ (work.stepNotes, c.stepNotes);
    EXPECT_EQ (work.ccNumbers, c.ccNumbers);
    EXPECT_EQ (work.ccValues, c.ccValues);
    EXPECT_EQ (p.learnedControllerPending.load(), c.learned);
    // Holds for armed cases too, because the first controller caught disarms the learn.
    EXPECT_FALSE (p.learnArmed.load());
}

using B = std::vector<juce::uint8>;

// In the armed case controller 21 goes to the pending learn and not to the work queue, while 22
// with value 65 is queued as usual. With key control on, note 48 both triggers and is queued as a
// key note, whereas note 40 is queued only. The last argument turns the row's name into the test's
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (Table, MidiInputRouting, ::testing::Values (
    RoutingCase { "TriggerPressAndRelease", false, false, false,
                  { { 10, B { 0x90, 48, 100 } }, { 20, B { 0x80, 48, 0 } } },
                  { 10, TriggerEntry::release (20) }, {}, {}, {}, {}, -1 },
    RoutingCase { "NoteOnVelocityZeroIsARelease", false, false, false,
                  { { 3, B { 0x95, 48, 100 } }, { 9, B { 0x93, 48, 0 } } },
                  { 3, TriggerEntry::release (9) }, {}, {}, {}, {}, -1 },
    RoutingCase { "StepRecordTakesNotesOnly", true, true, false,
                  { { 10, B { 0x90, 48, 100 } }, { 20, B { 0x80, 48, 0 } }, { 30, B { 0x90, 60, 1 } } },
                  {}, {}, { 48, 60 }, {}, {}, -1 },
    RoutingCase { "KeyControlAlsoTriggers", false, true, false,
                  { { 5, B { 0x90, 48, 100 } }, { 6, B { 0x90, 40, 100 } } },
                  { 5 }, { 48, 40 }, {}, {}, {}, -1 },
    RoutingCase { "ControllersArePaired", false, false, false,
                  { { 0, B { 0xb0, 7, 0 } }, { 1, B { 0xbf, 127, 127 } } },
                  {}, {}, {}, { 7, 127 }, { 0, 127 }, -1 },
    RoutingCase { "ArmedLearnTakesTheFirstControllerOnly", false, false, true,
                  { { 0, B { 0xb0, 21, 64 } }, { 1, B { 0xb0, 22, 65 } } },
                  {}, {}, {}, { 22 }, { 65 }, 21 },
    RoutingCase { "EventsBeforeTheBlockCountAtZeroAndAfterItAreDropped", false, false, false,
                  { { -5, B { 0x90, 48, 100 } }, { 63, B { 0x80, 48, 0 } }, { 64, B { 0x90, 48, 100 } }, { 500, B { 0xb0, 1, 1 } } },
                  { 0, TriggerEntry::release (63) }, {}, {}, {}, {}, -1 },
    RoutingCase { "DataBytesAbove127AreDropped", false, true, false,
                  { { 1, B { 0xb0, 200, 5 } }, { 2, B { 0xb0, 5, 200 } }, { 3, B { 0x90, 176, 100 } }, { 4, B { 0x90, 48, 128 } } },
                  {}, {}, {}, {}, {}, -1 },
    RoutingCase { "OtherMessagesAreIgnored", false, true, false,
                  { { 1, B { 0xe0, 0, 64 } }, { 2, B { 0xa0, 48, 10 } }, { 3, B { 0xc0, 4 } }, { 4, B { 0xd0, 4 } } },
                  {}, {}, {}, {}, {}, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Prepares p for blocks of 512 and runs one block of numSamples carrying
// message at samplePosition; returns the block's MIDI buffer.
juce::MidiBuffer processOneBlock (OrvantaAudioProcessor& p, int numSamples, const std::vector<juce::uint8>& message,
                                  int samplePosition)
{
    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, numSamples);
    juce::MidiBuffer midi;
    midi.addEvent (message.data(), static_cast<int> (message.size()), samplePosition);
    // processBlock changes the buffer in place, so what is returned is the block's output and not
    // the message put in.
    p.processBlock (audio, midi);
    return midi;
}

// The incoming note must not pass through. What remains is one event on the last sample, 255 of
// 256: a meta event (0xff) of type text (0x01) with length 1 and one data byte.
TEST (ProcessorBlock, OutputIsOnlyTheTextEventWhenTheEngineIsSilent)
{
    OrvantaAudioProcessor p;
    const auto midi = processOneBlock (p, 256, { 0x90, 60, 100 }, 10);

    ASSERT_EQ (midi.getNumEvents(), 1);
    const auto event = *midi.begin();
    EXPECT_EQ (event.samplePosition, 255);
    ASSERT_EQ (event.numBytes, 4);
    EXPECT_EQ (std::vector<juce::uint8> (event.data, event.data + 4), (std::vector<juce::uint8> { 0xff, 0x01, 0x01, 0x64 }));
}

// A block without samples returns before the MIDI is looked at: the controller is still in the
// buffer and nothing was queued.
TEST (ProcessorBlock, AZeroSampleBlockKeepsTheIncomingMidi)
{
    OrvantaAudioProcessor p;
    const auto midi = processOneBlock (p, 0, { 0xb0, 1, 1 }, 0);

    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ ((*midi.begin()).data[0], 0xb0);
    EXPECT_TRUE (p.midiWork.isEmpty());
}

// The notes go straight into the work queue and are applied on this thread, so neither a block nor
// the wake-up is involved. The last note, 50, leaves both parameters at their top.
TEST (ProcessorMidiWork, KeyControlNotesSetTheirParameters)
{
    OrvantaAudioProcessor p;
    p.midiWork.pushNote (MidiWorkQueue::Kind::keyControlNote, 47);
    p.midiWork.pushNote (MidiWorkQueue::Kind::keyControlNote, 84);
    p.midiWork.pushNote (MidiWorkQueue::Kind::keyControlNote, 50);
    p.applyPendingMidiInput();
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::patternSnapshotIndex), 1.0f, 1e-6);
    EXPECT_NEAR (p.getParameterNormalised (ParameterTable::globalTransposeIndex), 1.0f, 1e-6);
    EXPECT_TRUE (p.midiWork.isEmpty());
}

// A burst larger than the queue: every controller still ends on its last
// value, and what was queued keeps its order ahead of the overflow.
TEST (ProcessorMidiWork, ABurstBeyondTheQueueKeepsTheNewestControllerValues)
{
    MidiWorkQueue queue;
    // Each round pushes two events and nothing drains in between, so the pushes come to more than
    // four times the capacity.
    const int burst = static_cast<int> (MidiWorkQueue::capacity()) * 2 + 7;
    for (int k = 0; k < burst; ++k)
    {
        queue.pushController (20, k % 128);
        queue.pushController (21, 127 - k % 128);
    }
    queue.pushController (20, 127);

    std::vector<std::pair<int, int>> applied;
    queue.drain ([&applied] (const MidiWorkQueue::Event& e) { applied.emplace_back (e.number, e.value); });

    // -1 marks a controller that never arrived, which no real value can be mistaken for.
    std::array<int, 128> last;
    last.fill (-1);
    for (const auto& a : applied)
        last[static_cast<size_t> (a.first)] = a.second;
    EXPECT_EQ (last[20], 127);
    // The last round has k = burst - 1. If the capacity were 256, burst would be 519, 518 % 128 is
    // 6, and the value 121.
    EXPECT_EQ (last[21], 127 - (burst - 1) % 128);
    ASSERT_GE (applied.size(), MidiWorkQueue::capacity());
    // The very first push is still at the front, so the overflow has not overwritten older
    // entries.
    EXPECT_EQ (applied.front(), std::make_pair (20, 0));
    EXPECT_TRUE (queue.isEmpty());

    // After the reader caught up, the queue is ordinary again.
    queue.pushController (5, 9);
    // The overflow must leave nothing behind: a single push now yields exactly one event.
    applied.clear();
    queue.drain ([&applied] (const MidiWorkQueue::Event& e) { applied.emplace_back (e.number, e.value); });
    EXPECT_EQ (applied, (std::vector<std::pair<int, int>> { { 5, 9 } }));
}

TEST (ProcessorTimer, InitialLoadWindowClosesOnItsTimer)
{
    OrvantaAudioProcessor p;
    EXPECT_TRUE (p.initialLoadPending.load());
    // Calls the callback with the timer's id instead of waiting for it to run out.
    p.timerCallback (OrvantaAudioProcessor::initialLoadTimerId);
    EXPECT_FALSE (p.initialLoadPending.load());
}

TEST (ProcessorParameters, SwitchesFollowTheirParameters)
{
    OrvantaAudioProcessor p;
    p.setParameterNormalised (ParameterTable::midiInputIndex, 1.0f);
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, 1.0f);
    p.setParameterNormalised (ParameterTable::midiOutChannelLockIndex, 1.0f);
    p.setParameterNormalised (ParameterTable::scaleLockIndex, 1.0f);
    EXPECT_TRUE (p.keyControlEnabled.load());
    EXPECT_TRUE (p.stepRecordEnabled.load());
    EXPECT_TRUE (p.midiChannelLocked.load());
    EXPECT_TRUE (p.scaleLocked.load());
    // Switching back shows that the flag follows the parameter both ways and is not merely
    // latched.
    p.setParameterNormalised (ParameterTable::midiStepRecIndex, 0.0f);
    EXPECT_FALSE (p.stepRecordEnabled.load());
}
} // namespace
