// The editor opened, scaled and closed by a host, ten times, while the audio
// thread plays: the host hands over an X window of its own as the parent, as
// Linux VST2 hosts do, sizes it as the plug-in asks, and keeps calling
// effEditIdle meanwhile. And what the open editor draws while the host plays
// or stands, seen from outside (the X server's damage reports). Needs an X
// display: tests whose name ends in UnderX are skipped without one, and CI
// runs them (and only them) under Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/VstTestHost.h"
#include "host/support/HostWindow.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;

namespace
{
// Asks the plug-in to draw its editor at a scale, as hosts on high-density
// screens do (the vendor-specific content-scale call).
void setEditorScale (VstTestHost& host, float scale)
{
    const auto tag = [] (const char* t)
    {
        return static_cast<VstIntPtr> ((std::uint32_t (std::uint8_t (t[0])) << 24) | (std::uint32_t (std::uint8_t (t[1])) << 16)
                                       | (std::uint32_t (std::uint8_t (t[2])) << 8) | std::uint32_t (std::uint8_t (t[3])));
    };
    host.dispatch (effVendorSpecific, static_cast<int> (tag ("PreS")), tag ("AeCs"), nullptr, scale);
}

TEST (HostThreading, EditorOpensResizesAndClosesWhileProcessingUnderX)
{
    HostWindow window;
    if (! window.isOpen())
        GTEST_SKIP() << "no X display";

    VstTestHost host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    ASSERT_NE (host.getEffect()->flags & effFlagsHasEditor, 0);
    host.prepare (44100.0, 256);
    host.transport.playing = true;

    AudioThread audio (host, 256, std::chrono::microseconds (500));

    constexpr int rounds = 10;
    const float scales[] = { 1.5f, 2.0f, 1.25f };
    int windowsAfterFirstRound = -1;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        host.openEditor (window.parentHandle());
        int width = 0, height = 0;
        ASSERT_TRUE (host.getEditorRect (width, height));
        EXPECT_GT (width, 100);
        EXPECT_GT (height, 100);
        window.resize (width, height);

        // Automation reaches the open editor's controls meanwhile.
        for (int i = 0; i < ParameterIndices::numParameters; i += 7)
            host.setParameter (i, static_cast<float> ((i + round) % 5) / 4.0f);
        idleFor (host, window, std::chrono::milliseconds (150));

        // The host scales the editor: the plug-in asks for a window of the
        // new size and reports it; then back to the plain size.
        const float scale = scales[round % 3];
        const int sizeRequests = host.sizeWindowCalls.load();
        setEditorScale (host, scale);
        int scaledWidth = 0, scaledHeight = 0;
        ASSERT_TRUE (host.getEditorRect (scaledWidth, scaledHeight));
        EXPECT_NEAR (scaledWidth, width * scale, 2.0);
        EXPECT_NEAR (scaledHeight, height * scale, 2.0);
        EXPECT_GT (host.sizeWindowCalls.load(), sizeRequests);
        window.resize (scaledWidth, scaledHeight);
        idleFor (host, window, std::chrono::milliseconds (100));

        setEditorScale (host, 1.0f);
        int plainWidth = 0, plainHeight = 0;
        ASSERT_TRUE (host.getEditorRect (plainWidth, plainHeight));
        EXPECT_NEAR (plainWidth, width, 2.0);
        EXPECT_NEAR (plainHeight, height, 2.0);
        window.resize (plainWidth, plainHeight);
        idleFor (host, window, std::chrono::milliseconds (50));

        host.closeEditor();
        idleFor (host, window, std::chrono::milliseconds (50));

        // Nothing of the editor stays in the host's window, and the
        // display holds no more windows after each round than after the
        // first (what the framework keeps for good it creates once).
        EXPECT_EQ (window.childWindows(), 0);
        const int windows = window.windowsOnDisplay();
        if (round == 0)
            windowsAfterFirstRound = windows;
        else
            EXPECT_LE (windows, windowsAfterFirstRound);
    }

    audio.stop();
    EXPECT_EQ (audio.firstFault(), "");
    EXPECT_EQ (hostXErrors.load(), 0);
}

// A host playing with the editor open in its window (skipped without an X
// display); the test sets the transport and parameters, then starts.
class EditorRepaints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! window.isOpen())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE (player.host.isLoaded()) << player.host.loadError();
    }

    void start() { ASSERT_TRUE (player.start (true)) << "no editor size, or no DAMAGE extension on the X server"; }

    HostWindow window;
    PlayingHost player { window };
};

// Transport stopped and nothing the editor shows changing: the generators are
// off (an LFO that is on runs on while the host stands, synced or not, and
// its dot moves), so for five seconds of processing and idling the editor
// draws nothing at all.
TEST_F (EditorRepaints, StoppedEditorDrawsNothingWhileTheHostProcessesUnderX)
{
    player.host.transport.playing = false;
    player.host.setParameter (ParameterIndices::modOnOff1Index, 0.0f);
    player.host.setParameter (ParameterIndices::modOnOff2Index, 0.0f);
    start();

    const int blocksBefore = player.audio->blocks();
    player.idle (std::chrono::seconds (5));
    const int blocks = player.audio->blocks() - blocksBefore;

    EXPECT_EQ (window.damageRects, 0) << window.damagedPixels << " pixels drawn";
    EXPECT_GT (blocks, 400); // about 860 real-time blocks in five seconds
    EXPECT_EQ (player.audio->firstFault(), "");
}

// Transport running with both LFOs shown and moving (the defaults, Acid
// page): the editor follows the step and the dots, but draws only small
// areas (around a dot, one step light), never a whole display.
TEST_F (EditorRepaints, RunningEditorDrawsOnlyWhatMovesUnderX)
{
    player.host.transport.playing = true;
    start();

    constexpr int seconds = 3;
    player.idle (std::chrono::seconds (seconds));

    std::printf ("running editor: %.1f rectangles, %.0f pixels drawn per second; largest %lld pixels\n",
                 double (window.damageRects) / seconds, double (window.damagedPixels) / seconds,
                 static_cast<long long> (window.largestDamage));
    EXPECT_GT (window.damageRects, seconds * 10);
    EXPECT_LE (window.largestDamage, 40 * 40);
    EXPECT_EQ (player.audio->firstFault(), "");
}

// The System V shared-memory segments mapped into this process (the X
// shared-memory extension attaches one per window image).
int sharedMemorySegmentsMapped()
{
    std::ifstream maps ("/proc/self/maps");
    int segments = 0;
    for (std::string line; std::getline (maps, line);)
        segments += line.find ("/SYSV") != std::string::npos ? 1 : 0;
    return segments;
}

// The running editor's frames reach the X server by XPutImage: no
// shared-memory segment is attached for the window's image (each
// shared-memory frame costs the host's message thread a completion event),
// and the frames still arrive.
TEST_F (EditorRepaints, RunningEditorSendsItsFramesWithoutSharedMemoryUnderX)
{
    const int segmentsBefore = sharedMemorySegmentsMapped();
    player.host.transport.playing = true;
    start();
    player.idle (std::chrono::seconds (1));

    EXPECT_GT (window.damageRects, 10);
    EXPECT_EQ (sharedMemorySegmentsMapped(), segmentsBefore);
    EXPECT_EQ (player.audio->firstFault(), "");
}
} // namespace
