#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <memory>

#include "processor/ParameterTable.h"

// The twelve pattern snapshots of each engine, kept as one value tree per
// engine with normalised parameter values:
//
//   snapshot_acid                 (one tree per engine, engine order)
//     snap1 .. snap12             (snapk holds snapshot k-1)
//       <parameter id> = value    (every parameter of the engine's block)
//
// Every value in a tree is "canonical": exactly the normalised value the
// parameter holds after being set to it, so loading a snapshot and storing
// it again changes nothing, and a stored document reads back bit for bit.
//
// Threads: the trees belong to the message thread. They are replaced and
// written only there; snapshotTreeLock additionally lets a host thread take
// a consistent copy (see writeSnapshotTreeXml). The lock is never held while
// a parameter is set, so no host callback runs under it.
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

    WymPatternSnapshotHandler() = default;
    virtual ~WymPatternSnapshotHandler() = default;

    virtual void onSnapshotChanged (int newSnapshot) = 0;
    virtual void pastePattern() = 0;
    virtual void snapshotHandlerUnused() = 0;

    // Builds the five trees with every snapshot at the given normalised
    // defaults (indexed by parameter index).
    void initSnapshotTrees (const std::array<float, ParameterTable::numParameters>& normalisedDefaults);

    bool snapshotTreesExist() const;

    // Stores the live values into the current snapshot of every tree.
    // Message thread.
    void storeLiveValuesIntoCurrentSnapshot();

    // The XML of engine e's tree (e outside 0..4: the Acid tree) with the
    // live values as its current snapshot, or null when that tree does not
    // exist. It does not write to the tree, so it is safe on any thread.
    std::unique_ptr<juce::XmlElement> snapshotTreeToXml (int engine) const;

    // Replaces the trees by the first five child elements of a state
    // document, taken by position whatever their tag. Each tree is rebuilt
    // in its canonical layout: a missing snapk child or value reads as 0,
    // values that are not finite numbers count as missing, every value is
    // clamped and snapped like a parameter value. A tree without a matching
    // child keeps its content. Message thread.
    void restoreSnapshotTrees (const juce::XmlElement& documentRoot);

    // The stored normalised value of parameter index i in snapshot s of
    // engine e, 0 when there is none.
    float getSnapshotValue (int engine, int snapshot, int index) const;

    // A copy of one engine's tree (for inspection and tests).
    juce::ValueTree copySnapshotTree (int engine) const;

    // The engine whose block holds parameter index i, or -1.
    static int engineOfParameter (int index) noexcept;

    int getCurrentSnapshot() const noexcept { return currentSnapshot.load(); }

    // Snapshot 0..11 that the live parameters belong to; -1 before the first
    // switch. Written on the message thread (and during construction).
    std::atomic<int> currentSnapshot { -1 };
    std::array<float, ParameterTable::numParameters> rangeEnds {};

protected:
    // What the trees need from the parameter side.
    virtual float liveNormalisedValue (int index) const = 0;
    virtual const juce::Identifier& parameterIdentifier (int index) const = 0;
    // The normalised value parameter i holds after being set to v (v finite).
    virtual float canonicalNormalised (int index, double v) const = 0;

    // Writes the live values of every engine block into snapshot s of the
    // trees (no child: nothing). Call with snapshotTreeLock held.
    void storeLiveValuesLocked (int snapshot);

    // Parses a stored value as a number: a text goes through
    // WymXmlReader::readNumber (empty, malformed, "nan" and "inf" give
    // false; beyond the float range reads as the largest float).
    static bool parseStoredNumber (const juce::var& stored, double& result);

    // Reads the stored values of snapshot s of engine e (0..4, 0..11) into
    // values, by parameter index; a missing value reads as 0.
    void readSnapshot (int engine, int snapshot, std::array<float, ParameterTable::numParameters>& values) const;

    static const juce::Identifier& snapChildType (int snapshot);

    std::array<juce::ValueTree, numEngines> snapshotTrees;
    mutable juce::CriticalSection snapshotTreeLock;
    // Set once the trees exist; readable on any thread without the lock.
    std::atomic<bool> snapshotTreesReady { false };

private:
    juce::ValueTree buildTreeFromXml (int engine, const juce::XmlElement& source) const;

    JUCE_DECLARE_NON_COPYABLE (WymPatternSnapshotHandler)
};
