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

    eventKind = kind;
    coverMouseEvent (e);

    if (kind == EventKind::up)
        endDrag();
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
        if (mouseUpWhenReleased)
            for (auto* child : row)
                child->mouseUp (e.getEventRelativeTo (child));

        return -1;
    }

    // x in the coordinates the children's bounds are given in.
    auto* parent = row.getFirst()->getParentComponent();
    const int x = parent != nullptr ? e.getEventRelativeTo (parent).x : e.x;
    const int index = childIndexForX (row, x);

    auto* target = row.getUnchecked (index);
    target->mouseDown (e.getEventRelativeTo (target));

    for (auto* child : row)
        child->mouseUp (e.getEventRelativeTo (child));

    return index;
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

    const int cell = cellIndexForX (e.getEventRelativeTo (this).x, getWidth(), numCells);

    switch (eventKind)
    {
        case EventKind::down:
            cellDragActive = true;
            cellDragState = ! getState (cell);
            lastCellDragged = cell;
            setState (cell, cellDragState);
            break;

        case EventKind::drag:
            if (cellDragActive && cell != lastCellDragged)
            {
                lastCellDragged = cell;

                if (getState (cell) != cellDragState)
                    setState (cell, cellDragState);
            }
            break;

        case EventKind::up:
            cellDragActive = false;
            lastCellDragged = -1;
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
