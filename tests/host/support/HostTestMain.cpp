// Main of the tests that load the built plug-in: like the shared test main
// they run with HOME pointing at a fresh temporary folder, so the plug-in's
// settings and MIDI-learn files never touch the real user folders. They do
// not start a JUCE message manager of their own: the plug-in brings its own,
// driven by the host thread through effEditIdle.
#include <gtest/gtest.h>

#include "common/TempHome.h"

int main (int argc, char** argv)
{
    orvanta::test::installTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
