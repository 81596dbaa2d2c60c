#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"

Orvanta_SeqPanel_HexaSeq::Orvanta_SeqPanel_HexaSeq (juce::AudioProcessorValueTreeState&, juce::Button::Listener*,
                                                    juce::Value)
{
    setOpaque (true);
}
