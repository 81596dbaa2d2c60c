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
