#include "host/literal/LiteralChecks.h"

#include "common/Watchdog.h"
#include "host/literal/LiteralHost.h"
#include "processor/ParameterIndices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace orvanta::literal
{
namespace
{
using namespace std::chrono_literals;
using P = ParameterIndices;

// A bar at 120 BPM and 44.1 kHz, in blocks of 512.
constexpr int blocksPerBar = 173;
// How long a host waits for a call the plug-in makes from its message thread.
constexpr auto messageThreadLimit = 5s;
// The instance's own first work on its message thread (settings loaded a
// second after it is made) is over after this.
constexpr auto settleTime = 1500ms;

std::unique_ptr<LiteralHost> openHost (const std::string& path, Faults& faults)
{
    auto host = std::make_unique<LiteralHost> (path);
    if (! host->isOpen())
    {
        faults.push_back ("the plug-in did not open: " + host->error());
        return nullptr;
    }
    return host;
}

void checkOpcodesKnown (const LiteralHost& host, Faults& faults)
{
    if (host.unknownOpcodeCalls > 0)
        faults.push_back (std::to_string (host.unknownOpcodeCalls.load()) + " call(s) to the host under an opcode no host knows (last: "
                          + std::to_string (host.lastUnknownOpcode.load()) + ")");
    if (host.malformedEvents > 0)
        faults.push_back ("MIDI events sent with a size other than 32 bytes");
}

//==============================================================================
Faults midiChannels (const std::string& path)
{
    Faults faults;
    const auto host = openHost (path, faults);
    if (host == nullptr)
        return faults;

    const struct
    {
        std::int32_t opcode;
        const char* name;
    } queries[] = { { eff::getNumMidiInputChannels, "effGetNumMidiInputChannels (78)" },
                    { eff::getNumMidiOutputChannels, "effGetNumMidiOutputChannels (79)" } };
    for (const auto& query : queries)
        if (const auto answer = host->dispatch (query.opcode); answer != 16)
            faults.push_back (std::string (query.name) + " answers " + std::to_string (answer) + ", not 16");

    checkOpcodesKnown (*host, faults);
    return faults;
}

//==============================================================================
// What the plug-in does, each shown on an instance of its own; "" when it
// holds, else what was seen.

// It follows the host's time: silent while the transport stands, playing
// once it runs, and asking the host for the time meanwhile.
std::string followsHostTime (const std::string& path)
{
    LiteralHost host (path);
    const auto stopped = host.play (16);
    host.playing = true;
    const auto running = host.play (blocksPerBar);
    if (host.calls (host::getTime) == 0)
        return "it never asked for the time (audioMasterGetTime, 7)";
    if (countNoteOns (stopped) != 0 || countNoteOns (running) == 0)
        return "note-ons with the transport stopped: " + std::to_string (countNoteOns (stopped))
               + ", running: " + std::to_string (countNoteOns (running));
    return {};
}

// It sends MIDI: notes reach the host through audioMasterProcessEvents (8)
// as 32-byte MIDI events.
std::string sendsMidi (const std::string& path)
{
    LiteralHost host (path);
    host.playing = true;
    const auto sent = host.play (blocksPerBar);
    if (host.calls (host::processEvents) == 0 || countNoteOns (sent) == 0)
        return "no note reached the host through audioMasterProcessEvents in a bar of playing";
    if (host.malformedEvents > 0)
        return "MIDI events of the wrong size";
    return {};
}

// It receives MIDI: in trigger mode the sequencer stays silent until the
// trigger note (C2, 48) arrives through effProcessEvents (25), then plays.
std::string receivesMidi (const std::string& path)
{
    LiteralHost host (path);
    host.setParameter (P::midiTrigOnIndex, 1.0f);
    host.setParameter (P::midiTrigModeIndex, 0.0f);
    host.playing = true;
    const auto waiting = host.play (32);
    host.queueMidi (0, 0x90, 48, 100);
    const auto triggered = host.play (32);
    host.queueMidi (0, 0x80, 48, 0);
    host.play (4);
    if (countNoteOns (waiting) != 0 || countNoteOns (triggered) == 0)
        return "note-ons before the trigger note: " + std::to_string (countNoteOns (waiting))
               + ", after it: " + std::to_string (countNoteOns (triggered));
    return {};
}

// It can be bypassed: effSetBypass (44) is accepted; while bypassed the notes
// that sounded end and no new one starts; afterwards it plays again.
std::string canBeBypassed (const std::string& path)
{
    LiteralHost host (path);
    host.playing = true;
    std::vector<SentMidi> all;
    // Play until a note sounds, so that the bypass has one to end.
    for (int block = 0; block < blocksPerBar && notesLeftSounding (all).empty(); ++block)
    {
        const auto sent = host.play (1);
        all.insert (all.end(), sent.begin(), sent.end());
    }
    if (notesLeftSounding (all).empty())
        return "no note sounded in a bar of playing";

    if (host.dispatch (eff::setBypass, 0, 1) == 0)
        return "effSetBypass (44) was not accepted";
    const auto bypassed = host.play (blocksPerBar / 2);
    all.insert (all.end(), bypassed.begin(), bypassed.end());
    if (countNoteOns (bypassed) != 0)
        return std::to_string (countNoteOns (bypassed)) + " note-ons while bypassed";
    if (const auto left = notesLeftSounding (all); ! left.empty())
        return "notes left sounding while bypassed: " + left;

    host.dispatch (eff::setBypass, 0, 0);
    const auto resumed = host.play (blocksPerBar);
    if (countNoteOns (resumed) == 0)
        return "no note-on after the bypass ended";
    return {};
}

// An editor, for the capabilities about the editor's window.
std::string hasEditor (const std::string& path)
{
    LiteralHost host (path);
    if ((host.getEffect()->flags & flagHasEditor) == 0)
        return "the effect's flags name no editor";
    return {};
}

// The host's display scale is accepted (effVendorSpecific 'PreS' 'AeCs').
std::string takesDisplayScale (const std::string& path)
{
    LiteralHost host (path);
    if ((host.getEffect()->flags & flagHasEditor) == 0)
        return "the effect's flags name no editor";
    if (host.dispatch (eff::vendorSpecific, 0x50726553, 0x41654373, nullptr, 1.5f) != 1)
        return "the display scale (effVendorSpecific 'PreS' 'AeCs') was not accepted";
    return {};
}

struct Capability
{
    const char* name;
    std::string (*holds) (const std::string& path); // null: no behaviour checked, so never yes
};

// The plug-in capabilities of VST 2.4 and the framework's additions.
const Capability capabilities[] = {
    { "sendVstEvents", sendsMidi },
    { "sendVstMidiEvent", sendsMidi },
    { "sendVstMidiEvents", sendsMidi },
    { "sendVstTimeInfo", nullptr },
    { "receiveVstEvents", receivesMidi },
    { "receiveVstMidiEvent", receivesMidi },
    { "receiveVstMidiEvents", receivesMidi },
    { "receiveVstTimeInfo", followsHostTime },
    { "bypass", canBeBypassed },
    { "conformsToWindowRules", hasEditor },
    { "supportsViewDpiScaling", takesDisplayScale },
    { "offline", nullptr },
    { "midiProgramNames", nullptr },
    { "MPE", nullptr },
    { "openCloseAnyThread", nullptr },
    { "midiSingleNoteTuningChange", nullptr },
    { "midiKeyBasedInstrumentControl", nullptr },
    { "plugAsChannelInsert", nullptr },
    { "plugAsSend", nullptr },
    { "mixDryWet", nullptr },
    { "noRealTime", nullptr },
    { "multipass", nullptr },
    { "metapass", nullptr },
    { "1in1out", nullptr },
    { "1in2out", nullptr },
    { "2in1out", nullptr },
    { "2in2out", nullptr },
    { "2in4out", nullptr },
    { "4in2out", nullptr },
    { "4in4out", nullptr },
    { "4in8out", nullptr },
    { "8in4out", nullptr },
    { "8in8out", nullptr },
};

Faults capabilitiesHold (const std::string& path)
{
    Faults faults;
    std::vector<const Capability*> answeredYes;
    {
        const auto host = openHost (path, faults);
        if (host == nullptr)
            return faults;
        for (const auto& capability : capabilities)
            if (host->canDo (capability.name) == 1)
                answeredYes.push_back (&capability);
        if (answeredYes.empty())
            faults.push_back ("the plug-in answers yes to no capability at all");
        checkOpcodesKnown (*host, faults);
    }

    // Each behaviour once, however many capabilities name it.
    std::vector<std::string (*) (const std::string&)> shown;
    for (const auto* capability : answeredYes)
    {
        if (capability->holds == nullptr)
        {
            faults.push_back (std::string ("answers yes to \"") + capability->name + "\", which it does not do");
            continue;
        }
        if (std::find (shown.begin(), shown.end(), capability->holds) != shown.end())
            continue;
        shown.push_back (capability->holds);
        if (const auto seen = capability->holds (path); ! seen.empty())
            faults.push_back (std::string ("answers yes to \"") + capability->name + "\", but " + seen);
    }
    return faults;
}

//==============================================================================
// Waits for a display update after baseline; a fault naming the event when
// none came.
void expectDisplayUpdate (const LiteralHost& host, int baseline, const std::string& after, Faults& faults)
{
    if (! LiteralHost::idleUntil ([&] { return host.calls (host::updateDisplay) > baseline; }, messageThreadLimit))
        faults.push_back ("no audioMasterUpdateDisplay (42) reached the host within 5 s after " + after
                          + (host.unknownOpcodeCalls > 0 ? " (the last call under an unknown opcode: "
                                                               + std::to_string (host.lastUnknownOpcode.load()) + ")"
                                                         : std::string()));
}

Faults displayUpdateAfterAudioThreadSwitch (const std::string& path)
{
    Faults faults;
    const auto host = openHost (path, faults);
    if (host == nullptr)
        return faults;
    host->playing = true;
    LiteralHost::idleFor (settleTime);

    // Snapshot 2 of 12, switched between two blocks of the audio thread.
    const float snapshot = 1.0f / 11.0f;
    const int baseline = host->calls (host::updateDisplay);
    std::thread audio ([&host, snapshot] {
        host->play (8);
        host->setParameter (P::patternSnapshotIndex, snapshot);
        host->play (8);
    });
    audio.join();
    expectDisplayUpdate (*host, baseline, "a pattern switch on the audio thread", faults);
    if (std::abs (host->getParameter (P::patternSnapshotIndex) - snapshot) > 1.0e-4f)
        faults.push_back ("the pattern switch did not take");

    checkOpcodesKnown (*host, faults);
    return faults;
}

Faults displayUpdateAfterWorkerRestore (const std::string& path)
{
    Faults faults;
    const auto host = openHost (path, faults);
    if (host == nullptr)
        return faults;

    // A state with the transpose at +8, restored over one at -8.
    const float saved = 20.0f / 24.0f, changed = 4.0f / 24.0f;
    host->setParameter (P::globalTransposeIndex, saved);
    auto chunk = host->getChunk();
    host->setParameter (P::globalTransposeIndex, changed);
    if (chunk.empty())
    {
        faults.push_back ("effGetChunk (23) gave no state");
        return faults;
    }
    LiteralHost::idleFor (settleTime);

    const int baseline = host->calls (host::updateDisplay);
    std::thread worker ([&host, &chunk] { host->setChunk (chunk); });
    worker.join();
    expectDisplayUpdate (*host, baseline, "a restore on a worker thread", faults);
    if (std::abs (host->getParameter (P::globalTransposeIndex) - saved) > 1.0e-4f)
        faults.push_back ("the restore did not bring back the saved transpose");

    checkOpcodesKnown (*host, faults);
    return faults;
}

//==============================================================================
// A host that calls the plug-in back from inside the plug-in's calls.

// The plug-in's MIDI-learn table file, in the user's application data
// folder (the plug-in reads it when an instance is made), while it exists.
class LearnedController
{
public:
    static constexpr int controller = 20;

    LearnedController()
    {
        std::filesystem::create_directories (path.parent_path());
        std::ofstream file (path, std::ios::binary | std::ios::trunc);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ORVANTA_MIDITABLE global_transp=\""
             << controller << "\"/>\r\n";
    }
    ~LearnedController()
    {
        std::error_code ignored;
        std::filesystem::remove (path, ignored);
    }

private:
    static std::filesystem::path tableFile()
    {
#if defined(_WIN32)
        const char* appData = std::getenv ("APPDATA");
        const std::filesystem::path folder = appData != nullptr ? appData : ".";
#else
        const char* config = std::getenv ("XDG_CONFIG_HOME");
        const char* home = std::getenv ("HOME");
        const std::filesystem::path folder = config != nullptr && *config != 0 ? std::filesystem::path (config)
                                                                               : std::filesystem::path (home != nullptr ? home : ".") / ".config";
#endif
        return folder / "Tarnwick" / "Orvanta.miditable";
    }
    const std::filesystem::path path = tableFile();
};

enum class EditorState
{
    neverOpened,
    open,
    closedAgain
};

const char* answerName (LiteralHost::Answer answer)
{
    switch (answer)
    {
        case LiteralHost::Answer::editIdle: return "effEditIdle";
        case LiteralHost::Answer::editGetRect: return "effEditGetRect";
        case LiteralHost::Answer::getParameter: return "getParameter";
        case LiteralHost::Answer::getChunk: return "effGetChunk";
        case LiteralHost::Answer::none: break;
    }
    return "nothing";
}

// For each way of answering: the plug-in's display updates and automation
// reports after a restore on the host's main thread, a restore on a worker,
// a pattern switch on the audio thread and a learned controller, each
// answered by calling the plug-in back on the arriving thread. Every call
// returns (the check's watchdog ends a hang), and each event still brings
// its call.
Faults callsBackFromInsideCalls (const std::string& path, EditorState editorState)
{
    Faults faults;
    const LearnedController learned;

    for (const auto answer : { LiteralHost::Answer::editIdle, LiteralHost::Answer::editGetRect,
                               LiteralHost::Answer::getParameter, LiteralHost::Answer::getChunk })
    {
        const std::string answering = std::string (" (answered with ") + answerName (answer) + ")";
        const auto host = openHost (path, faults);
        if (host == nullptr)
            return faults;

        if (editorState != EditorState::neverOpened)
        {
            if (! host->openEditor())
            {
                faults.push_back ("the editor did not open (no display?)");
                return faults;
            }
            if (editorState == EditorState::closedAgain)
                host->closeEditor();
        }
        host->playing = true;
        host->idleEditorUntil ([] { return false; }, settleTime);
        host->answer = answer;

        const auto expectCall = [&] (std::int32_t opcode, int baseline, const std::string& after)
        {
            const test::Watchdog watchdog ("the host's wait for its call after " + after + answering, 30s);
            if (! host->idleEditorUntil ([&] { return host->calls (opcode) > baseline; }, messageThreadLimit))
                faults.push_back ("no " + std::string (opcode == host::updateDisplay ? "audioMasterUpdateDisplay (42)" : "audioMasterAutomate (0)")
                                  + " within 5 s after " + after + answering);
        };

        // A state with the transpose at +8, restored over one at -8.
        host->answer = LiteralHost::Answer::none;
        host->setParameter (P::globalTransposeIndex, 20.0f / 24.0f);
        auto chunk = host->getChunk();
        host->answer = answer;
        if (chunk.empty())
        {
            faults.push_back ("effGetChunk (23) gave no state");
            return faults;
        }

        host->setParameter (P::globalTransposeIndex, 4.0f / 24.0f);
        int baseline = host->calls (host::updateDisplay);
        {
            const test::Watchdog watchdog ("effSetChunk on the host's main thread" + answering, 30s);
            host->setChunk (chunk);
        }
        expectCall (host::updateDisplay, baseline, "a restore on the host's main thread");

        host->setParameter (P::globalTransposeIndex, 4.0f / 24.0f);
        baseline = host->calls (host::updateDisplay);
        std::thread worker ([&host, &chunk] { host->setChunk (chunk); });
        worker.join();
        expectCall (host::updateDisplay, baseline, "a restore on a worker thread");

        baseline = host->calls (host::updateDisplay);
        std::thread audio ([&host] {
            host->play (4);
            host->setParameter (P::patternSnapshotIndex, 3.0f / 11.0f);
            host->play (4);
        });
        audio.join();
        expectCall (host::updateDisplay, baseline, "a pattern switch on the audio thread");

        baseline = host->calls (host::automate);
        std::thread controller ([&host] {
            host->queueMidi (0, 0xb0, LearnedController::controller, 100);
            host->play (4);
        });
        controller.join();
        expectCall (host::automate, baseline, "a learned controller");

        // No new answers; those under way (a call that came late) end.
        host->answer = LiteralHost::Answer::none;
        if (! host->idleEditorUntil ([&] { return host->answersBegun == host->answersEnded; }, messageThreadLimit))
            faults.push_back (std::to_string (host->answersBegun - host->answersEnded) + " answer(s) did not return within 5 s" + answering);
        if (host->answersBegun == 0)
            faults.push_back (std::string ("the host never answered a call") + answering);
        if (host->answersWithoutRect > 0)
            faults.push_back ("effEditGetRect left the host without a rectangle" + answering);
        checkOpcodesKnown (*host, faults);
    }
    return faults;
}

Faults callsBackWithEditorNeverOpened (const std::string& path)
{
    return callsBackFromInsideCalls (path, EditorState::neverOpened);
}

Faults callsBackWithEditorOpen (const std::string& path)
{
    return callsBackFromInsideCalls (path, EditorState::open);
}

Faults callsBackWithEditorClosedAgain (const std::string& path)
{
    return callsBackFromInsideCalls (path, EditorState::closedAgain);
}
} // namespace

const std::vector<LiteralCheck>& literalChecks()
{
    static const std::vector<LiteralCheck> checks {
        { "MidiChannels", midiChannels },
        { "Capabilities", capabilitiesHold },
        { "DisplayUpdateAfterAudioThreadSwitch", displayUpdateAfterAudioThreadSwitch },
        { "DisplayUpdateAfterWorkerRestore", displayUpdateAfterWorkerRestore },
        // The thread of each call varies (main, worker, audio, the plug-in's
        // own message thread); the editor ones need a display.
        { "CallsBackThreadEditorNeverOpened", callsBackWithEditorNeverOpened },
        { "CallsBackThreadEditorOpenUnderX", callsBackWithEditorOpen },
        { "CallsBackThreadEditorClosedAgainUnderX", callsBackWithEditorClosedAgain },
    };
    return checks;
}

Faults runLiteralCheck (const LiteralCheck& check, const std::string& pluginPath)
{
    const test::Watchdog watchdog (std::string ("the literal host's check ") + check.name, 120s);
    return check.run (pluginPath);
}
} // namespace orvanta::literal
