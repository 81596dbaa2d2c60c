/*
 * Checks the 16-cell rows that make up the step pages: which cells a step window dims, where the
 * cells lie, what mouse clicks and drags write, and which running-step LED is lit. Input goes in
 * as range calls, simulated mouse events, host writes or a changed juce::Value, and results are
 * read back from the parameters, from cell state and bounds, and once from a rendered image. The
 * mouse tests call the handlers directly on components bound to real parameters through the shared
 * fixture. The LED tests change a position value and must pump messages before they look, because
 * a juce::Value tells its listeners asynchronously.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_StepRows.h"

#include <set>

using namespace orvanta::test;

//==============================================================================
// Step window on every kind of row.
namespace
{
// One window and the cells it must leave bright. A window covers size + 1 cells, since size counts
// the steps after the start: start 14 with size 3 keeps 14, 15, 0 and 1, and size 0 still keeps
// the start cell.
struct WindowCase
{
    int start, size;
    std::set<int> active;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowCase. Without it a failing case would be printed as raw bytes.
std::ostream& operator<< (std::ostream& os, const WindowCase& c) { return os << "start " << c.start << " size " << c.size; }

// Wraps at 16, so a window may run past the row's end. The remainder is only right for a first
// step of 0 or more; the case that starts at -2 therefore writes out its set by hand.
std::set<int> stepsFrom (int first, int count)
{
    std::set<int> s;
    for (int n = 0; n < count; ++n)
        s.insert ((first + n) % 16);
    return s;
}

class RowStepWindow : public ::testing::TestWithParam<WindowCase> {};

// Works on any row with setActiveRange. The rows reach their cells through different getters, so
// the caller passes the one to use as cellOf. All 16 cells are checked, so a cell wrongly left
// bright fails as well as one wrongly dimmed.
template <typename Row, typename CellOf>
void expectWindow (Row& row, CellOf cellOf, const WindowCase& c, const char* rowName)
{
    row.setActiveRange (c.start, c.size);
    for (int i = 0; i < 16; ++i)
    {
        const bool active = c.active.count (i) > 0;
        // 0.3 as the byte trunc (0.3 x 255.996) = 76
        EXPECT_FLOAT_EQ (cellOf (row, i).getAlpha(), active ? 1.0f : 76.0f / 255.0f) << rowName << " cell " << i;
    }
}
} // namespace

// Runs the same window through five kinds of row, which have to agree on it or the columns of a
// page would dim differently.
TEST_P (RowStepWindow, DimsExactlyTheCellsOutsideTheWindow)
{
    const auto& c = GetParam();

    Orvanta_SeqPanel_Knobx16 knobs;
    Orvanta_SeqPanel_OctButtonx16 octaves;
    Orvanta_SeqPanel_Grid16 grid;
    Orvanta_SeqPanel_StepLedx16 leds;
    Orvanta_SeqPanel_LockButtonx16 locks;

    // The return type is spelled out because a lambda would otherwise return by value, and a
    // juce::Component cannot be copied. It also brings the different cell types down to the one
    // base that has getAlpha.
    expectWindow (knobs, [] (auto& r, int i) -> juce::Component& { return r.getUnit (i); }, c, "knobs");
    expectWindow (octaves, [] (auto& r, int i) -> juce::Component& { return r.getSlider (i); }, c, "octaves");
    expectWindow (grid, [] (auto& r, int i) -> juce::Component& { return r.getCell (i); }, c, "grid");
    expectWindow (leds, [] (auto& r, int i) -> juce::Component& { return r.getUnit (i); }, c, "leds");
    expectWindow (locks, [] (auto& r, int i) -> juce::Component& { return r.getCell (i); }, c, "locks");
}

INSTANTIATE_TEST_SUITE_P (
    Windows, RowStepWindow,
    ::testing::Values (WindowCase { 0, 16, stepsFrom (0, 16) },
                       WindowCase { 0, 15, stepsFrom (0, 16) },
                       WindowCase { 14, 3, { 14, 15, 0, 1 } },
                       WindowCase { 0, 0, { 0 } },
                       WindowCase { 9, 0, { 9 } },
                       WindowCase { 15, 0, { 15 } },
                       WindowCase { 5, 7, stepsFrom (5, 8) },
                       // starts outside 0..15 wrap with a non-negative modulo
                       WindowCase { -2, 3, { 14, 15, 0, 1 } },
                       WindowCase { 18, 1, { 2, 3 } }));

//==============================================================================
TEST (StepRowLayout, SixteenCellsOfTruncatedWidthWithTheRestEmpty)
{
    // 765 / 16 is 47.8, cut to 47, so 16 cells take 752 pixels and 13 stay empty at the right.
    // Rounding each cell's edge separately would give uneven widths, and the columns of different
    // rows must line up.
    Orvanta_SeqPanel_Grid16 grid;
    Orvanta_SeqPanel_LockButtonx16 locks;
    Orvanta_SeqPanel_StepLedx16 leds;
    grid.setBounds (0, 0, 765, 29);
    locks.setBounds (0, 0, 765, 32);
    leds.setBounds (0, 0, 765, 16);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (grid.getCell (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 29)) << i;
        // The lock cells are 2 pixels lower than their row, 30 of 32, while the grid and LED cells
        // take the full height.
        EXPECT_EQ (locks.getCell (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 30)) << i;
        EXPECT_EQ (leds.getUnit (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 16)) << i;
    }

    // The empty strip from 752 to 765 matters to the mouse code too: a position there is inside
    // the row but in no cell.
    EXPECT_EQ (grid.getCell (15).getRight(), 752);
}

// The gap grows with the width: one pixel at 28 wide (x = 13), five at 100 wide (x = 47 to 51).
// The right button always ends at the pair's edge, 14 + 14 = 28 and 52 + 48 = 100.
TEST (StepRowLayout, RandomiseClearPairSplitsAroundItsGap)
{
    Orvanta_SeqPanel_RndRstButton pair;
    pair.setBounds (0, 0, 28, 21);
    EXPECT_EQ (pair.getRandomiseButton().getBounds(), juce::Rectangle<int> (0, 0, 13, 21));
    EXPECT_EQ (pair.getClearButton().getBounds(), juce::Rectangle<int> (14, 0, 14, 21));

    pair.setBounds (0, 0, 100, 10);
    EXPECT_EQ (pair.getRandomiseButton().getBounds(), juce::Rectangle<int> (0, 0, 47, 10));
    EXPECT_EQ (pair.getClearButton().getBounds(), juce::Rectangle<int> (52, 0, 48, 10));
}

//==============================================================================
// Octave selectors: what a click or a drag writes is the cell drawn under the
// mouse, at the sizes the pages give them in the editor's two standard sizes
// (42 and 52 wide) and at others.
namespace
{
struct OctaveSize
{
    int width, height;
};

std::ostream& operator<< (std::ostream& os, const OctaveSize& s) { return os << s.width << "x" << s.height; }

// The parameter comes in through WithParamInterface because SeqPanelTest already brings the test
// base class; TestWithParam would add a second one.
class OctaveSelectorMouse : public SeqPanelTest, public ::testing::WithParamInterface<OctaveSize>
{
protected:
    // The values a position may write: the drawn cell it is in; in a gap
    // either neighbour; left of the cells 0, right of them 4.
    static std::set<int> allowedAt (const std::array<juce::Rectangle<int>, 5>& cells, int x)
    {
        if (x < cells[0].getX())
            return { 0 };
        // Goes from left to right, so a position that reaches cell i is already known to be at or
        // past its left edge. getRight is exclusive: the pixel at that x belongs to the gap or the
        // next cell.
        for (int i = 0; i < 5; ++i)
        {
            if (x < cells[(size_t) i].getRight())
                return { i };
            if (i < 4 && x < cells[(size_t) i + 1].getX())
                return { i, i + 1 };
        }
        return { 4 };
    }
};
} // namespace

TEST_P (OctaveSelectorMouse, ClicksAndDragsWriteTheCellDrawnUnderTheMouse)
{
    const auto size = GetParam();
    // Parameter names count steps from 1 and the row counts from 0, so step3 goes with index 2.
    const juce::String id ("acid_oct_step3");

    Orvanta_SeqPanel_OctButtonx16 row;
    // A width of exactly 16 selectors leaves no remainder, so each slider gets the tested width.
    // The assertion below guards this, as the cells are computed from that width.
    row.setBounds (0, 0, size.width * 16, size.height);
    row.attachStep (state(), id, 2);
    auto& slider = row.getSlider (2);
    ASSERT_EQ (slider.getWidth(), size.width);

    // The expected cells come from the look and feel's own geometry, so the test follows a change
    // of the drawing and fails only when mouse and drawing disagree.
    const auto cells = WymCLAF_OctSlider::cellsFor (size.width, size.height);
    const auto y = static_cast<float> (size.height) * 0.5f;
    const auto at = [&] (int x) { return mouseEventAt (slider, { static_cast<float> (x), y }); };
    const auto written = [&] { return juce::roundToInt (valueOf (id)); };

    // Single clicks, each starting from the value farthest away.
    for (int x = 0; x < size.width; ++x)
    {
        const auto allowed = allowedAt (cells, x);
        // The starting value is never one of the allowed ones, so a click that writes nothing
        // fails. Cells 0 and 1 and the gap between 1 and 2 start from 4, everything further right
        // from 0.
        setFromHost (id, *allowed.begin() < 2 ? 4.0f : 0.0f);
        slider.mouseDown (at (x));
        slider.mouseUp (at (x));
        EXPECT_EQ (allowed.count (written()), 1u) << "click at x = " << x << " wrote " << written();
        // The slider has to show what was written, not just pass it on to the parameter.
        EXPECT_EQ ((int) slider.getValue(), written()) << "x = " << x;
    }

    // One press on the last cell, then a drag across the whole selector and
    // beyond both of its ends, without pumping messages.
    slider.mouseDown (at (cells[4].getCentreX()));
    EXPECT_EQ (written(), 4);
    for (int x = size.width + 3; x >= -3; --x)
    {
        slider.mouseDrag (at (x));
        EXPECT_EQ (allowedAt (cells, x).count (written()), 1u) << "drag at x = " << x << " wrote " << written();
    }
    slider.mouseUp (at (-3));
    EXPECT_EQ (written(), 0);
}

INSTANTIATE_TEST_SUITE_P (Sizes, OctaveSelectorMouse,
                          ::testing::Values (OctaveSize { 42, 15 }, OctaveSize { 42, 9 }, OctaveSize { 42, 11 },
                                             OctaveSize { 52, 19 }, OctaveSize { 52, 12 }, OctaveSize { 52, 14 },
                                             OctaveSize { 20, 6 }, OctaveSize { 31, 8 }, OctaveSize { 47, 15 },
                                             OctaveSize { 64, 20 }, OctaveSize { 100, 12 }, OctaveSize { 131, 24 }));

//==============================================================================
// Drag painting of a grid row bound to the Acid accent steps.
namespace
{
// A grid row with each cell bound to its own accent parameter. The tests paint with down, drag and
// up, then compare the set of cells that are on.
class GridPainting : public SeqPanelTest
{
protected:
    GridPainting()
    {
        // This width gives the 47-pixel cells that centreOf counts on; change both together.
        grid.setBounds (0, 0, 765, 29);
        for (int i = 0; i < 16; ++i)
            grid.attachStep (state(), "acid_acc_step" + juce::String (i + 1), i);
    }

    // Mouse events as the framework delivers them to the row.
    void down (float x) { grid.mouseDown (mouseEventAt (grid, { x, 10.0f })); }
    void drag (float x) { grid.mouseDrag (mouseEventAt (grid, { x, 10.0f })); }
    void up (float x) { grid.mouseUp (mouseEventAt (grid, { x, 10.0f })); }
    // 20 pixels into the cell, a little left of its true middle but well inside: cell 4 spans 188
    // to 234 and this gives 208.
    static float centreOf (int cell) { return 47.0f * static_cast<float> (cell) + 20.0f; }

    // Reads the parameters and at the same time checks that each cell's toggle state agrees with
    // its own, so every call also tests that the display follows.
    std::set<int> onCells()
    {
        std::set<int> on;
        for (int i = 0; i < 16; ++i)
        {
            const bool parameterOn = valueOf ("acid_acc_step" + juce::String (i + 1)) > 0.5f;
            EXPECT_EQ (grid.getCell (i).getToggleState(), parameterOn) << "cell " << i;
            if (parameterOn)
                on.insert (i);
        }
        return on;
    }

    // Being a member of the derived fixture, the grid is destroyed before the SeqPanelTest part
    // that provides the state its cells are attached to.
    Orvanta_SeqPanel_Grid16 grid;
};
} // namespace

// The way back crosses cells that are already on. They must stay on: a stroke writes one fixed
// value and does not toggle each cell it enters.
TEST_F (GridPainting, DragFrom3To9AndBackPaints3To9)
{
    down (centreOf (3));
    for (int cell = 4; cell <= 9; ++cell)
        drag (centreOf (cell));
    for (int cell = 8; cell >= 3; --cell)
        drag (centreOf (cell));
    up (centreOf (3));

    EXPECT_EQ (onCells(), (std::set<int> { 3, 4, 5, 6, 7, 8, 9 }));
}

TEST_F (GridPainting, ADragIsOneUndoStepThatUndoTakesBackWhole)
{
    // Empties the history first, so that the counts below are those of the strokes alone.
    clearUndo();
    down (centreOf (2));
    for (int cell = 3; cell <= 12; ++cell)
        drag (centreOf (cell));
    up (centreOf (12));
    EXPECT_EQ (onCells().size(), 11u);
    EXPECT_EQ (undoTransactions(), 1);

    // The next drag is a step of its own.
    down (centreOf (14));
    up (centreOf (14));
    EXPECT_EQ (undoTransactions(), 2);

    // Takes back only the single press on cell 14, leaving the 11 cells of the first drag, 2 to
    // 12.
    processor->undo();
    EXPECT_EQ (onCells().size(), 11u);
    processor->undo();
    EXPECT_TRUE (onCells().empty());
}

// The pressed cell decides the stroke's value. Cell 3 is on, so 3 to 7 all go off; 5 and 7 were
// off already and would come on if the stroke toggled. Cell 2 lies outside the stroke and stays
// on.
TEST_F (GridPainting, APressOnAnOnCellPaintsOff)
{
    for (int cell : { 2, 3, 4, 6 })
        setFromHost ("acid_acc_step" + juce::String (cell + 1), 1.0f);

    down (centreOf (3));
    for (int cell = 4; cell <= 7; ++cell)
        drag (centreOf (cell));
    up (centreOf (7));

    EXPECT_EQ (onCells(), (std::set<int> { 2 }));
}

TEST_F (GridPainting, BeyondTheEndsPaintsTheEndCells)
{
    down (centreOf (1));
    drag (-40.0f);
    up (-40.0f);

    down (centreOf (14));
    drag (900.0f);      // right of the row
    drag (760.0f);      // inside the row, right of the last cell
    up (760.0f);

    EXPECT_EQ (onCells(), (std::set<int> { 0, 1, 14, 15 }));
}

// A move paints every cell between the last position and the new one, the
// cells the mouse jumped over included: here from step 5 to step 13 in
// 84-pixel jumps (every second cell under the mouse), then back to step 2 in
// one move, and a press beyond the row's right end painting back to the left
// of the row in one move.
TEST_F (GridPainting, JumpsOverCellsPaintTheCellsBetween)
{
    // The press is at x = 208 and the jumps land at 292, 376, 460 and 544, which are cells 6, 8, 9
    // and 11. Cells 5, 7 and 10 are never under the mouse and can only come on by being filled in.
    down (centreOf (4));
    for (float x = centreOf (4) + 84.0f; x < centreOf (12); x += 84.0f)
        drag (x);
    drag (centreOf (12));
    EXPECT_EQ (onCells(), (std::set<int> { 4, 5, 6, 7, 8, 9, 10, 11, 12 }));

    drag (centreOf (1));
    up (centreOf (1));
    EXPECT_EQ (onCells(), (std::set<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));

    down (900.0f);      // cell 15: off -> on
    drag (-40.0f);
    up (-40.0f);
    // Cells 1 to 12 were on already; the single move from beyond one end to beyond the other adds
    // 0, 13 and 14 to the pressed cell 15.
    EXPECT_EQ (onCells().size(), 16u);
}

// The first press turns cell 5 on, so the second one turns it off and carries off over to cell 6.
// A value kept from the first stroke would leave both on.
TEST_F (GridPainting, EachPressStartsANewStroke)
{
    down (centreOf (5));
    up (centreOf (5));
    down (centreOf (5));
    drag (centreOf (6));
    up (centreOf (6));

    EXPECT_EQ (onCells(), (std::set<int> {}));
}

TEST_F (GridPainting, MovesWithoutAButtonPaintNothingAndARowOfWidthZeroIgnoresTheMouse)
{
    grid.mouseMove (mouseEventAt (grid, { centreOf (2), 5.0f }, juce::ModifierKeys()));
    EXPECT_EQ (onCells(), (std::set<int> {}));

    // With no width the cells are 0 pixels wide, and a position cannot be divided by that to find
    // a cell.
    grid.setBounds (0, 0, 0, 29);
    down (0.0f);
    drag (10.0f);
    EXPECT_EQ (onCells(), (std::set<int> {}));
}

TEST_F (GridPainting, CellsTakeClicksOnlyWhileToldTo)
{
    // getComponentAt finds nothing in an invisible component, and a new juce::Component starts
    // invisible.
    grid.setVisible (true);
    auto& cell = grid.getCell (4);
    // Both start as true, so the getter must really write false for the first check to pass.
    bool takesClicks = true, childrenTakeClicks = true;

    cell.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    grid.setCellsInterceptClicks (true);
    cell.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_TRUE (takesClicks);
    EXPECT_FALSE (childrenTakeClicks);
    // While the cells take clicks the hit test finds the cell itself. Otherwise it finds the row,
    // which is what drag painting needs to get the mouse events.
    EXPECT_EQ (grid.getComponentAt (centreOf (4), 10.0f), &cell);

    grid.setCellsInterceptClicks (false);
    EXPECT_EQ (grid.getComponentAt (centreOf (4), 10.0f), &grid);
    EXPECT_EQ (cell.getComponentID(), "acid_acc_step5");
}

//==============================================================================
// The running-step LEDs.
namespace
{
// An LED row inside a page, following a position value that the tests change. The row is declared
// last and so destroyed first, while its parent page still exists.
class LedRow : public ::testing::Test
{
protected:
    LedRow()
    {
        page.addAndMakeVisible (leds);
        leds.setPositionValue (position);
    }

    // Returns a list, not one index, so two LEDs lit at once or none at all show up. Only the
    // exact accent colour counts as lit; the dim colours differ from it in alpha.
    std::vector<int> litLeds()
    {
        std::vector<int> lit;
        for (int i = 0; i < 16; ++i)
            if (leds.getUnit (i).getLedColour() == Orvanta_Palette::seqAccentColour())
                lit.push_back (i);
        return lit;
    }

    void moveTo (int step)
    {
        position = step;
        pumpUpdates();
    }

    juce::Value position { juce::var (-1) };
    juce::Component page;
    Orvanta_SeqPanel_StepLedx16 leds;
};
} // namespace

TEST_F (LedRow, FollowsThePositionAndGoesDarkWhenStopped)
{
    moveTo (3);
    EXPECT_EQ (litLeds(), std::vector<int> { 3 });
    moveTo (4);
    EXPECT_EQ (litLeds(), std::vector<int> { 4 });
    moveTo (-1);
    EXPECT_EQ (litLeds(), std::vector<int> {});
    // An LED that has been lit goes back to alpha 0x26, not to the 0x33 it has before it is first
    // switched; the StepLedUnit test checks both.
    EXPECT_EQ (leds.getUnit (4).getLedColour().getARGB(), 0x2625B7C0u);
    moveTo (7);
    EXPECT_EQ (litLeds(), std::vector<int> { 7 });
}

TEST_F (LedRow, PositionsBeyondTheRowLightTheLastLedAndTextReadsAsZero)
{
    moveTo (23);
    EXPECT_EQ (litLeds(), std::vector<int> { 15 });

    // A juce::var holding text without digits converts to the integer 0, so the first LED lights
    // and the row does not count as stopped.
    position = "not a number";
    pumpUpdates();
    EXPECT_EQ (litLeds(), std::vector<int> { 0 });
}

TEST_F (LedRow, IgnoresChangesWhileHiddenAndCatchesUpWhenShownAgain)
{
    moveTo (2);

    // Only the page is disabled and hidden; the row's own flags are untouched, so it has to take
    // notice of its parent.
    page.setEnabled (false);
    page.setVisible (false);
    moveTo (9);
    EXPECT_EQ (litLeds(), std::vector<int> { 2 });

    page.setEnabled (true);
    page.setVisible (true);
    // The position does not change again after 9, so the row has to read the current value when it
    // is shown, without waiting for a new change.
    pumpUpdates();
    EXPECT_EQ (litLeds(), std::vector<int> { 9 });
}

TEST (M5816LedRow, NumbersItsUnitsAndFollowsThePositionLikeTheAcidRow)
{
    juce::Value position { juce::var (-1) };
    WymM5816_StepLedx16 leds;
    leds.setPositionValue (position);
    leds.setBounds (0, 0, 765, 16);

    auto litLeds = [&leds]
    {
        std::vector<int> lit;
        for (int i = 0; i < 16; ++i)
            if (leds.getUnit (i).getLedColour() == Orvanta_Palette::seqAccentColour())
                lit.push_back (i);
        return lit;
    };

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (leds.getUnit (i).stepIndex, i);
        EXPECT_EQ (leds.getUnit (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 16)) << i;
    }

    // 40 is beyond the row and lights LED 15; -1 then puts it out, which is why the next check
    // looks at unit 15.
    expectLightsFollow<std::vector<int>> (position, { { 5, { 5 } }, { 40, { 15 } }, { -1, {} } }, litLeds);
    EXPECT_EQ (leds.getUnit (15).getLedColour().getARGB(), 0x2625B7C0u);

    // Covers 12 to 17, which wraps to 12 to 15, 0 and 1: LED 1 stays bright and LED 5 is dimmed.
    leds.setActiveRange (12, 5);
    EXPECT_FLOAT_EQ (leds.getUnit (5).getAlpha(), 76.0f / 255.0f);
    EXPECT_FLOAT_EQ (leds.getUnit (1).getAlpha(), 1.0f);
}

// Three states with the same RGB and different alpha: 0x33 when new, 0xFF when lit and 0x26 once
// switched off.
TEST (StepLedUnit, StartsDimAndLightsInTheAccent)
{
    Orvanta_SeqPanel_StepLedUnit led;
    EXPECT_EQ (led.getLedColour().getARGB(), 0x3325B7C0u);
    led.setLedOn (true);
    EXPECT_EQ (led.getLedColour().getARGB(), 0xFF25B7C0u);
    led.setLedOn (false);
    EXPECT_EQ (led.getLedColour().getARGB(), 0x2625B7C0u);

    WymM5816_StepLedUnit m5816;
    EXPECT_EQ (m5816.getLedColour().getARGB(), 0x3325B7C0u);
}

TEST (StepLedUnit, M5816UnitShowsItsNumberRightOfTheLed)
{
    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
    WymM5816_StepLedUnit unit;
    unit.stepIndex = 11;
    unit.setBounds (0, 0, 60, 20);

    // ledArea: (1, 1, 58, 18), less trunc (5.8) = 5 at the left, then
    // trunc (0.6 x 53) = 31 at the right: (6, 1, 22, 18). textArea: from 29
    // to trunc (55.8) = 55, less trunc (0.15 x 26) = 3 at the right.
    EXPECT_EQ (unit.ledArea, juce::Rectangle<int> (6, 1, 22, 18));
    EXPECT_EQ (unit.textArea, juce::Rectangle<int> (29, 1, 23, 18));

    const auto image = renderComponent (unit);
    writePng (image, "m5816-step-led-12", 8);
    EXPECT_GT (countPixelsNear (image, unit.textArea, juce::Colour (0xF325B7C0), 60), 10);
    // The 6 columns left of the LED must hold nothing in the text's colour, so a number drawn on
    // the wrong side fails.
    EXPECT_EQ (countPixelsNear (image, { 0, 0, 6, 20 }, juce::Colour (0xF325B7C0), 60), 0);
}

//==============================================================================
TEST (RandomiseClearPair, SendsOneCommandPerClickByComponentId)
{
    // Stands in for the editor and notes the component IDs in the order of the clicks. It is
    // declared before the pair, so it outlives the buttons that call it.
    struct Recorder : juce::Button::Listener
    {
        void buttonClicked (juce::Button* b) override { ids.add (b->getComponentID()); }
        juce::StringArray ids;
    } editor;

    Orvanta_SeqPanel_RndRstButton pair;
    pair.setupGroup (&editor, "acid_slide");
    pair.getRandomiseButton().triggerClick();
    pair.getClearButton().triggerClick();
    pair.getRandomiseButton().triggerClick();
    // triggerClick only posts the click, so nothing has reached the listener until the messages
    // are pumped.
    pumpUpdates();

    EXPECT_EQ (editor.ids, (juce::StringArray { "rnd_acid_slide", "rst_acid_slide", "rnd_acid_slide" }));
    // The buttons send a command and do not latch, even after two clicks.
    EXPECT_FALSE (pair.getRandomiseButton().getToggleState());
    EXPECT_EQ (pair.getRandomiseButton().getTooltip(), "randomize");
    EXPECT_EQ (pair.getClearButton().getTooltip(), "clear");

    Orvanta_SeqPanel_RndRstButton unheard;
    // A pair without a listener is allowed and still gets its component IDs.
    unheard.setupGroup (nullptr, "acid_all");
    EXPECT_EQ (unheard.getClearButton().getComponentID(), "rst_acid_all");
}
