#include "processor/WymParamBase.h"

#include "processor/WymFiniteParameter.h"
#include "processor/WymMessageThreadHandOver.h"

#include <utility>

struct WymParamBase::SnapshotSwitchTimer : public juce::Timer
{
    explicit SnapshotSwitchTimer (WymParamBase& o) : owner (o) {}
    void timerCallback() override { owner.applyPendingSnapshotSwitch(); }
    WymParamBase& owner;
};

// Watches one parameter: its changes, on the thread that makes them, and the
// change gestures of the controls bound to it.
struct WymParamBase::ParameterWatch : public juce::AudioProcessorValueTreeState::Listener,
                                      public juce::AudioProcessorParameter::Listener
{
    ParameterWatch (WymParamBase& o, int i) : owner (o), index (i) {}

    void parameterChanged (const juce::String&, float newValue) override { owner.parameterChangeArrived (index, newValue); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { owner.changeGestureArrived (starting); }

    WymParamBase& owner;
    const int index;
};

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
            owner.applyFullState (*after);
        return true;
    }

    bool undo() override
    {
        owner.applyFullState (*before);
        return true;
    }

    int getSizeInUnits() override
    {
        // About the bytes held (the undo manager counts in such units).
        int properties = 0;
        for (const auto& block : engineBlocks)
            properties += block.count * numSnapshots;
        return 2 * (ParameterTable::numParameters * 4 + properties * 48);
    }

    WymParamBase& owner;
    const std::shared_ptr<const FullState> before, after;
    bool alreadyApplied = true;
};

WymParamBase::UnrecordedChanges::UnrecordedChanges (WymParamBase& o)
    : owner (o), engaged (WymMessageThreadHandOver::isMessageThreadContext())
{
    if (engaged)
        ++owner.unrecordedDepth;
}

WymParamBase::UnrecordedChanges::~UnrecordedChanges()
{
    if (engaged)
        --owner.unrecordedDepth;
}

namespace
{
constexpr int snapshotSwitchPollMs = 10;
const juce::Identifier parameterValueProperty ("value");
const juce::Identifier parameterIdProperty ("id");

bool onMessageThread()
{
    return WymMessageThreadHandOver::isMessageThreadContext();
}
} // namespace

WymParamBase::WymParamBase()
{
    undoManager = std::make_unique<juce::UndoManager>();
    parameterTable = std::make_unique<ParameterTable>();
    parameterTable->buildParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        rangeEnds[static_cast<size_t> (i)] = parameterTable->getParameterRangeEnd (i);
}

WymParamBase::~WymParamBase()
{
    stopSnapshotSwitchTimer();

    for (auto* watch : parameterWatches)
        parameterObjects.getUnchecked (watch->index)->removeListener (watch);

    undoManager.reset();
    parameterTable.reset();
    valueTreeState.reset();
}

void WymParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    parameterIds.resize (ParameterTable::numParameters);
    parameterObjects.resize (ParameterTable::numParameters);
    parameterIdentifiers.resize (ParameterTable::numParameters);
    parameterStateTrees.resize (ParameterTable::numParameters);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterTable->getParameterId (i);
        const auto& name = parameterTable->getParameterName (i);

        auto created = std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, name, parameterTable->getParameterRange (i),
            parameterTable->getParameterDefault (i), nullptr, WymFiniteParameter::realValueFromText, false, true, false);
        WymFiniteParameter::keepFinite (*created);
        auto* parameter = valueTreeState->createAndAddParameter (std::move (created));
        parameterIds.set (i, id);
        parameterObjects.set (i, parameter);
        parameterIdentifiers.set (i, juce::Identifier (id));
    }

    // Attaching the state tree snaps every parameter onto its interval (the
    // velocity defaults are not on the 1/128 grid). That happens before any
    // listener is registered, so the defaults reach parameterChanged exactly
    // once each, as the values the parameters really hold.
    valueTreeState->state = juce::ValueTree ("ORVANTA");

    jassert (valueTreeState->undoManager == nullptr);
    lastRealValues.reset (new std::atomic<float>[ParameterTable::numParameters]);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterIds.getReference (i);
        auto* parameter = parameterObjects.getUnchecked (i);
        lastRealValues[static_cast<size_t> (i)] = parameter->convertFrom0to1 (parameter->getValue());

        auto* watch = parameterWatches.add (new ParameterWatch (*this, i));
        valueTreeState->addParameterListener (id, watch);
        parameter->addListener (watch);
        valueTreeState->addParameterListener (id, this);
        parameterChanged (id, parameterObjects.getUnchecked (i)->convertFrom0to1 (parameterObjects.getUnchecked (i)->getValue()));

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
        normalisedDefaults[static_cast<size_t> (i)] = canonicalNormalised (i, parameterObjects.getUnchecked (i)->getDefaultValue());
    initSnapshotTrees (normalisedDefaults);
    // The engine's records start as the trees do (the parameters above only
    // reached the record of the current snapshot).
    sendSnapshotTreesToEngine();

    snapshotSwitchTimer = std::make_unique<SnapshotSwitchTimer> (*this);
    snapshotSwitchTimer->startTimer (snapshotSwitchPollMs);
}

float WymParamBase::getParameterNormalised (int index) const
{
    return parameterObjects.getUnchecked (index)->getValue();
}

void WymParamBase::setParameterNormalised (int index, float normalised)
{
    writeParameter (index, normalised);
}

void WymParamBase::setParameterNormalisedUnrecorded (int index, float normalised)
{
    const UnrecordedChanges unrecorded (*this);
    writeParameter (index, normalised);
}

void WymParamBase::writeParameter (int index, float normalised)
{
    writeRealValue (index, normalised * rangeEnds[static_cast<size_t> (index)]);
}

void WymParamBase::writeRealValue (int index, float realValue)
{
    // Written to the parameter object, not through the value-tree state's
    // tree: the framework copies a change made by a control or the host into
    // the tree only on its timer, and until then writing the value the tree
    // still holds would change nothing at all.
    auto* parameter = parameterObjects.getUnchecked (index);
    const auto target = parameter->convertTo0to1 (realValue);

    if (parameter->convertFrom0to1 (target) == parameter->convertFrom0to1 (parameter->getValue()))
        return;

    const bool messageThread = onMessageThread();
    if (messageThread)
        ++ownWriteDepth;

    parameter->setValueNotifyingHost (target);

    if (messageThread)
        --ownWriteDepth;
}

void WymParamBase::parameterChangeArrived (int index, float realValue)
{
    const auto previous = lastRealValues[static_cast<size_t> (index)].exchange (realValue);

    // Elsewhere the framework's timer brings the tree up to date.
    if (! onMessageThread())
        return;

    // The value-tree state takes the tree's new value as the parameter's,
    // which it already is, so this sets nothing more.
    if (auto tree = parameterStateTree (index); tree.isValid())
        if (const auto* held = tree.getPropertyPointer (parameterValueProperty); held == nullptr || static_cast<float> (*held) != realValue)
            tree.setProperty (parameterValueProperty, static_cast<double> (realValue), nullptr);

    const bool recorded = unrecordedDepth == 0 && (ownWriteDepth > 0 || activeGestures > 0)
                       && ! undoManager->isPerformingUndoRedo();
    if (! recorded || previous == realValue)
        return;

    const int snapshot = engineOfParameter (index) >= 0 ? currentSnapshot.load() : -1;
    undoManager->perform (new ParameterStep (*this, index, snapshot, previous, realValue, true));
}

void WymParamBase::changeGestureArrived (bool starting)
{
    // Gestures of controls, on the message thread; a host makes none.
    if (! onMessageThread())
        return;

    if (! starting)
    {
        activeGestures = juce::jmax (0, activeGestures - 1);
        return;
    }

    if (activeGestures++ == 0 && undoStepGroupDepth == 0)
        undoManager->beginNewTransaction();
}

void WymParamBase::applyRecordedValue (int index, int snapshot, float realValue)
{
    const int engine = engineOfParameter (index);

    if (snapshot < 0 || engine < 0 || snapshot == currentSnapshot.load())
    {
        const UnrecordedChanges unrecorded (*this);
        writeRealValue (index, realValue);
        return;
    }

    // A value of a snapshot that is not the live one: into its tree and the
    // engine's record of it.
    auto* parameter = parameterObjects.getUnchecked (index);
    {
        const juce::ScopedLock lock (snapshotTreeLock);
        auto child = snapshotTrees[static_cast<size_t> (engine)].getChildWithName (snapChildType (snapshot));
        if (child.isValid())
            child.setProperty (parameterIdentifier (index), static_cast<double> (parameter->convertTo0to1 (realValue)), nullptr);
    }
    writeEngineSnapshotValue (engine, snapshot, index, parameter->convertFrom0to1 (parameter->convertTo0to1 (realValue)));
}

void WymParamBase::resetMomentaryParameter (int index)
{
    // The framework reports a direct setValue to the state's listeners; the
    // reset of a momentary button must stay silent, so the processor stops
    // listening to that one parameter while it is reset. The tree still
    // follows, unrecorded, so that the next press is a change.
    const auto& id = parameterIds.getReference (index);
    const UnrecordedChanges unrecorded (*this);
    valueTreeState->removeParameterListener (id, this);
    parameterObjects.getUnchecked (index)->setValue (0.0f);
    valueTreeState->addParameterListener (id, this);
}

void WymParamBase::initialiseAllParameters()
{
    beginNewTransaction();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != ParameterTable::patternSnapshotIndex)
            setParameterNormalised (i, parameterObjects.getUnchecked (i)->getDefaultValue());

    // Later writes that start no step of their own (MIDI) are not part of it.
    undoManager->beginNewTransaction();
}

void WymParamBase::undo()
{
    if (undoManager->canUndo())
        undoManager->undo();
}

void WymParamBase::redo()
{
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

//==============================================================================
std::shared_ptr<const WymParamBase::FullState> WymParamBase::captureFullState()
{
    jassert (onMessageThread());
    auto state = std::make_shared<FullState>();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        state->values[static_cast<size_t> (i)] = getParameterNormalised (i);

    const juce::ScopedLock lock (snapshotTreeLock);
    storeLiveValuesLocked (currentSnapshot.load());
    for (int e = 0; e < numEngines; ++e)
        state->trees[static_cast<size_t> (e)] = snapshotTrees[static_cast<size_t> (e)].createCopy();

    return state;
}

void WymParamBase::applyFullState (const FullState& state)
{
    jassert (onMessageThread());
    const UnrecordedChanges unrecorded (*this);

    {
        const juce::ScopedLock lock (snapshotTreeLock);
        for (int e = 0; e < numEngines; ++e)
            snapshotTrees[static_cast<size_t> (e)] = state.trees[static_cast<size_t> (e)].createCopy();
    }

    // With the restore flag up, "pattern_snapshot" only moves the index.
    stateRestoreRunning = true;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        setParameterNormalisedUnrecorded (i, state.values[static_cast<size_t> (i)]);
    stateRestoreRunning = false;

    sendSnapshotTreesToEngine();
    sendLiveValuesToEngine();
}

void WymParamBase::recordFullStateStep (std::shared_ptr<const FullState> before, std::shared_ptr<const FullState> after)
{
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
    const auto* parameter = parameterObjects.getUnchecked (index);
    const auto real = static_cast<float> (juce::jlimit (0.0, 1.0, normalised)) * rangeEnds[static_cast<size_t> (index)];
    const auto held = parameter->convertFrom0to1 (parameter->convertTo0to1 (real));
    return parameter->convertTo0to1 (held);
}

float WymParamBase::realValueFor (int index, float normalised) const
{
    return parameterObjects.getUnchecked (index)->convertFrom0to1 (normalised);
}

juce::ValueTree WymParamBase::parameterStateTree (int index)
{
    auto& tree = parameterStateTrees.getReference (index);

    if (! tree.isValid() || tree.getParent() != valueTreeState->state)
        tree = valueTreeState->state.getChildWithProperty (parameterIdProperty, parameterIds.getReference (index));

    return tree;
}

void WymParamBase::stopSnapshotSwitchTimer()
{
    if (snapshotSwitchTimer != nullptr)
        snapshotSwitchTimer->stopTimer();
}

void WymParamBase::onSnapshotChanged (int newSnapshot)
{
    newSnapshot = juce::jlimit (0, numSnapshots - 1, newSnapshot);

    // While the parameters are being created the trees do not exist yet.
    if (! snapshotTreesExist())
    {
        currentSnapshot = newSnapshot;
        return;
    }

    if (! onMessageThread())
    {
        snapshotSwitchPending = true;
        return;
    }

    switchSnapshot (newSnapshot);
}

void WymParamBase::applyPendingSnapshotSwitch()
{
    if (! snapshotSwitchPending.exchange (false))
        return;

    // Whatever happened in between, the parameter's value now is the target.
    const auto* parameter = parameterObjects.getUnchecked (ParameterTable::patternSnapshotIndex);
    switchSnapshot (juce::jlimit (0, numSnapshots - 1, static_cast<int> (parameter->convertFrom0to1 (parameter->getValue()))));
}

void WymParamBase::switchSnapshot (int newSnapshot)
{
    jassert (onMessageThread());

    // A state restore sets every parameter itself; only follow the index.
    if (stateRestoreRunning)
    {
        currentSnapshot = newSnapshot;
        return;
    }

    const int oldSnapshot = currentSnapshot.load();
    if (newSnapshot == oldSnapshot)
        return;

    std::array<float, ParameterTable::numParameters> loaded {};
    {
        const juce::ScopedLock lock (snapshotTreeLock);
        storeLiveValuesLocked (oldSnapshot);
        currentSnapshot = newSnapshot;

        for (int e = 0; e < numEngines; ++e)
            readSnapshot (e, newSnapshot, loaded);
    }

    // The engine's record of the snapshot left gets exactly what its tree got
    // (edits made while a switch from another thread was pending went to the
    // engine's new snapshot, not to this one).
    for (int e = 0; e < numEngines && oldSnapshot >= 0; ++e)
    {
        const auto& block = engineBlocks[static_cast<size_t> (e)];
        for (int i = block.first; i < block.first + block.count; ++i)
            writeEngineSnapshotValue (e, oldSnapshot, i, realValueFor (i, getParameterNormalised (i)));
    }

    for (const auto& block : engineBlocks)
        for (int i = block.first; i < block.first + block.count; ++i)
            setParameterNormalisedUnrecorded (i, loaded[static_cast<size_t> (i)]);
}

void WymParamBase::copyOrPastePattern (int command)
{
    // The live values must belong to the parameter's snapshot.
    applyPendingSnapshotSwitch();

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

    if (juce::isPositiveAndBelow (engine, numEngines) && snapshotTreesExist()
        && juce::isPositiveAndBelow (source, numSnapshots) && juce::isPositiveAndBelow (target, numSnapshots))
    {
        const auto& block = engineBlocks[static_cast<size_t> (engine)];
        std::array<float, ParameterTable::numParameters> copied {};
        {
            const juce::ScopedLock lock (snapshotTreeLock);
            const auto& tree = snapshotTrees[static_cast<size_t> (engine)];
            const auto from = tree.getChildWithName (snapChildType (source));
            auto to = tree.getChildWithName (snapChildType (target));

            for (int i = block.first; i < block.first + block.count; ++i)
            {
                double v = 0.0;
                const auto* stored = from.getPropertyPointer (parameterIdentifier (i));
                if (stored == nullptr || ! parseStoredNumber (*stored, v))
                    v = 0.0;
                copied[static_cast<size_t> (i)] = static_cast<float> (v);
                to.setProperty (parameterIdentifier (i), static_cast<double> (copied[static_cast<size_t> (i)]), nullptr);
            }
        }

        for (int i = block.first; i < block.first + block.count; ++i)
            setParameterNormalised (i, copied[static_cast<size_t> (i)]);
    }

    pasteTargetSnapshot = -1;
}

void WymParamBase::writeEngineSnapshotValue (int, int, int, float) {}

void WymParamBase::sendLiveValuesToEngine()
{
    const int e = currentEngine.load();
    const int snapshot = currentSnapshot.load();

    if (! juce::isPositiveAndBelow (e, numEngines) || ! juce::isPositiveAndBelow (snapshot, numSnapshots))
        return;

    const auto& block = engineBlocks[static_cast<size_t> (e)];
    for (int i = block.first; i < block.first + block.count; ++i)
        writeEngineSnapshotValue (e, snapshot, i, realValueFor (i, getParameterNormalised (i)));
}

void WymParamBase::sendSnapshotTreesToEngine()
{
    for (int e = 0; e < numEngines; ++e)
    {
        const auto& block = engineBlocks[static_cast<size_t> (e)];
        for (int s = 0; s < numSnapshots; ++s)
        {
            std::array<float, ParameterTable::numParameters> stored {};
            readSnapshot (e, s, stored);
            for (int i = block.first; i < block.first + block.count; ++i)
                writeEngineSnapshotValue (e, s, i, realValueFor (i, stored[static_cast<size_t> (i)]));
        }
    }
}
