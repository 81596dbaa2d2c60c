#include "processor/WymParamBase.h"

#include "processor/WymMessageThread.h"

#include <chrono>
#include <thread>
#include <utility>

namespace
{
// Depth of the plug-in's own writes, and of silent ones (the reset of a
// momentary button), on the calling thread.
thread_local int ownWriteDepth = 0;
thread_local int silentWriteDepth = 0;
// The queued work whose writes the calling thread (the message thread)
// carries out, if any.
thread_local const WymParamBase::WorkOfEpoch* currentWork = nullptr;

struct DepthScope
{
    explicit DepthScope (int& d) : depth (d) { ++depth; }
    ~DepthScope() { --depth; }
    int& depth;
};

bool onMessageThread()
{
    return WymMessageThread::isMessageThreadContext();
}

using Clock = std::chrono::steady_clock;
} // namespace

// One recorded change of one parameter (real values). A value of an engine
// block goes back into the snapshot it was made on.
struct WymParamBase::ParameterStep : public juce::UndoableAction
{
    ParameterStep (WymParamBase& o, int i, int s, float f, float t, bool applied)
        : owner (o), index (i), snapshot (s), from (f), to (t), alreadyApplied (applied) {}

    bool perform() override
    {
        // The first perform is the change itself, already made.
        if (! std::exchange (alreadyApplied, false))
            owner.applyRecordedValue (index, snapshot, to);
        return true;
    }

    bool undo() override
    {
        owner.applyRecordedValue (index, snapshot, from);
        return true;
    }

    // Successive changes of one parameter within a step (a drag) keep one record.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        if (auto* step = dynamic_cast<ParameterStep*> (next); step != nullptr && step->index == index && step->snapshot == snapshot)
            return new ParameterStep (owner, index, snapshot, from, step->to, false);
        return nullptr;
    }

    int getSizeInUnits() override { return static_cast<int> (sizeof (*this)); }

    WymParamBase& owner;
    const int index, snapshot;
    const float from, to;
    bool alreadyApplied;
};

// A state restore as one undo step: undo puts the parameters and every
// snapshot back as they were before it, redo as it left them.
struct WymParamBase::FullStateStep : public juce::UndoableAction
{
    FullStateStep (WymParamBase& o, std::shared_ptr<const FullState> b, std::shared_ptr<const FullState> a)
        : owner (o), before (std::move (b)), after (std::move (a)) {}

    bool perform() override
    {
        // The first perform is the restore itself, already made.
        if (! std::exchange (alreadyApplied, false))
            owner.applyFullStateForUndo (*after);
        return true;
    }

    bool undo() override
    {
        owner.applyFullStateForUndo (*before);
        return true;
    }

    int getSizeInUnits() override { return static_cast<int> (2 * sizeof (FullState)); }

    WymParamBase& owner;
    const std::shared_ptr<const FullState> before, after;
    bool alreadyApplied = true;
};

WymParamBase::UnrecordedChanges::UnrecordedChanges (WymParamBase& o)
    : owner (o), engaged (onMessageThread())
{
    if (engaged)
        ++owner.unrecordedDepth;
}

WymParamBase::UnrecordedChanges::~UnrecordedChanges()
{
    if (engaged)
        --owner.unrecordedDepth;
}

bool WymParamBase::isOwnWriteOnThisThread() noexcept
{
    return ownWriteDepth > 0;
}

WymParamBase::WorkOfEpoch::WorkOfEpoch (WymParamBase& o, std::uint32_t e)
    : owner (o), epoch (e), outer (currentWork)
{
    jassert (onMessageThread());
    currentWork = this;
}

WymParamBase::WorkOfEpoch::~WorkOfEpoch()
{
    currentWork = outer;
}

WymParamBase::WymParamBase()
{
    undoManager = std::make_unique<juce::UndoManager> (undoMemoryLimit, 30);
    parameterTable = std::make_unique<ParameterTable>();
    parameterTable->buildParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        rangeEnds[static_cast<size_t> (i)] = parameterTable->getParameterRangeEnd (i);
}

WymParamBase::~WymParamBase()
{
    undoManager.reset();
    parameterState.reset();
    parameterTable.reset();
}

void WymParamBase::createParameters (juce::AudioProcessor& processor)
{
    parameterState = std::make_unique<WymParameterState> (processor, *this);
    parameterIds.resize (ParameterTable::numParameters);
    parameterIdentifiers.resize (ParameterTable::numParameters);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterTable->getParameterId (i);
        const auto range = parameterTable->getParameterRange (i);
        auto parameter = std::make_unique<WymParameter> (*this, liveValues[static_cast<size_t> (i)], i, id,
                                                         parameterTable->getParameterName (i), range,
                                                         parameterTable->getParameterDefault (i));
        // Every range is linear (skew 1) and has no conversion functions.
        jassert (range.skew == 1.0f && ! range.symmetricSkew);
        linearRanges[static_cast<size_t> (i)] = { range.start, range.end, range.interval };
        // Every parameter holds a value on its interval from the start (the
        // velocity defaults are not on the 1/128 grid). The parameters are
        // not ready yet, so the defaults reach the processor below, exactly
        // once each, as the values the parameters really hold.
        parameter->setValue (parameter->getDefaultValue());
        parameterObjects[static_cast<size_t> (i)] = parameter.get();
        processor.addParameter (parameter.release());
        parameterIds.set (i, id);
        parameterIdentifiers.set (i, juce::Identifier (id));
    }

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterIds.getReference (i);
        const auto real = parameterObjects[static_cast<size_t> (i)]->get();
        lastRealValues[static_cast<size_t> (i)] = real;

        routeToEngine (i, real);
        parameterValueChanged (i, real);

        if (ParameterTable::acidBlock.contains (i))
            learnableIds[0].add (id);
        else if (ParameterTable::darkBlock.contains (i))
            learnableIds[1].add (id);
        else if (ParameterTable::m5816Block.contains (i))
            learnableIds[2].add (id);
        else if (ParameterTable::step16Block.contains (i))
            learnableIds[3].add (id);
        else if (ParameterTable::hexaBlock.contains (i))
            learnableIds[4].add (id);
        else if (i == ParameterTable::seqTypeIndex || ParameterTable::modGenBlock.contains (i)
                 || ParameterTable::modMatrixBlock.contains (i)
                 || i == ParameterTable::midiMuteIndex
                 || (i >= ParameterTable::globalBlock.first && i <= ParameterTable::globalClockIndex))
            learnableIds[5].add (id);
    }

    std::array<float, ParameterTable::numParameters> normalisedDefaults {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        normalisedDefaults[static_cast<size_t> (i)] = canonicalNormalised (i, parameterObjects[static_cast<size_t> (i)]->getDefaultValue());
    initSnapshotStore (normalisedDefaults);

    // The engine's records start as the store does (the parameters above
    // only reached the record of the current snapshot).
    for (int s = 0; s < numSnapshots; ++s)
        for (int slot = 0; slot < numSnapshotParameters; ++slot)
        {
            const int i = indexOfSlot (slot);
            writeEngineSnapshotValue (s, i, realValueFor (i, normalisedDefaults[static_cast<size_t> (i)]));
        }

    parametersReady = true;
}

//==============================================================================
float WymParamBase::getParameterNormalised (int index) const
{
    return liveValues[static_cast<size_t> (index)].normalised.load (std::memory_order_relaxed);
}

void WymParamBase::parameterValueSet (int index, float realValue)
{
    auto& last = lastRealValues[static_cast<size_t> (index)];

    if (silentWriteDepth > 0 || ! parametersReady)
    {
        last = realValue;
        return;
    }

    // A write of the host's: its listeners hear of it first (the wrapper
    // expects to, on this thread, before anything the plug-in reports).
    const bool othersWrite = ownWriteDepth == 0;
    if (othersWrite)
        forwardOthersWrite (index, getParameterNormalised (index));

    if (last.exchange (realValue) == realValue)
        return;

    routeToEngine (index, realValue);
    parameterValueChanged (index, realValue);

    // The editor shows it: at once on the message thread, elsewhere after
    // the next message-thread update (with no editor open, nobody is woken
    // for it, and an audio thread asks nobody which thread it is).
    if (othersWrite)
    {
        markForRefresh (index);
        if (bindingCount.load (std::memory_order_relaxed) > 0)
        {
            if (onMessageThread())
                refreshMarkedParameters();
            else
                wakeMessageThread();
        }
    }
}

void WymParamBase::routeToEngine (int, float) {}

void WymParamBase::writeEngineSnapshotValue (int, int, float) {}

void WymParamBase::setParameterNormalised (int index, float normalised)
{
    writeParameter (index, normalised, true);
}

void WymParamBase::setParameterNormalisedUnrecorded (int index, float normalised)
{
    writeParameter (index, normalised, false);
}

void WymParamBase::writeParameter (int index, float normalised, bool recorded)
{
    writeRealValue (index, normalised * rangeEnds[static_cast<size_t> (index)], recorded);
}

void WymParamBase::writeRealValue (int index, float realValue, bool recorded)
{
    auto* parameter = parameterObjects[static_cast<size_t> (index)];
    const auto target = parameter->convertTo0to1 (realValue);

    if (! std::isfinite (target) || parameter->convertFrom0to1 (target) == parameter->convertFrom0to1 (parameter->getValue()))
        return;

    const auto previous = parameter->get();
    const bool messageThread = onMessageThread();

    {
        const DepthScope own (ownWriteDepth);
        if (! setValueUnlessCutOff (*parameter, target))
            return;

        // The editor's bindings; the host hears of it below (reportToHost).
        if (messageThread)
            notifyBindings (index);
    }

    if (! messageThread)
    {
        markForRefresh (index);
        hostDisplayUpdatePending = true;
        wakeMessageThread();
        return;
    }

    reportToHost (index, parameter->getValue());

    if (recorded && unrecordedDepth == 0 && ! undoManager->isPerformingUndoRedo())
        recordStep (index, previous, parameter->get());
}

void WymParamBase::recordStep (int index, float from, float to)
{
    if (from == to)
        return;

    const int snapshot = engineOfParameter (index) >= 0 ? currentSnapshot.load() : -1;
    undoManager->perform (new ParameterStep (*this, index, snapshot, from, to, true));
}

void WymParamBase::resetMomentaryParameter (int index)
{
    // Silent: the processor does not hear of it, the host is not told, no
    // undo record; the next press is a change again.
    const DepthScope silent (silentWriteDepth);
    parameterObjects[static_cast<size_t> (index)]->setValue (0.0f);
    markForRefresh (index);
}

void WymParamBase::initialiseAllParameters()
{
    beginNewTransaction();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != ParameterTable::patternSnapshotIndex)
            setParameterNormalised (i, parameterObjects[static_cast<size_t> (i)]->getDefaultValue());

    // Later writes that start no step of their own are not part of it.
    undoManager->beginNewTransaction();
}

//==============================================================================
void WymParamBase::beginEditorGesture (int index)
{
    jassert (onMessageThread());
    if (activeGestures++ == 0 && undoStepGroupDepth == 0)
        undoManager->beginNewTransaction();

    // The host hears of the gesture from here, not from the framework's
    // listener lists (which would take the parameter's listener lock).
    reportGestureToHost (index, true);
}

void WymParamBase::writeFromEditor (int index, float normalised)
{
    jassert (onMessageThread());
    auto* parameter = parameterObjects[static_cast<size_t> (index)];
    // The editor's value, snapped as the host's would be.
    writeRealValue (index, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)), activeGestures > 0);
}

void WymParamBase::endEditorGesture (int index)
{
    jassert (onMessageThread());
    activeGestures = juce::jmax (0, activeGestures - 1);

    reportGestureToHost (index, false);
}

void WymParamBase::undo()
{
    // A restore a host thread made just now is the latest step.
    runMessageThreadWork();
    if (undoManager->canUndo())
        undoManager->undo();
}

void WymParamBase::redo()
{
    runMessageThreadWork();
    if (undoManager->canRedo())
        undoManager->redo();
}

void WymParamBase::beginNewTransaction()
{
    undoManager->beginNewTransaction (juce::String());
}

void WymParamBase::beginUndoStepGroup()
{
    if (undoStepGroupDepth++ == 0)
        undoManager->beginNewTransaction();
}

void WymParamBase::endUndoStepGroup()
{
    undoStepGroupDepth = juce::jmax (0, undoStepGroupDepth - 1);
}

void WymParamBase::applyRecordedValue (int index, int snapshot, float realValue)
{
    const int engine = engineOfParameter (index);
    bool liveChanged = false;
    beginExclusiveWaiting();

    if (snapshot < 0 || engine < 0 || snapshot == currentSnapshot.load())
    {
        // Only the value itself while the exclusive is held: the editor and
        // the host hear of it once it is released.
        auto* parameter = parameterObjects[static_cast<size_t> (index)];
        const auto target = parameter->convertTo0to1 (realValue);
        if (std::isfinite (target) && parameter->convertFrom0to1 (target) != parameter->convertFrom0to1 (parameter->getValue()))
        {
            const DepthScope own (ownWriteDepth);
            parameter->setValue (target);
            liveChanged = true;
        }
    }
    else
    {
        // A value of a snapshot that is not the live one: into the store and
        // the engine's record of it.
        auto* parameter = parameterObjects[static_cast<size_t> (index)];
        const auto normalised = parameter->convertTo0to1 (realValue);
        storeValue (snapshot, index, canonicalNormalised (index, normalised));
        writeEngineSnapshotValue (snapshot, index, parameter->convertFrom0to1 (normalised));
    }

    endExclusive();

    if (liveChanged)
        announceChangedValue (index);
}

void WymParamBase::announceChangedValue (int index)
{
    markForRefresh (index);
    if (onMessageThread())
    {
        refreshMarkedParameters();
        reportToHost (index, getParameterNormalised (index));
    }
    else
    {
        hostDisplayUpdatePending = true;
        wakeMessageThread();
    }
}

//==============================================================================
// Editor refresh and host announcements.

void WymParamBase::markForRefresh (int index) noexcept
{
    refreshMarks[static_cast<size_t> (index / 64)].fetch_or (std::uint64_t { 1 } << (index % 64), std::memory_order_relaxed);
}

void WymParamBase::requestEditorRefresh (int index) noexcept
{
    markForRefresh (index);
    wakeMessageThread();
}

void WymParamBase::refreshMarkedParameters()
{
    jassert (onMessageThread());
    const DepthScope own (ownWriteDepth);

    for (size_t word = 0; word < refreshMarks.size(); ++word)
    {
        auto marks = refreshMarks[word].exchange (0, std::memory_order_relaxed);
        while (marks != 0)
        {
            const auto bit = static_cast<size_t> (__builtin_ctzll (marks));
            marks &= marks - 1;
            notifyBindings (static_cast<int> (word * 64 + bit));
        }
    }
}

void WymParamBase::notifyBindings (int index)
{
    bindings[static_cast<size_t> (index)].call ([] (Binding& b) { b.parameterValueShown(); });
}

void WymParamBase::addBinding (int index, Binding& binding)
{
    auto& list = bindings[static_cast<size_t> (index)];
    if (! list.contains (&binding))
    {
        list.add (&binding);
        ++bindingCount;
    }
}

void WymParamBase::removeBinding (int index, Binding& binding)
{
    auto& list = bindings[static_cast<size_t> (index)];
    if (list.contains (&binding))
    {
        list.remove (&binding);
        --bindingCount;
    }
}

bool WymParamBase::setValueUnlessCutOff (WymParameter& parameter, float normalised)
{
    if (currentWork == nullptr || ! currentWork->isWorkOf (*this))
    {
        parameter.setValue (normalised);
        return true;
    }

    // Sequentially consistent, like the restore's side (cutOffQueuedWork):
    // this thread marks the write and then reads the epoch, a restore moves
    // the epoch on and then reads the mark, and one of them sees the other.
    epochWriteUnderWay.store (true);
    const bool current = currentWork->isCurrent();
    if (current)
        parameter.setValue (normalised);
    epochWriteUnderWay.store (false);
    return current;
}

void WymParamBase::cutOffQueuedWork() noexcept
{
    restoreEpoch.fetch_add (1);

    // A write of queued work on the message thread that began before is one
    // parameter's value (it never waits for anything): let it end, so that
    // the restore writes over it. On the message thread none is under way.
    const auto deadline = Clock::now() + std::chrono::milliseconds (captureWaitLimitMs);
    while (epochWriteUnderWay.load() && Clock::now() < deadline)
        std::this_thread::yield();
    jassert (! epochWriteUnderWay.load());
}

void WymParamBase::announceLoadedValues()
{
    hostDisplayUpdatePending = true;

    if (onMessageThread())
        runMessageThreadWork();
    else
        wakeMessageThread();
}

void WymParamBase::runMessageThreadWork()
{
    jassert (onMessageThread());
    refreshMarkedParameters();

    if (hostDisplayUpdatePending.exchange (false))
        announceParametersToHost();

    decltype (pendingFullStateSteps) steps;
    {
        const std::lock_guard<std::mutex> lock (pendingStepsLock);
        steps.swap (pendingFullStateSteps);
    }
    for (auto& step : steps)
        recordFullStateStep (std::move (step.first), std::move (step.second));
}

//==============================================================================
// Exclusive operations: snapshot switches and full-state restores.

bool WymParamBase::tryBeginExclusive() noexcept
{
    // Sequentially consistent, like every write of exclusiveBusy and of
    // switchRequested: a requester writes the request and then reads the
    // flag, the holder writes the flag and then reads the request, and one
    // of them must see the other's write.
    if (exclusiveBusy.exchange (true))
        return false;
    stateSequence.fetch_add (1, std::memory_order_acq_rel);
    return true;
}

void WymParamBase::beginExclusiveWaiting() noexcept
{
    // Whoever holds it is switching or restoring, which never waits: this
    // takes a moment at most. The limit only guards against the impossible.
    const auto deadline = Clock::now() + std::chrono::milliseconds (captureWaitLimitMs);
    while (! tryBeginExclusive())
    {
        if (Clock::now() > deadline)
        {
            jassertfalse;
            stateSequence.fetch_add (1, std::memory_order_acq_rel);
            return;
        }
        std::this_thread::yield();
    }
}

void WymParamBase::endExclusive() noexcept
{
    stateSequence.fetch_add (1, std::memory_order_acq_rel);
    exclusiveBusy.store (false);

    // A switch asked for meanwhile was left to this thread.
    if (switchRequested.load())
        requestSwitch();
}

int WymParamBase::snapshotOfParameter() const noexcept
{
    return juce::jlimit (0, numSnapshots - 1,
                         static_cast<int> (parameterObjects[static_cast<size_t> (ParameterTable::patternSnapshotIndex)]->get()));
}

void WymParamBase::onSnapshotChanged (int newSnapshot)
{
    // While the parameters are being created the snapshots are not filled
    // yet: only the index follows.
    if (! parametersReady)
    {
        currentSnapshot = juce::jlimit (0, numSnapshots - 1, newSnapshot);
        return;
    }

    // The target is whatever the parameter holds when the switch runs.
    requestSwitch();
}

void WymParamBase::requestSwitch()
{
    switchRequested = true;

    while (switchRequested.load())
    {
        // Another thread is switching or restoring: it sees the request.
        if (! tryBeginExclusive())
        {
            switchWaited = true;
            return;
        }

        bool switched = false;
        while (switchRequested.exchange (false))
        {
            const int from = currentSnapshot.load();
            const int to = snapshotOfParameter();

            if (stateRestoreRunning)
                currentSnapshot = to;
            else if (to != from)
            {
                performSwitch (from, to, switchWaited.exchange (false));
                switched = true;
            }
            else
            {
                switchWaited = false; // the engine never left the snapshot
            }
        }

        stateSequence.fetch_add (1, std::memory_order_acq_rel);
        exclusiveBusy.store (false);

        if (switched)
            announceLoadedValues();
    }
}

void WymParamBase::performSwitch (int from, int to, bool afterWaiting)
{
    // Store the pattern left, then load the pattern entered, value by value.
    // The engine's record of the pattern left already holds the live values
    // (every change went there while it was current), unless the switch had
    // to wait: the engine moved on to the new snapshot when the parameter
    // changed, so edits made meanwhile went to the new record, and the left
    // one gets the live values again.
    if (juce::isPositiveAndBelow (from, numSnapshots))
    {
        for (int slot = 0; slot < numSnapshotParameters; ++slot)
        {
            const int i = indexOfSlot (slot);
            const auto& live = liveValues[static_cast<size_t> (i)];
            storeValue (from, i, live.normalised.load (std::memory_order_relaxed));
            if (afterWaiting)
                writeEngineSnapshotValue (from, i, live.real.load (std::memory_order_relaxed));
        }
    }

    currentSnapshot = to;

    // Likewise the engine's record of the pattern entered holds what the
    // store holds, unless edits of the wait went into it.
    for (int slot = 0; slot < numSnapshotParameters; ++slot)
    {
        const int i = indexOfSlot (slot);
        loadLiveValue (i, storedValue (to, i), afterWaiting);
    }
}

float WymParamBase::realFromNormalised (int index, float normalised) const noexcept
{
    // The framework's conversion of a linear range, operation for operation
    // (RangedAudioParameter::convertFrom0to1: clamp, scale, snap, clamp).
    const auto& r = linearRanges[static_cast<size_t> (index)];
    const auto proportion = juce::jlimit (0.0f, 1.0f, normalised);
    auto v = r.start + (r.end - r.start) * proportion;
    if (r.interval > 0.0f)
        v = r.start + r.interval * std::floor ((v - r.start) / r.interval + 0.5f);
    return (v <= r.start || r.end <= r.start) ? r.start : (v >= r.end ? r.end : v);
}

void WymParamBase::loadLiveValue (int index, float normalised, bool toEngine)
{
    // A stored value is one the parameter holds exactly: set without going
    // through the parameter object (the switch touches little memory).
    auto& live = liveValues[static_cast<size_t> (index)];
    if (live.normalised.load (std::memory_order_relaxed) == normalised)
        return;

    const auto real = realFromNormalised (index, normalised);
    live.real.store (real, std::memory_order_relaxed);
    live.normalised.store (normalised, std::memory_order_relaxed);

    if (toEngine)
    {
        const DepthScope own (ownWriteDepth);
        parameterValueSet (index, real);
    }
    else
    {
        lastRealValues[static_cast<size_t> (index)].store (real);
        parameterValueChanged (index, real);
    }
    markForRefresh (index);
}

void WymParamBase::copyOrPastePattern (int command)
{
    if (command == 0)
    {
        copySourceSnapshot = currentSnapshot.load();
    }
    else if (command == 1)
    {
        pasteTargetSnapshot = currentSnapshot.load();

        if (juce::isPositiveAndBelow (copySourceSnapshot, numSnapshots)
            && juce::isPositiveAndBelow (pasteTargetSnapshot, numSnapshots)
            && copySourceSnapshot != pasteTargetSnapshot)
            pastePattern();
    }
}

void WymParamBase::pastePattern()
{
    const int source = copySourceSnapshot;
    const int target = pasteTargetSnapshot;
    const int engine = currentEngine.load();

    if (juce::isPositiveAndBelow (engine, numEngines) && juce::isPositiveAndBelow (source, numSnapshots)
        && juce::isPositiveAndBelow (target, numSnapshots))
    {
        const auto& block = engineBlocks[static_cast<size_t> (engine)];
        for (int i = block.first; i < block.first + block.count; ++i)
        {
            const auto v = storedValue (source, i);
            storeValue (target, i, v);
            setParameterNormalised (i, v);
        }
    }

    pasteTargetSnapshot = -1;
}

//==============================================================================
// Full states: consistent pictures and their application.

void WymParamBase::captureFullState (FullState& state) const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (captureWaitLimitMs);

    for (;;)
    {
        const auto before = stateSequence.load (std::memory_order_acquire);
        const bool late = Clock::now() > deadline;

        if ((before & 1u) == 0 || late)
        {
            const int snapshot = juce::jlimit (0, numSnapshots - 1, currentSnapshot.load());
            state.snapshot = snapshot;

            for (int i = 0; i < ParameterTable::numParameters; ++i)
                state.values[static_cast<size_t> (i)] = getParameterNormalised (i);

            // The index the live values belong to (the parameter may already
            // name the next snapshot of a switch about to run).
            state.values[static_cast<size_t> (ParameterTable::patternSnapshotIndex)]
                = canonicalNormalised (ParameterTable::patternSnapshotIndex, snapshot / static_cast<double> (numSnapshots - 1));

            copyStore (state.snapshots);
            for (int slot = 0; slot < numSnapshotParameters; ++slot)
                state.snapshots.at (snapshot, slot) = state.values[static_cast<size_t> (indexOfSlot (slot))];

            std::atomic_thread_fence (std::memory_order_acquire);
            if (stateSequence.load (std::memory_order_relaxed) == before || late)
                return;
        }

        std::this_thread::yield();
    }
}

void WymParamBase::applyFullState (const FullState& state, bool asRestore)
{
    const bool messageThread = onMessageThread();
    const UnrecordedChanges unrecorded (*this);

    if (asRestore)
        cutOffQueuedWork();

    beginExclusiveWaiting();
    stateRestoreRunning = true;

    if (asRestore)
        restoreStarting();

    std::array<bool, ParameterTable::numParameters> changed {};

    // The live values belong to the snapshot the state names (or, if the
    // state leaves the index alone, to the current one). The parameter may
    // name another by the time the values are in: a switch asked for on
    // another thread meanwhile waits and runs when this ends.
    int snapshot = currentSnapshot.load();

    {
        const DepthScope own (ownWriteDepth);

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            if (asRestore && ! shouldApplyRestoredParameter (i))
                continue;

            auto* parameter = parameterObjects[static_cast<size_t> (i)];
            const auto target = parameter->convertTo0to1 (state.values[static_cast<size_t> (i)] * rangeEnds[static_cast<size_t> (i)]);
            if (i == ParameterTable::patternSnapshotIndex)
                snapshot = juce::jlimit (0, numSnapshots - 1, static_cast<int> (parameter->convertFrom0to1 (target)));
            if (parameter->convertFrom0to1 (target) == parameter->get())
                continue;

            parameter->setValue (target);
            changed[static_cast<size_t> (i)] = true;
        }
    }

    // The engine blocks went into the engine's record of the snapshot that
    // was current before, so every record is written again from the store.
    currentSnapshot = snapshot;

    SnapshotImage image = state.snapshots;
    for (int slot = 0; slot < numSnapshotParameters; ++slot)
        image.at (snapshot, slot) = getParameterNormalised (indexOfSlot (slot));
    setStore (image);

    for (int s = 0; s < numSnapshots; ++s)
        for (int slot = 0; slot < numSnapshotParameters; ++slot)
        {
            const int i = indexOfSlot (slot);
            writeEngineSnapshotValue (s, i, realValueFor (i, image.at (s, slot)));
        }

    stateRestoreRunning = false;
    if (asRestore)
        restoreFinished();

    endExclusive();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (changed[static_cast<size_t> (i)])
            markForRefresh (i);

    if (messageThread)
    {
        refreshMarkedParameters();
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (changed[static_cast<size_t> (i)])
                reportToHost (i, getParameterNormalised (i));
    }
    else
    {
        announceLoadedValues();
    }
}

void WymParamBase::applyFullStateForUndo (const FullState& state)
{
    applyFullState (state, false);
}

void WymParamBase::recordFullStateStep (std::shared_ptr<const FullState> before, std::shared_ptr<const FullState> after)
{
    if (! onMessageThread())
    {
        {
            const std::lock_guard<std::mutex> lock (pendingStepsLock);
            auto& steps = pendingFullStateSteps;
            steps.emplace_back (std::move (before), std::move (after));
            if (steps.size() > static_cast<size_t> (maxPendingFullStateSteps))
            {
                // The two oldest become one: from the state before the first
                // to the state after the second.
                steps[1].first = std::move (steps[0].first);
                steps.erase (steps.begin());
            }
        }
        wakeMessageThread();
        return;
    }

    undoManager->beginNewTransaction();
    undoManager->perform (new FullStateStep (*this, std::move (before), std::move (after)));
    undoManager->beginNewTransaction();
}

//==============================================================================
const juce::Identifier& WymParamBase::parameterIdentifier (int index) const
{
    return parameterIdentifiers.getReference (index);
}

float WymParamBase::canonicalNormalised (int index, double normalised) const
{
    // The path of setParameterNormalised: the real value is normalised, the
    // parameter snaps it to its interval and reports it normalised again.
    const auto* parameter = parameterObjects[static_cast<size_t> (index)];
    const auto real = static_cast<float> (juce::jlimit (0.0, 1.0, normalised)) * rangeEnds[static_cast<size_t> (index)];
    const auto held = parameter->convertFrom0to1 (parameter->convertTo0to1 (real));
    return parameter->convertTo0to1 (held);
}

float WymParamBase::realValueFor (int index, float normalised) const
{
    return realFromNormalised (index, normalised);
}
