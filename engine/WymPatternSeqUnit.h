#pragma once

#include "engine/WymSeqUnitBase.h"

#include <type_traits>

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
// A choice or count Lo..Hi: the whole part of the value plus `Add` (1 for a
// count that starts at 1 while its parameter starts at 0).
template <int Lo, int Hi, int Add = 0>
int whole (float x) noexcept { return juce::jlimit (Lo, Hi, static_cast<int> (x) + Add); }
// The value as it comes.
inline float real (float x) noexcept { return x; }
// A switch: on for any value above 0.
inline bool flag (float x) noexcept { return x > 0.0f; }
} // namespace PatternValue

//==============================================================================
// The record field a row of a unit's parameter table stores into: a member of
// the pattern record, chosen at compile time (`field<&AcidPattern::pitch>`),
// and the first number of its IDs when the member is an array of steps.
template <auto Member, int FirstNumber = 1>
struct PatternMember
{
};

template <auto Member, int FirstNumber = 1>
inline constexpr PatternMember<Member, FirstNumber> field {};

// One row of a unit's parameter table: a parameter ID and the record field it
// is stored in, with the rule that turns a parameter value into the field.
// (A fresh record holds the fresh values: its member initialisers.)
//
// A member that is an array gives a family of numbered IDs, one per element:
// "m5816_pitch_step" with 16 elements is "m5816_pitch_step1" to
// "m5816_pitch_step16" (numbers from FirstNumber). A single member gives one
// ID. Read back, a field gives its stored value: a whole number or a level as
// a float, a switch as 0 or 1.
//
// A row marked `orderSetting` decides the order in which the steps play: a
// cycle unit's display copy follows it from the own snapshot (copyOrder).
enum class FieldRole { value, orderSetting };

template <typename Pattern>
struct PatternField
{
    template <auto Member, int FirstNumber, typename Value>
    constexpr PatternField (const char* idOrFamily, PatternMember<Member, FirstNumber>,
                            Value (*rule) (float) noexcept, FieldRole fieldRole = FieldRole::value) noexcept
        : name (idOrFamily), firstNumber (FirstNumber), count (Shape<Member>::count), numbered (Shape<Member>::numbered),
          role (fieldRole), storeInto (&storeField<Member, Value>), readFrom (&readField<Member>),
          copyInto (&copyField<Member>)
    {
        static_assert (std::is_same_v<Value, typename Shape<Member>::Value>, "the rule gives the field's type");
        if constexpr (std::is_same_v<Value, int>)
            wholeRule = rule;
        else if constexpr (std::is_same_v<Value, float>)
            realRule = rule;
        else
            flagRule = rule;
    }

    // Element `element` of the field (0 for a single member).
    void store (Pattern& pattern, size_t element, float value) const noexcept { storeInto (*this, pattern, element, value); }
    float read (const Pattern& pattern, size_t element) const noexcept { return readFrom (pattern, element); }
    // The whole field (every element), as stored, from one record into another.
    void copy (const Pattern& from, Pattern& to) const noexcept { copyInto (from, to); }

    // The parameter ID of element `element`.
    juce::String idOf (int element) const
    {
        return numbered ? juce::String (name) + juce::String (firstNumber + element) : juce::String (name);
    }

    const char* name;
    int firstNumber;
    int count;     // IDs (elements) of the row
    bool numbered; // a family of numbered IDs
    FieldRole role;

private:
    template <typename> struct MemberType;
    template <typename Record, typename Type> struct MemberType<Type Record::*> { using type = Type; };

    template <typename> struct ShapeOf;
    template <typename T> struct ShapeOf<RelaxedAtomic<T>>
    {
        using Value = T;
        static constexpr int count = 1;
        static constexpr bool numbered = false;
    };
    template <typename T, size_t N> struct ShapeOf<std::array<RelaxedAtomic<T>, N>>
    {
        using Value = T;
        static constexpr int count = static_cast<int> (N);
        static constexpr bool numbered = true;
    };

    template <auto Member>
    using Shape = ShapeOf<typename MemberType<decltype (Member)>::type>;

    template <auto Member, typename Record>
    static auto& elementOf (Record& pattern, size_t element) noexcept
    {
        auto& member = pattern.*Member;
        if constexpr (Shape<Member>::numbered)
            return member[element];
        else
        {
            juce::ignoreUnused (element);
            return member;
        }
    }

    template <auto Member, typename Value>
    static void storeField (const PatternField& row, Pattern& pattern, size_t element, float value) noexcept
    {
        auto& target = elementOf<Member> (pattern, element);
        if constexpr (std::is_same_v<Value, int>)
            target = row.wholeRule (value);
        else if constexpr (std::is_same_v<Value, float>)
            target = row.realRule (value);
        else
            target = row.flagRule (value);
    }

    template <auto Member>
    static float readField (const Pattern& pattern, size_t element) noexcept
    {
        const auto value = elementOf<Member> (pattern, element).get();
        if constexpr (std::is_same_v<decltype (value), const bool>)
            return value ? 1.0f : 0.0f;
        else
            return static_cast<float> (value);
    }

    template <auto Member>
    static void copyField (const Pattern& from, Pattern& to) noexcept
    {
        for (size_t element = 0; element < static_cast<size_t> (Shape<Member>::count); ++element)
            elementOf<Member> (to, element) = elementOf<Member> (from, element).get();
    }

    void (*storeInto) (const PatternField&, Pattern&, size_t, float) noexcept;
    float (*readFrom) (const Pattern&, size_t) noexcept;
    void (*copyInto) (const Pattern&, Pattern&) noexcept;
    int (*wholeRule) (float) noexcept = nullptr;
    float (*realRule) (float) noexcept = nullptr;
    bool (*flagRule) (float) noexcept = nullptr;
};

// A unit's parameter table: the prefix of all its IDs, the rows of its pattern
// values (local indices from 0, row after row) and the IDs of its commands
// (the local indices after the values; never stored).
template <typename Pattern>
struct PatternFieldTable
{
    template <size_t NumRows, size_t NumCommands>
    constexpr PatternFieldTable (const char* idPrefix, const PatternField<Pattern> (&fieldRows)[NumRows],
                                 const char* const (&commandIds)[NumCommands]) noexcept
        : prefix (idPrefix), rows (fieldRows), numRows (static_cast<int> (NumRows)), commands (commandIds),
          numCommands (static_cast<int> (NumCommands))
    {
    }

    template <size_t NumRows>
    constexpr PatternFieldTable (const char* idPrefix, const PatternField<Pattern> (&fieldRows)[NumRows]) noexcept
        : prefix (idPrefix), rows (fieldRows), numRows (static_cast<int> (NumRows))
    {
    }

    // The local indices of the pattern values, and of all the unit's IDs.
    constexpr int numValues() const noexcept
    {
        int n = 0;
        for (int i = 0; i < numRows; ++i)
            n += rows[i].count;
        return n;
    }
    constexpr int size() const noexcept { return numValues() + numCommands; }

    const PatternField<Pattern>* begin() const noexcept { return rows; }
    const PatternField<Pattern>* end() const noexcept { return rows + numRows; }

    const char* prefix;
    const PatternField<Pattern>* rows;
    int numRows;
    const char* const* commands = nullptr;
    int numCommands = 0;
};

//==============================================================================
// A sequencer unit whose parameters are kept in pattern records: one record
// per snapshot (and any extra records the unit plays from, such as a display
// copy), fed by parameter changes into the current snapshot's record and by
// stored snapshot values into a given snapshot's record.
//
// The unit's parameter table says it all: the local indices
// 0..numPatternValues-1 are pattern values, stored and read back by their
// rows; the indices above them are commands (restart, resync) that reach
// handleCommand() and are never stored. Records start fresh (their member
// initialisers are the fresh values).
template <typename Pattern, int NumPatterns>
class WymPatternSeqUnit : public WymSeqUnitBase
{
public:
    static constexpr int numPatterns = NumPatterns;
    static_assert (NumPatterns >= numSnapshots, "one record per snapshot at least");

    using Field = PatternField<Pattern>;
    using FieldTable = PatternFieldTable<Pattern>;

    void setParameter (const juce::String& id, float value) override { setParameterAt (parameterIndex.find (id), value); }

    void setSnapshotParameter (int snapshot, const juce::String& id, float value) override
    {
        setSnapshotParameterAt (snapshot, parameterIndex.find (id), value);
    }

    int localIndexOf (const juce::String& id) const override { return parameterIndex.find (id); }

    void setParameterAt (int local, float value) override
    {
        if (local < 0 || local >= parameterIndex.size())
            return;
        if (local < numPatternValues)
            storeValue (patterns[static_cast<size_t> (snapshotIndex.get())], local, value);
        else
            handleCommand (local, value);
    }

    void setSnapshotParameterAt (int snapshot, int local, float value) override
    {
        if (isSnapshot (snapshot) && local >= 0 && local < numPatternValues)
            storeValue (patterns[static_cast<size_t> (snapshot)], local, value);
    }

    float getPatternValue (int snapshot, const juce::String& id) const override
    {
        const int local = parameterIndex.find (id);
        if (! isSnapshot (snapshot) || local < 0 || local >= numPatternValues)
            return 0.0f;
        const auto place = locate (local);
        return place.row->read (patterns[static_cast<size_t> (snapshot)], place.element);
    }

    // Forgets the pending notes and fills the parameter index from the table
    // (the constructor calls it).
    void registerParameterIds() override
    {
        pendingNotes.clear();

        parameterIndex.clear (fieldTable.prefix);
        for (const auto& row : fieldTable)
            for (int i = 0; i < row.count; ++i)
                parameterIndex.add (row.idOf (i));
        for (int i = 0; i < fieldTable.numCommands; ++i)
            parameterIndex.add (fieldTable.commands[i]);
    }

    const Pattern& getPattern (int index) const noexcept
    {
        return patterns[static_cast<size_t> (juce::jlimit (0, NumPatterns - 1, index))];
    }

protected:
    explicit WymPatternSeqUnit (const FieldTable& table)
        : fieldTable (table), numPatternValues (table.numValues())
    {
        WymPatternSeqUnit::registerParameterIds();

        places.reserve (static_cast<size_t> (numPatternValues));
        for (const auto& row : fieldTable)
            for (int i = 0; i < row.count; ++i)
                places.push_back ({ &row, static_cast<size_t> (i) });
    }

    // A local index as a row of the table and an element of that row.
    struct FieldPlace
    {
        const Field* row;
        size_t element;
    };
    FieldPlace locate (int localIndex) const noexcept
    {
        jassert (localIndex >= 0 && localIndex < numPatternValues); // only pattern values have a row
        return places[static_cast<size_t> (juce::jlimit (0, numPatternValues - 1, localIndex))];
    }

    // A pattern value has been stored (any thread), for a rule beyond the field.
    virtual void valueStored (Pattern& pattern, const FieldPlace& place) const noexcept { juce::ignoreUnused (pattern, place); }
    // A command parameter (local index numPatternValues and above) changed.
    virtual void handleCommand (int localIndex, float value) { juce::ignoreUnused (localIndex, value); }

    std::array<Pattern, static_cast<size_t> (NumPatterns)> patterns;
    UnitParameterIndex parameterIndex;
    const FieldTable fieldTable;

private:
    static bool isSnapshot (int snapshot) noexcept { return snapshot >= 0 && snapshot < numSnapshots; }

    // Converts a real parameter value into its record field (any thread).
    void storeValue (Pattern& pattern, int localIndex, float value) const noexcept
    {
        const auto place = locate (localIndex);
        place.row->store (pattern, place.element, value);
        valueStored (pattern, place);
    }

    const int numPatternValues;
    // The row and element of every pattern value, by local index (built once).
    std::vector<FieldPlace> places;
};
