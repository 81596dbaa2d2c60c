// The Hexa unit through the processor: walks made deterministic by weights
// of 0 and 1, octave weights, probability, the velocity and gate ranges, the
// return to the centre on stop and resync, the background walk of the own
// snapshot while the chainer plays another one, and walks replayed from a
// seed.

#include "engine/UnitScenarioSupport.h"

#include <set>

namespace orvanta::test
{
namespace
{
// This is also the value the seqtype parameter takes to select this unit: the tests that drive a
// harness directly set it as 4.0f, the others pass it to runScenario.
constexpr int hexaEngine = 4;
// A velocity parameter of 0.75 gives 0.75 * 127 = 95.25, which rounds to 95.
constexpr int hexaVelocity = 95; // both velocity ends at 0.75
constexpr float hexaGate = 0.5f;

// The values are positions, not free labels: walk() gives weight 1 to the parameter whose suffix
// is the value plus one, so stay (2) drives hexa_stepbehave3. Reordering the names would silently
// change which behaviour a case tests.
enum Corner { nextCorner = 0, previousCorner = 1, stay = 2, randomCorner = 3, centre = 4 };

// Knob k plays note 48 + k; fixed velocity and gate.
Settings knobIndexNotes()
{
    // The pitch parameters are numbered from 0 here, while the weight parameters below are
    // numbered from 1. A different pitch on each of the seven knobs lets a recorded note identify
    // the knob that played it.
    Settings s;
    for (int k = 0; k < 7; ++k)
        s.emplace_back (stepId ("hexa_pitch_step", k), static_cast<float> (k));
    // With both ends of a range equal, a random draw between them has one possible result, so
    // every note has the same velocity and length and can be compared exactly.
    return join (s, { { "hexa_velorange1", 0.75f }, { "hexa_velorange2", 0.75f },
                      { "hexa_gaterange1", hexaGate }, { "hexa_gaterange2", hexaGate } });
}

// One corner behaviour and one centre behaviour (0 stays, 1..6 go to that
// corner) at weight 1, all others 0.
Settings walk (Corner corner, int fromCentreTo)
{
    // Zeros are written as well as the single 1, so no weight left at its default can take part in
    // the draw. walk (nextCorner, 6) sets hexa_stepbehave1 and hexa_step0behave7 to 1: the centre
    // leads to corner 6, and from there the walk goes on to 1 and 2.
    Settings s;
    for (int i = 0; i < 5; ++i)
        s.emplace_back (stepId ("hexa_stepbehave", i + 1), i == corner ? 1.0f : 0.0f);
    // The centre has seven behaviours against five for a corner: stay, or go to one of the six
    // corners. The suffix is the target plus one, so staying is hexa_step0behave1.
    for (int i = 0; i < 7; ++i)
        s.emplace_back (stepId ("hexa_step0behave", i + 1), i == fromCentreTo ? 1.0f : 0.0f);
    return s;
}

// Only octave g (0..4: -24, -12, 0, +12, +24) has a weight.
Settings octave (int g)
{
    // As in walk(), all five weights are written so that exactly one octave can be drawn. Index 2
    // is the unshifted one.
    Settings s;
    for (int i = 0; i < 5; ++i)
        s.emplace_back (stepId ("hexa_knobrange", i + 1), i == g ? 1.0f : 0.0f);
    return s;
}

// Expected notes: entry k is the knob played at clock step k, -1 silent.
std::vector<ExpectedNote> knobs (const std::vector<int>& knobOrder, int noteOffset = 0)
{
    // The offset is in semitones and applies to sounding entries only, so that -1 keeps its
    // meaning of silence. knobs ({ 0, 2, -1 }, 14) gives notes 62, 64 and silence.
    std::vector<int> notes;
    for (int k : knobOrder)
        notes.push_back (k >= 0 ? 48 + k + noteOffset : -1);
    return gridNotes (notes, hexaVelocity, hexaGate);
}

// One row of the walk table. The settings must make the walk fully determined, because the
// expected order is compared note by note.
struct HexaCase
{
    const char* name;
    Settings settings;
    // Its length is also the number of clock steps the scenario runs, so a silent step needs an
    // entry of its own.
    std::vector<int> knobOrder;
    // Semitones added to every expected note; rows that change no octave or transposition leave it
    // at 0.
    int noteOffset = 0;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo (const HexaCase& c, std::ostream* os) { *os << c.name; }

std::vector<HexaCase> hexaCases()
{
    // Every row is joined onto these settings, so all walks share the knob pitches and the fixed
    // velocity and gate that knobs() expects.
    const auto base = knobIndexNotes();
    const auto with = [&base] (const Settings& s) { return join (base, s); };
    // A walk starts at the centre, so each order begins with 0, or with silence where the
    // probability is 0. With nextCorner and a centre that leads to 1 it continues 1, 2, 3, 4, 5, 6
    // and then wraps to 1 without touching the centre again. Only the centre behaviour brings it
    // back, as in 0, 5, 0, 5. If the centre stays, the corner weights never come into play.
    return {
        { "nextCornerAllRound", with (walk (nextCorner, 1)), { 0, 1, 2, 3, 4, 5, 6, 1, 2, 3 } },
        { "nextCornerFrom6WrapsTo1", with (walk (nextCorner, 6)), { 0, 6, 1, 2 } },
        { "previousCornerFrom1WrapsTo6", with (walk (previousCorner, 1)), { 0, 1, 6, 5, 4, 3, 2, 1, 6 } },
        { "stayOnACorner", with (walk (stay, 3)), { 0, 3, 3, 3, 3 } },
        { "backToTheCentre", with (walk (centre, 5)), { 0, 5, 0, 5, 0, 5 } },
        { "centreStays", with (walk (nextCorner, 0)), { 0, 0, 0, 0 } },
        // Octave weights on a walk that stays at the centre.
        { "octaveMinus24", with (join (walk (stay, 0), octave (0))), { 0, 0, 0 }, -24 },
        { "octaveMinus12", with (join (walk (stay, 0), octave (1))), { 0, 0, 0 }, -12 },
        { "octaveZero", with (join (walk (stay, 0), octave (2))), { 0, 0, 0 }, 0 },
        { "octavePlus12", with (join (walk (stay, 0), octave (3))), { 0, 0, 0 }, 12 },
        { "octavePlus24", with (join (walk (stay, 0), octave (4))), { 0, 0, 0 }, 24 },
        { "probabilityZeroIsSilent", with (join (walk (nextCorner, 1), { { "hexa_prob1", 0.0f } })), { -1, -1, -1, -1 } },
        { "globalOctaveAndTranspose", with (join (walk (nextCorner, 2), { { "global_goct", 3.0f }, { "global_transp", 14.0f } })),
          { 0, 2, 3 }, 14 },
    };
}

using HexaParam = std::tuple<HexaCase, BlockSizeCase>;

// The fixture holds no state. It exists to give the suite its own name and parameter type, a walk
// case paired with a block size.
class HexaWalk : public ::testing::TestWithParam<HexaParam>
{
};

TEST_P (HexaWalk, PlaysTheKnobsOnTheGridAndEndsEveryNote)
{
    // The bindings refer into the parameter that GoogleTest keeps alive for the test, so nothing
    // is copied.
    const auto& [c, blocks] = GetParam();
    const auto run = runScenario (hexaEngine, c.settings, static_cast<int> (c.knobOrder.size()), blocks.sizer());
    EXPECT_TRUE (playsExactlyAndEndsEveryNote (run, knobs (c.knobOrder, c.noteOffset)));
}

// Combine runs every walk at every block size, which shows that a note's position does not depend
// on where the block boundaries fall.
INSTANTIATE_TEST_SUITE_P (Cases, HexaWalk,
                          ::testing::Combine (::testing::ValuesIn (hexaCases()), ::testing::ValuesIn (scenarioBlockSizes())),
                          caseAndBlockSizeTestName<HexaCase>);

//==============================================================================
using HexaRunning = ::testing::TestWithParam<BlockSizeCase>;

// A seeded walk over random corners at random octaves, velocities and gates:
// the same seed plays the same notes.
TEST_P (HexaRunning, SeededWalksReplayAndEndEveryNote)
{
    // These values go over knobIndexNotes(), which leaves velocities between 0.1 and 0.75 and
    // gates between 0.5 and 0.9. The walk goes from the centre to corner 1 and then picks corners
    // at random.
    const Settings settings = join (walk (randomCorner, 1), { { "hexa_knobrange1", 0.5f }, { "hexa_knobrange5", 0.5f },
                                                              { "hexa_velorange1", 0.1f }, { "hexa_gaterange2", 0.9f },
                                                              { "hexa_prob1", 0.7f } });
    // Returns the setup callback for runScenario. The inner lambda takes the seed by value because
    // the outer parameter is gone by the time the callback runs.
    const auto seeded = [] (juce::int64 seed) { return [seed] (ProcessorHarness& h) { h.engine().getHexaUnit().setRandomSeed (seed); }; };
    // The first run uses the block size under test and the second a fixed 333, so their equality
    // also shows that random draws follow the clock steps and not the blocks.
    const auto first = runScenario (hexaEngine, join (knobIndexNotes(), settings), 64, GetParam().sizer(), {}, seeded (17));
    const auto again = runScenario (hexaEngine, join (knobIndexNotes(), settings), 64, fixedBlockSize (333), {}, seeded (17));
    // Differs from the run before it only in the seed, so a different result can come from nothing
    // else.
    const auto other = runScenario (hexaEngine, join (knobIndexNotes(), settings), 64, fixedBlockSize (333), {}, seeded (18));

    EXPECT_TRUE (sameNotes (notesOf (again.events), notesOf (first.events))) << describeNotes (first.events, 48);
    EXPECT_FALSE (notesOf (other.events) == notesOf (first.events));
    EXPECT_TRUE (noHangingNotes (first));
    // At probability 0.7 about 45 of the 64 steps sound. The low bound guards against two empty
    // streams passing the comparison above.
    EXPECT_GT (onsOf (notesOf (first.events)).size(), 20u);
}

TEST_P (HexaRunning, StopReturnsEveryWalkToTheCentre)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 4.0f);
    setParameters (h, join (knobIndexNotes(), walk (nextCorner, 1)));

    h.play (0.0);
    // stepStart gives a position while run takes a length, hence the subtraction. Ten samples past
    // the start of clock step 4 is enough for the fifth note to begin, so knobs 0 to 4 have
    // played.
    h.run (stepStart (4, sixteenthAt120) + 10 - h.now(), GetParam().sizer());
    h.stop();
    // Blocks keep running while stopped, so the unit handles the stop before the next play.
    h.run (2048, GetParam().sizer());
    h.play (0.0);
    // Counted from the new play at position 0, this covers the starts of clock steps 0 to 3, so
    // four more notes begin.
    h.run (stepStart (3, sixteenthAt120) + 10, GetParam().sizer());
    h.stop();
    // One more block lets the final note offs come out before the hanging notes are counted.
    h.run (512, 512);

    std::vector<int> played;
    for (const auto& n : onsOf (notesOf (h.events())))
        played.push_back (n.note - 48);
    // A walk that had kept its place over the stop would go on with 5, 6, 1, 2 after the 4. The
    // second 0 shows that it starts from the centre.
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 3, 4, 0, 1, 2, 3 }), played);
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events(), 48);
}

INSTANTIATE_TEST_SUITE_P (Blocks, HexaRunning, ::testing::ValuesIn (scenarioBlockSizes()), blockSizeTestName);

//==============================================================================
TEST (HexaUnit, VelocityAndGateStayInsideTheirRanges)
{
    // The ends in reverse order; default weights walk everywhere.
    const auto run = runScenario (hexaEngine,
                                  { { "hexa_velorange1", 0.8f }, { "hexa_velorange2", 0.2f },
                                    { "hexa_gaterange1", 0.6f }, { "hexa_gaterange2", 0.3f } },
                                  3000, fixedBlockSize (512));
    const auto notes = notesOf (run.events);
    const auto L = sixteenthAt120;
    // A gate is a fraction of a clock step, and the note length in samples is rounded down. The
    // limits are formed in the same way so that they can be compared without a tolerance.
    const auto shortest = static_cast<std::int64_t> (std::floor (0.3 * L));
    const auto longest = static_cast<std::int64_t> (std::floor (0.6 * L));

    std::set<int> velocities;
    // Starts above any length that can occur here, so the first complete note replaces it.
    std::int64_t minLength = 1 << 30, maxLength = 0;
    std::set<int> pitches;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        if (! notes[i].on)
            continue;
        velocities.insert (notes[i].velocity);
        pitches.insert (notes[i].note);
        // The search begins at the note on itself. All notes share one pitch and no gate exceeds
        // 0.6 of a step, so the first matching off belongs to this note and not to a later one.
        const auto off = std::find_if (notes.begin() + static_cast<std::ptrdiff_t> (i), notes.end(),
                                       [&] (const Note& n) { return ! n.on && n.note == notes[i].note; });
        ASSERT_NE (off, notes.end());
        // A note cut by the stop is shorter than its gate and would pull the minimum below the
        // true range.
        if (off->sample >= run.stopSample)
            continue;
        minLength = std::min (minLength, off->sample - notes[i].sample);
        maxLength = std::max (maxLength, off->sample - notes[i].sample);
    }
    // One note for each clock step. This is an ASSERT because the lines below dereference the ends
    // of the velocity set, which must not be empty.
    ASSERT_EQ (3000u, onsOf (notes).size());
    // 0.2 * 127 = 25.4 rounds to 25 and 0.8 * 127 = 101.6 rounds to 102, whichever parameter holds
    // the larger end.
    EXPECT_GE (*velocities.begin(), 25);
    EXPECT_LE (*velocities.rbegin(), 102);
    EXPECT_LE (*velocities.begin(), 30);   // both ends are reached
    EXPECT_GE (*velocities.rbegin(), 97);
    EXPECT_GE (minLength, shortest);
    EXPECT_LE (maxLength, longest);
    // The draws are random, so the extremes only have to come within 60 samples of the limits;
    // 3000 notes make that practically certain.
    EXPECT_LE (minLength, shortest + 60);
    EXPECT_GE (maxLength, longest - 60);
    EXPECT_EQ ((std::set<int> { 48 }), pitches); // every knob at pitch 0, octave 0
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (HexaUnit, RangeEndsAreClamped)
{
    struct Case { float velocity; float gate; int velocityByte; float noteGate; };
    // Velocity 0 becomes 1, because a MIDI note on with velocity 0 counts as a note off. Gate 1
    // becomes 0.995, which ends the note before the next step, and gate 0 becomes 0.01, which
    // keeps some length. The third row lies inside the limits: 0.5 * 127 = 63.5 rounds to 64.
    for (const auto& c : { Case { 0.0f, 1.0f, 1, 0.995f }, Case { 1.0f, 0.0f, 127, 0.01f }, Case { 0.5f, 0.25f, 64, 0.25f } })
    {
        const auto run = runScenario (hexaEngine,
                                      { { "hexa_velorange1", c.velocity }, { "hexa_velorange2", c.velocity },
                                        { "hexa_gaterange1", c.gate }, { "hexa_gaterange2", c.gate } },
                                      3, fixedBlockSize (128));
        EXPECT_TRUE (playsExactly (run, gridNotes ({ 48, 48, 48 }, c.velocityByte, c.noteGate)));
    }
}

TEST (HexaUnit, ProbabilityZeroKeepsTheWalkMoving)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 4.0f);
    setParameters (h, join (walk (nextCorner, 1), { { "hexa_prob1", 0.0f } }));
    h.play (0.0);
    // The display is the only trace of the walk here. It moves on from knob to knob although no
    // step sounds, so the probability decides about the note and not about the move.
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 3, 4 }), shownSteps (h, 5, 512));
    EXPECT_TRUE (onsOf (notesOf (h.events())).empty());
}

TEST (HexaUnit, ChainedSnapshotPlaysWhileTheOwnWalkGoesOnForTheDisplay)
{
    ProcessorHarness h;
    h.setParameter ("seqtype", 4.0f);
    // Both records get the same pitches and ranges first, so the two walks differ only in the
    // weights set next.
    setForOwnAndSnapshot (h, hexaEngine, 3, knobIndexNotes());
    // Snapshot 3 alternates between the centre and corner 6 while the own snapshot goes round the
    // corners. After the first step the two orders differ, so the stream and the display cannot be
    // confused.
    setSnapshotValues (h, hexaEngine, 3, walk (centre, 6));
    setParameters (h, walk (nextCorner, 1)); // the own snapshot 0
    chainOneSnapshot (h, 3);

    h.play (0.0);
    const auto shown = shownSteps (h, 6, 256);
    h.stop();
    h.run (512, 512);

    // The heard notes must come from snapshot 3 alone. The expected stream is closed at the start
    // of clock step 6, where the transport stops.
    EXPECT_TRUE (sameNotes (expectedStream (knobs ({ 0, 6, 0, 6, 0, 6 }), stepStart (6, sixteenthAt120)), notesOf (h.events())))
        << describeNotes (h.events(), 48);
    EXPECT_EQ ((std::vector<int> { 0, 1, 2, 3, 4, 5 }), shown);
    EXPECT_EQ (-1, h.engine().getHexaUnit().getCurrentKnob (0)); // the stop brought it back to the centre
    // Each snapshot has a walk position of its own, and the stop resets the played one as well as
    // the displayed one.
    EXPECT_EQ (-1, h.engine().getHexaUnit().getCurrentKnob (3));
}

TEST (HexaUnit, EngineSwitchReplaysTheClockStepsFromTheCentre)
{
    // The run starts on engine 0 and changes to this unit at clock step 6. Replaying steps 0 to 6
    // from the centre gives 0, 1, 2, 3, 4, 5, 6, so the first note is knob 6; the next move wraps
    // to corner 1. Without the replay it would begin with knob 0.
    const auto run = runScenario (0, join (knobIndexNotes(), walk (nextCorner, 1)), 9, fixedBlockSize (256), { { 6, "seqtype", 4.0f } });
    EXPECT_EQ ((std::vector<int> { 6, 1, 2 }), notesFromClockStep (run, 6)); // knobs from the centre
    EXPECT_TRUE (noHangingNotes (run));
}

TEST (HexaUnit, WeightedChoicesFollowTheWeights)
{
    // The unit stands alone here, without processor or clock, so that the draw itself can be
    // counted many times.
    Orvanta_SeqUnit_Hexa unit;
    // A fixed seed makes the counts the same on every run, so the tolerances below cannot fail by
    // chance.
    unit.setRandomSeed (5);
    // Corner weights 0, 0, 0, 0, 0: every behaviour alike. Octave weights
    // 10 and 30: one to three.
    for (int i = 1; i <= 5; ++i)
        unit.setParameter (juce::String ("hexa_stepbehave") + juce::String (i), 0.0f);
    // Parameter suffixes run from 1 and results from 0: hexa_knobrange2 is counted in octaves[1]
    // and hexa_knobrange5 in octaves[4].
    unit.setParameter ("hexa_knobrange3", 0.0f);
    unit.setParameter ("hexa_knobrange2", 0.1f);
    unit.setParameter ("hexa_knobrange5", 0.3f);

    std::array<int, 5> corner {}, octaves {};
    for (int i = 0; i < 20000; ++i)
    {
        ++corner[static_cast<size_t> (unit.pickWeighted (Orvanta_SeqUnit_Hexa::cornerKind, 0))];
        ++octaves[static_cast<size_t> (unit.pickWeighted (Orvanta_SeqUnit_Hexa::octaveKind, 0))];
    }
    // 20000 draws over five equal choices give 4000 each. The standard deviation is about 57, so
    // 300 is a wide margin.
    for (int count : corner)
        EXPECT_NEAR (4000, count, 300);
    // As soon as one weight is above 0, a choice of weight 0 is never drawn; the even split
    // applies only when all are 0.
    EXPECT_EQ (0, octaves[0]);
    EXPECT_EQ (0, octaves[2]);
    EXPECT_EQ (0, octaves[3]);
    // Weights 0.1 and 0.3 add up to 0.4, so the shares are 20000 * 0.1 / 0.4 = 5000 and 15000.
    EXPECT_NEAR (5000, octaves[1], 300);
    EXPECT_NEAR (15000, octaves[4], 300);
    // A kind outside the known ones returns index 0 instead of reading weights that do not exist.
    EXPECT_EQ (0, unit.pickWeighted (static_cast<Orvanta_SeqUnit_Hexa::WeightKind> (7), 0));
}

TEST (HexaUnit, PatternRecordsFollowParametersAndSnapshotValues)
{
    // The shared check gets a fresh harness, so no setting from another test can reach the records
    // it compares.
    ProcessorHarness h;
    checkPatternRecords (h, hexaEngine);
}

} // namespace
} // namespace orvanta::test
