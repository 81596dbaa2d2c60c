#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvantaAudioProcessor;

// The plug-in's editor window.
class OrvantaAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit OrvantaAudioProcessorEditor (OrvantaAudioProcessor&);
    ~OrvantaAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    OrvantaAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvantaAudioProcessorEditor)
};
