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

    //==============================================================================
    // Step editing commands (message thread). Every value goes through
    // setParameterNormalised, so the commands are undoable like any edit.

    // Performs the command of an editor button by its component name
    // ("shiftStepValues_left", "rnd_acid_pitch", "rst_dark_all", ...).
    // Returns false when the name is no step editing command.
    bool performStepCommand (const juce::String& commandName);

    // Shifts the current engine's step rows one step inside its window.
    void shiftStepValues (bool right);
    void shiftAcidSteps (bool right);
    void shiftDarkSteps (bool right);
    void shiftM5816Steps (bool right);
    void shiftStep16Steps (bool right);

    // Randomise (reset = false) or reset one group of step rows of an engine.
    void randomiseOrResetAcid (bool reset, int group);
    void randomiseOrResetDark (bool reset, int group);
    void randomiseOrResetM5816 (bool reset, int group);
    void randomiseOrResetStep16 (bool reset, int group);
    void randomiseOrResetHexaPitch (bool reset);

    // The randomise commands draw from one generator, seeded once at
    // construction; tests seed it to get known sequences.
    void seedRandomForTesting (juce::int64 seed) { random.setSeed (seed); }

    // Applies the controllers queued by the audio thread through the learn
    // tables of the current engine and the global table.
    void applyLearnedControllers() override;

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
    std::atomic<int> stepRecordPosition { 0 };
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
