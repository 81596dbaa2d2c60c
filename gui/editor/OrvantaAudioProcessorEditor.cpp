#include "gui/editor/OrvantaAudioProcessorEditor.h"

#include "processor/OrvantaAudioProcessor.h"

OrvantaAudioProcessorEditor::OrvantaAudioProcessorEditor (OrvantaAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), processor (p)
{
    setSize (900, 468);
}

OrvantaAudioProcessorEditor::~OrvantaAudioProcessorEditor() = default;

void OrvantaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0a0a0a));
}

void OrvantaAudioProcessorEditor::resized() {}
