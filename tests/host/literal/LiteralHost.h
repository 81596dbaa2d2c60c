#pragma once

// A small VST2 host on the literal interface of LiteralVst2.h: it loads the
// plug-in's library (a Linux .so or a Windows DLL), opens one instance and
// drives it as a host does, and records every call the plug-in makes to it
// by opcode number. Built natively for the Linux plug-in and with mingw-w64
// for the Windows DLL (run under Wine), without the framework or the build's
// interface headers.

#include "host/literal/LiteralVst2.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvanta::literal
{
// One MIDI message the plug-in sent, at its sample position counted from
// the first block the host played.
struct SentMidi
{
    long position = 0;
    std::uint8_t bytes[3] {};

    bool isNoteOn() const noexcept { return (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0; }
    bool isNoteOff() const noexcept { return (bytes[0] & 0xf0) == 0x80 || ((bytes[0] & 0xf0) == 0x90 && bytes[2] == 0); }
};

class LiteralHost
{
public:
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

    // Loads the library (once per process; never unloaded) and opens an
    // instance: effOpen, sample rate, block size, resume, start process.
    explicit LiteralHost (const std::string& pluginPath);
    ~LiteralHost();

    LiteralHost (const LiteralHost&) = delete;
    LiteralHost& operator= (const LiteralHost&) = delete;

    bool isOpen() const noexcept { return effect != nullptr; }
    const std::string& error() const noexcept { return loadError; }
    Effect* getEffect() const noexcept { return effect; }

    PtrInt dispatch (std::int32_t opcode, std::int32_t index = 0, PtrInt value = 0, void* ptr = nullptr, float opt = 0.0f);
    PtrInt canDo (const char* capability);
    void setParameter (int index, float value) { effect->setParameter (effect, index, value); }
    float getParameter (int index) { return effect->getParameter (effect, index); }

    // The transport that audioMasterGetTime reports; it moves on with every
    // block played while playing.
    bool playing = false;
    double tempo = 120.0;

    // A MIDI message for the next block, sent through effProcessEvents.
    void queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

    // Plays blocks on the calling thread; returns what the plug-in sent.
    std::vector<SentMidi> play (int numBlocks);

    // The state chunk (bank) and a restore from one.
    std::vector<std::uint8_t> getChunk();
    PtrInt setChunk (std::vector<std::uint8_t>& data);

    // Lets the plug-in's message thread work: on Windows the host's thread
    // is the plug-in's message thread and dispatches its queue here; on
    // Linux the plug-in's wrapper runs a message thread of its own.
    static void idle();
    // Idles until condition holds or the time is up; tells whether it held.
    static bool idleUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit);
    static void idleFor (std::chrono::milliseconds duration);

    // How the host answers audioMasterUpdateDisplay (42) and
    // audioMasterAutomate (0): by calling the plug-in back at once, from
    // inside the call and on the thread it arrived on, as some hosts do
    // (one asks for the editor's idle time, another re-reads a parameter or
    // the whole state).
    enum class Answer
    {
        none,
        editIdle,    // effEditIdle (19)
        editGetRect, // effEditGetRect (13)
        getParameter,
        getChunk // effGetChunk (23)
    };
    std::atomic<Answer> answer { Answer::none };
    // Answers begun and ended; an answer that never ends is a hang.
    std::atomic<int> answersBegun { 0 }, answersEnded { 0 };
    // effEditGetRect answers that left the host without a rectangle.
    std::atomic<int> answersWithoutRect { 0 };

    // The editor in a window of the host's own (an X window on Linux, a
    // window of Windows): effEditGetRect and effEditOpen. False when there
    // is no display or the plug-in did not open it.
    bool openEditor();
    // effEditClose, and the host's window goes.
    void closeEditor();
    bool isEditorOpen() const noexcept { return parentWindow != nullptr; }
    // What a host's GUI thread does now and then: idle(), and effEditIdle
    // while the editor is open.
    void idleEditor();
    // idleUntil with idleEditor.
    bool idleEditorUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit);

    // Calls the plug-in made to the host, per opcode, and calls under an
    // opcode no host knows (the last such opcode kept).
    int calls (std::int32_t opcode) const noexcept { return hostCalls[static_cast<std::size_t> (opcode)].load(); }
    std::atomic<int> unknownOpcodeCalls { 0 };
    std::atomic<std::int32_t> lastUnknownOpcode { 0 };
    // MIDI events sent with a size other than a MIDI event's.
    std::atomic<int> malformedEvents { 0 };

private:
    static PtrInt hostCallback (Effect*, std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr, float opt);
    PtrInt handle (std::int32_t opcode, void* ptr);
    void answerCall();
    void fillTimeInfo();

    Effect* effect = nullptr;
    std::string loadError;
    std::array<std::atomic<int>, host::highest + 1> hostCalls {};

    long samplePosition = 0;
    TimeInfo timeInfo {};
    std::vector<float> inputData, outputData;
    std::vector<MidiEvent> queued;
    std::vector<SentMidi>* collecting = nullptr;
    long blockStart = 0;

    struct ParentWindow;
    ParentWindow* parentWindow = nullptr;
};

// Every note-on followed by its note-off (per channel and note, in order):
// the notes left sounding, as text ("" when none).
std::string notesLeftSounding (const std::vector<SentMidi>& midi);
int countNoteOns (const std::vector<SentMidi>& midi);
} // namespace orvanta::literal
