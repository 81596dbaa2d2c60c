#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace orvanta::test
{
// A host transport that tests move by hand.
class ManualPlayHead : public juce::AudioPlayHead
{
public:
    bool playing = false;
    bool hasPosition = true;
    double ppq = 0.0;
    double bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        return info;
    }

    // Moves the position on by numSamples at the given sample rate.
    void advance (int numSamples, double sampleRate)
    {
        if (playing)
            ppq += static_cast<double> (numSamples) * bpm / (60.0 * sampleRate);
    }
};

// A sequence of block sizes that cover totalSamples.
inline std::vector<int> blockSizesCovering (int totalSamples, int blockSize)
{
    std::vector<int> sizes;
    for (int done = 0; done < totalSamples; done += blockSize)
        sizes.push_back (juce::jmin (blockSize, totalSamples - done));
    return sizes;
}
// A play direction over a 4-step pattern and the first steps it must play
// (empty for the random directions, which are checked by their rules). The
// first position after a reset shows step 0 whatever the direction; the
// direction rule takes over from the next position on.
struct DirectionCase
{
    int direction;
    std::vector<int> expected;
};

inline void expectFourStepOrder (const std::vector<int>& played, const DirectionCase& c)
{
    ASSERT_GE (played.size(), c.expected.size());
    if (! c.expected.empty())
    {
        EXPECT_EQ (std::vector<int> (played.begin(), played.begin() + static_cast<long> (c.expected.size())), c.expected);
        return;
    }

    for (int step : played)
        ASSERT_TRUE (step >= 0 && step <= 3) << step;

    if (c.direction == 4)
    {
        // Step 0 at the first position after the reset, then a uniform
        // choice: practically all four steps in a few dozen draws.
        EXPECT_EQ (played[0], 0);
        EXPECT_GE (std::set<int> (played.begin(), played.end()).size(), 3u);
        return;
    }

    // Random walk: step 0 at the first position after the reset, the walk
    // itself starts at step 0 too, then moves one step at a time and bounces
    // at the ends.
    EXPECT_EQ (played[0], 0);
    EXPECT_EQ (played[1], 0);
    for (size_t j = 2; j < played.size(); ++j)
    {
        EXPECT_EQ (std::abs (played[j] - played[j - 1]), 1) << "move " << j;
        if (played[j - 1] == 0)
            EXPECT_EQ (played[j], 1);
        if (played[j - 1] == 3)
            EXPECT_EQ (played[j], 2);
    }
}

inline const auto fourStepDirectionCases = ::testing::Values (
    DirectionCase { 0, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } }, DirectionCase { 1, { 0, 2, 1, 0, 3, 2, 1, 0, 3, 2 } },
    DirectionCase { 2, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } }, DirectionCase { 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
    DirectionCase { 4, {} }, DirectionCase { 5, {} });
} // namespace orvanta::test
