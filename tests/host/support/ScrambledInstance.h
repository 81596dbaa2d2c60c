#pragma once

// What the host tests of saved state share: a state far from the defaults,
// chunks set under a watchdog, and one such instance shared by the cases of
// a test suite. Header only.

#include <gtest/gtest.h>

#include <string>

#include "common/ChunkBytes.h"
#include "common/Watchdog.h"
#include "host/VstTestHost.h"
#include "processor/ParameterIndices.h"

namespace orvanta::host
{
// Every parameter set away from its default (a fixed pattern), with the MIDI
// channel and scale locks open, so that a restore takes everything.
inline void scramble (VstTestHost& host)
{
    for (int i = 0; i < ParameterIndices::numParameters; ++i)
        host.setParameter (i, static_cast<float> ((i * 37) % 101) / 100.0f);
    host.setParameter (ParameterIndices::midiOutChannelLockIndex, 0.0f);
    host.setParameter (ParameterIndices::scaleLockIndex, 0.0f);
    host.idle (3);
}

// effSetChunk as program and as bank chunk, under a watchdog, then the
// plug-in's message-thread work.
inline void setChunkWithWatchdog (VstTestHost& host, const orvanta::test::Bytes& chunk, const std::string& what)
{
    const orvanta::test::Watchdog watchdog ("effSetChunk with " + what);
    host.setChunk (chunk, true);
    host.setChunk (chunk, false);
    host.idle (3);
}

// The fixture: one scrambled instance and the chunk it saved, shared by the
// cases of a suite.
class ScrambledInstance : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        host = new VstTestHost();
        if (! host->isLoaded())
            return;
        host->prepare (44100.0, 256);
        scramble (*host);
        saved = new orvanta::test::Bytes (host->getChunk());
    }

    static void TearDownTestSuite()
    {
        delete host;
        delete saved;
        host = nullptr;
        saved = nullptr;
    }

    void SetUp() override { ASSERT_TRUE (host->isLoaded()) << host->loadError(); }

    static inline VstTestHost* host = nullptr;
    static inline orvanta::test::Bytes* saved = nullptr;
};
} // namespace orvanta::host
