#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <memory>

#include "processor/ParameterTable.h"
#include "processor/WymParameter.h"

// The twelve pattern snapshots of each engine: the one place where every
// pattern value lives. A parameter of an engine block has no value of its
// own; its value is its cell in the current snapshot (WymParamBase), so a
// switch moves no values: it changes the index. Cells are addressed by
// snapshot and parameter index; each holds the real and the normalised value
// as one datum (WymValueCell). Any thread reads and writes single cells;
// writes go through the parameter base, which keeps the engine's records of
// the same snapshot in step with them.
//
// Every stored value is "canonical": exactly the normalised value the
// parameter holds after being set to it, so a stored document reads back
// bit for bit.
//
// The state document keeps the snapshots as one element per engine:
//
//   snapshot_acid                 (one element per engine, engine order)
//     snap1 .. snap12             (snapk holds snapshot k-1)
//       <parameter id> = value    (every parameter of the engine's block)
//
// Those elements (and value trees of the same layout, for inspection) are
// built from the store when a document is written and parsed into a
// SnapshotImage when one is read.
class WymPatternSnapshotHandler
{
public:
    static constexpr int numEngines = 5;
    static constexpr int numSnapshots = 12;

    // The parameters a snapshot holds for one engine: the indices
    // first .. first + count - 1 (restart and resync are not part of it).
    struct EngineBlock
    {
        int first;
        int count;
        const char* treeType;
    };
    static const std::array<EngineBlock, numEngines> engineBlocks;

    // Parameters of all engine blocks together (102 + 55 + 133 + 69 + 29).
    static constexpr int numSnapshotParameters = 388;
    static constexpr int numStoredValues = numSnapshots * numSnapshotParameters;

    // Every stored value, by snapshot and by position in the engine blocks
    // (slotOf); what a document holds of the snapshots.
    struct SnapshotImage
    {
        std::array<float, numStoredValues> values {};

        float& at (int snapshot, int slot) noexcept { return values[static_cast<size_t> (snapshot * numSnapshotParameters + slot)]; }
        float at (int snapshot, int slot) const noexcept { return values[static_cast<size_t> (snapshot * numSnapshotParameters + slot)]; }
    };

    WymPatternSnapshotHandler() = default;
    virtual ~WymPatternSnapshotHandler() = default;

    virtual void onSnapshotChanged (int newSnapshot) = 0;
    virtual void pastePattern() = 0;
    virtual void snapshotHandlerUnused() = 0;

    // Fills every snapshot with the given defaults (by parameter index),
    // without telling anybody.
    void initSnapshotStore (const std::array<std::uint64_t, ParameterTable::numParameters>& defaults) noexcept;

    // The engine whose block holds parameter index i, or -1.
    static int engineOfParameter (int index) noexcept;
    // The position of parameter index i in the engine blocks (0..387), or -1.
    static int slotOf (int index) noexcept;
    // The parameter index at a position of the engine blocks.
    static int indexOfSlot (int slot) noexcept;

    // The stored normalised value of parameter index i in snapshot s of
    // engine e, 0 when there is none. Any thread.
    float getSnapshotValue (int engine, int snapshot, int index) const;

    // Stored normalised value of parameter index i (an engine-block index)
    // in snapshot s.
    float storedValue (int snapshot, int index) const noexcept { return cellOf (snapshot, index).normalised(); }

    // Every stored normalised value.
    void copyStore (SnapshotImage& image) const noexcept;

    // A value tree of one engine's stored snapshots, for inspection and tests.
    juce::ValueTree copySnapshotTree (int engine) const;

    std::array<float, ParameterTable::numParameters> rangeEnds {};

protected:
    virtual const juce::Identifier& parameterIdentifier (int index) const = 0;
    // The normalised value parameter i holds after being set to v (v finite).
    virtual float canonicalNormalised (int index, double v) const = 0;

    static const juce::Identifier& snapChildType (int snapshot);

    // The cell of parameter index i (an engine-block index) in snapshot s.
    WymValueCell& cellOf (int snapshot, int index) noexcept { return store[static_cast<size_t> (snapshot * numSnapshotParameters + slotOf (index))]; }
    const WymValueCell& cellOf (int snapshot, int index) const noexcept { return store[static_cast<size_t> (snapshot * numSnapshotParameters + slotOf (index))]; }

private:
    std::array<WymValueCell, numStoredValues> store {};

    JUCE_DECLARE_NON_COPYABLE (WymPatternSnapshotHandler)
};
