// Every pattern value has one home: what the engine plays is what the
// parameters and the saved chunk hold, whatever writes and switches race.
//  - a write races a switch (learned controllers, host writes on another
//    thread, key control against the audio thread's writes): afterwards
//    both patterns play the same before and after the chunk is reloaded,
//    and the parameters hold what the chunk holds;
//  - two threads switch at once: the parameter, the chunk and the engine
//    name the same pattern, and every pattern plays its saved steps;
//  - a write right after a switch that raced other switches to the same
//    pattern lands in that pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int pitchStep1 = ParameterIndices::acidPitchStep1;
constexpr int numWrittenSteps = 4;
constexpr int swing = ParameterIndices::globalSwingIndex;
constexpr std::uint8_t firstPitchController = 21, markerController = 20;
constexpr int blockSize = 256;
// Five sixteenth steps at 120 BPM and 44.1 kHz.
constexpr long playedSamples = 5 * 5513;

void spinFor (std::chrono::microseconds time)
{
    const auto end = Clock::now() + time;
    while (Clock::now() < end)
    {
    }
}

// An acid pattern in every snapshot whose first steps tell the snapshots
// apart; everything else at its default (nothing random plays).
XmlElement stepDocument (int current)
{
    const auto& layout = DocumentLayout::get();
    XmlElement document = layout.defaults;
    const auto pitch = [] (int snapshot, int step) { return static_cast<double> ((snapshot * 5 + step * 3) % 13) / 12.0; };

    for (auto& engine : document.children)
    {
        if (engine.tag != "snapshot_acid")
            continue;
        for (int s = 0; s < numSnapshots; ++s)
            if (auto* snap = engine.child (DocumentLayout::snapTag (s)))
                for (int step = 0; step < 16; ++step)
                    snap->setAttribute (layout.ids[static_cast<std::size_t> (pitchStep1 + step)], numberText (pitch (s, step)));
    }
    for (int step = 0; step < 16; ++step)
        document.setAttribute (layout.ids[static_cast<std::size_t> (pitchStep1 + step)], numberText (pitch (current, step)));
    document.setAttribute (layout.ids[static_cast<std::size_t> (patternIndex)], numberText (current));
    document.setAttribute (layout.ids[static_cast<std::size_t> (ParameterIndices::midiInputIndex)], numberText (1.0));
    return document;
}

// The host of one scenario, with what it plays and saves.
struct StepHost
{
    explicit StepHost (const std::string& name) : h (name, options()) {}

    static HostOptions options()
    {
        HostOptions o;
        o.blockSize = blockSize;
        o.playing = false;
        return o;
    }

    PatternHost h;

    // The notes the current pattern plays from the start of the transport
    // (the main thread, nothing else running).
    std::vector<int> play()
    {
        const CallWatchdog::Call call (h.watchdog, h.mainThread, "processReplacing (a pattern played)");
        auto& host = h.host;
        host.transport.playing = false;
        host.processSamples (2 * blockSize);
        host.transport.playing = true;
        host.transport.ppqPosition = 0.0;
        host.transport.samplePosition = 0.0;
        std::vector<HostMidiEvent> events;
        host.processSamples (playedSamples, &events);
        host.transport.playing = false;
        host.processSamples (2 * blockSize);

        std::vector<int> notes;
        for (const auto& e : events)
            if (e.isNoteOn())
                notes.push_back (e.note());
        return notes;
    }

    void select (int snapshot)
    {
        const CallWatchdog::Call call (h.watchdog, h.mainThread, "setParameter pattern_snapshot (select)");
        h.host.setParameter (patternIndex, patternValue (snapshot));
    }

    // The pitch steps a document's snap child holds.
    static std::vector<float> savedSteps (const XmlElement& document, int snapshot)
    {
        std::vector<float> steps;
        const auto* acid = document.child ("snapshot_acid");
        const auto* snap = acid != nullptr ? acid->child (DocumentLayout::snapTag (snapshot)) : nullptr;
        for (int step = 0; step < numWrittenSteps && snap != nullptr; ++step)
            steps.push_back (static_cast<float> (snap->number (DocumentLayout::get().ids[static_cast<std::size_t> (pitchStep1 + step)])));
        return steps;
    }

    // The pitch steps a document holds as the parameters' values.
    static std::vector<float> liveSteps (const XmlElement& document)
    {
        std::vector<float> steps;
        for (int step = 0; step < numWrittenSteps; ++step)
            steps.push_back (static_cast<float> (document.number (DocumentLayout::get().ids[static_cast<std::size_t> (pitchStep1 + step)])));
        return steps;
    }

    std::vector<float> heldSteps()
    {
        std::vector<float> steps;
        for (int step = 0; step < numWrittenSteps; ++step)
            steps.push_back (h.host.getParameter (pitchStep1 + step));
        return steps;
    }

    // What is wrong with these patterns (empty when nothing): each must
    // hold as parameters what the saved chunk holds, and play the same
    // before and after the chunk is reloaded.
    std::string faults (const std::vector<int>& snapshots)
    {
        const auto chunk = h.getChunk (h.mainThread);
        const auto saved = parseStateChunk (chunk);
        if (! saved)
            return "no chunk";

        std::string problems;
        const auto near = [] (const std::vector<float>& a, const std::vector<float>& b)
        {
            if (a.size() != b.size())
                return false;
            for (std::size_t k = 0; k < a.size(); ++k)
                if (std::abs (a[k] - b[k]) > 1.0e-6f)
                    return false;
            return true;
        };

        std::vector<std::vector<int>> before;
        for (const int s : snapshots)
        {
            select (s);
            if (! near (heldSteps(), savedSteps (*saved, s)))
                problems += " snapshot " + std::to_string (s) + ": the parameters hold other steps than the chunk;";
            before.push_back (play());
        }

        h.setChunk (chunk, h.mainThread);
        for (std::size_t k = 0; k < snapshots.size(); ++k)
        {
            select (snapshots[k]);
            const auto after = play();
            if (after != before[k] || after.empty())
                problems += " snapshot " + std::to_string (snapshots[k]) + " plays " + text (before[k]) + " before the reload, "
                          + text (after) + " after;";
        }
        return problems;
    }

    static std::string text (const std::vector<int>& notes)
    {
        std::string t;
        for (const int n : notes)
            t += (t.empty() ? "" : " ") + std::to_string (n);
        return "[" + t + "]";
    }

    void load (int current)
    {
        h.setChunk (writeStateChunk (stepDocument (current)), h.mainThread);
    }

    // Waits until the learned "global_swing" holds the marker (every MIDI
    // work queued before it has been applied).
    bool waitForMarker (int marker)
    {
        const float expected = static_cast<float> (marker) / 127.0f;
        return PatternHost::waitFor ([&] { return std::abs (h.host.getParameter (swing) - expected) < 0.05f; }, 2000ms);
    }
};

// The learned controllers of these scenarios, in the table file while they run.
class PatternHomeThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::pair<std::string, int>> table { { "global_swing", markerController } };
        for (int step = 0; step < numWrittenSteps; ++step)
            table.emplace_back ("acid_pitch_step" + std::to_string (step + 1), firstPitchController + step);
        controllers = std::make_unique<LearnedControllers> (table);
    }

    static void TearDownTestSuite() { controllers.reset(); }

    static std::unique_ptr<LearnedControllers> controllers;
};

std::unique_ptr<LearnedControllers> PatternHomeThreads::controllers;

//==============================================================================
// How a trial writes values and switches at once.
enum class Race
{
    learnedControllers, // controllers in one block, the audio thread switches 0-300 us after it
    hostWrites,         // a host thread writes while the audio thread switches
    keyControl          // a key-control note switches while the audio thread writes
};

struct RaceCase
{
    const char* name;
    Race race;
};

void PrintTo (const RaceCase& c, std::ostream* os) { *os << c.name; }

class WriteAgainstSwitchThreads : public PatternHomeThreads, public ::testing::WithParamInterface<RaceCase>
{
};

TEST_P (WriteAgainstSwitchThreads, EveryPatternPlaysWhatItsParametersAndTheReloadedChunkHold)
{
    constexpr int trials = 1000;
    StepHost s ("a write against a switch");
    ASSERT_TRUE (s.h.host.isLoaded()) << s.h.host.loadError();
    s.load (0);

    std::mt19937 random (20261214);
    int current = 0, failed = 0;
    std::string firstFault;

    for (int t = 0; t < trials; ++t)
    {
        int to = static_cast<int> (random() % (numSnapshots - 1));
        to += to >= current ? 1 : 0;
        const auto delay = std::chrono::microseconds (random() % 301);
        std::array<int, numWrittenSteps> values {};
        for (auto& v : values)
            v = static_cast<int> (random() % 128);
        const int marker = t % 2 == 0 ? 30 : 100; // never the previous trial's

        std::atomic<bool> go { false };
        std::thread other;
        {
            const CallWatchdog::Call call (s.h.watchdog, s.h.audioThread, "a trial's audio block and writes");
            auto& host = s.h.host;

            switch (GetParam().race)
            {
                case Race::learnedControllers:
                    for (int step = 0; step < numWrittenSteps; ++step)
                        host.queueMidi (0, 0xb0, static_cast<std::uint8_t> (firstPitchController + step), static_cast<std::uint8_t> (values[static_cast<std::size_t> (step)]));
                    host.queueMidi (1, 0xb0, markerController, static_cast<std::uint8_t> (marker));
                    host.process (blockSize);
                    spinFor (delay);
                    host.setParameter (patternIndex, patternValue (to));
                    break;

                case Race::hostWrites:
                    other = std::thread ([&]
                    {
                        while (! go.load())
                        {
                        }
                        const CallWatchdog::Call hostCall (s.h.watchdog, s.h.hostThread, "setParameter acid_pitch_step1-4");
                        for (int step = 0; step < numWrittenSteps; ++step)
                            host.setParameter (pitchStep1 + step, static_cast<float> (values[static_cast<std::size_t> (step)]) / 127.0f);
                    });
                    go = true;
                    spinFor (delay / 4);
                    host.setParameter (patternIndex, patternValue (to));
                    other.join();
                    break;

                case Race::keyControl:
                    host.queueMidi (0, 0x90, static_cast<std::uint8_t> (36 + to), 100);
                    host.queueMidi (1, 0xb0, markerController, static_cast<std::uint8_t> (marker));
                    host.queueMidi (blockSize - 1, 0x80, static_cast<std::uint8_t> (36 + to), 0);
                    host.process (blockSize);
                    spinFor (delay / 10);
                    for (int step = 0; step < numWrittenSteps; ++step)
                        host.setParameter (pitchStep1 + step, static_cast<float> (values[static_cast<std::size_t> (step)]) / 127.0f);
                    break;
            }
        }

        if (GetParam().race != Race::hostWrites)
            ASSERT_TRUE (s.waitForMarker (marker)) << "trial " << t << ": the MIDI work was never applied";

        const auto faults = s.faults ({ current, to });
        if (! faults.empty() && failed++ == 0)
            firstFault = "trial " + std::to_string (t) + ":" + faults;

        // The reload names the snapshot the chunk held.
        current = patternOf (s.h.host.getParameter (patternIndex));
    }

    EXPECT_EQ (failed, 0) << "of " << trials << " trials; the first: " << firstFault;
}

INSTANTIATE_TEST_SUITE_P (Host, WriteAgainstSwitchThreads,
                          ::testing::Values (RaceCase { "LearnedControllers", Race::learnedControllers },
                                             RaceCase { "HostWrites", Race::hostWrites },
                                             RaceCase { "KeyControl", Race::keyControl }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The audio thread and a GUI thread write "pattern_snapshot" at once, in
// bursts of about a millisecond, for 1,000 rounds.
TEST_F (PatternHomeThreads, TwoThreadsSwitchingLeaveParameterChunkAndEngineOnOnePattern)
{
    StepHost s ("two threads switching at once");
    ASSERT_TRUE (s.h.host.isLoaded()) << s.h.host.loadError();
    s.load (0);

    // What each pattern plays, before any race.
    std::array<std::vector<int>, numSnapshots> reference;
    for (int p = 0; p < numSnapshots; ++p)
    {
        s.select (p);
        reference[static_cast<std::size_t> (p)] = s.play();
        ASSERT_FALSE (reference[static_cast<std::size_t> (p)].empty());
    }
    ASSERT_NE (reference[0], reference[1]) << "the patterns must be told apart by what they play";

    std::mt19937 random (1214);
    int disagreements = 0;
    for (int round = 0; round < 1000; ++round)
    {
        std::array<std::pair<int, int>, 48> audioTargets {}, guiTargets {}; // (pattern, pause in us)
        for (auto* targets : { &audioTargets, &guiTargets })
            for (auto& [v, pause] : *targets)
            {
                v = static_cast<int> (random() % numSnapshots);
                pause = static_cast<int> (random() % 30);
            }

        std::atomic<bool> go { false };
        std::thread gui ([&]
        {
            while (! go.load())
            {
            }
            const CallWatchdog::Call call (s.h.watchdog, s.h.guiThread, "setParameter pattern_snapshot (GUI)");
            for (const auto& [v, pause] : guiTargets)
            {
                s.h.host.setParameter (patternIndex, patternValue (v));
                spinFor (std::chrono::microseconds (pause));
            }
        });
        {
            const CallWatchdog::Call call (s.h.watchdog, s.h.audioThread, "setParameter pattern_snapshot (audio)");
            go = true;
            for (const auto& [v, pause] : audioTargets)
            {
                s.h.host.setParameter (patternIndex, patternValue (v));
                spinFor (std::chrono::microseconds (pause));
            }
        }
        gui.join();

        const int shown = patternOf (s.h.host.getParameter (patternIndex));
        const auto saved = s.h.save (s.h.mainThread);
        ASSERT_TRUE (saved);
        const int named = PatternSet::currentSnapshotOf (*saved);
        const bool liveOfNamed = named >= 0 && StepHost::liveSteps (*saved) == StepHost::savedSteps (*saved, named);
        if ((named != shown || ! liveOfNamed || s.heldSteps() != StepHost::savedSteps (*saved, named)) && disagreements++ == 0)
            ADD_FAILURE() << "round " << round << ": the host reads pattern " << shown << ", the chunk names " << named
                          << (liveOfNamed ? "" : ", its live values are another pattern's");
    }
    EXPECT_EQ (disagreements, 0);

    // The engine plays the pattern the parameter names, untouched.
    const int shown = patternOf (s.h.host.getParameter (patternIndex));
    EXPECT_EQ (s.play(), reference[static_cast<std::size_t> (shown)]) << "the engine plays another pattern than " << shown;

    // Every pattern plays its saved steps.
    for (int p = 0; p < numSnapshots; ++p)
    {
        s.select (p);
        EXPECT_EQ (s.play(), reference[static_cast<std::size_t> (p)]) << "pattern " << p;
    }
}

//==============================================================================
// 3,000 host writes, each right after a switch that the audio thread's
// switches to the same pattern race, with chunks saved meanwhile: each lands
// in the pattern entered, and in no other.
TEST_F (PatternHomeThreads, WritesRightAfterARacedSwitchLandInTheEnteredPattern)
{
    StepHost s ("writes right after a raced switch");
    ASSERT_TRUE (s.h.host.isLoaded()) << s.h.host.loadError();
    s.load (0);

    const auto initial = parseStateChunk (s.h.getChunk (s.h.mainThread));
    ASSERT_TRUE (initial);
    std::array<float, numSnapshots> expected {};
    for (int p = 0; p < numSnapshots; ++p)
        expected[static_cast<std::size_t> (p)] = StepHost::savedSteps (*initial, p)[0];

    std::atomic<int> target { -1 };     // the pattern of the trial under way, -1 between trials
    std::atomic<int> acknowledged { -1 };
    std::atomic<bool> stop { false };

    // The audio thread switches to the trial's pattern too, once it has seen it.
    std::thread audio ([&]
    {
        std::mt19937 r (7);
        while (! stop.load())
        {
            const int k = target.load();
            acknowledged = k;
            if (k < 0)
                continue;
            const CallWatchdog::Call call (s.h.watchdog, s.h.audioThread, "setParameter pattern_snapshot (same pattern)");
            s.h.host.setParameter (patternIndex, patternValue (k));
            spinFor (std::chrono::microseconds (r() % 20));
        }
    });
    // A worker saves chunks all the while.
    std::thread worker ([&]
    {
        while (! stop.load())
            s.h.getChunk (s.h.workerThread);
    });

    std::mt19937 random (3000);
    int misplaced = 0;
    std::string firstMisplaced;
    for (int t = 0; t < 3000; ++t)
    {
        const int k = static_cast<int> (random() % numSnapshots);
        const float value = static_cast<float> (random() % 13) / 12.0f;
        target = k;
        while (acknowledged.load() != k)
            std::this_thread::yield();

        {
            const CallWatchdog::Call call (s.h.watchdog, s.h.hostThread, "setParameter pattern_snapshot, acid_pitch_step1");
            s.h.host.setParameter (patternIndex, patternValue (k));
            s.h.host.setParameter (pitchStep1, value);
        }
        const float held = s.h.host.getParameter (pitchStep1);
        expected[static_cast<std::size_t> (k)] = held;

        target = -1;
        while (acknowledged.load() != -1)
            std::this_thread::yield();

        if (std::abs (held - value) > 1.0e-6f && misplaced++ == 0)
            firstMisplaced = "write " + std::to_string (t) + " reads back " + std::to_string (held);
    }
    stop = true;
    audio.join();
    worker.join();
    EXPECT_EQ (misplaced, 0) << firstMisplaced;

    const auto saved = parseStateChunk (s.h.getChunk (s.h.mainThread));
    ASSERT_TRUE (saved);
    for (int p = 0; p < numSnapshots; ++p)
        EXPECT_FLOAT_EQ (StepHost::savedSteps (*saved, p)[0], expected[static_cast<std::size_t> (p)]) << "pattern " << p;
}
} // namespace
