// The engine's block handling through the processor: stop sequence, mute,
// engine switches, MIDI trigger modes, start alignment and step display.

#include "engine/EngineTestSupport.h"
#include "engine/WymStartAlignment.h"

namespace orvanta::test
{
namespace
{
constexpr std::int64_t gateOff = 2756; // floor(0.5 * 5512.5)

// Distinct notes per step (step i plays 48 + i) so tests can tell steps apart.
void setDistinctStepNotes (ProcessorHarness& h)
{
    for (int i = 0; i < 16; ++i)
    {
        h.setParameter ("acid_pitch_step" + juce::String (i + 1), static_cast<float> (i % 12));
        h.setParameter ("acid_oct_step" + juce::String (i + 1), i >= 12 ? 3.0f : 2.0f);
    }
}

juce::MidiMessage triggerOn() { return juce::MidiMessage::noteOn (1, 48, static_cast<juce::uint8> (100)); }
juce::MidiMessage triggerOff() { return juce::MidiMessage::noteOff (1, 48); }

// Runs `silentBlocks` blocks of 512 that must play nothing, then more blocks,
// and returns the sample of the first note-on.
std::int64_t firstNoteOnAfterSilentBlocks (ProcessorHarness& h, int silentBlocks)
{
    h.run (silentBlocks * 512, 512);
    EXPECT_TRUE (h.noteOns().empty());
    h.run (44100, 512);
    const auto ons = h.noteOns();
    return ons.empty() ? -1 : ons.front().sample;
}

int displayedStep (ProcessorHarness& h)
{
    h.publishDisplay();
    return static_cast<int> (h.processor().getStepPositionValue().getValue());
}
} // namespace

//==============================================================================
TEST (EngineStop, StopSequenceEndsHeldNotesThenSendsAllNotesOffOnce)
{
    ProcessorHarness h;
    h.setParameter ("midiout_ch", 2); // channel 3
    h.play (0.0);
    h.run (1024, 512); // the first note sounds (gate ends at 2756)
    h.stop();
    h.clearEvents();

    h.processBlock (512); // first stopped block: held notes end, mod wheel and pitch bend rest
    auto first = h.events();
    ASSERT_EQ (3u, first.size());
    EXPECT_TRUE (first[0].isNoteOff());
    EXPECT_EQ (48, first[0].message.getNoteNumber());
    EXPECT_EQ (0, first[0].offset);
    EXPECT_TRUE (first[1].message.isControllerOfType (1));
    EXPECT_EQ (0, first[1].message.getControllerValue());
    EXPECT_TRUE (first[2].message.isPitchWheel());
    EXPECT_EQ (8192, first[2].message.getPitchWheelValue());
    for (const auto& e : first)
        EXPECT_EQ (3, e.message.getChannel());
    EXPECT_EQ (511, first[1].offset);
    EXPECT_EQ (511, first[2].offset);
    EXPECT_EQ (-1, displayedStep (h));

    h.clearEvents();
    h.processBlock (512); // second stopped block: 128 note-offs on the output channel
    const auto second = h.events();
    ASSERT_EQ (128u, second.size());
    for (int note = 0; note < 128; ++note)
    {
        const auto& e = second[static_cast<size_t> (note)];
        EXPECT_TRUE (e.isNoteOff());
        EXPECT_EQ (note, e.message.getNoteNumber());
        EXPECT_EQ (3, e.message.getChannel());
        EXPECT_EQ (0, e.offset);
    }

    h.clearEvents();
    h.run (2048, 512); // afterwards only the text event
    for (const auto& e : h.events())
        EXPECT_TRUE (e.isTextEvent());
    EXPECT_EQ (4u, h.events().size());
}

TEST (EngineStop, PositionLossCountsAsStop)
{
    ProcessorHarness h;
    h.play (0.0);
    h.run (1024, 512);
    h.setPositionAvailable (false);
    h.run (1024, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty());
    EXPECT_EQ (-1, displayedStep (h));
}

TEST (EngineStop, NegativePositionDoesNotRun)
{
    ProcessorHarness h;
    h.play (-1.0); // a pre-roll: one beat (22050 samples) before zero
    // The first block at or after ppq 0 starts step 0 at its first sample.
    EXPECT_EQ (44 * 512, firstNoteOnAfterSilentBlocks (h, 43));
}

TEST (EngineStop, RestartPlaysTheStepTheHostStandsIn)
{
    ProcessorHarness h;
    setDistinctStepNotes (h);
    h.play (0.0);
    h.run (20000, 500);
    h.stop();
    h.run (4096, 512);
    const auto restartAt = h.now();
    h.play (1.25); // step 5
    h.run (512, 512);
    const auto ons = onsOf (notesOf (h.eventsBetween (restartAt, h.now())));
    ASSERT_EQ (1u, ons.size());
    EXPECT_EQ (restartAt, ons[0].sample);
    EXPECT_EQ (53, ons[0].note);
}

//==============================================================================
TEST (EngineMute, MuteEndsSoundingNotesAndSilencesUntilUnmuted)
{
    ProcessorHarness h;
    h.play (0.0);
    h.run (1024, 512); // note 48 sounds
    h.setParameter ("midi_mute", 1);
    h.clearEvents();
    h.processBlock (512);
    ASSERT_EQ (1u, h.events().size());
    EXPECT_TRUE (h.events()[0].isNoteOff());
    EXPECT_EQ (0, h.events()[0].offset);

    h.clearEvents();
    h.run (4 * 5513, 512); // steps pass while muted: nothing but text events
    for (const auto& e : h.events())
        EXPECT_TRUE (e.isTextEvent());

    h.setParameter ("midi_mute", 0);
    h.clearEvents();
    const auto unmutedAt = h.now();
    h.run (2 * 5513, 512);
    const auto ons = h.noteOns();
    ASSERT_FALSE (ons.empty());
    // The next step after unmuting plays on the grid.
    const auto nextStep = static_cast<int> (std::ceil ((unmutedAt + 1) / 5512.5));
    EXPECT_EQ (stepStart (nextStep, 5512.5), ons[0].sample);

    h.stop();
    h.run (2048, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty());
}

TEST (EngineMute, MuteAtABlockWhereTheGateEndsStillEndsTheNote)
{
    // The gate of the first note ends inside the first muted block.
    ProcessorHarness h;
    h.play (0.0);
    h.run (2560, 512);
    h.setParameter ("midi_mute", 1);
    h.run (1024, 512);
    h.setParameter ("midi_mute", 0);
    h.run (20000, 512);
    h.stop();
    h.run (2048, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events());
}

//==============================================================================
TEST (EngineSwitch, NotesOfTheOldUnitEndAtTheNextStepStart)
{
    ProcessorHarness h;
    h.play (0.0);
    h.run (1024, 512); // note 48 sounds, gate ends at 2756
    h.setParameter ("seqtype", 1);
    h.clearEvents();
    h.run (8000, 512);
    const auto notes = notesOf (h.events());
    // The held note is released at the next step start (5512), before the
    // new unit plays its first note there.
    ASSERT_FALSE (notes.empty());
    EXPECT_FALSE (notes[0].on);
    EXPECT_EQ (48, notes[0].note);
    EXPECT_EQ (5512, notes[0].sample);
    for (const auto& n : notes)
        EXPECT_GE (n.sample, 5512);
}

TEST (EngineSwitch, BackAndForthLeavesNoNoteHanging)
{
    ProcessorHarness h;
    h.setParameter ("acid_slide_step1", 1);
    h.setParameter ("acid_slide_step2", 1);
    h.play (0.0);
    const int switches[] = { 1, 0, 3, 0, 0, 4, 0, 2, 0 };
    for (const int type : switches)
    {
        h.setParameter ("seqtype", static_cast<float> (type));
        h.run (3001, 256);
    }
    h.stop();
    h.run (2048, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events(), 60);
    EXPECT_EQ (0u, h.engine().getNumHeldNotes());
}

TEST (EngineSwitch, SwitchBackResetsTheUnitAtTheNextStep)
{
    ProcessorHarness h;
    setDistinctStepNotes (h);
    h.setParameter ("acid_direction", 5); // random walk: restarts at the window start after a reset
    h.setParameter ("acid_start", 6);
    h.play (0.0);
    h.run (5 * 5513, 512);
    h.setParameter ("seqtype", 1);
    h.run (512, 512);
    h.setParameter ("seqtype", 0);
    h.clearEvents();
    h.run (5513, 512);
    const auto ons = h.noteOns();
    ASSERT_EQ (1u, ons.size());
    EXPECT_EQ (54, ons[0].message.getNoteNumber());
}

//==============================================================================
TEST (EngineTrigger, ToggleStartsAtTheTriggerAndStopsAtTheNext)
{
    ProcessorHarness h;
    h.setParameter ("miditrig_onoff", 1);
    h.setParameter ("miditrig_mode", 0);
    h.play (0.0);
    h.run (2048, 512);
    EXPECT_TRUE (h.noteOns().empty()); // the clock runs, no steps pass

    const auto startAt = h.now() + 37;
    h.addInputMidi (startAt, triggerOn());
    h.addInputMidi (startAt + 100, triggerOff()); // releases do nothing in this mode
    h.run (3 * 5513, 512);
    auto ons = h.noteOns();
    ASSERT_GE (ons.size(), 3u);
    EXPECT_EQ (startAt, ons[0].sample);
    EXPECT_EQ (5512, ons[1].sample); // then the clock's steps
    EXPECT_EQ (11024, ons[2].sample);

    const auto stopAt = h.now() + 300;
    h.addInputMidi (stopAt, triggerOn());
    h.clearEvents();
    h.run (3 * 5513, 512);
    // Stopped: whatever sounded ends at the trigger, then nothing plays; the display shows 0.
    EXPECT_TRUE (h.noteOns().empty());
    EXPECT_EQ (0, displayedStep (h));
    h.stop();
    h.run (2048, 512);
}

TEST (EngineTrigger, RunWhileHeld)
{
    ProcessorHarness h;
    h.setParameter ("miditrig_onoff", 1);
    h.setParameter ("miditrig_mode", 1);
    h.play (0.0);
    h.run (1024, 512);
    const auto holdAt = h.now() + 10;
    h.addInputMidi (holdAt, triggerOn());
    h.run (3 * 5513, 512);
    const auto releaseBlock = h.now();
    h.addInputMidi (releaseBlock + 200, triggerOff());
    h.run (512, 512);
    const auto afterRelease = h.now();
    h.run (3 * 5513, 512);

    const auto ons = h.noteOns();
    ASSERT_GE (ons.size(), 3u);
    EXPECT_EQ (holdAt, ons[0].sample);
    EXPECT_EQ (5512, ons[1].sample);
    for (const auto& e : ons)
        EXPECT_LT (e.sample, afterRelease);
    // Nothing sounds after the release.
    EXPECT_TRUE (hangingNotes (h.eventsBetween (0, afterRelease)).empty());
}

TEST (EngineTrigger, OneStepPerTriggerNote)
{
    ProcessorHarness h;
    setDistinctStepNotes (h);
    h.setParameter ("miditrig_onoff", 1);
    h.setParameter ("miditrig_mode", 2);
    h.play (0.0);
    const std::int64_t at[] = { 700, 3000, 9000, 9100 }; // the last two share a block
    for (const auto sample : at)
    {
        h.addInputMidi (sample, triggerOn());
        h.addInputMidi (sample + 50, triggerOff());
    }
    h.run (20000, 512);
    const auto ons = onsOf (notesOf (h.events()));
    ASSERT_EQ (4u, ons.size()) << describeNotes (h.events());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (at[i], ons[i].sample);
        EXPECT_EQ (48 + static_cast<int> (i), ons[i].note);
    }
    h.stop();
    h.run (2048, 512);
    EXPECT_TRUE (hangingNotes (h.events()).empty());

    // After a host stop the count starts again at step 0.
    h.play (0.0);
    h.clearEvents();
    h.addInputMidi (h.now() + 5, triggerOn());
    h.run (5000, 512);
    ASSERT_EQ (1u, h.noteOns().size());
    EXPECT_EQ (48, h.noteOns()[0].message.getNoteNumber());
}

class EngineTriggerModes : public ::testing::TestWithParam<int>
{
};

TEST_P (EngineTriggerModes, EveryNoteOnEndsAfterStop)
{
    ProcessorHarness h;
    h.setParameter ("miditrig_onoff", 1);
    h.setParameter ("miditrig_mode", static_cast<float> (GetParam()));
    h.setParameter ("acid_slide_step3", 1);
    h.setParameter ("acid_gate", 1.0f);
    h.play (0.0);
    for (std::int64_t s = 300; s < 60000; s += 2345)
    {
        h.addInputMidi (s, triggerOn());
        h.addInputMidi (s + 1777, triggerOff());
    }
    h.run (60000, randomBlockSizes (11, 1, 1500));
    h.stop();
    h.run (2048, 512);
    EXPECT_FALSE (h.noteOns().empty());
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events(), 80);
    EXPECT_TRUE (eventsOutsideTheirBlock (h.events()).empty());
}

INSTANTIATE_TEST_SUITE_P (Modes, EngineTriggerModes, ::testing::Values (0, 1, 2));

//==============================================================================
TEST (EngineAlign, StartNearABeatPlaysAtOnce)
{
    ProcessorHarness h;
    h.engine().setAlignStartToBeat();
    h.play (0.25);
    h.run (512, 512);
    EXPECT_EQ (1u, h.noteOns().size());
}

TEST (EngineAlign, StartLaterInTheBeatWaitsForTheNextBeat)
{
    ProcessorHarness h;
    h.engine().setAlignStartToBeat();
    h.play (0.5); // beat 1 comes after 11025 samples
    // The first block whose position is at or past beat 1 (and below 1.1) starts.
    EXPECT_EQ (22 * 512, firstNoteOnAfterSilentBlocks (h, 21));
}

// The rule itself, shared by the engine and the modulation processor: a
// playing block at a beat fraction, or a stop (ppq < 0 here), and whether
// the block runs.
TEST (EngineAlign, StartAlignmentAcceptsTheFirstBlockNearABeatThenOnlyBlocksJustPastOne)
{
    struct Case { const char* name; bool firstBlockStarts; std::vector<std::pair<double, bool>> blocks; };
    const Case cases[] = {
        { "first block within 0.3", true, { { 4.29, true }, { 4.5, true }, { 4.95, true } } },
        { "first block past 0.3 waits for 0.1", true, { { 4.35, false }, { 4.25, false }, { 5.15, false }, { 5.05, true }, { 5.7, true } } },
        { "a stop starts over", true, { { 2.05, true }, { -1.0, true }, { 3.5, false }, { -1.0, true }, { 3.2, true } } },
        { "without a stop first, 0.1 from the start", false, { { 0.25, false }, { 1.05, true }, { -1.0, true }, { 2.25, true } } },
    };
    for (const auto& c : cases)
    {
        WymStartAlignment alignment (c.firstBlockStarts);
        int index = 0;
        for (const auto& [ppq, runs] : c.blocks)
        {
            if (ppq < 0.0)
                alignment.hostStopped();
            else
                EXPECT_EQ (runs, alignment.accept (ppq)) << c.name << ", block " << index;
            ++index;
        }
    }
}

//==============================================================================
TEST (EngineDisplay, StepPositionFollowsTheStepsAndShowsMinusOneWhenStopped)
{
    ProcessorHarness h;
    EXPECT_EQ (0, displayedStep (h));
    h.play (0.0);
    h.run (3 * 5513, 512);
    EXPECT_EQ (3, displayedStep (h));
    h.stop();
    h.run (512, 512);
    EXPECT_EQ (-1, displayedStep (h));
}

TEST (EngineDisplay, ValuesOnlyChangeOnTheMessageThread)
{
    ProcessorHarness h;
    h.play (0.0);
    h.run (3 * 5513, 512);
    EXPECT_EQ (3, h.engine().getPublishedStepPosition());
    EXPECT_EQ (0, static_cast<int> (h.processor().getStepPositionValue().getValue())); // not copied yet

    // Without an editor nothing follows the audio thread (no timer runs).
    pumpMessages (100);
    EXPECT_EQ (0, static_cast<int> (h.processor().getStepPositionValue().getValue()));

    // With one the display timer copies it; on a loaded machine its first
    // tick may come late, so wait for the copy (bounded).
    h.processor().editorOpened();
    h.run (5513, 512);
    EXPECT_TRUE (pumpMessagesUntil ([&h] { return static_cast<int> (h.processor().getStepPositionValue().getValue()) == 4; },
                                    10000));

    h.processor().editorClosed();
    h.run (5513, 512);
    pumpMessages (100);
    EXPECT_EQ (4, static_cast<int> (h.processor().getStepPositionValue().getValue()));
}
} // namespace orvanta::test
