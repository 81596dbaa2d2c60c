#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#include "processor/ParameterTable.h"
#include "processor/WymMidiLearnHandler.h"
#include "processor/WymPatternSnapshotHandler.h"

// The parameter half of the processor: owns the parameter table, the
// value-tree state that publishes the parameters and its undo manager, and
// offers the index-based reads and writes every command goes through.
class WymParamBase : public WymMidiLearnHandler,
                     public juce::MultiTimer,
                     public juce::AudioProcessorValueTreeState::Listener,
                     public WymPatternSnapshotHandler
{
public:
    WymParamBase();
    ~WymParamBase() override;

    struct StepRecordNoteEntry
    {
        float pitch = 0.0f;
        float octave = 0.0f;
    };

    // Creates the host parameters; called once, after valueTreeState exists.
    void createParameters();

    float getParameterNormalised (int index) const;
    void setParameterNormalised (int index, float normalised);
    void resetMomentaryParameter (int index);
    void initialiseAllParameters();

    // Records one incoming note into the current engine's steps.
    virtual void recordStepNote (int note);

    void undo();
    void redo();
    void beginNewTransaction();

    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return valueTreeState.get(); }
    juce::UndoManager& getUndoManager() noexcept { return *undoManager; }
    const ParameterTable& getParameterTable() const noexcept { return *parameterTable; }

    // Snapshot handler operations implemented by later work.
    void onSnapshotChanged (int newSnapshot) override;
    void pastePattern() override;
    void snapshotHandlerUnused() override {}

protected:
    juce::Array<juce::String> parameterIds;
    int copySourceSnapshot = -1;
    int pasteTargetSnapshot = -1;
    juce::Random random;
    std::atomic<int> currentEngine { 0 };
    std::atomic<bool> stateRestoreRunning { false };
    int stepRecordPosition = 0;
    juce::HashMap<int, StepRecordNoteEntry> stepRecordNoteMap;
    juce::HashMap<int, float> darkStepRecordNoteMap;

    // Created by the processor's constructor on the processor, with undoManager.
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;

private:
    // Parameter objects by index, cached by createParameters.
    juce::Array<juce::RangedAudioParameter*> parameterObjects;

    JUCE_DECLARE_NON_COPYABLE (WymParamBase)
};
