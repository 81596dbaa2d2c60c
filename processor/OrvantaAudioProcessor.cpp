#include "processor/OrvantaAudioProcessor.h"

#include "gui/editor/OrvantaAudioProcessorEditor.h"

namespace
{
// The restart and resync buttons, which act as momentary buttons.
constexpr int momentaryIndices[] = { ParameterTable::darkRestartIndex,   ParameterTable::darkResyncIndex,
                                     ParameterTable::m5816RestartIndex,  ParameterTable::m5816ResyncIndex,
                                     ParameterTable::step16RestartIndex, ParameterTable::step16ResyncIndex };

int momentaryIndexFor (const ParameterTable& table, const juce::String& id)
{
    for (const int index : momentaryIndices)
        if (table.getParameterId (index) == id)
            return index;
    return -1;
}

bool isDataByte (int value) noexcept { return value >= 0 && value <= 127; }
} // namespace

OrvantaAudioProcessor::OrvantaAudioProcessor()
    : WymMidiProcessor (BusesProperties()),
      WymStepCommands (static_cast<WymParamBase&> (*this)),
      WymStepRecorder (static_cast<WymParamBase&> (*this))
{
    // MIDI key control table: 36..47 select a snapshot, 60..84 set the transpose.
    for (int note = 36; note <= 47; ++note)
        midiKeyTable[static_cast<size_t> (note)] = { ParameterTable::patternSnapshotIndex,
                                                     static_cast<float> (note - 36) / 11.0f };
    for (int note = 60; note <= 84; ++note)
        midiKeyTable[static_cast<size_t> (note)] = { ParameterTable::globalTransposeIndex, static_cast<float> (note - 60) / 24.0f };

    engine = std::make_unique<Orvanta_MainEngine>();
    keyboardState.reset();

    // Without undo manager: the parameter base records the undo steps.
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr);
    createParameters();

    loadSettings();
    loadMidiTable();
    followPresetName();

    if (juce::PluginHostType().isCubase() || juce::PluginHostType().isCubaseBridged())
        engine->setAlignStartToBeat();

    // The MIDI-input timer runs for the processor's whole life and looks at
    // the hand-over queues every millisecond: the audio thread only pushes
    // into them and never touches the framework's timers (whose list is
    // shared by the process, locked, and grows as timers start).
    juce::MultiTimer::startTimer (midiInputTimerId, 1);
    juce::MultiTimer::startTimer (initialLoadTimerId, 1000);
}

OrvantaAudioProcessor::~OrvantaAudioProcessor()
{
    stopSnapshotSwitchTimer();
    stateHandOver.shutdown();
    juce::MultiTimer::stopTimer (midiInputTimerId);
    juce::MultiTimer::stopTimer (initialLoadTimerId);
    WymMidiLearnHandler::stopTimer();
    saveSettings();
    engine.reset();
}

void OrvantaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto newBlockSize = static_cast<std::uint32_t> (samplesPerBlock);
    if (newBlockSize <= largestBlockSize && sampleRate == lastPreparedSampleRate)
        return;

    lastPreparedSampleRate = sampleRate;
    if (newBlockSize > largestBlockSize)
        largestBlockSize = newBlockSize;

    // Room for a generous number of events per block; clear() keeps capacity.
    engineOutput.ensureSize (static_cast<size_t> (juce::jmax (4096u, largestBlockSize * 16u)));

    if (engine != nullptr)
        engine->prepareToPlay (sampleRate, static_cast<int> (largestBlockSize));
}

void OrvantaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();

    // The host may hand over a different play head object at any time, so the
    // engine gets the current one every block.
    engine->setEnginePlayHead (getPlayHead());
    playHeadSharedWithEngine = true;

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    // What needs the message thread goes into the hand-over queues, which
    // the MIDI-input timer drains.
    if (! midiMessages.isEmpty())
        handleIncomingMidi (midiMessages, numSamples);

    if (numSamples >= 1)
    {
        engineOutput.clear();
        engine->processEngineBlock (buffer, engineOutput, numSamples, triggerPositionQueue);

        if (engineOutput.isEmpty())
        {
            const juce::uint8 textEvent[] = { 0xff, 0x01, 0x01, 0x64 };
            engineOutput.addEvent (textEvent, 4, numSamples - 1);
        }

        // Copy rather than swap: the member keeps its reserved storage.
        midiMessages.clear();
        midiMessages.addEvents (engineOutput, 0, -1, 0);
    }
}

void OrvantaAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& midiMessages, int numSamples)
{
    triggerPositionQueue.clear();

    // Events are in time order: those before the block count at sample 0,
    // those at or after its end are not handled.
    for (const auto event : midiMessages)
    {
        if (event.samplePosition >= numSamples)
            break;
        handleIncomingMidiEvent (event, juce::jmax (0, event.samplePosition));
    }
}

void OrvantaAudioProcessor::handleIncomingMidiEvent (const juce::MidiMessageMetadata& event, int i)
{
    if (event.numBytes < 3)
        return;

    const auto* data = event.data;
    const int status = data[0] & 0xf0;
    const int number = data[1];
    const int value = data[2];

    // A data byte above 127 is not MIDI; never use it as an index.
    if (! isDataByte (number) || ! isDataByte (value))
        return;

    if (status == 0xb0)
    {
        if (learnArmed.exchange (false))
        {
            learnedControllerPending = number;
            return;
        }
        controllerQueue.push ({ number, value });
        return;
    }

    const bool noteOn = status == 0x90 && value > 0;
    const bool noteOff = status == 0x80 || (status == 0x90 && value == 0);

    if (noteOn)
    {
        if (stepRecordEnabled)
        {
            stepRecordNoteQueue.push (number);
            return;
        }
        if (keyControlEnabled)
            keyControlNoteQueue.push (number);
        if (number == triggerNote)
            triggerPositionQueue.push (TriggerEntry::noteOn (i));
    }
    else if (noteOff)
    {
        if (! stepRecordEnabled && number == triggerNote)
            triggerPositionQueue.push (TriggerEntry::release (i));
    }
}

void OrvantaAudioProcessor::timerCallback (int timerID)
{
    if (timerID == midiInputTimerId)
    {
        if (! hasMidiInputPending())
            return;

        std::int32_t note = 0;
        while (keyControlNoteQueue.pop (note))
        {
            if (! isDataByte (note))
                continue;
            const auto& entry = midiKeyTable[static_cast<size_t> (note)];
            if (entry.parameterIndex >= 0)
                setParameterNormalised (entry.parameterIndex, entry.normalisedValue);
        }

        while (stepRecordNoteQueue.pop (note))
            recordStepNote (note);

        const int learned = learnedControllerPending.exchange (-1);
        if (learned >= 0)
            learnCC (learned);

        applyLearnedControllers();
    }
    else if (timerID == initialLoadTimerId)
    {
        juce::MultiTimer::stopTimer (initialLoadTimerId);
        initialLoadPending = false;
    }
}

void OrvantaAudioProcessor::applyLearnedControllers()
{
    drainLearnedControllers (getCurrentEngine(), [this] (const juce::String& id, float normalised)
    {
        if (const int index = getParameterTable().indexOf (id); index >= 0)
            setParameterNormalised (index, normalised);
    });
}

bool OrvantaAudioProcessor::hasMidiInputPending() const noexcept
{
    return ! keyControlNoteQueue.isEmpty() || ! stepRecordNoteQueue.isEmpty() || ! controllerQueue.isEmpty()
        || learnedControllerPending.load() >= 0;
}

void OrvantaAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (engine != nullptr)
        engine->parameterChanged (parameterID, newValue);

    // Root, scale, root transpose, custom scale and Dark knob range feed
    // the editor's display values.
    if (handleDisplayParameterChange (parameterID, newValue))
        return;

    const int intValue = static_cast<int> (newValue);
    const bool on = newValue > 0.0f;

    if (parameterID == "pattern_snapshot")
        onSnapshotChanged (intValue);
    else if (parameterID == "seqtype")
        currentEngine = intValue;
    else if (const int momentary = momentaryIndexFor (getParameterTable(), parameterID); momentary >= 0)
    {
        if (on)
            resetMomentaryParameter (momentary);
    }
    else if (parameterID == "midiinput_input")
        keyControlEnabled = on;
    else if (parameterID == "midi_learn")
        learnModeEnabled = on;
    else if (parameterID == "midi_steprec")
        stepRecordEnabled = on;
    else if (parameterID == "midiout_chlock")
        midiChannelLocked = on;
    else if (parameterID.startsWith ("steprec_step"))
    {
        if (on)
            setPosition (parameterID.getTrailingIntValue() - 1);
    }
    else if (parameterID == "scalelock")
        scaleLocked = on;
}

juce::Value OrvantaAudioProcessor::getStepPositionValue()
{
    return engine != nullptr ? juce::Value (engine->getStepPositionValue()) : juce::Value();
}

juce::Value OrvantaAudioProcessor::getChainPositionValue()
{
    return engine != nullptr ? juce::Value (engine->getChainPositionValue()) : juce::Value();
}

juce::Value OrvantaAudioProcessor::getGridSeqUnitValue (int generator)
{
    return juce::Value (engine->getGridSeqPositionValue (generator));
}

juce::Value OrvantaAudioProcessor::getStepSeqUnitValue (int generator)
{
    return juce::Value (engine->getStepSeqPositionValue (generator));
}

juce::Value OrvantaAudioProcessor::getLfoUnitValueA (int generator)
{
    return juce::Value (engine->getLfoPhaseValue (generator));
}

juce::Value OrvantaAudioProcessor::getLfoUnitValueB (int generator)
{
    return juce::Value (engine->getLfoOutputValue (generator));
}

juce::AudioProcessorEditor* OrvantaAudioProcessor::createEditor()
{
    return new OrvantaAudioProcessorEditor (*this);
}

// Called by the framework's plug-in client to create the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvantaAudioProcessor();
}
