// Timing of the Acid engine through the processor: the default pattern on
// the step grid, independent of the host's block size and sample rate.

#include "engine/EngineTestSupport.h"

namespace orvanta::test
{
namespace
{
constexpr double sixteenthsPerBeat = 4.0;

// Plays the default Acid pattern from ppq 0 for `samples`, then returns the notes.
std::vector<Note> playDefaults (double sampleRate, std::int64_t samples, const BlockSizer& sizes, double bpm = 120.0)
{
    // Rate and tempo are in place before play, so the first block already runs on the grid under
    // test.
    ProcessorHarness h (sampleRate);
    h.setTempo (bpm);
    h.play (0.0);
    h.run (samples, sizes);
    return notesOf (h.events());
}
} // namespace

TEST (AcidTiming, DefaultPatternPlaysNote48OnTheStepGrid)
{
    const double L = stepLength (44100.0, 120.0, sixteenthsPerBeat);
    // The half sample matters: step starts fall on 0, 5512, 11024, 16537, so the gaps alternate
    // and a rounding error would show.
    ASSERT_DOUBLE_EQ (5512.5, L);

    const auto notes = playDefaults (44100.0, 88200, fixedBlockSize (512));
    const auto expected = plainGrid (L, 88200, 48, 80, 0.5);

    EXPECT_TRUE (sameNotes (expected, notes));
    // Stops the test when notes are missing, because the indexes below would read past the end.
    ASSERT_GE (notes.size(), 4u);
    EXPECT_EQ (0, notes[0].sample);
    // The notes hold ons and offs in time order, so index 1 is the first note's end, set by the
    // 0.5 gate passed to the grid.
    EXPECT_EQ (2756, notes[1].sample); // floor(0.5 * 5512.5)
    EXPECT_EQ (5512, notes[2].sample); // ceil(5512.5) - 1
}

TEST (AcidTiming, BlocksWithoutNotesCarryOnlyTheTextEvent)
{
    ProcessorHarness h;
    // 1024 samples in blocks of 512 make two blocks, hence the two events expected below.
    h.run (1024, 512); // stopped
    const auto& events = h.events();
    ASSERT_EQ (2u, events.size());
    for (const auto& e : events)
    {
        EXPECT_TRUE (e.isTextEvent());
        // The offset counts from the start of the event's own block, so both events sit on the
        // last sample, 512 - 1.
        EXPECT_EQ (511, e.offset);
    }
}

//==============================================================================
struct BlockSizeCase
{
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    int fixedSize; // 0: random sizes
    // Read only when fixedSize is 0; the fixed cases pass 0.
    std::uint32_t seed;
};

using AcidBlockSizeInvariance = ::testing::TestWithParam<BlockSizeCase>;

TEST_P (AcidBlockSizeInvariance, SameStreamAsTheStepGrid)
{
    const auto& c = GetParam();
    // The seed alone tells the random cases apart; the bounds 1 and 4096 are the same for each.
    const BlockSizer sizes = c.fixedSize > 0 ? fixedBlockSize (c.fixedSize) : randomBlockSizes (c.seed, 1, 4096);
    const std::int64_t length = 4 * 88200; // four bars
    const auto notes = playDefaults (44100.0, length, sizes);
    EXPECT_TRUE (sameNotes (plainGrid (5512.5, length, 48, 80, 0.5), notes));
}

// Even a 4096-sample block is shorter than a 5512.5-sample step, so no block here holds two step
// starts; the 1/32T test below covers that.
INSTANTIATE_TEST_SUITE_P (BlockSizes, AcidBlockSizeInvariance,
                          ::testing::Values (BlockSizeCase { "1", 1, 0 }, BlockSizeCase { "64", 64, 0 },
                                             BlockSizeCase { "512", 512, 0 }, BlockSizeCase { "4096", 4096, 0 },
                                             BlockSizeCase { "random1", 0, 1 }, BlockSizeCase { "random2", 0, 2 },
                                             BlockSizeCase { "randomSmall", 0, 3 }),
                          [] (const auto& info) { return std::string ("block") + info.param.name; });

// Short steps in long blocks: every step of 1/32T at 4096-sample blocks plays.
TEST (AcidTiming, EveryShortStepPlaysInLongBlocks)
{
    ProcessorHarness h;
    h.setParameter ("global_clock", 0); // 1/32T: 12 steps per beat
    h.play (0.0);
    // A step lasts 22050 / 12 = 1837.5 samples here, so a 4096-sample block holds two or three
    // step starts.
    h.run (88200 * 2, 4096);
    const double L = stepLength (44100.0, 120.0, 12.0);
    const auto notes = notesOf (h.events());
    EXPECT_TRUE (sameNotes (plainGrid (L, 88200 * 2, 48, 80, 0.5), notes));
    // Two bars of 48 steps, and the next step starts at the last sample.
    EXPECT_EQ (97u, onsOf (notes).size());
}

//==============================================================================
struct RateCase
{
    double sampleRate;
    int blockSize;
};

// Carries only the parameter; the harness is built in the test body because its rate comes from
// the case.
class AcidSampleRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (AcidSampleRates, StepGridHoldsOverManyCycles)
{
    const auto [rate, block] = GetParam();
    const double L = stepLength (rate, 120.0, sixteenthsPerBeat);
    // A bar lasts two seconds at 120 BPM, so this is 20 * 16 = 320 steps at whatever rate the case
    // sets.
    const auto length = static_cast<std::int64_t> (rate * 2.0 * 20.0); // 20 bars: past the 16th cycle
    ProcessorHarness h (rate);
    h.play (0.0);
    h.run (length, block);
    const auto notes = notesOf (h.events());
    EXPECT_TRUE (sameNotes (plainGrid (L, length, 48, 80, 0.5), notes));

    // The step display follows the cycle past its 16th round.
    h.publishDisplay();
    // Counts from the notes: the step landing on the last sample makes 321 note-ons, and (321 - 1)
    // % 16 = 0.
    EXPECT_EQ (static_cast<int> ((onsOf (notes).size() - 1) % 16), static_cast<int> (h.engine().getStepPositionValue().getValue()));
}

INSTANTIATE_TEST_SUITE_P (Rates, AcidSampleRates,
                          ::testing::Values (RateCase { 48000.0, 512 }, RateCase { 96000.0, 512 },
                                             RateCase { 192000.0, 512 }, RateCase { 192000.0, 4096 },
                                             RateCase { 22050.0, 64 }),
                          [] (const auto& info)
                          {
                              // The block size belongs in the name because 192000 Hz occurs twice
                              // and test names must differ; the cast keeps a decimal point out of
                              // it.
                              return std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_block"
                                   + std::to_string (info.param.blockSize);
                          });

TEST (AcidTiming, TempoChangeKeepsTheGridOfTheNewTempo)
{
    ProcessorHarness h;
    // At 90 BPM a step is a whole 7350 samples, and blocks of 333 do not divide it, so step starts
    // move through the blocks.
    h.setTempo (90.0);
    h.play (0.0);
    h.run (44100 * 4, 333);
    const double L = stepLength (44100.0, 90.0, sixteenthsPerBeat);
    EXPECT_TRUE (sameNotes (plainGrid (L, 44100 * 4, 48, 80, 0.5), notesOf (h.events())));
}

TEST (AcidTiming, HostWithoutTempoPlaysAt120)
{
    ProcessorHarness h;
    // The play head then reports no tempo, and the expected step of 5512.5 samples is that of 120
    // BPM.
    h.playHead().tempoAvailable = false;
    h.play (0.0);
    h.run (88200, 512);
    EXPECT_TRUE (sameNotes (plainGrid (5512.5, 88200, 48, 80, 0.5), notesOf (h.events())));
}
} // namespace orvanta::test
