/*
 * Keeps two kinds of geometry between paints: the stroked outline of a path and the points of a
 * circle. The setters of the stroke only mark its outline as stale; the work waits until stroke
 * asks outlineFor for the scale of the context being painted. The circle works likewise, with its
 * radius as the key and the centre added at each call.
 */
#include "gui/lookandfeel/Orvanta_KeptOutlines.h"

#include <cmath>

//==============================================================================
void Orvanta_KeptStroke::setPath (const juce::Path& newPath)
{
    path = newPath;
    // Scale 0 marks the outline as stale, which relies on real pixel scales being above zero.
    builtForScale = 0.0f;
}

void Orvanta_KeptStroke::setStroke (juce::PathStrokeType type)
{
    if (type != strokeType)
    {
        strokeType = type;
        builtForScale = 0.0f;
    }
}

const juce::Path& Orvanta_KeptStroke::outlineFor (float pixelScale)
{
    // What Graphics::strokePath builds before filling, for the same scale.
    if (pixelScale != builtForScale)
    {
        // Only one outline is held, so painting alternately at scales 1 and 2 rebuilds it each
        // time.
        outline.clear();
        strokeType.createStrokedPath (outline, path, {}, pixelScale);
        builtForScale = pixelScale;
        ++builds;
    }

    return outline;
}

void Orvanta_KeptStroke::stroke (juce::Graphics& g)
{
    g.fillPath (outlineFor (g.getInternalContext().getPhysicalPixelScaleFactor()));
}

//==============================================================================
void Orvanta_KeptCircle::addTo (juce::Path& path, float centreX, float centreY, float radius)
{
    // Written as a negation so that a NaN radius is turned away too. Any radius that passes
    // differs from the initial keptRadius of 0, so offsets is filled before front() is read.
    if (! (radius > 0.0f))
        return; // addCentredArc adds nothing either

    if (radius != keptRadius)
    {
        // The angles addCentredArc steps through, summed in the same float
        // steps, and each point's offsets computed as it computes them.
        constexpr float increment = 0.05f;
        const float end = juce::MathConstants<float>::twoPi;
        offsets.clear();
        const auto add = [this, radius] (float angle) { offsets.push_back ({ radius * std::sin (angle), radius * std::cos (angle) }); };

        add (0.0f);
        // Steps run from 0.05 to about 6.25, 125 of them; with the start and the end that makes
        // 127 points.
        for (float angle = increment; angle < end; angle += increment)
            add (angle);
        add (end);
        keptRadius = radius;
    }

    // Angle 0 is the top and y grows downwards, hence the minus: radius 10 around (50, 50) starts
    // at (50, 40).
    path.startNewSubPath (centreX + offsets.front().x, centreY - offsets.front().y);
    for (size_t i = 1; i < offsets.size(); ++i)
        path.lineTo (centreX + offsets[i].x, centreY - offsets[i].y);
    path.closeSubPath();
}
