#include "gui/lookandfeel/Orvanta_Shapes.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Path makeCurvedArrow()
{
    juce::Path p;
    // Upper edge of the band, over the crest, to the arrowhead's back edge.
    p.startNewSubPath (0.0f, 323.0f);
    p.cubicTo (30.0f, 160.0f, 150.0f, 80.0f, 243.0f, 80.0f);
    p.cubicTo (345.0f, 80.0f, 425.0f, 160.0f, 440.0f, 279.0f);
    // Arrowhead: back edge up to (512, 245), point, back edge down to (306, 343).
    p.lineTo (512.0f, 245.0f);
    p.lineTo (472.0f, 432.0f);
    p.lineTo (306.0f, 343.0f);
    p.lineTo (372.0f, 312.0f);
    // Lower edge of the band back to the lower left.
    p.cubicTo (355.0f, 220.0f, 305.0f, 168.0f, 243.0f, 168.0f);
    p.cubicTo (150.0f, 168.0f, 85.0f, 240.0f, 72.0f, 323.0f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

struct PadlockSize
{
    float bodyLeft, bodyRight, bodyTop, bodyCorner;
    float shackleOuterLeft, shackleOuterRight, shackleInnerLeft, shackleInnerRight, shackleInnerTop;
    float rightLegBottom; // 0: the leg reaches the body
    float keyholeCentreY, keyholeRadius;
    float slotTop, slotTopHalfWidth, slotBottom, slotBottomHalfWidth;
};

// The measures of the two padlocks: body, shackle, right leg (0: it reaches
// the body), keyhole circle, keyhole slot.
constexpr PadlockSize closedPadlockSize { 41.8f, 470.2f, 212.7f, 62.4f,
                                          113.7f, 398.3f, 175.3f, 336.7f, 61.6f,
                                          0.0f,
                                          341.2f, 44.4f,
                                          381.7f, 18.0f, 445.4f, 27.9f };

constexpr PadlockSize openPadlockSize { 62.8f, 449.2f, 242.1f, 56.3f,
                                        127.7f, 384.3f, 183.2f, 328.8f, 55.6f,
                                        174.1f,
                                        358.0f, 40.0f,
                                        394.5f, 16.3f, 451.9f, 25.1f };

// Body and shackle run clockwise, the keyhole anticlockwise, so with the
// non-zero rule the shackle legs merge with the body and the keyhole is a hole.
juce::Path makePadlock (const PadlockSize& s)
{
    constexpr float cx = 256.0f, bottom = 512.0f;
    juce::Path p;

    const auto outerRadius = (s.shackleOuterRight - s.shackleOuterLeft) * 0.5f;
    const auto innerRadius = (s.shackleInnerRight - s.shackleInnerLeft) * 0.5f;
    const auto archCentreY = outerRadius; // the outer arch's top is at y 0
    const auto innerCentreY = s.shackleInnerTop + innerRadius;
    const auto legBottom = s.bodyTop + s.bodyCorner; // well inside the body
    const auto rightLegBottom = s.rightLegBottom > 0.0f ? s.rightLegBottom : legBottom;

    // Shackle: up the outer left leg, over the arch, down the right leg, back
    // up inside it, under the inner arch and down the inner left leg.
    p.startNewSubPath (s.shackleOuterLeft, legBottom);
    p.lineTo (s.shackleOuterLeft, archCentreY);
    p.addCentredArc (cx, archCentreY, outerRadius, outerRadius, 0.0f, -0.5f * pi, 0.5f * pi);
    p.lineTo (s.shackleOuterRight, rightLegBottom);
    p.lineTo (s.shackleInnerRight, rightLegBottom);
    p.lineTo (s.shackleInnerRight, innerCentreY);
    p.addCentredArc (cx, innerCentreY, innerRadius, innerRadius, 0.0f, 0.5f * pi, -0.5f * pi);
    p.lineTo (s.shackleInnerLeft, legBottom);
    p.closeSubPath();

    // Body (addRoundedRectangle runs clockwise).
    p.addRoundedRectangle (s.bodyLeft, s.bodyTop, s.bodyRight - s.bodyLeft, bottom - s.bodyTop, s.bodyCorner);

    // Keyhole: slot bottom left to right, up to the circle, anticlockwise
    // round the top of the circle, back down.
    const auto dy = s.slotTop - s.keyholeCentreY;
    const auto joinAngle = std::atan2 (s.slotTopHalfWidth, -dy); // angle of the slot's top right corner
    p.startNewSubPath (cx - s.slotBottomHalfWidth, s.slotBottom);
    p.lineTo (cx + s.slotBottomHalfWidth, s.slotBottom);
    p.lineTo (cx + s.slotTopHalfWidth, s.slotTop);
    p.addCentredArc (cx, s.keyholeCentreY, s.keyholeRadius, s.keyholeRadius, 0.0f,
                     joinAngle, -joinAngle);
    p.lineTo (cx - s.slotTopHalfWidth, s.slotTop);
    p.closeSubPath();

    p.setUsingNonZeroWinding (true);
    return p;
}
} // namespace

namespace Orvanta_Shapes
{
const juce::Path& curvedArrow()
{
    static const juce::Path shape = makeCurvedArrow();
    return shape;
}

const juce::Path& closedPadlock()
{
    static const juce::Path shape = makePadlock (closedPadlockSize);
    return shape;
}

const juce::Path& openPadlock()
{
    static const juce::Path shape = makePadlock (openPadlockSize);
    return shape;
}
} // namespace Orvanta_Shapes
