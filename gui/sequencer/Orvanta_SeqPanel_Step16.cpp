#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"

Orvanta_SeqPanel_Step16::Orvanta_SeqPanel_Step16 (juce::AudioProcessorValueTreeState&, juce::Button::Listener*,
                                                  juce::Value)
{
    setOpaque (true);
}
