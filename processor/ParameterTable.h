#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The single definition of the plug-in's host-automatable parameters: for
// every index 0..593 the parameter ID, display name, range (always starting
// at 0, skew 1) and real default. Built once, read-only afterwards.
class ParameterTable
{
public:
    static constexpr int numParameters = 594;

    // Index blocks of the parameter space.
    static constexpr int seqTypeIndex = 0;
    static constexpr int acidFirst = 1, acidLast = 102;
    static constexpr int darkFirst = 103, darkLast = 159;
    static constexpr int m5816First = 160, m5816Last = 294;
    static constexpr int step16First = 295, step16Last = 365;
    static constexpr int hexaFirst = 366, hexaLast = 394;
    static constexpr int modGenFirst = 395, modGenLast = 488;
    static constexpr int modMatrixFirst = 489, modMatrixLast = 512;
    static constexpr int patternSnapshotIndex = 513;
    static constexpr int chainerFirst = 514, chainerLast = 532;
    static constexpr int midiSwitchFirst = 533, midiSwitchLast = 536;
    static constexpr int stepRecFirst = 537, stepRecLast = 552;
    static constexpr int globalFirst = 553, globalLast = 577;
    static constexpr int modMatrix2First = 578, modMatrix2Last = 593;

    // Single parameters and the first index of step rows (16 steps each
    // unless said otherwise), named where code outside the table needs them.
    // Acid.
    static constexpr int acidPitchStep1 = 1, acidOctaveStep1 = 17, acidAccentStep1 = 33, acidSlideStep1 = 49,
                         acidOnOffStep1 = 65, acidLockStep1 = 81, acidStartIndex = 98, acidSizeIndex = 99;
    // Dark (the snapshot block ends before restart and resync).
    static constexpr int darkPitchStep1 = 103, darkButton1Step1 = 119, darkButton2Step1 = 135,
                         darkRestartIndex = 158, darkResyncIndex = 159;
    // M5816.
    static constexpr int m5816PitchStep1 = 160, m5816OctaveStep1 = 176, m5816VelocityStep1 = 192,
                         m5816StepCountStep1 = 208, m5816GateActionStep1 = 224, m5816SlideStep1 = 240,
                         m5816SkipStep1 = 256, m5816LockStep1 = 272, m5816StartIndex = 289, m5816SizeIndex = 290,
                         m5816RestartIndex = 293, m5816ResyncIndex = 294;
    // Step16.
    static constexpr int step16PitchStep1 = 295, step16OctaveStep1 = 311, step16ActionStep1 = 327,
                         step16LockStep1 = 343, step16StartIndex = 359, step16SizeIndex = 360,
                         step16RestartIndex = 364, step16ResyncIndex = 365;
    // Hexa: seven pitches (steps 0..6).
    static constexpr int hexaPitchStep0 = 366, numHexaPitches = 7;
    // MIDI switches and global settings.
    static constexpr int midiInputIndex = 533, midiMuteIndex = 534, midiLearnIndex = 535, midiStepRecIndex = 536;
    static constexpr int globalOctaveIndex = 553, globalTransposeIndex = 554, globalSwingIndex = 555,
                         globalRootIndex = 556, globalScaleIndex = 557, globalClockIndex = 558,
                         midiOutChannelIndex = 559, midiOutChannelLockIndex = 560, rootTransposeOnIndex = 561,
                         customScaleOnIndex = 562, scaleLockIndex = 563,
                         customScaleButtonFirst = 564, customScaleButtonLast = 575;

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

    int size() const noexcept { return ids.size(); }

private:
    void set (int index, const juce::String& id, const juce::String& name, float end, float interval, float def);
    void setFamily (int firstIndex, const juce::String& idPrefix, const juce::String& namePrefix,
                    int firstN, int lastN, float end, float interval, float def);

    juce::Array<juce::String> ids, names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;
    std::unordered_map<std::string, int> indexById;
};
