#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class WymParamBase;

// The plug-in's parameters as the editor's bindings find them: the processor
// they belong to, the parameter base that writes them, and each parameter by
// its ID. Holds no copy of any value (so nothing can write an older value
// back) and runs no timer.
class WymParameterState
{
public:
    WymParameterState (juce::AudioProcessor& processorToUse, WymParamBase& parameterBase)
        : processor (processorToUse), parameters (parameterBase)
    {
    }

    // The parameter with this ID, or null.
    juce::RangedAudioParameter* getParameter (const juce::String& parameterId) const;

    juce::AudioProcessor& processor;
    WymParamBase& parameters;

    JUCE_DECLARE_NON_COPYABLE (WymParameterState)
};
