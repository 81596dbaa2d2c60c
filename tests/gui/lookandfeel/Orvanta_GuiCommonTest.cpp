#include "LafTestSupport.h"

#include "gui/lookandfeel/MultiSlider_MouseCover.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace orvanta::test;

//==============================================================================
namespace
{
struct WindowCase
{
    int start;
    int size;
    std::set<int> active;
};

std::ostream& operator<< (std::ostream& os, const WindowCase& c)
{
    return os << "start " << c.start << " size " << c.size;
}

std::set<int> allSteps()
{
    std::set<int> s;
    for (int i = 0; i < 16; ++i)
        s.insert (i);
    return s;
}

class StepWindow : public ::testing::TestWithParam<WindowCase> {};
} // namespace

TEST_P (StepWindow, MarksTheStepsFromStartOverSizeWrappingAt16)
{
    const auto& c = GetParam();

    Orvanta_GuiCommon panel;
    panel.stepRangeStart = c.start;
    panel.stepRangeSize = c.size;

    std::array<std::unique_ptr<juce::Component>, 16> row;
    for (auto& step : row)
        step = std::make_unique<juce::Component>();

    panel.applyStepWindow (row);

    for (int step = 0; step < 16; ++step)
    {
        const bool expected = c.active.count (step) > 0;
        EXPECT_EQ (panel.isStepActive (step), expected) << "step " << step;
        EXPECT_NEAR (row[(size_t) step]->getAlpha(), expected ? 1.0f : 0.3f, 0.004f) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Rule, StepWindow,
    ::testing::Values (WindowCase { 0, 16, allSteps() },
                       WindowCase { 0, 15, allSteps() },
                       WindowCase { 7, 15, allSteps() },
                       WindowCase { 14, 3, { 14, 15, 0, 1 } },
                       WindowCase { 0, 0, { 0 } },
                       WindowCase { 5, 0, { 5 } },
                       WindowCase { 15, 0, { 15 } },
                       WindowCase { 4, 2, { 4, 5, 6 } },
                       WindowCase { 12, 7, { 12, 13, 14, 15, 0, 1, 2, 3 } }));

TEST (StepWindowRows, AcceptArraysOfComponentsAndPointersAndSkipNulls)
{
    Orvanta_GuiCommon panel;
    panel.stepRangeStart = 2;
    panel.stepRangeSize = 1;
    panel.inactiveAlpha = 0.25f;

    juce::Component plain[16];
    panel.applyStepWindow (plain);
    EXPECT_NEAR (plain[2].getAlpha(), 1.0f, 0.004f);
    EXPECT_NEAR (plain[3].getAlpha(), 1.0f, 0.004f);
    EXPECT_NEAR (plain[4].getAlpha(), 0.25f, 0.004f);

    juce::OwnedArray<juce::Component> owned;
    for (int i = 0; i < 16; ++i)
        owned.add (i == 5 ? nullptr : new juce::Component());
    panel.applyStepWindow (owned);
    EXPECT_NEAR (owned[0]->getAlpha(), 0.25f, 0.004f);
    EXPECT_NEAR (owned[3]->getAlpha(), 1.0f, 0.004f);
}

TEST (GuiCommon, StartsAsDescribed)
{
    Orvanta_GuiCommon panel;
    EXPECT_FLOAT_EQ (panel.activeAlpha, 1.0f);
    EXPECT_FLOAT_EQ (panel.inactiveAlpha, 0.3f);
    EXPECT_EQ (panel.stepRangeStart, 0);
    EXPECT_EQ (panel.stepRangeSize, 16);
    EXPECT_TRUE (panel.getName().isEmpty());
    EXPECT_EQ (panel.getNumChildComponents(), 0);
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (panel.isUpdatePending());
}

TEST (GuiCommon, ProportionsRoundHalvesToEven)
{
    Orvanta_GuiCommon panel;
    panel.setSize (101, 103);
    EXPECT_FLOAT_EQ (panel.proportionOfWidthF (0.5f), 50.0f);
    EXPECT_FLOAT_EQ (panel.proportionOfHeightF (0.5f), 52.0f);
    panel.setSize (103, 10);
    EXPECT_FLOAT_EQ (panel.proportionOfWidthF (0.5f), 52.0f);
    EXPECT_EQ (panel.proportionOfWidth (0.5f), 52);
}

TEST (GuiCommon, AsyncUpdatesCoalesceOnTheMessageThread)
{
    struct Panel : Orvanta_GuiCommon
    {
        void handleAsyncUpdate() override { ++updates; }
        int updates = 0;
    };

    Panel panel;
    panel.triggerAsyncUpdate();
    panel.triggerAsyncUpdate();
    panel.triggerAsyncUpdate();
    pumpMessages (50);
    EXPECT_EQ (panel.updates, 1);
}

TEST (GuiCommon, DestructionCancelsAPendingUpdateAndStopsTheTimer)
{
    int updates = 0;

    struct Panel : Orvanta_GuiCommon
    {
        explicit Panel (int& n) : count (n) {}
        void handleAsyncUpdate() override { ++count; }
        int& count;
    };

    {
        Panel panel (updates);
        panel.startTimer (1);
        panel.triggerAsyncUpdate();
    }

    pumpMessages (30);
    EXPECT_EQ (updates, 0);
}

//==============================================================================
namespace
{
struct SnapCase
{
    double attempted;
    double expected;
};

class CenterSnap : public ::testing::TestWithParam<SnapCase> {};
} // namespace

TEST_P (CenterSnap, SnapsStrictlyInsideTheSinglePrecisionBounds)
{
    CenterSnapSlider slider;
    EXPECT_EQ (slider.snapValue (GetParam().attempted, juce::Slider::absoluteDrag), GetParam().expected);
    EXPECT_EQ (slider.snapValue (GetParam().attempted, juce::Slider::velocityDrag), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Boundaries, CenterSnap,
                          ::testing::Values (SnapCase { 0.48, 0.5 },
                                             SnapCase { 0.4799, 0.4799 },
                                             SnapCase { (double) 0.48f, (double) 0.48f },
                                             SnapCase { 0.5, 0.5 },
                                             SnapCase { 0.5199, 0.5 },
                                             SnapCase { (double) 0.52f, (double) 0.52f },
                                             SnapCase { 0.52, 0.52 },
                                             SnapCase { 0.0, 0.0 },
                                             SnapCase { 1.0, 1.0 }));

TEST (CenterSnap, DraggedValueBetweenTheBoundsBecomesTheCentre)
{
    CenterSnapSlider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.51);
    // setValue does not snap; the drag path does (through snapValue).
    EXPECT_DOUBLE_EQ (slider.snapValue (slider.getValue(), juce::Slider::absoluteDrag), 0.5);
}

//==============================================================================
namespace
{
// A child that records the mouse-downs and mouse-ups it is given.
struct RecordingChild : juce::Component
{
    void mouseDown (const juce::MouseEvent& e) override
    {
        downs.add (e.x);
        downPositions.add (e.position);
    }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    juce::Array<int> downs;
    juce::Array<juce::Point<float>> downPositions;
    int ups = 0;
};

juce::MouseEvent makeEvent (juce::Component& target, float x, float y, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, { x, y }, now, 1, false);
}

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys noButton;

// One drag: a press at the first point, moves through the others, a release
// at the last (with the given modifiers: the framework's own release still
// carries the button).
void dragAlong (juce::Component& c, const std::vector<juce::Point<float>>& points, juce::ModifierKeys releaseMods)
{
    c.mouseDown (makeEvent (c, points.front().x, points.front().y, leftButton));
    for (size_t k = 1; k < points.size(); ++k)
        c.mouseDrag (makeEvent (c, points[k].x, points[k].y, leftButton));
    c.mouseUp (makeEvent (c, points.back().x, points.back().y, releaseMods));
}

// A slider row: sixteen 10-pixel children from x = 20 to 180 in a 200-wide
// cover that routes every event to the row.
struct SliderRow : MultiSlider_MouseCover
{
    SliderRow()
    {
        for (int i = 0; i < 16; ++i)
        {
            auto* child = children.add (new RecordingChild());
            addAndMakeVisible (child);
            child->setBounds (20 + 10 * i, 0, 10, 30);
            row.add (child);
        }

        setSize (200, 30);
    }

    void coverMouseEvent (const juce::MouseEvent& e) override
    {
        lastMousePosition = e.getPosition();
        lastRouted = routeToRow (e, row, true);
    }

    juce::OwnedArray<RecordingChild> children;
    juce::Array<juce::Component*> row;
    int lastRouted = -2;
};

struct RouteCase
{
    float x;
    int child;
    int xInChild;
};

class CoverRouting : public ::testing::TestWithParam<RouteCase> {};
} // namespace

TEST_P (CoverRouting, PassesAMouseDownToTheChildUnderTheClampedX)
{
    const auto& c = GetParam();
    SliderRow cover;

    cover.mouseDrag (makeEvent (cover, c.x, 12.0f, leftButton));

    EXPECT_EQ (cover.lastRouted, c.child);
    EXPECT_EQ (cover.lastMousePosition, juce::Point<int> ((int) c.x, 12));

    for (int i = 0; i < 16; ++i)
    {
        const auto& child = *cover.children[i];
        EXPECT_EQ (child.downs.size(), i == c.child ? 1 : 0) << "child " << i;
        EXPECT_EQ (child.ups, 1) << "child " << i; // every child gets a mouse-up
    }

    EXPECT_EQ (cover.children[c.child]->downs[0], c.xInChild);
}

INSTANTIATE_TEST_SUITE_P (
    BeforeInsideAfter, CoverRouting,
    ::testing::Values (RouteCase { 0.0f, 0, -20 },     // left of the row: first child
                       RouteCase { 19.0f, 0, -1 },
                       RouteCase { 20.0f, 0, 0 },
                       RouteCase { 29.0f, 0, 9 },      // the last pixel of child 0
                       RouteCase { 30.0f, 1, 0 },      // the first pixel of child 1
                       RouteCase { 31.0f, 1, 1 },
                       RouteCase { 95.0f, 7, 5 },
                       RouteCase { 180.0f, 15, 10 },
                       RouteCase { 199.0f, 15, 29 })); // right of the row: last child

TEST (CoverRouting, EveryKindOfMouseEventReachesTheHandler)
{
    struct Counting : MultiSlider_MouseCover
    {
        void coverMouseEvent (const juce::MouseEvent&) override { kinds.add ((int) currentEventKind()); }
        juce::Array<int> kinds;
    };

    Counting cover;
    cover.setSize (100, 20);
    const auto e = makeEvent (cover, 5.0f, 5.0f, noButton);
    cover.mouseMove (e);
    cover.mouseEnter (e);
    cover.mouseExit (e);
    cover.mouseDown (e);
    cover.mouseDrag (e);
    cover.mouseUp (e);
    cover.mouseDoubleClick (e); // not forwarded

    using K = MultiSlider_MouseCover::EventKind;
    EXPECT_EQ (cover.kinds, (juce::Array<int> { (int) K::move, (int) K::enter, (int) K::exit,
                                                 (int) K::down, (int) K::drag, (int) K::up }));
}

TEST (CoverRouting, NoButtonDownEndsTheEvent)
{
    SliderRow cover;
    cover.mouseMove (makeEvent (cover, 95.0f, 5.0f, noButton));

    EXPECT_EQ (cover.lastRouted, -1);
    EXPECT_EQ (cover.lastMousePosition, juce::Point<int> (95, 5));

    for (auto* child : cover.children)
    {
        EXPECT_TRUE (child->downs.isEmpty());
        EXPECT_EQ (child->ups, 1); // this row asked for a mouse-up on release
    }
}

TEST (CoverRouting, DragAcrossTheRowEditsEachChildItPasses)
{
    SliderRow cover;
    cover.mouseDown (makeEvent (cover, 25.0f, 5.0f, leftButton));

    for (float x = 35.0f; x < 180.0f; x += 10.0f)
        cover.mouseDrag (makeEvent (cover, x, 5.0f, leftButton));

    for (auto* child : cover.children)
        EXPECT_EQ (child->downs.size(), 1);
}

namespace
{
// A drag over the SliderRow (children 10 wide from x = 20, centres at
// 25 + 10 i): press at the first point, move through the others.
struct SliderPathCase
{
    const char* name;
    std::vector<juce::Point<float>> points;
    float yOfChild0; // the children passed over get a press at (centre, yOfChild0 + 2 i)
};

std::ostream& operator<< (std::ostream& os, const SliderPathCase& c) { return os << c.name; }

class CoverSliderPath : public ::testing::TestWithParam<SliderPathCase> {};
} // namespace

// Every child gets one mouse-down: the children the mouse jumped over at
// their centre and the height of the line between the two positions there.
TEST_P (CoverSliderPath, EveryChildPassedGetsAPressOnTheLineAboveItsCentre)
{
    const auto& c = GetParam();
    SliderRow cover;
    dragAlong (cover, c.points, noButton);

    for (int i = 0; i < 16; ++i)
    {
        const auto& child = *cover.children[i];
        ASSERT_EQ (child.downPositions.size(), 1) << "child " << i;

        // The ends get the events themselves; the others were passed over,
        // or (in two moves) got the middle event on the same line.
        if (i > 0 && i < 15)
        {
            EXPECT_FLOAT_EQ (child.downPositions[0].x, 5.0f) << "child " << i;
            EXPECT_NEAR (child.downPositions[0].y, c.yOfChild0 + 2.0f * (float) i, 1.0e-4f) << "child " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Paths, CoverSliderPath,
    ::testing::Values (SliderPathCase { "OneMove", { { 25.0f, 0.0f }, { 175.0f, 30.0f } }, 0.0f },
                       SliderPathCase { "TwoMoves", { { 25.0f, 0.0f }, { 95.0f, 14.0f }, { 175.0f, 30.0f } }, 0.0f },
                       SliderPathCase { "Backwards", { { 175.0f, 30.0f }, { 25.0f, 0.0f } }, 0.0f },
                       // from left of the row to right of it: the line goes on outside the row
                       SliderPathCase { "AcrossBeyondBothEnds", { { 5.0f, 0.0f }, { 195.0f, 38.0f } }, 4.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CoverSliderPath, APressStartsANewPathAndAMoveWithoutAButtonEndsOne)
{
    SliderRow cover;
    cover.mouseDown (makeEvent (cover, 25.0f, 0.0f, leftButton));
    cover.mouseUp (makeEvent (cover, 25.0f, 0.0f, noButton));

    // A new press far away edits its own child only ...
    cover.mouseDown (makeEvent (cover, 175.0f, 0.0f, leftButton));
    // ... and a move without a button neither edits nor keeps the path.
    cover.mouseMove (makeEvent (cover, 95.0f, 0.0f, noButton));
    cover.mouseDrag (makeEvent (cover, 25.0f, 0.0f, leftButton));

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (cover.children[i]->downs.size(), i == 0 ? 2 : (i == 15 ? 1 : 0)) << "child " << i;
}

// Real sliders passed over take the line's value, snapped to their interval.
TEST (CoverSliderPath, SlidersPassedOverSnapTheLinesValueToTheirInterval)
{
    struct Row : MultiSlider_MouseCover
    {
        Row()
        {
            for (int i = 0; i < 16; ++i)
            {
                auto* s = sliders.add (new juce::Slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox));
                s->setRange (0.0, 1.0, 0.25);
                s->setInterceptsMouseClicks (false, false);
                s->setBounds (10 * i, 0, 10, 100);
                addAndMakeVisible (s);
                row.add (s);
            }
            setSize (160, 100);
        }

        void coverMouseEvent (const juce::MouseEvent& e) override { routeToRow (e, row, true); }

        juce::OwnedArray<juce::Slider> sliders;
        juce::Array<juce::Component*> row;
    };

    Row cover;
    cover.mouseDown (makeEvent (cover, 5.0f, 0.0f, leftButton));
    cover.mouseDrag (makeEvent (cover, 155.0f, 100.0f, leftButton));

    // Slider i is passed at height 100 i / 15 of 100, about the value
    // 1 - i / 15 (the bar's border aside): that to a quarter.
    for (int i = 0; i < 16; ++i)
    {
        const auto value = cover.sliders[i]->getValue();
        EXPECT_DOUBLE_EQ (value * 4.0, std::round (value * 4.0)) << "slider " << i;
        EXPECT_NEAR (value, 1.0 - i / 15.0, 0.15) << "slider " << i;
        if (i > 0)
            EXPECT_LE (value, cover.sliders[i - 1]->getValue()) << "slider " << i;
    }
    EXPECT_EQ (cover.sliders[0]->getValue(), 1.0);
    EXPECT_EQ (cover.sliders[15]->getValue(), 0.0);
}

TEST (CoverRouting, WheelChangesNothingUnlessOverridden)
{
    SliderRow cover;
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    cover.mouseWheelMove (makeEvent (cover, 95.0f, 5.0f, noButton), wheel);

    EXPECT_EQ (cover.lastRouted, -2);
    for (auto* child : cover.children)
    {
        EXPECT_TRUE (child->downs.isEmpty());
        EXPECT_EQ (child->ups, 0);
    }
}

//==============================================================================
namespace
{
// A grid of sixteen toggle cells, 10 pixels each, painted by dragging.
struct ToggleGrid : MultiSlider_MouseCover
{
    ToggleGrid()
    {
        for (int i = 0; i < 16; ++i)
        {
            auto* cell = cells.add (new juce::ToggleButton());
            addAndMakeVisible (cell);
            cell->setBounds (10 * i, 0, 10, 10);
            cellPointers.add (cell);
        }

        setSize (160, 10);
    }

    void coverMouseEvent (const juce::MouseEvent& e) override
    {
        lastMousePosition = e.getPosition();
        dragToggleCells (e, cellPointers);
    }

    juce::String states() const
    {
        juce::String s;
        for (auto* c : cells)
            s << (c->getToggleState() ? "1" : "0");
        return s;
    }

    juce::OwnedArray<juce::ToggleButton> cells;
    juce::Array<juce::Button*> cellPointers;
};
} // namespace

TEST (ToggleGridDrag, FirstCellTogglesAndLaterCellsCopyItsNewState)
{
    ToggleGrid grid;
    grid.cells[2]->setToggleState (true, juce::dontSendNotification);
    grid.cells[5]->setToggleState (true, juce::dontSendNotification);

    grid.mouseDown (makeEvent (grid, 5.0f, 5.0f, leftButton));   // cell 0: off -> on
    EXPECT_EQ (grid.states(), "1010010000000000");

    for (float x : { 8.0f, 15.0f, 25.0f, 38.0f, 45.0f, 55.0f, 15.0f })
        grid.mouseDrag (makeEvent (grid, x, 5.0f, leftButton));
    EXPECT_EQ (grid.states(), "1111110000000000");

    grid.mouseUp (makeEvent (grid, 55.0f, 5.0f, leftButton));

    // A new drag starting on an "on" cell clears: cell 3 toggles off and the
    // cells after it follow, cell 5 too, which the mouse jumped over; x
    // beyond the width is the last cell.
    grid.mouseDown (makeEvent (grid, 35.0f, 5.0f, leftButton));
    for (float x : { 45.0f, 75.0f, 400.0f })
        grid.mouseDrag (makeEvent (grid, x, 5.0f, leftButton));
    grid.mouseUp (makeEvent (grid, 400.0f, 5.0f, leftButton));
    EXPECT_EQ (grid.states(), "1110000000000000");
    EXPECT_EQ (grid.lastMousePosition, juce::Point<int> (400, 5));
}

namespace
{
struct GridPathCase
{
    const char* name;
    const char* before;
    std::vector<float> xs; // press at the first, moves to the others
    const char* after;
};

std::ostream& operator<< (std::ostream& os, const GridPathCase& c) { return os << c.name; }

class ToggleGridPath : public ::testing::TestWithParam<GridPathCase> {};
} // namespace

// Every cell between two mouse positions takes the painted state, however
// far apart the positions are.
TEST_P (ToggleGridPath, EveryCellPassedTakesThePaintedState)
{
    const auto& c = GetParam();
    ToggleGrid grid;
    for (int i = 0; i < 16; ++i)
        grid.cells[i]->setToggleState (c.before[i] == '1', juce::dontSendNotification);

    std::vector<juce::Point<float>> points;
    for (float x : c.xs)
        points.push_back ({ x, 5.0f });
    dragAlong (grid, points, leftButton);

    EXPECT_EQ (grid.states(), c.after);
}

INSTANTIATE_TEST_SUITE_P (
    Paths, ToggleGridPath,
    ::testing::Values (GridPathCase { "OneMove", "0000000000000000", { 5.0f, 155.0f }, "1111111111111111" },
                       GridPathCase { "TwoMoves", "0000000000000000", { 5.0f, 83.0f, 155.0f }, "1111111111111111" },
                       GridPathCase { "Backwards", "0000000000000000", { 155.0f, 5.0f }, "1111111111111111" },
                       GridPathCase { "BackwardsFromTheMiddle", "0000000000000000", { 125.0f, 45.0f }, "0000111111111000" },
                       GridPathCase { "ThereAndBack", "0000000000000000", { 45.0f, 125.0f, 15.0f }, "0111111111111000" },
                       GridPathCase { "OverMixedCells", "0101101001011010", { -20.0f, 300.0f }, "1111111111111111" },
                       GridPathCase { "ClearingFromAnOnCell", "1111111111111111", { 155.0f, 0.0f }, "0000000000000000" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ToggleGridDrag, MovesWithoutAButtonChangeNothing)
{
    ToggleGrid grid;
    for (float x : { 5.0f, 15.0f, 25.0f })
        grid.mouseMove (makeEvent (grid, x, 5.0f, noButton));
    // A drag that did not start with a mouse-down in this grid does nothing.
    grid.mouseDrag (makeEvent (grid, 45.0f, 5.0f, leftButton));
    EXPECT_EQ (grid.states(), "0000000000000000");
}

// A row's children picked by their drawn bounds: 12-pixel children every 14
// pixels from x = 80 (gaps of 2 between them), as a centred row lays them.
TEST (CoverRouting, PicksTheChildWhoseDrawnBoundsHoldX)
{
    struct Probe : MultiSlider_MouseCover
    {
        void coverMouseEvent (const juce::MouseEvent&) override {}
        using MultiSlider_MouseCover::childIndexForX;
    };

    juce::OwnedArray<juce::Component> children;
    juce::Array<juce::Component*> row;
    for (int i = 0; i < 16; ++i)
    {
        row.add (children.add (new juce::Component()));
        children.getLast()->setBounds (80 + 14 * i, 0, 12, 10);
    }

    const std::pair<float, int> cases[] = {
        { -7.0f, 0 },  { 79.9f, 0 },  { 80.0f, 0 },   { 91.9f, 0 },   // left of the row, child 0
        { 92.0f, 0 },  { 92.9f, 0 },  { 93.0f, 1 },   { 94.0f, 1 },   // the gap: the nearer child
        { 217.9f, 9 }, { 218.5f, 9 }, { 219.0f, 10 }, { 231.9f, 10 }, // children 9 and 10 at their edges
        { 290.0f, 15 }, { 301.9f, 15 }, { 302.0f, 15 }, { 900.0f, 15 } // child 15, right of the row
    };

    for (const auto& [x, child] : cases)
        EXPECT_EQ (Probe::childIndexForX (row, x), child) << "x " << x;

    EXPECT_EQ (Probe::childIndexForX ({}, 10.0f), -1);
}
