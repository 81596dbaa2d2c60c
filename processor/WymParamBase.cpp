#include "processor/WymParamBase.h"

#include "processor/WymMessageThreadHandOver.h"

struct WymParamBase::SnapshotSwitchTimer : public juce::Timer
{
    explicit SnapshotSwitchTimer (WymParamBase& o) : owner (o) {}
    void timerCallback() override { owner.applyPendingSnapshotSwitch(); }
    WymParamBase& owner;
};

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

    random.setSeedRandomly();

    // MIDI notes 24..84 to normalised pitch and octave for step recording.
    stepRecordNoteMap.clear();
    darkStepRecordNoteMap.clear();
    for (int i = 0; i <= 60; ++i)
    {
        const int note = i + 24;
        const int group = i < 48 ? i / 12 : 4;
        stepRecordNoteMap.set (note, { static_cast<float> (i % 12) * 0.08333333f,
                                       static_cast<float> (group) * 0.25f });
        darkStepRecordNoteMap.set (note, static_cast<float> (i) * 0.01666666f);
    }
    stepRecordNoteMap.set (84, { 1.0f, 1.0f });
}

WymParamBase::~WymParamBase()
{
    stopSnapshotSwitchTimer();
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

        auto* parameter = valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, name, parameterTable->getParameterRange (i),
            parameterTable->getParameterDefault (i), nullptr, nullptr, false, true, false));
        parameterIds.set (i, id);
        parameterObjects.set (i, parameter);
        parameterIdentifiers.set (i, juce::Identifier (id));
    }

    // Attaching the state tree snaps every parameter onto its interval (the
    // velocity defaults are not on the 1/128 grid). That happens before any
    // listener is registered, so the defaults reach parameterChanged exactly
    // once each, as the values the parameters really hold.
    valueTreeState->state = juce::ValueTree ("ORVANTA");

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterIds.getReference (i);
        valueTreeState->addParameterListener (id, this);
        parameterChanged (id, parameterObjects.getUnchecked (i)->convertFrom0to1 (parameterObjects.getUnchecked (i)->getValue()));

        if (i >= ParameterTable::acidFirst && i <= ParameterTable::acidLast)
            learnableIds[0].add (id);
        else if (i >= ParameterTable::darkFirst && i <= ParameterTable::darkLast)
            learnableIds[1].add (id);
        else if (i >= ParameterTable::m5816First && i <= ParameterTable::m5816Last)
            learnableIds[2].add (id);
        else if (i >= ParameterTable::step16First && i <= ParameterTable::step16Last)
            learnableIds[3].add (id);
        else if (i >= ParameterTable::hexaFirst && i <= ParameterTable::hexaLast)
            learnableIds[4].add (id);
        else if (i == 0 || (i >= 395 && i <= 512) || i == 534 || (i >= 553 && i <= 558))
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
    const auto real = normalised * rangeEnds[static_cast<size_t> (index)];
    valueTreeState->getParameterAsValue (parameterIds.getReference (index)).setValue (static_cast<double> (real));
}

void WymParamBase::resetMomentaryParameter (int index)
{
    // The framework reports a direct setValue to the state's listeners; the
    // reset of a momentary button must stay silent, so this base stops
    // listening to that one parameter while it is reset.
    const auto& id = parameterIds.getReference (index);
    valueTreeState->removeParameterListener (id, this);
    parameterObjects.getUnchecked (index)->setValue (0.0f);
    valueTreeState->addParameterListener (id, this);
}

void WymParamBase::initialiseAllParameters()
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != ParameterTable::patternSnapshotIndex)
            setParameterNormalised (i, parameterObjects.getUnchecked (i)->getDefaultValue());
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

//==============================================================================
const juce::Identifier& WymParamBase::parameterIdentifier (int index) const
{
    return parameterIdentifiers.getReference (index);
}

float WymParamBase::canonicalNormalised (int index, double normalised) const
{
    // The path of setParameterNormalised: the real value goes into the value
    // tree, the value-tree state normalises it, the parameter snaps it to
    // its interval and reports it normalised again.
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

void WymParamBase::setParameterNormalisedUnrecorded (int index, float normalised)
{
    const auto real = normalised * rangeEnds[static_cast<size_t> (index)];
    auto tree = parameterStateTree (index);

    if (tree.isValid())
        tree.setProperty (parameterValueProperty, static_cast<double> (real), nullptr);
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
