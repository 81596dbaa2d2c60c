#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing helpers shared by the look-and-feel classes (and by the few panels
// that draw a look-and-feel's font or shape themselves). Free functions: none
// of them needs a look-and-feel object. A look-and-feel source file says
// `using namespace WymCLAF_Draw;` and calls them unqualified.
namespace WymCLAF_Draw
{
//==============================================================================
// Fonts and text

// Font with the given typeface name, style bold and the given point height
// (font height = points / the typeface's height-to-points factor).
juce::Font boldFontWithPointHeight (const juce::String& typefaceName, float pointHeight);

// Font with the given typeface name, style bold and the given font height.
juce::Font boldFontWithHeight (const juce::String& typefaceName, float height);

// drawFittedText with the graphics context's current font and colour on at
// most one line (explicit line breaks still break).
void drawFittedLine (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                     float minimumHorizontalScale = 0.3f,
                     juce::Justification justification = juce::Justification::centred);

// The text area of the flat and step buttons: (2, 1, width - 4, height - 2),
// width and height not below 0.
juce::Rectangle<int> buttonTextArea (const juce::Component&);

// Draws the button's text on one line (drawFittedLine) into buttonTextArea in
// the colour, bold in the typeface at pointHeightRatio x the area's height.
void drawButtonTextLine (juce::Graphics&, const juce::Button&, juce::Colour,
                         const juce::String& typefaceName, float pointHeightRatio);

// Lays out a combo box's text label: the justification and minimum
// horizontal scale, and when zeroBorder a border of 0 on all sides, each
// set only where the label differs (a change repaints the label).
void setComboLabelLayout (juce::Label&, juce::Justification, float minimumHorizontalScale, bool zeroBorder);

//==============================================================================
// Shapes and strokes

// Adds a rounded rectangle whose corners stay square where the rectangle
// is connected (juce::Button::ConnectedEdgeFlags): top-left square when
// connected on the left or top, top-right on the right or top, bottom-left
// on the left or bottom, bottom-right on the right or bottom.
void addConnectedRoundedRectangle (juce::Path&, juce::Rectangle<float> area, float cornerSize,
                                   int connectedEdgeFlags);

// The flat shape of a button: addConnectedRoundedRectangle at (0.5, 0.5)
// of size (width - 1, height - 1) with the button's connected edges; an
// empty path when width - 1 or height - 1 is not above 0.
juce::Path flatButtonShape (const juce::Button&, float cornerSize = 4.0f);

// Adds four open L-shaped corner marks (two segments each, each a new
// sub-path) with the given arm length at the corners of the bounds.
void addCornerMarks (juce::Path&, juce::Rectangle<float> bounds, float armLength);

// Adds two open square brackets of the given depth at the left and right
// edges of the bounds: (x + d, y) to (x, y) to (x, bottom) to (x + d, bottom),
// and the mirror image at the right edge.
void addSideBrackets (juce::Path&, juce::Rectangle<float> bounds, float depth);

// The outline of a stroked centred arc (both radii the same, angles as
// juce::Path::addCentredArc: clockwise, 0 at twelve o'clock), with curved
// joints and rounded ends: the filled band of knobs and rings.
juce::Path strokedArc (juce::Point<float> centre, float radius, float fromRadians, float toRadians, float thickness);

// A stroke with mitred joints and butt ends, as used for every outline.
juce::PathStrokeType mitredStroke (float thickness) noexcept;

// Replaces the path with a shape stored in the framework's path stream
// format (juce::Path::writePathToStream). The path is cleared first, so
// loading on every resize never piles shapes up.
void loadStoredShape (juce::Path&, const void* data, size_t numBytes);

//==============================================================================
// Colours

// Converts an alpha of 0..1 into a byte by truncation (at most 0 gives 0,
// at least 1 gives 255, else alpha x 255.996 truncated), and the colour with
// that alpha byte. Use these where a drawing's alpha bytes are specified
// that way; juce::Colour::withAlpha (float) rounds instead.
juce::uint8 alphaByte (float alpha) noexcept;
juce::Colour withTruncatedAlpha (juce::Colour, float alpha) noexcept;

// True while the button is in its pressed state (juce::Button::buttonDown).
bool isPressed (const juce::Button&);

// The button's buttonOnColourId colour when toggled on, else its
// buttonColourId colour (the button's own colour, else its look-and-feel's).
juce::Colour toggledButtonColour (const juce::Button&);

// How a button's off text colour shows the mouse.
enum class OffTextHover
{
    none,     // the textColourOffId colour as it is
    brighter  // offTextColour: brightened while the mouse is over the button
};

// The text colour of a button, the one on/off choice of every button text:
// the button's textColourOnId colour when `on`, else its textColourOffId
// colour, shaded for the mouse as `hover` says. `on` is whatever the drawing
// shows as on: the toggle state, the pressed state or a selected half.
juce::Colour buttonTextColour (const juce::Button&, bool on, OffTextHover hover = OffTextHover::none);

// The same with the off colour's alpha set (truncated) to 1 while `hovered`,
// else to idleAlpha: the texts of the top menu bar's buttons.
juce::Colour buttonTextColour (const juce::Button&, bool on, bool hovered, float idleAlpha);

// buttonTextColour by the toggle state.
juce::Colour toggledTextColour (const juce::Button&);

// The button's textColourOffId colour, brightened by 0.7 while the mouse is
// over the button itself (children not counted).
juce::Colour offTextColour (const juce::Button&);

// A button body's colour for the button's state: saturation multiplied by
// 1.3 while the button or one of its children has keyboard focus, else by
// unfocusedSaturation (capped at 1); alpha multiplied by enabledAlpha while
// the button is enabled, else by 0.5 (rounded, capped at 255).
juce::Colour focusAndEnabledShade (const juce::Button&, juce::Colour,
                                   float unfocusedSaturation = 1.0f, float enabledAlpha = 1.0f);

// The colour contrasting by 0.2 while pressed, else by 0.1 while
// highlighted, else unchanged.
juce::Colour pressAndHoverContrast (juce::Colour, bool highlighted, bool down);

//==============================================================================
// Bodies

// The flat button body: the flat shape filled with the passed colour
// shaded for focus and enabled state and contrasted for press and hover;
// while highlighted also outlined 1.0 thick in the button's buttonOnColourId
// colour with the given alpha byte. Nothing for a button 1 pixel wide or high.
void drawFlatButtonBody (juce::Graphics&, const juce::Button&, juce::Colour,
                         bool highlighted, bool down, juce::uint8 hoverOutlineAlpha);
} // namespace WymCLAF_Draw
