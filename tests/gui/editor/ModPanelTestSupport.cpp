/*
 * Gives the display Values of both generators a numeric start and builds the main panel on them.
 * The panel is sized and its updates pumped before a test gets it; later assignments to the Values
 * reach it with the next pump.
 */
#include "ModPanelTestSupport.h"

namespace orvanta::test
{
ModDisplayValues::ModDisplayValues()
{
    for (int i = 0; i < 2; ++i)
    {
        lfoPhase[i] = 0.0;
        lfoOutput[i] = 0.0;
        stepPosition[i] = 0;
        gridPosition[i] = 0;
    }
}

std::unique_ptr<Orvanta_ModPanel_Main> ModPanelTest::makeMainPanel (int width, int height)
{
    auto panel = std::make_unique<Orvanta_ModPanel_Main> (state(),
                                                          values.lfoPhase[0], values.lfoPhase[1],
                                                          values.lfoOutput[0], values.lfoOutput[1],
                                                          values.stepPosition[0], values.stepPosition[1],
                                                          values.gridPosition[0], values.gridPosition[1]);
    panel->setSize (width, height);
    pumpUpdates();
    return panel;
}
} // namespace orvanta::test
