// Property test: random sequences of transport, tempo, engine, mute, trigger
// and parameter changes in random block sizes never leave a note hanging
// once the stop sequence has run, and never put an event outside its block.

#include "engine/EngineTestSupport.h"


namespace orvanta::test
{
namespace
{
// Drives a processor through 60 random host and parameter actions per seed, running audio after
// each one, then stops it and checks the whole recorded event stream. Transport, position and
// parameter changes persist from one action to the next, so they pile up in combinations. The
// checks at the end rely on the stop having run first, since notes may still sound after the last
// action.
const char* const acidIds[] = { "acid_pitch_step", "acid_oct_step", "acid_acc_step", "acid_slide_step", "acid_onoff_step" };
// Each ID is paired with the top of the range drawn for it, the bottom being 0; a draw of 50 for
// global_transp sets 0.5 * 24 = 12.
const std::pair<const char*, float> settings[] = {
    { "acid_direction", 5 }, { "acid_start", 15 }, { "acid_size", 15 }, { "acid_velo", 1 }, { "acid_gate", 1 },
    { "acid_acclevel", 1 }, { "global_swing", 1 }, { "global_clock", 17 }, { "global_goct", 5 },
    { "global_transp", 24 }, { "global_root", 11 }, { "global_scale", 23 }, { "midiout_ch", 15 },
    { "pattern_snapshot", 11 }, { "chainer_onoff", 1 }, { "chainer_size", 15 }, { "chainer_speed", 5 },
    { "chainer_step1", 11 }, { "chainer_step2", 11 }, { "customscale_onoff", 1 }, { "customscale_button3", 1 },
    { "roottransp_onoff", 1 }, { "miditrig_onoff", 1 }, { "miditrig_mode", 2 }, { "seqtype", 4 }, { "midi_mute", 1 },
};

using EngineProperty = SeededPropertyTest;
} // namespace

TEST_P (EngineProperty, RandomSessionsEndWithEveryNoteOff)
{
    SeededDraws draws (GetParam());

    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    ProcessorHarness h (rates[draws.pick (0, 4)], 4096);
    // About a third of the sessions use blocks of at most 16 samples, so one note spans many
    // blocks.
    const int maxBlock = draws.chance (0.3) ? 16 : 4096;

    for (int action = 0; action < 60; ++action)
    {
        switch (draws.pick (0, 9))
        {
            case 0: h.play (draws.chance (0.2) ? -0.5 : draws.pick (0, 4000) / 100.0); break;
            case 1: h.stop(); break;
            case 2: h.locate (draws.pick (0, 4000) / 100.0); break;
            // One tempo in ten is zero or negative, from -10 to 0.
            case 3: h.setTempo (draws.chance (0.1) ? draws.pick (-10, 0) : draws.pick (20, 999)); break;
            case 4: h.setPositionAvailable (! draws.chance (0.1)); break;
            case 5:
            {
                const auto& [id, end] = settings[draws.pick (0, static_cast<int> (std::size (settings)) - 1)];
                h.setParameter (id, static_cast<float> (draws.pick (0, 100)) / 100.0f * end);
                break;
            }
            case 6:
            {
                const juce::String id = juce::String (acidIds[draws.pick (0, 4)]) + juce::String (draws.pick (1, 16));
                h.setParameter (id, static_cast<float> (draws.pick (0, 12)));
                break;
            }
            case 7:
            {
                // Note-ons and note-offs are drawn independently, so repeated ons and offs without
                // an on occur too.
                const auto at = h.now() + draws.pick (0, 3000);
                if (draws.chance (0.6))
                    h.addInputMidi (at, juce::MidiMessage::noteOn (1, 48, static_cast<juce::uint8> (100)));
                else
                    h.addInputMidi (at, juce::MidiMessage::noteOff (1, 48));
                break;
            }
            case 8: h.setParameter ("midi_mute", draws.chance (0.3) ? 1.0f : 0.0f); break;
            // Engine 0 gets 60% because the step parameters drawn above are its own.
            default: h.setParameter ("seqtype", static_cast<float> (draws.chance (0.6) ? 0 : draws.pick (1, 4))); break;
        }
        h.run (draws.pick (1, 20000), randomBlockSizes (draws.rng(), 1, maxBlock));
    }

    // The stop sequence.
    h.setPositionAvailable (true);
    // An earlier action may have left the position unavailable, hence its return before this stop.
    h.stop();
    // The first stopped block ends held notes and the second sends 128 note-offs, so three blocks
    // leave one spare.
    h.run (3 * 4096, 4096);
    const auto quietFrom = h.now();
    h.run (3 * 512, 512);

    const auto& events = h.events();
    EXPECT_TRUE (hangingNotes (events).empty()) << describeNotes (events, 200);
    EXPECT_TRUE (eventsOutsideTheirBlock (events).empty());
    EXPECT_EQ (0u, h.engine().getNumHeldNotes());
    for (const auto& e : h.eventsBetween (quietFrom, h.now()))
        EXPECT_TRUE (e.isTextEvent());
    for (const auto& e : events)
        EXPECT_TRUE (e.isNote() || e.isTextEvent() || e.message.isController() || e.message.isPitchWheel());
}

// Range excludes its end, giving seeds 1 to 40.
INSTANTIATE_TEST_SUITE_P (Seeds, EngineProperty, ::testing::Range (1u, 41u));
} // namespace orvanta::test
