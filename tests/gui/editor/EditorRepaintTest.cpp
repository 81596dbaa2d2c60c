// What the whole editor repaints while a host plays or stands
// (RunningEditor: the editor on a played processor, offscreen, frame by
// frame, its repaints seen by a RepaintRecorder), at the default window size
// on the Acid page.

#include <gtest/gtest.h>

#include "RunningEditor.h"

#include "common/MessagePump.h"
#include "gui/editor/Orvanta_GuiMain.h"
#include "gui/editor/Orvanta_ModPanel_Lfo.h"
#include "gui/editor/Orvanta_ModPanel_Main.h"
#include "gui/editor/Orvanta_ModPanel_Unit.h"
#include "gui/editor/OrvantaAudioProcessorEditor.h"
#include "gui/lookandfeel/LafFamilySupport.h"
#include "gui/lookandfeel/LafTestSupport.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"

using namespace orvanta::test;

namespace
{
class EditorRepaint : public ::testing::Test
{
protected:
    Orvanta_GuiMain& gui() { return *static_cast<OrvantaAudioProcessorEditor&> (run.getEditor()).getGuiMain(); }
    LFO_WaveformDisp& display (int unit) { return gui().getModPanelMain()->getUnit (unit).getLfoPanel().getDisplay(); }

    // An area of a component in the editor.
    juce::Rectangle<int> inEditor (juce::Component& c, juce::Rectangle<int> area)
    {
        return run.getEditor().getLocalArea (&c, area);
    }

    // Whether an area is one an LFO dot repaints: inside a display, no larger
    // than two overlapping areas of the dot's halo with a pixel to spare.
    bool isDotArea (juce::Rectangle<int> area)
    {
        for (int unit : { 0, 1 })
        {
            auto& d = display (unit);
            const int side = 2 * (juce::roundToInt (5.0f * d.getMarkerRadius()) + 3) - 1;
            if (inEditor (d, d.getLocalBounds()).contains (area) && area.getWidth() <= side && area.getHeight() <= side)
                return true;
        }
        return false;
    }

    // Whether an area is one of the Acid page's step lights.
    bool isStepLight (juce::Rectangle<int> area)
    {
        auto& page = static_cast<Orvanta_SeqPanel_AcidSeq&> (*gui().getSeqPanelMain()->getPage (0));
        for (int i = 0; i < 16; ++i)
        {
            auto& light = page.getLedRow().getUnit (i);
            if (area == inEditor (light, light.getLocalBounds()))
                return true;
        }
        return false;
    }

    RunningEditor run;
};

// Transport stopped, the LFOs synced and nothing shown changing (the
// generators off: an LFO that is on runs on while the host stands, synced
// or not), the processor processing blocks and the editor's own timers
// ticking (page check every 100 ms, waveform check every 333 ms, tooltip
// every 123 ms, the engine's display copies every 40 ms): no repaint at all.
TEST_F (EditorRepaint, StoppedWithNothingChangingRepaintsNothing)
{
    for (const auto* id : { "mod_lfo1_ratesync", "mod_lfo2_ratesync" })
        run.harness.setParameter (id, 1.0f);
    for (const auto* id : { "mod_onoff1", "mod_onoff2" })
        run.harness.setParameter (id, 0.0f);
    ASSERT_TRUE (run.settle());

    // A second of frames in real time, the editor's timers ticking meanwhile.
    const int blocksBefore = run.harness.blocksRun();
    for (int i = 0; i < 40; ++i)
    {
        run.frame();
        pumpMessages (25);
    }

    EXPECT_EQ (run.recorder().requests, 0);
    EXPECT_EQ (run.harness.blocksRun() - blocksBefore, 40 * RunningEditor::blocksPerFrame);
}

// Transport stopped with the LFOs running (the defaults): only the areas
// around the two dots repaint.
TEST_F (EditorRepaint, StoppedWithLfosRunningRepaintsOnlyAroundTheDots)
{
    run.settle();
    run.frames (25);

    EXPECT_GE (run.recorder().requests, 25);
    for (const auto& area : run.recorder().requestedAreas)
        EXPECT_TRUE (isDotArea (area)) << area.toString();
}

// Transport running: only the step lights and the dots repaint, and a
// window that paints only what was repainted, frame after frame, shows what
// a fresh drawing of the editor shows.
TEST_F (EditorRepaint, RunningRepaintsOnlyStepLightsAndDots)
{
    run.harness.play (0.0);
    run.settle();
    auto window = renderComponent (run.getEditor());

    for (int i = 0; i < 50; ++i)
    {
        run.advance();
        run.recorder().paintPendingOnto (window);
    }

    int lights = 0, dots = 0;
    for (const auto& area : run.recorder().requestedAreas)
    {
        lights += isStepLight (area) ? 1 : 0;
        dots += isDotArea (area) ? 1 : 0;
        EXPECT_TRUE (isStepLight (area) || isDotArea (area)) << area.toString();
    }

    EXPECT_GE (lights, 2 * 8 * 2 - 2); // two seconds of steps of 1/16 at 120 bpm, two lights a step
    EXPECT_GE (dots, 50); // two dots, a pixel or more every frame
    EXPECT_EQ (differingPixels (window, renderComponent (run.getEditor()), 3), 0);
}
} // namespace
