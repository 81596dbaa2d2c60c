#pragma once

// The VST2 interface as a host sees it, written down with literal numbers:
// no interface header of the build is included here, so the plug-in's
// opcode numbers are checked against numbers of our own, as the open-source
// VST2 hosts define them. Layouts are those of the 64-bit and 32-bit ABIs
// (pointer-sized fields as intptr_t), the same on Linux and Windows.

#include <cstdint>

namespace orvanta::literal
{
using PtrInt = std::intptr_t;

struct Effect;

using HostCallback = PtrInt (*) (Effect*, std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr, float opt);
using DispatcherProc = PtrInt (*) (Effect*, std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr, float opt);
using ProcessProc = void (*) (Effect*, float** inputs, float** outputs, std::int32_t numSamples);
using ProcessDoubleProc = void (*) (Effect*, double** inputs, double** outputs, std::int32_t numSamples);
using SetParameterProc = void (*) (Effect*, std::int32_t index, float value);
using GetParameterProc = float (*) (Effect*, std::int32_t index);
using EntryPoint = Effect* (*) (HostCallback);

struct Effect
{
    std::int32_t magic;                 // 'VstP'
    DispatcherProc dispatcher;
    ProcessProc process;                // accumulating, not used
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    std::int32_t numPrograms, numParams, numInputs, numOutputs;
    std::int32_t flags;
    PtrInt reserved1, reserved2;
    std::int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueID, version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

constexpr std::int32_t effectMagic = 0x56737450; // 'VstP'

// Effect flags.
constexpr std::int32_t flagHasEditor = 1 << 0, flagCanReplacing = 1 << 4, flagProgramChunks = 1 << 5,
                       flagIsSynth = 1 << 8;

// Host opcodes (the plug-in calls the host). 0..49 is the whole range.
namespace host
{
constexpr std::int32_t automate = 0, version = 1, currentId = 2, idle = 3, wantMidi = 6, getTime = 7,
                       processEvents = 8, ioChanged = 13, sizeWindow = 15, getSampleRate = 16,
                       getBlockSize = 17, getCurrentProcessLevel = 23, getVendorString = 32,
                       getProductString = 33, getVendorVersion = 34, vendorSpecific = 35, canDo = 37,
                       updateDisplay = 42, beginEdit = 43, endEdit = 44;
constexpr std::int32_t highest = 49;
} // namespace host

// Plug-in opcodes (the host calls the dispatcher).
namespace eff
{
constexpr std::int32_t open = 0, close = 1, setProgram = 2, getProgram = 3, getParamName = 8,
                       setSampleRate = 10, setBlockSize = 11, mainsChanged = 12, editGetRect = 13,
                       editOpen = 14, editClose = 15, editIdle = 19, getChunk = 23, setChunk = 24,
                       processEvents = 25, setBypass = 44, getEffectName = 45, vendorSpecific = 50,
                       canDo = 51, getTailSize = 52, keysRequired = 57, getVstVersion = 58,
                       getMidiProgramName = 62, getCurrentMidiProgram = 63, getMidiKeyName = 66,
                       startProcess = 71, stopProcess = 72, getNumMidiInputChannels = 78,
                       getNumMidiOutputChannels = 79;
} // namespace eff

struct Rect
{
    std::int16_t top, left, bottom, right;
};

// Events.
constexpr std::int32_t midiEventType = 1, sysexEventType = 6;

struct Event
{
    std::int32_t type, byteSize, deltaFrames, flags;
    char data[16];
};

struct MidiEvent
{
    std::int32_t type, byteSize, deltaFrames, flags;
    std::int32_t noteLength, noteOffset;
    std::uint8_t midiData[4];
    std::int8_t detune;
    std::uint8_t noteOffVelocity;
    std::uint8_t reserved1, reserved2;
};
static_assert (sizeof (MidiEvent) == 32, "a MIDI event is 32 bytes");

struct Events
{
    std::int32_t numEvents;
    PtrInt reserved;
    Event* events[2]; // numEvents of them; a host allocates more room
};

// Time info and its flags.
struct TimeInfo
{
    double samplePos, sampleRate, nanoSeconds, ppqPos, tempo, barStartPos, cycleStartPos, cycleEndPos;
    std::int32_t timeSigNumerator, timeSigDenominator, smpteOffset, smpteFrameRate, samplesToNextClock, flags;
};

constexpr std::int32_t timeTransportPlaying = 1 << 1, timeNanosValid = 1 << 8, timePpqPosValid = 1 << 9,
                       timeTempoValid = 1 << 10, timeBarsValid = 1 << 11, timeTimeSigValid = 1 << 13;
} // namespace orvanta::literal
