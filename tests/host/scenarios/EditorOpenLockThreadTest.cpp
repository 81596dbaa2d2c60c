// The audio thread never waits for the message thread, editor open or not:
// with the editor open in a host window and the host's GUI thread idling it
// (the editor's controls refreshing from the audio thread's automation) and
// a worker restoring the state now and then, each setParameter of the audio
// thread that changes a value takes exactly one lock, the framework
// wrapper's own (the parameter's listener lock, with no listener in its
// list), counted through the process's lock functions; the durations are
// reported (the benchmark keeps the figures). Under ThreadSanitizer the
// same run is the check that the audio thread reads nothing the idling
// editor writes (such as the framework's message-thread ID).
#include <gtest/gtest.h>

#include <thread>

#include "host/scenarios/LockProbe.h"
#include "host/scenarios/PatternScenario.h"
#include "host/support/EditorAutomation.h"
#include "host/support/HostWindow.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

TEST (EditorOpenThreads, AudioThreadSetParameterTakesOnlyTheWrappersLockUnderX)
{
    constexpr int writesPerBlock = 8, blocksWithWrites = 1900; // 15,200 writes
    PatternHost h ("setParameter with the editor open");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    const auto saved = h.getChunk (h.mainThread);

    // The host's GUI thread: opens the editor in its window and idles it
    // until the audio thread is done, then closes it.
    std::atomic<bool> editorOpen { false }, audioDone { false }, noDisplay { false };
    std::atomic<int> idleRounds { 0 };
    std::thread gui ([&]
    {
        HostWindow window;
        if (! window.isOpen())
        {
            noDisplay = true;
            return;
        }
        {
            const CallWatchdog::Call call (h.watchdog, h.guiThread, "effEditOpen");
            h.host.openEditor (window.parentHandle());
            int width = 0, height = 0;
            if (h.host.getEditorRect (width, height))
                window.resize (width, height);
        }
        editorOpen = true;
        while (! audioDone)
        {
            {
                const CallWatchdog::Call call (h.watchdog, h.guiThread, "effEditIdle");
                h.host.idle();
            }
            window.pump();
            ++idleRounds;
            std::this_thread::sleep_for (1ms);
        }
        const CallWatchdog::Call call (h.watchdog, h.guiThread, "effEditClose");
        h.host.closeEditor();
    });
    // The editor's first frames (the whole window, slow in a sanitized
    // build) are painted before the writes start.
    ASSERT_TRUE (PatternHost::waitFor ([&] { return (editorOpen && idleRounds >= 3) || noDisplay; }, 30000ms));
    if (noDisplay)
    {
        gui.join();
        GTEST_SKIP() << "no X display";
    }
    const int idleRoundsBefore = idleRounds;

    std::vector<std::chrono::nanoseconds> durations;
    durations.reserve (writesPerBlock * blocksWithWrites);
    std::vector<int> locks;
    locks.reserve (writesPerBlock * blocksWithWrites);

    // The audio thread: a block first (so the plug-in knows the thread),
    // then the writes before each block.
    h.startAudio ([&] (AudioBlock& block)
    {
        if (block.index == 0 || block.index > blocksWithWrites)
            return;
        for (int k = 0; k < writesPerBlock; ++k)
        {
            auto [parameter, value] = editorAutomationWrite (block.index, k);
            if (h.host.getParameter (parameter) == value)
                value = value > 0.5f ? 0.0f : 1.0f;

            const CallWatchdog::Call call (h.watchdog, h.audioThread, "setParameter");
            const auto start = Clock::now();
            int taken = 0;
            {
                const LockCount probe;
                h.host.setParameter (parameter, value);
                taken = probe.taken();
            }
            durations.push_back (Clock::now() - start);
            locks.push_back (taken);
        }
    });

    // A worker restores the state now and then meanwhile (the editor's
    // controls refresh after each restore too).
    while (h.audioBlocks() <= blocksWithWrites)
    {
        std::this_thread::sleep_for (50ms);
        h.setChunk (saved, h.workerThread);
    }
    h.stopAudio();
    audioDone = true;
    gui.join();

    ASSERT_EQ (locks.size(), static_cast<std::size_t> (writesPerBlock * blocksWithWrites));
    std::printf ("[ setParameter with the editor open ] %d idle rounds during the writes\n", idleRounds.load() - idleRoundsBefore);
    // A sanitized build repaints the whole refreshed editor slowly after
    // each restore: a few rounds, not dozens, may fall into the writes.
    EXPECT_GT (idleRounds.load() - idleRoundsBefore, 3) << "the host's GUI thread barely idled the editor";

    const auto summary = DurationSummary::of (durations);
    std::printf ("[ setParameter with the editor open ] %s\n", summary.text().c_str());
    RecordProperty ("maxMicroseconds", static_cast<int> (summary.maxMs * 1000.0));

    if (! LockCount::isAvailable())
        GTEST_SKIP() << "locks are not counted in this build (the sanitizer keeps the lock functions)";

    int calls = 0, otherThanOne = 0, most = 0;
    for (const int taken : locks)
    {
        ++calls;
        otherThanOne += taken != 1 ? 1 : 0;
        most = std::max (most, taken);
    }
    EXPECT_EQ (otherThanOne, 0) << otherThanOne << " of " << calls
                                << " setParameter calls took other than the wrapper's one lock (most: " << most << ")";
}
} // namespace
