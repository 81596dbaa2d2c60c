#pragma once

#include <juce_graphics/juce_graphics.h>

// Filled outlines drawn by look-and-feel classes, each in a 512 x 512 design
// box (y grows downwards), non-zero winding. Built once, on first use (message
// thread); callers scale them to their buttons.
namespace Orvanta_Shapes
{
// A thick curved band rising from the lower left (0, 323) over a crest near
// (243, 80) into an arrowhead pointing down-right (point near (472, 432),
// back edge from about (306, 343) to (512, 245)): redo; mirrored, undo.
const juce::Path& curvedArrow();

// Closed padlock: rounded body with a keyhole cut out, shackle joined to the
// body on both sides.
const juce::Path& closedPadlock();

// Open padlock: the same kind of body and keyhole; the shackle's right leg
// stops short of the body.
const juce::Path& openPadlock();
} // namespace Orvanta_Shapes
