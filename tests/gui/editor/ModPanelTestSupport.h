#pragma once

// Helpers for the modulation panel tests: the processor to bind to (from the
// sequencer panel support) and the eight display Values a panel is built with.

#include "gui/sequencer/SeqPanelTestSupport.h"
#include "gui/editor/Orvanta_ModPanel_Main.h"

#include <memory>

namespace orvanta::test
{
// The display Values of both generators, each its own value source, so a test
// can move a generator's phase or position as the engine would.
struct ModDisplayValues
{
    juce::Value lfoPhase[2], lfoOutput[2], stepPosition[2], gridPosition[2];

    ModDisplayValues();
};

// A processor and the modulation panel on its state, with the display Values
// of the tests.
class ModPanelTest : public SeqPanelTest
{
protected:
    std::unique_ptr<Orvanta_ModPanel_Main> makeMainPanel (int width = 500, int height = 160);

    ModDisplayValues values;
};
} // namespace orvanta::test
