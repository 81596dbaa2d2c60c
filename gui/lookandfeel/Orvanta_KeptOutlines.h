#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Outlines kept between paints instead of built at every paint, each the
// same, point for point, as what the framework's own call builds. Message
// thread.

// A path's stroke outline as Graphics::strokePath builds it before filling,
// kept for the pixel scale of the context it was last built for: filling it
// draws what strokePath draws, without building the outline at every paint.
class Orvanta_KeptStroke
{
public:
    explicit Orvanta_KeptStroke (juce::PathStrokeType type) : strokeType (type) {}

    // A new path or stroke; the outline is built again at the next paint.
    void setPath (const juce::Path& newPath);
    void setStroke (juce::PathStrokeType type);
    const juce::Path& getPath() const noexcept { return path; }

    // The outline for a context's physical pixel scale.
    const juce::Path& outlineFor (float pixelScale);

    // g.strokePath (path, stroke), from the kept outline.
    void stroke (juce::Graphics& g);

    // Times the outline was built.
    int getBuilds() const noexcept { return builds; }

private:
    juce::PathStrokeType strokeType;
    juce::Path path, outline;
    float builtForScale = 0.0f; // 0: to be built
    int builds = 0;
};

// The points Path::addCentredArc puts on a whole circle (a start, a point
// every 0.05 radians, and the start again), kept for one radius: adding them
// around a centre gives the path, bit for bit, that
//     path.addCentredArc (x, y, r, r, 0, 0, 2 pi, true); path.closeSubPath();
// gives, without the sine and cosine of every point.
class Orvanta_KeptCircle
{
public:
    void addTo (juce::Path& path, float centreX, float centreY, float radius);

private:
    float keptRadius = 0.0f;
    std::vector<juce::Point<float>> offsets; // (r sin a, r cos a) of each point
};
