// A restore is one step against the writes of other threads. A worker thread
// restores the same document over and over while the audio thread switches
// "pattern_snapshot" to s and right after writes a pattern value v; the
// state afterwards is one that the three explain in some order:
//   - the restore last: the document's state, v nowhere;
//   - the switch, the restore, the write: the document's pattern, holding v;
//   - the restore, the switch, the write: pattern s, holding v.
// A write that lands while the restore runs and is then overwritten by it,
// with the switch kept, is none of these.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "host/scenarios/PatternScenario.h"

using namespace orvanta::host;
using namespace orvanta::host::scenario;
using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int restoredPattern = 3;
constexpr int restoresPerTrial = 2;
constexpr int trials = 400;
// A pattern value of the engine playing (Acid).
constexpr int written = ParameterIndices::acidGateIndex;

bool near (double a, double b) { return std::abs (a - b) < 1.0e-6; }

// What a saved document holds of the race: the pattern it names and the
// written parameter in every snapshot.
struct Outcome
{
    int pattern = -1;
    std::array<double, numSnapshots> values {};

    static Outcome of (const XmlElement& document)
    {
        const auto& id = DocumentLayout::get().ids[static_cast<std::size_t> (written)];
        Outcome o;
        o.pattern = PatternSet::currentSnapshotOf (document);
        const auto* acid = document.child ("snapshot_acid");
        for (int k = 0; k < numSnapshots; ++k)
        {
            const auto* snap = acid != nullptr ? acid->child (DocumentLayout::snapTag (k)) : nullptr;
            o.values[static_cast<std::size_t> (k)] = snap != nullptr ? snap->number (id) : -1.0;
        }
        return o;
    }

    // True when the pattern is as given and every snapshot holds the
    // document's value but snapshot `holding`, which holds v (-1: none).
    bool is (int expectedPattern, int holding, float v) const
    {
        if (pattern != expectedPattern)
            return false;
        const auto& set = PatternSet::get();
        for (int k = 0; k < numSnapshots; ++k)
            if (! near (values[static_cast<std::size_t> (k)], k == holding ? v : set.value (written, k)))
                return false;
        return true;
    }

    std::string text() const
    {
        std::string t = "pattern " + std::to_string (pattern) + ", the written parameter in the snapshots:";
        for (const auto v : values)
            t += " " + numberText (v);
        return t;
    }
};

TEST (RestoreRaceThreads, ASwitchAndAWriteRacingRestoresLeaveAStateSomeOrderOfThemExplains)
{
    PatternHost h ("restores racing a switch and a write");
    ASSERT_TRUE (h.host.isLoaded()) << h.host.loadError();
    ASSERT_TRUE (h.loadPatterns (restoredPattern));
    const auto& set = PatternSet::get();
    const auto chunk = writeStateChunk (set.document (restoredPattern));

    // A value no snapshot of the document holds there.
    float v = -1.0f;
    for (const float held : heldValues ({ { written, 0.52f }, { written, 0.31f }, { written, 0.77f }, { written, 0.13f } }))
    {
        bool used = false;
        for (int k = 0; k < numSnapshots; ++k)
            used = used || near (held, set.value (written, k));
        if (! used)
        {
            v = held;
            break;
        }
    }
    ASSERT_GE (v, 0.0f);

    // How long a restore takes here (kept up to date from the trials), so
    // that the switch and the write fall anywhere within the last restore of
    // a trial or shortly after it.
    std::vector<Clock::duration> restoreTimes;
    for (int k = 0; k < 9; ++k)
    {
        const auto t0 = Clock::now();
        h.setChunk (chunk, h.mainThread);
        restoreTimes.push_back (Clock::now() - t0);
    }
    const auto typicalRestoreTime = [&restoreTimes]
    {
        auto sorted = restoreTimes;
        std::nth_element (sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t> (sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    };

    // The audio thread: when armed, waits before its next block until the
    // worker's last restore of the trial has begun and the given time has
    // passed since, then switches and writes.
    std::atomic<bool> armed { false }, switched { false };
    std::atomic<std::int64_t> lastRestoreBegan { 0 };
    std::atomic<std::int64_t> delay { 0 };
    std::atomic<int> switchTo { 0 };
    h.startAudio ([&] (AudioBlock& block)
    {
        if (! armed)
            return;
        std::int64_t began = 0;
        while ((began = lastRestoreBegan.load()) == 0)
        {
        }
        while (Clock::now().time_since_epoch().count() < began + delay.load())
        {
        }
        block.setParameter (patternIndex, patternValue (switchTo), "setParameter pattern_snapshot");
        block.setParameter (written, v, "setParameter of a pattern value");
        armed = false;
        switched = true;
    });

    std::mt19937 random (2026);
    int restoreLast = 0, writeAfterRestore = 0, switchSurvived = 0, unexplained = 0;
    std::string firstUnexplained;
    for (int trial = 0; trial < trials; ++trial)
    {
        const int s = (restoredPattern + 1 + static_cast<int> (random() % (numSnapshots - 1))) % numSnapshots;
        const auto d = typicalRestoreTime();
        delay = (d * static_cast<std::int64_t> (random() % 1300) / 1000).count();
        switchTo = s;
        switched = false;
        lastRestoreBegan = 0;
        armed = true;

        std::thread worker ([&]
        {
            for (int k = 0; k < restoresPerTrial; ++k)
            {
                const auto t0 = Clock::now();
                if (k == restoresPerTrial - 1)
                    lastRestoreBegan = t0.time_since_epoch().count();
                h.setChunk (chunk, h.workerThread);
                restoreTimes[static_cast<std::size_t> (trial % static_cast<int> (restoreTimes.size()))] = Clock::now() - t0;
            }
        });
        worker.join();
        ASSERT_TRUE (PatternHost::waitFor ([&] { return switched.load(); }, 5000ms)) << "the audio thread never switched";

        const auto saved = h.save (h.mainThread);
        ASSERT_TRUE (saved);
        const auto outcome = Outcome::of (*saved);
        PatternSet::Changes changes;
        if (outcome.is (restoredPattern, -1, v))
        {
            ++restoreLast;
        }
        else if (outcome.is (restoredPattern, restoredPattern, v))
        {
            ++writeAfterRestore;
            changes.values[{ written, restoredPattern }] = v;
        }
        else if (outcome.is (s, s, v))
        {
            ++switchSurvived;
            changes.values[{ written, s }] = v;
        }
        else
        {
            if (unexplained++ == 0)
                firstUnexplained = "trial " + std::to_string (trial) + " (switch to " + std::to_string (s) + "): " + outcome.text();
            continue;
        }
        // The rest of the document is whole too.
        if (const auto faults = set.faults (*saved, changes); ! faults.empty() && unexplained++ == 0)
            firstUnexplained = "trial " + std::to_string (trial) + ": " + faults;
    }
    h.stopAudio();

    std::printf ("%d trials of %d restores each racing a switch and a write: the restore last in %d, the switch "
                 "before it and the write after it in %d, both after it in %d; unexplained: %d\n",
                 trials, restoresPerTrial, restoreLast, writeAfterRestore, switchSurvived, unexplained);
    EXPECT_EQ (unexplained, 0) << "states no order of the restore, the switch and the write explains; the first: " << firstUnexplained;
    // The race ran both ways.
    EXPECT_GT (restoreLast, 0);
    EXPECT_GT (switchSurvived, 0);
}
} // namespace
