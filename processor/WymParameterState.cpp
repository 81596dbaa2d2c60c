/*
 * Turns the ID into a table index and the index into a parameter object, with a negative index
 * becoming null.
 */
#include "processor/WymParameterState.h"

#include "processor/WymParamBase.h"

juce::RangedAudioParameter* WymParameterState::getParameter (const juce::String& parameterId) const
{
    const int index = parameters.getParameterTable().indexOf (parameterId);
    return index >= 0 ? &parameters.getParameterObject (index) : nullptr;
}
