#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class WymParamBase;

// Step recording: each incoming note (message thread) is written into the
// current step of the current engine, and the position moves on, wrapping
// after the engine's last step. Every value goes through the parameter base.
class WymStepRecorder
{
public:
    explicit WymStepRecorder (WymParamBase& parameters);

    // Writes one note (MIDI 24..84; others are ignored). Message thread.
    void recordStepNote (int note);

    // The step the next note goes to (0..15); set when "steprec_stepN" is
    // switched on (any thread).
    int getPosition() const noexcept { return position.load(); }
    void setPosition (int step) noexcept { position = step; }

private:
    struct NoteEntry
    {
        float pitch = 0.0f;
        float octave = 0.0f;
    };

    WymParamBase& parameters;
    std::atomic<int> position { 0 };
    // MIDI note 24..84 to normalised pitch and octave, and to Dark's pitch.
    juce::HashMap<int, NoteEntry> noteMap;
    juce::HashMap<int, float> darkNoteMap;

    JUCE_DECLARE_NON_COPYABLE (WymStepRecorder)
};
