#pragma once

// The host automation that the editor-open scenario and benchmark write on
// the audio thread: pitch steps of the page shown and, now and then, root,
// scale and the pattern. Write k (0..7) before block b.

#include <utility>

#include "processor/ParameterIndices.h"

namespace orvanta::host
{
// (parameter index, normalised value)
inline std::pair<int, float> editorAutomationWrite (int block, int k)
{
    if (k == 0 && block % 10 == 0)
        return { ParameterIndices::globalRootIndex, static_cast<float> ((block / 10) % 12) / 11.0f };
    if (k == 0 && block % 10 == 5)
        return { ParameterIndices::globalScaleIndex, static_cast<float> ((block / 10) % 5) / 20.0f };
    if (k == 1 && block % 50 == 25)
        return { ParameterIndices::patternSnapshotIndex, static_cast<float> ((block / 50) % 3) / 11.0f };
    return { ParameterIndices::acidPitchStep1 + (block * 7 + k) % 16, static_cast<float> ((block + k * 5) % 13) / 12.0f };
}
} // namespace orvanta::host
