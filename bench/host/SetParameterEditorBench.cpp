// The audio thread's setParameter with the editor open and with it closed,
// through the built plug-in under X: an audio thread plays paced blocks of
// 128 samples (1 ms apart) and writes eight parameters before each (pitch
// steps of the page shown, now and then root, scale and the pattern, each
// write a change), while the host's main thread idles the editor in its
// window (effEditIdle every millisecond), so the editor's controls refresh
// from the writes. Each iteration is 15,200 writes. Needs DISPLAY (run it
// under xvfb-run); without one the cases are skipped.
//
// Counters: p50_us, p99_us, max_us of one setParameter call, and
// calls_over_1ms. Target: no call of 15,000 takes 1 ms or more with the
// editor open, as with it closed (on a machine that is not overloaded: a
// call preempted by the system shows here as well). The plug-in takes no
// lock in the call but the framework wrapper's own; the scenario test
// EditorOpenThreads.AudioThreadSetParameterTakesOnlyTheWrappersLockUnderX
// counts them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/Percentile.h"
#include "host/VstTestHost.h"
#include "host/support/EditorAutomation.h"
#include "host/support/HostWindow.h"

using namespace orvanta::host;

namespace
{
using Clock = std::chrono::steady_clock;

} // namespace

static void BM_AudioThreadSetParameter (benchmark::State& state)
{
    constexpr int writesPerBlock = 8, blocks = 1900;
    const bool editorOpen = state.range (0) != 0;

    HostWindow window;
    if (! window.isOpen())
    {
        state.SkipWithError ("no X display");
        return;
    }
    VstTestHost host;
    if (! host.isLoaded())
    {
        state.SkipWithError (host.loadError().c_str());
        return;
    }
    host.prepare (44100.0, 128);
    host.transport.playing = true;
    if (editorOpen)
    {
        host.openEditor (window.parentHandle());
        int width = 0, height = 0;
        if (host.getEditorRect (width, height))
            window.resize (width, height);
        idleFor (host, window, std::chrono::milliseconds (500));
    }

    std::vector<double> microseconds;
    microseconds.reserve (writesPerBlock * blocks);

    for (auto _ : state)
    {
        microseconds.clear();
        std::atomic<bool> done { false };
        std::thread audio ([&]
        {
            auto next = Clock::now();
            host.process (128);
            for (int b = 1; b <= blocks; ++b)
            {
                for (int k = 0; k < writesPerBlock; ++k)
                {
                    auto [parameter, value] = editorAutomationWrite (b, k);
                    if (host.getParameter (parameter) == value)
                        value = value > 0.5f ? 0.0f : 1.0f;
                    const auto start = Clock::now();
                    host.setParameter (parameter, value);
                    microseconds.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
                }
                host.process (128);
                next += std::chrono::milliseconds (1);
                std::this_thread::sleep_until (next);
            }
            done = true;
        });
        while (! done)
            idleFor (host, window, std::chrono::milliseconds (20), editorOpen);
        audio.join();
    }

    if (editorOpen)
        host.closeEditor();

    std::sort (microseconds.begin(), microseconds.end());
    if (! microseconds.empty())
    {
        state.counters["p50_us"] = orvanta::test::percentile (microseconds, 0.5);
        state.counters["p99_us"] = orvanta::test::percentile (microseconds, 0.99);
        state.counters["max_us"] = microseconds.back();
        state.counters["calls_over_1ms"] = static_cast<double> (
            microseconds.end() - std::lower_bound (microseconds.begin(), microseconds.end(), 1000.0));
    }
}
BENCHMARK (BM_AudioThreadSetParameter)->ArgName ("editorOpen")->Arg (1)->Arg (0)->Iterations (1)->Unit (benchmark::kSecond);
