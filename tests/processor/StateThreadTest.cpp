// Host calls of the state chunk on threads other than the message thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "StateTestSupport.h"

using namespace orvanta::test;

namespace
{
const Bytes& randomisedChunk (std::int64_t seed)
{
    static std::map<std::int64_t, Bytes> chunks;
    auto& chunk = chunks[seed];
    if (chunk.empty())
    {
        OrvantaAudioProcessor source;
        juce::Random random (seed);
        randomiseEverything (source, random);
        source.presetNameValue = "Seed " + juce::String (seed);
        chunk = chunkOf (source);
    }
    return chunk;
}

// Runs work on a host thread while this (message) thread keeps its loop going.
template <typename Work>
void onHostThreadWhileMessageThreadIsFree (Work&& work)
{
    std::atomic<bool> done { false };
    std::thread host ([&] { work(); done = true; });
    pumpMessagesUntil ([&] { return done.load(); }, 10000);
    host.join();
}

// Runs work on a host thread while this (message) thread is blocked waiting for it.
template <typename Work>
void onHostThreadWhileMessageThreadWaits (Work&& work)
{
    std::thread host (std::forward<Work> (work));
    host.join();
}

constexpr int probeIndex = ParameterTable::acidGateIndex; // continuous

float probeIn (const Bytes& chunk)
{
    OrvantaAudioProcessor p;
    restoreChunk (p, chunk);
    return p.getParameterNormalised (probeIndex);
}
} // namespace

TEST (StateThreads, HostThreadRestoreIsAppliedBeforeTheCallReturnsWhenTheMessageThreadIsFree)
{
    const auto& chunk = randomisedChunk (1);
    OrvantaAudioProcessor target;
    float seenOnReturn = -1.0f;

    onHostThreadWhileMessageThreadIsFree ([&] {
        restoreChunk (target, chunk);
        seenOnReturn = target.getParameterNormalised (probeIndex);
    });

    EXPECT_EQ (seenOnReturn, probeIn (chunk));
    EXPECT_EQ (chunkOf (target), chunk);
}

TEST (StateThreads, HostThreadRestoreIsInPlaceWhenTheCallReturnsWithTheMessageThreadBlocked)
{
    const auto& chunk = randomisedChunk (2);
    OrvantaAudioProcessor target;
    Bytes readBack;
    float seenOnReturn = -1.0f;

    onHostThreadWhileMessageThreadWaits ([&] {
        restoreChunk (target, chunk);
        seenOnReturn = target.getParameterNormalised (probeIndex);
        readBack = chunkOf (target);
    });

    EXPECT_EQ (seenOnReturn, probeIn (chunk));
    EXPECT_EQ (readBack, chunk);

    // What follows on the message thread (editor, undo) changes no value.
    pumpMessages (50);
    EXPECT_EQ (chunkOf (target), chunk);

    // The restore is one undo step, recorded once the message thread ran.
    target.undo();
    EXPECT_NE (chunkOf (target), chunk);
    target.redo();
    EXPECT_EQ (chunkOf (target), chunk);
}

TEST (StateThreads, RestoresFromSeveralThreadsApplyInTheOrderTheyReturn)
{
    const auto& first = randomisedChunk (3);
    const auto& second = randomisedChunk (4);

    // Both applied, in order (the locks of the first may keep values from
    // the second): as on the message thread.
    OrvantaAudioProcessor reference;
    restoreChunk (reference, first);
    restoreChunk (reference, second);
    const auto expected = chunkOf (reference);

    OrvantaAudioProcessor target;
    onHostThreadWhileMessageThreadWaits ([&] {
        restoreChunk (target, first);
        restoreChunk (target, second);
    });
    EXPECT_EQ (chunkOf (target), expected);

    OrvantaAudioProcessor mixed;
    onHostThreadWhileMessageThreadWaits ([&] { restoreChunk (mixed, first); });
    restoreChunk (mixed, second);
    EXPECT_EQ (chunkOf (mixed), expected);
    pumpMessages (50);
    EXPECT_EQ (chunkOf (mixed), expected);
    EXPECT_EQ (chunkOf (target), expected);
}

TEST (StateThreads, HostThreadGetStateMatchesTheMessageThreadsEitherWay)
{
    OrvantaAudioProcessor target;
    restoreChunk (target, randomisedChunk (5));
    const auto expected = chunkOf (target);

    Bytes whileFree, whileBlocked;
    onHostThreadWhileMessageThreadIsFree ([&] { whileFree = chunkOf (target); });
    onHostThreadWhileMessageThreadWaits ([&] { whileBlocked = chunkOf (target); });

    EXPECT_EQ (whileFree, expected);
    EXPECT_EQ (whileBlocked, expected);
}

TEST (StateThreads, ProcessorDeletedWhileARestoreWaits)
{
    const auto& chunk = randomisedChunk (6);
    auto target = std::make_unique<OrvantaAudioProcessor>();
    onHostThreadWhileMessageThreadWaits ([&] { restoreChunk (*target, chunk); });
    target.reset();
    pumpMessages (50);
    SUCCEED();
}

TEST (StateThreads, FailedChunkFromAHostThreadDoesNotWait)
{
    OrvantaAudioProcessor target;
    const auto before = chunkOf (target);
    juce::uint32 waited = 0;

    onHostThreadWhileMessageThreadWaits ([&] {
        const auto start = juce::Time::getMillisecondCounter();
        restoreChunk (target, chunkAround ("<FOREIGN/>"));
        waited = juce::Time::getMillisecondCounter() - start;
    });

    EXPECT_LT (waited, 100u);
    pumpMessages (20);
    EXPECT_EQ (chunkOf (target), before);
}

// A host thread switches patterns while a restore runs on another: the
// switch waits for the restore and then runs, and the restored live values
// go to the pattern the document names, not to the one switched to.
TEST (StateThreads, ASwitchDuringARestoreRunsAfterItWithoutOverwritingAPattern)
{
    constexpr int probe = ParameterTable::acidGateIndex;
    OrvantaAudioProcessor source;
    selectSnapshot (source, 2);
    source.setParameterNormalised (probe, 0.2f);
    selectSnapshot (source, 7);
    source.setParameterNormalised (probe, 0.7f);
    const auto chunk = chunkOf (source);

    // The switch comes once the restore has written every parameter, before
    // it has put the live values into their pattern.
    struct SwitchingDuringRestore : OrvantaAudioProcessor
    {
        bool shouldApplyRestoredParameter (int index) override
        {
            if (index == ParameterTable::numParameters - 1 && std::exchange (switchOnce, false))
                std::thread ([this] { selectSnapshot (*this, 2); }).join();
            return OrvantaAudioProcessor::shouldApplyRestoredParameter (index);
        }
        bool switchOnce = true;
    } target;

    restoreChunk (target, chunk);
    EXPECT_NEAR (target.getParameterNormalised (ParameterTable::patternSnapshotIndex), 2.0f / 11.0f, 1e-6);
    EXPECT_NEAR (target.getParameterNormalised (probe), 0.2f, 1e-6);
    selectSnapshot (target, 7);
    EXPECT_NEAR (target.getParameterNormalised (probe), 0.7f, 1e-6);
    EXPECT_TRUE (recordsAgree (target));
}

// Undo tells the host of the value it brings back once the switch and
// restore guard is free again: a host that saves the state on another
// thread from inside that report (and waits for it) gets it at once.
TEST (StateThreads, AHostSavingFromInsideTheUndoReportGetsTheStateAtOnce)
{
    struct SavingHost : OrvantaAudioProcessor
    {
        void reportToHost (int index, float normalised) override
        {
            OrvantaAudioProcessor::reportToHost (index, normalised);
            if (! undoing || index != ParameterTable::acidGateIndex)
                return;
            const auto start = std::chrono::steady_clock::now();
            std::thread ([this] { chunk = chunkOf (*this); }).join();
            saveMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        }
        bool undoing = false;
        Bytes chunk;
        double saveMs = -1.0;
    } p;

    p.setParameterNormalised (ParameterTable::acidGateIndex, 0.25f);
    p.beginNewTransaction();
    p.setParameterNormalised (ParameterTable::acidGateIndex, 0.75f);
    p.beginNewTransaction();
    p.undoing = true;
    p.undo();
    p.undoing = false;

    ASSERT_GE (p.saveMs, 0.0) << "the undo reported nothing";
    // The guard's waiters give up after two seconds; a free guard takes none.
    EXPECT_LT (p.saveMs, 1000.0);
    EXPECT_NEAR (probeIn (p.chunk), 0.25f, 1e-6);
}
