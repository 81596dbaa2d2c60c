// Learned controllers and key control against host writes: a host write on
// another thread is never overwritten by an older value and never reported
// back, nothing keeps re-reporting once MIDI stops; a burst of controllers
// ends on its last value; a controller and a key-control note of one block
// apply in the order they came.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int swing = ParameterIndices::globalSwingIndex;
constexpr int transpose = ParameterIndices::globalTransposeIndex;
constexpr int acidPitchStep1 = ParameterIndices::acidPitchStep1;

constexpr std::uint8_t swingController = 20, acidPitchController = 21, transposeController = 22;

// The learned controllers of these tests, in the table file while they run.
class ControllerThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        table = std::make_unique<LearnedControllers> (std::vector<std::pair<std::string, int>> {
            { "global_swing", swingController }, { "acid_pitch_step1", acidPitchController }, { "global_transp", transposeController } });
    }

    static void TearDownTestSuite() { table.reset(); }

    static std::unique_ptr<LearnedControllers> table;
};

std::unique_ptr<LearnedControllers> ControllerThreads::table;

int transposeSteps (float normalised) { return static_cast<int> (std::lround (normalised * 24.0f)); }

//==============================================================================
// "global_transp" is driven by a learned controller and by key control
// (notes 60..72) in the steps 0..12, each MIDI change to another step than
// the one before, and written by the host on a thread of its own in the
// steps 13..24. So every MIDI change is one report, never twice the same
// value in a row, and a host step other than the last one written can only
// come back as an echo of an older value.
TEST_F (ControllerThreads, HostWriteIsNeverOverwrittenByAnOlderValueNorReportedBack)
{
    PatternHost h ("host writes against a learned controller and key control on one parameter");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0, { { ParameterIndices::midiInputIndex, 1.0f } }));

    const int reportsBefore = h.reports (transpose), repeatsBefore = h.repeatedReports (transpose);
    std::atomic<bool> midi { true };
    std::atomic<int> midiChanges { 0 };
    h.startAudio ([&] (AudioBlock& block)
    {
        if (! midi)
            return;
        // The controller value that gives a step: round (value * 24 / 127).
        const auto controllerValueFor = [] (int step) { return static_cast<std::uint8_t> (step * 127 / 24.0 + 0.5); };
        block.queueMidi (0, 0xb0, transposeController, controllerValueFor (midiChanges++ % 13));
        if (block.index % 4 == 0)
        {
            const auto note = static_cast<std::uint8_t> (60 + midiChanges++ % 13);
            block.queueMidi (10, 0x90, note, 100);
            block.queueMidi (100, 0x80, note, 0);
        }
    });

    int olderValues = 0;
    std::string firstOlder;
    std::thread hostThread ([&]
    {
        const auto end = Clock::now() + 1500ms;
        for (int n = 0; Clock::now() < end; ++n)
        {
            const int step = 13 + n % 12;
            {
                const CallWatchdog::Call call (h.watchdog, h.hostThread, "setParameter global_transp");
                h.host.setParameter (transpose, static_cast<float> (step) / 24.0f);
            }
            for (int read = 0; read < 2; ++read)
            {
                const int seen = transposeSteps (h.host.getParameter (transpose));
                if (seen >= 13 && seen != step && olderValues++ == 0)
                    firstOlder = "wrote step " + std::to_string (step) + ", read step " + std::to_string (seen);
                std::this_thread::sleep_for (100us);
            }
        }
    });
    hostThread.join();
    midi = false;

    EXPECT_EQ (olderValues, 0) << "older host values came back: " << firstOlder;
    EXPECT_EQ (h.repeatedReports (transpose) - repeatsBefore, 0) << "\"global_transp\" reported with the value of its previous report";
    EXPECT_LE (h.reports (transpose) - reportsBefore, midiChanges.load()) << "reports of \"global_transp\" beyond one per MIDI change";

    // MIDI has stopped: wait until the parameter has settled, then write once more.
    float last = -1.0f;
    auto stableSince = Clock::now();
    ASSERT_TRUE (PatternHost::waitFor ([&]
    {
        const float v = h.host.getParameter (transpose);
        if (v != last)
        {
            last = v;
            stableSince = Clock::now();
        }
        return Clock::now() - stableSince > 200ms;
    }, 3000ms)) << "\"global_transp\" keeps changing after MIDI stopped";

    const int quietReportsBefore = h.totalReports();
    std::thread finalWrite ([&]
    {
        const CallWatchdog::Call call (h.watchdog, h.hostThread, "setParameter global_transp");
        h.host.setParameter (transpose, 20.0f / 24.0f);
    });
    finalWrite.join();
    EXPECT_EQ (transposeSteps (h.host.getParameter (transpose)), 20);
    std::this_thread::sleep_for (500ms);
    EXPECT_EQ (transposeSteps (h.host.getParameter (transpose)), 20) << "the host's write was overwritten";
    EXPECT_EQ (h.totalReports() - quietReportsBefore, 0) << "reports while nothing changes but one host write";
    h.stopAudio();
}

//==============================================================================
// 2,000 controllers in one block, a sweep of "global_swing" ending at 127.
TEST_F (ControllerThreads, BurstOfTwoThousandControllersEndsOnTheLastValue)
{
    constexpr int numControllers = 2000;
    PatternHost h ("a burst of 2,000 learned controllers");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();

    std::atomic<bool> sent { false };
    h.startAudio ([&] (AudioBlock& block)
    {
        if (block.index != 3)
            return;
        for (int j = 0; j < numControllers; ++j)
            block.queueMidi (j * h.options.blockSize / numControllers, 0xb0, swingController,
                             static_cast<std::uint8_t> (j * 127 / (numControllers - 1)));
        sent = true;
    });

    ASSERT_TRUE (PatternHost::waitFor ([&] { return sent.load(); }, 2000ms));
    PatternHost::waitFor ([&] { return h.host.getParameter (swing) == 1.0f; }, 2000ms);
    std::this_thread::sleep_for (100ms);
    EXPECT_EQ (h.host.getParameter (swing), 1.0f) << "the sweep ended at 127";
    h.stopAudio();
}

//==============================================================================
// A learned controller of "acid_pitch_step1" and the key-control note that
// switches to snapshot 3, in one block, in either order: the controller's
// value belongs to the pattern that was current when it came.
struct OrderCase
{
    const char* name;
    bool controllerFirst;
};

void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }

class ControllerAndKeyNoteThreads : public ControllerThreads, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P (ControllerAndKeyNoteThreads, ApplyInTheOrderTheyCame)
{
    constexpr std::uint8_t controllerValue = 100;
    const auto& set = PatternSet::get();
    const float learned = heldValues ({ { acidPitchStep1, static_cast<float> (controllerValue) / 127.0f } })[0];
    ASSERT_NE (learned, set.value (acidPitchStep1, 0));
    ASSERT_NE (learned, set.value (acidPitchStep1, 3));

    PatternHost h ("a controller and a key-control note in one block");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (0, { { ParameterIndices::midiInputIndex, 1.0f } }));

    const bool controllerFirst = GetParam().controllerFirst;
    h.startAudio ([&] (AudioBlock& block)
    {
        if (block.index != 3)
            return;
        block.queueMidi (controllerFirst ? 10 : 20, 0xb0, acidPitchController, controllerValue);
        block.queueMidi (controllerFirst ? 20 : 10, 0x90, 36 + 3, 100);
        block.queueMidi (30, 0x80, 36 + 3, 0);
    });

    PatternSet::Changes changes;
    changes.values[{ acidPitchStep1, controllerFirst ? 0 : 3 }] = learned;
    std::string faults = "nothing saved";
    PatternHost::waitFor ([&]
    {
        const auto saved = h.save (h.mainThread);
        faults = saved ? set.faults (*saved, changes) : "a chunk that does not parse";
        return faults.empty();
    }, 2000ms);
    std::this_thread::sleep_for (100ms);

    const auto saved = h.save (h.mainThread);
    ASSERT_TRUE (saved);
    EXPECT_EQ (PatternSet::currentSnapshotOf (*saved), 3);
    EXPECT_EQ (set.faults (*saved, changes), "")
        << "the controller's value belongs in snap" << (controllerFirst ? 1 : 4) << " of snapshot_acid";
    h.stopAudio();
}

INSTANTIATE_TEST_SUITE_P (Host, ControllerAndKeyNoteThreads,
                          ::testing::Values (OrderCase { "ControllerThenNote", true }, OrderCase { "NoteThenController", false }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
