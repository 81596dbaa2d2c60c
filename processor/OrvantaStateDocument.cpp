// The state document of OrvantaAudioProcessor: what the host stores in its
// project and what a preset file holds.
//
//   <ORVANTA pluginVersion="1.299999952316284" presetName="..."
//            seqtype="0.0" acid_pitch_step1="0.0" ... (594 parameters, index order)>
//     <snapshot_acid> <snap1 .../> ... <snap12 .../> </snapshot_acid>
//     ... dark, m5816, step16, hexa (engine order)
//   </ORVANTA>
//
// Threads. Every operation runs on the thread that calls it and never waits
// for the message thread: a document is written from a consistent picture of
// the parameters and snapshots (WymParamBase::captureFullState), and a
// restore is in place when setStateInformation returns. Only the editor's
// view and the undo step of a restore made on a host thread follow later, on
// the message thread.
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

bool OrvantaAudioProcessor::isStateDocument (const juce::XmlElement* document)
{
    return document != nullptr && document->getTagName().equalsIgnoreCase (stateTag.toString());
}

//==============================================================================
void OrvantaAudioProcessor::writeDocument (const FullState& state, juce::XmlElement& document)
{
    document.setAttribute (pluginVersionAttribute, static_cast<double> (pluginVersionNumber()));
    document.setAttribute (presetNameAttribute, getPresetName());

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        document.setAttribute (parameterIdentifier (i), static_cast<double> (state.values[static_cast<size_t> (i)]));

    juce::Array<juce::Identifier> ids;
    ids.ensureStorageAllocated (ParameterTable::numParameters);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        ids.add (parameterIdentifier (i));

    for (int e = 0; e < numEngines; ++e)
        document.addChildElement (snapshotElementFor (e, state.snapshots, ids).release());
}

void OrvantaAudioProcessor::writeStateToXml (juce::XmlElement& document)
{
    auto state = std::make_unique<FullState>();
    captureFullState (*state);
    writeDocument (*state, document);
}

juce::XmlElement OrvantaAudioProcessor::createStateXml()
{
    juce::XmlElement document (stateTag);
    writeStateToXml (document);
    return document;
}

void OrvantaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement document (stateTag);
    writeStateToXml (document);
    WymStateChunk::write (document, destData);
}

//==============================================================================
void OrvantaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = WymStateChunk::read (data, sizeInBytes);

    if (isStateDocument (document.get()))
        restoreStateFromXml (document.get());
}

bool OrvantaAudioProcessor::restoreStateFromXml (const juce::XmlElement* document)
{
    if (! isStateDocument (document))
        return false;

    auto before = std::make_shared<FullState>();
    captureFullState (*before);

    // Everything is read and sanitised first: a value that is not a finite
    // number counts as missing (the parameter's default), every value is
    // clamped to 0..1 before the parameter snaps it to its interval; an
    // engine without its element keeps its snapshots.
    auto target = std::make_shared<FullState> (*before);
    {
        juce::NamedValueSet attributes;
        attributes.setFromXmlAttributes (*document);

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            double v = 0.0;
            const auto* stored = attributes.getVarPointer (parameterIdentifier (i));
            if (stored == nullptr || ! parseStoredNumber (*stored, v))
                v = getParameterTable().getParameterDefault (i) / rangeEnds[static_cast<size_t> (i)];
            target->values[static_cast<size_t> (i)] = static_cast<float> (juce::jlimit (0.0, 1.0, v));
        }

        readSnapshotsFromDocument (*document, target->snapshots);
    }

    setPresetName (document->getStringAttribute (presetNameAttribute));

    // In index order, like an edit; the locks decide per parameter.
    applyFullState (*target, true);

    // The restore is one undo step of its own: what came before stays in the
    // user's step, and undo brings back the parameters and every snapshot.
    auto after = std::make_shared<FullState>();
    captureFullState (*after);
    recordFullStateStep (std::move (before), std::move (after));
    return true;
}

void OrvantaAudioProcessor::restoreStarting()
{
    // Both locks guard against the document as they stood before it: the
    // MIDI channel lock keeps "midiout_ch", the scale lock keeps root, scale
    // and the custom scale (a lock the document itself switches on does not
    // cut the restore in half). Within the initial-load window the
    // document's scale lock is taken whatever the lock says.
    channelLockedBeforeRestore = midiChannelLocked.load();
    scaleLockedBeforeRestore = scaleLocked.load();
    initialLoadBeforeRestore = initialLoadPending.load();
}

bool OrvantaAudioProcessor::shouldApplyRestoredParameter (int index)
{
    if (index == ParameterTable::midiOutChannelIndex)
        return ! channelLockedBeforeRestore;

    if (isScaleLockedParameter (index))
        return ! scaleLockedBeforeRestore || (index == ParameterTable::scaleLockIndex && initialLoadBeforeRestore);

    return true;
}

void OrvantaAudioProcessor::restoreFinished()
{
    initialLoadPending = false;
}

void OrvantaAudioProcessor::storeParamsToCurrentSnapshot()
{
    const int e = getCurrentEngine();
    const int snapshot = currentSnapshot.load();

    if (! juce::isPositiveAndBelow (e, numEngines) || ! juce::isPositiveAndBelow (snapshot, numSnapshots))
        return;

    const auto& block = engineBlocks[static_cast<size_t> (e)];
    for (int i = block.first; i < block.first + block.count; ++i)
        writeEngineSnapshotValue (snapshot, i, realValueFor (i, getParameterNormalised (i)));
}
