#include "processor/WymParamBase.h"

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
    undoManager.reset();
    parameterTable.reset();
    valueTreeState.reset();
}

void WymParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    parameterIds.resize (ParameterTable::numParameters);
    parameterObjects.resize (ParameterTable::numParameters);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterTable->getParameterId (i);
        const auto& name = parameterTable->getParameterName (i);

        auto* parameter = valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, name, parameterTable->getParameterRange (i),
            parameterTable->getParameterDefault (i), nullptr, nullptr, false, true, false));
        parameterIds.set (i, id);
        parameterObjects.set (i, parameter);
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

void WymParamBase::onSnapshotChanged (int newSnapshot)
{
    currentSnapshot = newSnapshot;
}

void WymParamBase::pastePattern() {}
