#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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
} // namespace orvanta::test
