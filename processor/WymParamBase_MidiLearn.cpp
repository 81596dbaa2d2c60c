// The parameter base's side of MIDI learn: controllers queued by the audio
// thread set the parameters they were learned for.
#include "processor/WymParamBase.h"

void WymParamBase::applyLearnedControllers()
{
    std::int32_t number = 0, value = 0;
    while (ccNumberQueue.pop (number))
    {
        // The two queues are pushed as pairs; a missing value drops the pair.
        if (! ccValueQueue.pop (value))
            break;

        const auto id = findParameterForController (currentEngine.load(), number);
        if (id.isEmpty())
            continue;

        const int index = parameterTable->indexOf (id);
        if (index < 0)
            continue;

        setParameterNormalised (index, static_cast<float> (juce::jlimit (0, 127, value)) / 127.0f);
    }
}
