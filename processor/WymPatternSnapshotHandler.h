#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The twelve pattern snapshots of each engine, kept as one value tree per
// engine with normalised parameter values.
class WymPatternSnapshotHandler
{
public:
    static constexpr int numEngines = 5;
    static constexpr int numSnapshots = 12;

    WymPatternSnapshotHandler() = default;
    virtual ~WymPatternSnapshotHandler() = default;

    virtual void onSnapshotChanged (int newSnapshot) = 0;
    virtual void pastePattern() = 0;
    virtual void snapshotHandlerUnused() = 0;

    int currentSnapshot = -1;
    std::array<juce::ValueTree, numEngines> snapshotTrees;
    std::array<float, 594> rangeEnds {};
    const std::array<int, numEngines> engineParameterCounts { 102, 55, 133, 69, 29 };

private:
    JUCE_DECLARE_NON_COPYABLE (WymPatternSnapshotHandler)
};
