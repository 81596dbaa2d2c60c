// A minimal VST2 host that loads the plug-in's shared library, drives it
// through a fixed session and writes what it saw as text, so that two builds
// of the plug-in can be compared line by line.
//
//   orvanta_smoke_host <plug-in library> <output folder>
//
// It is built twice: natively on Linux, where it writes the reference from
// the Linux plug-in, and with mingw-w64 for Windows, where it runs under
// Wine against the x86-64 DLL. The shared part, written to session.txt:
//   - identity: magic, unique ID, versions, flags, category, programs,
//     inputs/outputs, names, the capability answers, all 594 parameter names
//     with their default values;
//   - two bars at 120 BPM with the transport playing (44.1 kHz, blocks of
//     512), every MIDI event at its absolute sample position, then the stop
//     sequence (three stopped blocks): once with the default pattern, once
//     with a shaped one (pitches, accents, slides, swing, an LFO sent out as
//     pitch bend);
//   - the state chunk of a fresh instance, in hex;
//   - a set/get round trip of a changed state into a second instance.
// The Windows build then opens the editor in a window of its own, checks its
// size, captures it into editor.bmp, checks that it is painted, closes it,
// and checks the settings file in the user's application-data folder.
//
// Faults are printed as "FAIL: ..." lines on standard error; the exit status
// is the number of faults (0 when everything held).

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
 #include <shlobj.h>
#else
 #include <dlfcn.h>
#endif

#include <pluginterfaces/vst2.x/aeffectx.h>

#include "processor/ParameterIndices.h"

using P = ParameterIndices;

namespace
{
int faults = 0;

void fail (const char* format, ...)
{
    va_list args;
    va_start (args, format);
    std::fprintf (stderr, "FAIL: ");
    std::vfprintf (stderr, format, args);
    std::fprintf (stderr, "\n");
    va_end (args);
    ++faults;
}

void note (const char* format, ...)
{
    va_list args;
    va_start (args, format);
    std::vfprintf (stderr, format, args);
    std::fprintf (stderr, "\n");
    va_end (args);
}

std::string printed (const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start (args, format);
    std::vsnprintf (buffer, sizeof (buffer), format, args);
    va_end (args);
    return buffer;
}

std::string fourCharCode (std::int32_t code)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char> ((code >> shift) & 0xff);
    return s;
}

//==============================================================================
// The host side of one plug-in instance.
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

struct Transport
{
    bool playing = false;
    double tempo = 120.0;
    double samplePosition = 0.0;
};

struct Instance;
Instance* instanceBeingCreated = nullptr;

struct Instance
{
    AEffect* effect = nullptr;
    Transport transport;
    VstTimeInfo timeInfo {};
    std::vector<std::string> midi; // events of the current block
    long blockStart = 0;
    int sizeWindowCalls = 0;

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    std::string text (int opcode, int index = 0)
    {
        char buffer[512] = {};
        dispatch (opcode, index, 0, buffer);
        buffer[sizeof (buffer) - 1] = 0;
        return buffer;
    }

    void fillTimeInfo()
    {
        timeInfo = VstTimeInfo {};
        timeInfo.samplePos = transport.samplePosition;
        timeInfo.sampleRate = sampleRate;
        timeInfo.nanoSeconds = transport.samplePosition / sampleRate * 1.0e9;
        timeInfo.ppqPos = transport.samplePosition / sampleRate * transport.tempo / 60.0;
        timeInfo.barStartPos = std::floor (timeInfo.ppqPos / 4.0) * 4.0;
        timeInfo.tempo = transport.tempo;
        timeInfo.timeSigNumerator = 4;
        timeInfo.timeSigDenominator = 4;
        timeInfo.flags = kVstNanosValid | kVstPpqPosValid | kVstBarsValid | kVstTempoValid | kVstTimeSigValid;
        if (transport.playing)
            timeInfo.flags |= kVstTransportPlaying;
    }

    void collect (const VstEvents* events)
    {
        if (events == nullptr)
            return;
        for (int i = 0; i < events->numEvents; ++i)
        {
            const auto* e = events->events[i];
            if (e == nullptr)
                continue;
            if (e->type == kVstMidiType)
            {
                const auto* m = reinterpret_cast<const VstMidiEvent*> (e);
                midi.push_back (printed ("%ld %02X %02X %02X", blockStart + m->deltaFrames,
                                         (unsigned) (unsigned char) m->midiData[0],
                                         (unsigned) (unsigned char) m->midiData[1],
                                         (unsigned) (unsigned char) m->midiData[2]));
            }
            else if (e->type == kVstSysExType)
            {
                const auto* s = reinterpret_cast<const VstMidiSysexEvent*> (e);
                std::string line = printed ("%ld sysex", blockStart + s->deltaFrames);
                for (int b = 0; b < s->dumpBytes && b < 16; ++b)
                    line += printed (" %02X", (unsigned) (unsigned char) s->sysexDump[b]);
                midi.push_back (line);
            }
        }
    }

    VstIntPtr callback (int opcode, int, VstIntPtr, void* ptr, float)
    {
        switch (opcode)
        {
            case audioMasterVersion: return 2400;
            case audioMasterGetTime: fillTimeInfo(); return reinterpret_cast<VstIntPtr> (&timeInfo);
            case audioMasterProcessEvents: collect (static_cast<const VstEvents*> (ptr)); return 1;
            case audioMasterSizeWindow: ++sizeWindowCalls; return 1;
            case audioMasterGetSampleRate: return static_cast<VstIntPtr> (sampleRate);
            case audioMasterGetBlockSize: return blockSize;
            case audioMasterGetVendorString: std::strcpy (static_cast<char*> (ptr), "Orvanta Tests"); return 1;
            case audioMasterGetProductString: std::strcpy (static_cast<char*> (ptr), "SmokeHost"); return 1;
            case audioMasterCanDo:
            {
                const std::string what = ptr != nullptr ? static_cast<const char*> (ptr) : "";
                for (const char* yes : { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                         "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow" })
                    if (what == yes)
                        return 1;
                return 0;
            }
            default: return 0;
        }
    }

    static VstIntPtr VSTCALLBACK hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
    {
        auto* self = effect != nullptr && effect->user != nullptr ? static_cast<Instance*> (effect->user)
                                                                   : instanceBeingCreated;
        if (self == nullptr)
            return opcode == audioMasterVersion ? 2400 : 0;
        return self->callback (opcode, index, value, ptr, opt);
    }

    bool open (AEffect* (*entry) (audioMasterCallback))
    {
        instanceBeingCreated = this;
        effect = entry (hostCallback);
        instanceBeingCreated = nullptr;
        if (effect == nullptr)
            return false;
        effect->user = this;
        dispatch (effOpen);
        dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
        dispatch (effStartProcess);
        return true;
    }

    void close()
    {
        if (effect == nullptr)
            return;
        dispatch (effStopProcess);
        dispatch (effMainsChanged, 0, 0);
        dispatch (effClose);
        effect = nullptr;
    }

    // One block; its MIDI is appended to out.
    void process (std::vector<std::string>& out)
    {
        std::vector<float> in0 (blockSize), in1 (blockSize), out0 (blockSize), out1 (blockSize);
        float* inputs[] = { in0.data(), in1.data() };
        float* outputs[] = { out0.data(), out1.data() };

        VstEvents none {};
        dispatch (effProcessEvents, 0, 0, &none);

        midi.clear();
        blockStart = static_cast<long> (transport.samplePosition);
        effect->processReplacing (effect, inputs, outputs, blockSize);
        out.insert (out.end(), midi.begin(), midi.end());
        transport.samplePosition += blockSize;
    }

    std::vector<unsigned char> chunk()
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &data);
        if (data == nullptr || size <= 0)
            return {};
        const auto* bytes = static_cast<const unsigned char*> (data);
        return { bytes, bytes + size };
    }

    VstIntPtr setChunk (std::vector<unsigned char> data)
    {
        return dispatch (effSetChunk, 0, static_cast<VstIntPtr> (data.size()), data.data());
    }
};

//==============================================================================
using EntryPoint = AEffect* (*) (audioMasterCallback);

EntryPoint loadEntryPoint (const char* path)
{
#if defined(_WIN32)
    const auto module = ::LoadLibraryA (path);
    if (module == nullptr)
    {
        fail ("LoadLibrary(%s) failed with error %lu", path, ::GetLastError());
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint> (reinterpret_cast<void*> (::GetProcAddress (module, "VSTPluginMain")));
#else
    void* module = ::dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        fail ("dlopen(%s): %s", path, ::dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint> (::dlsym (module, "VSTPluginMain"));
#endif
    if (entry == nullptr)
        fail ("%s exports no VSTPluginMain", path);
    return entry;
}

void hexLines (std::vector<std::string>& out, const std::vector<unsigned char>& bytes)
{
    out.push_back (printed ("bytes %zu", bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); i += 32)
    {
        std::string line;
        for (std::size_t j = i; j < bytes.size() && j < i + 32; ++j)
            line += printed ("%02X", bytes[j]);
        out.push_back (line);
    }
}

//==============================================================================
void identity (Instance& plugin, std::vector<std::string>& out)
{
    auto* e = plugin.effect;
    out.push_back ("[identity]");
    out.push_back ("magic " + fourCharCode (e->magic));
    out.push_back ("uniqueID " + fourCharCode (e->uniqueID));
    out.push_back (printed ("version 0x%X", (unsigned) e->version));
    out.push_back (printed ("vendorVersion 0x%X", (unsigned) plugin.dispatch (effGetVendorVersion)));
    out.push_back (printed ("vstVersion %d", (int) plugin.dispatch (effGetVstVersion)));
    out.push_back (printed ("category %d", (int) plugin.dispatch (effGetPlugCategory)));
    out.push_back (printed ("flags 0x%X", (unsigned) e->flags));
    out.push_back (printed ("programs %d params %d inputs %d outputs %d delay %d",
                            e->numPrograms, e->numParams, e->numInputs, e->numOutputs, e->initialDelay));
    out.push_back (printed ("tail %d", (int) plugin.dispatch (effGetTailSize)));
    out.push_back ("effectName " + plugin.text (effGetEffectName));
    out.push_back ("vendor " + plugin.text (effGetVendorString));
    out.push_back ("product " + plugin.text (effGetProductString));

    for (const char* capability : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                    "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents",
                                    "receiveVstTimeInfo", "conformsToWindowRules", "supportsViewDpiScaling",
                                    "bypass", "openCloseAnyThread", "MPE", "noSuchCapability" })
        out.push_back (printed ("canDo %s %d", capability,
                                (int) plugin.dispatch (effCanDo, 0, 0, const_cast<char*> (capability))));

    // What the brief of this session fixes outright, so that a build that
    // drifted is caught even when both builds drifted alike.
    const auto wantFlags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth;
    if (e->magic != 0x56737450) fail ("magic is not VstP");
    if (e->uniqueID != 0x56713233) fail ("unique ID 0x%X, not 'Vq23'", (unsigned) e->uniqueID);
    if (e->version != 0x10304) fail ("version 0x%X, not 0x10304", (unsigned) e->version);
    if ((e->flags & wantFlags) != wantFlags || (e->flags & effFlagsCanDoubleReplacing) != 0)
        fail ("flags 0x%X", (unsigned) e->flags);
    if (e->numParams != 594) fail ("%d parameters, not 594", e->numParams);
    if (e->numPrograms != 1) fail ("%d programs, not 1", e->numPrograms);
    if (plugin.dispatch (effGetPlugCategory) != 2) fail ("category is not synth (2)");

    out.push_back ("[parameters]");
    std::set<std::string> names;
    for (int i = 0; i < e->numParams; ++i)
    {
        const auto name = plugin.text (effGetParamName, i);
        const float value = e->getParameter (e, i);
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        out.push_back (printed ("%d %s %08X", i, name.c_str(), bits));
        if (name.empty())
            fail ("parameter %d has no name", i);
        names.insert (name);
    }
}

// Two bars at 120 BPM (8 beats = 4 s) with the transport playing from the
// start, then three blocks with it stopped.
void playTwoBarsAndStop (Instance& plugin, std::vector<std::string>& out, const char* title)
{
    out.push_back (std::string ("[two bars at 120 BPM: ") + title + "]");
    std::vector<std::string> events;
    plugin.transport = Transport {};
    plugin.transport.playing = true;
    const long twoBars = static_cast<long> (sampleRate * 4.0);
    while (plugin.transport.samplePosition < twoBars)
        plugin.process (events);

    int noteOns = 0;
    for (const auto& line : events)
    {
        unsigned sample = 0, status = 0, data1 = 0, data2 = 0;
        if (std::sscanf (line.c_str(), "%u %X %X %X", &sample, &status, &data1, &data2) == 4
            && (status & 0xf0) == 0x90 && data2 > 0)
            ++noteOns;
    }
    out.push_back (printed ("noteOns %d", noteOns));
    out.insert (out.end(), events.begin(), events.end());
    if (noteOns == 0)
        fail ("two bars of the %s played no note", title);

    out.push_back ("[stop]");
    events.clear();
    plugin.transport.playing = false;
    for (int block = 0; block < 3; ++block)
        plugin.process (events);
    out.insert (out.end(), events.begin(), events.end());
}

void stateChunks (EntryPoint entry, std::vector<std::string>& out)
{
    out.push_back ("[fresh state chunk]");
    Instance fresh;
    if (! fresh.open (entry))
    {
        fail ("second instance could not be created");
        return;
    }
    const auto freshChunk = fresh.chunk();
    if (freshChunk.size() < 8 || std::memcmp (freshChunk.data(), "VC2!", 4) != 0)
        fail ("the state chunk does not start with VC2!");
    hexLines (out, freshChunk);

    // Change a few parameters, take the state, give it to a new instance and
    // take it back: the same bytes, the same parameter values.
    out.push_back ("[round trip]");
    auto* e = fresh.effect;
    const int changed[] = { P::seqTypeIndex,      P::acidBlock.first,   P::darkBlock.first,
                            P::modGenBlock.first, P::globalBlock.first, P::modMatrix2Block.last };
    for (int index : changed)
        e->setParameter (e, index, 0.75f);
    const auto changedChunk = fresh.chunk();

    Instance copy;
    if (! copy.open (entry))
    {
        fail ("third instance could not be created");
        fresh.close();
        return;
    }
    copy.setChunk (changedChunk);
    const auto copiedChunk = copy.chunk();
    if (copiedChunk != changedChunk)
        fail ("set/get round trip changed the state chunk (%zu bytes in, %zu out)", changedChunk.size(), copiedChunk.size());
    for (int i = 0; i < e->numParams; ++i)
        if (e->getParameter (e, i) != copy.effect->getParameter (copy.effect, i))
            fail ("parameter %d differs after the round trip", i);
    hexLines (out, copiedChunk);

    copy.close();
    fresh.close();
}

#if defined(_WIN32)
//==============================================================================
// The editor in a window of this host, as a Windows host shows it.
void pump (Instance& plugin, int milliseconds)
{
    const auto end = ::GetTickCount() + static_cast<DWORD> (milliseconds);
    while (static_cast<LONG> (end - ::GetTickCount()) > 0)
    {
        MSG message;
        while (::PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage (&message);
            ::DispatchMessageW (&message);
        }
        plugin.dispatch (effEditIdle);
        ::Sleep (10);
    }
}

bool writeBitmap (const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    BITMAPFILEHEADER file {};
    BITMAPINFOHEADER info {};
    info.biSize = sizeof (info);
    info.biWidth = width;
    info.biHeight = -height; // top-down
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const auto dataBytes = static_cast<DWORD> (pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof (file) + sizeof (info);
    file.bfSize = file.bfOffBits + dataBytes;

    auto* f = std::fopen (path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fwrite (&file, sizeof (file), 1, f);
    std::fwrite (&info, sizeof (info), 1, f);
    std::fwrite (pixels.data(), 4, pixels.size(), f);
    return std::fclose (f) == 0;
}

// The client area of a window as 32-bit pixels, and whether it looks like
// the editor: mostly its background (0x0A0A0A), with many other colours
// drawn over it.
struct Capture
{
    std::vector<std::uint32_t> pixels;
    std::size_t colours = 0;
    double backgroundShare = 0.0;

    bool looksPainted() const { return colours >= 64 && backgroundShare >= 0.10 && backgroundShare <= 0.98; }
};

Capture captureWindow (HWND window, int width, int height)
{
    const auto source = ::GetDC (window);
    const auto memory = ::CreateCompatibleDC (source);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const auto bitmap = ::CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const auto previous = ::SelectObject (memory, bitmap);
    ::BitBlt (memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ::GdiFlush();

    Capture capture;
    const auto* first = static_cast<const std::uint32_t*> (bits);
    capture.pixels.assign (first, first + (std::size_t) width * (std::size_t) height);
    ::SelectObject (memory, previous);
    ::DeleteObject (bitmap);
    ::DeleteDC (memory);
    ::ReleaseDC (window, source);

    std::set<std::uint32_t> colours;
    std::size_t background = 0;
    for (auto p : capture.pixels)
    {
        p &= 0xffffff;
        colours.insert (p);
        const int r = (int) (p >> 16), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
        if (std::abs (r - 0x0A) <= 2 && std::abs (g - 0x0A) <= 2 && std::abs (b - 0x0A) <= 2)
            ++background;
    }
    capture.colours = colours.size();
    capture.backgroundShare = capture.pixels.empty() ? 0.0 : (double) background / (double) capture.pixels.size();
    return capture;
}

// Waits for the test script's screenshot of the whole display, when it asked
// for one: the host says the editor is open, the script answers when done.
void offerScreenshot (Instance& plugin, const std::string& outputFolder)
{
    if (std::getenv ("ORVANTA_SMOKE_SCREENSHOT") == nullptr)
        return;
    const auto ready = outputFolder + "/editor-open";
    const auto done = outputFolder + "/screenshot-taken";
    if (auto* f = std::fopen (ready.c_str(), "w"))
        std::fclose (f);
    for (int waited = 0; waited < 30000; waited += 200)
    {
        pump (plugin, 200);
        if (auto* f = std::fopen (done.c_str(), "r"))
        {
            std::fclose (f);
            return;
        }
    }
    note ("no screenshot was taken within 30 s");
}

void editor (EntryPoint entry, const std::string& outputFolder)
{
    Instance plugin;
    if (! plugin.open (entry))
    {
        fail ("editor instance could not be created");
        return;
    }

    ERect* rect = nullptr;
    plugin.dispatch (effEditGetRect, 0, 0, &rect);
    const int width = rect != nullptr ? rect->right - rect->left : 0;
    const int height = rect != nullptr ? rect->bottom - rect->top : 0;
    note ("editor rect %d x %d", width, height);
    if (width != 900 || height != 468)
        fail ("editor rect is %d x %d, not 900 x 468", width, height);

    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW (nullptr);
    windowClass.lpszClassName = L"OrvantaSmokeHost";
    ::RegisterClassW (&windowClass);

    RECT frame { 0, 0, 900, 468 };
    ::AdjustWindowRect (&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const auto window = ::CreateWindowW (L"OrvantaSmokeHost", L"Orvanta smoke host", WS_OVERLAPPEDWINDOW,
                                         0, 0, frame.right - frame.left, frame.bottom - frame.top,
                                         nullptr, nullptr, windowClass.hInstance, nullptr);
    ::ShowWindow (window, SW_SHOW);
    pump (plugin, 200);

    if (plugin.dispatch (effEditOpen, 0, 0, window) == 0)
        fail ("effEditOpen answered 0");
    pump (plugin, 500);

    const auto child = ::GetWindow (window, GW_CHILD);
    RECT childRect {};
    if (child == nullptr)
        fail ("the editor made no child window");
    else
    {
        ::GetClientRect (child, &childRect);
        note ("editor window %ld x %ld", childRect.right, childRect.bottom);
        if (childRect.right != 900 || childRect.bottom != 468)
            fail ("editor window is %ld x %ld, not 900 x 468", childRect.right, childRect.bottom);
    }

    // What the editor painted, read back from the window until it looks
    // painted (a busy machine may take a while), for at most 20 s.
    Capture capture;
    for (int waited = 0;; waited += 250)
    {
        capture = captureWindow (window, 900, 468);
        if (capture.looksPainted() || waited >= 20000)
            break;
        pump (plugin, 250);
    }
    writeBitmap (outputFolder + "/editor.bmp", 900, 468, capture.pixels);
    note ("editor capture: %zu colours, %.1f %% background", capture.colours, capture.backgroundShare * 100.0);
    if (! capture.looksPainted())
        fail ("the editor does not look painted (%zu colours, %.1f %% background)", capture.colours,
              capture.backgroundShare * 100.0);

    offerScreenshot (plugin, outputFolder);

    plugin.dispatch (effEditClose);
    pump (plugin, 300);
    if (::GetWindow (window, GW_CHILD) != nullptr)
        fail ("the editor's window is still there after effEditClose");

    ::DestroyWindow (window);
    plugin.close();
}

// The settings file lives in the user's (roaming) application-data folder.
void settingsFile()
{
    wchar_t appData[MAX_PATH] = {};
    if (::SHGetFolderPathW (nullptr, CSIDL_APPDATA, nullptr, 0, appData) != S_OK)
    {
        fail ("no application-data folder");
        return;
    }
    std::wstring path (appData);
    path += L"\\Tarnwick\\Orvanta.settings";

    auto* f = ::_wfopen (path.c_str(), L"rb");
    if (f == nullptr)
    {
        fail ("no settings file at %ls", path.c_str());
        return;
    }
    std::string content;
    char buffer[4096];
    for (std::size_t n; (n = std::fread (buffer, 1, sizeof (buffer), f)) > 0;)
        content.append (buffer, n);
    std::fclose (f);

    note ("settings file %ls (%zu bytes)", path.c_str(), content.size());
    for (const char* expected : { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "<ORVANTA ", "presetLocation=",
                                  "window_width=\"900\"", "window_height=\"468\"", "openglonoff=\"0\"" })
        if (content.find (expected) == std::string::npos)
            fail ("the settings file holds no %s", expected);
}
#endif
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <plug-in library> <output folder>\n", argv[0]);
        return 100;
    }
    const std::string outputFolder = argv[2];

    const auto entry = loadEntryPoint (argv[1]);
    if (entry == nullptr)
        return 100;

    std::vector<std::string> session;
    {
        Instance plugin;
        if (! plugin.open (entry))
        {
            fail ("VSTPluginMain created no plug-in");
            return 100;
        }
        identity (plugin, session);
        playTwoBarsAndStop (plugin, session, "default pattern");
        plugin.close();
    }
    {
        // A pattern that uses more of the engine's arithmetic: pitches,
        // accents and slides, swing, and the first LFO sent out as a
        // controller through the modulation matrix.
        Instance plugin;
        if (plugin.open (entry))
        {
            auto* e = plugin.effect;
            for (int step = 0; step < 16; ++step)
            {
                e->setParameter (e, P::acidPitchStep1 + step, static_cast<float> ((step * 5) % 12) / 12.0f);
                e->setParameter (e, P::acidAccentStep1 + step, step % 3 == 0 ? 1.0f : 0.0f);
                e->setParameter (e, P::acidSlideStep1 + step, step % 4 == 1 ? 1.0f : 0.0f);
            }
            e->setParameter (e, P::globalSwingIndex, 0.35f);
            e->setParameter (e, P::modMatrix1TargetIndex, 2.0f / 3.0f);   // matrix slot 1: MIDI target
            e->setParameter (e, P::modMatrix1TargetMidiIndex, 1.0f);      // ... a controller
            e->setParameter (e, P::modMatrix1TargetCcIndex, 74.0f / 127.0f); // ... number 74
            e->setParameter (e, P::modMatrix1DepthIndex, 0.8f);
            playTwoBarsAndStop (plugin, session, "shaped pattern");
            plugin.close();
        }
        else
            fail ("instance for the shaped pattern could not be created");
    }
    stateChunks (entry, session);

    const auto sessionPath = outputFolder + "/session.txt";
    if (auto* f = std::fopen (sessionPath.c_str(), "wb"))
    {
        for (const auto& line : session)
            std::fprintf (f, "%s\n", line.c_str());
        std::fclose (f);
    }
    else
        fail ("cannot write %s", sessionPath.c_str());

#if defined(_WIN32)
    editor (entry, outputFolder);
    settingsFile();
#endif

    note ("%d fault(s)", faults);
    return faults;
}
