/*
 * Takes the mouse events of an area laid over a row of child components and turns them into
 * presses on those children, so that one drag can sweep across many of them. Each handler passes
 * through forward(), which brackets a gesture with onDragStart and onDragEnd, records the event
 * kind and hands the event to coverMouseEvent(). routeToRow() and dragToggleCells() serve rows of
 * components and of toggle buttons. Both rely on the drag path, the last position seen, to reach
 * children that a fast drag jumps over between two events.
 */
#include "gui/lookandfeel/MultiSlider_MouseCover.h"

#include <utility>

MultiSlider_MouseCover::MultiSlider_MouseCover() = default;

// A cover destroyed in mid-drag still calls onDragEnd, so a started gesture is not left open.
MultiSlider_MouseCover::~MultiSlider_MouseCover()
{
    endDrag();
}

void MultiSlider_MouseCover::endDrag()
{
    // The flag is cleared before the callback runs, so a second call, even from inside onDragEnd,
    // does nothing.
    if (std::exchange (dragUnderWay, false) && onDragEnd != nullptr)
        onDragEnd();
}

void MultiSlider_MouseCover::forward (EventKind kind, const juce::MouseEvent& e)
{
    // A second down during a drag restarts the path below but does not announce another gesture.
    if (kind == EventKind::down && ! dragUnderWay)
    {
        dragUnderWay = true;
        if (onDragStart != nullptr)
            onDragStart();
    }

    if (kind == EventKind::down)
        restartDragPath();

    eventKind = kind;
    coverMouseEvent (e);

    if (kind == EventKind::up)
    {
        // Runs after coverMouseEvent(), so changes made while handling the up event still fall
        // inside the gesture.
        restartDragPath();
        endDrag();
    }
}

void MultiSlider_MouseCover::mouseMove (const juce::MouseEvent& e)  { forward (EventKind::move, e); }
void MultiSlider_MouseCover::mouseEnter (const juce::MouseEvent& e) { forward (EventKind::enter, e); }
void MultiSlider_MouseCover::mouseExit (const juce::MouseEvent& e)  { forward (EventKind::exit, e); }
void MultiSlider_MouseCover::mouseDown (const juce::MouseEvent& e)  { forward (EventKind::down, e); }
void MultiSlider_MouseCover::mouseDrag (const juce::MouseEvent& e)  { forward (EventKind::drag, e); }
void MultiSlider_MouseCover::mouseUp (const juce::MouseEvent& e)    { forward (EventKind::up, e); }

void MultiSlider_MouseCover::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turn during a drag belongs to that drag's gesture; otherwise it gets a start and end
    // of its own.
    if (dragUnderWay)
    {
        coverMouseWheelMove (e, wheel);
        return;
    }

    dragUnderWay = true;
    if (onDragStart != nullptr)
        onDragStart();
    coverMouseWheelMove (e, wheel);
    endDrag();
}

void MultiSlider_MouseCover::coverMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

// Expects the row ordered from left to right. An x left of the first child gives 0, one past the
// last child gives the last index, and an empty row gives -1.
int MultiSlider_MouseCover::childIndexForX (const juce::Array<juce::Component*>& row, float x) noexcept
{
    for (int i = 0; i < row.size(); ++i)
    {
        const auto bounds = row.getUnchecked (i)->getBounds();

        if (x >= (float) bounds.getRight())
            continue;

        // Before this child: in the gap after the previous one, the nearer.
        if (i > 0 && x < (float) bounds.getX())
        {
            const auto previousRight = (float) row.getUnchecked (i - 1)->getRight();
            // With children spanning 0 to 10 and 14 to 24, x = 11 picks the left one (1 < 3),
            // while x = 12 is a tie and goes to the right one.
            return x - previousRight < (float) bounds.getX() - x ? i - 1 : i;
        }

        return i;
    }

    return row.size() - 1;
}

// The position is in this component's coordinates and is converted when the row sits in another
// parent. All children must share the first one's parent.
int MultiSlider_MouseCover::childIndexAt (const juce::Array<juce::Component*>& row, juce::Point<float> position) const
{
    if (row.isEmpty())
        return -1;

    auto* parent = row.getFirst()->getParentComponent();
    const auto inParent = parent == nullptr || parent == this ? position : parent->getLocalPoint (this, position);
    return childIndexForX (row, inParent.x);
}

// Returns the index under the mouse, or -1 for an empty row or when no button is held.
int MultiSlider_MouseCover::routeToRow (const juce::MouseEvent& e, const juce::Array<juce::Component*>& row,
                                        bool mouseUpWhenReleased)
{
    if (row.isEmpty())
        return -1;

    if (! e.mods.isAnyMouseButtonDown())
    {
        restartDragPath();

        if (mouseUpWhenReleased)
            for (auto* child : row)
                child->mouseUp (e.getEventRelativeTo (child));

        return -1;
    }

    // Positions in the coordinates the children's bounds are given in.
    auto* parent = row.getFirst()->getParentComponent();
    const bool parentIsThis = parent == nullptr || parent == this;
    const auto toParent = [&] (juce::Point<float> p) { return parentIsThis ? p : parent->getLocalPoint (this, p); };
    const auto fromParent = [&] (juce::Point<float> p) { return parentIsThis ? p : getLocalPoint (parent, p); };

    const auto here = e.getEventRelativeTo (this);
    const auto stretch = extendDragPath (here.position);
    const auto start = toParent (stretch.getStart());
    const auto end = toParent (stretch.getEnd());
    const int index = childIndexForX (row, toParent (here.position).x);

    // The child under the mouse comes last in this list, so it is pressed after those passed over.
    for (int i : indicesPassed (childIndexForX (row, start.x), index))
    {
        auto* child = row.getUnchecked (i);

        if (i == index)
        {
            child->mouseDown (e.getEventRelativeTo (child));
            continue;
        }

        // A child passed over: the point of the stretch above its centre (it
        // lies strictly between the stretch's ends, whose xs differ).
        const auto centreX = child->getBounds().toFloat().getCentreX();
        // With a stretch from (5, 10) to (45, 30) and a centre at x = 25, t is 0.5 and the press
        // lands at y = 20.
        const auto t = (centreX - start.x) / (end.x - start.x);
        const juce::Point<float> onLine { centreX, start.y + t * (end.y - start.y) };
        child->mouseDown (here.withNewPosition (fromParent (onLine)).getEventRelativeTo (child));
    }

    // Every child gets the mouseUp, including those not pressed by this event.
    for (auto* child : row)
        child->mouseUp (e.getEventRelativeTo (child));

    return index;
}

// The first position of a path yields a zero-length stretch, since there is no earlier end to
// start from.
juce::Line<float> MultiSlider_MouseCover::extendDragPath (juce::Point<float> position) noexcept
{
    const auto from = dragPathStarted ? dragPathEnd : position;
    dragPathStarted = true;
    dragPathEnd = position;
    return { from, position };
}

juce::Array<int> MultiSlider_MouseCover::moveDragPathTo (juce::Point<float> position,
                                                        const std::function<int (float)>& cellAt)
{
    const auto stretch = extendDragPath (position);
    return indicesPassed (cellAt (stretch.getStartX()), cellAt (stretch.getEndX()));
}

// Leaves out the starting index, which the previous event already handled, unless nothing moved: 2
// to 5 gives 3, 4, 5; 5 to 2 gives 4, 3, 2; 3 to 3 gives 3.
juce::Array<int> MultiSlider_MouseCover::indicesPassed (int from, int to)
{
    juce::Array<int> indices;
    const int step = to >= from ? 1 : -1;

    for (int i = from == to ? to : from + step; i != to + step; i += step)
        indices.add (i);

    return indices;
}

// The down event flips the pressed cell, and the drag then paints that same new state onto each
// cell it crosses rather than toggling them one by one.
void MultiSlider_MouseCover::dragToggleCells (const juce::MouseEvent& e, const juce::Array<juce::Button*>& cells)
{
    if (cells.isEmpty())
        return;

    const juce::Array<juce::Component*> row (cells.begin(), cells.size());
    const auto position = e.getEventRelativeTo (this).position;
    const auto cellAt = [this, &row, y = position.y] (float x) { return childIndexAt (row, { x, y }); };
    const auto setState = [&cells] (int i, bool state) { cells.getUnchecked (i)->setToggleState (state, juce::sendNotification); };

    switch (eventKind)
    {
        case EventKind::down:
        {
            const int cell = cellAt (position.x);
            // Records the press as the path's start, so the first drag event also covers cells
            // between it and the press.
            extendDragPath (position);
            cellDragActive = true;
            cellDragState = ! cells.getUnchecked (cell)->getToggleState();
            setState (cell, cellDragState);
            break;
        }

        case EventKind::drag:
            if (cellDragActive)
                for (int cell : moveDragPathTo (position, cellAt))
                    if (cells.getUnchecked (cell)->getToggleState() != cellDragState)
                        setState (cell, cellDragState);
            break;

        case EventKind::up:
            cellDragActive = false;
            break;

        case EventKind::move:
        case EventKind::enter:
        case EventKind::exit:
            break;
    }
}
