/*
 * Drives a MIDI key panel bound to a real processor state and compares its layout, captions and
 * switches with the parameters. Changes run both ways: a test sets a parameter as the host would
 * or clicks a control, pumps the pending updates, then reads the panel or the parameter. The last
 * test turns this round and checks that a click on the keyboard sounds no note and leaves two
 * parameters at their values.
 */
#include "PanelTestSupport.h"

#include "gui/editor/WymMidiKeyCtrlPanel.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

#include <vector>

using namespace orvanta::test;

namespace
{
class MidiKeyPanelTest : public SeqPanelTest
{
protected:
    MidiKeyPanelTest()
    {
        // The panel is placed before it is bound, and the pump delivers what the binding set off,
        // so the undo history cleared last starts empty for the tests.
        window.setBounds (0, 0, 300, 200);
        window.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 300, 200);
        panel.attachParameters (state(), "midiinput_input");
        pumpUpdates();
        clearUndo();
    }

    juce::Component window;
    WymMidiKeyCtrlPanel panel;
};
} // namespace

TEST_F (MidiKeyPanelTest, LayoutAt300By200)
{
    EXPECT_EQ (panel.getKeyboardArea(), juce::Rectangle<int> (12, 74, 277, 50));
    EXPECT_EQ (panel.getKeyboard().getBounds(), juce::Rectangle<int> (12, 74, 277, 50));
    // Notes 36 to 85 hold 29 white keys; at a whole 9 px they take 261 of the 277 px.
    EXPECT_EQ (panel.getWhiteKeyWidth(), 9);
    EXPECT_FLOAT_EQ (panel.getKeyboard().getKeyWidth(), 9.0f);
    EXPECT_EQ (panel.getPatternChangeArea(), juce::Rectangle<int> (13, 140, 63, 27));
    EXPECT_EQ (panel.getTriggerNoteArea(), juce::Rectangle<int> (76, 140, 9, 27));
    EXPECT_EQ (panel.getTransposeArea(), juce::Rectangle<int> (139, 140, 137, 27));
    EXPECT_EQ (panel.getKeyControlSwitch().getBounds(), juce::Rectangle<int> (10, 24, 13, 13));
    EXPECT_EQ (panel.getTriggerSwitch().getBounds(), juce::Rectangle<int> (126, 24, 13, 13));
    EXPECT_EQ (panel.getTriggerModeSelector().getBounds(), juce::Rectangle<int> (196, 26, 30, 9));

    // c = trunc (0.32 x 30) = 9: "2" at 15 - 4 = 11, "1" at 2, "3" at 20.
    auto& row = panel.getTriggerModeSelector();
    EXPECT_EQ (row.getButton (0)->getBounds(), juce::Rectangle<int> (2, 0, 9, 9));
    EXPECT_EQ (row.getButton (1)->getBounds(), juce::Rectangle<int> (11, 0, 9, 9));
    EXPECT_EQ (row.getButton (2)->getBounds(), juce::Rectangle<int> (20, 0, 9, 9));

    // The keyboard shows notes 36..85 from its left edge.
    EXPECT_EQ (panel.getKeyboard().getRangeStart(), 36);
    EXPECT_EQ (panel.getKeyboard().getRangeEnd(), 85);
    EXPECT_FLOAT_EQ (panel.getKeyboard().getLowestVisibleKey(), 36.0f);
}

TEST_F (MidiKeyPanelTest, CaptionsFollowTheirSwitchesIndependently)
{
    // Both switches start off. As an 8-bit alpha 0.3 is 76 (0.3 x 255 = 76.5), the 0x4C of the
    // faded text.
    EXPECT_FLOAT_EQ (panel.getKeyControlAlpha(), 0.3f);
    EXPECT_FLOAT_EQ (panel.getTriggerAlpha(), 0.3f);

    setFromHost ("miditrig_onoff", 1.0f);
    pumpUpdates();
    EXPECT_FLOAT_EQ (panel.getTriggerAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (panel.getKeyControlAlpha(), 0.3f);

    auto image = renderComponent (panel);
    writePng (image, "midi-key-panel-trigger-on", 3);
    // "T" in full pink, "Pattern Change" at alpha 0x4C over the background.
    const auto pink = Orvanta_Palette::patternColour();
    // The two areas touch at x = 76 (13 + 63), so one pixel is cut from their edges to keep the
    // neighbour's text out of the count. Faded pink is mixed with the background and stays more
    // than 40 away from the full colour.
    EXPECT_GT (countPixelsNear (image, panel.getTriggerNoteArea().reduced (1), pink, 40), 0);
    EXPECT_EQ (countPixelsNear (image, panel.getPatternChangeArea().reduced (1), pink, 40), 0);

    // triggerClick posts its click to the message queue, so the parameter changes during the pump.
    panel.getKeyControlSwitch().triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("midiinput_input"), 1.0f);
    EXPECT_FLOAT_EQ (panel.getKeyControlAlpha(), 1.0f);

    setFromHost ("miditrig_onoff", 0.0f);
    pumpUpdates();
    EXPECT_FLOAT_EQ (panel.getTriggerAlpha(), 0.3f);
    EXPECT_FLOAT_EQ (panel.getKeyControlAlpha(), 1.0f);
}

TEST_F (MidiKeyPanelTest, SwitchesAndModeRowCarryTheirIds)
{
    // Not the ID of the parameter this switch writes, which is midiinput_input.
    EXPECT_EQ (panel.getKeyControlSwitch().getComponentID(), "midipatterntransp");
    EXPECT_EQ (panel.getTriggerSwitch().getComponentID(), "miditrig");
    auto& row = panel.getTriggerModeSelector();
    EXPECT_EQ (row.getHiddenSlider().getComponentID(), "miditrig_mode");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (row.getButton (i)->getComponentID(), "miditrig_mode");
        EXPECT_EQ (row.getButton (i)->getName(), "trigmode");
    }
}

TEST_F (MidiKeyPanelTest, TriggerModeRowLightsHostChangesAndWritesOnlyClicks)
{
    expectRowFollowsTheHostAndWritesOnlyNewChoices (*this, panel.getTriggerModeSelector(), "miditrig_mode", 2, 1);
}

TEST_F (MidiKeyPanelTest, BindingLightsTheStoredModeAtOnce)
{
    setFromHost ("miditrig_mode", 1.0f);
    WymMidiKeyCtrlPanel other;
    other.attachParameters (state(), "midiinput_input");
    // No pump after the binding: attachParameters itself has to light the button.
    EXPECT_TRUE (other.getTriggerModeSelector().getButton (1)->getToggleState());
    EXPECT_FALSE (other.getTriggerModeSelector().getButton (0)->getToggleState());
}

TEST_F (MidiKeyPanelTest, KeyboardClicksReachNothing)
{
    auto& keyboard = panel.getKeyboard();
    // Inside the first white key: x = 5 of 9 px, near the bottom of the 50 px height, below the
    // black keys.
    const auto pos = juce::Point<float> (5.0f, 45.0f);
    keyboard.mouseDown (mouseEventAt (keyboard, pos));
    keyboard.mouseUp (mouseEventAt (keyboard, pos));
    pumpUpdates();

    // The mask 0xFFFF covers all 16 MIDI channels.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xFFFF, note)) << note;
    EXPECT_FLOAT_EQ (valueOf ("pattern_snapshot"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf ("global_transp"), 12.0f);
}
