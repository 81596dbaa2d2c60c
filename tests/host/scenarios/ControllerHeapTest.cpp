// A long stream of learned controllers costs no memory that stays: 80,000
// controllers alternating on two parameters grow the heap by less than
// 512 KiB once the plug-in has warmed up.
#include <gtest/gtest.h>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
constexpr std::uint8_t swingController = 20, rateController = 23;
constexpr int swing = ParameterIndices::globalSwingIndex;
constexpr int lfoRate = 402; // "mod_lfo1_rate", learnable in the global table

class ControllerHeap : public ::testing::Test
{
protected:
    ControllerHeap() : table ({ { "global_swing", swingController }, { "mod_lfo1_rate", rateController } }) {}

    LearnedControllers table;
};

TEST_F (ControllerHeap, EightyThousandAlternatingControllersGrowTheHeapByLessThan512KiB)
{
    constexpr int perBlock = 200;
    PatternHost h ("80,000 learned controllers");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();

    // What the two parameters hold after the last controller of a block.
    std::vector<std::pair<int, float>> finals;
    for (int v = 0; v < 128; ++v)
    {
        finals.emplace_back (swing, static_cast<float> (v) / 127.0f);
        finals.emplace_back (lfoRate, static_cast<float> (v) / 127.0f);
    }
    const auto held = heldValues (finals);

    // Each block: the two controllers alternate, each between 0 and 127 (so
    // every one changes its parameter), the last of each a value that tells
    // the block; the next block goes once both have arrived.
    const auto playBlocks = [&] (int from, int to)
    {
        for (int b = from; b < to; ++b)
        {
            const int swingFinal = 1 + b % 100, rateFinal = 126 - b % 100;
            for (int j = 0; j < perBlock; ++j)
            {
                const bool swingEvent = j % 2 == 0;
                int value = (j / 2) % 2 == 0 ? 0 : 127;
                if (j >= perBlock - 2)
                    value = swingEvent ? swingFinal : rateFinal;
                h.host.queueMidi (j * h.options.blockSize / perBlock, 0xb0, swingEvent ? swingController : rateController,
                                  static_cast<std::uint8_t> (value));
            }
            {
                const CallWatchdog::Call call (h.watchdog, h.mainThread, "processReplacing");
                h.host.process (h.options.blockSize);
            }
            const float swingHeld = held[static_cast<std::size_t> (2 * swingFinal)];
            const float rateHeld = held[static_cast<std::size_t> (2 * rateFinal + 1)];
            if (! PatternHost::waitFor ([&] { return h.host.getParameter (swing) == swingHeld && h.host.getParameter (lfoRate) == rateHeld; },
                                        2000ms))
                return ::testing::AssertionFailure() << "the controllers of block " << b << " were not applied";
        }
        return ::testing::AssertionSuccess();
    };

    ASSERT_TRUE (playBlocks (0, 40)); // warm-up: 8,000 controllers
    std::this_thread::sleep_for (300ms);
    const auto before = heapInUse();

    ASSERT_TRUE (playBlocks (40, 40 + 80000 / perBlock));
    std::this_thread::sleep_for (300ms);
    const auto after = heapInUse();

    const auto growth = static_cast<long long> (after) - static_cast<long long> (before);
    std::printf ("heap growth over 80,000 learned controllers: %lld bytes\n", growth);
    ::testing::Test::RecordProperty ("heapGrowthBytes", static_cast<int> (growth));
    EXPECT_LT (growth, 512 * 1024);
}
} // namespace
