// Host calls of the state chunk on threads other than the message thread.
#include <gtest/gtest.h>

#include <atomic>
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

TEST (StateThreads, HostThreadRestoreWaitsBoundedlyWhenTheMessageThreadIsBlocked)
{
    const auto& chunk = randomisedChunk (2);
    OrvantaAudioProcessor target;
    const auto before = target.getParameterNormalised (probeIndex);
    Bytes readBack;
    juce::uint32 waited = 0;

    onHostThreadWhileMessageThreadWaits ([&] {
        const auto start = juce::Time::getMillisecondCounter();
        restoreChunk (target, chunk);
        waited = juce::Time::getMillisecondCounter() - start;
        // The host reads back what it gave, although it is not applied yet.
        readBack = chunkOf (target);
    });

    EXPECT_GE (waited, static_cast<juce::uint32> (OrvantaAudioProcessor::stateHandOverWaitMs) - 50);
    EXPECT_LT (waited, 5000u);
    EXPECT_EQ (readBack, chunk);
    EXPECT_EQ (target.getParameterNormalised (probeIndex), before);

    pumpMessagesUntil ([&] { return target.getParameterNormalised (probeIndex) == probeIn (chunk); }, 10000);

    EXPECT_EQ (target.getParameterNormalised (probeIndex), probeIn (chunk));
    EXPECT_EQ (chunkOf (target), chunk);
}

TEST (StateThreads, LaterRestoreSupersedesOneStillWaiting)
{
    const auto& first = randomisedChunk (3);
    const auto& second = randomisedChunk (4);
    OrvantaAudioProcessor target;

    onHostThreadWhileMessageThreadWaits ([&] {
        restoreChunk (target, first);
        restoreChunk (target, second);
    });
    pumpMessages (50);
    EXPECT_EQ (chunkOf (target), second);

    // A restore on the message thread itself supersedes a waiting one too.
    onHostThreadWhileMessageThreadWaits ([&] { restoreChunk (target, first); });
    restoreChunk (target, second);
    pumpMessages (50);
    EXPECT_EQ (chunkOf (target), second);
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
