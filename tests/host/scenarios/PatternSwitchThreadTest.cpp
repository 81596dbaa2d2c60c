// Pattern switches under real hosts: a host write made right after a switch
// lands in the pattern switched to; a host that locks around its audio
// callback and its automation callback never deadlocks with key control and
// automation switching patterns; and how long the audio thread's write of
// "pattern_snapshot" takes while patterns switch (reported; the target is
// the host benchmark's).
#include <gtest/gtest.h>

#include <random>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
constexpr int acidPitchStep1 = ParameterIndices::acidPitchStep1;
constexpr int acidPitchStep4 = ParameterIndices::acidPitchStep1 + 3;

//==============================================================================
// Where the host's two writes come from: one audio callback (automation
// read from the host's lanes), or a host thread of its own.
struct WriteAfterSwitchCase
{
    const char* name;
    bool onAudioThread;
};

void PrintTo (const WriteAfterSwitchCase& c, std::ostream* os) { *os << c.name; }

class PatternSwitchThreads : public ::testing::TestWithParam<WriteAfterSwitchCase>
{
};

TEST_P (PatternSwitchThreads, HostWriteRightAfterASwitchLandsInTheNewPattern)
{
    PatternHost h ("a host write right after a switch");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0));

    const auto& set = PatternSet::get();
    const float written = heldValues ({ { acidPitchStep1, 7.0f / 12.0f } })[0];
    ASSERT_NE (written, set.value (acidPitchStep1, 0));
    ASSERT_NE (written, set.value (acidPitchStep1, 3));

    std::atomic<bool> done { false };
    if (GetParam().onAudioThread)
    {
        h.startAudio ([&] (AudioBlock& block)
        {
            if (block.index != 5)
                return;
            block.setParameter (patternIndex, patternValue (3), "setParameter pattern_snapshot");
            block.setParameter (acidPitchStep1, written, "setParameter acid_pitch_step1");
            done = true;
        });
    }
    else
    {
        h.startAudio (nullptr);
        std::thread hostThread ([&]
        {
            const CallWatchdog::Call call (h.watchdog, h.hostThread, "setParameter pattern_snapshot, acid_pitch_step1");
            h.host.setParameter (patternIndex, patternValue (3));
            h.host.setParameter (acidPitchStep1, written);
            done = true;
        });
        hostThread.join();
    }
    ASSERT_TRUE (PatternHost::waitFor ([&] { return done.load(); }, 2000ms));

    // Whatever the plug-in defers has had time to happen.
    std::this_thread::sleep_for (200ms);

    EXPECT_EQ (h.host.getParameter (acidPitchStep1), written) << "the live value";
    EXPECT_EQ (patternOf (h.host.getParameter (patternIndex)), 3);

    const auto saved = h.save (h.mainThread);
    ASSERT_TRUE (saved);
    PatternSet::Changes changes;
    changes.values[{ acidPitchStep1, 3 }] = written;
    EXPECT_EQ (set.faults (*saved, changes), "") << "expected in snap4 (and live), not in snap1";
    h.stopAudio();
}

INSTANTIATE_TEST_SUITE_P (Host, PatternSwitchThreads,
                          ::testing::Values (WriteAfterSwitchCase { "InOneAudioCallback", true },
                                             WriteAfterSwitchCase { "OnAHostThread", false }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The audio thread's part of a scenario in which key control (note-ons
// 36..47) and host automation switch patterns until switchUntil; then one
// last automated switch to finalSnapshot, after the notes have settled.
struct SwitchingAudio
{
    std::chrono::milliseconds switchUntil;
    int finalSnapshot;
    bool automateEngineParameter; // "acid_pitch_step4" as well
    std::vector<std::chrono::nanoseconds>* snapshotWriteTimes = nullptr;

    std::mt19937 random { 29 };
    std::atomic<bool> finished { false };

    void operator() (AudioBlock& block, int blockSize)
    {
        if (block.elapsed < switchUntil)
        {
            if (block.index % 3 == 0)
                queueKeyControlNote (block, blockSize, 36 + static_cast<int> (random() % 12));
            if (block.index % 2 == 1)
            {
                const auto took = block.setParameter (patternIndex, patternValue (static_cast<int> (random() % 12)),
                                                      "setParameter pattern_snapshot");
                if (snapshotWriteTimes != nullptr)
                    snapshotWriteTimes->push_back (took);
            }
            if (automateEngineParameter && block.index % 2 == 0)
                block.setParameter (acidPitchStep4, static_cast<float> (random() % 13) / 12.0f, "setParameter acid_pitch_step4");
        }
        else if (! finished && block.elapsed > switchUntil + 150ms)
        {
            block.setParameter (patternIndex, patternValue (finalSnapshot), "setParameter pattern_snapshot (the last)");
            finished = true;
        }
    }
};

// The state after a switching scenario: the last switch holds and every
// pattern is whole.
void expectSettledOn (PatternHost& h, int snapshot, const PatternSet::Changes& changes)
{
    std::this_thread::sleep_for (200ms);
    EXPECT_EQ (patternOf (h.host.getParameter (patternIndex)), snapshot);
    const auto saved = h.save (h.mainThread);
    ASSERT_TRUE (saved);
    EXPECT_EQ (PatternSet::currentSnapshotOf (*saved), snapshot);
    EXPECT_EQ (PatternSet::get().faults (*saved, changes), "");
}

TEST (LockingHostThreads, NoDeadlockWhileKeyControlAndAutomationSwitchPatterns)
{
    HostOptions options;
    options.lockingHost = true;
    options.automateCost = 20us;
    PatternHost h ("a locking host while key control and automation switch patterns", options);
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0, { { ParameterIndices::midiInputIndex, 1.0f } }));

    SwitchingAudio audio { 2500ms, 5, true };
    h.startAudio ([&] (AudioBlock& block) { audio (block, options.blockSize); });
    ASSERT_TRUE (PatternHost::waitFor ([&] { return audio.finished.load(); }, 20000ms));
    EXPECT_GT (h.audioBlocks(), 20) << "the audio thread hardly ran";

    PatternSet::Changes changes;
    changes.ignored = { acidPitchStep4 };
    expectSettledOn (h, 5, changes);
    h.stopAudio();
}

// The audio thread's writes of "pattern_snapshot" while patterns switch,
// with a host whose automation callback costs 20 us: how long each write
// takes is reported (the benchmark holds the target); every write returns
// and the patterns stay whole.
TEST (AudioThreadPatternWrites, ReturnWhilePatternsSwitch)
{
    HostOptions options;
    options.automateCost = 20us;
    PatternHost h ("the audio thread's pattern writes while patterns switch", options);
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0, { { ParameterIndices::midiInputIndex, 1.0f } }));

    std::vector<std::chrono::nanoseconds> times;
    times.reserve (4096);
    SwitchingAudio audio { 2000ms, 8, false, &times };
    h.startAudio ([&] (AudioBlock& block) { audio (block, options.blockSize); });
    ASSERT_TRUE (PatternHost::waitFor ([&] { return audio.finished.load(); }, 20000ms));

    expectSettledOn (h, 8, {});
    h.stopAudio();

    const auto summary = DurationSummary::of (times);
    std::printf ("setParameter(\"pattern_snapshot\") on the audio thread, 20 us automation callback: %s\n",
                 summary.text().c_str());
    ::testing::Test::RecordProperty ("setParameterPatternP99Us", static_cast<int> (summary.p99Ms * 1000.0));
    ::testing::Test::RecordProperty ("setParameterPatternMaxUs", static_cast<int> (summary.maxMs * 1000.0));
    EXPECT_GT (summary.count, 20u);
}
} // namespace
