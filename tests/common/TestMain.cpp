// Shared main of the test executables: every test runs with HOME pointing at
// a fresh temporary folder, so nothing touches the real user folders, and with
// a JUCE message manager on the main thread.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

#include "common/TempHome.h"

int main (int argc, char** argv)
{
    orvanta::test::installTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
