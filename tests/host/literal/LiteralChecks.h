#pragma once

// What a host on the literal interface (LiteralHost.h) checks of the plug-in,
// each check on instances of its own. Run by the Linux test executable
// against the .so and by the Windows literal host under Wine against the
// x86-64 DLL (scripts/windows-check.sh):
//   - MidiChannels: effGetNumMidiInputChannels (78) and
//     effGetNumMidiOutputChannels (79) answer 16;
//   - Capabilities: every effCanDo query the plug-in answers yes to holds
//     in what it does (table in LiteralChecks.cpp);
//   - DisplayUpdateAfterAudioThreadSwitch: after a pattern switch made on
//     the audio thread the host receives audioMasterUpdateDisplay (42);
//   - DisplayUpdateAfterWorkerRestore: the same after a state restore
//     (effSetChunk) on a worker thread;
//   - CallsBackThread...: a host that answers the display update and
//     automation reports by calling the plug-in back at once, on the thread
//     they arrived on (effEditIdle, effEditGetRect, getParameter,
//     effGetChunk), after restores on the host's main thread and on a
//     worker, a pattern switch on the audio thread and a learned
//     controller, with the editor never opened, open, and closed again:
//     every call returns and each event still brings its call.
// Every check also fails when the plug-in calls the host under an opcode
// outside 0..49.

#include <string>
#include <vector>

namespace orvanta::literal
{
using Faults = std::vector<std::string>;

struct LiteralCheck
{
    const char* name;
    Faults (*run) (const std::string& pluginPath);
};

const std::vector<LiteralCheck>& literalChecks();

// Runs one check under a watchdog (a hang aborts the process).
Faults runLiteralCheck (const LiteralCheck& check, const std::string& pluginPath);
} // namespace orvanta::literal
