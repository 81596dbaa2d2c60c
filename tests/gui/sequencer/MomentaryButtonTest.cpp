/*
 * Checks a button that acts once per press and then goes off again. A press is a posted click, so
 * pumpUpdates must run before the button, the value and the write count are read. Falling back
 * depends on the parameter: an ordinary one stays at 1.
 */
#include "SeqPanelTestSupport.h"

#include "gui/sequencer/Orvanta_MomentaryButton.h"

using namespace orvanta::test;

namespace
{
class MomentaryButton : public SeqPanelTest, public ::testing::WithParamInterface<const char*> {};
} // namespace

TEST_P (MomentaryButton, EveryPressActsOnceAndLeavesTheButtonOff)
{
    const juce::String id (GetParam());
    Orvanta_MomentaryButton button;
    button.attachToParameter (state(), id);
    ParameterWriteCounter counter (state(), id);

    for (int press = 1; press <= 3; ++press)
    {
        button.triggerClick();
        pumpUpdates();

        // The count grows by one per press, so the return to 0 is not itself a gesture write.
        EXPECT_EQ (counter.gestureWrites, press) << "press " << press;
        EXPECT_FALSE (button.getToggleState()) << "press " << press;
        EXPECT_FLOAT_EQ (valueOf (id), 0.0f) << "press " << press;
    }

    // The parameter is back at 0 before the state records it: no undo steps.
    EXPECT_EQ (undoTransactions(), 0);
    EXPECT_EQ (button.getComponentID(), id);
}

INSTANTIATE_TEST_SUITE_P (Parameters, MomentaryButton,
                          ::testing::Values ("dark_restart", "dark_resync", "m5816_restart", "m5816_resync",
                                             "step16_restart", "step16_resync"));

TEST_F (SeqPanelTest, MomentaryButtonOnAnOrdinaryParameterStaysOn)
{
    Orvanta_MomentaryButton button;
    button.attachToParameter (state(), "acid_lock_step1");
    button.triggerClick();
    pumpUpdates();
    // Nothing resets this parameter, so button and value both stay on.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FLOAT_EQ (valueOf ("acid_lock_step1"), 1.0f);
}
