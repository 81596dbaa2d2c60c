#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#include "processor/ParameterTable.h"
#include "processor/WymMidiLearnHandler.h"
#include "processor/WymPatternSnapshotHandler.h"

// The plug-in's parameter store: creates the parameters, writes them by index
// (a write always takes effect) and keeps the undo steps of those writes.
//
// It owns the parameter table, the value-tree state that publishes the
// parameters and the undo manager. The pattern-snapshot switch and the copy
// and paste of snapshots are writes of the store: the snapshots themselves
// are kept by WymPatternSnapshotHandler; step commands, step recording and
// learned controllers live in classes of their own that write through it.
//
// Undo. The value-tree state is created without undo manager: the framework
// would record a control's or the host's change only when its timer copies
// it into the tree, 20..500 ms later, out of order with everything else. This
// base records the steps itself, at the moment of the change, on the message
// thread: the plug-in's own writes (setParameterNormalised), and changes
// made within a control's change gesture, each gesture starting a new step.
// Host automation is not recorded. A value of an engine block is recorded
// with the snapshot it belongs to, and undo or redo puts it back into that
// snapshot, whichever is current then. A state restore is one step.
class WymParamBase : public WymMidiLearnHandler,
                     public juce::MultiTimer,
                     public juce::AudioProcessorValueTreeState::Listener,
                     public WymPatternSnapshotHandler
{
public:
    WymParamBase();
    ~WymParamBase() override;

    // Creates the host parameters; called once, after valueTreeState exists.
    void createParameters();

    float getParameterNormalised (int index) const;

    // The one path by which the plug-in writes a parameter. The value goes
    // to the parameter object itself (reported to the host, passed to
    // parameterChanged and the engine on the calling thread), so it always
    // takes effect, whatever the value-tree state's tree holds. On the
    // message thread the tree follows at once and the change is recorded for
    // undo in the current step. A value the parameter already holds is not
    // written again.
    void setParameterNormalised (int index, float normalised);
    // Sets a momentary button back to 0: no host notification, no
    // parameterChanged, no undo record.
    void resetMomentaryParameter (int index);
    // Every parameter but "pattern_snapshot" to its default, as one undo step.
    void initialiseAllParameters();

    // The engine index 0..4 ("seqtype"), any thread.
    int getCurrentEngine() const noexcept { return currentEngine.load(); }

    void undo();
    void redo();
    void beginNewTransaction();

    // Between these calls the change gestures of controls start no undo
    // steps of their own: a drag across a row of controls is one step, begun
    // by the first call. Message thread; calls may nest.
    void beginUndoStepGroup();
    void endUndoStepGroup();

    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return valueTreeState.get(); }
    juce::UndoManager& getUndoManager() noexcept { return *undoManager; }
    // True while restoreStateFromXml runs.
    bool isStateRestoreRunning() const noexcept { return stateRestoreRunning.load(); }
    const ParameterTable& getParameterTable() const noexcept { return *parameterTable; }

    //==============================================================================
    // Pattern snapshots.
    //
    // A change of "pattern_snapshot" stores the live values of every engine
    // block into the snapshot that is left and loads the one that is entered.
    // The trees, the value-tree state and its undo manager belong to the
    // message thread: a change that arrives on another thread (host
    // automation, on the audio thread or elsewhere) only raises a flag, and a
    // message-thread timer performs the switch to the parameter's snapshot at
    // that time. The values a switch loads are not recorded for undo: undoing
    // or redoing the "pattern_snapshot" change itself switches back or forth.
    void onSnapshotChanged (int newSnapshot) override;
    void pastePattern() override;
    void snapshotHandlerUnused() override {}

    // 0 copies (remembers the current snapshot), 1 pastes the remembered
    // snapshot onto the current one for the current engine. Message thread.
    void copyOrPastePattern (int command);

    // Performs a snapshot switch that arrived on another thread, if any.
    // Message thread; a timer calls it every few milliseconds.
    void applyPendingSnapshotSwitch();

    // The normalised value parameter i holds after setParameterNormalised (i, v).
    float canonicalNormalised (int index, double normalised) const override;
    // The real value parameterChanged delivers while parameter i holds normalised v.
    float realValueFor (int index, float normalised) const;

protected:
    float liveNormalisedValue (int index) const override { return getParameterNormalised (index); }
    const juce::Identifier& parameterIdentifier (int index) const override;

    // Writes one value (real value) into the engine's pattern record of
    // snapshot s of engine e; the processor, which owns the engine, does it.
    virtual void writeEngineSnapshotValue (int engine, int snapshot, int index, float realValue);

    // Sends every snapshot of every engine tree to the engine's records.
    void sendSnapshotTreesToEngine();
    // Writes the current engine's live values into its record of the current
    // snapshot.
    void sendLiveValuesToEngine();

    // Everything a state restore replaces: the parameters and the snapshot
    // trees (with the live values stored into the current snapshot).
    struct FullState
    {
        std::array<float, ParameterTable::numParameters> values {};
        std::array<juce::ValueTree, numEngines> trees;
    };
    // Message thread.
    std::shared_ptr<const FullState> captureFullState();
    // Records, as one undo step of its own, a change from one full state to
    // another that has just been made (unrecorded).
    void recordFullStateStep (std::shared_ptr<const FullState> before, std::shared_ptr<const FullState> after);

    // Stops the message-thread timer of pending switches; the processor calls
    // it first thing in its destructor, before the engine goes.
    void stopSnapshotSwitchTimer();

    // Like setParameterNormalised, but leaves no undo record.
    void setParameterNormalisedUnrecorded (int index, float normalised);

    // While one exists, no parameter change is recorded for undo.
    class UnrecordedChanges
    {
    public:
        explicit UnrecordedChanges (WymParamBase& owner);
        ~UnrecordedChanges();

    private:
        WymParamBase& owner;
        const bool engaged;
        JUCE_DECLARE_NON_COPYABLE (UnrecordedChanges)
    };

    juce::Array<juce::String> parameterIds;
    int copySourceSnapshot = -1;
    int pasteTargetSnapshot = -1;
    std::atomic<int> currentEngine { 0 };
    std::atomic<bool> stateRestoreRunning { false };

    // Created by the processor's constructor on the processor, without undo
    // manager (this base records the undo steps).
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;

private:
    void switchSnapshot (int newSnapshot);
    juce::ValueTree parameterStateTree (int index);
    void writeParameter (int index, float normalised);
    void writeRealValue (int index, float realValue);

    // Every change of parameter i, on the thread that made it, before the
    // processor sees it: keeps the value-tree state's tree up to date (which
    // the framework would do only on its timer) and records the undo step.
    void parameterChangeArrived (int index, float realValue);
    void changeGestureArrived (bool starting);
    // Puts a recorded value back: live, or into the snapshot it belongs to.
    void applyRecordedValue (int index, int snapshot, float realValue);
    void applyFullState (const FullState& state);

    struct ParameterWatch;
    struct ParameterStep;
    struct FullStateStep;
    juce::OwnedArray<ParameterWatch> parameterWatches;
    // The value each parameter was last seen with (any thread).
    std::unique_ptr<std::atomic<float>[]> lastRealValues;
    // Message thread: depth of UnrecordedChanges scopes, of own recorded
    // writes, of control gestures under way and of undo step groups.
    int unrecordedDepth = 0;
    int ownWriteDepth = 0;
    int activeGestures = 0;
    int undoStepGroupDepth = 0;

    // Parameter objects by index, cached by createParameters.
    juce::Array<juce::RangedAudioParameter*> parameterObjects;
    juce::Array<juce::Identifier> parameterIdentifiers;
    // The value-tree state's child of each parameter, found on first use.
    juce::Array<juce::ValueTree> parameterStateTrees;

    // Raised by a "pattern_snapshot" change off the message thread.
    std::atomic<bool> snapshotSwitchPending { false };
    struct SnapshotSwitchTimer;
    std::unique_ptr<SnapshotSwitchTimer> snapshotSwitchTimer;

    JUCE_DECLARE_NON_COPYABLE (WymParamBase)
};
