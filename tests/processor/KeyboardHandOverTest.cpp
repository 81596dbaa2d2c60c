#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ProcessorMidiInput.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymKeyboardHandOver.h"

namespace
{
using namespace orvanta::test;
using PT = ParameterTable;

float step16Pitch (const OrvantaAudioProcessor& p, int step)
{
    return p.getParameterNormalised (PT::step16PitchStep1 + step - 1);
}

class StepRecordingOnStep16 : public ::testing::Test
{
protected:
    StepRecordingOnStep16()
    {
        p.setParameterNormalised (PT::seqTypeIndex, 0.75f);
        p.setParameterNormalised (PT::midiStepRecIndex, 1.0f);
    }

    OrvantaAudioProcessor p;
};

// Notes played on the editor's keyboard in quick succession, nothing pumped
// in between, are the next block's MIDI input, in the order played, once.
TEST_F (StepRecordingOnStep16, NotesPlayedOnTheEditorsKeyboardAreRecordedOnceInOrder)
{
    p.keyboardState.noteOn (1, 62, 0.8f);
    p.keyboardState.noteOff (1, 62, 0.0f);
    p.keyboardState.noteOn (1, 67, 0.1f);
    p.keyboardState.noteOn (2, 64, 1.0f);

    processMidiBlockAndApply (p, {});
    EXPECT_NEAR (step16Pitch (p, 1), 2.0f / 12.0f, 1e-6);
    EXPECT_NEAR (step16Pitch (p, 2), 7.0f / 12.0f, 1e-6);
    EXPECT_NEAR (step16Pitch (p, 3), 4.0f / 12.0f, 1e-6);
    const float fourth = step16Pitch (p, 4);

    // Nothing is played again: the next blocks record nothing.
    p.runPendingMessageThreadWork();
    processMidiBlockAndApply (p, {});
    processMidiBlockAndApply (p, { noteOn (61) });
    EXPECT_NEAR (step16Pitch (p, 4), 1.0f / 12.0f, 1e-6) << "was " << fourth;
}

// The keyboard shows the notes the host sends, on every channel, and an
// all-notes-off releases its channel; showing them plays nothing.
TEST_F (StepRecordingOnStep16, TheKeyboardShowsTheHostsNotesWithoutPlayingThem)
{
    p.editorOpened();
    const MidiBytes onChannel3 { 0x92, 64, 90 };
    ASSERT_TRUE (processMidiBlockAndPump (p, { noteOn (60), onChannel3, noteOn (50) }));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return p.keyboardState.isNoteOn (3, 64); }, 2000));
    EXPECT_TRUE (p.keyboardState.isNoteOn (1, 60));
    EXPECT_TRUE (p.keyboardState.isNoteOn (1, 50));

    const MidiBytes allOffChannel3 { 0xb2, 123, 0 };
    ASSERT_TRUE (processMidiBlockAndPump (p, { noteOff (60), allOffChannel3 }));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! p.keyboardState.isNoteOn (3, 64); }, 2000));
    EXPECT_FALSE (p.keyboardState.isNoteOn (1, 60));
    EXPECT_TRUE (p.keyboardState.isNoteOn (1, 50));

    // Three host notes were recorded; the keys pressed for them add nothing.
    processMidiBlockAndApply (p, { noteOn (61) });
    EXPECT_NEAR (step16Pitch (p, 4), 1.0f / 12.0f, 1e-6);
    p.editorClosed();
}

// With no editor open the host's notes wake nobody; an editor that opens
// shows the notes held.
TEST (EditorKeyboard, AnEditorThatOpensShowsTheNotesHeld)
{
    OrvantaAudioProcessor p;
    processMidiBlock (p, { noteOn (60), noteOn (62), noteOff (62) });
    pumpMessages (50);
    EXPECT_FALSE (p.keyboardState.isNoteOn (1, 60));

    p.editorOpened();
    EXPECT_TRUE (p.keyboardState.isNoteOn (1, 60));
    EXPECT_FALSE (p.keyboardState.isNoteOn (1, 62));
    p.editorClosed();
}

// The audio thread never waits for the keyboard: a block runs to its end
// while the message thread is inside the keyboard's own lock (a listener of
// the keyboard state is called with it held).
TEST (KeyboardThreads, ABlockDoesNotWaitWhileTheKeyboardIsBusy)
{
    OrvantaAudioProcessor p;
    p.prepareToPlay (44100.0, 64);

    struct BusyListener : juce::MidiKeyboardStateListener
    {
        OrvantaAudioProcessor& processor;
        juce::WaitableEvent done;
        std::thread audio;
        bool blocksRanMeanwhile = false;

        explicit BusyListener (OrvantaAudioProcessor& pr) : processor (pr) {}

        // Runs with the keyboard's lock held: starts the audio thread and
        // gives it five seconds (it is joined once the lock is released).
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override
        {
            if (audio.get_id() != std::thread::id())
                return; // the blocks' own notes, if they reach the state
            audio = std::thread ([this]
            {
                for (int i = 0; i < 20; ++i)
                    processMidiBlock (processor, { noteOn (60 + i % 12), noteOff (60 + i % 12) });
                done.signal();
            });
            blocksRanMeanwhile = done.wait (5000);
        }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    } listener (p);

    p.keyboardState.addListener (&listener);
    p.keyboardState.noteOn (1, 60, 1.0f);
    p.keyboardState.removeListener (&listener);
    listener.audio.join();
    EXPECT_TRUE (listener.blocksRanMeanwhile);
}

// Between two blocks the queue holds its capacity; later notes are lost,
// the earlier ones come in order.
TEST (KeyboardHandOver, AFullQueueKeepsTheFirstNotesInOrder)
{
    juce::MidiKeyboardState state;
    WymKeyboardHandOver handOver (state);
    for (int i = 0; i < WymKeyboardHandOver::capacity / 2 + 50; ++i)
    {
        state.noteOn (1, i % 128, 0.5f);
        state.noteOff (1, i % 128, 0.0f);
    }

    std::vector<std::vector<juce::uint8>> taken;
    handOver.takePlayedNotes ([&taken] (const juce::uint8* bytes) { taken.push_back ({ bytes[0], bytes[1], bytes[2] }); });
    ASSERT_EQ (taken.size(), static_cast<size_t> (WymKeyboardHandOver::capacity - 1));
    for (size_t i = 0; i < taken.size(); ++i)
    {
        const auto note = static_cast<juce::uint8> ((i / 2) % 128);
        EXPECT_EQ (taken[i], (i % 2 == 0 ? std::vector<juce::uint8> { 0x90, note, 64 } : std::vector<juce::uint8> { 0x80, note, 0 })) << i;
    }

    // Taken notes leave room for new ones.
    state.noteOn (16, 127, 1.0f);
    taken.clear();
    handOver.takePlayedNotes ([&taken] (const juce::uint8* bytes) { taken.push_back ({ bytes[0], bytes[1], bytes[2] }); });
    EXPECT_EQ (taken, (std::vector<std::vector<juce::uint8>> { { 0x9f, 127, 127 } }));
}
} // namespace
