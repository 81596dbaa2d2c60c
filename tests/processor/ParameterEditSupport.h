#pragma once

// Parameter changes made the ways the plug-in's surroundings make them: a
// control's attachment (a change gesture of its own, recorded for undo in a
// transaction of its own) and host automation from another thread. Neither
// touches the value-tree state's tree; the framework copies such changes into
// it only on its own timer, so right after them the tree can be out of date.

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymParameterAttachments.h"

namespace orvanta::test
{
inline juce::RangedAudioParameter& parameterAt (OrvantaAudioProcessor& p, int index)
{
    return *p.getParameterState()->getParameter (p.getParameterTable().getParameterId (index));
}

// What a slider, button or combo-box attachment does for one user edit.
inline void editLikeAControl (OrvantaAudioProcessor& p, int index, float normalised)
{
    WymParameterAttachment attachment (p, index, nullptr);
    attachment.setValueAsCompleteGesture (attachment.getParameter().convertFrom0to1 (normalised));
}

// What the VST2 client does for a host's setParameter: the value, then the
// listeners, on the calling thread.
inline void setLikeTheHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}

// Host automation of one parameter from a thread of its own.
inline void automateFromAnotherThread (OrvantaAudioProcessor& p, int index, float normalised)
{
    auto& parameter = parameterAt (p, index);
    std::thread host ([&parameter, normalised] { setLikeTheHost (parameter, normalised); });
    host.join();
}
} // namespace orvanta::test
