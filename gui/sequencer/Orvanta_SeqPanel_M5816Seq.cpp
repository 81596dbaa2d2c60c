#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"

Orvanta_SeqPanel_M5816Seq::Orvanta_SeqPanel_M5816Seq (juce::AudioProcessorValueTreeState&, juce::Button::Listener*,
                                                      juce::Value)
{
    setOpaque (true);
}
