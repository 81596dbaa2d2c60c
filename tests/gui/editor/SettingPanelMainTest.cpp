/*
 * Checks the settings panel as a whole: how it divides its area, what it paints itself, which
 * component IDs its controls carry and how a scale text reaches the nested keyboard. A helper
 * builds the panel on the fixture's parameter state, and the tests size it, walk its descendants
 * or render it to an image. The scale text can be handed over directly or through a Value shared
 * with the caller, whose changes need a pump to arrive.
 */
#include "gui/sequencer/SeqPanelTestSupport.h"

#include "gui/editor/Orvanta_SettingPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

#include <map>

using namespace orvanta::test;

namespace
{
class SettingPanelMainTest : public SeqPanelTest
{
protected:
    // Copies of a juce::Value share one source, so a caller who passes its own can change the
    // panel's scale text later. The default makes a fresh, empty one for each call.
    std::unique_ptr<Orvanta_SettingPanel_Main> makePanel (juce::Value scaleMap = juce::Value (juce::var ("")))
    {
        return std::make_unique<Orvanta_SettingPanel_Main> (state(), nullptr, juce::Value (juce::var (0)), scaleMap);
    }
};
} // namespace

TEST_F (SettingPanelMainTest, UpperHalfHoldsThePatternAreaLowerHalfTheGlobalSettings)
{
    auto panel = makePanel();
    panel->setBounds (0, 0, 381, 187);

    ASSERT_NE (panel->getPatternChainnerMidiKey(), nullptr);
    ASSERT_NE (panel->getVariousSetting(), nullptr);
    // Half of 187 is 93.5 and both halves get 94, so the lower one ends at 188, one pixel past the
    // panel's bottom edge.
    EXPECT_EQ (panel->getPatternChainnerMidiKey()->getBounds(), juce::Rectangle<int> (0, 0, 381, 94));
    EXPECT_EQ (panel->getVariousSetting()->getBounds(), juce::Rectangle<int> (0, 94, 381, 94));
    EXPECT_TRUE (panel->isOpaque());
    EXPECT_TRUE (panel->getPatternChainnerMidiKey()->isVisible());
    EXPECT_TRUE (panel->getVariousSetting()->isVisible());

    pumpUpdates();
    writePng (renderComponent (*panel), "setting-panel-main", 2);
}

TEST_F (SettingPanelMainTest, PaintsTheGreyBandAcrossTheLowerRightCorner)
{
    auto panel = makePanel();
    panel->setBounds (0, 0, 400, 200);
    // The two children cover the panel, so they are hidden to leave its own painting visible.
    panel->getPatternChainnerMidiKey()->setVisible (false);
    panel->getVariousSetting()->setVisible (false);

    auto image = renderComponent (*panel);
    writePng (image, "setting-panel-main-background");

    EXPECT_TRUE (pixelIs (image, 10, 10, Orvanta_Palette::backgroundColour()));
    // Between the outline's cut (0.955 W, H) -> (W, 0.905 H) and the corner
    // triangle (0.978 W, H) -> (W, 0.951 H) the frame grey shows.
    EXPECT_TRUE (pixelIs (image, 390, 193, Orvanta_Palette::frameGreyColour()));
    // At 400 x 200 the corner triangle's edge runs from (391.2, 200) to (400, 190.2). The point
    // (390, 193) falls just outside it, while this one lies inside, where the background colour
    // returns.
    EXPECT_TRUE (pixelIs (image, 399, 199, Orvanta_Palette::backgroundColour()));
}

TEST_F (SettingPanelMainTest, EveryBoundControlCarriesItsId)
{
    auto panel = makePanel();
    panel->setBounds (0, 0, 381, 187);
    panel->getPatternChainnerMidiKey()->getMidiKeyPanel(); // built when first shown: build it for the sweep

    // Counts how often each ID occurs, so the comparison of the whole maps also catches a
    // duplicate or an ID that is not expected.
    std::map<juce::String, int> found;
    for (auto* c : allDescendants (*panel))
        if (c->getComponentID().isNotEmpty())
            ++found[c->getComponentID()];

    // Several controls may share one ID: global_goct stands on five and miditrig_mode on four.
    std::map<juce::String, int> expected {
        { "global_goct", 5 },      { "global_transp", 1 },    { "global_swing", 1 },      { "global_clock", 1 },
        { "global_root", 1 },      { "global_scale", 1 },     { "customscale", 1 },       { "copy_pattern", 1 },
        { "paste_pattern", 1 },    { "midipatterntransp", 1 }, { "miditrig", 1 },          { "miditrig_mode", 4 },
    };
    for (int i = 1; i <= 12; ++i)
        expected["customscale_button" + juce::String (i)] = 1;

    EXPECT_EQ (found, expected);

    // Each ID names the parameter of its control (or the command).
    for (auto* c : allDescendants (*panel))
    {
        const auto id = c->getComponentID();
        // The plain customscale ID is left out, because the parameter behind that switch is called
        // customscale_onoff.
        if (id.startsWith ("global_") || id.startsWith ("customscale_button") || id == "miditrig_mode")
            EXPECT_NE (state().getParameter (id), nullptr) << id;
    }
}

TEST_F (SettingPanelMainTest, ScaleMapReachesTheRootScaleKeyboard)
{
    juce::Value scaleMap { juce::var ("") };
    auto panel = makePanel (scaleMap);
    auto& normal = panel->getVariousSetting()->getRootScalePanel()->getNormalPanel();

    // Here keys 2, 3 and 4 all go to note 4 and no key goes to note 2. The later text sends all
    // twelve keys to note 2, so the two checks swap.
    panel->setScaleMap ("0_0_1_1_2_4_3_4_4_4_5_7_6_7_7_7_8_9_9_9_10_11_11_11");
    pumpUpdates();
    EXPECT_TRUE (normal.getKeyboardState().isNoteOn (1, 4));
    EXPECT_FALSE (normal.getKeyboardState().isNoteOn (1, 2));

    // Later texts come through the shared Value.
    scaleMap = "0_2_1_2_2_2_3_2_4_2_5_2_6_2_7_2_8_2_9_2_10_2_11_2";
    pumpUpdates();
    EXPECT_TRUE (normal.getKeyboardState().isNoteOn (1, 2));
    EXPECT_FALSE (normal.getKeyboardState().isNoteOn (1, 4));
}

TEST_F (SettingPanelMainTest, TinySizesGiveNoNegativeRectangles)
{
    auto panel = makePanel();
    // The MIDI key window lays out only while shown.
    panel->getPatternChainnerMidiKey()->getMidiKeyPanel()->setVisible (true);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 2),
                       juce::Point<int> (17, 9), juce::Point<int> (60, 31), juce::Point<int> (381, 187) })
    {
        panel->setBounds (0, 0, size.x, size.y);
        // JUCE calls resized() only when a component's size changes; the direct call makes this
        // window lay itself out at every size in the list.
        panel->getPatternChainnerMidiKey()->getMidiKeyPanel()->resized();

        for (auto* c : allDescendants (*panel))
        {
            EXPECT_GE (c->getWidth(), 0) << size.x << "x" << size.y << " " << c->getName();
            EXPECT_GE (c->getHeight(), 0) << size.x << "x" << size.y << " " << c->getName();
        }
    }
}
