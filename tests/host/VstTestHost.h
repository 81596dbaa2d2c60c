#pragma once

// A small VST2 host for tests: loads the built plug-in with dlopen, creates
// an instance through VSTPluginMain with a host callback of its own, and
// drives it through the dispatcher as a host does. The transport that the
// plug-in reads through audioMasterGetTime is under the test's control; the
// MIDI the plug-in sends through audioMasterProcessEvents is collected per
// block.
//
// Nothing on the processing path (process, sendMidi, the host callback while
// processing) allocates once the host is constructed, so allocation checks
// can count the plug-in's allocations alone.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The interface types live in namespace Vst2, as in the framework's VST2
// client: the types of the entry point and callbacks then match across the
// host and the plug-in exactly (the undefined-behaviour sanitizer checks
// calls through function pointers by type name).
namespace Vst2
{
#include <pluginterfaces/fst/aeffectx.h>
}

namespace orvanta::host
{
using namespace Vst2;

// One MIDI event as the host sees it. Events of up to four bytes arrive as
// VST MIDI events (size 4, padded with zeros); longer ones as system
// exclusive events, of which the first bytes are kept.
struct HostMidiEvent
{
    int deltaFrames = 0;
    int size = 0;                       // 4 for a VST MIDI event, dump size for sysex
    bool sysex = false;
    std::array<std::uint8_t, 16> bytes {};

    std::uint8_t status() const noexcept { return bytes[0]; }
    bool isNoteOn() const noexcept { return ! sysex && (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0; }
    bool isNoteOff() const noexcept
    {
        return ! sysex && ((bytes[0] & 0xf0) == 0x80 || ((bytes[0] & 0xf0) == 0x90 && bytes[2] == 0));
    }
    int channel() const noexcept { return (bytes[0] & 0x0f) + 1; }
    int note() const noexcept { return bytes[1]; }
};

// What the host's play head reports. With hasPlayHead false the host
// answers audioMasterGetTime with no time info at all.
struct Transport
{
    bool hasPlayHead = true;
    bool tempoValid = true;
    bool ppqValid = true;
    bool playing = false;
    bool recording = false;
    bool looping = false;
    double tempo = 120.0;
    double ppqPosition = 0.0;
    double samplePosition = 0.0;
    double loopStartPpq = 0.0;
    double loopEndPpq = 16.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    bool advanceAfterBlock = true;      // move positions on by the block while playing
};

// The shared libraries, each loaded once per process and never unloaded
// (the framework keeps threads and singletons alive as long as the process).
// Several libraries may be loaded side by side (the plug-in and an empty
// plug-in to compare it with); each keeps its own copy of the framework.
class VstLibrary
{
public:
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    // Loads the library at path (once); returns its entry point or null and
    // fills error.
    static EntryPoint entryPoint (const std::string& path, std::string& error);
};

// Sees every audioMasterAutomate report of an instance, on the thread that
// makes it, after the host's counters. It may block or take time, as the
// callbacks of real hosts do (a host lock, work of the host's own).
class AutomationObserver
{
public:
    virtual ~AutomationObserver() = default;
    virtual void automated (int index, float value) = 0;
};

class VstTestHost
{
public:
    static constexpr int maxBlockSize = 8192;
    static constexpr int maxInputEvents = 4096;
    static constexpr std::size_t maxOutputEvents = 1u << 16;

    // Loads the plug-in (ORVANTA_PLUGIN_PATH unless a path is given) and
    // opens an instance. isLoaded() tells whether that worked.
    explicit VstTestHost (const std::string& pluginPath = {});
    ~VstTestHost();

    VstTestHost (const VstTestHost&) = delete;
    VstTestHost& operator= (const VstTestHost&) = delete;

    bool isLoaded() const noexcept { return effect != nullptr; }
    const std::string& loadError() const noexcept { return error; }
    AEffect* getEffect() const noexcept { return effect; }

    // Raw dispatcher call.
    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Text answers (effGetEffectName, effGetVendorString, effGetProductString,
    // effGetParamName ...), read from a zero-filled buffer of bufferSize bytes.
    std::string getString (int opcode, int index = 0, std::size_t bufferSize = 256);
    VstIntPtr canDo (const char* capability);

    int getNumParameters() const noexcept { return effect->numParams; }
    std::string getParameterName (int index) { return getString (effGetParamName, index); }
    std::string getParameterText (int index) { return getString (effGetParamDisplay, index); }
    // The index of the parameter the host shows under a name, or -1.
    int findParameter (const std::string& name)
    {
        for (int i = 0; i < getNumParameters(); ++i)
            if (getParameterName (i) == name)
                return i;
        return -1;
    }
    float getParameter (int index) { return effect->getParameter (effect, index); }
    void setParameter (int index, float value) { effect->setParameter (effect, index, value); }

    // effSetSampleRate, effSetBlockSize and effMainsChanged(1), in that order.
    void prepare (double sampleRate, int blockSize);
    void resume();
    void suspend();
    bool isResumed() const noexcept { return resumed; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }

    // Queues one incoming event for the next process call (sent through
    // effProcessEvents just before processReplacing, as hosts do). Events
    // longer than four bytes go as system exclusive.
    bool queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1 = 0, std::uint8_t b2 = 0);
    bool queueRawMidi (int deltaFrames, const std::uint8_t* data, int size);

    // Runs one block of numSamples through processReplacing (after sending
    // the queued MIDI) and returns the MIDI the plug-in sent during it. The
    // returned reference is valid until the next process call.
    const std::vector<HostMidiEvent>& process (int numSamples);

    // Runs blocks of blockSize until at least numSamples have passed; all
    // MIDI the plug-in sent is appended to collected (if given), with
    // deltaFrames made absolute from the first sample of the first block.
    void processSamples (long numSamples, std::vector<HostMidiEvent>* collected = nullptr);

    const std::vector<HostMidiEvent>& lastOutput() const noexcept { return output; }
    bool outputOverflowed() const noexcept { return outputOverflow.load(); }

    Transport transport;

    // effGetChunk / effSetChunk (program chunk when isPreset, else bank).
    std::vector<std::uint8_t> getChunk (bool isPreset = false);
    VstIntPtr setChunk (const std::vector<std::uint8_t>& data, bool isPreset = false);

    // Lets the plug-in run its pending message-thread work (effEditIdle
    // pumps the framework's host-driven event loop on this thread).
    void idle (int times = 1);

    // Editor: effEditOpen with a parent window id (0 when none), effEditClose.
    VstIntPtr openEditor (void* parentWindow);
    void closeEditor();
    bool getEditorRect (int& width, int& height);

    // Host callback bookkeeping.
    std::atomic<int> automateCalls { 0 };
    std::atomic<int> beginEditCalls { 0 };
    std::atomic<int> endEditCalls { 0 };
    std::atomic<int> getTimeCalls { 0 };
    std::atomic<int> sizeWindowCalls { 0 };
    std::atomic<int> lastAutomatedIndex { -1 };
    std::atomic<int> updateDisplayCalls { 0 };

    // Set before the instance is driven (null: none).
    std::atomic<AutomationObserver*> automationObserver { nullptr };

    // Number of instances currently open in this process.
    static int openInstances();

private:
    static VstIntPtr VSTCALLBACK hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr handleCallback (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void collectOutput (const VstEvents* events);
    void fillTimeInfo();

    AEffect* effect = nullptr;
    std::string error;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;
    int currentBlockSize = 0;

    VstTimeInfo timeInfo {};

    std::vector<float> inputStorage, outputStorage;
    std::array<float*, 2> inputs {}, outputs {};

    // effProcessEvents storage: a VstEvents header followed by room for the
    // event pointers, and the events themselves.
    std::vector<std::uint8_t> inputEventList;
    std::vector<VstMidiEvent> inputMidiEvents;
    std::vector<VstMidiSysexEvent> inputSysexEvents;
    std::vector<char> inputSysexData;
    int numQueuedEvents = 0;

    std::vector<HostMidiEvent> output;
    std::atomic<bool> outputOverflow { false };
};

// What is wrong with one block's MIDI output (empty when nothing): every
// event must lie inside the block, be a complete channel message or the text
// event FF 01 01 64, and the block carries either what the engine produced
// or that text event alone at its last sample.
std::string describeOutputFaults (const std::vector<HostMidiEvent>& output, int numSamples);

// Notes still sounding after a sequence of MIDI events: per channel and note
// the number of note-ons not yet matched by a note-off.
class NoteTracker
{
public:
    void add (const HostMidiEvent& e) noexcept;
    void add (const std::vector<HostMidiEvent>& events) noexcept
    {
        for (const auto& e : events)
            add (e);
    }
    int soundingNotes() const noexcept;
    int noteOns() const noexcept { return totalNoteOns; }
    std::string describeSounding() const;

private:
    std::array<std::array<int, 128>, 16> count {};
    int totalNoteOns = 0;
};

// A host's audio thread: plays blocks of blockSize on a thread of its own,
// with a pause after each block if given, until stop(). It keeps the first
// fault a block's output shows and tracks every note.
class AudioThread
{
public:
    AudioThread (VstTestHost& host, int blockSize, std::chrono::microseconds pause = {});
    ~AudioThread() { stop(); }

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    // Ends the thread after its current block; firstFault and notes are
    // final afterwards.
    void stop();
    int blocks() const noexcept { return numBlocks.load(); }
    const std::string& firstFault() const noexcept { return fault; }
    NoteTracker& notes() noexcept { return tracker; }

private:
    std::atomic<bool> stopRequested { false };
    std::atomic<int> numBlocks { 0 };
    std::string fault;
    NoteTracker tracker;
    std::thread thread;
};
} // namespace orvanta::host
