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
#include "processor/WymXmlReader.h"
#include "processor/WymXmlWriter.h"

#include <cstring>
#include <string>

namespace
{
const juce::Identifier stateTag ("ORVANTA");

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

// A number of the document as WymXmlWriter::appendNumber writes it, from a
// small per-thread cache: a document holds few distinct values (defaults,
// grid steps) and printing one costs far more than finding it again.
void appendDocumentNumber (std::string& out, float value)
{
    struct Entry
    {
        std::uint32_t bits = 0;
        std::uint8_t length = 0; // 0: empty
        char text[27] {};
    };
    static constexpr size_t numEntries = 1024;
    thread_local std::array<Entry, numEntries> cache;

    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    auto& entry = cache[(bits ^ (bits >> 13) ^ (bits >> 23)) & (numEntries - 1)];

    if (entry.length == 0 || entry.bits != bits)
    {
        const auto before = out.size();
        WymXmlWriter::appendNumber (out, static_cast<double> (value));
        const auto length = out.size() - before;
        if (length < sizeof (entry.text))
        {
            entry.bits = bits;
            entry.length = static_cast<std::uint8_t> (length);
            std::memcpy (entry.text, out.data() + before, length);
        }
        return;
    }

    out.append (entry.text, entry.length);
}

bool equalsIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (static_cast<unsigned char> (a[k])))
            != juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (static_cast<unsigned char> (b[k]))))
            return false;
    return true;
}

// The snapshot a child element of an engine stands for: "snap" and its
// number 1..12 (any case), as 0..11; -1 for any other name.
int snapshotOfTag (std::string_view tag) noexcept
{
    for (int s = 0; s < WymPatternSnapshotHandler::numSnapshots; ++s)
    {
        const auto name = "snap" + std::to_string (s + 1);
        if (equalsIgnoringCase (tag, name))
            return s;
    }
    return -1;
}
} // namespace

// What a state document holds, gathered while it is read: the parameters
// (and which of them it names), the preset name and, for each engine whose
// element it has (by position), every snapshot of that engine (a missing
// snapk element or value reads as 0). Values stay as written (read as
// numbers); the restore clamps and snaps them.
struct OrvantaAudioProcessor::DocumentContent final : public WymXmlReader::Handler
{
    explicit DocumentContent (const ParameterTable& t) : table (t) {}

    void startElement (std::string_view tag) override
    {
        ++depth;

        if (depth == 1)
        {
            isState = equalsIgnoringCase (tag, "ORVANTA");
        }
        else if (depth == 2)
        {
            engine = engineElements < numEngines ? engineElements : -1;
            ++engineElements;
            if (engine >= 0)
            {
                enginePresent[static_cast<size_t> (engine)] = true;
                const auto& block = engineBlocks[static_cast<size_t> (engine)];
                for (int s = 0; s < numSnapshots; ++s)
                    for (int i = block.first; i < block.first + block.count; ++i)
                        snapshots.at (s, slotOf (i)) = 0.0f;
            }
        }
        else if (depth == 3)
        {
            snapshot = -1;
            if (engine >= 0)
                if (const int s = snapshotOfTag (tag); s >= 0 && ! snapSeen[static_cast<size_t> (engine)][static_cast<size_t> (s)])
                {
                    snapSeen[static_cast<size_t> (engine)][static_cast<size_t> (s)] = true;
                    snapshot = s;
                }
        }
    }

    void attribute (std::string_view name, std::string_view value) override
    {
        if (! isState)
            return;

        if (depth == 1)
        {
            if (name == "presetName")
            {
                presetName = juce::String::fromUTF8 (value.data(), static_cast<int> (value.size()));
                return;
            }
            if (const int index = table.indexOf (name); index >= 0)
                if (const auto number = WymXmlReader::readNumber (value))
                {
                    values[static_cast<size_t> (index)] = *number;
                    named[static_cast<size_t> (index)] = true;
                }
        }
        else if (depth == 3 && snapshot >= 0)
        {
            if (const int index = table.indexOf (name); index >= 0 && engineOfParameter (index) == engine)
                if (const auto number = WymXmlReader::readNumber (value))
                    snapshots.at (snapshot, slotOf (index)) = static_cast<float> (juce::jlimit (0.0, 1.0, *number));
        }
    }

    void endElement() override
    {
        if (depth == 2)
            engine = -1;
        else if (depth == 3)
            snapshot = -1;
        --depth;
    }

    const ParameterTable& table;
    bool isState = false;
    juce::String presetName;
    std::array<double, ParameterTable::numParameters> values {};
    std::array<bool, ParameterTable::numParameters> named {};
    std::array<bool, numEngines> enginePresent {};
    SnapshotImage snapshots;

private:
    int depth = 0, engineElements = 0, engine = -1, snapshot = -1;
    std::array<std::array<bool, numSnapshots>, numEngines> snapSeen {};
};


bool OrvantaAudioProcessor::isStateDocument (const juce::XmlElement* document)
{
    return document != nullptr && document->getTagName().equalsIgnoreCase (stateTag.toString());
}

//==============================================================================
std::string OrvantaAudioProcessor::documentText (const FullState& state)
{
    // The framework's single-line layout: the declaration, a space, the root
    // with its attributes, and the children without any space between.
    std::string out;
    out.reserve (160 * 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ORVANTA pluginVersion=\"";
    WymXmlWriter::appendNumber (out, static_cast<double> (pluginVersionNumber()));
    out += "\" presetName=\"";
    WymXmlWriter::appendAttributeValue (out, getPresetName());
    out += '"';

    const auto appendAttribute = [&out, this] (int index, float value)
    {
        const auto& id = parameterIds.getReference (index);
        out += ' ';
        out.append (id.toRawUTF8(), id.getNumBytesAsUTF8());
        out += "=\"";
        appendDocumentNumber (out, value);
        out += '"';
    };

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        appendAttribute (i, state.values[static_cast<size_t> (i)]);
    out += '>';

    for (const auto& block : engineBlocks)
    {
        out += '<';
        out += block.treeType;
        out += '>';
        for (int s = 0; s < numSnapshots; ++s)
        {
            out += "<snap";
            out += std::to_string (s + 1);
            for (int i = block.first; i < block.first + block.count; ++i)
                appendAttribute (i, state.snapshots.at (s, slotOf (i)));
            out += "/>";
        }
        out += "</";
        out += block.treeType;
        out += '>';
    }

    out += "</ORVANTA>";
    return out;
}

void OrvantaAudioProcessor::writeStateToXml (juce::XmlElement& document)
{
    auto state = std::make_unique<FullState>();
    captureFullState (*state);

    // The document is defined once, by its text.
    const auto text = documentText (*state);
    auto written = WymXmlReader::read (text.data(), text.size());
    jassert (written != nullptr);
    if (written == nullptr)
        return;

    for (int k = 0; k < written->getNumAttributes(); ++k)
        document.setAttribute (written->getAttributeName (k), written->getAttributeValue (k));
    while (auto* child = written->getFirstChildElement())
    {
        written->removeChildElement (child, false);
        document.addChildElement (child);
    }
}

juce::XmlElement OrvantaAudioProcessor::createStateXml()
{
    juce::XmlElement document (stateTag);
    writeStateToXml (document);
    return document;
}

void OrvantaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = std::make_unique<FullState>();
    captureFullState (*state);
    WymStateChunk::writeText (documentText (*state), destData);
}

//==============================================================================
void OrvantaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto text = WymStateChunk::textOf (data, sizeInBytes);
    if (! text.empty())
        restoreStateFromText (text);
}

bool OrvantaAudioProcessor::restoreStateFromXml (const juce::XmlElement* document)
{
    if (! isStateDocument (document))
        return false;

    // Read as the host's chunk is read: one way of taking a document in.
    const auto text = WymXmlWriter::toText (*document, juce::XmlElement::TextFormat().singleLine());
    return restoreStateFromText (text);
}

bool OrvantaAudioProcessor::restoreStateFromText (std::string_view text)
{
    auto content = std::make_unique<DocumentContent> (getParameterTable());
    if (! WymXmlReader::read (text.data(), text.size(), *content) || ! content->isState)
        return false;

    // A restore that cannot have the state to itself (another restore held
    // up beyond the wait limit) changes nothing.
    auto before = std::make_shared<FullState>();
    if (! captureFullState (*before))
        return false;

    // A value that is not a finite number counts as missing (the
    // parameter's default); every value is clamped to 0..1 before the
    // parameter snaps it to its interval; an engine without its element
    // keeps its snapshots.
    auto target = std::make_shared<FullState> (*before);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto v = content->named[static_cast<size_t> (i)] ? content->values[static_cast<size_t> (i)]
                                                               : getParameterTable().getParameterDefault (i) / rangeEnds[static_cast<size_t> (i)];
        target->values[static_cast<size_t> (i)] = static_cast<float> (juce::jlimit (0.0, 1.0, v));
    }

    for (int slot = 0; slot < numSnapshotParameters; ++slot)
    {
        const int i = indexOfSlot (slot);
        if (content->enginePresent[static_cast<size_t> (engineOfParameter (i))])
            for (int s = 0; s < numSnapshots; ++s)
                target->snapshots.at (s, slot) = canonicalNormalised (i, content->snapshots.at (s, slot));
    }

    setPresetName (content->presetName);

    // In index order, like an edit; the locks decide per parameter.
    if (! applyFullState (*target, true))
        return false;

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
