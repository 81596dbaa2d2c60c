#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "processor/HandOverFifo.h"

// Base of the processor holding what outlives one host project or is shared
// with the editor: the settings file values, the preset name and folder, the
// display values of root and scale, and the MIDI-input state.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    struct MidiKeyEntry
    {
        int parameterIndex = -1;
        float normalisedValue = 0.0f;
    };

    void loadSettings();
    void saveSettings();

    juce::Value presetNameValue { juce::var ("Preset") };
    juce::Value presetFolderValue { juce::var (juce::String()) };
    juce::Value scaleMapValue;
    juce::Value rootDisplayValue;
    juce::Value darkKnobRangeValue { juce::var (0) };

    std::atomic<bool> scaleLocked { false };
    std::atomic<bool> keyControlEnabled { false };
    std::atomic<bool> stepRecordEnabled { false };
    std::atomic<bool> midiChannelLocked { false };
    std::atomic<bool> initialLoadPending { true };
    const int triggerNote = 48;

    // Note number -> (parameter index, normalised value); filled once by the
    // processor's constructor, read on the message thread.
    std::array<MidiKeyEntry, 128> midiKeyTable {};

    IntFifo keyControlNoteQueue;
    IntFifo stepRecordNoteQueue;
    TriggerPositionQueue triggerPositionQueue;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
