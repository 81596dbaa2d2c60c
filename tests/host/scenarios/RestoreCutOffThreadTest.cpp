// A restore cuts off what came before it, and what it leaves for the
// message thread stays bounded:
//  - MIDI work queued by a block just before effSetChunk (a step-record note,
//    a key-control note) never changes the restored state afterwards;
//  - a thousand restores while the plug-in's message thread is stalled grow
//    the heap by less than 8 MiB (their undo steps wait for the message
//    thread; the undo history itself keeps 4 MiB).
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
// One block with a note, then at once effSetChunk with the state saved
// before; the state the plug-in holds 30 ms later (its message thread
// running meanwhile) must be that state, byte for byte.
struct CutOffCase
{
    const char* name;
    int switchIndex;          // the MIDI switch the saved state has on
    int (*noteOfTrial) (int); // the note of a trial
};

void PrintTo (const CutOffCase& c, std::ostream* os) { *os << c.name; }

class RestoreCutOffThreads : public ::testing::TestWithParam<CutOffCase>
{
};

TEST_P (RestoreCutOffThreads, NoteQueuedBeforeSetChunkNeverChangesTheRestoredState)
{
    const auto& c = GetParam();
    PatternHost h (std::string ("note then effSetChunk, ") + c.name);
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();

    h.host.setParameter (c.switchIndex, 1.0f);
    const auto restored = h.getChunk (h.mainThread);
    ASSERT_FALSE (restored.empty());

    constexpr int trials = 100;
    int changed = 0, firstChanged = -1;

    // The host's audio thread plays the block and its worker restores right
    // after: one thread of the host's here, so that nothing lies between.
    std::thread hostThread ([&]
    {
        for (int trial = 0; trial < trials; ++trial)
        {
            h.host.queueMidi (0, 0x90, static_cast<std::uint8_t> (c.noteOfTrial (trial)), 100);
            {
                const CallWatchdog::Call call (h.watchdog, h.audioThread, "processReplacing (a block with a note)");
                h.host.process (h.options.blockSize);
            }
            h.setChunk (restored, h.workerThread);

            std::this_thread::sleep_for (30ms);
            if (h.getChunk (h.workerThread) != restored)
            {
                ++changed;
                if (firstChanged < 0)
                    firstChanged = trial;
                h.setChunk (restored, h.workerThread); // the next trial starts from it again
            }
        }
    });
    hostThread.join();

    EXPECT_EQ (changed, 0) << "the restored state changed afterwards in " << changed << " of " << trials
                           << " trials (first: trial " << firstChanged << ")";
}

// Step record: a note goes into the current step (pitches 40..69).
int stepRecordNote (int trial) { return 40 + trial % 30; }
// Key control: snapshots 1..11 and transposes +1..+24, by turns (the state
// restored is snapshot 0, no transpose).
int keyControlNote (int trial) { return trial % 2 == 0 ? 36 + 1 + (trial / 2) % 11 : 60 + 1 + (trial / 2) % 24; }

INSTANTIATE_TEST_SUITE_P (Notes, RestoreCutOffThreads,
                          ::testing::Values (CutOffCase { "StepRecord", ParameterIndices::midiStepRecIndex, stepRecordNote },
                                             CutOffCase { "KeyControl", ParameterIndices::midiInputIndex, keyControlNote }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (RestoreHeapThreads, ThousandRestoresWithTheMessageThreadStalledGrowTheHeapByLessThan8MiB)
{
    PatternHost h ("1,000 restores, message thread stalled");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();

    // Two states that differ in every snapshot's signature values.
    ASSERT_TRUE (h.loadPatterns (0));
    const auto first = h.getChunk (h.mainThread);
    ASSERT_TRUE (h.loadPatterns (1, { { ParameterIndices::globalSwingIndex, 0.5f } }));
    const auto second = h.getChunk (h.mainThread);
    ASSERT_NE (first, second);

    const MessageThreadStall stall (h);
    const auto restore = [&] (int times)
    {
        for (int i = 0; i < times; ++i)
            h.setChunk (i % 2 == 0 ? first : second, h.workerThread);
    };

    restore (20); // warmed up
    const auto before = heapInUse();
    restore (1000);
    const auto after = heapInUse();

    const auto grown = after > before ? after - before : 0;
    RecordProperty ("heapGrowthKiB", static_cast<int> (grown / 1024));
    std::printf ("[ 1,000 restores, message thread stalled ] heap grown by %zu KiB\n", grown / 1024);
    EXPECT_LT (grown, 8u * 1024 * 1024) << "1,000 restores grew the heap by " << grown / 1024 << " KiB";

    // The last restore is in place.
    EXPECT_EQ (h.getChunk (h.mainThread), second);
}
} // namespace
