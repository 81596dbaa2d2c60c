#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterIndices.h"

#include <string_view>
#include <unordered_map>

// The single definition of the plug-in's host-automatable parameters: for
// every index 0..593 the parameter ID, display name, range (always starting
// at 0, skew 1) and real default. Built once, read-only afterwards.
class ParameterTable : public ParameterIndices
{
public:
    ParameterTable() = default;

    // Fills a freshly created table with all 594 entries.
    void buildParameterTable();

    const juce::String& getParameterId (int index) const       { return ids.getReference (index); }
    const juce::String& getParameterName (int index) const     { return names.getReference (index); }
    juce::NormalisableRange<float> getParameterRange (int index) const { return ranges[index]; }
    float getParameterRangeEnd (int index) const               { return ranges.getReference (index).end; }
    float getParameterDefault (int index) const                { return defaults[index]; }

    // Index of a parameter ID, or -1 when the table has no such ID.
    int indexOf (const juce::String& id) const;
    int indexOf (std::string_view id) const;
    int indexOf (const char* id) const { return indexOf (std::string_view (id)); }

    int size() const noexcept { return ids.size(); }

private:
    void set (int index, const juce::String& id, const juce::String& name, float end, float interval, float def);

    juce::Array<juce::String> ids, names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;
    std::unordered_map<std::string_view, int> indexById;
};
