#include <gtest/gtest.h>

#include "engine/modulation/WymLfoUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
std::vector<float> run (WymLfoUnit& lfo, int numSamples, double ppq = 0.0, bool synced = false)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    lfo.generateBlock (out.data(), numSamples, ppq, synced);
    return out;
}

//==============================================================================
struct FreeRateCase
{
    float rate;
    float hz;
};

class LfoFreeRate : public ::testing::TestWithParam<FreeRateCase> {};

TEST_P (LfoFreeRate, MapsTheControlExponentiallyFromTenthOfAHertzToTwentyHertz)
{
    WymLfoUnit lfo;
    lfo.setSampleRate (44100.0f);
    lfo.setRate (GetParam().rate);

    EXPECT_NEAR (lfo.getRateHz(), GetParam().hz, GetParam().hz * 1.0e-3f);
    EXPECT_NEAR (lfo.getIncrement(), GetParam().hz / 44100.0f, GetParam().hz * 1.0e-7f);

    // The phase really runs at that rate: count the wraps over 10 seconds.
    lfo.setWaveform (4);
    int wraps = 0;
    float last = lfo.getPhase();
    for (int block = 0; block < 441 * 2; ++block)
    {
        run (lfo, 500);
        wraps += lfo.getPhase() < last ? 1 : 0;
        last = lfo.getPhase();
    }
    EXPECT_NEAR (static_cast<float> (wraps), GetParam().hz * 10.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, LfoFreeRate,
                          ::testing::Values (FreeRateCase { 0.0f, 0.1f }, FreeRateCase { 0.5f, 1.41421f },
                                             FreeRateCase { 1.0f, 20.0f }));

//==============================================================================
struct SyncCase
{
    float rateParameter;
    int index;
    float hz;
};

class LfoSyncedRate : public ::testing::TestWithParam<SyncCase> {};

TEST_P (LfoSyncedRate, PicksTheDivisionFromTheRateControlAt120Bpm)
{
    WymLfoUnit lfo;
    lfo.setTempo (120.0f);
    lfo.setRate (GetParam().rateParameter);
    lfo.setRateSync (1.0f);

    EXPECT_EQ (lfo.getSyncIndex(), GetParam().index);
    EXPECT_NEAR (lfo.getRateHz(), GetParam().hz, 1.0e-4f);
}

// Rate controls that land on the divisions: (int)(rate x 21).
INSTANTIATE_TEST_SUITE_P (Divisions, LfoSyncedRate,
                          ::testing::Values (SyncCase { 0.3f, 6, 0.5f },           // "1Bar"
                                             SyncCase { 10.5f / 21.0f, 10, 1.34f }, // "1/4D"
                                             SyncCase { 14.5f / 21.0f, 14, 4.0f },  // "1/8"
                                             SyncCase { 1.0f, 21, 24.0f },          // "1/32T"
                                             SyncCase { 0.0f, 0, 1.0f / 16.0f }));  // "8Bar"

TEST (LfoUnit, SyncOrderDoesNotMatterForTheDivision)
{
    WymLfoUnit syncFirst, rateFirst;
    syncFirst.setRateSync (1.0f);
    syncFirst.setRate (0.3f);
    rateFirst.setRate (0.3f);
    rateFirst.setRateSync (1.0f);
    EXPECT_EQ (syncFirst.getSyncIndex(), 6);
    EXPECT_EQ (rateFirst.getSyncIndex(), 6);
}

TEST (LfoUnit, SyncedPhaseFollowsTheHostPositionAtTheBlockStart)
{
    WymLfoUnit lfo;
    lfo.setTempo (120.0f);
    lfo.setRate (0.3f); // "1Bar": one cycle per 4 beats
    lfo.setRateSync (1.0f);

    run (lfo, 1, 3.25, true);
    EXPECT_NEAR (lfo.getPhase(), 0.8125f + lfo.getIncrement(), 1.0e-6f);

    // Without the host the phase runs on from there.
    run (lfo, 100, 0.0, false);
    EXPECT_NEAR (lfo.getPhase(), 0.8125f + 101.0f * lfo.getIncrement(), 1.0e-5f);
}

TEST (LfoUnit, FreeRatePhaseIsNeverAlignedToTheHost)
{
    WymLfoUnit lfo;
    lfo.setRate (0.5f);
    run (lfo, 10, 3.25, true);
    EXPECT_NEAR (lfo.getPhase(), 10.0f * lfo.getIncrement(), 1.0e-6f);
}

TEST (LfoUnit, SquareWaveGlidesWithCoefficientOneFortieth)
{
    WymLfoUnit lfo;
    lfo.setWaveform (4);
    const auto out = run (lfo, 3);
    EXPECT_FLOAT_EQ (out[0], 0.025f);
    EXPECT_FLOAT_EQ (out[1], (0.025f * 39.0f + 1.0f) * 0.025f);
    EXPECT_LT (out[2], 0.1f);
}

TEST (LfoUnit, OutputDecayingBelowTheFloorBecomesExactlyZero)
{
    WymLfoUnit lfo;
    lfo.setWaveform (4);
    lfo.setRate (1.0f); // 20 Hz: the low half lasts 1102 samples
    const auto out = run (lfo, 2205);
    EXPECT_GT (out[1100], 0.99f);
    EXPECT_EQ (out[2200], 0.0f);
}

TEST (LfoUnit, RandomWaveNeverFallsBelowHalfOnceSettled)
{
    WymLfoUnit lfo;
    lfo.setRate (1.0f);
    lfo.setWaveform (5);
    run (lfo, 2000);
    const auto out = run (lfo, 44100);
    float low = 1.0f, high = 0.0f;
    for (auto v : out)
    {
        low = std::min (low, v);
        high = std::max (high, v);
    }
    EXPECT_GE (low, 0.5f);
    EXPECT_LE (high, 1.0f);
    EXPECT_GT (high - low, 0.05f); // it does move
}

TEST (LfoUnit, PhaseOffsetShiftsTablesButNotTheRandomWave)
{
    WymLfoUnit plain, shifted;
    plain.setWaveform (2); // ramp up
    shifted.setWaveform (2);
    shifted.setPhase (1.0f); // 0.99 of a cycle
    plain.setRate (1.0f);
    shifted.setRate (1.0f);

    // Let the smoothing settle, then compare the shown phase.
    run (plain, 1000);
    run (shifted, 1000);
    plain.publishDisplay();
    shifted.publishDisplay();
    const double plainPhase = plain.getPhaseValue().getValue();
    const double shiftedPhase = shifted.getPhaseValue().getValue();
    EXPECT_NEAR (std::fmod (plainPhase + 0.99, 1.0), shiftedPhase, 1.0e-4);

    WymLfoUnit randomPlain, randomShifted;
    randomPlain.setWaveform (5);
    randomShifted.setWaveform (5);
    randomShifted.setPhase (0.5f);
    run (randomPlain, 300);
    run (randomShifted, 300);
    EXPECT_FLOAT_EQ (randomPlain.getPhase(), randomShifted.getPhase());
}

TEST (LfoUnit, SkippedBlocksKeepThePhaseAndLandOnTheWave)
{
    for (int wave : { 0, 1, 5 })
    {
        WymLfoUnit computed, skipped;
        for (auto* lfo : { &computed, &skipped })
        {
            lfo->setWaveform (static_cast<float> (wave));
            lfo->setRate (0.8f);
            lfo->setPhase (0.3f);
        }
        for (int block = 0; block < 37; ++block)
        {
            run (computed, 512);
            skipped.skipBlock (512, 0.0, false);
        }
        EXPECT_NEAR (skipped.getPhase(), computed.getPhase(), 1.0e-6f) << "wave " << wave;
        if (wave != 5)
            EXPECT_NEAR (skipped.getOutput(), computed.getOutput(), 0.03f) << "wave " << wave; // the smoothing lag

        // Computing again continues seamlessly once the smoothing has caught up.
        const auto a = run (computed, 512);
        const auto b = run (skipped, 512);
        if (wave != 5)
            EXPECT_NEAR (a.back(), b.back(), 1.0e-4f) << "wave " << wave;
    }
}

// Over random settings, block sizes and host positions, skipping blocks moves
// the phase exactly as computing them does and lands on the same point of the
// wave: a table wave shows the same phase and, once the smoothing of the
// computed one has caught up, gives the same output; the random wave keeps
// its level within 0.5..1.
TEST (LfoUnit, SkippingAdvancesLikeComputingOverRandomSettings)
{
    const auto circularDistance = [] (double a, double b)
    {
        const double d = std::fabs (a - b);
        return std::min (d, 1.0 - d);
    };
    std::mt19937 rng (25);
    const auto uniform = [&rng] (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (rng); };
    const auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
    const float sampleRates[] = { 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f };

    for (int trial = 0; trial < 300; ++trial)
    {
        const int wave = pick (0, 5);
        const float rate = uniform (0.0f, 1.0f);
        const bool sync = pick (0, 1) == 1;
        const float sampleRate = sampleRates[pick (0, 4)];
        const float bpm = uniform (20.0f, 999.0f);
        const float offset = uniform (0.0f, 1.0f);
        WymLfoUnit computed, skipped;
        for (auto* lfo : { &computed, &skipped })
        {
            lfo->setSampleRate (sampleRate);
            lfo->setTempo (bpm);
            lfo->setWaveform (static_cast<float> (wave));
            lfo->setRate (rate);
            lfo->setRateSync (sync ? 1.0f : 0.0f);
            lfo->setPhase (offset);
        }
        const auto where = ::testing::Message() << "trial " << trial << " wave " << wave << " rate " << rate
                                                << " sync " << sync << " offset " << offset << " sample rate " << sampleRate << " bpm " << bpm;

        double ppq = uniform (0.0f, 64.0f);
        const bool hostSynced = pick (0, 1) == 1;
        for (int block = pick (1, 40); block > 0; --block)
        {
            const int n = pick (1, 2048);
            run (computed, n, ppq, hostSynced);
            skipped.skipBlock (n, ppq, hostSynced);
            ASSERT_LT (circularDistance (skipped.getPhase(), computed.getPhase()), 1.0e-6) << where;
            ppq += n / static_cast<double> (sampleRate) * bpm / 60.0;
        }

        computed.publishDisplay();
        skipped.publishDisplay();
        const double computedShown = computed.getPhaseValue().getValue();
        const double skippedShown = skipped.getPhaseValue().getValue();
        EXPECT_LT (circularDistance (skippedShown, computedShown), 1.0e-6) << where;

        if (wave == WymLfoUnit::randomWaveform)
        {
            EXPECT_GE (skipped.getOutput(), 0.5f) << where;
            EXPECT_LE (skipped.getOutput(), 1.0f) << where;
            continue;
        }
        // The smoothing of 1/40 per sample has long forgotten the difference
        // after 2000 samples.
        const auto a = run (computed, 2000);
        const auto b = run (skipped, 2000);
        EXPECT_NEAR (a.back(), b.back(), 1.0e-4f) << where;
    }
}

TEST (LfoUnit, DisplayValuesChangeOnlyWhenPublished)
{
    WymLfoUnit lfo;
    EXPECT_TRUE (lfo.getOutputValue().getValue().isVoid());
    lfo.setWaveform (4);
    run (lfo, 100);
    EXPECT_TRUE (lfo.getOutputValue().getValue().isVoid());

    lfo.publishDisplay();
    EXPECT_NEAR (static_cast<double> (lfo.getOutputValue().getValue()), lfo.getOutput(), 1.0e-7);
    EXPECT_NEAR (static_cast<double> (lfo.getPhaseValue().getValue()), lfo.getPhase(), 1.0e-7);
}

TEST (LfoUnit, InvalidTempoAndSampleRateAreIgnored)
{
    WymLfoUnit lfo;
    lfo.setRate (0.3f);
    lfo.setRateSync (1.0f);
    lfo.setTempo (0.0f);
    lfo.setTempo (-5.0f);
    lfo.setTempo (std::numeric_limits<float>::infinity());
    EXPECT_NEAR (lfo.getRateHz(), 0.5f, 1.0e-6f); // still 120 bpm

    lfo.setSampleRate (0.0f);
    EXPECT_NEAR (lfo.getIncrement(), 0.5f / 44100.0f, 1.0e-9f);
    EXPECT_EQ (WymLfoUnit::syncRateHz (22, 120.0f), 0.0f);
    EXPECT_EQ (WymLfoUnit::syncRateHz (-1, 120.0f), 0.0f);
}

TEST (LfoUnit, TablesHaveTheirShapes)
{
    const float* bell = WymLfoUnit::getWavetable (0);
    EXPECT_NEAR (bell[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (bell[1023], 1.0f, 1.0e-5f);
    EXPECT_NEAR (bell[2047], 0.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (1)[1024], 1.0f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (1)[1536], 0.5f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (2)[512], 0.25f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (3)[512], 0.75f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (4)[1023], 1.0f);
    EXPECT_FLOAT_EQ (WymLfoUnit::getWavetable (4)[1024], 0.0f);
    for (int w = 0; w < 5; ++w)
    {
        EXPECT_EQ (WymLfoUnit::getWavetable (w)[2048], 0.0f);
        EXPECT_EQ (WymLfoUnit::getWavetable (w)[2049], 0.0f);
    }
}

//==============================================================================
// Every waveform, rate mode and extreme setting at every supported sample
// rate and tempo (0 = the host reports none) keeps the output finite and in 0..1.
struct RangeCase
{
    float sampleRate;
    float bpm;
};

class LfoOutputRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P (LfoOutputRange, StaysFiniteAndWithinZeroToOne)
{
    for (int wave = 0; wave <= 5; ++wave)
        for (float sync : { 0.0f, 1.0f })
            for (float rate : { 0.0f, 0.5f, 1.0f })
                for (float offset : { 0.0f, 1.0f })
                {
                    WymLfoUnit lfo;
                    lfo.setSampleRate (GetParam().sampleRate);
                    lfo.setTempo (GetParam().bpm);
                    lfo.setWaveform (static_cast<float> (wave));
                    lfo.setRate (rate);
                    lfo.setRateSync (sync);
                    lfo.setPhase (offset);

                    double ppq = 0.0;
                    for (int block = 0; block < 40; ++block)
                    {
                        const auto out = run (lfo, 1024, ppq, (block & 1) == 0);
                        for (auto v : out)
                            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f)
                                << "wave " << wave << " sync " << sync << " rate " << rate << " value " << v;
                        ppq += 1024.0 * 999.0 / 60.0 / 22050.0 * 7.3;
                    }
                    ASSERT_TRUE (lfo.getPhase() >= 0.0f && lfo.getPhase() < 1.0f);
                }
}

INSTANTIATE_TEST_SUITE_P (RatesAndTempos, LfoOutputRange,
                          ::testing::Values (RangeCase { 22050.0f, 20.0f }, RangeCase { 22050.0f, 999.0f },
                                             RangeCase { 44100.0f, 0.0f }, RangeCase { 48000.0f, 120.0f },
                                             RangeCase { 96000.0f, 999.0f }, RangeCase { 192000.0f, 20.0f },
                                             RangeCase { 192000.0f, 0.0f }));
//==============================================================================
// The random wave's levels. The output glides to the held level with
// y = 0.95 y' + 0.05 level, so the level of each sample reads back from two
// outputs; a new level shows as a change of that read-back. Reads on from
// the output and level before the first sample.
struct LevelReader
{
    float previousOutput = 0.0f;
    float level = 0.0f;

    // Samples (from `first` on) at which the level changes.
    std::vector<std::int64_t> changes (const float* out, int numSamples, std::int64_t first = 0)
    {
        std::vector<std::int64_t> at;
        for (int i = 0; i < numSamples; ++i)
        {
            const float next = (out[i] - 0.95f * previousOutput) / 0.05f;
            if (std::abs (next - level) > 1.0e-3f)
                at.push_back (first + i);
            level = next;
            previousOutput = out[i];
        }
        return at;
    }
};

std::vector<std::int64_t> levelChanges (const std::vector<float>& out)
{
    return LevelReader().changes (out.data(), static_cast<int> (out.size()));
}

constexpr int freeRate = -1;

// A random wave, synced to a division (or at a free rate), played from a host
// position for some cycles.
struct RandomRun
{
    const char* name;
    float sampleRate;
    float bpm;
    int division; // sync index, or freeRate
    double startPpq;
    double cycles;
};

void PrintTo (const RandomRun& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<WymLfoUnit> makeRandomWave (const RandomRun& c)
{
    auto lfo = std::make_unique<WymLfoUnit>();
    lfo->setRandomSeed (31);
    lfo->setSampleRate (c.sampleRate);
    lfo->setTempo (c.bpm);
    lfo->setRate (c.division == freeRate ? 0.8f : (static_cast<float> (c.division) + 0.5f) / 21.0f);
    lfo->setRateSync (c.division == freeRate ? 0.0f : 1.0f);
    lfo->setWaveform (static_cast<float> (WymLfoUnit::randomWaveform));
    return lfo;
}

double cycleSamples (const RandomRun& c)
{
    return static_cast<double> (c.sampleRate) / static_cast<double> (makeRandomWave (c)->getRateHz());
}

// The position in cycles at the first sample (a free rate starts at 0).
double startCycles (const RandomRun& c)
{
    return c.division == freeRate ? 0.0 : c.startPpq * static_cast<double> (WymLfoUnit::syncRateHz (c.division, c.bpm)) * 60.0 / c.bpm;
}

std::vector<float> playRandomWave (const RandomRun& c, const std::function<int()>& nextBlockSize)
{
    auto lfo = makeRandomWave (c);
    std::vector<float> out (static_cast<size_t> (std::ceil (c.cycles * cycleSamples (c))));
    const double beatsPerSample = c.bpm / 60.0 / c.sampleRate;
    const auto total = static_cast<std::int64_t> (out.size());
    for (std::int64_t done = 0; done < total;)
    {
        const int n = static_cast<int> (std::min<std::int64_t> (nextBlockSize(), total - done));
        lfo->generateBlock (out.data() + done, n, c.startPpq + static_cast<double> (done) * beatsPerSample, true);
        done += n;
    }
    return out;
}

std::function<int()> blocksOf (int size) { return [size] { return size; }; }

class RandomWaveLevels : public ::testing::TestWithParam<RandomRun> {};

// A level at the first sample, then one at every cycle boundary: at the
// sample whose end reaches it, whatever the block size, also when the
// boundaries fall on block starts. With one seed the whole output is the same.
TEST_P (RandomWaveLevels, NewLevelAtEveryCycleBoundaryWhateverTheBlockSize)
{
    const auto& c = GetParam();
    const auto reference = playRandomWave (c, blocksOf (1));
    const auto changes = levelChanges (reference);

    const double length = cycleSamples (c), x0 = startCycles (c);
    std::vector<std::int64_t> boundaries { 0 };
    for (double cycle = std::floor (x0) + 1.0; (cycle - x0) * length < static_cast<double> (reference.size()); cycle += 1.0)
        boundaries.push_back (static_cast<std::int64_t> (std::ceil ((cycle - x0) * length)) - 1);
    ASSERT_EQ (changes.size(), boundaries.size()) << ::testing::PrintToString (changes);
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_NEAR (static_cast<double> (changes[i]), static_cast<double> (boundaries[i]), 1.0) << "level " << i;

    std::mt19937 rng (5);
    const std::pair<const char*, std::function<int()>> sizes[] = {
        { "441", blocksOf (441) }, { "512", blocksOf (512) }, { "4096", blocksOf (4096) },
        { "random", [&rng] { return std::uniform_int_distribution<int> (1, 4096) (rng); } } };
    for (const auto& [name, nextBlockSize] : sizes)
    {
        const auto out = playRandomWave (c, nextBlockSize);
        EXPECT_EQ (levelChanges (out), changes) << "block " << name;
        const auto differs = std::mismatch (out.begin(), out.end(), reference.begin());
        EXPECT_TRUE (differs.first == out.end()) << "block " << name << ": output differs from sample "
                                                 << (differs.first - out.begin());
    }
}

// Cycles of 192000 samples (a multiple of 512), 24000 (of 1 only), 44100 (of
// 441), 245760 (of 4096 and 512), and cycles of no whole length, from ppq 0
// and from inside a cycle; and a free rate.
INSTANTIATE_TEST_SUITE_P (Rates, RandomWaveLevels,
                          ::testing::Values (RandomRun { "TwoBar48k", 48000.0f, 120.0f, 4, 0.0, 12.5 },
                                             RandomRun { "Quarter48k", 48000.0f, 120.0f, 11, 0.0, 39.5 },
                                             RandomRun { "Half44k", 44100.0f, 120.0f, 8, 0.0, 20.5 },
                                             RandomRun { "TwoBar48kAt93_75Bpm", 48000.0f, 93.75f, 4, 0.0, 6.5 },
                                             RandomRun { "DottedQuarterFromInsideACycle", 44100.0f, 120.0f, 10, 3.3, 20.0 },
                                             RandomRun { "SixteenthTripletAt137Bpm", 44100.0f, 137.0f, 18, 1.7, 60.0 },
                                             RandomRun { "FreeRate", 44100.0f, 120.0f, freeRate, 0.0, 40.0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A transport jump or restart into another cycle draws one level however
// many cycles it skips; a jump inside the cycle the wave is in keeps it.
TEST (LfoUnit, RandomWaveDrawsOnceOnAJumpOrRestart)
{
    WymLfoUnit lfo;
    lfo.setRandomSeed (8);
    lfo.setRate (17.5f / 21.0f); // "1/16": 5512.5 samples per cycle at 120 bpm, 44.1 kHz
    lfo.setRateSync (1.0f);
    lfo.setWaveform (static_cast<float> (WymLfoUnit::randomWaveform));

    struct Block
    {
        const char* what;
        double ppq;
        bool hostSynced;
        int numSamples;
        std::vector<std::int64_t> changes;
    };
    const Block blocks[] = {
        { "start", 0.0, true, 256, { 0 } },
        { "on", 256.0 / 22050.0, true, 256, {} },
        { "jump 161 cycles ahead", 40.37, true, 256, { 0 } },
        { "jump 129 cycles back", 8.1, true, 256, { 0 } },
        { "jump inside the cycle", 8.05, true, 256, {} },
        { "stopped: the phase runs on from 0.2", 0.0, false, 2000, {} },
        { "restart", 0.0, true, 256, { 0 } },
        { "restart in the same cycle", 0.01, true, 256, {} },
    };
    LevelReader reader;
    for (const auto& b : blocks)
    {
        std::vector<float> out (static_cast<size_t> (b.numSamples));
        lfo.generateBlock (out.data(), b.numSamples, b.ppq, b.hostSynced);
        EXPECT_EQ (reader.changes (out.data(), b.numSamples), b.changes) << b.what;
    }
}

// A random wave that nobody reads draws as a computed one does: once read
// again, it plays the levels of one computed all along.
TEST (LfoUnit, SkippedRandomBlocksDrawLikeComputedOnes)
{
    WymLfoUnit computed, skipped;
    for (auto* lfo : { &computed, &skipped })
    {
        lfo->setRandomSeed (77);
        lfo->setRate (14.5f / 21.0f); // "1/8": 11025 samples per cycle
        lfo->setRateSync (1.0f);
        lfo->setWaveform (static_cast<float> (WymLfoUnit::randomWaveform));
    }
    double ppq = 0.0;
    std::vector<float> a (777), b (777);
    for (int block = 0; block < 200; ++block)
    {
        computed.generateBlock (a.data(), 777, ppq, true);
        skipped.skipBlock (777, ppq, true);
        ppq += 777.0 / 22050.0;
    }
    // Computed again, both play the same levels: once the skipped one has
    // glided from where it landed, the outputs agree.
    for (int block = 0; block < 100; ++block)
    {
        computed.generateBlock (a.data(), 777, ppq, true);
        skipped.generateBlock (b.data(), 777, ppq, true);
        ppq += 777.0 / 22050.0;
        if (block >= 2)
            ASSERT_NEAR (a.back(), b.back(), 1.0e-4f) << "block " << block;
    }
}

} // namespace
