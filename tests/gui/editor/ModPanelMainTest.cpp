#include "ModPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

TEST_F (ModPanelTest, MainPanelIsOpaqueAndFillsItsBackground)
{
    auto panel = makeMainPanel (500, 160);
    EXPECT_TRUE (panel->isOpaque());

    auto image = renderComponent (*panel);
    EXPECT_TRUE (pixelIs (image, 0, 0, Orvanta_Palette::backgroundColour()));
    EXPECT_TRUE (pixelIs (image, 499, 159, Orvanta_Palette::backgroundColour()));
}
