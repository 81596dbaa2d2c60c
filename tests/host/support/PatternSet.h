#pragma once

// Twelve patterns per engine whose snapshots can be told apart in every
// saved document, and what is needed to build and check such documents
// through the VST2 interface alone (the host tests and the host benchmarks
// share it): the document's layout, the values parameters hold, the
// key-control notes that switch patterns.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/support/StateDocument.h"
#include "processor/ParameterIndices.h"

namespace orvanta::host
{
constexpr int numParameters = ParameterIndices::numParameters;
constexpr int numSnapshots = 12;
constexpr int patternIndex = ParameterIndices::patternSnapshotIndex;

// "pattern_snapshot" as the host writes it for snapshot k, and back.
inline float patternValue (int snapshot) { return static_cast<float> (snapshot) / 11.0f; }
inline int patternOf (double normalised) { return static_cast<int> (normalised * 11.0 + 0.5); }

// A key-control note (36..47 switch patterns while MIDI input is on) for the
// next block of blockSize samples: on at its first sample, off at its last.
// Queue: the test host, or a scenario's audio block.
template <typename Queue>
void queueKeyControlNote (Queue& queue, int blockSize, int note)
{
    queue.queueMidi (0, 0x90, static_cast<std::uint8_t> (note), 100);
    queue.queueMidi (blockSize - 1, 0x80, static_cast<std::uint8_t> (note), 0);
}

// How the state document lays out the parameters, read once per process from
// a fresh instance's document: the IDs by index (the root's attributes after
// "pluginVersion" and "presetName" are the parameters in index order) and the
// parameters each engine's snapshots hold.
struct DocumentLayout
{
    struct Engine
    {
        std::string tag;            // "snapshot_acid", ...
        std::vector<int> indices;   // the parameters of one snap child, in index order
    };

    std::vector<std::string> ids;
    std::map<std::string, int> indexOf;
    std::vector<Engine> engines;
    XmlElement defaults;            // a fresh instance's document

    static const DocumentLayout& get();
    static std::string snapTag (int snapshot) { return "snap" + std::to_string (snapshot + 1); }
};

// The value a parameter holds after the host set it to a normalised value
// (snapped to the parameter's steps), learned from a scratch instance.
std::vector<float> heldValues (const std::vector<std::pair<int, float>>& writes);

// Twelve patterns per engine in which every parameter of every snapshot has
// a value of its own, and three parameters per engine (the signature) differ
// in every snapshot, so that a document tells which snapshot each set of
// values belongs to.
class PatternSet
{
public:
    static const PatternSet& get();

    // The value parameter index holds in snapshot k (as the parameter holds it).
    float value (int index, int snapshot) const;
    const std::vector<int>& signatureIndices() const noexcept { return signature; }

    // Expected values that differ from the set (a host write), and
    // parameters whose value no longer matters (written at random).
    struct Changes
    {
        std::map<std::pair<int, int>, float> values; // (index, snapshot) -> value
        std::vector<int> ignored;
    };

    // A document with these patterns, snapshot current live, and other root
    // values as given (index, normalised).
    XmlElement document (int current, const std::vector<std::pair<int, float>>& rootValues = {}) const;

    // What is wrong with a document (empty when nothing): the live values
    // must be the values of the snapshot that "pattern_snapshot" names, and
    // every snap child of every engine must hold its own snapshot whole.
    std::string faults (const XmlElement& document, const Changes& changes = {}) const;

    // The snapshot a document's "pattern_snapshot" names (-1 when missing).
    static int currentSnapshotOf (const XmlElement& document);

private:
    PatternSet();
    std::vector<std::array<float, numSnapshots>> values; // by index (engine parameters only)
    std::vector<bool> isEngineParameter;
    std::vector<int> signature;
};
} // namespace orvanta::host
