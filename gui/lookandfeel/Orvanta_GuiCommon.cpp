/*
 * Snaps slider values near the centre, rounds proportions to whole pixels and turns a step number
 * into an alpha. componentAlphaForStep builds on alphaForStep and isStepActive, which applies the
 * static window rule to this panel's fields. Nothing is cached, so a changed field counts from the
 * next call.
 */
#include "gui/lookandfeel/Orvanta_GuiCommon.h"

#include "gui/lookandfeel/WymCLAF_Draw.h"

double Orvanta_GuiCommon::CenterSnapSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // The bounds are the single-precision 0.48 and 0.52 widened to double.
    constexpr double lower = (double) 0.48f;
    constexpr double upper = (double) 0.52f;

    return (attemptedValue > lower && attemptedValue < upper) ? 0.5 : attemptedValue;
}

Orvanta_GuiCommon::Orvanta_GuiCommon() = default;

Orvanta_GuiCommon::~Orvanta_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

float Orvanta_GuiCommon::proportionOfWidthF (float proportion) const noexcept
{
    return (float) juce::roundToInt (proportion * (float) getWidth());
}

float Orvanta_GuiCommon::proportionOfHeightF (float proportion) const noexcept
{
    return (float) juce::roundToInt (proportion * (float) getHeight());
}

bool Orvanta_GuiCommon::isStepInWindow (int step, int windowStart, int windowSize) noexcept
{
    // The remainder of a negative difference is negative, hence the added 16: start 14, size 3,
    // step 1 gives -13, then 3, which is active; step 2 gives 4, which is not.
    const int offset = (((step - windowStart) % 16) + 16) % 16;
    return offset <= windowSize;
}

bool Orvanta_GuiCommon::isStepActive (int step) const noexcept
{
    return isStepInWindow (step, stepRangeStart, stepRangeSize);
}

float Orvanta_GuiCommon::alphaForStep (int step) const noexcept
{
    return isStepActive (step) ? activeAlpha : inactiveAlpha;
}

float Orvanta_GuiCommon::componentAlphaForStep (int step) const noexcept
{
    // Dividing the byte by 255 lets setAlpha's rounding land on that same byte.
    return static_cast<float> (WymCLAF_Draw::alphaByte (alphaForStep (step))) / 255.0f;
}
