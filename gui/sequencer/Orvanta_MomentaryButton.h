#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include "processor/WymParameterAttachments.h"

// A push button bound to a momentary parameter ("dark_restart",
// "dark_resync", "m5816_restart", "m5816_resync", "step16_restart",
// "step16_resync"). A press switches the button on and its attachment sets
// the parameter on; the processor acts on it and sets it back to 0 without
// notifying anyone (no host automation, no undo step, no second
// parameterValueChanged). The button therefore reads its parameter back after
// every click: it is off again, and the next press acts again.
//
// The button uses its onClick for that; set no other.
class Orvanta_MomentaryButton : public juce::TextButton
{
public:
    Orvanta_MomentaryButton();
    ~Orvanta_MomentaryButton() override;

    // Binds the button (replacing any earlier binding) and gives it the
    // parameter ID as component ID.
    void attachToParameter (WymParameterState& state, const juce::String& parameterId);

private:
    void readParameterBack();

    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<WymButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_MomentaryButton)
};
