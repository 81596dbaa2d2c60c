/*
 * Checks a settings panel with a clock menu, a row of five octave buttons and two number boxes
 * against the parameters they show. The fixture builds the panel on the state held by its base
 * class, and the tests then drive it from both sides. Values set with setFromHost need pumpUpdates
 * before the controls show them, while clicks and mouse events are checked by reading the
 * parameter back. A write counter tells the panel's own writes from changes made by the host, so a
 * control that echoes a host change is caught.
 */
#include "PanelTestSupport.h"

#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"

#include <vector>

using namespace orvanta::test;

namespace
{
class VariousSettingTest : public SeqPanelTest
{
protected:
    VariousSettingTest()
    {
        panel = std::make_unique<Orvanta_SettingPanel_VariousSetting> (state(), juce::Value (juce::var ("")));
        panel->setBounds (0, 0, 381, 94);
        // Lets the updates from building the panel run and then empties the undo history, so each
        // test starts without leftovers of the construction.
        pumpUpdates();
        clearUndo();
    }

    // The panel goes first, while the base class still holds the state it was built on.
    ~VariousSettingTest() override { panel.reset(); }

    std::vector<int> litOctaveButtons() const { return litButtons (panel->getGoctButton()); }

    std::unique_ptr<Orvanta_SettingPanel_VariousSetting> panel;
};
} // namespace

TEST_F (VariousSettingTest, ClockMenuNamesTheEighteenDivisionsAndFollowsTheParameter)
{
    auto& menu = panel->getClockMenu();
    // Ordered by length, with T as two thirds and D as one and a half of the plain value: 1/32T is
    // 1/48, 1/64D is 3/128, 1/32 follows. The position is the parameter value, so index 5 is
    // "1/16".
    const juce::StringArray expected { "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8",
                                       "1/4T",  "1/8D",  "1/4",  "1/2T",  "1/4D",  "1/2",  "1/1T", "1/2D",  "1/1" };
    EXPECT_EQ (itemTexts (menu), expected);

    EXPECT_EQ (menu.getText(), "1/16"); // default 5
    expectMenuFollowsTheHostAndWritesItsIndex (*this, menu, "global_clock", 0, "1/32T", 17);
}

TEST_F (VariousSettingTest, OctaveRowFollowsTheHostWithoutWritingBack)
{
    ParameterWriteCounter counter (state(), "global_goct");
    EXPECT_EQ (litOctaveButtons(), std::vector<int> { 2 }); // default 2 = "0"

    setFromHost ("global_goct", 1.0f);
    pumpUpdates();
    setFromHost ("global_goct", 3.0f);
    pumpUpdates();
    EXPECT_EQ (litOctaveButtons(), std::vector<int> { 3 });
    // The octave is the index less two: button 2 is "0" and button 3 is "+1".
    EXPECT_EQ (panel->getGoctButton().getButton (3)->getButtonText(), "+1");
    // Both host changes are counted as value changes, and neither may come back as a write with a
    // gesture.
    EXPECT_EQ (counter.valueChanges, 2);
    EXPECT_EQ (counter.gestureWrites, 0);

    // The top of the range lights nothing new and keeps the handled index.
    setFromHost ("global_goct", 5.0f);
    pumpUpdates();
    EXPECT_EQ (litOctaveButtons(), std::vector<int> { 3 });
    EXPECT_EQ (panel->getGoctButton().getCurrentIndex(), 3);
    EXPECT_EQ (counter.gestureWrites, 0);
    // The buttons end at index 4, yet the row leaves the 5 in the parameter and does not pull it
    // back to a value it can show.
    EXPECT_FLOAT_EQ (valueOf ("global_goct"), 5.0f);
}

TEST_F (VariousSettingTest, OctaveClicksWriteOnlyNewValues)
{
    ParameterWriteCounter counter (state(), "global_goct");

    // A click on the button that is already lit must not reach the parameter at all.
    panel->getGoctButton().getButton (2)->triggerClick(); // the lit "0"
    pumpUpdates();
    EXPECT_EQ (counter.valueChanges, 0);

    panel->getGoctButton().getButton (0)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("global_goct"), 0.0f);
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_EQ (litOctaveButtons(), std::vector<int> { 0 });
}

TEST_F (VariousSettingTest, OctaveButtonsLoseAPixelAtWidthsDivisibleByFive)
{
    // The factor just under 0.2 gives 19 and not 20 pixels, so the five buttons cover 95 of 100:
    // the first starts at 41 - 38 = 3 and the last ends at 79 + 19 = 98.
    Orvanta_SettingPanel_GoctButton row;
    row.setBounds (0, 0, 100, 20);

    // bw = trunc (0.199999 x 100) = 19; "0" at 50 - 9 = 41.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (row.getButton (i)->getBounds(), juce::Rectangle<int> (41 + (i - 2) * 19, 0, 19, 20)) << i;
}

TEST_F (VariousSettingTest, NumberBoxesAndMenuCarryTheirParameterIds)
{
    EXPECT_EQ (panel->getNumberBox (0).getComponentID(), "global_transp");
    EXPECT_EQ (panel->getNumberBox (0).getName(), "transp");
    EXPECT_EQ (panel->getNumberBox (1).getComponentID(), "global_swing");
    EXPECT_EQ (panel->getNumberBox (1).getName(), "swing");
    EXPECT_EQ (panel->getClockMenu().getComponentID(), "global_clock");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (panel->getGoctButton().getButton (i)->getComponentID(), "global_goct") << i;

    // The box shows the plain parameter value, 12 by default, and not an offset from a centre.
    EXPECT_DOUBLE_EQ (panel->getNumberBox (0).getValue(), 12.0);
    setFromHost ("global_transp", 20.0f);
    pumpUpdates();
    EXPECT_DOUBLE_EQ (panel->getNumberBox (0).getValue(), 20.0);
}

TEST_F (VariousSettingTest, SwingIsWrittenOnReleaseTransposeWhileDragging)
{
    struct Case
    {
        size_t box;
        const char* id;
        bool writesWhileDragging;
    };

    for (const auto& c : { Case { 0, "global_transp", true }, Case { 1, "global_swing", false } })
    {
        auto& box = panel->getNumberBox (c.box);
        const float before = valueOf (c.id);
        const auto centre = box.getLocalBounds().getCentre().toFloat();

        box.mouseDown (mouseEventAt (box, centre));
        // Drags 60 pixels upwards, as y grows downwards. Only the transpose box may have changed
        // its parameter before the button is released.
        box.mouseDrag (mouseEventAt (box, centre.translated (0.0f, -60.0f)));
        EXPECT_EQ (valueOf (c.id) != before, c.writesWhileDragging) << c.id;

        box.mouseUp (mouseEventAt (box, centre.translated (0.0f, -60.0f)));
        pumpUpdates();
        EXPECT_NE (valueOf (c.id), before) << c.id;
    }
}

TEST_F (VariousSettingTest, LayoutFollowsTheWidthAndHeight)
{
    // W = 381, H = 94: m = 5, inner 371 x 84, a = 7.
    EXPECT_EQ (panel->getRootScaleArea(), juce::Rectangle<int> (12, 12, 121, 70));
    // b = 7; "Goct" at 133 + 7, y 25, width trunc (0.19 x 371) = 70, height 16.
    EXPECT_EQ (panel->getCaption (0).getBounds(), juce::Rectangle<int> (140, 25, 70, 16));
    EXPECT_EQ (panel->getGoctButton().getBounds(), juce::Rectangle<int> (140, 49, 70, 22));
    // The boxes follow each other 7 pixels apart: 140 + 70 + 7 = 217, then 217 + 44 + 7 = 268 and
    // 268 + 44 + 7 = 319.
    EXPECT_EQ (panel->getCaption (1).getBounds(), juce::Rectangle<int> (217, 25, 44, 16));
    EXPECT_EQ (panel->getCaption (2).getBounds(), juce::Rectangle<int> (268, 25, 44, 16));
    EXPECT_EQ (panel->getCaption (3).getBounds(), juce::Rectangle<int> (319, 25, 44, 16));
    // Controls 1 px in, a gap of round (0.028 W) = 11 under their captions.
    EXPECT_EQ (panel->getNumberBox (0).getBounds(), juce::Rectangle<int> (218, 52, 42, 16));
    // From its caption: 319 + 1 = 320 across, 25 + 16 + 11 = 52 down, and 44 - 2 = 42 wide.
    EXPECT_EQ (panel->getClockMenu().getBounds(), juce::Rectangle<int> (320, 52, 42, 16));

    auto image = renderComponent (*panel);
    writePng (image, "setting-panel-various", 2);
}
