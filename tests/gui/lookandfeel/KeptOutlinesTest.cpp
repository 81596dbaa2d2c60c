// The kept outlines are what the framework's own calls build: the kept
// circle is addCentredArc's path bit for bit, and the kept stroke draws what
// strokePath draws at any scale, built once per path and scale.

#include "gui/lookandfeel/LafTestSupport.h"
#include "gui/lookandfeel/Orvanta_KeptOutlines.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace orvanta::test;

namespace
{
int elementCount (const juce::Path& path)
{
    int n = 0;
    for (juce::Path::Iterator i (path); i.next();)
        ++n;
    return n;
}

// Centres and radii as the LFO display makes them (a table point times the
// size), far from the origin, negative, and radii that change between calls.
TEST (KeptCircle, IsTheFrameworksClosedArcBitForBit)
{
    struct Case { float x, y, radius; };
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0f },       { 29.371f, 41.0213f, 2.0f }, { 29.371f, 41.0213f, 2.0f },
        { 1.77f, 54.87f, 5.0f },    { -13.1f, 1000.5f, 3.0f },   { 10000.3f, 7.77f, 24.0f },
        { 0.1f, 0.2f, 7.5f },       { 123.456f, -78.9f, 1.0f },  { 59.0f * 0.9134f, 59.0f * 0.0712f, 2.0f },
    };

    Orvanta_KeptCircle kept;
    for (const auto& c : cases)
    {
        juce::Path expected, built;
        expected.addCentredArc (c.x, c.y, c.radius, c.radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
        expected.closeSubPath();
        kept.addTo (built, c.x, c.y, c.radius);

        EXPECT_TRUE (built == expected) << c.x << ", " << c.y << " r " << c.radius;
        EXPECT_EQ (elementCount (built), elementCount (expected));
    }

    juce::Path none;
    kept.addTo (none, 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE (none.isEmpty());
}

// A step light's rounded bar and the LFO display's curve, stroked from the
// kept outline and by strokePath, at the scales a host may give the editor;
// the outline is built again only for a new scale or a new path.
TEST (KeptStroke, DrawsWhatStrokePathDrawsBuiltOncePerScaleAndPath)
{
    juce::Path bar, curve;
    bar.addRoundedRectangle (3.0f, 1.0f, 21.0f, 14.0f, 3.0f);
    curve.startNewSubPath (2.0f, 55.0f);
    curve.quadraticTo (30.0f, -44.0f, 57.0f, 55.0f);
    const juce::PathStrokeType mitredButt (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    struct Case { const char* name; juce::Path path; juce::PathStrokeType stroke; };
    const Case cases[] = { { "bar", bar, juce::PathStrokeType (1.0f) }, { "curve", curve, mitredButt } };

    for (const auto& c : cases)
    {
        Orvanta_KeptStroke kept (c.stroke);
        kept.setPath (c.path);

        for (float scale : { 1.0f, 1.5f, 2.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (c.name) + " x" + juce::String (scale));
            const auto draw = [&] (bool fromKept)
            {
                juce::Image image (juce::Image::ARGB, 150, 150, true);
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.setOrigin ({ 7, 3 });
                g.setColour (juce::Colour (0x4C25B7C0));
                if (fromKept)
                    kept.stroke (g);
                else
                    g.strokePath (c.path, c.stroke);
                return image;
            };

            EXPECT_TRUE (imagesEqual (draw (true), draw (false)));
            EXPECT_TRUE (imagesEqual (draw (true), draw (false)));
        }
        EXPECT_EQ (kept.getBuilds(), 4); // 1, 1.5, 2 and 1 again: one outline is kept

        kept.setPath (c.path);
        kept.outlineFor (1.0f);
        kept.outlineFor (1.0f);
        EXPECT_EQ (kept.getBuilds(), 5);
    }
}
} // namespace
