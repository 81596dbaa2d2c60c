#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"

Orvanta_SeqPanel_DarkSeq::Orvanta_SeqPanel_DarkSeq (juce::AudioProcessorValueTreeState&, juce::Button::Listener*,
                                                    juce::Value, juce::Value)
{
    setOpaque (true);
}
