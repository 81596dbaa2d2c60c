#pragma once

// The empty JUCE editor the editor benchmarks measure against: it only fills
// its area with one colour (as the empty plug-in's editor of
// tests/host/empty does), at the size of the editor it is compared with.

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvanta::bench
{
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    // The plug-in editor's default size unless given.
    explicit EmptyEditor (juce::AudioProcessor& p, int width = 900, int height = 468) : juce::AudioProcessorEditor (p)
    {
        setOpaque (true);
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF111111)); }
};
} // namespace orvanta::bench
