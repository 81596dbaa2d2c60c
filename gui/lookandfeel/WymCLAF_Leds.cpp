/*
 * Paints labels as indicators, rings, frames and note displays, one table of functions for each
 * look. Where a face has a build step, it derives paths, areas or a line width from the label's
 * size, and the paint step only reads them, so the indices used in both must match. Text and
 * colours are read from the label at each paint, which lets a colour change show without a
 * rebuild. Faces without a build step work out their little geometry while painting.
 */
#include "gui/lookandfeel/WymCLAF_Leds.h"

using namespace WymCLAF_Draw;

namespace
{
juce::Colour backgroundOf (const juce::Label& l) { return l.findColour (juce::Label::backgroundColourId); }
juce::Colour textOf (const juce::Label& l)       { return l.findColour (juce::Label::textColourId); }
} // namespace

//==============================================================================
// Each face after its painters: { build, paint }.
namespace WymCLAF_LedFaces
{
// Circle: path 0 the ring, area 0 the text area.
static void buildCircle (WymCLAF_Geometry& geo, const juce::Label& label)
{
    // For a label 48 x 48 the inset e is 4, the circle area 40 wide and the ring 3 thick (3.2 cut
    // to whole pixels). The inset comes from the width alone and is used on all four sides.
    const auto W = label.getWidth(), H = label.getHeight();
    const auto e = juce::roundToInt ((float) W * 0.08f);
    const juce::Rectangle<int> circleArea (e, e, juce::jmax (W - 2 * e, 0), juce::jmax (H - 2 * e, 0));

    juce::Path ellipse;
    ellipse.addEllipse (circleArea.toFloat());
    geo.paths[0].clear();
    juce::PathStrokeType ((float) (int) ((float) circleArea.getWidth() * 0.08f),
                          juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (geo.paths[0], ellipse);

    auto& textArea = geo.areas[0];
    textArea = { 0, 0, W, H };
    // What remains is the bottom-right corner: at 48 x 48 this removes 36 rows and then 33
    // columns, leaving 15 x 12 at (33, 36).
    textArea.removeFromTop ((int) ((float) H * 0.75f));
    textArea.removeFromLeft ((int) ((float) W * 0.7f));
}

static void paintCircle (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry& geo)
{
    g.setColour (backgroundOf (label));
    // The path already holds the outline of the stroke, so it is filled; stroking it would draw
    // the ring's two edges.
    g.fillPath (geo.paths[0]);

    g.setFont (boldFontWithHeight (Orvanta_Typeface::robotBold, (float) geo.areas[0].getHeight()));
    g.setColour (textOf (label));
    drawFittedLine (g, label.getText(), geo.areas[0], 0.3f, juce::Justification::bottomRight);
}

const WymCLAF_LabelFace circle { buildCircle, paintCircle };

//==============================================================================
// Ring: paths outer and inner circle.
enum RingPath { outerCircle, innerCircle };

static void buildRing (WymCLAF_Geometry& geo, const juce::Label& label)
{
    const juce::Rectangle<int> circleArea (1, 1, juce::jmax (label.getWidth() - 2, 0), juce::jmax (label.getHeight() - 2, 0));
    geo.paths[outerCircle].clear();
    geo.paths[outerCircle].addEllipse (circleArea.toFloat());

    // The inner circle moves in by k on each side, and the 1 added to its position is the origin
    // of circleArea. A label 22 x 22 has an outer circle from 1 to 21, k = 4 (4.8 cut), and an
    // inner circle from 5 to 17.
    const auto k = (int) ((float) circleArea.getWidth() * 0.24f);
    geo.paths[innerCircle].clear();
    geo.paths[innerCircle].addEllipse ((float) (1 + k), (float) (1 + k),
                                       (float) juce::jmax (circleArea.getWidth() - 2 * k, 0),
                                       (float) juce::jmax (circleArea.getHeight() - 2 * k, 0));
}

static void paintRing (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry& geo)
{
    g.setColour (backgroundOf (label));
    g.strokePath (geo.paths[outerCircle], mitredStroke (1.0f));
    g.strokePath (geo.paths[innerCircle], mitredStroke (1.0f));

    // Filling after the strokes covers the inner half of the inner outline when the text colour is
    // opaque.
    g.setColour (textOf (label));
    g.fillPath (geo.paths[innerCircle]);
}

const WymCLAF_LabelFace ring { buildRing, paintRing };

//==============================================================================
static void paintFilled (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    g.fillAll (textOf (label));
}

const WymCLAF_LabelFace filled { nullptr, paintFilled };

static void paintFrame (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    g.setColour (textOf (label));
    g.drawRect (label.getLocalBounds(), 1);
    g.fillAll (backgroundOf (label));
}

const WymCLAF_LabelFace frame { nullptr, paintFrame };

//==============================================================================
// Bracketed note: path 0 the brackets, lineWidth theirs.
static void buildBrackets (WymCLAF_Geometry& geo, const juce::Label& label)
{
    geo.paths[0].clear();
    addSideBrackets (geo.paths[0], label.getLocalBounds().toFloat(), (float) label.getWidth() * 0.15f);
    // The floor of 1 keeps the brackets visible on low labels: a height of 20 gives 2.6, but a
    // height of 6 would give only 0.78.
    geo.lineWidth = juce::jmax ((float) label.getHeight() * 0.13f, 1.0f);
}

static void paintBracketedNote (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry& geo)
{
    const auto background = backgroundOf (label);
    // The background colour serves twice: here as a faint wash with alpha byte 12, and below, with
    // its own alpha, for the brackets.
    g.fillAll (background.withAlpha ((juce::uint8) 0x0C));

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBlack, (float) label.getHeight() * 0.85f));
    g.setColour (textOf (label));
    // The label's border is taken off here, so changing it moves this text; paintNote uses the
    // full bounds and ignores the border.
    drawFittedLine (g, label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()));

    g.setColour (background);
    // The brackets run along the label's edge and the stroke is centred on them, so only the inner
    // half of lineWidth falls inside the label.
    g.strokePath (geo.paths[0], mitredStroke (geo.lineWidth));
}

const WymCLAF_LabelFace bracketedNote { buildBrackets, paintBracketedNote };

//==============================================================================
static void paintNote (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    // The size is in points, not font height as in paintCircle, so the two factors can't be
    // compared directly.
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, (float) label.getHeight() * 0.88f));
    g.setColour (textOf (label));
    drawFittedLine (g, label.getText(), label.getLocalBounds());
}

const WymCLAF_LabelFace note { nullptr, paintNote };

static void paintStepNumber (juce::Graphics& g, juce::Label& label, const WymCLAF_Geometry&)
{
    const auto W = label.getWidth(), H = label.getHeight();
    const juce::Rectangle<int> area (1, 1, juce::jmax (W - 2, 0), juce::jmax (H - 2, 0));
    const auto text = textOf (label);

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) H * 0.8f));
    g.setColour (text);
    // The minimum scale of 0.1 lets a long number be squeezed further than the default 0.3 before
    // it is cut short.
    drawFittedLine (g, label.getText(), area, 0.1f);

    // The frame reuses the text colour with its alpha byte set to 74, so recolouring the text
    // recolours the frame too.
    g.setColour (text.withAlpha ((juce::uint8) 0x4A));
    g.drawRect (area, 1);
}

const WymCLAF_LabelFace stepNumber { nullptr, paintStepNumber };
} // namespace WymCLAF_LedFaces
