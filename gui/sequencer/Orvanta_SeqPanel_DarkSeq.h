#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/sequencer/Orvanta_SeqPanel_Base.h"

// The Dark engine's page. Until its controls are built it is an empty framed
// page with the constructor the page frame calls.
class Orvanta_SeqPanel_DarkSeq : public Orvanta_SeqPanel_Base
{
public:
    Orvanta_SeqPanel_DarkSeq (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* commandListener,
                              juce::Value stepPosition, juce::Value darkKnobRange);
};
