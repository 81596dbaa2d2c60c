#include "processor/OrvantaAudioProcessor.h"

#include "gui/editor/OrvantaAudioProcessorEditor.h"
#include "gui/editor/WymNativeWindowGuard.h"
#include "gui/editor/WymX11FrameSender.h"
#include "processor/WymMessageThread.h"

#include <utility>

namespace
{
bool isDataByte (int value) noexcept { return value >= 0 && value <= 127; }
} // namespace

OrvantaAudioProcessor::OrvantaAudioProcessor()
    : WymMidiProcessor (BusesProperties()),
      WymStepCommands (static_cast<WymParamBase&> (*this)),
      WymStepRecorder (static_cast<WymParamBase&> (*this)),
      hostListeners (*this)
{
    // MIDI key control table: 36..47 select a snapshot, 60..84 set the transpose.
    for (int note = 36; note <= 47; ++note)
        midiKeyTable[static_cast<size_t> (note)] = { ParameterTable::patternSnapshotIndex,
                                                     static_cast<float> (note - 36) / 11.0f };
    for (int note = 60; note <= 84; ++note)
        midiKeyTable[static_cast<size_t> (note)] = { ParameterTable::globalTransposeIndex, static_cast<float> (note - 60) / 24.0f };

    engine = std::make_unique<Orvanta_MainEngine>();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        engineRoutes[static_cast<size_t> (i)] = engine->routeFor (getParameterTable().getParameterId (i));
    keyboardState.reset();

    createParameters (*this);

    loadSettings();
    loadMidiTable();

    if (juce::PluginHostType().isCubase() || juce::PluginHostType().isCubaseBridged())
        engine->setAlignStartToBeat();

    // A session can be made repeatable (tests, reproducing a report): the
    // environment variable ORVANTA_RANDOM_SEED seeds every random source.
    if (const auto seed = juce::SystemStats::getEnvironmentVariable ("ORVANTA_RANDOM_SEED", {}); seed.containsOnly ("0123456789") && seed.isNotEmpty())
        engine->setRandomSeed (seed.getLargeIntValue());

    // The host makes the plug-in on its message thread: known from now on,
    // so that an audio thread is never taken for it (WymMessageThread).
    WymMessageThread::isMessageThreadContext();

    wakeUp = std::make_unique<WymWakeUpThread> ([this] { runPendingMessageThreadWork(); });
    juce::MultiTimer::startTimer (initialLoadTimerId, 1000);
}

OrvantaAudioProcessor::~OrvantaAudioProcessor()
{
    // First of all: no wake-up thread left running, and no forwarded work
    // left queued for the message thread, once the members start to go.
    wakeUp.reset();
    juce::MultiTimer::stopTimer (initialLoadTimerId);
    WymMidiLearnHandler::stopTimer();
    saveSettings();
    engine->setDisplayActive (false);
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
    WymMessageThread::markAudioThread();

    // The host may hand over a different play head object at any time, so the
    // engine gets the current one every block.
    engine->setEnginePlayHead (getPlayHead());
    playHeadSharedWithEngine = true;

    // What needs the message thread goes into the hand-over queues; the
    // wake-up thread gets them applied there.
    if (handleIncomingMidi (midiMessages, buffer.getNumSamples()))
        wakeMessageThread();

    runEngine (buffer, midiMessages);
}

void OrvantaAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Bypassed, the engine runs as with the host's transport stopped: the
    // notes it holds end and its stop sequence goes out. Incoming MIDI is
    // neither followed nor passed on: a note passed on while bypassed could
    // lose its note-off to the sequencer once the bypass ends.
    WymMessageThread::markAudioThread();
    engine->setEnginePlayHead (nullptr);
    triggerPositionQueue.clear();
    runEngine (buffer, midiMessages);
}

void OrvantaAudioProcessor::runEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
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

bool OrvantaAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& midiMessages, int numSamples)
{
    triggerPositionQueue.clear();
    workEpoch = getRestoreEpoch();

    // Notes played on the editor's keyboard since the last block come first,
    // at sample 0.
    bool handledAny = false;
    keyboardHandOver.takePlayedNotes ([this, &handledAny] (const juce::uint8* bytes)
    {
        handleIncomingMidiEvent (juce::MidiMessageMetadata (bytes, 3, 0), 0);
        handledAny = true;
    });

    // Events are in time order: those before the block count at sample 0,
    // those at or after its end are not handled.
    bool keyboardChanged = false;
    for (const auto event : midiMessages)
    {
        if (event.samplePosition >= numSamples)
            break;
        keyboardChanged = keyboardHandOver.noteIncoming (event.data, event.numBytes) || keyboardChanged;
        handleIncomingMidiEvent (event, juce::jmax (0, event.samplePosition));
        handledAny = true;
    }

    // The keyboard's display needs the message thread only while an editor
    // shows it; one that opens later catches up (editorOpened).
    return (keyboardChanged && keyboardShown.load (std::memory_order_relaxed)) || (handledAny && hasMidiInputPending());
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
        midiWork.pushController (number, value, workEpoch);
        return;
    }

    const bool noteOn = status == 0x90 && value > 0;
    const bool noteOff = status == 0x80 || (status == 0x90 && value == 0);

    if (noteOn)
    {
        if (stepRecordEnabled)
        {
            midiWork.pushNote (MidiWorkQueue::Kind::stepRecordNote, number, workEpoch);
            return;
        }
        if (keyControlEnabled)
            midiWork.pushNote (MidiWorkQueue::Kind::keyControlNote, number, workEpoch);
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
    if (timerID == initialLoadTimerId)
    {
        juce::MultiTimer::stopTimer (initialLoadTimerId);
        initialLoadPending = false;
    }
}

void OrvantaAudioProcessor::wakeMessageThread()
{
    if (wakeUp != nullptr)
        wakeUp->wake();
}

void OrvantaAudioProcessor::runPendingMessageThreadWork()
{
    keyboardHandOver.updateKeyboard();
    applyPendingMidiInput();
    runMessageThreadWork();
    flushDisplayUpdate();
}

void OrvantaAudioProcessor::applyPendingMidiInput()
{
    const int learned = learnedControllerPending.exchange (-1);
    if (learned >= 0)
        learnCC (learned);

    // Learned controllers and key control play the parameters; they are not
    // edits, so they leave no undo record. Step recording is editing: the
    // notes of one batch are one undo step.
    bool recordingStep = false;

    midiWork.drain ([this, &recordingStep] (const MidiWorkQueue::Event& event)
    {
        // Work that arrived before a restore is cut off by it; each write
        // of the rest lands only while no restore has begun meanwhile.
        const WorkOfEpoch work (*this, event.epoch);
        if (! work.isCurrent())
            return;

        switch (event.kind)
        {
            case MidiWorkQueue::Kind::keyControlNote:
            {
                const auto& entry = midiKeyTable[event.number];
                if (entry.parameterIndex >= 0)
                    setParameterNormalisedUnrecorded (entry.parameterIndex, entry.normalisedValue);
                break;
            }
            case MidiWorkQueue::Kind::stepRecordNote:
                if (! std::exchange (recordingStep, true))
                    beginNewTransaction();
                recordStepNote (event.number);
                break;
            case MidiWorkQueue::Kind::controller:
            {
                const auto id = findParameterForController (getCurrentEngine(), event.number);
                if (const int index = id.isEmpty() ? -1 : getParameterTable().indexOf (id); index >= 0)
                    setParameterNormalisedUnrecorded (index, static_cast<float> (event.value) / 127.0f);
                break;
            }
        }
    });

    if (recordingStep)
        beginNewTransaction();
}

bool OrvantaAudioProcessor::hasMidiInputPending() const noexcept
{
    return ! midiWork.isEmpty() || learnedControllerPending.load() >= 0;
}

void OrvantaAudioProcessor::announceParametersToHost()
{
    hostListeners.processorChanged (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

void OrvantaAudioProcessor::routeToEngine (int index, float realValue)
{
    if (engine != nullptr)
        engine->parameterChanged (engineRoutes[static_cast<size_t> (index)], realValue);
}

void OrvantaAudioProcessor::writeEngineSnapshotValue (int snapshot, int index, float realValue)
{
    if (engine != nullptr)
        engine->setSnapshotValue (snapshot, engineRoutes[static_cast<size_t> (index)], realValue);
}

void OrvantaAudioProcessor::parameterValueChanged (int index, float newValue)
{
    using PT = ParameterTable;
    const int intValue = static_cast<int> (newValue);
    const bool on = newValue > 0.0f;

    switch (index)
    {
        // Root, scale, root transpose, custom scale and Dark knob range feed
        // the editor's display values.
        case PT::globalRootIndex:
        case PT::globalScaleIndex:
        case PT::rootTransposeOnIndex:
        case PT::customScaleOnIndex:
        case PT::darkKnobRangeIndex:
            handleDisplayParameterChange (index, newValue);
            return;
        case PT::patternSnapshotIndex:  onSnapshotChanged (intValue); return;
        case PT::seqTypeIndex:          currentEngine = intValue; return;
        case PT::darkRestartIndex:
        case PT::darkResyncIndex:
        case PT::m5816RestartIndex:
        case PT::m5816ResyncIndex:
        case PT::step16RestartIndex:
        case PT::step16ResyncIndex:
            // Momentary buttons.
            if (on)
                resetMomentaryParameter (index);
            return;
        case PT::midiInputIndex:        keyControlEnabled = on; return;
        case PT::midiLearnIndex:        learnModeEnabled = on; return;
        case PT::midiStepRecIndex:      stepRecordEnabled = on; return;
        case PT::midiOutChannelLockIndex: midiChannelLocked = on; return;
        case PT::scaleLockIndex:        scaleLocked = on; return;
        default: break;
    }

    if (index >= PT::customScaleButtonFirst && index <= PT::customScaleButtonLast)
        handleDisplayParameterChange (index, newValue);
    else if (PT::stepRecBlock.contains (index) && on)
        setPosition (index - PT::stepRecBlock.first);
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
    wymPrepareNativeWindows();
    wym::x11frames::install();
    return new OrvantaAudioProcessorEditor (*this);
}

void OrvantaAudioProcessor::editorOpened()
{
    WymMessageThread::markMessageThread(); // editors are made on the message thread
    if (openEditors++ == 0)
    {
        engine->setDisplayActive (true);
        keyboardShown = true;
        keyboardHandOver.updateKeyboard();
    }
}

void OrvantaAudioProcessor::editorClosed()
{
    if (openEditors > 0 && --openEditors == 0)
    {
        engine->setDisplayActive (false);
        keyboardShown = false;
    }
}

// Called by the framework's plug-in client to create the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvantaAudioProcessor();
}
