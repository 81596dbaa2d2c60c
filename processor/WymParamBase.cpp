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
// The snapshot the calling thread's pattern edit names, and whose it is.
thread_local const WymParamBase* editOwner = nullptr;
thread_local int editSnapshot = -1;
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

WymParamBase::PatternEdit::PatternEdit (const WymParamBase& owner)
    : PatternEdit (owner, owner.snapshotForValues())
{
}

WymParamBase::PatternEdit::PatternEdit (const WymParamBase& owner, int snapshot)
    : previousOwner (editOwner), previous (editSnapshot)
{
    editOwner = &owner;
    editSnapshot = juce::jlimit (0, numSnapshots - 1, snapshot);
}

WymParamBase::PatternEdit::~PatternEdit()
{
    editOwner = previousOwner;
    editSnapshot = previous;
}

int WymParamBase::PatternEdit::snapshot() const noexcept
{
    return editSnapshot;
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
        auto parameter = std::make_unique<WymParameter> (*this, i, id, parameterTable->getParameterName (i), range,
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

    // Every snapshot starts with the defaults.
    std::array<std::uint64_t, ParameterTable::numParameters> defaults {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        defaults[static_cast<size_t> (i)] = canonicalBits (i, parameterObjects[static_cast<size_t> (i)]->getDefaultValue());
    initSnapshotStore (defaults);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterIds.getReference (i);
        const auto real = parameterObjects[static_cast<size_t> (i)]->get();

        if (engineOfParameter (i) < 0)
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

    // The engine's records follow the store.
    for (int s = 0; s < numSnapshots; ++s)
        for (int slot = 0; slot < numSnapshotParameters; ++slot)
        {
            const int i = indexOfSlot (slot);
            writeEngineSnapshotValue (s, i, WymValueCell::unpack (defaults[static_cast<size_t> (i)]).real);
        }

    announcedSnapshot = getCurrentSnapshot();
    parametersReady = true;

    // The first consistent picture, kept for a capture that could not wait.
    FullState initial;
    captureFullState (initial);
}

//==============================================================================
int WymParamBase::getCurrentSnapshot() const noexcept
{
    return juce::jlimit (0, numSnapshots - 1, static_cast<int> (ownCells[static_cast<size_t> (ParameterTable::patternSnapshotIndex)].real()));
}

int WymParamBase::snapshotForValues() const noexcept
{
    return editOwner == this ? editSnapshot : getCurrentSnapshot();
}

WymValueCell& WymParamBase::cellFor (int index, int snapshot) noexcept
{
    return engineOfParameter (index) >= 0 ? cellOf (snapshot, index) : ownCells[static_cast<size_t> (index)];
}

const WymValueCell& WymParamBase::cellFor (int index, int snapshot) const noexcept
{
    return engineOfParameter (index) >= 0 ? cellOf (snapshot, index) : ownCells[static_cast<size_t> (index)];
}

WymValueCell::Value WymParamBase::parameterValue (int index) const noexcept
{
    if (engineOfParameter (index) < 0)
        return ownCells[static_cast<size_t> (index)].load();
    return cellOf (snapshotForValues(), index).load();
}

float WymParamBase::getParameterNormalised (int index) const
{
    return parameterValue (index).normalised;
}

void WymParamBase::parameterValueSet (int index, float realValue, float normalised)
{
    const auto bits = WymValueCell::pack (realValue, normalised);

    if (silentWriteDepth > 0 || ! parametersReady)
    {
        cellFor (index, engineOfParameter (index) >= 0 ? snapshotForValues() : -1).store (bits);
        return;
    }

    // A write of the host's: its listeners hear of it first (the wrapper
    // expects to, on this thread, before anything the plug-in reports).
    const bool othersWrite = ownWriteDepth == 0;
    if (othersWrite)
        forwardOthersWrite (index, normalised);

    if (land (index, bits) != Landing::stored)
        return;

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

WymParamBase::Landing WymParamBase::land (int index, std::uint64_t bits, Landed* landed)
{
    const bool pattern = engineOfParameter (index) >= 0;
    WymRestoreGate::Pass pass (restoreGate);
    if (pass.queued ({ bits, static_cast<std::int16_t> (index), static_cast<std::int16_t> (pattern ? namedSnapshot() : -1) }))
        return Landing::queued;

    // The cell is chosen once, inside the pass: no restore comes between.
    const int snapshot = pattern ? snapshotForValues() : -1;
    WymValueCell::Value replaced;
    if (! storeAndDeliver (index, snapshot, bits, &replaced))
        return Landing::alreadyHeld;
    if (landed != nullptr)
        *landed = { snapshot, replaced };
    return Landing::stored;
}

void WymParamBase::landQueued (const WymRestoreGate::Write& write)
{
    const int index = write.index;
    const int snapshot = engineOfParameter (index) < 0 ? -1 : (write.snapshot >= 0 ? write.snapshot : getCurrentSnapshot());
    storeAndDeliver (index, snapshot, write.bits);
}

int WymParamBase::namedSnapshot() const noexcept
{
    return editOwner == this ? editSnapshot : -1;
}

bool WymParamBase::storeAndDeliver (int index, int snapshot, std::uint64_t bits, WymValueCell::Value* replaced)
{
    // The last value handed on is always the one the cell keeps: whoever
    // changes the cell hands the value on and then looks again, so of two
    // racing writers, the one that hands on last also sees the cell last.
    // (A writer whose value the cell held already hands nothing on: the
    // writer that put it there does.)
    auto& cell = cellFor (index, snapshot);
    const auto before = cell.exchange (bits);
    if (replaced != nullptr)
        *replaced = WymValueCell::unpack (before);
    if (before == bits)
        return false;

    for (;;)
    {
        deliver (index, snapshot, WymValueCell::unpack (bits));
        const auto now = cell.bits();
        if (now == bits)
            return true;
        bits = now;
    }
}

void WymParamBase::deliver (int index, int snapshot, WymValueCell::Value value)
{
    if (snapshot < 0)
    {
        routeToEngine (index, value.real);
        parameterValueChanged (index, value.real);
        return;
    }

    // A pattern value goes into the engine's record of its own snapshot; the
    // processor hears of it while it is the parameter's value.
    writeEngineSnapshotValue (snapshot, index, value.real);
    if (snapshot == getCurrentSnapshot())
        parameterValueChanged (index, value.real);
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
    if (! std::isfinite (target))
        return;

    const auto real = parameter->convertFrom0to1 (target);
    const auto normalised = parameter->convertTo0to1 (real);

    const bool messageThread = onMessageThread();
    bool shown = false;
    WymValueCell::Value held;
    // The cell is chosen once: the write lands in one pattern whatever
    // switch comes meanwhile. A write that a restore on another thread
    // queues lands right after it; the restore announces it with its own
    // values (it is not recorded for undo).
    Landed landed;

    {
        const DepthScope own (ownWriteDepth);
        if (landUnlessCutOff (index, WymValueCell::pack (real, normalised), landed) != Landing::stored)
            return;
        const int snapshot = landed.snapshot;

        // What the cell holds now (a momentary button is back at 0).
        held = cellFor (index, snapshot).load();

        // The editor's bindings; the host hears of it below (reportToHost).
        // A value of a snapshot that a switch has meanwhile left is not the
        // parameter's value any more.
        shown = snapshot < 0 || snapshot == getCurrentSnapshot();
        if (messageThread && shown)
            notifyBindings (index);
    }

    if (! messageThread)
    {
        markForRefresh (index);
        hostDisplayUpdatePending = true;
        wakeMessageThread();
        return;
    }

    if (shown)
        reportToHost (index, held.normalised);

    if (recorded && unrecordedDepth == 0 && ! undoManager->isPerformingUndoRedo())
        recordStep (index, landed.snapshot, landed.replaced.real, held.real);
}

void WymParamBase::recordStep (int index, int snapshot, float from, float to)
{
    if (from == to)
        return;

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
    const PatternEdit edit (*this);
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
    // A value of an engine block goes back into the snapshot it was made on.
    const bool pattern = engineOfParameter (index) >= 0;
    const PatternEdit edit (*this, pattern && snapshot >= 0 ? snapshot : snapshotForValues());
    auto* parameter = parameterObjects[static_cast<size_t> (index)];
    const auto target = parameter->convertTo0to1 (realValue);
    if (! std::isfinite (target))
        return;

    const auto real = parameter->convertFrom0to1 (target);
    Landed landed;
    bool changed = false;
    {
        const DepthScope own (ownWriteDepth);
        changed = land (index, WymValueCell::pack (real, parameter->convertTo0to1 (real)), &landed) == Landing::stored;
    }

    if (changed && (landed.snapshot < 0 || landed.snapshot == getCurrentSnapshot()))
        announceChangedValue (index);
}

void WymParamBase::announceChangedValue (int index)
{
    markForRefresh (index);
    if (onMessageThread())
    {
        refreshMarkedParameters();
        reportToHost (index, cellFor (index, getCurrentSnapshot()).normalised());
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
    // The editor shows the current snapshot, also from inside an edit that
    // names another one (a switch marks the parameters after it is made).
    const PatternEdit shown (*this, getCurrentSnapshot());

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

WymParamBase::Landing WymParamBase::landUnlessCutOff (int index, std::uint64_t bits, Landed& landed)
{
    if (currentWork == nullptr || ! currentWork->isWorkOf (*this))
        return land (index, bits, &landed);

    // Sequentially consistent, like the restore's side (cutOffQueuedWork):
    // this thread marks the write and then reads the epoch, a restore moves
    // the epoch on and then reads the mark, and one of them sees the other.
    epochWriteUnderWay.store (true);
    const auto landing = currentWork->isCurrent() ? land (index, bits, &landed) : Landing::cutOff;
    epochWriteUnderWay.store (false);
    return landing;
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
// Exclusive operations: full-state restores.

bool WymParamBase::tryBeginExclusive() noexcept
{
    if (exclusiveBusy.exchange (true))
        return false;
    stateSequence.fetch_add (1, std::memory_order_acq_rel);
    return true;
}

bool WymParamBase::beginExclusiveWaiting() noexcept
{
    // Whoever holds it is restoring, which never waits: this takes a moment
    // at most. Should the holder be held up beyond the limit (a thread the
    // system does not run), the caller gives up rather than go ahead
    // without it.
    const auto deadline = Clock::now() + std::chrono::milliseconds (captureWaitLimitMs);
    while (! tryBeginExclusive())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void WymParamBase::endExclusive() noexcept
{
    stateSequence.fetch_add (1, std::memory_order_acq_rel);
    exclusiveBusy.store (false);
}

void WymParamBase::onSnapshotChanged (int newSnapshot)
{
    // While the parameters are being created there is nothing to announce;
    // a restore announces what it changed itself.
    const int to = juce::jlimit (0, numSnapshots - 1, newSnapshot);
    if (! parametersReady || stateRestoreRunning.load())
    {
        announcedSnapshot = to;
        return;
    }

    announceSwitch (to);
}

void WymParamBase::announceSwitch (int to)
{
    const int from = announcedSnapshot.exchange (to);
    if (from == to)
        return;

    // The parameters whose value the switch changed: the editor shows them
    // anew, the processor hears of them.
    for (int slot = 0; slot < numSnapshotParameters; ++slot)
    {
        const int i = indexOfSlot (slot);
        const auto entered = cellOf (to, i).bits();
        if (cellOf (from, i).bits() == entered)
            continue;
        parameterValueChanged (i, WymValueCell::unpack (entered).real);
        markForRefresh (i);
    }

    announceLoadedValues();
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

std::uint64_t WymParamBase::canonicalBits (int index, float normalised) const noexcept
{
    const auto n = canonicalNormalised (index, normalised);
    return WymValueCell::pack (realFromNormalised (index, n), n);
}

void WymParamBase::copyOrPastePattern (int command)
{
    if (command == 0)
    {
        copySourceSnapshot = getCurrentSnapshot();
    }
    else if (command == 1)
    {
        pasteTargetSnapshot = getCurrentSnapshot();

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
        // Into the snapshot the paste was made for, whole, whatever switch
        // comes meanwhile.
        const PatternEdit edit (*this, target);
        const auto& block = engineBlocks[static_cast<size_t> (engine)];
        for (int i = block.first; i < block.first + block.count; ++i)
            setParameterNormalised (i, storedValue (source, i));
    }

    pasteTargetSnapshot = -1;
}

//==============================================================================
// Full states: consistent pictures and their application.

bool WymParamBase::tryCapture (FullState& state) const noexcept
{
    const auto before = stateSequence.load (std::memory_order_acquire);
    if ((before & 1u) != 0)
        return false;

    // The snapshot index and every cell: a switch moves no values, so any
    // index read goes with the store read.
    const auto pattern = ownCells[static_cast<size_t> (ParameterTable::patternSnapshotIndex)].load();
    const int snapshot = juce::jlimit (0, numSnapshots - 1, static_cast<int> (pattern.real));
    state.snapshot = snapshot;
    copyStore (state.snapshots);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const int slot = slotOf (i);
        state.values[static_cast<size_t> (i)] = slot >= 0 ? state.snapshots.at (snapshot, slot)
                                                          : ownCells[static_cast<size_t> (i)].normalised();
    }
    state.values[static_cast<size_t> (ParameterTable::patternSnapshotIndex)] = pattern.normalised;

    std::atomic_thread_fence (std::memory_order_acquire);
    return stateSequence.load (std::memory_order_relaxed) == before;
}

bool WymParamBase::captureFullState (FullState& state) const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (captureWaitLimitMs);

    for (;;)
    {
        if (tryCapture (state))
        {
            const std::lock_guard<std::mutex> lock (lastPictureLock);
            if (lastPicture == nullptr)
                lastPicture = std::make_unique<FullState> (state);
            else
                *lastPicture = state;
            return true;
        }

        if (Clock::now() > deadline)
        {
            // Never half a restore: the last whole picture instead.
            const std::lock_guard<std::mutex> lock (lastPictureLock);
            if (lastPicture != nullptr)
                state = *lastPicture;
            return false;
        }

        std::this_thread::yield();
    }
}

bool WymParamBase::applyFullState (const FullState& state, bool asRestore)
{
    const bool messageThread = onMessageThread();
    const UnrecordedChanges unrecorded (*this);

    if (asRestore)
        cutOffQueuedWork();

    if (! beginExclusiveWaiting())
        return false;

    // Writes of other threads from now on land after the restore.
    restoreGate.close();
    stateRestoreRunning = true;

    if (asRestore)
        restoreStarting();

    std::array<float, ParameterTable::numParameters> shownBefore {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        shownBefore[static_cast<size_t> (i)] = getParameterNormalised (i);

    // The snapshot the state names (or, if the state leaves the index alone,
    // the current one): its cells take the state's values of the engine
    // blocks, the other snapshots the state's stored ones.
    int snapshot = getCurrentSnapshot();
    if (! asRestore || shouldApplyRestoredParameter (ParameterTable::patternSnapshotIndex))
    {
        const auto* parameter = parameterObjects[static_cast<size_t> (ParameterTable::patternSnapshotIndex)];
        const auto v = state.values[static_cast<size_t> (ParameterTable::patternSnapshotIndex)]
                     * rangeEnds[static_cast<size_t> (ParameterTable::patternSnapshotIndex)];
        snapshot = juce::jlimit (0, numSnapshots - 1, static_cast<int> (parameter->convertFrom0to1 (parameter->convertTo0to1 (v))));
    }

    {
        const DepthScope own (ownWriteDepth);

        // In index order, as an edit would: the parameters outside the
        // engine blocks, "pattern_snapshot" among them.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            if (engineOfParameter (i) >= 0 || (asRestore && ! shouldApplyRestoredParameter (i)))
                continue;

            auto* parameter = parameterObjects[static_cast<size_t> (i)];
            parameter->setValue (parameter->convertTo0to1 (state.values[static_cast<size_t> (i)] * rangeEnds[static_cast<size_t> (i)]));
        }

        // Every cell of every snapshot, each with the engine's record of it.
        for (int s = 0; s < numSnapshots; ++s)
            for (int slot = 0; slot < numSnapshotParameters; ++slot)
            {
                // The stored snapshots hold canonical values already; the
                // values of the snapshot named are made so.
                const int i = indexOfSlot (slot);
                const auto stored = state.snapshots.at (s, slot);
                storeAndDeliver (i, s, s == snapshot ? canonicalBits (i, state.values[static_cast<size_t> (i)])
                                                     : WymValueCell::pack (realFromNormalised (i, stored), stored));
            }
    }

    if (asRestore)
        restoreFinished();

    // The writes that came meanwhile, in their order: after the restore (a
    // switch among them is announced with it), before anyone sees it whole.
    restoreGate.open ([this] (const WymRestoreGate::Write& write) { landQueued (write); });
    stateRestoreRunning = false;

    endExclusive();

    std::array<bool, ParameterTable::numParameters> changed {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (getParameterNormalised (i) != shownBefore[static_cast<size_t> (i)])
        {
            changed[static_cast<size_t> (i)] = true;
            markForRefresh (i);
        }

    // A switch written during the restore is announced with it.
    announcedSnapshot = getCurrentSnapshot();

    if (messageThread)
    {
        refreshMarkedParameters();
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (changed[static_cast<size_t> (i)])
                reportToHost (i, getParameterNormalised (i));
        // And, as after a restore on another thread, a display update: the
        // host re-reads what a whole new state may have changed.
        announceParametersToHost();
    }
    else
    {
        announceLoadedValues();
    }

    return true;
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
