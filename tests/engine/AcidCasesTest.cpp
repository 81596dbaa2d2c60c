// A table of Acid pattern cases played through the processor: each case sets
// parameters, plays from a host position and compares the notes with what the
// pattern must produce.

#include "engine/EngineTestSupport.h"

#include <functional>
#include <map>
#include <set>

namespace orvanta::test
{
namespace
{
using Settings = std::vector<std::pair<std::string, float>>;
// A beat lasts 44100 * 60 / 120 = 22050 samples, a quarter of it 5512.5. The half sample is why
// expected onsets are rounded and not simple multiples of an integer.
constexpr double L16 = 5512.5; // 1/16 at 120 BPM, 44.1 kHz
// 16 steps of 5512.5 samples, in other words four beats.
constexpr std::int64_t bar = 88200;

// Every step plays its own note: step i is note 48 + i.
Settings distinctStepNotes()
{
    // Parameter names count steps from 1, the loop from 0. The pitch covers one octave only, so
    // steps 12 to 15 restart at pitch 0 and gain their 12 semitones from the octave: step 13 is 48
    // + 1 + 12 = 61.
    Settings s;
    for (int i = 0; i < 16; ++i)
    {
        s.emplace_back ("acid_pitch_step" + std::to_string (i + 1), static_cast<float> (i % 12));
        s.emplace_back ("acid_oct_step" + std::to_string (i + 1), i >= 12 ? 3.0f : 2.0f); // +12 for steps 12..15
    }
    return s;
}

// Appends b behind a. Settings are applied in list order, so an entry of b wins over one of a with
// the same ID.
Settings join (Settings a, const Settings& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// One row of the table. The settings hold parameter IDs with real values, startPpq counts quarter
// notes and length counts the samples played before the transport stops. The check receives the
// notes of the whole run, including what the stop releases, so it must cut off the part it does
// not want to compare.
struct AcidCase
{
    const char* name;
    Settings settings;
    double startPpq;
    std::int64_t length;
    // Checks the notes played; returns a failure message or an empty string.
    std::function<::testing::AssertionResult (const std::vector<Note>&)> check;
    int blockSize = 512;
};

// Renders a case from scratch: each call builds its own harness, so no pattern position, parameter
// or random state carries over from an earlier run. The extra 2048 samples after the stop give
// sounding notes the chance to end before the stream is searched for hanging ones.
std::vector<Note> play (const AcidCase& c, int blockSize)
{
    ProcessorHarness h;
    h.engine().getAcidUnit().setRandomSeed (1234); // the same draws in every run
    for (const auto& [id, value] : c.settings)
        h.setParameter (juce::String (id), value);
    h.play (c.startPpq);
    h.run (c.length, blockSize);
    h.stop();
    h.run (2048, 512);
    auto notes = notesOf (h.events());
    EXPECT_TRUE (hangingNotes (h.events()).empty()) << describeNotes (h.events());
    return notes;
}

// Only the notes of the playing part (before the stop).
std::vector<Note> before (const std::vector<Note>& notes, std::int64_t end)
{
    // The limit is exclusive: a note event exactly at end is dropped, so a check that needs an
    // event at sample x has to pass at least x + 1.
    std::vector<Note> result;
    for (const auto& n : notes)
        if (n.sample < end)
            result.push_back (n);
    return result;
}

// Note-ons expected on the 1/16 grid from ppq 0 for a list of step notes.
::testing::AssertionResult onsAre (const std::vector<Note>& notes, const std::vector<int>& expectedNotes,
                                   int velocity = 80, double L = L16)
{
    std::vector<Note> expected;
    for (size_t k = 0; k < expectedNotes.size(); ++k)
        expected.push_back ({ stepStart (static_cast<int> (k), L), true, expectedNotes[k], velocity, 1 });
    auto ons = onsOf (notes);
    // Surplus onsets are cut so that a run may reach past the last listed step. Missing onsets are
    // not filled in, so the shorter list goes to the comparison as it is.
    if (ons.size() > expected.size())
        ons.resize (expected.size());
    return sameNotes (expected, ons);
}

// Turns a rule from play position to step index into notes. The 48 + step mapping matches only a
// pattern set up by distinctStepNotes.
std::vector<int> windowSequence (std::function<int (int)> stepOfPosition, int count)
{
    std::vector<int> notes;
    for (int k = 0; k < count; ++k)
        notes.push_back (48 + stepOfPosition (k));
    return notes;
}

std::vector<AcidCase> acidCases()
{
    std::vector<AcidCase> cases;

    // Lengths are multiples of 5513, a step rounded up, so a run of n steps also contains the
    // onset of the step after them: 4 * 5513 = 22052 reaches past the fifth onset at 22049. The
    // checks trim or ignore it.
    cases.push_back ({ "AccentAtHalfLevel", { { "acid_velo", 0.5f }, { "acid_acc_step1", 1 }, { "acid_acclevel", 0.5f } }, 0.0, 4 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           const auto ons = onsOf (n);
                           // 0.5 + (1 - 0.5) * 0.5 = 0.75 -> 95; unaccented 0.5 -> 63.5 -> 64 (halves to even).
                           if (ons.size() < 2 || ons[0].velocity != 95 || ons[1].velocity != 64)
                               return ::testing::AssertionFailure() << ::testing::PrintToString (ons);
                           return ::testing::AssertionSuccess();
                       } });

    // A full accent closes the whole gap to the maximum: 0.5 + (1 - 0.5) * 1 = 1.0, which gives
    // 127 on both accented steps.
    cases.push_back ({ "AccentFullLevelAndZeroLevel", { { "acid_velo", 0.5f }, { "acid_acc_step1", 1 }, { "acid_acc_step2", 1 }, { "acid_acclevel", 1.0f } }, 0.0, 2 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48, 48 }, 127); } });

    // With level 0 the accent adds nothing: 0.5 * 127 = 63.5, rounded to the even 64 like an
    // unaccented step.
    cases.push_back ({ "AccentLevelZeroKeepsVelocity", { { "acid_velo", 0.5f }, { "acid_acc_step1", 1 }, { "acid_acclevel", 0.0f } }, 0.0, 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48 }, 64); } });

    // A MIDI note-on with velocity 0 means note-off, so the quietest playable velocity has to be
    // 1.
    cases.push_back ({ "VelocityZeroPlaysAsOne", { { "acid_velo", 0.0f } }, 0.0, 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48 }, 1); } });

    // The default gate is half a step, 2756 samples. Cutting at 16000 keeps step 3's release at
    // 13780 and leaves out the fourth onset at 16537.
    cases.push_back ({ "SlideIntoSameNoteTies", { { "acid_slide_step1", 1 } }, 0.0, 3 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           // Step 1 slides into the same note: one note over two steps, ended at step 2's gate.
                           const std::vector<Note> expected { { 0, true, 48, 80, 1 }, { 5512 + 2756, false, 48, 0, 1 },
                                                              { 11024, true, 48, 80, 1 }, { 11024 + 2756, false, 48, 0, 1 } };
                           return sameNotes (expected, before (n, 16000));
                       } });

    // Pitch 3 makes step 2 note 51. Both releases fall on sample 8268, and the limit one sample
    // later just includes them.
    cases.push_back ({ "SlideIntoOtherNoteOverlaps", { { "acid_slide_step1", 1 }, { "acid_pitch_step2", 3 } }, 0.0, 2 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           // The slid note sounds on under the next note and ends at that note's gate.
                           const std::vector<Note> expected { { 0, true, 48, 80, 1 }, { 5512, true, 51, 80, 1 },
                                                              { 5512 + 2756, false, 48, 0, 1 }, { 5512 + 2756, false, 51, 0, 1 } };
                           return sameNotes (expected, before (n, 5512 + 2757));
                       } });

    // No event may appear at step 3's onset, 11024, because the tied note is still sounding there;
    // its only release is at 13780.
    cases.push_back ({ "SlideThroughAnOffStep", { { "acid_slide_step1", 1 }, { "acid_onoff_step2", 0 } }, 0.0, 3 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           // Step 2 is off: the slid note holds through it and ties into step 3.
                           const std::vector<Note> expected { { 0, true, 48, 80, 1 }, { 11024 + 2756, false, 48, 0, 1 } };
                           return sameNotes (expected, before (n, 11024 + 2757));
                       } });

    // The fifth step would start at 22049, so the limit of 22000 leaves just the two audible notes
    // of steps 1 and 3.
    cases.push_back ({ "OffStepsPlayNothing", { { "acid_onoff_step2", 0 }, { "acid_onoff_step4", 0 } }, 0.0, 4 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           const std::vector<Note> expected { { 0, true, 48, 80, 1 }, { 2756, false, 48, 0, 1 },
                                                              { 11024, true, 48, 80, 1 }, { 11024 + 2756, false, 48, 0, 1 } };
                           return sameNotes (expected, before (n, 22000));
                       } });

    // Gate 0 must still give a note of some length: the expected gate is 0.01 of a step, about 55
    // samples.
    cases.push_back ({ "ShortestGate", { { "acid_gate", 0.0f } }, 0.0, bar,
                       [] (const std::vector<Note>& n) { return sameNotes (plainGrid (L16, bar, 48, 80, 0.01), before (n, bar)); } });

    // Gate 1 is held at 0.99 of a step, so each note ends before the next one of the same pitch
    // begins.
    cases.push_back ({ "LongestGate", { { "acid_gate", 1.0f } }, 0.0, bar,
                       [] (const std::vector<Note>& n) { return sameNotes (plainGrid (L16, bar, 48, 80, 0.99), before (n, bar)); } });

    // The neutral indices are 2 for either octave and 12 for the transposition, so the sum is 48 +
    // 12 + 24 + 12 + 36 = 132, above the MIDI range.
    cases.push_back ({ "NoteClampsAt127", { { "acid_pitch_step1", 12 }, { "acid_oct_step1", 4 }, { "global_transp", 24 }, { "global_goct", 5 } }, 0.0, 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 127 }); } });

    // The opposite end: 48 - 24 - 12 - 24 = -12 has to be limited to 0.
    cases.push_back ({ "NoteClampsAt0", { { "acid_oct_step1", 0 }, { "global_transp", 0 }, { "global_goct", 0 } }, 0.0, 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 0 }); } });

    // Index 17 is 5 semitones up, global octave 3 is 12 up and step octave 1 is 12 down, leaving
    // note 53.
    cases.push_back ({ "TransposeAndOctave", { { "global_transp", 17 }, { "global_goct", 3 }, { "acid_oct_step1", 1 } }, 0.0, 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48 + 5 + 12 - 12 }); } });

    // acid_size counts from 0: a value of 3 plays four steps, here 2, 3, 4, 5 and then 2 again.
    cases.push_back ({ "ForwardWindow", join (distinctStepNotes(), { { "acid_start", 2 }, { "acid_size", 3 } }), 0.0, 10 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, windowSequence ([] (int k) { return 2 + k % 4; }, 10)); } });

    // The window runs over the pattern's end: steps 14 and 15 are followed by 0 and 1, and then
    // the window restarts at 14.
    cases.push_back ({ "ForwardWindowWrapsPast15", join (distinctStepNotes(), { { "acid_start", 14 }, { "acid_size", 3 } }), 0.0, 6 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 62, 63, 48, 49, 62, 63 }); } });

    // Five steps from the window's last one downwards: 8, 7, 6, 5, 4, then 8 and 7.
    cases.push_back ({ "Backward", join (distinctStepNotes(), { { "acid_direction", 1 }, { "acid_start", 4 }, { "acid_size", 4 } }), 0.0, 7 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, windowSequence ([] (int k) { return 4 + 4 - k % 5; }, 7)); } });

    // The turning points play once, so four steps make a cycle of six.
    cases.push_back ({ "PingPong", join (distinctStepNotes(), { { "acid_direction", 2 }, { "acid_size", 3 } }), 0.0, 8 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48, 49, 50, 51, 50, 49, 48, 49 }); } });

    // Here both turning points play twice, which makes the cycle eight steps long.
    cases.push_back ({ "PingPongRepeat", join (distinctStepNotes(), { { "acid_direction", 3 }, { "acid_size", 3 } }), 0.0, 10 * 5513,
                       [] (const std::vector<Note>& n) { return onsAre (n, { 48, 49, 50, 51, 51, 50, 49, 48, 48, 49 }); } });

    cases.push_back ({ "RandomStaysInWindow", join (distinctStepNotes(), { { "acid_direction", 4 }, { "acid_start", 5 }, { "acid_size", 3 } }), 0.0, 4 * bar,
                       [] (const std::vector<Note>& n)
                       {
                           std::set<int> seen;
                           for (const auto& on : onsOf (n))
                               seen.insert (on.note);
                           // The sets must be equal, so a step that is never drawn fails as much
                           // as one outside the window. Four bars give some 64 draws for four
                           // steps, and the fixed seed keeps the result the same in every run.
                           const std::set<int> window { 53, 54, 55, 56 };
                           if (seen != window)
                               return ::testing::AssertionFailure() << "notes outside or missing: " << seen.size();
                           return ::testing::AssertionSuccess();
                       } });

    cases.push_back ({ "RandomWalkMovesByOne", join (distinctStepNotes(), { { "acid_direction", 5 }, { "acid_start", 3 }, { "acid_size", 4 } }), 0.0, 2 * bar,
                       [] (const std::vector<Note>& n)
                       {
                           const auto ons = onsOf (n);
                           if (ons.empty() || ons[0].note != 51)
                               return ::testing::AssertionFailure() << "the walk starts at the window start";
                           // A difference of exactly 1 rules out repeated steps and also a wrap
                           // between the window's ends, as 55 to 51 would be a jump of 4.
                           for (size_t i = 1; i < ons.size(); ++i)
                               if (std::abs (ons[i].note - ons[i - 1].note) != 1 || ons[i].note < 51 || ons[i].note > 55)
                                   return ::testing::AssertionFailure() << "walk jumps at " << i << ": " << ons[i - 1].note << " -> " << ons[i].note;
                           return ::testing::AssertionSuccess();
                       } });

    // Swing delays odd steps by the swing share of a step: ceil((k + e) * L) - 1.
    for (const auto& [name, swing, effective] : { std::tuple { "SwingQuarter", 0.25f, 0.25 },
                                                  std::tuple { "SwingHalf", 0.5f, 0.5 },
                                                  std::tuple { "SwingMaxClamped", 1.0f, static_cast<double> (0.79f) } })
    {
        // A plain copy, because C++17 lambdas cannot capture a structured binding. It is captured
        // by value since the check runs long after this loop has ended.
        const double e = effective;
        cases.push_back ({ name, { { "global_swing", swing } }, 0.0, bar,
                           [e] (const std::vector<Note>& n)
                           {
                               std::vector<Note> expected;
                               for (int k = 0; k <= 16; ++k) // step 16 starts at the bar's last sample
                               {
                                   // With a swing of 0.25, step 1 moves to 1.25 * 5512.5 =
                                   // 6890.625, rounded up to 6891 and less one: 6890. As the share
                                   // stays below 1, a delayed step never passes the even step
                                   // after it, and the list stays in time order.
                                   const auto on = (k % 2) == 0 ? stepStart (k, L16)
                                                                : static_cast<std::int64_t> (std::ceil ((k + e) * L16)) - 1;
                                   expected.push_back ({ on, true, 48, 80, 1 });
                               }
                               return sameNotes (expected, onsOf (before (n, bar)), 1);
                           } });
    }

    // The third value is the number of steps per beat, so 12 gives 1837.5 samples and 1 gives
    // 22050. The dotted clock uses the factor 0.67f and not 2/3, so its steps are slightly shorter
    // than an exact dotted sixteenth.
    for (const auto& [name, index, perBeat] : { std::tuple { "Clock1_32T", 0, 12.0 }, std::tuple { "Clock1_16", 5, 4.0 },
                                                std::tuple { "Clock1_8", 8, 2.0 }, std::tuple { "Clock1_4", 11, 1.0 },
                                                std::tuple { "Clock1_16D", 7, 4.0 * 0.67f } })
    {
        const double L = stepLength (44100.0, 120.0, perBeat);
        cases.push_back ({ name, { { "global_clock", static_cast<float> (index) } }, 0.0, 2 * bar,
                           [L] (const std::vector<Note>& n) { return sameNotes (plainGrid (L, 2 * bar, 48, 80, 0.5), before (n, 2 * bar)); } });
    }

    // The parameter counts channels from 0, the expected notes from 1.
    cases.push_back ({ "OutputChannel10", { { "midiout_ch", 9 } }, 0.0, bar,
                       [] (const std::vector<Note>& n) { return sameNotes (plainGrid (L16, bar, 48, 80, 0.5, 10), before (n, bar)); } });

    cases.push_back ({ "StartAtBeat1", distinctStepNotes(), 1.0, 3 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           // ppq 1.0 lies on step 4: it plays at once, step 5 follows one step later.
                           const auto ons = onsOf (n);
                           const std::vector<Note> expected { { 0, true, 52, 80, 1 }, { 5512, true, 53, 80, 1 }, { 11024, true, 54, 80, 1 } };
                           // Taking at most the onsets present keeps the iterator range valid when
                           // fewer than three were played, so the case fails instead of reading
                           // past the end.
                           return sameNotes (expected, std::vector<Note> (ons.begin(), ons.begin() + std::min<size_t> (3, ons.size())));
                       } });

    cases.push_back ({ "StartInsideAStep", distinctStepNotes(), 0.3, 3 * 5513,
                       [] (const std::vector<Note>& n)
                       {
                           // ppq 0.3 is 1.2 steps: step 1 plays at once, step 2 when the position reaches 2.
                           const auto ons = onsOf (n);
                           // Step 2 is 0.8 of a step away, 4410 samples, so it sounds at 4409;
                           // step 3 follows at 9922.
                           const std::vector<Note> expected { { 0, true, 49, 80, 1 },
                                                              { static_cast<std::int64_t> (std::ceil (0.8 * L16)) - 1, true, 50, 80, 1 },
                                                              { static_cast<std::int64_t> (std::ceil (1.8 * L16)) - 1, true, 51, 80, 1 } };
                           return sameNotes (expected, std::vector<Note> (ons.begin(), ons.begin() + std::min<size_t> (3, ons.size())), 1);
                       } });

    return cases;
}

// GoogleTest finds this overload through the namespace of AcidCase and uses it to show the
// parameter in its output.
void PrintTo (const AcidCase& c, std::ostream* os) { *os << c.name; }

class AcidCases : public ::testing::TestWithParam<AcidCase>
{
};
} // namespace

TEST_P (AcidCases, PlaysAsThePatternSays)
{
    const auto& c = GetParam();
    EXPECT_TRUE (c.check (play (c, 512)));
}

TEST_P (AcidCases, SameNotesInOtherBlockSizes)
{
    const auto& c = GetParam();
    // Compares the complete streams, including the releases after the stop. That works because a
    // run shortens its last block, so the transport stops at the same sample for every block size.
    // 37 puts step starts at changing offsets within blocks, while 4096 can hold several steps of
    // the fastest clock.
    const auto reference = play (c, 512);
    EXPECT_TRUE (sameNotes (reference, play (c, 37)));
    EXPECT_TRUE (sameNotes (reference, play (c, 4096)));
}

// Case names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Acid, AcidCases, ::testing::ValuesIn (acidCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (AcidHostLoop, LoopBackRestartsTheWindowAtTheJump)
{
    ProcessorHarness h;
    for (const auto& [id, value] : distinctStepNotes())
        h.setParameter (juce::String (id), value);
    h.play (0.0);
    h.run (bar + 3000, 512);      // one bar and a bit into step 16 (note 48 of the second bar)
    // The next block starts here, and the new position takes effect with it, so the first onset is
    // expected on exactly this sample.
    const auto jumpAt = h.now();
    h.locate (2.0);               // back to beat 2: step 8
    h.run (2 * 5513, 512);
    h.stop();
    h.run (2048, 512);

    // The upper limit is where the transport stops, so nothing that the stop releases gets in.
    const auto after = notesOf (h.eventsBetween (jumpAt, jumpAt + 2 * 5513));
    const auto ons = onsOf (after);
    ASSERT_GE (ons.size(), 2u);
    EXPECT_EQ (jumpAt, ons[0].sample);
    // Beat 2 is step 2 * 4 = 8, which plays 48 + 8 = 56, and step 9 follows with 57.
    EXPECT_EQ (56, ons[0].note);
    EXPECT_EQ (57, ons[1].note);
    EXPECT_TRUE (hangingNotes (h.events()).empty());
}
} // namespace orvanta::test
