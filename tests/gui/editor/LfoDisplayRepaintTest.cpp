// What the LFO display repaints while its dot moves, and that what a window
// then shows is what a fresh drawing shows: the display on its own (as the
// top of its tree, its repaints seen by a RepaintRecorder), driven through
// its phase and output Values as the engine drives them.

#include <gtest/gtest.h>

#include "common/RepaintRecorder.h"
#include "engine/Orvanta_DisplayValue.h"
#include "gui/editor/Orvanta_ModPanel_Lfo.h"
#include "gui/lookandfeel/LafFamilySupport.h"
#include "gui/lookandfeel/LafTestSupport.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/SeqPanelTestSupport.h"

#include <cmath>

using namespace orvanta::test;

namespace
{
constexpr int side = 59; // the display at the default window size

class LfoDisplayRepaint : public LookAndFeelTest
{
protected:
    LfoDisplayRepaint()
    {
        display.setColour (Orvanta_Palette::mod1Colour());
        display.setValues (phase, output);
        display.setSize (side, side);
        display.setVisible (true);
        pumpUpdates();
        recorder.resetCounts();
        recorder.clearPending();
    }

    // Moves the phase (and the output) and delivers the updates.
    void moveTo (double newPhase, double newOutput = 0.75)
    {
        output = newOutput;
        phase = newPhase;
        pumpUpdates();
    }

    void showWaveform (int waveform)
    {
        display.setWaveform (waveform);
        pumpUpdates();
        recorder.resetCounts();
        recorder.clearPending();
    }

    // What a window shows after painting what was repainted since it was
    // last drawn whole is a fresh drawing of the display: nothing of the dot
    // or line stays behind (up to a level per layer at the edges of the
    // repainted areas, where the framework's clipped fills lose a little
    // coverage: see RepaintRecorder::paintPendingOnto).
    void expectWindowShowsAFreshDrawing (juce::Image& window)
    {
        recorder.paintPendingOnto (window);
        EXPECT_EQ (differingPixels (window, renderComponent (display), 3), 0);
    }

    // An area as the display repaints it: within its bounds.
    juce::Rectangle<int> inside (juce::Rectangle<int> area) const { return area.getIntersection (display.getLocalBounds()); }

    juce::Value phase { juce::var (0.1) }, output { juce::var (0.75) };
    LFO_WaveformDisp display;
    RepaintRecorder& recorder = RepaintRecorder::attachTo (display);
};

// The dot at 59 x 59 has radius 2, its halo 5: the area a move repaints is
// the halo rounded out with a pixel to spare, 13 x 13 at most.
constexpr int dotAreaSide = 2 * 5 + 3;

TEST_F (LfoDisplayRepaint, AMovingDotRepaintsOnlyAroundItsOldAndNewPlace)
{
    for (int waveform = 0; waveform < LFO_WaveformDisp::numTabledWaveforms; ++waveform)
    {
        SCOPED_TRACE ("waveform " + juce::String (waveform));
        showWaveform (waveform);
        auto window = renderComponent (display);

        for (double p : { 0.3, 0.33, 0.42, 0.9, 0.0 })
        {
            const auto before = display.getDotArea();
            moveTo (p);
            const auto after = display.getDotArea();

            // Both areas, as one rectangle where they overlap, nothing else.
            const auto expected = before.intersects (after) ? std::vector<juce::Rectangle<int>> { inside (before.getUnion (after)) }
                                                            : std::vector<juce::Rectangle<int>> { inside (before), inside (after) };
            EXPECT_EQ (recorder.requestedAreas, expected) << p;
            for (const auto& area : { before, after })
            {
                EXPECT_LE (area.getWidth(), dotAreaSide);
                EXPECT_LE (area.getHeight(), dotAreaSide);
            }

            expectWindowShowsAFreshDrawing (window);
            recorder.resetCounts();
        }
    }
}

// Following the engine's display Value, the dot moves and its areas are
// repainted within the call that set the Value (the display timer's
// callback), with no message posted for it.
TEST_F (LfoDisplayRepaint, FollowsADisplayValueWithinTheCallThatSetsIt)
{
    auto enginePhase = Orvanta_DisplayValue::make (0.1);
    display.setValues (enginePhase, output);
    pumpUpdates();
    recorder.resetCounts();
    const auto before = display.getMarkerCentre();

    enginePhase = 0.6;
    EXPECT_NE (display.getMarkerCentre(), before);
    EXPECT_GE (recorder.requests, 1);
    EXPECT_EQ (deliverQueuedMessages(), 0);
}

// A dot that moved by less than a pixel stays where it is drawn and nothing
// repaints; once the phase has taken it a pixel away it moves.
TEST_F (LfoDisplayRepaint, MovesBelowAPixelRepaintNothing)
{
    showWaveform (2); // "Up": x and y both follow the phase
    moveTo (0.5);
    recorder.resetCounts();
    const auto drawnAt = display.getMarkerCentre();

    // 0.0005 of a cycle is about 0.03 pixel across 59 pixels.
    for (int i = 1; i <= 10; ++i)
        moveTo (0.5 + 0.0005 * i);

    EXPECT_EQ (recorder.requests, 0);
    EXPECT_EQ (display.getMarkerCentre(), drawnAt);

    moveTo (0.5 + 1.5 / (0.94 * side));
    EXPECT_EQ (recorder.requests, 1); // the two overlapping areas as one
    EXPECT_GE (std::abs (display.getMarkerCentre().x - drawnAt.x), 1.0f);
}

// The random waveform's line follows the dot's height: a new level repaints
// the line's strip where it was and where it is, a phase step alone only
// the dot.
TEST_F (LfoDisplayRepaint, TheRandomLineRepaintsWhenItsLevelChanges)
{
    showWaveform (5);
    moveTo (0.2, 0.75);
    recorder.resetCounts();
    auto window = renderComponent (display);

    moveTo (0.3, 0.75);
    EXPECT_LE (recorder.requestedAreas.size(), 2u);
    for (const auto& area : recorder.requestedAreas)
        EXPECT_LE (area.getHeight(), dotAreaSide);
    expectWindowShowsAFreshDrawing (window);
    recorder.resetCounts();

    const auto lineBefore = display.getLineArea();
    moveTo (0.35, 0.6);
    const auto lineAfter = display.getLineArea();
    ASSERT_GE (recorder.requestedAreas.size(), 3u);
    const auto n = recorder.requestedAreas.size();
    EXPECT_EQ (recorder.requestedAreas[n - 2], inside (lineBefore));
    EXPECT_EQ (recorder.requestedAreas[n - 1], inside (lineAfter));
    EXPECT_EQ (inside (lineAfter).getWidth(), side);
    EXPECT_LE (lineAfter.getHeight(), 6);
    expectWindowShowsAFreshDrawing (window);
}

// A new waveform repaints the whole display once; its curve's outline is
// built once for painting and kept while the dot moves.
TEST_F (LfoDisplayRepaint, ANewWaveformRepaintsTheWholeDisplayAndTheCurveIsBuiltOnce)
{
    display.setWaveform (3);
    pumpUpdates();
    EXPECT_EQ (recorder.requestedAreas, std::vector<juce::Rectangle<int>> { display.getLocalBounds() });

    renderComponent (display);
    const int builds = display.getStrokeBuilds();
    auto window = renderComponent (display);
    for (double p : { 0.2, 0.5, 0.8 })
    {
        moveTo (p);
        recorder.paintPendingOnto (window);
    }
    EXPECT_EQ (display.getStrokeBuilds(), builds);
    EXPECT_EQ (differingPixels (window, renderComponent (display), 3), 0);
}

// The kept frame and curve outlines draw the pixels that drawing them afresh
// (fillRoundedRectangle, strokePath, addCentredArc) draws, wherever the
// display stands in the painted tree and at any scale, for every waveform,
// for the whole display and for the small areas a moving dot repaints (where
// the frame is filled as a rectangle and the curve only near the area).
TEST_F (LookAndFeelTest, LfoDisplayKeptOutlinesDrawWhatFreshDrawingDraws)
{
    const auto colour = Orvanta_Palette::mod2Colour();
    juce::Value phase { juce::var (0.37) }, output { juce::var (0.8) };
    LFO_WaveformDisp display;
    display.setColour (colour);
    display.setValues (phase, output);

    auto freshDrawing = [&] (juce::Graphics& g)
    {
        const auto centre = display.getMarkerCentre();
        auto halo = display.getMarkerPath();
        halo.applyTransform (juce::AffineTransform::scale (2.5f, 2.5f, centre.x, centre.y));

        g.fillAll (Orvanta_Palette::backgroundColour());
        g.setColour (colour.withAlpha ((juce::uint8) 0x22));
        g.fillRoundedRectangle (display.getLocalBounds().toFloat(), 4.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0xB3));
        g.strokePath (display.getCurvePath(), juce::PathStrokeType (display.getStrokeThickness(), juce::PathStrokeType::mitered,
                                                                    juce::PathStrokeType::butt));
        g.setColour (Orvanta_SeqColours::lightened (colour, 0.625f).withAlpha ((juce::uint8) 0x2E));
        g.fillPath (halo);
        g.setColour (Orvanta_SeqColours::lightened (colour, 0.6666667f));
        g.fillPath (display.getMarkerPath());
    };

    // Places in a 700 x 450 tree and scales; the last one again, after the
    // outline was built for other scales.
    struct Placement { juce::Point<int> position; float scale; };
    const Placement placements[] = { { { 0, 0 }, 1.0f }, { { 317, 41 }, 1.0f }, { { 578, 366 }, 1.0f },
                                     { { 317, 41 }, 1.5f }, { { 3, 7 }, 2.0f }, { { 317, 41 }, 1.0f } };

    juce::Component parent;
    parent.setSize (700, 450);
    parent.addAndMakeVisible (display);

    for (int waveform = 0; waveform <= 5; ++waveform)
    {
        display.setWaveform (waveform);
        display.setBounds ({ 0, 0, side, side });
        pumpUpdates();

        // The whole display, the dot's area and that of the dot a little
        // earlier (alone and joined, as a move repaints them), the corners,
        // the edges and a strip across.
        const auto dot = display.getDotArea();
        phase = 0.33;
        pumpUpdates();
        const auto earlierDot = display.getDotArea();
        phase = 0.37;
        pumpUpdates();
        const juce::Rectangle<int> areas[] = { display.getLocalBounds(), dot, dot.getUnion (earlierDot), earlierDot,
                                               { 0, 0, 13, 13 }, { side - 13, side - 9, 13, 9 }, { 3, 1, 13, 13 },
                                               { 1, 20, 13, 13 }, { 0, 28, side, 3 }, { 5, 6, 13, 13 } };

        for (const auto& place : placements)
            for (const auto& area : areas)
            {
                SCOPED_TRACE ("waveform " + juce::String (waveform) + " at " + place.position.toString() + " x"
                              + juce::String (place.scale) + ", area " + area.toString());
                display.setTopLeftPosition (place.position);
                const int w = juce::roundToInt (700 * place.scale), h = juce::roundToInt (450 * place.scale);

                juce::Image painted (juce::Image::ARGB, w, h, true), fresh (juce::Image::ARGB, w, h, true);
                {
                    juce::Graphics g (painted);
                    g.addTransform (juce::AffineTransform::scale (place.scale));
                    g.reduceClipRegion (area + place.position);
                    parent.paintEntireComponent (g, true);
                }
                {
                    juce::Graphics g (fresh);
                    g.addTransform (juce::AffineTransform::scale (place.scale));
                    g.reduceClipRegion (display.getBounds());
                    g.setOrigin (display.getPosition());
                    g.reduceClipRegion (area);
                    freshDrawing (g);
                }

                EXPECT_TRUE (imagesEqual (painted, fresh));
            }
    }
}
} // namespace
