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
        const auto def = parameterTable->getParameterDefault (i);

        auto* parameter = valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, name, parameterTable->getParameterRange (i), def,
            nullptr, nullptr, false, true, false));
        valueTreeState->addParameterListener (id, this);
        parameterIds.set (i, id);
        parameterObjects.set (i, parameter);

        parameterChanged (id, def);

        // Learnable lists by block.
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

    valueTreeState->state = juce::ValueTree ("ORVANTA");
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
    parameterObjects.getUnchecked (index)->setValue (0.0f);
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

void WymParamBase::recordStepNote (int) {}
