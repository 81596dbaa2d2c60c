#include "gui/sequencer/SeqPanelTestSupport.h"

#include "gui/editor/Orvanta_SettingPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

namespace
{
class SettingPanelMainTest : public SeqPanelTest
{
protected:
};
} // namespace

TEST_F (SettingPanelMainTest, UpperHalfHoldsThePatternAreaLowerHalfTheGlobalSettings)
{
    Orvanta_SettingPanel_Main panel (state(), nullptr, juce::Value (juce::var (0)), juce::Value (juce::var ("")));
    panel.setBounds (0, 0, 381, 187);

    ASSERT_NE (panel.getPatternChainnerMidiKey(), nullptr);
    ASSERT_NE (panel.getVariousSetting(), nullptr);
    EXPECT_EQ (panel.getPatternChainnerMidiKey()->getBounds(), juce::Rectangle<int> (0, 0, 381, 94));
    EXPECT_EQ (panel.getVariousSetting()->getBounds(), juce::Rectangle<int> (0, 94, 381, 94));
    EXPECT_TRUE (panel.isOpaque());
    EXPECT_TRUE (panel.getPatternChainnerMidiKey()->isVisible());
    EXPECT_TRUE (panel.getVariousSetting()->isVisible());
}

TEST_F (SettingPanelMainTest, PaintsTheGreyBandAcrossTheLowerRightCorner)
{
    Orvanta_SettingPanel_Main panel (state(), nullptr, juce::Value (juce::var (0)), juce::Value (juce::var ("")));
    panel.setBounds (0, 0, 400, 200);
    panel.getPatternChainnerMidiKey()->setVisible (false);
    panel.getVariousSetting()->setVisible (false);

    auto image = renderComponent (panel);
    writePng (image, "setting-panel-main-background");

    EXPECT_TRUE (pixelIs (image, 10, 10, Orvanta_Palette::backgroundColour()));
    // Between the outline's cut (0.955 W, H) -> (W, 0.905 H) and the corner
    // triangle (0.978 W, H) -> (W, 0.951 H) the frame grey shows.
    EXPECT_TRUE (pixelIs (image, 390, 193, juce::Colour (0xFF2F3337)));
    EXPECT_TRUE (pixelIs (image, 399, 199, Orvanta_Palette::backgroundColour()));
}
