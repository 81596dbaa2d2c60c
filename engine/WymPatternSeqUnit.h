#pragma once

#include "engine/WymSeqUnitBase.h"

// How the units turn a parameter value into a record field, where more than
// one unit uses the same rule.
namespace PatternValue
{
// A step pitch 0..12 (semitones above the step's octave).
inline int pitch (float x) noexcept { return juce::jlimit (0, 12, static_cast<int> (x)); }
// A step octave: the selector 0..4 as -24..+24 semitones.
inline int octave (float x) noexcept { return juce::jlimit (-24, 24, static_cast<int> (x * 12.0f - 24.0f)); }
// The first step 0..15 and the size 1..16 of a play window (the size
// parameter counts from 0).
inline int windowStart (float x) noexcept { return juce::jlimit (0, 15, static_cast<int> (x)); }
inline int windowSize (float x) noexcept { return juce::jlimit (1, 16, static_cast<int> (x) + 1); }
// A level 0..1 (velocity, probability).
inline float level (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }
// A gate in steps: never 0, never a whole step.
inline float gate (float x) noexcept { return juce::jlimit (0.01f, 0.999999f, x); }
} // namespace PatternValue

// A sequencer unit whose parameters are kept in pattern records: one record
// per snapshot (and any extra records the unit plays from, such as a display
// copy), fed by parameter changes into the current snapshot's record and by
// stored snapshot values into a given snapshot's record.
//
// The unit's local indices 0..numPatternValues-1 are pattern values, written
// through storeValue() and read back through readValue(); the indices above
// them are commands (restart, resync) that reach handleCommand() and are never
// stored.
template <typename Pattern, int NumPatterns>
class WymPatternSeqUnit : public WymSeqUnitBase
{
public:
    static constexpr int numPatterns = NumPatterns;
    static_assert (NumPatterns >= numSnapshots, "one record per snapshot at least");

    void setParameter (const juce::String& id, float value) override
    {
        const int local = parameterIndex.find (id);
        if (local < 0)
            return;
        if (local < numPatternValues)
            storeValue (patterns[static_cast<size_t> (snapshotIndex.get())], local, value);
        else
            handleCommand (local, value);
    }

    void setSnapshotParameter (int snapshot, const juce::String& id, float value) override
    {
        const int local = parameterIndex.find (id);
        if (isSnapshot (snapshot) && local >= 0 && local < numPatternValues)
            storeValue (patterns[static_cast<size_t> (snapshot)], local, value);
    }

    float getPatternValue (int snapshot, const juce::String& id) const override
    {
        const int local = parameterIndex.find (id);
        if (! isSnapshot (snapshot) || local < 0 || local >= numPatternValues)
            return 0.0f;
        return readValue (patterns[static_cast<size_t> (snapshot)], local);
    }

    // Gives every record the unit's fresh values, forgets the pending notes
    // and fills the parameter index from the unit's names (the unit's
    // constructor calls it).
    void registerParameterIds() override
    {
        for (auto& pattern : patterns)
            initialisePattern (pattern);
        pendingNotes.clear();
        parameterIndex.build (parameterNames);
    }

    const Pattern& getPattern (int index) const noexcept
    {
        return patterns[static_cast<size_t> (juce::jlimit (0, NumPatterns - 1, index))];
    }

protected:
    // numValues pattern values (local indices 0..numValues-1) among the
    // unit's parameter IDs `names`.
    WymPatternSeqUnit (int numValues, const UnitParameterNames& names) noexcept
        : numPatternValues (numValues), parameterNames (names)
    {
        jassert (numValues <= names.size());
    }

    // The values of a fresh record that its member initialisers do not set.
    virtual void initialisePattern (Pattern& pattern) const noexcept = 0;

    // Converts a real parameter value into a record field (any thread).
    virtual void storeValue (Pattern& pattern, int localIndex, float value) const noexcept = 0;
    // The stored field of a local index, after conversion.
    virtual float readValue (const Pattern& pattern, int localIndex) const noexcept = 0;
    // A command parameter (local index numPatternValues and above) changed.
    virtual void handleCommand (int localIndex, float value) { juce::ignoreUnused (localIndex, value); }

    std::array<Pattern, static_cast<size_t> (NumPatterns)> patterns;
    UnitParameterIndex parameterIndex;

    // The step 0..15 of a local index inside a step family.
    static size_t stepOf (int localIndex) noexcept { return static_cast<size_t> (localIndex % numSteps); }

private:
    static bool isSnapshot (int snapshot) noexcept { return snapshot >= 0 && snapshot < numSnapshots; }

    const int numPatternValues;
    const UnitParameterNames parameterNames;
};
