#pragma once

#include "gui/lookandfeel/Orvanta_GuiCommon.h"

#include <functional>

// A panel laid over a row of child controls (kept in left-to-right order) that
// catches every mouse event over the row, so one drag across the row edits
// each control it passes over.
//
// The mouse move, enter, exit, down, drag and up handlers all forward their
// event unchanged to coverMouseEvent; the wheel goes to coverMouseWheelMove,
// which does nothing unless overridden. Double clicks are not forwarded.
//
// The protected helpers implement the two ways a row is edited:
// - slider rows (routeToRow): while a button is down, the child under the
//   mouse gets the event as a mouse-down, then every child gets a mouse-up;
// - toggle grids (dragToggleCells): the first cell of a drag under the mouse
//   toggles, every further cell the drag reaches takes that cell's new state.
//
// Both pick the child whose drawn bounds hold the mouse's x, whatever the
// row's size and however its children are laid out (centred, inset):
// positions left of the first child pick the first, right of the last the
// last, and a position in a gap between two children the nearer one.
//
// Both follow the drag path: a drag keeps the position it last reached, and
// each move edits every control between that position and the new one, not
// only the one under the mouse, however far the mouse jumped between two
// events. A cell passed over takes the painted state; a slider passed over
// gets a mouse-down at the point of the straight line from the previous to
// the new position above its centre, so it takes the value the line crosses
// it at (snapped by the slider as any press is).
class MultiSlider_MouseCover : public Orvanta_GuiCommon
{
public:
    MultiSlider_MouseCover();
    ~MultiSlider_MouseCover() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // The single handler of every mouse move, enter, exit, down, drag and up.
    virtual void coverMouseEvent (const juce::MouseEvent&) = 0;

    // The wheel handler; does nothing unless a subclass overrides it.
    virtual void coverMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&);

    // Position of the last mouse event seen by the row, written by subclasses.
    juce::Point<int> lastMousePosition;

    // Called when a drag over the row begins (mouse-down) and when it ends
    // (mouse-up, or the row going away mid-drag); a wheel move is a drag of
    // its own. What one drag edits can so be grouped, into one undo step say.
    std::function<void()> onDragStart, onDragEnd;

    enum class EventKind { move, enter, exit, down, drag, up };

protected:
    // Which handler the event being forwarded came from.
    EventKind currentEventKind() const noexcept { return eventKind; }

    // Index of the child whose drawn bounds hold x (in the children's
    // parent's coordinates; a child spans [x, right)): left of the first
    // child the first, right of the last the last, in a gap between two
    // children the nearer. -1 for an empty row.
    static int childIndexForX (const juce::Array<juce::Component*>& row, float x) noexcept;

    // The same for a position in this component's coordinates.
    int childIndexAt (const juce::Array<juce::Component*>& row, juce::Point<float> position) const;

    // Slider-row editing. Does nothing when no mouse button is down (after
    // sending a mouse-up to every child when mouseUpWhenReleased is set);
    // otherwise passes the event to the child under the clamped x as a
    // mouse-down, then a mouse-up to every child. The children the move
    // passed over since the previous position of the drag (those between the
    // child under it and this one) first get a mouse-down of their own, each
    // at its centre x and the height of the line between the two positions
    // there. Returns the index of the child under the mouse, or -1.
    int routeToRow (const juce::MouseEvent&, const juce::Array<juce::Component*>& row,
                    bool mouseUpWhenReleased = false);

    // Toggle-grid editing over a row of toggle buttons (left to right). On a
    // mouse-down the cell under the mouse is toggled; on a drag every cell
    // the mouse reaches or passes over is given that new state; a mouse-up
    // ends the drag. The states are set with notification, so attachments
    // and listeners follow.
    void dragToggleCells (const juce::MouseEvent&, const juce::Array<juce::Button*>& cells);

    // The drag path, in this component's coordinates. A mouse-down starts a
    // new path and a mouse-up ends it; restartDragPath starts one at the next
    // position too (a new stroke). extendDragPath moves the path on to
    // position and returns the stretch just travelled: from the previous
    // position, or from position itself where a path starts.
    juce::Line<float> extendDragPath (juce::Point<float> position) noexcept;
    void restartDragPath() noexcept { dragPathStarted = false; }

    // Moves the path on to position and returns the cells the move reaches,
    // cellAt mapping an x to a cell: indicesPassed from the cell of the
    // previous position to the cell of the new one.
    juce::Array<int> moveDragPathTo (juce::Point<float> position, const std::function<int (float)>& cellAt);

    // The indices a move from index `from` to index `to` reaches, in the order
    // it reaches them: every index after `from` up to and including `to`, in
    // either direction; `to` alone when both are the same.
    static juce::Array<int> indicesPassed (int from, int to);

private:
    void forward (EventKind, const juce::MouseEvent&);

    void endDrag();

    EventKind eventKind = EventKind::move;
    bool dragUnderWay = false;
    bool cellDragActive = false;
    bool cellDragState = false;
    bool dragPathStarted = false;
    juce::Point<float> dragPathEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSlider_MouseCover)
};
