#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "processor/ParameterTable.h"
#include "processor/WymMidiLearnHandler.h"
#include "processor/WymParameter.h"
#include "processor/WymParameterState.h"
#include "processor/WymPatternSnapshotHandler.h"
#include "processor/WymRestoreGate.h"

// The plug-in's parameter store: creates the parameters, writes them by index
// (a write always takes effect), switches pattern snapshots and keeps the
// undo steps of the plug-in's own writes.
//
// Every change of a parameter, whoever makes it (the host, the editor, the
// plug-in itself), arrives at parameterValueSet on the thread that made it,
// from the parameter's own value handling (WymParameter): no framework
// listener list is involved and no lock is held, and from there it is routed
// by index to the engine and to parameterValueChanged.
//
// Host notification. The plug-in reports its own writes to the host itself,
// never from inside a framework listener list and never under a lock: the
// processor keeps the host's listeners (the plug-in wrapper) out of the
// framework's list (see HostListeners) and calls them directly. Writes of
// the editor, of commands, of MIDI work and of undo are reported one by one
// on the message thread; the values a snapshot switch brings and the values
// of a state restore from the host are announced with one display update
// (the host re-reads the parameters; a host recording automation records
// "pattern_snapshot", not the values it brings).
//
// Values. Every value lives in one place, a cell that holds the real and the
// normalised value as one datum (WymValueCell): a parameter outside the
// engine blocks has a cell of its own; a parameter of an engine block has
// one cell per pattern snapshot (WymPatternSnapshotHandler), and its value is
// its cell in the current snapshot, the one "pattern_snapshot" names. A
// write picks its cell once, so it lands in exactly one pattern; the
// engine's record of that pattern follows the cell (see storeAndDeliver).
//
// Pattern snapshots. A switch is the write of "pattern_snapshot" and nothing
// more: no value moves, so a switch cannot race a write, and two threads
// switching at once leave the index of the later write. The engine takes the
// index like any other value; the editor and the host are told that the
// pattern values changed. An edit of many values (paste, initialise, the
// step commands, step recording) names its snapshot for its whole length
// (PatternEdit), so a switch that comes in between does not split it.
// Restores are exclusive (never two at once) and bracketed by a sequence
// number that lets a reader on any thread take a consistent picture. A
// restore is one step for the writers too (restoreGate): a write of another
// thread that comes while it runs lands right after it, in arrival order,
// and one under way when it begins ends before it writes, so a switch and a
// write racing a restore never leave the switch without the write.
//
// The editor's bindings (Binding) are told of changes by the parameter base
// itself, on the message thread and outside every listener list of the
// framework, so the message thread never holds a lock that a host's
// setParameter takes: a change made on the message thread reaches them at
// once, one made elsewhere (the host's automation, switch loads, restores
// off the message thread) is marked and reaches them through a
// message-thread update that the plug-in's wake-up thread starts.
//
// Restores cut off the MIDI work queued before them: the audio thread stamps
// the work with the restore epoch it arrived in (getRestoreEpoch), and a
// write of work of an older epoch (WorkOfEpoch) never lands after a restore.
//
// Undo (message thread). Recorded: the plug-in's own writes on the message
// thread (commands, paste, step recording, initialise all) and the editor's
// changes within a gesture, each gesture starting a new step; a state
// restore is one step. Not recorded: host automation, learned controllers
// and key control (performance, not editing). A value of an engine block is
// recorded with the snapshot it belongs to, and undo or redo puts it back
// into that snapshot, whichever is current then. The history is bounded by
// memory (undoMemoryLimit) as well as by the framework's transaction count.
class WymParamBase : public WymMidiLearnHandler,
                     public juce::MultiTimer,
                     public WymPatternSnapshotHandler,
                     public WymParameter::Owner
{
public:
    WymParamBase();
    ~WymParamBase() override;

    // Creates the host parameters on their processor; called once.
    void createParameters (juce::AudioProcessor& processor);

    float getParameterNormalised (int index) const;

    // The one path by which the plug-in writes a parameter (any thread but
    // the audio thread). A value the parameter already holds is not written
    // again. On the message thread the change is reported to the host and
    // the editor at once and recorded for undo in the current step.
    void setParameterNormalised (int index, float normalised);
    // Sets a momentary button back to 0: no host notification, no
    // parameterValueChanged, no undo record.
    void resetMomentaryParameter (int index);
    // Every parameter but "pattern_snapshot" to its default, as one undo step.
    void initialiseAllParameters();

    // The editor's writes (message thread): a change gesture of a control
    // starts a new undo step (unless a step group is open) and is reported
    // to the host as a gesture.
    void beginEditorGesture (int index);
    void writeFromEditor (int index, float normalised);
    void endEditorGesture (int index);

    // A change the editor must show was made on another thread: the
    // parameter's bindings hear of it on the message thread soon (any
    // thread, also the audio thread).
    void requestEditorRefresh (int index) noexcept;

    // The snapshot 0..11 that "pattern_snapshot" names, any thread.
    int getCurrentSnapshot() const noexcept;

    // While one exists, the calling thread's reads and writes of pattern
    // values go to the snapshot that was current when it was made, whatever
    // switch comes meanwhile (edits of many values). Scopes may nest: the
    // outermost one names the snapshot.
    class PatternEdit
    {
    public:
        explicit PatternEdit (const WymParamBase& owner);
        // Names the snapshot itself (undo of a recorded value).
        PatternEdit (const WymParamBase& owner, int snapshot);
        ~PatternEdit();
        int snapshot() const noexcept;

    private:
        const WymParamBase* const previousOwner;
        const int previous;
        JUCE_DECLARE_NON_COPYABLE (PatternEdit)
    };

    // One of the editor's controls bound to a parameter (message thread).
    struct Binding
    {
        virtual ~Binding() = default;
        // The parameter's value may have changed: show what it holds now.
        virtual void parameterValueShown() = 0;
    };
    // Message thread (or with the message manager locked); a binding may be
    // removed while bindings are being told.
    void addBinding (int index, Binding& binding);
    void removeBinding (int index, Binding& binding);

    // The restore epoch: one more with every state restore (any thread).
    std::uint32_t getRestoreEpoch() const noexcept { return restoreEpoch.load(); }

    // Message thread: while one exists, the plug-in's writes carry out work
    // that arrived in the given restore epoch, and each lands only while no
    // restore has begun since (a write and a restore's start exclude each
    // other: a write under way when a restore begins ends first, and the
    // restore then writes over it). isCurrent: the epoch is still current.
    class WorkOfEpoch
    {
    public:
        WorkOfEpoch (WymParamBase& owner, std::uint32_t epoch);
        ~WorkOfEpoch();
        bool isCurrent() const noexcept { return owner.restoreEpoch.load() == epoch; }
        bool isWorkOf (const WymParamBase& base) const noexcept { return &owner == &base; }

    private:
        WymParamBase& owner;
        const std::uint32_t epoch;
        const WorkOfEpoch* const outer;
        JUCE_DECLARE_NON_COPYABLE (WorkOfEpoch)
    };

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

    WymParameterState* getParameterState() const noexcept { return parameterState.get(); }
    juce::UndoManager& getUndoManager() noexcept { return *undoManager; }
    // True while a state restore runs.
    bool isStateRestoreRunning() const noexcept { return stateRestoreRunning.load(); }
    const ParameterTable& getParameterTable() const noexcept { return *parameterTable; }
    WymParameter& getParameterObject (int index) const noexcept { return *parameterObjects[static_cast<size_t> (index)]; }

    //==============================================================================
    // Pattern snapshots: "pattern_snapshot" was written (any thread).
    void onSnapshotChanged (int newSnapshot) override;
    void pastePattern() override;
    void snapshotHandlerUnused() override {}

    // 0 copies (remembers the current snapshot), 1 pastes the remembered
    // snapshot onto the current one for the current engine. Message thread.
    void copyOrPastePattern (int command);

    // The normalised value parameter i holds after setParameterNormalised (i, v).
    float canonicalNormalised (int index, double normalised) const override;
    // The real value parameterValueChanged delivers while parameter i holds normalised v.
    float realValueFor (int index, float normalised) const;

    //==============================================================================
    // Everything a document holds of the parameters and snapshots: the
    // snapshot the live values belong to, the live values and the stored
    // snapshots (the current one among them holding the live values).
    struct FullState
    {
        int snapshot = 0;
        std::array<float, ParameterTable::numParameters> values {};
        SnapshotImage snapshots;
    };
    // A consistent picture of one moment, on any thread: never half a
    // restore. Waits (bounded, see captureWaitLimitMs) only while another
    // thread restores, which neither blocks nor waits. Should the limit run
    // out, the picture is the last consistent one taken, and the result
    // false.
    bool captureFullState (FullState& state) const;

    // How long captureFullState and a restore wait for a restore running on
    // another thread before they give up (the capture with the last
    // consistent picture, the restore without changing anything).
    static constexpr int captureWaitLimitMs = 2000;

    // The undo memory limit, in bytes (about what the recorded steps hold).
    static constexpr int undoMemoryLimit = 4 * 1024 * 1024;
    // Restores made off the message thread wait for it as undo steps; no
    // more than the history keeps by memory, whatever the message thread
    // does (older ones are joined: undo then goes back to the state before
    // the first of them).
    static constexpr int maxPendingFullStateSteps = undoMemoryLimit / static_cast<int> (2 * sizeof (FullState));

protected:
    // Every change of parameter `index` arrives here (see the class comment).
    void parameterValueSet (int index, float realValue, float normalised) override;
    WymValueCell::Value parameterValue (int index) const noexcept override;
    // The processor's own reaction, after the engine's, by index.
    virtual void parameterValueChanged (int index, float realValue) = 0;
    // Routes one change (real value) of parameter i to the engine; the
    // processor, which owns the engine, does it.
    virtual void routeToEngine (int index, float realValue);
    // Writes one value (real value) into the engine's pattern record of
    // snapshot s.
    virtual void writeEngineSnapshotValue (int snapshot, int index, float realValue);

    // Message thread: reports one value or gesture to the host.
    virtual void reportToHost (int index, float normalised) { juce::ignoreUnused (index, normalised); }
    virtual void reportGestureToHost (int index, bool starting) { juce::ignoreUnused (index, starting); }

    // Applies a full state (message thread or a host thread): the
    // parameters (with the restore rules of applyRestoredParameter) and the
    // snapshots, as one exclusive operation. Reports to the host one by one
    // on the message thread, and a display update on every thread. False, with
    // nothing changed, when another restore held the operation beyond the
    // wait limit.
    bool applyFullState (const FullState& state, bool asRestore);
    // A restore decides per parameter whether to apply it (locks).
    virtual bool shouldApplyRestoredParameter (int index) { juce::ignoreUnused (index); return true; }
    // Hooks of applyFullState, inside the exclusive operation: before the
    // parameters are written, and after the snapshots are in place.
    virtual void restoreStarting() {}
    virtual void restoreFinished() {}

    // Records, as one undo step of its own, a change from one full state to
    // another that has just been made (message thread).
    void recordFullStateStep (std::shared_ptr<const FullState> before, std::shared_ptr<const FullState> after);

    // Like setParameterNormalised, but leaves no undo record.
    void setParameterNormalisedUnrecorded (int index, float normalised);

    // The host's write of a parameter (not the plug-in's own) has reached
    // the parameter, on the calling thread, with no lock held; the host's
    // listeners (the plug-in wrapper) hear of it, as they would from the
    // framework's listener list.
    virtual void forwardOthersWrite (int index, float normalised) { juce::ignoreUnused (index, normalised); }

    const juce::Identifier& parameterIdentifier (int index) const override;

    // Message thread: what other threads left for it (editor refresh, host
    // display update, undo steps of restores). The processor's wake-up
    // thread gets it called after wakeMessageThread.
    void runMessageThreadWork();
    // Asks for runMessageThreadWork on the message thread soon (any thread,
    // also the audio thread; never blocks).
    virtual void wakeMessageThread() {}
    // Tells the host that every parameter may have changed (message thread).
    virtual void announceParametersToHost() {}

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

    // True while the calling thread writes a parameter on the plug-in's
    // behalf (the framework's listener calls that such a write causes are
    // not host changes).
    static bool isOwnWriteOnThisThread() noexcept;

    juce::Array<juce::String> parameterIds;
    int copySourceSnapshot = -1;
    int pasteTargetSnapshot = -1;
    // The snapshot the last switch was announced for (any thread).
    std::atomic<int> announcedSnapshot { 0 };
    std::atomic<int> currentEngine { 0 };
    std::atomic<bool> stateRestoreRunning { false };

    // The parameters by ID for the editor (createParameters makes it).
    std::unique_ptr<WymParameterState> parameterState;
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;

private:
    void writeParameter (int index, float normalised, bool recorded);
    void writeRealValue (int index, float realValue, bool recorded);
    // After a value was set without notice: the editor's refresh and the
    // host's report (on the message thread), or their hand-over to it.
    void announceChangedValue (int index);
    void recordStep (int index, int snapshot, float from, float to);

    // The cell of parameter i: its own, or (engine blocks) its cell in
    // snapshot s.
    WymValueCell& cellFor (int index, int snapshot) noexcept;
    const WymValueCell& cellFor (int index, int snapshot) const noexcept;
    // The snapshot the calling thread's pattern values go to: the one its
    // PatternEdit names, else the current one.
    int snapshotForValues() const noexcept;
    // How a write came out: stored (the cell changed), the cell held the
    // value already, queued to land right after the restore that another
    // thread runs (restoreGate), or cut off by a restore (WorkOfEpoch).
    enum class Landing
    {
        stored,
        alreadyHeld,
        queued,
        cutOff
    };
    // Where a stored write landed: the snapshot (-1 outside the engine
    // blocks) and the value it replaced.
    struct Landed
    {
        int snapshot = -1;
        WymValueCell::Value replaced;
    };
    // Lands a write of parameter i (the plug-in's or another's, any
    // thread): into its cell, in the snapshot the thread's PatternEdit
    // names, else the current one; or, while a restore runs on another
    // thread, queued to land right after it, so that every write comes
    // wholly before or after a restore.
    Landing land (int index, std::uint64_t bits, Landed* landed = nullptr);
    // A queued write lands (the restoring thread, after its restore).
    void landQueued (const WymRestoreGate::Write& write);
    // The snapshot the calling thread's PatternEdit names, else -1.
    int namedSnapshot() const noexcept;
    // Stores a value into the cell of parameter i (in snapshot s for an
    // engine block) and hands it on: to the engine's record of that snapshot,
    // or to the engine and the processor. The engine follows the cell: after
    // handing a value on, the cell is read again and a newer value handed on
    // too, so whatever writes race, the last one handed on is the one the
    // cell keeps. False when the cell held the value already.
    bool storeAndDeliver (int index, int snapshot, std::uint64_t bits, WymValueCell::Value* replaced = nullptr);
    void deliver (int index, int snapshot, WymValueCell::Value value);
    // The packed value parameter i holds after being set to normalised v.
    std::uint64_t canonicalBits (int index, float normalised) const noexcept;

    // Exclusive operations (restores): acquire never waits for long; the
    // sequence is odd while one runs.
    bool tryBeginExclusive() noexcept;
    bool beginExclusiveWaiting() noexcept;
    void endExclusive() noexcept;
    // A switch has been written: the editor and the host hear of the values
    // that the pattern entered brings.
    void announceSwitch (int snapshot);
    // The editor must show parameters whose change the framework did not
    // report; marked ones are refreshed on the message thread.
    void markForRefresh (int index) noexcept;
    void refreshMarkedParameters();
    // Message thread: the parameter's bindings show its value.
    void notifyBindings (int index);
    // Lands a write of the plug-in's (as land), unless the work it carries
    // out was cut off by a restore (WorkOfEpoch).
    Landing landUnlessCutOff (int index, std::uint64_t bits, Landed& landed);
    // A restore begins: work of earlier epochs is cut off, and a write of
    // such work under way on the message thread ends first.
    void cutOffQueuedWork() noexcept;
    // After a switch or restore: the marked parameters to the editor and a
    // display update to the host, now on the message thread, else soon.
    void announceLoadedValues();

    // Puts a recorded value back into its cell (a pattern value into the
    // snapshot it was made in).
    void applyRecordedValue (int index, int snapshot, float realValue);
    void applyFullStateForUndo (const FullState& state);
    // The picture of the state without waiting; true when consistent.
    bool tryCapture (FullState& state) const noexcept;

    struct ParameterStep;
    struct FullStateStep;

    std::array<WymParameter*, ParameterTable::numParameters> parameterObjects {};
    // The cells of the parameters outside the engine blocks (those of the
    // engine blocks are in the snapshot store).
    std::array<WymValueCell, ParameterTable::numParameters> ownCells;
    // The real value a normalised one gives (as the parameter's own range
    // converts it, to the bit), without going through the parameter.
    struct LinearRange
    {
        float start, end, interval;
    };
    std::array<LinearRange, ParameterTable::numParameters> linearRanges {};
    float realFromNormalised (int index, float normalised) const noexcept;
    juce::Array<juce::Identifier> parameterIdentifiers;
    // Message thread: depth of UnrecordedChanges scopes, of control gestures
    // under way and of undo step groups.
    int unrecordedDepth = 0;
    int activeGestures = 0;
    int undoStepGroupDepth = 0;

    std::atomic<bool> exclusiveBusy { false };
    // Odd while a restore runs.
    std::atomic<std::uint32_t> stateSequence { 0 };
    // The last consistent picture captureFullState took.
    mutable std::mutex lastPictureLock;
    mutable std::unique_ptr<FullState> lastPicture;
    // Parameters whose listeners have not been told their value yet.
    std::array<std::atomic<std::uint64_t>, (ParameterTable::numParameters + 63) / 64> refreshMarks {};
    std::atomic<bool> hostDisplayUpdatePending { false };
    // Full-state steps made off the message thread, recorded there later;
    // at most maxPendingFullStateSteps (the oldest are joined into one step).
    std::mutex pendingStepsLock;
    std::vector<std::pair<std::shared_ptr<const FullState>, std::shared_ptr<const FullState>>> pendingFullStateSteps;
    // The editor's bindings per parameter (message thread) and how many
    // there are (any thread: host writes wake the message thread only then).
    std::array<juce::ListenerList<Binding>, ParameterTable::numParameters> bindings;
    std::atomic<int> bindingCount { 0 };
    // Restores begun so far, and a write of queued work under way.
    std::atomic<std::uint32_t> restoreEpoch { 0 };
    std::atomic<bool> epochWriteUnderWay { false };
    bool parametersReady = false;
    // Restores close it: writes of other threads meanwhile land after them.
    WymRestoreGate restoreGate;

    JUCE_DECLARE_NON_COPYABLE (WymParamBase)
};
