#include "host/VstTestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

namespace orvanta::host
{
namespace
{
std::atomic<int> instanceCount { 0 };

// The host whose VSTPluginMain call is in progress: the plug-in calls back
// before the host has had a chance to mark the AEffect as its own.
std::atomic<VstTestHost*> hostBeingCreated { nullptr };
std::mutex creationMutex;

thread_local bool insideProcessCall = false;

// 64 bytes of system exclusive data per queued event.
constexpr std::size_t sysexStorageSize = 64u * static_cast<std::size_t> (VstTestHost::maxInputEvents);

void copyText (void* destination, const char* text, std::size_t capacity)
{
    auto* d = static_cast<char*> (destination);
    std::strncpy (d, text, capacity - 1);
    d[capacity - 1] = '\0';
}
} // namespace

//==============================================================================
VstLibrary::EntryPoint VstLibrary::entryPoint (const std::string& path, std::string& error)
{
    static std::mutex mutex;
    static std::map<std::string, void*> handles;

    const std::lock_guard<std::mutex> lock (mutex);

    void*& handle = handles[path];
    if (handle == nullptr)
    {
        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr)
        {
            const char* message = dlerror();
            error = "dlopen failed: " + std::string (message != nullptr ? message : "unknown error");
            return nullptr;
        }
    }

    auto* symbol = dlsym (handle, "VSTPluginMain");
    if (symbol == nullptr)
    {
        error = "the library exports no VSTPluginMain";
        return nullptr;
    }

    EntryPoint entry = nullptr;
    static_assert (sizeof (entry) == sizeof (symbol), "function and object pointers differ in size");
    std::memcpy (&entry, &symbol, sizeof (entry));
    return entry;
}

//==============================================================================
VstTestHost::VstTestHost (const std::string& pluginPath)
{
    output.reserve (maxOutputEvents);

    inputEventList.assign (sizeof (VstEvents) + sizeof (VstEvent*) * static_cast<std::size_t> (maxInputEvents), 0);
    inputMidiEvents.resize (static_cast<std::size_t> (maxInputEvents));
    inputSysexEvents.resize (static_cast<std::size_t> (maxInputEvents));
    inputSysexData.assign (sysexStorageSize, '\0');

   #ifdef ORVANTA_PLUGIN_PATH
    const std::string path = pluginPath.empty() ? std::string (ORVANTA_PLUGIN_PATH) : pluginPath;
   #else
    const std::string path = pluginPath;
   #endif

    auto entry = VstLibrary::entryPoint (path, error);
    if (entry == nullptr)
        return;

    {
        const std::lock_guard<std::mutex> lock (creationMutex);
        hostBeingCreated = this;
        effect = entry (&VstTestHost::hostCallback);
        hostBeingCreated = nullptr;
    }

    if (effect == nullptr)
    {
        error = "VSTPluginMain returned no effect";
        return;
    }
    if (effect->magic != kEffectMagic)
    {
        error = "the effect has the wrong magic number";
        effect = nullptr;
        return;
    }

    effect->resvd1 = reinterpret_cast<VstIntPtr> (this);
    ++instanceCount;

    const auto channels = static_cast<std::size_t> (std::max (2, std::max (effect->numInputs, effect->numOutputs)));
    inputStorage.assign (channels * maxBlockSize, 0.0f);
    outputStorage.assign (channels * maxBlockSize, 0.0f);
    for (std::size_t c = 0; c < inputs.size(); ++c)
    {
        inputs[c] = inputStorage.data() + c * maxBlockSize;
        outputs[c] = outputStorage.data() + c * maxBlockSize;
    }

    dispatch (effOpen);
}

VstTestHost::~VstTestHost()
{
    if (effect == nullptr)
        return;

    if (resumed)
        suspend();

    dispatch (effClose);
    effect = nullptr;
    --instanceCount;
}

int VstTestHost::openInstances() { return instanceCount.load(); }

//==============================================================================
VstIntPtr VstTestHost::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string VstTestHost::getString (int opcode, int index, std::size_t bufferSize)
{
    std::vector<char> buffer (bufferSize + 1, '\0');
    dispatch (opcode, index, 0, buffer.data(), 0.0f);
    buffer.back() = '\0';
    return std::string (buffer.data());
}

VstIntPtr VstTestHost::canDo (const char* capability)
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (capability), 0.0f);
}

void VstTestHost::prepare (double newSampleRate, int newBlockSize)
{
    if (resumed)
        suspend();

    sampleRate = newSampleRate;
    blockSize = std::min (newBlockSize, static_cast<int> (maxBlockSize));
    dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    resume();
}

void VstTestHost::resume()
{
    dispatch (effMainsChanged, 0, 1);
    resumed = true;
}

void VstTestHost::suspend()
{
    dispatch (effMainsChanged, 0, 0);
    resumed = false;
}

//==============================================================================
bool VstTestHost::queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    const std::uint8_t data[3] = { b0, b1, b2 };
    return queueRawMidi (deltaFrames, data, 3);
}

bool VstTestHost::queueRawMidi (int deltaFrames, const std::uint8_t* data, int size)
{
    if (numQueuedEvents >= maxInputEvents || size <= 0)
        return false;

    auto* list = reinterpret_cast<VstEvents*> (inputEventList.data());
    const auto slot = static_cast<std::size_t> (numQueuedEvents);

    if (size <= 4)
    {
        auto& e = inputMidiEvents[slot];
        e = VstMidiEvent {};
        e.type = kVstMidiType;
        e.byteSize = sizeof (VstMidiEvent);
        e.deltaFrames = deltaFrames;
        std::memcpy (e.midiData, data, static_cast<std::size_t> (size));
        list->events[slot] = reinterpret_cast<VstEvent*> (&e);
    }
    else
    {
        // System exclusive data lives in one preallocated buffer, one slice
        // per event, so queueing never allocates.
        const std::size_t sliceSize = sysexStorageSize / static_cast<std::size_t> (maxInputEvents);
        if (static_cast<std::size_t> (size) > sliceSize)
            return false;
        char* slice = inputSysexData.data() + slot * sliceSize;
        std::memcpy (slice, data, static_cast<std::size_t> (size));

        auto& e = inputSysexEvents[slot];
        e = VstMidiSysexEvent {};
        e.type = kVstSysExType;
        e.byteSize = sizeof (VstMidiSysexEvent);
        e.deltaFrames = deltaFrames;
        e.dumpBytes = size;
        e.sysexDump = slice;
        list->events[slot] = reinterpret_cast<VstEvent*> (&e);
    }

    ++numQueuedEvents;
    return true;
}

const std::vector<HostMidiEvent>& VstTestHost::process (int numSamples)
{
    numSamples = std::clamp (numSamples, 0, static_cast<int> (maxBlockSize));
    output.clear();
    currentBlockSize = numSamples;

    insideProcessCall = true;

    if (numQueuedEvents > 0)
    {
        auto* list = reinterpret_cast<VstEvents*> (inputEventList.data());
        list->numEvents = numQueuedEvents;
        dispatch (effProcessEvents, 0, 0, list, 0.0f);
        numQueuedEvents = 0;
    }

    for (std::size_t c = 0; c < inputs.size(); ++c)
        std::fill (outputs[c], outputs[c] + numSamples, 0.0f);

    effect->processReplacing (effect, inputs.data(), outputs.data(), numSamples);

    insideProcessCall = false;

    if (transport.playing && transport.advanceAfterBlock)
    {
        transport.samplePosition += numSamples;
        if (transport.tempo > 0.0 && sampleRate > 0.0)
            transport.ppqPosition += numSamples / sampleRate * transport.tempo / 60.0;

        if (transport.looping && transport.loopEndPpq > transport.loopStartPpq
            && transport.ppqPosition >= transport.loopEndPpq)
        {
            const double loopLength = transport.loopEndPpq - transport.loopStartPpq;
            transport.ppqPosition = transport.loopStartPpq + std::fmod (transport.ppqPosition - transport.loopStartPpq, loopLength);
        }
    }

    return output;
}

void VstTestHost::processSamples (long numSamples, std::vector<HostMidiEvent>* collected)
{
    long done = 0;
    while (done < numSamples)
    {
        const auto& events = process (blockSize);
        if (collected != nullptr)
            for (auto e : events)
            {
                e.deltaFrames += static_cast<int> (done);
                collected->push_back (e);
            }
        done += blockSize;
    }
}

//==============================================================================
std::vector<std::uint8_t> VstTestHost::getChunk (bool isPreset)
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, isPreset ? 1 : 0, 0, &data, 0.0f);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return std::vector<std::uint8_t> (bytes, bytes + size);
}

VstIntPtr VstTestHost::setChunk (const std::vector<std::uint8_t>& data, bool isPreset)
{
    return dispatch (effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr> (data.size()),
                     const_cast<std::uint8_t*> (data.data()), 0.0f);
}

void VstTestHost::idle (int times)
{
    for (int i = 0; i < times; ++i)
        dispatch (effEditIdle);
}

VstIntPtr VstTestHost::openEditor (void* parentWindow)
{
    return dispatch (effEditOpen, 0, 0, parentWindow, 0.0f);
}

void VstTestHost::closeEditor()
{
    dispatch (effEditClose);
}

bool VstTestHost::getEditorRect (int& width, int& height)
{
    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect, 0.0f);
    if (rect == nullptr)
        return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

//==============================================================================
VstIntPtr VSTCALLBACK VstTestHost::hostCallback (AEffect* fx, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == audioMasterVersion)
        return 2400;

    VstTestHost* host = nullptr;
    if (fx != nullptr && fx->resvd1 != 0)
        host = reinterpret_cast<VstTestHost*> (fx->resvd1);
    else
        host = hostBeingCreated.load();

    return host != nullptr ? host->handleCallback (opcode, index, value, ptr, opt) : 0;
}

VstIntPtr VstTestHost::handleCallback (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    (void) value;

    switch (opcode)
    {
        case audioMasterAutomate:
            lastAutomatedIndex = index;
            ++automateCalls;
            if (auto* observer = automationObserver.load())
                observer->automated (index, opt);
            return 0;

        case audioMasterUpdateDisplay:
            ++updateDisplayCalls;
            return 1;

        case audioMasterCurrentId:
            return 0;

        case audioMasterWantMidi:
            return 1;

        case audioMasterGetTime:
            ++getTimeCalls;
            if (! transport.hasPlayHead)
                return 0;
            fillTimeInfo();
            return reinterpret_cast<VstIntPtr> (&timeInfo);

        case audioMasterProcessEvents:
            collectOutput (static_cast<const VstEvents*> (ptr));
            return 1;

        case audioMasterTempoAt:
            return static_cast<VstIntPtr> (transport.tempo * 10000.0);

        case audioMasterSizeWindow:
            ++sizeWindowCalls;
            return 1;

        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr> (sampleRate);

        case audioMasterGetBlockSize:
            return blockSize;

        case audioMasterGetCurrentProcessLevel:
            return insideProcessCall ? kVstProcessLevelRealtime : 0;

        case audioMasterGetVendorString:
            copyText (ptr, "Orvanta Tests", kVstMaxVendorStrLen);
            return 1;

        case audioMasterGetProductString:
            copyText (ptr, "VstTestHost", kVstMaxProductStrLen);
            return 1;

        case audioMasterGetVendorVersion:
            return 1;

        case audioMasterCanDo:
        {
            const auto* text = static_cast<const char*> (ptr);
            if (text == nullptr)
                return 0;
            for (const char* yes : { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                     "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow",
                                     "supplyIdle" })
                if (std::strcmp (text, yes) == 0)
                    return 1;
            return 0;
        }

        case audioMasterBeginEdit:
            ++beginEditCalls;
            return 0;

        case audioMasterEndEdit:
            ++endEditCalls;
            return 0;

        default:
            return 0;
    }
}

void VstTestHost::fillTimeInfo()
{
    const auto& t = transport;
    timeInfo = VstTimeInfo {};
    timeInfo.samplePos = t.samplePosition;
    timeInfo.sampleRate = sampleRate;
    timeInfo.nanoSeconds = t.samplePosition / sampleRate * 1.0e9;
    timeInfo.flags = kVstNanosValid;

    if (t.ppqValid)
    {
        timeInfo.ppqPos = t.ppqPosition;
        const double barLength = 4.0 * t.timeSigNumerator / std::max (1, t.timeSigDenominator);
        timeInfo.barStartPos = std::floor (t.ppqPosition / barLength) * barLength;
        timeInfo.flags |= kVstPpqPosValid | kVstBarsValid;
    }
    if (t.tempoValid)
    {
        timeInfo.tempo = t.tempo;
        timeInfo.flags |= kVstTempoValid;
    }
    timeInfo.timeSigNumerator = t.timeSigNumerator;
    timeInfo.timeSigDenominator = t.timeSigDenominator;
    timeInfo.flags |= kVstTimeSigValid;

    if (t.looping)
    {
        timeInfo.cycleStartPos = t.loopStartPpq;
        timeInfo.cycleEndPos = t.loopEndPpq;
        timeInfo.flags |= kVstCyclePosValid | kVstTransportCycleActive;
    }
    if (t.playing)
        timeInfo.flags |= kVstTransportPlaying;
    if (t.recording)
        timeInfo.flags |= kVstTransportRecording;
}

void VstTestHost::collectOutput (const VstEvents* events)
{
    if (events == nullptr)
        return;

    for (int i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* e = events->events[i];
        if (e == nullptr)
            continue;

        if (output.size() >= output.capacity())
        {
            outputOverflow = true;
            return;
        }

        HostMidiEvent out;
        out.deltaFrames = e->deltaFrames;

        if (e->type == kVstMidiType)
        {
            const auto* midi = reinterpret_cast<const VstMidiEvent*> (e);
            out.size = 4;
            std::memcpy (out.bytes.data(), midi->midiData, 4);
        }
        else if (e->type == kVstSysExType)
        {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (e);
            out.sysex = true;
            out.size = static_cast<int> (sysex->dumpBytes);
            const auto n = std::min (out.bytes.size(), static_cast<std::size_t> (std::max<VstIntPtr> (0, sysex->dumpBytes)));
            if (sysex->sysexDump != nullptr)
                std::memcpy (out.bytes.data(), sysex->sysexDump, n);
        }
        else
        {
            continue;
        }

        output.push_back (out);
    }
}

//==============================================================================
std::string describeOutputFaults (const std::vector<HostMidiEvent>& output, int numSamples)
{
    if (numSamples <= 0)
        return {};

    std::ostringstream faults;
    if (output.empty())
        faults << "the block carries no event at all; ";

    int textEvents = 0;
    int previousFrame = 0;
    for (const auto& e : output)
    {
        if (e.deltaFrames < previousFrame)
            faults << "event at " << e.deltaFrames << " comes after one at " << previousFrame << "; ";
        previousFrame = e.deltaFrames;

        if (e.deltaFrames < 0 || e.deltaFrames >= numSamples)
            faults << "event at " << e.deltaFrames << " lies outside the block of " << numSamples << "; ";

        const bool isText = ! e.sysex && e.bytes[0] == 0xff && e.bytes[1] == 0x01 && e.bytes[2] == 0x01 && e.bytes[3] == 0x64;
        if (isText)
        {
            ++textEvents;
            if (e.deltaFrames != numSamples - 1)
                faults << "text event at " << e.deltaFrames << " instead of " << numSamples - 1 << "; ";
            continue;
        }

        const int status = e.bytes[0];
        if (e.sysex || status < 0x80 || status >= 0xf0)
        {
            faults << "unexpected event " << std::hex << status << std::dec << " at " << e.deltaFrames << "; ";
            continue;
        }
        const int type = status & 0xf0;
        const int dataBytes = (type == 0xc0 || type == 0xd0) ? 1 : 2;
        for (int b = 1; b <= dataBytes; ++b)
            if (e.bytes[static_cast<std::size_t> (b)] > 0x7f)
                faults << "data byte " << int (e.bytes[static_cast<std::size_t> (b)]) << " above 127 at " << e.deltaFrames << "; ";
    }

    if (textEvents > 0 && output.size() != 1)
        faults << "the text event comes with " << output.size() - 1 << " other events; ";
    if (textEvents > 1)
        faults << textEvents << " text events; ";

    return faults.str();
}

//==============================================================================
void NoteTracker::add (const HostMidiEvent& e) noexcept
{
    auto& c = count[static_cast<std::size_t> (e.channel() - 1)][static_cast<std::size_t> (e.note() & 0x7f)];
    if (e.isNoteOn())
    {
        ++c;
        ++totalNoteOns;
    }
    else if (e.isNoteOff() && c > 0)
    {
        --c;
    }
}

int NoteTracker::soundingNotes() const noexcept
{
    int n = 0;
    for (const auto& channel : count)
        for (const int c : channel)
            n += c;
    return n;
}

std::string NoteTracker::describeSounding() const
{
    std::ostringstream text;
    for (std::size_t ch = 0; ch < count.size(); ++ch)
        for (std::size_t note = 0; note < 128; ++note)
            if (count[ch][note] > 0)
                text << "channel " << (ch + 1) << " note " << note << " x" << count[ch][note] << "; ";
    return text.str();
}

//==============================================================================
AudioThread::AudioThread (VstTestHost& host, int blockSize, std::chrono::microseconds pause)
{
    thread = std::thread ([this, &host, blockSize, pause] {
        while (! stopRequested)
        {
            const auto& out = host.process (blockSize);
            if (fault.empty())
                fault = describeOutputFaults (out, blockSize);
            tracker.add (out);
            ++numBlocks;
            if (pause.count() > 0)
                std::this_thread::sleep_for (pause);
        }
    });
}

void AudioThread::stop()
{
    stopRequested = true;
    if (thread.joinable())
        thread.join();
}
} // namespace orvanta::host
