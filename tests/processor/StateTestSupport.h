#pragma once

// Helpers shared by the processor tests: snapshots, parameter lookups by
// ID, the state document, whole-state comparisons.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ChunkBytes.h"
#include "common/MessagePump.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/ParameterTable.h"
#include "processor/WymPatternSnapshotHandler.h"

namespace orvanta::test
{
inline bool isEngineBlockParameter (int index)
{
    return WymPatternSnapshotHandler::engineOfParameter (index) >= 0;
}

inline void selectSnapshot (OrvantaAudioProcessor& p, int snapshot)
{
    p.setParameterNormalised (ParameterTable::patternSnapshotIndex, static_cast<float> (snapshot) / 11.0f);
}

inline int parameterIndex (OrvantaAudioProcessor& p, const juce::String& id)
{
    return p.getParameterTable().indexOf (id);
}

inline float parameterValue (OrvantaAudioProcessor& p, const juce::String& id)
{
    return p.getParameterNormalised (parameterIndex (p, id));
}

// Every parameter's normalised value, by index.
inline std::vector<float> allValues (const OrvantaAudioProcessor& p)
{
    std::vector<float> v;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        v.push_back (p.getParameterNormalised (i));
    return v;
}

// Every snapshot of every engine filled with random values (so all sixty
// differ), then every other parameter randomised, ending on snapshot 3.
inline void randomiseEverything (OrvantaAudioProcessor& p, juce::Random& random)
{
    for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
    {
        selectSnapshot (p, s);
        for (const auto& block : WymPatternSnapshotHandler::engineBlocks)
            for (int i = block.first; i < block.first + block.count; ++i)
                p.setParameterNormalised (i, random.nextFloat());
    }

    selectSnapshot (p, 3);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (! isEngineBlockParameter (i) && i != ParameterTable::patternSnapshotIndex)
            p.setParameterNormalised (i, random.nextFloat());
}

inline Bytes chunkOf (OrvantaAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline void restoreChunk (OrvantaAudioProcessor& p, const Bytes& chunk)
{
    p.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
}

// Every engine's pattern records as the engine reads them back: engine,
// snapshot and parameter of the block, in that order.
inline std::vector<float> recordsOf (OrvantaAudioProcessor& p)
{
    std::vector<float> records;
    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto* unit = p.getEngine()->getUnit (e);
        const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
        for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
            for (int i = block.first; i < block.first + block.count; ++i)
                records.push_back (unit->getPatternValue (s, p.getParameterTable().getParameterId (i)));
    }
    return records;
}

// One value of one record.
inline float recordValue (OrvantaAudioProcessor& p, int engine, int snapshot, const juce::String& id)
{
    return p.getEngine()->getUnit (engine)->getPatternValue (snapshot, id);
}

// What an engine's pattern record holds for a parameter's real value (the
// units store some values converted, octaves as semitone offsets for one).
class RecordConversion
{
public:
    float operator() (int engine, const juce::String& id, float realValue)
    {
        scratch.setSnapshotValue (engine, 0, id, realValue);
        return scratch.getUnit (engine)->getPatternValue (0, id);
    }

private:
    Orvanta_MainEngine scratch;
};

// The engine's records agree with the processor: the record of the current
// snapshot holds the live values, every other one what its snapshot tree
// holds (for every engine).
inline ::testing::AssertionResult recordsAgree (OrvantaAudioProcessor& p)
{
    RecordConversion convert;
    const int current = p.getCurrentSnapshot();
    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
        for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
        {
            for (int i = block.first; i < block.first + block.count; ++i)
            {
                const auto& id = p.getParameterTable().getParameterId (i);
                const auto stored = s == current ? p.getParameterNormalised (i) : p.getSnapshotValue (e, s, i);
                const auto expected = convert (e, id, p.realValueFor (i, stored));
                if (recordValue (p, e, s, id) != expected)
                    return ::testing::AssertionFailure() << "engine " << e << " snapshot " << s << " " << id
                                                         << ": record " << recordValue (p, e, s, id) << ", expected "
                                                         << expected << (s == current ? " (live)" : "");
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every parameter and every stored snapshot value is a finite number in 0..1.
inline ::testing::AssertionResult everyValueInRange (OrvantaAudioProcessor& p)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto v = p.getParameterNormalised (i);
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return ::testing::AssertionFailure() << "parameter " << i << " is " << v;
    }

    for (const auto r : recordsOf (p))
        if (! std::isfinite (r))
            return ::testing::AssertionFailure() << "a pattern record holds " << r;

    for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
    {
        const auto tree = p.copySnapshotTree (e);
        for (const auto& snap : tree)
        {
            for (int k = 0; k < snap.getNumProperties(); ++k)
            {
                const auto& value = snap.getProperty (snap.getPropertyName (k));
                const auto d = static_cast<double> (value);
                if (! value.isDouble() || ! std::isfinite (d) || d < 0.0 || d > 1.0)
                    return ::testing::AssertionFailure() << "engine " << e << " " << snap.getType().toString()
                                                         << " " << snap.getPropertyName (k).toString()
                                                         << " holds " << value.toString();
            }
        }
    }

    return ::testing::AssertionSuccess();
}
} // namespace orvanta::test
