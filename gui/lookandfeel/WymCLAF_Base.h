#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/Orvanta_Resources.h"

// Common base of every look-and-feel class of the plug-in.
//
// - Resolves every typeface name to one of the embedded fonts (see
//   Orvanta_Resources::fontForTypefaceName). The framework asks only its
//   default look-and-feel for typefaces, so this takes effect for the whole
//   window once a WymCLAF_Main is the default (Orvanta_DefaultLookAndFeel).
// - Fixes the slider value pop-up font, the value bubble, the lasso and a zero
//   popup-menu border.
// - Offers its subclasses the shaded surface drawGradientShape and a handful
//   of static drawing helpers (below) so that each look-and-feel class only
//   states what is particular to its control.
//
// Subclasses override framework drawing methods only. Colours are read from
// the control being drawn (juce::Component::findColour); constructors set none.
class WymCLAF_Base : public juce::LookAndFeel_V4
{
public:
    WymCLAF_Base();
    ~WymCLAF_Base() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component&) override;
    int getPopupMenuBorderSize() override;

    // Paints a path as a softly shaded, outlined surface: a vertical gradient
    // from the colour brightened by 0.06 at y = 0 to the colour darkened by
    // 0.28 at y = height, fill of the path with corners rounded by 2, a white
    // highlight stroke (alpha 0.4 x a x brightness^2) through a transform that
    // moves it down by 1 and squeezes it to (height - 1.6) / height, and a
    // black outline stroke (alpha 0.4 x a). Does nothing for a height <= 0.
    void drawGradientShape (juce::Graphics&, const juce::Path& shape, juce::Colour baseColour, float height) const;

    //==========================================================================
    // Shared drawing helpers.

    // Font with the given typeface name, style bold and the given point height
    // (font height = points / the typeface's height-to-points factor).
    static juce::Font boldFontWithPointHeight (const juce::String& typefaceName, float pointHeight);

    // Font with the given typeface name, style bold and the given font height.
    static juce::Font boldFontWithHeight (const juce::String& typefaceName, float height);

    // drawFittedText with the graphics context's current font and colour on at
    // most one line (explicit line breaks still break).
    static void drawFittedLine (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                                float minimumHorizontalScale = 0.3f,
                                juce::Justification justification = juce::Justification::centred);

    // Adds a rounded rectangle whose corners stay square where the rectangle
    // is connected (juce::Button::ConnectedEdgeFlags): top-left square when
    // connected on the left or top, top-right on the right or top, bottom-left
    // on the left or bottom, bottom-right on the right or bottom.
    static void addConnectedRoundedRectangle (juce::Path&, juce::Rectangle<float> area, float cornerSize,
                                              int connectedEdgeFlags);

    // The flat shape of a button: addConnectedRoundedRectangle at (0.5, 0.5)
    // of size (width - 1, height - 1) with the button's connected edges; an
    // empty path when width - 1 or height - 1 is not above 0.
    static juce::Path flatButtonShape (const juce::Button&, float cornerSize = 4.0f);

    // Adds four open L-shaped corner marks (two segments each, each a new
    // sub-path) with the given arm length at the corners of the bounds.
    static void addCornerMarks (juce::Path&, juce::Rectangle<float> bounds, float armLength);

    // A stroke with mitred joints and butt ends, as used for every outline.
    static juce::PathStrokeType mitredStroke (float thickness) noexcept;

    // The button's buttonOnColourId colour when toggled on, else its
    // buttonColourId colour (the button's own colour, else its look-and-feel's).
    static juce::Colour toggledButtonColour (const juce::Button&);

    // The button's textColourOnId colour when toggled on, else textColourOffId.
    static juce::Colour toggledTextColour (const juce::Button&);

    // The button's textColourOffId colour, brightened by 0.7 while the mouse is
    // over the button itself (children not counted).
    static juce::Colour offTextColour (const juce::Button&);

    // Converts an alpha of 0..1 into a byte by truncation (at most 0 gives 0,
    // at least 1 gives 255, else alpha x 255.996 truncated), and the colour with
    // that alpha byte. Use these where a drawing's alpha bytes are specified
    // that way; juce::Colour::withAlpha (float) rounds instead.
    static juce::uint8 alphaByte (float alpha) noexcept;
    static juce::Colour withTruncatedAlpha (juce::Colour, float alpha) noexcept;

    // A button body's colour for the button's state: saturation multiplied by
    // 1.3 while the button or one of its children has keyboard focus, else by
    // unfocusedSaturation (capped at 1); alpha multiplied by enabledAlpha while
    // the button is enabled, else by 0.5 (rounded, capped at 255).
    static juce::Colour focusAndEnabledShade (const juce::Button&, juce::Colour,
                                              float unfocusedSaturation = 1.0f, float enabledAlpha = 1.0f);

    // The colour contrasting by 0.2 while pressed, else by 0.1 while
    // highlighted, else unchanged.
    static juce::Colour pressAndHoverContrast (juce::Colour, bool highlighted, bool down);

    // The flat button body: the flat shape filled with the passed colour
    // shaded for focus and enabled state and contrasted for press and hover;
    // while highlighted also outlined 1.0 thick in the button's buttonOnColourId
    // colour with the given alpha byte. Nothing for a button 1 pixel wide or high.
    static void drawFlatButtonBody (juce::Graphics&, const juce::Button&, juce::Colour,
                                    bool highlighted, bool down, juce::uint8 hoverOutlineAlpha);

    // Adds two open square brackets of the given depth at the left and right
    // edges of the bounds: (x + d, y) to (x, y) to (x, bottom) to (x + d, bottom),
    // and the mirror image at the right edge.
    static void addSideBrackets (juce::Path&, juce::Rectangle<float> bounds, float depth);

    // The outline of a stroked centred arc (both radii the same, angles as
    // juce::Path::addCentredArc: clockwise, 0 at twelve o'clock), with curved
    // joints and rounded ends: the filled band of knobs and rings.
    static juce::Path strokedArc (juce::Point<float> centre, float radius,
                                  float fromRadians, float toRadians, float thickness);

    // Lays out a combo box's text label: the justification and minimum
    // horizontal scale, and when zeroBorder a border of 0 on all sides, each
    // set only where the label differs (a change repaints the label).
    static void setComboLabelLayout (juce::Label&, juce::Justification, float minimumHorizontalScale, bool zeroBorder);

    // Replaces the path with a shape stored in the framework's path stream
    // format (juce::Path::writePathToStream). The path is cleared first, so
    // loading on every resize never piles shapes up.
    static void loadStoredShape (juce::Path&, const void* data, size_t numBytes);

private:
    juce::Path bubblePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymCLAF_Base)
};
