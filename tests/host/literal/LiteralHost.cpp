/*
 * Loads a plug-in library, creates an effect from its entry point and acts as its host: it sends
 * opcodes, feeds MIDI and audio blocks, shows the editor in a window of its own and answers the
 * calls the plug-in makes back. Outgoing traffic goes mostly through dispatch; incoming traffic
 * arrives at hostCallback, which finds the host object and passes the call to handle. Notes queued
 * by queueMidi are delivered by the next play, whose collecting pointer lets handle record what
 * the plug-in sends during processing. Apart from tearing down, the other methods need a
 * constructor that left effect non-null.
 */
#include "host/literal/LiteralHost.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#if defined(_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <X11/Xlib.h>
 #include <dlfcn.h>
#endif

namespace orvanta::literal
{
namespace
{
// Bounds both the queue and the fixed pointer array in play; the two must share this limit, since
// play copies one pointer per queued event without checking again.
constexpr int maxQueuedEvents = 64;

// The entry point of a library, loaded once per process.
EntryPoint entryPointOf (const std::string& path, std::string& error)
{
    static std::mutex lock;
    static std::map<std::string, EntryPoint> loaded;
    // Held across the load as well as the lookup, so two threads asking for the same path cannot
    // both load it. Only successes are stored: a path that failed is tried again on the next call.
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = loaded.find (path); found != loaded.end())
        return found->second;

#if defined(_WIN32)
    auto* library = LoadLibraryA (path.c_str());
    if (library == nullptr)
    {
        error = "cannot load " + path + " (error " + std::to_string (GetLastError()) + ")";
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint> (reinterpret_cast<void*> (GetProcAddress (library, "VSTPluginMain")));
#else
    // RTLD_NOW makes unresolved symbols fail here, with a message, instead of in the middle of a
    // later call. The handle is not kept or closed, so the stored entry point stays valid for the
    // life of the process.
    auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* text = dlerror();
        error = "cannot load " + path + ": " + (text != nullptr ? text : "?");
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));
#endif
    if (entry == nullptr)
        error = path + " exports no VSTPluginMain";
    else
        loaded[path] = entry;
    return entry;
}

// The instance being created: the plug-in calls the host before the host
// has its effect pointer.
thread_local LiteralHost* hostBeingCreated = nullptr;

// Answers under way on this thread: an answer may bring another call to
// answer, but not without end.
thread_local int answerDepth = 0;
// With 3, calls arriving at depths 0, 1 and 2 are answered; one nested inside the third answer is
// counted by handle but brings no further call into the plug-in.
constexpr int maxAnswerDepth = 3;

// A parameter outside the patterns, for the answers that read one.
constexpr int transposeIndex = 554;
} // namespace

// The host's own window that holds the editor.
struct LiteralHost::ParentWindow
{
#if defined(_WIN32)
    HWND window = nullptr;

    bool create (int width, int height)
    {
        static const char* const className = "OrvantaLiteralHostWindow";
        // A static initialiser registers the class once per process, because registering the same
        // name again would fail. Later windows reuse the stored result.
        static const bool registered = []
        {
            WNDCLASSA windowClass {};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA (nullptr);
            windowClass.lpszClassName = className;
            return RegisterClassA (&windowClass) != 0;
        }();
        if (! registered)
            return false;
        window = CreateWindowExA (0, className, "literal host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height,
                                  nullptr, nullptr, GetModuleHandleA (nullptr), nullptr);
        return window != nullptr;
    }
    void* handle() const noexcept { return window; }
    ~ParentWindow()
    {
        if (window != nullptr)
            DestroyWindow (window);
    }
#else
    Display* display = nullptr;
    Window window = 0;

    bool create (int width, int height)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (width),
                                      static_cast<unsigned> (height), 0, 0, 0);
        XMapWindow (display, window);
        // Waits until the X server has handled the creation and mapping, so the window id already
        // exists there when it is passed to the plug-in, even if that uses a display connection of
        // its own.
        XSync (display, False);
        return true;
    }
    void* handle() const noexcept { return reinterpret_cast<void*> (window); }
    // The window goes before the connection it was made on. A create that failed to open the
    // display leaves nothing to release.
    ~ParentWindow()
    {
        if (display == nullptr)
            return;
        if (window != 0)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
#endif
};

LiteralHost::LiteralHost (const std::string& pluginPath)
{
    const auto entry = entryPointOf (pluginPath, loadError);
    if (entry == nullptr)
        return;

    // Set just around the entry call, since effect->user cannot lead back to this object until the
    // entry point has returned. Being thread-local, it lets hosts be created on several threads at
    // once.
    hostBeingCreated = this;
    effect = entry (hostCallback);
    hostBeingCreated = nullptr;
    if (effect == nullptr || effect->magic != effectMagic)
    {
        loadError = "VSTPluginMain made no effect";
        // A null effect marks the failed construction, and the destructor then sends nothing.
        effect = nullptr;
        return;
    }
    effect->user = this;

    // Two channels lie one after the other, blockSize samples each; play points the second channel
    // at offset blockSize. The sample rate and block size are sent before the effect is switched
    // on.
    inputData.assign (2 * blockSize, 0.0f);
    outputData.assign (2 * blockSize, 0.0f);
    dispatch (eff::open);
    dispatch (eff::setSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (eff::setBlockSize, 0, blockSize);
    dispatch (eff::mainsChanged, 0, 1);
    dispatch (eff::startProcess);
}

// Undoes the constructor's steps in reverse, with the editor closed first while the effect can
// still take editClose.
LiteralHost::~LiteralHost()
{
    if (effect == nullptr)
        return;
    closeEditor();
    dispatch (eff::stopProcess);
    dispatch (eff::mainsChanged, 0, 0);
    dispatch (eff::close);
}

PtrInt LiteralHost::dispatch (std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

PtrInt LiteralHost::canDo (const char* capability)
{
    return dispatch (eff::canDo, 0, 0, const_cast<char*> (capability));
}

void LiteralHost::queueMidi (int deltaFrames, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    MidiEvent event {};
    event.type = midiEventType;
    event.byteSize = static_cast<std::int32_t> (sizeof (MidiEvent));
    event.deltaFrames = deltaFrames;
    event.midiData[0] = b0;
    event.midiData[1] = b1;
    event.midiData[2] = b2;
    // Events beyond the limit are dropped silently, so a caller needing more than 64 must spread
    // them over several play calls.
    if (queued.size() < maxQueuedEvents)
        queued.push_back (event);
}

std::vector<SentMidi> LiteralHost::play (int numBlocks)
{
    std::vector<SentMidi> sent;
    // The event list, laid out as Events with room for every queued event.
    struct EventList
    {
        std::int32_t numEvents;
        PtrInt reserved;
        Event* events[maxQueuedEvents];
    } list {};
    // The plug-in reads this local struct through the Events layout, so the pointer array must
    // start at the same offset in both.
    static_assert (offsetof (EventList, events) == offsetof (Events, events), "laid out as Events");

    float* inputs[] = { inputData.data(), inputData.data() + blockSize };
    float* outputs[] = { outputData.data(), outputData.data() + blockSize };

    for (int block = 0; block < numBlocks; ++block)
    {
        list.numEvents = static_cast<std::int32_t> (queued.size());
        for (std::size_t i = 0; i < queued.size(); ++i)
            list.events[i] = reinterpret_cast<Event*> (&queued[i]);
        // Sent for every block, even with no events. The list points into queued, so the queue
        // must stay unchanged until processReplacing has returned; clearing it afterwards means
        // only the first block of a play carries the queued events.
        dispatch (eff::processEvents, 0, 0, &list);

        // MIDI is recorded only while this is set, so events sent outside processReplacing are
        // checked for size but not returned.
        collecting = &sent;
        effect->processReplacing (effect, inputs, outputs, blockSize);
        collecting = nullptr;
        queued.clear();

        // blockStart counts every block processed and gives sent events their position, while
        // samplePosition is the transport and stands still when not playing.
        blockStart += blockSize;
        if (playing)
            samplePosition += blockSize;
    }
    return sent;
}

std::vector<std::uint8_t> LiteralHost::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (eff::getChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    // Copied at once, because the memory belongs to the plug-in.
    return { bytes, bytes + size };
}

PtrInt LiteralHost::setChunk (std::vector<std::uint8_t>& data)
{
    return dispatch (eff::setChunk, 0, static_cast<PtrInt> (data.size()), data.data());
}

void LiteralHost::idle()
{
#if defined(_WIN32)
    MSG message;
    while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageA (&message);
    }
#endif
}

bool LiteralHost::idleUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        // Idles and tests before looking at the clock, so the condition is tried at least once
        // even with a zero limit. The wait can overrun the limit by about one sleep plus the time
        // the condition takes.
        idle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

void LiteralHost::idleFor (std::chrono::milliseconds duration)
{
    idleUntil ([] { return false; }, duration);
}

bool LiteralHost::openEditor()
{
    if (parentWindow != nullptr)
        return true;

    Rect* rect = nullptr;
    dispatch (eff::editGetRect, 0, 0, &rect);
    const int width = rect != nullptr ? rect->right - rect->left : 900;
    const int height = rect != nullptr ? rect->bottom - rect->top : 468;

    auto* window = new ParentWindow();
    if (! window->create (width > 0 ? width : 900, height > 0 ? height : 468))
    {
        delete window;
        return false;
    }
    if (dispatch (eff::editOpen, 0, 0, window->handle()) == 0)
    {
        // A refused open is still followed by editClose, and the window is destroyed only after
        // that. parentWindow stays null, so a later openEditor starts afresh.
        dispatch (eff::editClose);
        delete window;
        return false;
    }
    parentWindow = window;
    return true;
}

void LiteralHost::closeEditor()
{
    if (parentWindow == nullptr)
        return;
    dispatch (eff::editClose);
    // The plug-in has closed its editor before the parent window goes. The exchange clears the
    // member before the destructor runs, so nothing reached during destruction finds a
    // half-destroyed window.
    delete std::exchange (parentWindow, nullptr);
}

void LiteralHost::idleEditor()
{
    idle();
    if (parentWindow != nullptr)
        dispatch (eff::editIdle);
}

bool LiteralHost::idleEditorUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    return idleUntil ([this, &condition]
    {
        idleEditor();
        return condition();
    }, limit);
}

void LiteralHost::fillTimeInfo()
{
    timeInfo = TimeInfo {};
    timeInfo.samplePos = static_cast<double> (samplePosition);
    timeInfo.sampleRate = sampleRate;
    timeInfo.nanoSeconds = timeInfo.samplePos / sampleRate * 1.0e9;
    // Seconds times beats per second: one second at tempo 120 gives 2 quarter notes. The bar start
    // rounds down to a multiple of 4, as the signature is fixed at 4/4: position 9.5 gives 8.
    timeInfo.ppqPos = timeInfo.samplePos / sampleRate * tempo / 60.0;
    timeInfo.barStartPos = std::floor (timeInfo.ppqPos / 4.0) * 4.0;
    timeInfo.tempo = tempo;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = timeNanosValid | timePpqPosValid | timeTempoValid | timeBarsValid | timeTimeSigValid
                     | (playing ? timeTransportPlaying : 0);
}

PtrInt LiteralHost::hostCallback (Effect* effect, std::int32_t opcode, std::int32_t, PtrInt, void* ptr, float)
{
    // Calls made during creation carry no usable user pointer and fall back to the host being
    // created on this thread. With neither, only the version query gets a real answer.
    auto* self = effect != nullptr && effect->user != nullptr ? static_cast<LiteralHost*> (effect->user) : hostBeingCreated;
    if (self == nullptr)
        return opcode == host::version ? 2400 : 0;
    return self->handle (opcode, ptr);
}

PtrInt LiteralHost::handle (std::int32_t opcode, void* ptr)
{
    // Must come before the count below, which uses the opcode as an index.
    if (opcode < 0 || opcode > host::highest)
    {
        ++unknownOpcodeCalls;
        lastUnknownOpcode = opcode;
        return 0;
    }
    ++hostCalls[static_cast<std::size_t> (opcode)];

    // Answered before the opcode's own handling and on the calling thread, so the plug-in is
    // re-entered while its call to the host is still under way.
    if (opcode == host::updateDisplay || opcode == host::automate)
        answerCall();

    switch (opcode)
    {
        case host::version: return 2400;
        // Points at a member that the next getTime call overwrites.
        case host::getTime: fillTimeInfo(); return reinterpret_cast<PtrInt> (&timeInfo);
        case host::getSampleRate: return static_cast<PtrInt> (sampleRate);
        case host::getBlockSize: return blockSize;
        case host::getCurrentProcessLevel: return 0;
        case host::canDo:
        {
            const char* what = static_cast<const char*> (ptr);
            for (const char* yes : { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                                     "receiveVstMidiEvent", "sizeWindow" })
                if (what != nullptr && std::strcmp (what, yes) == 0)
                    return 1;
            return 0;
        }
        case host::processEvents:
        {
            const auto* events = static_cast<const Events*> (ptr);
            if (events == nullptr)
                return 0;
            // The list is longer than its declared two entries: walk it
            // through a pointer, as the layout means.
            const Event* const* list = events->events;
            for (int i = 0; i < events->numEvents; ++i)
            {
                const auto* event = list[i];
                // System exclusive events (the plug-in's longer messages) are
                // not collected.
                if (event == nullptr || event->type != midiEventType)
                    continue;
                if (event->byteSize != static_cast<std::int32_t> (sizeof (MidiEvent)))
                {
                    ++malformedEvents;
                    continue;
                }
                const auto* midi = reinterpret_cast<const MidiEvent*> (event);
                if (collecting != nullptr)
                {
                    SentMidi message;
                    // Offsets count from the start of the block: offset 10 in a block starting at
                    // 1024 becomes position 1034, so events from different blocks share one time
                    // line.
                    message.position = blockStart + midi->deltaFrames;
                    std::memcpy (message.bytes, midi->midiData, 3);
                    collecting->push_back (message);
                }
            }
            return 1;
        }
        default: return 0;
    }
}

void LiteralHost::answerCall()
{
    // Read once, so the test and the switch act on the same choice even if another thread changes
    // it meanwhile.
    const auto how = answer.load();
    if (how == Answer::none || answerDepth >= maxAnswerDepth)
        return;

    ++answerDepth;
    ++answersBegun;
    switch (how)
    {
        case Answer::editIdle: dispatch (eff::editIdle); break;
        case Answer::editGetRect:
        {
            Rect* rect = nullptr;
            dispatch (eff::editGetRect, 0, 0, &rect);
            if (rect == nullptr)
                ++answersWithoutRect;
            break;
        }
        case Answer::getParameter: getParameter (transposeIndex); break;
        case Answer::getChunk:
        {
            void* data = nullptr;
            dispatch (eff::getChunk, 0, 0, &data);
            break;
        }
        case Answer::none: break;
    }
    // Reached only when the call into the plug-in has returned; a begun count that stays ahead of
    // this one shows an answer still stuck inside.
    ++answersEnded;
    --answerDepth;
}

std::string notesLeftSounding (const std::vector<SentMidi>& midi)
{
    std::map<int, int> sounding; // channel * 128 + note -> count
    for (const auto& m : midi)
    {
        // Status nibble 2 with note 60 gives 2 * 128 + 60 = 316, reported as "channel 3 note 60".
        // Repeated note-ons add up and need as many note-offs; a note-off with nothing sounding is
        // ignored, so counts never go below zero.
        const int key = (m.bytes[0] & 0x0f) * 128 + m.bytes[1];
        if (m.isNoteOn())
            ++sounding[key];
        else if (m.isNoteOff() && sounding[key] > 0)
            --sounding[key];
    }
    std::string text;
    for (const auto& [key, count] : sounding)
        if (count > 0)
            text += (text.empty() ? "" : ", ") + std::string ("channel ") + std::to_string (key / 128 + 1)
                    + " note " + std::to_string (key % 128);
    return text;
}

int countNoteOns (const std::vector<SentMidi>& midi)
{
    int count = 0;
    for (const auto& m : midi)
        count += m.isNoteOn() ? 1 : 0;
    return count;
}
} // namespace orvanta::literal
