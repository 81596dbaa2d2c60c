// Modulation through the processor: generators and matrix slots set by
// parameters as a host sets them, read back from the MIDI output (controller
// and pitch-bend streams) and from the notes of the Acid engine.

#include "engine/EngineTestSupport.h"
#include "engine/WymRootScaleHandler.h"
#include "common/MessagePump.h"
#include "ModTestSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace orvanta::test
{
namespace
{
using Params = std::vector<std::pair<std::string, float>>;

struct Message
{
    // Counted from the start of the harness's run and not from the current block, so positions can
    // be compared across block sizes.
    std::int64_t sample;
    int value; // controller value, or pitch bend 0..16383

    bool operator== (const Message& other) const { return sample == other.sample && value == other.value; }
};

std::ostream& operator<< (std::ostream& os, const Message& m) { return os << m.value << " @" << m.sample; }

// The channel is 1 to 16, as JUCE counts it, while the status byte holds channel - 1.
std::vector<Message> controllerMessages (const std::vector<OutputEvent>& events, int controller, int channel = 1)
{
    std::vector<Message> out;
    for (const auto& e : events)
        if (e.message.isController() && e.message.getControllerNumber() == controller && e.message.getChannel() == channel)
            out.push_back ({ e.sample, e.message.getControllerValue() });
    return out;
}

std::vector<Message> pitchBends (const std::vector<OutputEvent>& events)
{
    std::vector<Message> out;
    for (const auto& e : events)
        if (e.message.isPitchWheel())
            out.push_back ({ e.sample, e.message.getPitchWheelValue() });
    return out;
}

// A harness with a set of parameters, playing from ppq 0.
struct ModulatedRun
{
    ProcessorHarness h;

    explicit ModulatedRun (const Params& params, double fromPpq = 0.0)
    {
        // Parameters are applied in list order and before the transport starts, so the first block
        // already plays with the whole set.
        for (const auto& [id, value] : params)
            h.setParameter (id, value);
        h.play (fromPpq);
    }
};

// Generator 1 as a grid with every cell off: a constant level.
Params constantGenerator (float level)
{
    // The cells are left at their defaults, which have to be off for the level to stay constant.
    return { { "mod_typemenu1", 2.0f }, { "mod_gridseq1_offvalue", level } };
}

// Slot n aimed at a target menu entry, at full positive depth.
Params slot (int n, const char* menuSuffix, float entry, float menu, float depth = 1.0f)
{
    // The entry goes to the parameter that menuSuffix names and menu selects which of those
    // parameters is read, so the two must belong together: "_target_midi" with menuMidi, for
    // example. Depth is the raw parameter, where 1 is full positive, 0.5 off and 0 full inversion.
    // The source is not set, so the slot keeps the default, the first generator.
    const std::string prefix = "modmatrix" + std::to_string (n);
    return { { prefix + "_depth", depth }, { prefix + menuSuffix, entry }, { prefix + "_target", menu } };
}

// Joins two parameter lists; it adds no values. The left side is taken by value, so a chain of +
// builds up its own copy and leaves the operands as they were.
Params operator+ (Params a, const Params& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Values of the "_target" parameter, which picks the menu a slot reads. The engine menu has no
// value here because it is switched on by its own button parameter.
constexpr float menuSeq = 1.0f, menuMidi = 2.0f, menuCc = 3.0f;

//==============================================================================
TEST (ModulationThroughProcessor, GridOffValueDrivesTheModWheelEvery128SamplesAcrossBlocks)
{
    // 300 and 1000 are no multiples of 128, so the message grid has to run on across block
    // borders. With 64 every second block has no message at all.
    for (int blockSize : { 300, 64, 1000 })
    {
        ModulatedRun run (constantGenerator (0.5f) + slot (1, "_target_midi", 1.0f, menuMidi));
        run.h.run (4096, blockSize);

        std::vector<Message> expected;
        for (std::int64_t s = 0; s < 4096; s += 128)
            expected.push_back ({ s, 0x3f });
        // Comparing the complete list also catches extra, doubled or shifted messages. The value
        // is 0.5 x 127 = 63.5, truncated to 0x3f.
        EXPECT_EQ (controllerMessages (run.h.events(), 1), expected) << "block " << blockSize;

        for (const auto& e : run.h.events())
            if (e.message.isController())
                ASSERT_EQ (e.message.getRawData()[0], 0xb0);
    }
}

//==============================================================================
struct BendCase
{
    const char* name;
    float level;
    float depth;
    int expected; // -1: no pitch bend at all while playing
};

class ModulationPitchBend : public ::testing::TestWithParam<BendCase> {};

TEST_P (ModulationPitchBend, LevelBecomesFourteenBitPitchBend)
{
    const auto& c = GetParam();
    ModulatedRun run (constantGenerator (c.level) + slot (1, "_target_midi", 2.0f, menuMidi, c.depth));
    run.h.run (1024, 512);

    const auto bends = pitchBends (run.h.events());
    if (c.expected < 0)
    {
        EXPECT_TRUE (bends.empty());
        return;
    }
    // 1024 samples at one message every 128 make 8, over two blocks.
    ASSERT_EQ (bends.size(), 8u);
    for (const auto& b : bends)
        EXPECT_EQ (b.value, c.expected);
}

// A bend is 8192 + level x 8191, truncated: 0.75 gives 8192 + 6143.25, sent as 14335. Level 0 at
// full depth still sends a stream of centre values, while depth 0.5 makes the slot inactive and
// sends nothing. Full inversion ends at 1, since 8192 - 8191 = 1.
INSTANTIATE_TEST_SUITE_P (Levels, ModulationPitchBend,
                          ::testing::Values (BendCase { "zero", 0.0f, 1.0f, 8192 },
                                             BendCase { "half", 0.5f, 1.0f, 12287 },
                                             BendCase { "threeQuarters", 0.75f, 1.0f, 14335 },
                                             BendCase { "full", 1.0f, 1.0f, 16383 },
                                             BendCase { "fullInverted", 1.0f, 0.0f, 1 },
                                             BendCase { "depthZero", 1.0f, 0.5f, -1 }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct ControllerCase
{
    const char* name;
    Params params;
    std::vector<std::pair<int, int>> expected; // controller, value of the first message
};

class ModulationControllers : public ::testing::TestWithParam<ControllerCase> {};

TEST_P (ModulationControllers, SlotsBecomeControllerStreams)
{
    ModulatedRun run (GetParam().params);
    run.h.run (512, 512);

    // Each stream sends its first message at sample 0, so this gives one entry per stream in the
    // order they are sent. An extra stream fails the comparison, and so does a missing one.
    std::vector<std::pair<int, int>> firstMessages;
    for (const auto& e : run.h.events())
        if (e.message.isController() && e.sample == 0)
            firstMessages.emplace_back (e.message.getControllerNumber(), e.message.getControllerValue());
    EXPECT_EQ (firstMessages, GetParam().expected);
}

// Controller numbers are one below the CC menu entry, so entry 75 is controller 74. Slots 1 and 3
// add up there to 0.25 + 0.25 = 0.5, sent as 63. With min 0.2 and range 0.5 a full level becomes
// 0.2 + 0.5 x 0.8 = 0.6, and 0.6 x 127 = 76.2 is sent as 76. A generator that is switched off
// still has its stream, with value 0.
INSTANTIATE_TEST_SUITE_P (
    Slots, ModulationControllers,
    ::testing::Values (
        ControllerCase { "CcMenuOneIsController0", constantGenerator (1.0f) + slot (1, "_target_cc", 1.0f, menuCc), { { 0, 127 } } },
        ControllerCase { "CcMenu127IsController126", constantGenerator (0.25f) + slot (2, "_target_cc", 127.0f, menuCc), { { 126, 31 } } },
        ControllerCase { "TwoSlotsOnOneControllerAreSummed",
                         constantGenerator (0.25f) + slot (1, "_target_cc", 75.0f, menuCc) + slot (3, "_target_cc", 75.0f, menuCc)
                             + slot (2, "_target_cc", 76.0f, menuCc),
                         { { 74, 63 }, { 75, 31 } } },
        ControllerCase { "MinAndRangeShapeTheLevel",
                         constantGenerator (1.0f) + slot (1, "_target_cc", 11.0f, menuCc)
                             + Params { { "modmatrix1_min", 0.2f }, { "modmatrix1_range", 0.5f } },
                         { { 10, 76 } } },
        ControllerCase { "MinAtGeneratorZero",
                         constantGenerator (0.0f) + slot (4, "_target_cc", 11.0f, menuCc) + Params { { "modmatrix4_min", 0.2f } },
                         { { 10, 25 } } },
        ControllerCase { "NegativeDepthClampsToZero", constantGenerator (0.8f) + slot (1, "_target_cc", 11.0f, menuCc, 0.0f), { { 10, 0 } } },
        ControllerCase { "SecondGeneratorAsSource",
                         constantGenerator (0.0f) + Params { { "mod_typemenu2", 2.0f }, { "mod_gridseq2_offvalue", 0.5f }, { "modmatrix1_source", 1.0f } }
                             + slot (1, "_target_cc", 11.0f, menuCc),
                         { { 10, 63 } } },
        ControllerCase { "DepthHalfIsInactive", constantGenerator (1.0f) + slot (1, "_target_cc", 11.0f, menuCc, 0.5f), {} },
        ControllerCase { "CcMenuZeroIsNone", constantGenerator (1.0f) + slot (1, "_target_cc", 0.0f, menuCc), {} },
        ControllerCase { "SwitchedOffGeneratorSendsZero",
                         constantGenerator (1.0f) + slot (1, "_target_cc", 11.0f, menuCc) + Params { { "mod_onoff1", 0.0f } },
                         { { 10, 0 } } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Notes of the default Acid pattern (note 48, velocity 0.63, gate 0.5 at 1/16).
struct AcidCase
{
    const char* name;
    Params params;
    // A full level is worth 12 semitones, so the level 0.5 used in the table moves the note by 6.
    int pitchOffset;    // semitones added before the scale
    int velocity;       // note-on velocity byte
    std::int64_t gateSamples;
};

class ModulationOfAcidNotes : public ::testing::TestWithParam<AcidCase> {};

TEST_P (ModulationOfAcidNotes, PitchVelocityAndGateFollowTheirSlots)
{
    const auto& c = GetParam();
    ModulatedRun run (c.params);
    run.h.run (88200, 512);

    const auto notes = notesOf (run.h.events());
    const auto ons = onsOf (notes);
    ASSERT_EQ (ons.size(), 17u) << describeNotes (run.h.noteEvents()); // step 16 starts at sample 88199

    // The offset is added before the scale is applied, so the expected note goes through the
    // engine's own handler. Mapping 48 first and adding the offset afterwards could give a note
    // outside the scale.
    const int expectedNote = run.h.engine().getRootScaleHandler().mapNote (48 + c.pitchOffset);
    for (const auto& on : ons)
    {
        EXPECT_EQ (on.note, expectedNote);
        EXPECT_EQ (on.velocity, c.velocity);
    }

    // The first note ends gate x step length after it starts.
    const auto firstOff = std::find_if (notes.begin(), notes.end(), [] (const Note& n) { return ! n.on; });
    // The iterator is dereferenced below, so a run without any note-off has to end the test here.
    ASSERT_NE (firstOff, notes.end());
    EXPECT_EQ (firstOff->sample - ons.front().sample, c.gateSamples);
}

// At 120 bpm and 44.1 kHz a 1/16 step is 5512.5 samples, so the default gate of 0.5 lasts 2756.
// Adding 0.3 gives 0.8 x 5512.5 = 4410. Two slots of 0.4 would reach 1.3 and are held at 0.99,
// which is 5457 samples. The lowest velocity is 1 because a MIDI note-on with velocity 0 counts as
// a note-off.
INSTANTIATE_TEST_SUITE_P (
    Targets, ModulationOfAcidNotes,
    ::testing::Values (
        AcidCase { "Unmodulated", constantGenerator (0.5f), 0, 80, 2756 },
        AcidCase { "PitchHalfIsSixSemitones", constantGenerator (0.5f) + slot (1, "_target_seq", 1.0f, menuSeq), 6, 80, 2756 },
        AcidCase { "PitchDownATritone", constantGenerator (0.5f) + slot (1, "_target_seq", 1.0f, menuSeq, 0.0f), -6, 80, 2756 },
        AcidCase { "VelocityUp", constantGenerator (0.2f) + slot (2, "_target_seq", 2.0f, menuSeq), 0, 106, 2756 }, // (81/128 + 0.2) x 127
        AcidCase { "VelocityDownClampsAtTheFloor", constantGenerator (1.0f) + slot (2, "_target_seq", 2.0f, menuSeq, 0.0f), 0, 1, 2756 },
        AcidCase { "GateLonger", constantGenerator (0.3f) + slot (3, "_target_seq", 3.0f, menuSeq), 0, 80, 4410 },
        AcidCase { "TwoGateSlotsClampAt099", constantGenerator (0.4f) + slot (3, "_target_seq", 3.0f, menuSeq) + slot (4, "_target_seq", 3.0f, menuSeq),
                   0, 80, 5457 },
        AcidCase { "InactiveDepthChangesNothing", constantGenerator (1.0f) + slot (1, "_target_seq", 1.0f, menuSeq, 0.5f), 0, 80, 2756 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ModulationThroughProcessor, AcidStartTargetMovesTheWindow)
{
    // Pitches 0..15 per step; a start modulated by +1 (x 15) begins at step 15.
    Params params = constantGenerator (1.0f);
    // Parameter names count steps from 1 and the pitches wrap at 13: the first step gets 1 and the
    // sixteenth gets 16 % 13 = 3, so the two notes checked below have different offsets.
    for (int k = 1; k <= 16; ++k)
        params.push_back ({ "acid_pitch_step" + std::to_string (k), static_cast<float> (k % 13) });
    // The slot goes through the engine menu: the button is on and entry 1 is the Acid start.
    // "_target" is left alone, since the engine menu wins over it.
    params = params + Params { { "modmatrix1_depth", 1.0f }, { "modmatrix1_seqemenubutton", 1.0f }, { "modmatrix1_target_seqe", 1.0f } };

    ModulatedRun run (params);
    run.h.run (5512 * 2, 512);
    const auto ons = onsOf (notesOf (run.h.events()));
    ASSERT_GE (ons.size(), 2u);
    const auto& scale = run.h.engine().getRootScaleHandler();
    EXPECT_EQ (ons[0].note, scale.mapNote (48 + 16 % 13)); // step 15 (window start 15, size 16)
    EXPECT_EQ (ons[1].note, scale.mapNote (48 + 1));       // then step 0
}

TEST (ModulationThroughProcessor, SwingTargetDelaysOddStepsLikeTheSwingParameter)
{
    ProcessorHarness byParameter;
    byParameter.setParameter ("global_swing", 0.5f);
    byParameter.play (0.0);
    byParameter.run (88200, 512);

    // A generator level of 0.5 at full depth has to act like a swing parameter of 0.5, with entry
    // 13 of the engine menu as the target.
    ModulatedRun byModulation (constantGenerator (0.5f)
                               + Params { { "modmatrix2_depth", 1.0f }, { "modmatrix2_seqemenubutton", 1.0f },
                                          { "modmatrix2_target_seqe", 13.0f } });
    byModulation.h.run (88200, 512);

    const auto swung = notesOf (byModulation.h.events());
    EXPECT_TRUE (sameNotes (notesOf (byParameter.events()), swung));
    const auto ons = onsOf (swung);
    ASSERT_GE (ons.size(), 2u);
    // Equal notes alone would also pass if neither run had any swing. An unswung second step
    // starts near sample 5512, so a start more than 2000 samples later shows that swing took
    // effect.
    EXPECT_GT (ons[1].sample, 5512 + 2000);
}

TEST (ModulationThroughProcessor, InactiveSlotsProduceNoModulationMidi)
{
    // Every menu points somewhere, but depth 0.5 is no depth at all.
    Params params = constantGenerator (1.0f);
    // Odd slots point at a controller and even ones at the MIDI menu, each with entry n, so both
    // kinds of output would be heard if depth 0.5 counted as a depth.
    for (int n = 1; n <= 4; ++n)
        params = params + slot (n, n % 2 == 0 ? "_target_midi" : "_target_cc", static_cast<float> (n), n % 2 == 0 ? menuMidi : menuCc, 0.5f);
    ModulatedRun run (params);
    run.h.run (44100, 512);

    for (const auto& e : run.h.events())
        ASSERT_FALSE (e.message.isController() || e.message.isPitchWheel()) << e.message.getDescription();
    // The notes prove that the transport was running, so the missing modulation MIDI is due to the
    // slots and not to a stopped engine.
    EXPECT_EQ (onsOf (notesOf (run.h.events())).size(), 9u); // steps 0..8 start before sample 44100
}

TEST (ModulationThroughProcessor, FirstStoppedBlockRestsModWheelAndPitchBendEvenWithoutSlots)
{
    // The first set has no slots at all, the second drives mod wheel, bend and controller 7. Both
    // must give the same rest messages.
    for (const Params& params : { Params {}, constantGenerator (0.5f) + slot (1, "_target_midi", 1.0f, menuMidi)
                                                 + slot (2, "_target_midi", 2.0f, menuMidi) + slot (3, "_target_cc", 8.0f, menuCc) })
    {
        ModulatedRun run (params);
        run.h.setParameter ("midiout_ch", 3.0f); // channel 4
        run.h.run (2048, 512);
        // Only the events are dropped; the sample count runs on. The stopped block therefore
        // covers 2048 to 2559, and the rest messages on its last sample carry 2559.
        run.h.clearEvents();

        run.h.stop();
        run.h.run (512, 512);
        const auto firstStopped = run.h.events();
        EXPECT_EQ (controllerMessages (firstStopped, 1, 4), (std::vector<Message> { { 2559, 0 } }));
        EXPECT_EQ (controllerMessages (firstStopped, 7, 4).size(), 0u); // controllers by number stay
        ASSERT_EQ (pitchBends (firstStopped).size(), 1u);
        EXPECT_EQ (pitchBends (firstStopped)[0], (Message { 2559, 8192 }));
        EXPECT_EQ (firstStopped.back().message.getChannel(), 4);

        run.h.clearEvents();
        // The rest messages belong to the first stopped block alone, so two further blocks must be
        // free of controllers and bends.
        run.h.run (1024, 512);
        for (const auto& e : run.h.events())
            ASSERT_FALSE (e.message.isController() || e.message.isPitchWheel());
    }
}

//==============================================================================
// LFO through the processor: a ramp on pitch bend; its falls mark the cycles
// (the output smoothing may spread one fall over two messages).
std::vector<std::int64_t> rampWraps (const std::vector<OutputEvent>& events)
{
    std::vector<std::int64_t> wraps;
    const auto bends = pitchBends (events);
    // The ramp covers about 8191 bend values, so a drop of more than 2000 is a fall and not a
    // rounding step. The gap of 1000 samples merges a fall spread over neighbouring messages,
    // which are 128 apart, yet is shorter than the fastest cycle tested, 44100 / 24 = 1837.5
    // samples.
    for (size_t i = 1; i < bends.size(); ++i)
        if (bends[i].value < bends[i - 1].value - 2000 && (wraps.empty() || bends[i].sample - wraps.back() > 1000))
            wraps.push_back (bends[i].sample);
    return wraps;
}

Params rampOnPitchBend (float rate, bool synced)
{
    // The rate parameter runs from 0 to 1 in both modes: synced it selects a note length from a
    // list, unsynced it sets a free frequency. The generator type is not set and has to default to
    // the LFO.
    return Params { { "mod_lfo1_wave", 2.0f }, { "mod_lfo1_rate", rate }, { "mod_lfo1_ratesync", synced ? 1.0f : 0.0f } }
         + slot (1, "_target_midi", 2.0f, menuMidi);
}

struct LfoCase
{
    const char* name;
    float rate;
    bool synced;
    double cycleSamples;
};

class ModulationLfoRate : public ::testing::TestWithParam<LfoCase> {};

TEST_P (ModulationLfoRate, RampCyclesAtTheRate)
{
    const auto& c = GetParam();
    ModulatedRun run (rampOnPitchBend (c.rate, c.synced));
    // 3.2 cycles contain exactly three falls, and the extra 0.2 leaves room for the third to reach
    // the output despite smoothing and the message grid.
    run.h.run (static_cast<std::int64_t> (c.cycleSamples * 3.2), 512);

    const auto wraps = rampWraps (run.h.events());
    ASSERT_EQ (wraps.size(), 3u);
    // Only distances between falls are compared, so a constant delay of the output cancels out.
    // Falls are seen on the 128-sample message grid, which is why the tolerance is just above 128.
    EXPECT_NEAR (static_cast<double> (wraps[2] - wraps[1]), c.cycleSamples, 130.0);
    EXPECT_NEAR (static_cast<double> (wraps[1] - wraps[0]), c.cycleSamples, 130.0);
}

// Free rates go from 0.01 Hz to 20 Hz, with 1.414 Hz at the middle of the parameter. A synced rate
// is 21 x parameter, cut to an index: 0.3 gives 6.3 and so index 6, one bar, and 11.5 / 21 gives
// index 11, a quarter.
INSTANTIATE_TEST_SUITE_P (
    Rates, ModulationLfoRate,
    ::testing::Values (LfoCase { "free0_20Hz", 1.0f, false, 44100.0 / 20.0 },
                       LfoCase { "free05_1414Hz", 0.5f, false, 44100.0 / std::sqrt (2.0) },
                       LfoCase { "free0_01Hz", 0.0f, false, 441000.0 },
                       LfoCase { "sync1Bar", 0.3f, true, 88200.0 },                      // 0.5 Hz at 120 bpm
                       LfoCase { "sync1_4", 11.5f / 21.0f, true, 22050.0 },             // 2 Hz
                       LfoCase { "sync1_4D", 10.5f / 21.0f, true, 44100.0 / 1.34 },     // 1.34 Hz
                       LfoCase { "sync1_32T", 1.0f, true, 44100.0 / 24.0 }),            // 24 Hz
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ModulationThroughProcessor, SyncedLfoPhaseFollowsTheHostPosition)
{
    // "1Bar" from ppq 3.25: the cycle is at 0.8125 and ends 0.1875 bar later.
    ModulatedRun run (rampOnPitchBend (0.3f, true), 3.25);
    run.h.run (30000, 512);
    const auto wraps = rampWraps (run.h.events());
    ASSERT_FALSE (wraps.empty());
    // Here the absolute position counts: 0.1875 x 88200 = 16537.5. An LFO that began its cycle at
    // the start of playback would not fall before 88200, far beyond this run, and wraps would be
    // empty.
    EXPECT_NEAR (static_cast<double> (wraps[0]), 0.1875 * 88200.0, 130.0);
}

//==============================================================================
// Step generator through the processor: step k of a 4-step pattern has level
// k / 3, read from pitch bend in the middle of each 1/16 step.
class ModulationStepDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P (ModulationStepDirections, FourStepPatternPlaysInOrder)
{
    // The size parameter is an index, 2 for four steps, just as 3 stands for five in the restart
    // test below.
    Params params { { "mod_typemenu1", 1.0f }, { "mod_stepseq1_size", 2.0f },
                    { "mod_stepseq1_dir", static_cast<float> (GetParam().direction) } };
    for (int k = 1; k <= 4; ++k)
        params.push_back ({ "mod_stepseq1_step" + std::to_string (k), static_cast<float> (k - 1) / 3.0f });
    ModulatedRun run (params + slot (1, "_target_midi", 2.0f, menuMidi));
    run.h.run (static_cast<std::int64_t> (5512.5 * 24), 512);

    const auto bends = pitchBends (run.h.events());
    std::vector<int> played;
    for (int j = 0; j < 24; ++j)
    {
        // Reading at the middle of a step keeps clear of the smoothed glide at its start. For j =
        // 0 that is sample 2756, and the first message from there on is taken.
        const auto middle = static_cast<std::int64_t> ((j + 0.5) * 5512.5);
        const auto it = std::find_if (bends.begin(), bends.end(), [middle] (const Message& m) { return m.sample >= middle; });
        ASSERT_NE (it, bends.end());
        // Undoes the bend scaling. Step 1 has level 1/3, sent as 8192 + 2730 = 10922, which comes
        // back as 0.9999, so it must be rounded and not cut.
        played.push_back (static_cast<int> (std::lround ((it->value - 8192) / 8191.0 * 3.0)));
    }

    expectFourStepOrder (played, GetParam());
}

INSTANTIATE_TEST_SUITE_P (Directions, ModulationStepDirections, fourStepDirectionCases);

// The step generator's order across a rate change and a transport restart:
// the position counter keeps counting through the rate change, and the first
// position after the restart shows step 0 before the direction takes over.
TEST (ModulationThroughProcessor, StepGeneratorOrderAfterARateChangeAndARestart)
{
    Params params { { "mod_typemenu1", 1.0f }, { "mod_stepseq1_size", 3.0f } }; // size 5, forward, 1/16
    for (int k = 1; k <= 5; ++k)
        params.push_back ({ "mod_stepseq1_step" + std::to_string (k), static_cast<float> (k - 1) / 4.0f });
    ModulatedRun run (params + slot (1, "_target_midi", 2.0f, menuMidi));

    // The step played in the middle of each of `count` steps of `length` from `from`.
    const auto stepsFrom = [&run] (std::int64_t from, double length, int count) {
        const auto bends = pitchBends (run.h.events());
        std::vector<int> played;
        for (int j = 0; j < count; ++j)
        {
            const auto middle = from + static_cast<std::int64_t> ((j + 0.5) * length);
            const auto it = std::find_if (bends.begin(), bends.end(), [middle] (const Message& m) { return m.sample >= middle; });
            // A position without a message becomes -1, which matches no step. The comparison then
            // fails and shows the list, and the end iterator is never dereferenced.
            played.push_back (it == bends.end() ? -1 : static_cast<int> (std::lround ((it->value - 8192) / 8191.0 * 4.0)));
        }
        return played;
    };

    run.h.run (110250, 512); // twenty 1/16 steps: ppq 5, one cycle counted
    EXPECT_EQ (stepsFrom (0, 5512.5, 20), (std::vector<int> { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4 }));

    run.h.setParameter ("mod_stepseq1_spd", 4.0f); // 1/32: ppq 5 is step 8, counter 8 + 16 = 24
    // Taken before the next block runs, so the step centres below are measured from the moment of
    // the rate change.
    const auto changedAt = run.h.now();
    run.h.run (30000, 512);
    // The counter stands at 24, and 24 % 5 = 4 is the first step played. A counter that lost its
    // finished cycle would give 8 % 5 = 3 instead.
    EXPECT_EQ (stepsFrom (changedAt, 2756.25, 7), (std::vector<int> { 4, 0, 1, 2, 3, 4, 0 }));

    run.h.stop();
    run.h.run (2048, 512);
    // Changed while the transport stands still, so the new direction is in place before the first
    // block after the restart.
    run.h.setParameter ("mod_stepseq1_dir", 1.0f); // backward
    const auto restartAt = run.h.now();
    run.h.play (0.0);
    run.h.run (30000, 512);
    // Backward over five steps plays 4 - position % 5. Position 0 would be step 4 but shows step 0
    // after the reset; position 1 then gives 3, position 4 gives 0 and position 5 gives 4. The
    // step length is still 1/32.
    EXPECT_EQ (stepsFrom (restartAt, 2756.25, 7), (std::vector<int> { 0, 3, 2, 1, 0, 4, 3 }));
}

//==============================================================================
// A synced random LFO on the pitch, velocity and gate of the notes and on the
// pitch bend: with its random source seeded the same, the whole MIDI output
// is the same at every block size, also where the cycle is a multiple of the
// block, and the pitch bend settles on a new level in every cycle.
struct RandomSession
{
    const char* name;
    double sampleRate;
    double bpm;
    int division; // LFO sync index
    double cycles;
};

// Found by GoogleTest when it prints a parameter, so a failing case shows its name and not the
// bytes of the struct.
void PrintTo (const RandomSession& c, std::ostream* os) { *os << c.name; }

Params randomLfoOnNotesAndBend (int division)
{
    // The half step puts the parameter in the middle of the range that belongs to one index, so
    // float rounding cannot tip it into a neighbour: division 11 becomes 11.5 / 21.
    return Params { { "mod_lfo1_wave", 5.0f }, { "mod_lfo1_rate", (static_cast<float> (division) + 0.5f) / 21.0f },
                    { "mod_lfo1_ratesync", 1.0f } }
         + slot (1, "_target_seq", 1.0f, menuSeq) + slot (2, "_target_seq", 2.0f, menuSeq, 0.25f) // downwards: no clamp at 127
         + slot (3, "_target_seq", 3.0f, menuSeq) + slot (4, "_target_midi", 2.0f, menuMidi);
}

double lfoCycleSamples (const RandomSession& c)
{
    // Asks the LFO's own rate function, so the expected cycle follows the same table as the
    // engine. A quarter at 120 bpm is 2 Hz, or 22050 samples at 44.1 kHz.
    return c.sampleRate / static_cast<double> (WymLfoUnit::syncRateHz (c.division, static_cast<float> (c.bpm)));
}

std::vector<OutputEvent> playRandomSession (const RandomSession& c, const BlockSizer& sizes)
{
    ProcessorHarness h (c.sampleRate);
    for (const auto& [id, value] : randomLfoOnNotesAndBend (c.division))
        h.setParameter (id, value);
    // Unit 0 is the first generator. Each call builds a new harness, and without the same seed the
    // random levels of two sessions would differ even at equal block sizes. The seed has to be set
    // before playback draws the first level.
    h.engine().getModulationProcessor().getLfoUnit (0).setRandomSeed (1234);
    h.setTempo (c.bpm);
    h.play (0.0);
    h.run (static_cast<std::int64_t> (c.cycles * lfoCycleSamples (c)), sizes);

    auto events = h.events();
    events.erase (std::remove_if (events.begin(), events.end(), [] (const OutputEvent& e) { return e.isTextEvent(); }),
                  events.end());
    return events;
}

::testing::AssertionResult sameStream (const std::vector<RawEvent>& expected, const std::vector<RawEvent>& actual)
{
    // The form of std::mismatch with both end iterators stops at the end of the shorter stream, so
    // streams of different length can be compared. They are equal only if both iterators reach
    // their ends.
    const auto differs = std::mismatch (expected.begin(), expected.end(), actual.begin(), actual.end());
    if (differs.first == expected.end() && differs.second == actual.end())
        return ::testing::AssertionSuccess();
    const auto describe = [] (const auto& it, const auto& end) {
        // When one stream is shorter its iterator is at the end and must not be dereferenced, so
        // the message says "nothing" for that side.
        return it == end ? std::string ("nothing") : ::testing::PrintToString (*it);
    };
    return ::testing::AssertionFailure() << "event " << (differs.first - expected.begin()) << ": expected "
                                         << describe (differs.first, expected.end()) << ", got "
                                         << describe (differs.second, actual.end());
}

// The pitch-bend levels held for at least `messages` messages in a row (the
// glides between them are shorter).
std::vector<Message> heldBendLevels (const std::vector<OutputEvent>& events, size_t messages = 8)
{
    const auto bends = pitchBends (events);
    std::vector<Message> levels;
    for (size_t i = 0; i < bends.size();)
    {
        size_t j = i;
        while (j < bends.size() && bends[j].value == bends[i].value)
            ++j;
        // Eight messages are about 1024 samples. Two held runs with the same value in succession
        // count as one level, so a new level that happens to repeat the last would not be counted.
        if (j - i >= messages && (levels.empty() || levels.back().value != bends[i].value))
            levels.push_back (bends[i]);
        // The inner loop accepts at least the message at i, so j is always beyond i and the outer
        // loop ends.
        i = j;
    }
    return levels;
}

class RandomLfoSession : public ::testing::TestWithParam<RandomSession> {};

TEST_P (RandomLfoSession, WholeMidiOutputIsTheSameAtEveryBlockSize)
{
    const auto& c = GetParam();
    const auto reference = playRandomSession (c, fixedBlockSize (512));

    // A level from the start and a new one in every cycle, each held from
    // shortly after its boundary.
    const auto levels = heldBendLevels (reference);
    // One level from the start plus one per completed cycle: 12.5 cycles give 1 + 12 = 13. The
    // half cycle at the end gives the last level time to be held long enough to count.
    ASSERT_EQ (levels.size(), static_cast<size_t> (std::ceil (c.cycles))) << ::testing::PrintToString (levels);
    for (size_t k = 1; k < levels.size(); ++k)
    {
        const auto boundary = static_cast<std::int64_t> (static_cast<double> (k) * lfoCycleSamples (c));
        EXPECT_GE (levels[k].sample, boundary) << "level " << k;
        // The sample is that of the first message at the settled value, so the 1024 samples allow
        // for the glide and for the wait until the next message.
        EXPECT_LE (levels[k].sample, boundary + 1024) << "level " << k;
    }
    std::set<int> velocities;
    for (const auto& on : onsOf (notesOf (reference)))
        velocities.insert (on.velocity);
    // A velocity that never moved would also be the same at every block size. The variety shows
    // that the random LFO really reaches the notes, with 13 / 2 = 6 values asked for in the first
    // session.
    EXPECT_GE (velocities.size(), levels.size() / 2);

    const auto expected = rawEvents (reference);
    // The sizes lie on both sides of the 128-sample message grid and of the 512-sample reference,
    // and 441 and the random sizes do not line up with the grid. Each one plays a complete new
    // session.
    for (const auto& blocks : { std::pair<const char*, BlockSizer> { "1", fixedBlockSize (1) },
                                { "64", fixedBlockSize (64) }, { "441", fixedBlockSize (441) },
                                { "4096", fixedBlockSize (4096) }, { "random", randomBlockSizes (11, 1, 4096) } })
        EXPECT_TRUE (sameStream (expected, rawEvents (playRandomSession (c, blocks.second)))) << "block " << blocks.first;
}

// "1/4" at 44.1 kHz (cycles of 22050 samples start together with every
// fourth step), "2Bar" at 48 kHz (192000 samples, a multiple of 512) and
// "1/8T" at 137 bpm (no whole number of samples).
INSTANTIATE_TEST_SUITE_P (Rates, RandomLfoSession,
                          ::testing::Values (RandomSession { "Quarter44k", 44100.0, 120.0, 11, 12.5 },
                                             RandomSession { "TwoBar48k", 48000.0, 120.0, 4, 3.5 },
                                             RandomSession { "EighthTripletAt137Bpm", 44100.0, 137.0, 15, 16.5 }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ModulationThroughProcessor, DisplayValuesFollowTheGeneratorsOnTheMessageThread)
{
    // Position 2.6 quarters is 10.4 sixteenths, and 1024 samples add less than 0.2, so the step
    // generator stays on step 10 for the whole run.
    ModulatedRun run (Params { { "mod_typemenu1", 1.0f }, { "mod_typemenu2", 0.0f } }, 2.6);
    // A copied juce::Value refers to the same source as the original, so these see later updates.
    // The index counts from 0, so unit 1 of the LFOs belongs to the second generator.
    auto stepPosition = run.h.processor().getStepSeqUnitValue (0);
    auto lfoOutput = run.h.processor().getLfoUnitValueB (1);
    run.h.run (1024, 512);
    EXPECT_TRUE (lfoOutput.getValue().isVoid()); // the audio thread never writes a Value

    // The modulation processor's own timer copies what the audio thread published.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return static_cast<int> (stepPosition.getValue()) == 10; }, 1000));
    EXPECT_FALSE (lfoOutput.getValue().isVoid());
}
} // namespace
} // namespace orvanta::test
