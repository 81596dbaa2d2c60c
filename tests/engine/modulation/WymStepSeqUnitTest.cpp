#include <gtest/gtest.h>

#include "engine/modulation/WymStepSeqBase.h"
#include "ModTestSupport.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;

// Runs a generator over totalSamples from ppq start in blocks of blockSize
// at the given tempo and returns every output sample.
std::vector<float> play (WymStepSeqBase& unit, int totalSamples, int blockSize, double startPpq = 0.0,
                         double bpm = 120.0)
{
    std::vector<float> out (static_cast<size_t> (totalSamples));
    for (int done = 0; done < totalSamples; done += blockSize)
    {
        const int n = std::min (blockSize, totalSamples - done);
        unit.generateBlock (out.data() + done, n, startPpq + done * bpm / (60.0 * sampleRate));
    }
    return out;
}

// A step generator at 44.1 kHz and 120 bpm whose step k has the level k / 16.
struct CountingSteps
{
    WymStepSeqUnit unit;

    explicit CountingSteps (int size = 16, int direction = 0, int rate = 7)
    {
        unit.setSampleRate (static_cast<float> (sampleRate));
        unit.setTempo (120.0f);
        unit.setRate (static_cast<float> (rate));
        unit.setSize (static_cast<float> (size - 2));
        unit.setDirection (static_cast<float> (direction));
        for (int k = 0; k < 16; ++k)
            unit.setStepValue (k, static_cast<float> (k) / 16.0f);
    }

    static int stepOf (float level) { return static_cast<int> (std::lround (level * 16.0f)); }
};

// The step played in the middle of each of the first `count` steps of length L.
std::vector<int> stepsPlayed (const std::vector<float>& out, double stepLength, int count)
{
    std::vector<int> steps;
    for (int j = 0; j < count; ++j)
        steps.push_back (CountingSteps::stepOf (out[static_cast<size_t> ((j + 0.5) * stepLength)]));
    return steps;
}

//==============================================================================
TEST (StepSeqUnit, SixteenthStepsLast5512AndAHalfSamplesAt120Bpm)
{
    CountingSteps steps;
    const auto out = play (steps.unit, 88200 + 100, 512);

    // Step j begins at sample ceil (j x 5512.5) - 1, as the clock's steps do.
    for (int j = 1; j < 16; ++j)
    {
        const auto begin = static_cast<size_t> (std::ceil (j * 5512.5) - 1);
        EXPECT_EQ (CountingSteps::stepOf (out[begin - 1]), j - 1) << "step " << j;
        EXPECT_EQ (CountingSteps::stepOf (out[begin]), j) << "step " << j;
    }
    // One cycle of 16 steps takes 2 s.
    EXPECT_EQ (CountingSteps::stepOf (out[88198]), 15);
    EXPECT_EQ (CountingSteps::stepOf (out[88199]), 0);
}

TEST (StepSeqUnit, OutputDoesNotDependOnTheBlockSize)
{
    for (int direction : { 0, 2, 3 })
    {
        CountingSteps reference (5, direction, 2); // 1/32T: steps shorter than big blocks
        const auto expected = play (reference.unit, 200000, 1);
        for (int blockSize : { 64, 512, 4096, 777 })
        {
            CountingSteps steps (5, direction, 2);
            EXPECT_EQ (play (steps.unit, 200000, blockSize), expected)
                << "direction " << direction << " block " << blockSize;
        }
    }
}

TEST (StepSeqUnit, SizeFiveRunsOnAcrossCycles)
{
    CountingSteps steps (5);
    const auto out = play (steps.unit, 5512 * 40, 512);
    const auto played = stepsPlayed (out, 5512.5, 38);
    for (int j = 0; j < 38; ++j)
        ASSERT_EQ (played[static_cast<size_t> (j)], j % 5) << "step " << j;
}

//==============================================================================
class StepSeqDirection : public ::testing::TestWithParam<orvanta::test::DirectionCase> {};

TEST_P (StepSeqDirection, PlaysAFourStepPattern)
{
    CountingSteps steps (4, GetParam().direction);
    const auto out = play (steps.unit, static_cast<int> (5512.5 * 41), 512);
    orvanta::test::expectFourStepOrder (stepsPlayed (out, 5512.5, 40), GetParam());
}

INSTANTIATE_TEST_SUITE_P (Directions, StepSeqDirection, orvanta::test::fourStepDirectionCases);

//==============================================================================
TEST (StepSeqUnit, StartsAtTheStepTheHostLiesIn)
{
    CountingSteps steps;
    // ppq 2.6 lies in step 10 (4 steps per beat); step 11 begins 0.15 beat later.
    const auto out = play (steps.unit, 4000, 512, 2.6);
    EXPECT_EQ (CountingSteps::stepOf (out[0]), 10);
    EXPECT_EQ (CountingSteps::stepOf (out[3306]), 10);
    EXPECT_EQ (CountingSteps::stepOf (out[3307]), 11);
    EXPECT_EQ (steps.unit.getCurrentStep(), 11);
}

TEST (StepSeqUnit, ResetShowsStepZeroAndTheNextStartFollowsTheHost)
{
    CountingSteps steps;
    play (steps.unit, 30000, 512);
    steps.unit.publishDisplay();
    EXPECT_EQ (static_cast<int> (steps.unit.getPositionValue().getValue()), 5);

    steps.unit.resetPosition();
    steps.unit.publishDisplay();
    EXPECT_EQ (static_cast<int> (steps.unit.getPositionValue().getValue()), 0);

    const auto out = play (steps.unit, 512, 512, 1.0);
    EXPECT_EQ (CountingSteps::stepOf (out[0]), 4);
}

TEST (StepSeqUnit, HostJumpBackRestartsThePingPongOrder)
{
    CountingSteps steps (4, 2);
    // Play into the second turn (positions 0..7), then jump back to ppq 0.
    play (steps.unit, static_cast<int> (5512.5 * 7.5), 512);
    EXPECT_EQ (steps.unit.getCurrentStep(), 1); // position 7 of 0,1,2,3,2,1,0,1
    const auto out = play (steps.unit, static_cast<int> (5512.5 * 4.5), 512, 0.0);
    EXPECT_EQ (stepsPlayed (out, 5512.5, 4), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST (StepSeqUnit, RandomWalkAfterResetShowsStepZeroThenStartsItsWalkAtStepZero)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        CountingSteps steps (8, 5);
        const auto out = play (steps.unit, 17000, 512, 0.0);
        const auto played = stepsPlayed (out, 5512.5, 3);
        EXPECT_EQ (played, (std::vector<int> { 0, 0, 1 })); // from step 0 the walk can only go up
    }
}

TEST (StepSeqUnit, RandomDirectionShowsStepZeroAtTheFirstPosition)
{
    std::set<int> second;
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        CountingSteps steps (16, 4);
        const auto played = stepsPlayed (play (steps.unit, 12000, 512, 0.0), 5512.5, 2);
        EXPECT_EQ (played[0], 0);
        second.insert (played[1]);
    }
    EXPECT_GE (second.size(), 4u); // drawn from the next position on
}

//==============================================================================
// The order after a rate change, a reset and a jump back, as the position
// counter gives it: counter = step within the cycle + 16 x cycles counted
// since the last reset or jump back; a rate change keeps counting.
struct OrderSegment
{
    double fromPpq;
    int rate;
    int samples;
    bool resetBefore = false;
};

struct OrderCase
{
    const char* name;
    int size;
    int direction;
    std::vector<OrderSegment> segments;
    double stepLength;             // of the last segment
    std::vector<int> lastSegment;  // steps played in the middle of its first steps
};

void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }

class StepSeqOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P (StepSeqOrder, FollowsThePositionCounter)
{
    const auto& c = GetParam();
    for (const int blockSize : { 512, 1, 4096 })
    {
        CountingSteps steps (c.size, c.direction);
        std::vector<float> out;
        for (const auto& segment : c.segments)
        {
            if (segment.resetBefore)
                steps.unit.resetPosition();
            steps.unit.setRate (static_cast<float> (segment.rate));
            out = play (steps.unit, segment.samples, blockSize, segment.fromPpq);
        }
        EXPECT_EQ (stepsPlayed (out, c.stepLength, static_cast<int> (c.lastSegment.size())), c.lastSegment)
            << "block " << blockSize;
    }
}

// 1/16 (rate 7) lasts 5512.5 samples at 120 bpm, 1/32 (rate 4) 2756.25, 1/8 (rate 10) 11025.
// Twenty 1/16 steps from ppq 0 reach ppq 5 with one cycle counted.
INSTANTIATE_TEST_SUITE_P (
    Cases, StepSeqOrder,
    ::testing::Values (
        // ppq 5 at 1/32 is step 8 of its cycle; counter 8 + 16 = 24, 24 mod 5 = 4.
        OrderCase { "RateChangeKeepsCounting", 5, 0, { { 0.0, 7, 110250 }, { 5.0, 4, 30000 } }, 2756.25, { 4, 0, 1, 2, 3, 4, 0 } },
        // ppq 5 at 1/8 is step 10; counter 10 + 16 = 26: 6 of the ping-pong 0,1,2,3,2,1 period; then on.
        OrderCase { "RateChangeKeepsThePingPongTurn", 4, 2, { { 0.0, 7, 110250 }, { 5.0, 10, 80000 } }, 11025.0, { 2, 3, 2, 1, 0, 1 } },
        // Back to ppq 1 (step 4): the count restarts, counter 4.
        OrderCase { "JumpBackRestartsTheCount", 5, 0, { { 0.0, 7, 110250 }, { 1.0, 7, 30000 } }, 5512.5, { 4, 0, 1, 2, 3 } },
        // A reset, then the host at ppq 4 (step 0 of a cycle): step 0 without the direction rule, then backwards.
        OrderCase { "ResetShowsStepZeroFirst", 4, 1, { { 0.0, 7, 30000 }, { 4.0, 7, 30000, true } }, 5512.5, { 0, 2, 1, 0, 3 } },
        // A reset, then the host at ppq 1.25 (step 5): counter 5, backwards over 4 steps gives 2.
        OrderCase { "ResetInsideACycleUsesTheDirection", 4, 1, { { 0.0, 7, 30000 }, { 1.25, 7, 30000, true } }, 5512.5, { 2, 1, 0, 3 } }),
    [] (const ::testing::TestParamInfo<OrderCase>& info) { return std::string (info.param.name); });

TEST (StepSeqUnit, StepValuesAreReadLive)
{
    CountingSteps steps;
    play (steps.unit, 1000, 500);
    steps.unit.setStepValue (0, 0.9f);
    const auto out = play (steps.unit, 500, 500, 1000 * 120.0 / 60.0 / sampleRate);
    EXPECT_FLOAT_EQ (out[0], 0.9f);
    steps.unit.setStepValue (16, 0.5f); // no such step: ignored
    steps.unit.setStepValue (-1, 0.5f);
    EXPECT_FLOAT_EQ (steps.unit.getLastLevel(), 0.9f);
}

TEST (StepSeqUnit, RateIndexOutsideTheTableIsIgnored)
{
    WymStepSeqUnit unit;
    unit.setRate (13.0f);
    unit.setRate (20.0f);
    unit.setRate (-1.0f);
    EXPECT_EQ (unit.getRateIndex(), 13);
    EXPECT_DOUBLE_EQ (WymStepSeqBase::stepsPerBeat (13), 1.0);                // "1/4"
    EXPECT_DOUBLE_EQ (WymStepSeqBase::stepsPerBeat (0), 32.0);                // "1/128"
    EXPECT_NEAR (WymStepSeqBase::stepsPerBeat (12), 2.0 * 0.67, 1.0e-6);      // "1/8D"
    EXPECT_DOUBLE_EQ (WymStepSeqBase::stepsPerBeat (17), 1.5 / 4.0);          // "1/1T"
}

//==============================================================================
TEST (GridSeqUnit, AllCellsOffGiveTheOffValueAndValuesMayBeInverted)
{
    WymGridSeqUnit grid;
    grid.setOffValue (0.25f);
    const auto off = play (grid, 20000, 512);
    for (auto v : off)
        ASSERT_FLOAT_EQ (v, 0.25f);

    WymGridSeqUnit inverted;
    inverted.setOnValue (0.3f);
    inverted.setOffValue (0.8f);
    inverted.setCell (1, 1.0f);
    const auto out = play (inverted, 12000, 512);
    EXPECT_FLOAT_EQ (out[1000], 0.8f); // step 0: off
    EXPECT_FLOAT_EQ (out[8000], 0.3f); // step 1: on
}

//==============================================================================
struct GeneratorRangeCase
{
    float sampleRate;
    float bpm;
};

class StepSeqRange : public ::testing::TestWithParam<GeneratorRangeCase> {};

TEST_P (StepSeqRange, EveryRateDirectionAndSizeStaysFiniteAndInRange)
{
    for (int rate = 0; rate < WymStepSeqBase::numRates; ++rate)
        for (int direction = 0; direction <= 5; ++direction)
        {
            WymGridSeqUnit grid;
            grid.setSampleRate (GetParam().sampleRate);
            grid.setTempo (GetParam().bpm);
            grid.setRate (static_cast<float> (rate));
            grid.setDirection (static_cast<float> (direction));
            grid.setSize (static_cast<float> (rate % 15));
            grid.setOnValue (1.0f);
            grid.setOffValue (0.0f);
            for (int k = 0; k < 16; k += 3)
                grid.setCell (k, 1.0f);

            std::vector<float> out (4096);
            double ppq = 12345.678;
            const double bpm = GetParam().bpm > 0.0f ? GetParam().bpm : 120.0;
            for (int block = 0; block < 8; ++block)
            {
                grid.generateBlock (out.data(), 4096, ppq);
                for (auto v : out)
                    ASSERT_TRUE (v == 0.0f || v == 1.0f) << "rate " << rate << " value " << v;
                ASSERT_GE (grid.getCurrentStep(), 0);
                ASSERT_LT (grid.getCurrentStep(), 16);
                ppq += 4096.0 * bpm / 60.0 / GetParam().sampleRate;
            }
        }
}

INSTANTIATE_TEST_SUITE_P (RatesAndTempos, StepSeqRange,
                          ::testing::Values (GeneratorRangeCase { 22050.0f, 999.0f },
                                             GeneratorRangeCase { 22050.0f, 20.0f },
                                             GeneratorRangeCase { 44100.0f, 0.0f },
                                             GeneratorRangeCase { 192000.0f, 999.0f },
                                             GeneratorRangeCase { 192000.0f, -3.0f }));
} // namespace
