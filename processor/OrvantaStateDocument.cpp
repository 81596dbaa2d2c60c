// The state document of OrvantaAudioProcessor: what the host stores in its
// project and what a preset file holds.
//
//   <ORVANTA pluginVersion="1.299999952316284" presetName="..."
//            seqtype="0.0" acid_pitch_step1="0.0" ... (594 parameters, index order)>
//     <snapshot_acid> <snap1 .../> ... <snap12 .../> </snapshot_acid>
//     ... dark, m5816, step16, hexa (engine order)
//   </ORVANTA>
//
// Threads. The value-tree state, its undo manager, the snapshot trees and
// presetNameValue belong to the message thread, so the state is restored and
// written there:
//  - setStateInformation on the message thread (or with the message manager
//    locked) restores at once.
//  - On any other thread the decoded document is handed to the message
//    thread and the call waits up to stateHandOverWaitMs for it to be
//    applied. A host may call from a worker while its message thread waits
//    for that worker, so the wait is bounded: when the time is up the call
//    returns and the document is applied as soon as the message thread is
//    free. Until then getStateInformation returns that document, so the host
//    reads back what it gave. A later restore supersedes one still waiting.
//  - getStateInformation off the message thread likewise has the chunk
//    written on the message thread; if that thread does not answer in time
//    it writes the chunk itself from what is safe to read anywhere: the
//    parameters, the snapshot trees under their lock (without writing to
//    them) and a copy of the preset name.
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymStateChunk.h"

namespace
{
const juce::Identifier stateTag ("ORVANTA");
const juce::Identifier pluginVersionAttribute ("pluginVersion");
const juce::Identifier presetNameAttribute ("presetName");

bool isScaleLockedParameter (int index) noexcept
{
    // "global_root", "global_scale", "roottransp_onoff", "customscale_onoff",
    // "scalelock" and the twelve custom-scale buttons.
    return index == ParameterTable::globalRootIndex || index == ParameterTable::globalScaleIndex
        || (index >= ParameterTable::rootTransposeOnIndex && index <= ParameterTable::customScaleButtonLast);
}

float pluginVersionNumber()
{
   #ifdef JucePlugin_VersionString
    const juce::String version (JucePlugin_VersionString);
   #else
    const juce::String version ("1.3.4");
   #endif
    // Read as a decimal number, which stops at the second point: 1.3.
    return version.getFloatValue();
}
} // namespace

OrvantaAudioProcessor::PresetNameFollower::PresetNameFollower (OrvantaAudioProcessor& o) : owner (o)
{
    owner.presetNameValue.addListener (this);
}

OrvantaAudioProcessor::PresetNameFollower::~PresetNameFollower()
{
    owner.presetNameValue.removeListener (this);
}

void OrvantaAudioProcessor::PresetNameFollower::valueChanged (juce::Value& value)
{
    const std::lock_guard<std::mutex> lock (owner.stateMutex);
    owner.presetNameCopy = value.toString();
}

void OrvantaAudioProcessor::followPresetName()
{
    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        presetNameCopy = presetNameValue.toString();
    }
    presetNameFollower = std::make_unique<PresetNameFollower> (*this);
}

void OrvantaAudioProcessor::restorePresetName (const juce::String& name)
{
    PluginSettingState::setPresetName (name);
    const std::lock_guard<std::mutex> lock (stateMutex);
    presetNameCopy = name;
}

bool OrvantaAudioProcessor::isStateDocument (const juce::XmlElement* document)
{
    return document != nullptr && document->getTagName().equalsIgnoreCase (stateTag.toString());
}

void OrvantaAudioProcessor::writeEngineSnapshotValue (int engineIndex, int snapshot, int index, float realValue)
{
    if (engine != nullptr)
        engine->setSnapshotValue (engineIndex, snapshot, parameterIds.getReference (index), realValue);
}

//==============================================================================
void OrvantaAudioProcessor::writeState (juce::XmlElement& document, bool messageThread)
{
    document.setAttribute (pluginVersionAttribute, static_cast<double> (pluginVersionNumber()));

    if (messageThread)
    {
        document.setAttribute (presetNameAttribute, presetNameValue.toString());
    }
    else
    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        document.setAttribute (presetNameAttribute, presetNameCopy);
    }

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        document.setAttribute (parameterIdentifier (i), static_cast<double> (getParameterNormalised (i)));

    // On the message thread the live values are also stored into the trees;
    // elsewhere they only go into the XML.
    if (messageThread)
        storeLiveValuesIntoCurrentSnapshot();

    for (int e = 0; e < numEngines; ++e)
        if (auto tree = snapshotTreeToXml (e))
            document.addChildElement (tree.release());
}

void OrvantaAudioProcessor::writeStateToXml (juce::XmlElement& document)
{
    jassert (WymMessageThreadHandOver::isMessageThreadContext());
    applyPendingSnapshotSwitch();
    writeState (document, true);
}

juce::XmlElement OrvantaAudioProcessor::createStateXml()
{
    juce::XmlElement document (stateTag);
    writeStateToXml (document);
    return document;
}

void OrvantaAudioProcessor::writeStateChunk (juce::MemoryBlock& destination, bool messageThread)
{
    juce::XmlElement document (stateTag);
    if (messageThread)
        writeStateToXml (document);
    else
        writeState (document, false);
    WymStateChunk::write (document, destination);
}

void OrvantaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        if (handedOverRestore != nullptr)
        {
            WymStateChunk::write (*handedOverRestore, destData);
            return;
        }
    }

    if (WymMessageThreadHandOver::isMessageThreadContext())
    {
        writeStateChunk (destData, true);
        return;
    }

    juce::MemoryBlock written;
    if (stateHandOver.callAndWait ([this, &written] { writeStateChunk (written, true); },
                                   stateHandOverWaitMs, WymMessageThreadHandOver::WhenLate::drop))
    {
        destData = std::move (written);
        return;
    }

    writeStateChunk (destData, false);
}

//==============================================================================
void OrvantaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::shared_ptr<const juce::XmlElement> document (WymStateChunk::read (data, sizeInBytes));

    if (! isStateDocument (document.get()))
        return;

    if (WymMessageThreadHandOver::isMessageThreadContext())
    {
        restoreStateFromXml (document.get());
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        handedOverRestore = document;
    }

    stateHandOver.callAndWait ([this, document] { applyHandedOverRestore (document); },
                               stateHandOverWaitMs, WymMessageThreadHandOver::WhenLate::runLater);
}

void OrvantaAudioProcessor::applyHandedOverRestore (const std::shared_ptr<const juce::XmlElement>& document)
{
    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        // Superseded by a later restore.
        if (handedOverRestore != document)
            return;
    }

    restoreStateFromXml (document.get());
}

bool OrvantaAudioProcessor::restoreStateFromXml (const juce::XmlElement* document)
{
    jassert (WymMessageThreadHandOver::isMessageThreadContext());

    if (! isStateDocument (document))
        return false;

    // Everything is read and sanitised first: a value that is not a finite
    // number counts as missing (the parameter's default), every value is
    // clamped to 0..1 before the parameter snaps it to its interval.
    juce::NamedValueSet attributes;
    attributes.setFromXmlAttributes (*document);

    std::array<float, ParameterTable::numParameters> values {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        double v = 0.0;
        const auto* stored = attributes.getVarPointer (parameterIdentifier (i));
        if (stored == nullptr || ! parseStoredNumber (*stored, v))
            v = getParameterTable().getParameterDefault (i) / rangeEnds[static_cast<size_t> (i)];
        values[static_cast<size_t> (i)] = static_cast<float> (juce::jlimit (0.0, 1.0, v));
    }

    applyPendingSnapshotSwitch();
    {
        const std::lock_guard<std::mutex> lock (stateMutex);
        handedOverRestore.reset();
    }

    // The restore is one undo step of its own: what came before stays in the
    // user's step, and undo brings back the parameters and every snapshot.
    beginNewTransaction();
    auto before = captureFullState();
    const UnrecordedChanges unrecorded (*this);

    stateRestoreRunning = true;

    restorePresetName (document->getStringAttribute (presetNameAttribute));
    restoreSnapshotTrees (*document);

    // Both locks guard against the document as they stood before it: the
    // MIDI channel lock keeps "midiout_ch", the scale lock keeps root, scale
    // and the custom scale (a lock the document itself switches on does not
    // cut the restore in half). Within the initial-load window the
    // document's scale lock is taken whatever the lock says.
    const bool channelLockedBefore = midiChannelLocked.load();
    const bool scaleLockedBefore = scaleLocked.load();
    const bool initialLoad = initialLoadPending.load();

    // In index order, through the value-tree state like an edit.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto v = values[static_cast<size_t> (i)];

        if (i == ParameterTable::midiOutChannelIndex)
        {
            if (! channelLockedBefore)
                setParameterNormalised (i, v);
        }
        else if (isScaleLockedParameter (i))
        {
            if (! scaleLockedBefore || (i == ParameterTable::scaleLockIndex && initialLoad))
                setParameterNormalised (i, v);
        }
        else
        {
            setParameterNormalised (i, v);
        }
    }

    stateRestoreRunning = false;
    initialLoadPending = false;

    // The parameters of the engine blocks went into the engine's record of
    // the snapshot that was current before the restore. Put the live values
    // into the current snapshot of every tree, then give the engine all
    // sixty snapshots as the trees hold them.
    storeLiveValuesIntoCurrentSnapshot();
    sendSnapshotTreesToEngine();
    storeParamsToCurrentSnapshot();

    recordFullStateStep (std::move (before), captureFullState());
    return true;
}

void OrvantaAudioProcessor::storeParamsToCurrentSnapshot()
{
    sendLiveValuesToEngine();
}
