// Property test of the Dark, M5816, Step16 and Hexa units: random patterns (Jump,
// Stop, Off, Skip, step counts, gate actions, slides, step actions, windows,
// directions, repeat probabilities), random
// restarts, resyncs, snapshot and engine changes, mute, trigger notes and
// transport moves in random block sizes. The first stopped block must end
// every note (before the all-notes-off that follows it could hide one), and
// no event may fall outside its block.

#include "engine/UnitScenarioSupport.h"

#include <tuple>

namespace orvanta::test
{
namespace
{
// Parameter families and single parameters with their range ends.
const std::pair<const char*, float> stepFamilies[] = {
    { "dark_pitch_step", 60 },      { "dark_button1_step", 2 },      { "dark_button2_step", 2 },
    { "m5816_pitch_step", 12 },     { "m5816_oct_step", 4 },         { "m5816_velo_step", 1 },
    { "m5816_stepcount_step", 7 },  { "m5816_gateaction_step", 3 },  { "m5816_slide_step", 1 },
    { "m5816_skip_step", 1 },
    { "step16_pitch_step", 12 },    { "step16_oct_step", 4 },        { "step16_action_step", 7 },
};
// Hexa's families are numbered from 0 (pitch) or run over fewer indexes.
const std::tuple<const char*, int, int, float> hexaFamilies[] = {
    { "hexa_pitch_step", 0, 6, 12 }, { "hexa_stepbehave", 1, 5, 1 }, { "hexa_step0behave", 1, 7, 1 },
    { "hexa_knobrange", 1, 5, 1 },
};
const std::pair<const char*, float> singles[] = {
    { "dark_direction1", 2 }, { "dark_direction2", 2 }, { "dark_transp1", 2 }, { "dark_transp2", 2 },
    { "dark_velo", 1 },       { "dark_gate", 1 },       { "dark_knobrange", 4 }, { "dark_restart", 1 },
    { "dark_resync", 1 },     { "m5816_direction", 4 }, { "m5816_start", 15 },   { "m5816_size", 15 },
    { "m5816_gate", 1 },      { "m5816_repeatdiv", 3 }, { "m5816_restart", 1 },  { "m5816_resync", 1 },
    { "global_swing", 1 },    { "global_clock", 17 },   { "global_transp", 24 }, { "chainer_onoff", 1 },
    { "chainer_size", 15 },   { "chainer_step1", 11 },  { "chainer_step2", 11 }, { "miditrig_onoff", 1 },
    { "miditrig_mode", 2 },   { "midi_mute", 1 },       { "midiout_ch", 15 },
    { "step16_start", 15 },   { "step16_size", 15 },    { "step16_velo", 1 },    { "step16_gate", 1 },
    { "step16_repeatprob", 1 }, { "step16_restart", 1 }, { "step16_resync", 1 },
    { "hexa_velorange1", 1 },  { "hexa_velorange2", 1 },  { "hexa_gaterange1", 1 }, { "hexa_gaterange2", 1 },
    { "hexa_prob1", 1 },
};

// The units played: Dark (1) up to this engine index.
constexpr int lastUnit = 4;

using StepOrderUnitProperty = SeededPropertyTest;
} // namespace

TEST_P (StepOrderUnitProperty, RandomSessionsEndEveryNoteInTheFirstStoppedBlock)
{
    SeededDraws draws (GetParam());
    const auto fraction = [&] (float end) { return static_cast<float> (draws.pick (0, 100)) / 100.0f * end; };

    ProcessorHarness h (draws.chance (0.5) ? 44100.0 : 96000.0, 4096);
    h.setParameter ("seqtype", static_cast<float> (draws.pick (1, lastUnit)));
    const int maxBlock = draws.chance (0.3) ? 32 : 4096;

    for (int action = 0; action < 80; ++action)
    {
        switch (draws.pick (0, 9))
        {
            case 0: h.play (draws.pick (0, 4000) / 100.0); break;
            case 1: h.stop(); break;
            case 2: h.locate (draws.pick (0, 4000) / 100.0); break;
            case 3: h.setTempo (draws.pick (40, 400)); break;
            case 4:
            {
                if (draws.chance (0.25))
                {
                    const auto& [family, first, last, end] = hexaFamilies[draws.pick (0, static_cast<int> (std::size (hexaFamilies)) - 1)];
                    h.setParameter (juce::String (family) + juce::String (draws.pick (first, last)), fraction (end));
                    break;
                }
                const auto& [family, end] = stepFamilies[draws.pick (0, static_cast<int> (std::size (stepFamilies)) - 1)];
                for (int k = draws.pick (1, 4); k > 0; --k)
                    h.setParameter (juce::String (stepId (family, draws.pick (1, 16))), fraction (end));
                break;
            }
            case 5:
            case 6:
            {
                const auto& [id, end] = singles[draws.pick (0, static_cast<int> (std::size (singles)) - 1)];
                h.setParameter (id, fraction (end));
                break;
            }
            case 7:
            {
                const auto at = h.now() + draws.pick (0, 3000);
                h.addInputMidi (at, draws.chance (0.6) ? juce::MidiMessage::noteOn (1, 48, static_cast<juce::uint8> (100))
                                                 : juce::MidiMessage::noteOff (1, 48));
                break;
            }
            case 8: h.engine().parameterChanged ("pattern_snapshot", static_cast<float> (draws.pick (0, 11))); break;
            default: h.setParameter ("seqtype", static_cast<float> (draws.chance (0.8) ? draws.pick (1, lastUnit) : 0)); break;
        }
        h.run (draws.pick (1, 30000), randomBlockSizes (draws.rng(), 1, maxBlock));
    }

    h.setPositionAvailable (true);
    h.stop();
    h.run (4096, 4096); // the first stopped block

    const auto& events = h.events();
    EXPECT_TRUE (hangingNotes (events).empty()) << describeNotes (events, 200);
    EXPECT_TRUE (eventsOutsideTheirBlock (events).empty());
    EXPECT_EQ (0u, h.engine().getNumHeldNotes());
    EXPECT_EQ (0u, h.engine().getDarkUnit().getNumPendingNotes());
    EXPECT_EQ (0u, h.engine().getM5816Unit().getNumPendingNotes());
    EXPECT_EQ (0u, h.engine().getStep16Unit().getNumPendingNotes());
    EXPECT_EQ (0u, h.engine().getHexaUnit().getNumPendingNotes());
}

INSTANTIATE_TEST_SUITE_P (Seeds, StepOrderUnitProperty, ::testing::Range (1u, 41u));
} // namespace orvanta::test
