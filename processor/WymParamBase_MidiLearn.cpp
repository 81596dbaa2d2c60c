// The parameter base's side of MIDI learn: controllers queued by the audio
// thread set the parameters they were learned for.
#include "processor/WymParamBase.h"

void WymParamBase::applyLearnedControllers()
{
    ControllerEvent event;
    while (controllerQueue.pop (event))
    {
        const auto id = findParameterForController (currentEngine.load(), event.number);
        if (id.isEmpty())
            continue;

        const int index = parameterTable->indexOf (id);
        if (index < 0)
            continue;

        setParameterNormalised (index, static_cast<float> (juce::jlimit (0, 127, event.value)) / 127.0f);
    }
}
