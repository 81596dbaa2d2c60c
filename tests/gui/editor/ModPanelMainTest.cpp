/*
 * Checks that the main modulation panel paints its whole background and shares out its size
 * between two stacked units and the matrix at their right.
 */
#include "ModPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

TEST_F (ModPanelTest, MainPanelIsOpaqueAndFillsItsBackground)
{
    auto panel = makeMainPanel (500, 160);
    // Nothing behind an opaque component gets painted, so the panel must fill itself up to its
    // corners.
    EXPECT_TRUE (panel->isOpaque());

    auto image = renderComponent (*panel);
    EXPECT_TRUE (pixelIs (image, 0, 0, Orvanta_Palette::backgroundColour()));
    EXPECT_TRUE (pixelIs (image, 499, 159, Orvanta_Palette::backgroundColour()));
}

TEST_F (ModPanelTest, MainPanelLayout)
{
    auto panel = makeMainPanel (500, 160);
    auto layout = panel->getLayout();
    EXPECT_EQ (layout.unit0, juce::Rectangle<int> (0, 0, 316, 80));
    EXPECT_EQ (layout.unit1, juce::Rectangle<int> (0, 80, 316, 80));
    EXPECT_EQ (layout.matrix, juce::Rectangle<int> (316, 0, 184, 160));
    EXPECT_EQ (panel->getModMatrix().getBounds(), layout.matrix);

    // Odd sizes lose no pixel: 85 + 86 = 171 and 210 + 123 = 333.
    panel->setSize (333, 171);
    layout = panel->getLayout();
    EXPECT_EQ (layout.unit0, juce::Rectangle<int> (0, 0, 210, 85));
    EXPECT_EQ (layout.unit1, juce::Rectangle<int> (0, 85, 210, 86));
    EXPECT_EQ (layout.matrix, juce::Rectangle<int> (210, 0, 123, 171));
}
