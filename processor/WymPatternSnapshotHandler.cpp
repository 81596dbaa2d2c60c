/*
 * Maps parameter indices to the gap-free slots of the snapshot store, and reads the store out as
 * single values, an image or a value tree. The engine blocks and their first slots feed lookup
 * tables that are built on first use and answer the questions about engine, slot and index. A cell
 * lies at snapshot * numSnapshotParameters + slot, a layout that the fill, the image copy and the
 * cell access share, so a change to one has to be made in the others.
 */
#include "processor/WymPatternSnapshotHandler.h"

#include <cmath>

// The position in this list is the engine number. Three counts stop at the restart index, which
// leaves the parameters from there on without a slot. Any change to a count also moves the later
// entries of firstSlots.
const std::array<WymPatternSnapshotHandler::EngineBlock, WymPatternSnapshotHandler::numEngines>
    WymPatternSnapshotHandler::engineBlocks { {
        { ParameterTable::acidBlock.first, ParameterTable::acidBlock.size(), "snapshot_acid" },
        { ParameterTable::darkBlock.first, ParameterTable::darkRestartIndex - ParameterTable::darkBlock.first, "snapshot_dark" },
        { ParameterTable::m5816Block.first, ParameterTable::m5816RestartIndex - ParameterTable::m5816Block.first, "snapshot_m5816" },
        { ParameterTable::step16Block.first, ParameterTable::step16RestartIndex - ParameterTable::step16Block.first, "snapshot_step16" },
        { ParameterTable::hexaBlock.first, ParameterTable::hexaBlock.size(), "snapshot_hexa" },
    } };

namespace
{
bool isValidEngine (int engine) noexcept { return engine >= 0 && engine < WymPatternSnapshotHandler::numEngines; }
bool isValidSnapshot (int snapshot) noexcept { return snapshot >= 0 && snapshot < WymPatternSnapshotHandler::numSnapshots; }

// Slot of the first parameter of each engine block.
constexpr std::array<int, WymPatternSnapshotHandler::numEngines> firstSlots { 0, 102, 157, 290, 359 };
} // namespace

const juce::Identifier& WymPatternSnapshotHandler::snapChildType (int snapshot)
{
    // Built on the first call and kept, so the returned references stay valid. The clamp below
    // gives an out-of-range snapshot the nearest name: 12 gives "snap12", as 11 does.
    static const auto types = []
    {
        std::array<juce::Identifier, numSnapshots> t;
        for (int s = 0; s < numSnapshots; ++s)
            t[static_cast<size_t> (s)] = juce::Identifier ("snap" + juce::String (s + 1));
        return t;
    }();
    return types[static_cast<size_t> (juce::jlimit (0, numSnapshots - 1, snapshot))];
}

namespace
{
// Engine, slot and index of every parameter and slot, worked out once.
struct SlotTables
{
    // Engines run from -1 to 4 and fit eight bits; slots reach 387 and need sixteen.
    std::array<std::int8_t, ParameterTable::numParameters> engineOf {};
    std::array<std::int16_t, ParameterTable::numParameters> slotOf {};
    std::array<std::int16_t, WymPatternSnapshotHandler::numSnapshotParameters> indexOf {};

    SlotTables()
    {
        // The -1 stays for parameters outside the engine blocks, since the loop below writes only
        // those inside.
        engineOf.fill (-1);
        slotOf.fill (-1);
        for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
        {
            const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
            for (int k = 0; k < block.count; ++k)
            {
                // With 102 acid parameters in slots 0 to 101, the first dark one gets slot 102;
                // the last hexa one gets 359 + 28 = 387.
                const int index = block.first + k, slot = firstSlots[static_cast<size_t> (e)] + k;
                engineOf[static_cast<size_t> (index)] = static_cast<std::int8_t> (e);
                slotOf[static_cast<size_t> (index)] = static_cast<std::int16_t> (slot);
                indexOf[static_cast<size_t> (slot)] = static_cast<std::int16_t> (index);
            }
        }
    }
};

const SlotTables& slotTables()
{
    static const SlotTables tables;
    return tables;
}
} // namespace

int WymPatternSnapshotHandler::engineOfParameter (int index) noexcept
{
    return juce::isPositiveAndBelow (index, ParameterTable::numParameters) ? slotTables().engineOf[static_cast<size_t> (index)] : -1;
}

int WymPatternSnapshotHandler::slotOf (int index) noexcept
{
    return juce::isPositiveAndBelow (index, ParameterTable::numParameters) ? slotTables().slotOf[static_cast<size_t> (index)] : -1;
}

// Has no range check, unlike the two lookups above: the slot must be 0 to 387.
int WymPatternSnapshotHandler::indexOfSlot (int slot) noexcept
{
    return slotTables().indexOf[static_cast<size_t> (slot)];
}

void WymPatternSnapshotHandler::initSnapshotStore (const std::array<std::uint64_t, ParameterTable::numParameters>& defaults) noexcept
{
    // The defaults come by parameter index and the cells lie by slot, hence the lookup for each
    // cell.
    for (int s = 0; s < numSnapshots; ++s)
        for (int slot = 0; slot < numSnapshotParameters; ++slot)
            store[static_cast<size_t> (s * numSnapshotParameters + slot)].store (defaults[static_cast<size_t> (indexOfSlot (slot))]);
}

void WymPatternSnapshotHandler::copyStore (SnapshotImage& image) const noexcept
{
    // Image and store have the same layout, so one flat position serves both.
    for (size_t k = 0; k < store.size(); ++k)
        image.values[k] = store[k].normalised();
}

float WymPatternSnapshotHandler::getSnapshotValue (int engine, int snapshot, int index) const
{
    // The engine test also makes sure the index has a slot. With slot -1, snapshot 1 would address
    // cell 388 - 1 = 387, the last one of snapshot 0.
    if (! isValidEngine (engine) || ! isValidSnapshot (snapshot) || engineOfParameter (index) != engine)
        return 0.0f;
    return storedValue (snapshot, index);
}

juce::ValueTree WymPatternSnapshotHandler::copySnapshotTree (int engine) const
{
    if (! isValidEngine (engine))
        return {};

    const auto& block = engineBlocks[static_cast<size_t> (engine)];
    juce::ValueTree tree (block.treeType);

    for (int s = 0; s < numSnapshots; ++s)
    {
        juce::ValueTree snap (snapChildType (s));
        // Going from float to double is exact, so the tree holds the stored values unrounded.
        for (int i = block.first; i < block.first + block.count; ++i)
            snap.setProperty (parameterIdentifier (i), static_cast<double> (storedValue (s, i)), nullptr);
        tree.appendChild (snap, nullptr);
    }

    return tree;
}
