#include "gui/lookandfeel/MultiSlider_MouseCover.h"

#include <utility>

MultiSlider_MouseCover::MultiSlider_MouseCover() = default;

MultiSlider_MouseCover::~MultiSlider_MouseCover()
{
    endDrag();
}

void MultiSlider_MouseCover::endDrag()
{
    if (std::exchange (dragUnderWay, false) && onDragEnd != nullptr)
        onDragEnd();
}

void MultiSlider_MouseCover::forward (EventKind kind, const juce::MouseEvent& e)
{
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

int MultiSlider_MouseCover::childIndexForX (const juce::Array<juce::Component*>& row, int x) noexcept
{
    if (row.isEmpty())
        return -1;

    const int left = row.getFirst()->getX();
    const int right = row.getLast()->getRight();
    const int clamped = juce::jlimit (juce::jmin (left, right), juce::jmax (left, right), x);

    for (int i = 0; i < row.size(); ++i)
        if (row.getUnchecked (i)->getRight() >= clamped)
            return i;

    return row.size() - 1;
}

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
    const int index = childIndexForX (row, parent != nullptr ? e.getEventRelativeTo (parent).x : e.x);

    for (int i : indicesPassed (childIndexForX (row, juce::roundToInt (start.x)), index))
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
        const auto t = (centreX - start.x) / (end.x - start.x);
        const juce::Point<float> onLine { centreX, start.y + t * (end.y - start.y) };
        child->mouseDown (here.withNewPosition (fromParent (onLine)).getEventRelativeTo (child));
    }

    for (auto* child : row)
        child->mouseUp (e.getEventRelativeTo (child));

    return index;
}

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

juce::Array<int> MultiSlider_MouseCover::indicesPassed (int from, int to)
{
    juce::Array<int> indices;
    const int step = to >= from ? 1 : -1;

    for (int i = from == to ? to : from + step; i != to + step; i += step)
        indices.add (i);

    return indices;
}

int MultiSlider_MouseCover::cellIndexForX (int x, int width, int numCells) noexcept
{
    if (width <= 0 || numCells <= 0)
        return 0;

    const auto fraction = (double) x / (double) width;
    return juce::jlimit (0, numCells - 1, (int) std::floor (fraction * numCells));
}

void MultiSlider_MouseCover::dragToggleCells (const juce::MouseEvent& e, int numCells,
                                              const std::function<bool (int)>& getState,
                                              const std::function<void (int, bool)>& setState)
{
    if (numCells <= 0)
        return;

    const auto position = e.getEventRelativeTo (this).position;
    const auto cellAt = [this, numCells] (float x) { return cellIndexForX (juce::roundToInt (x), getWidth(), numCells); };

    switch (eventKind)
    {
        case EventKind::down:
        {
            const int cell = cellAt (position.x);
            extendDragPath (position);
            cellDragActive = true;
            cellDragState = ! getState (cell);
            setState (cell, cellDragState);
            break;
        }

        case EventKind::drag:
            if (cellDragActive)
                for (int cell : moveDragPathTo (position, cellAt))
                    if (getState (cell) != cellDragState)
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

void MultiSlider_MouseCover::dragToggleCells (const juce::MouseEvent& e, const juce::Array<juce::Button*>& cells)
{
    dragToggleCells (e, cells.size(),
                     [&cells] (int i) { return cells.getUnchecked (i)->getToggleState(); },
                     [&cells] (int i, bool state) { cells.getUnchecked (i)->setToggleState (state, juce::sendNotification); });
}
