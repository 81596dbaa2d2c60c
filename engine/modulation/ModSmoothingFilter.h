#pragma once

#include <cmath>

// First-order low-pass (bilinear transform) that smooths one modulation
// generator:
//     y[n] = g (x[n] + x[n-1]) + c y[n-1],  g = w / (w + 1), c = (1 - w) / (w + 1),
//     w = tan (pi cutoff / sampleRate).
// The coefficients are computed in place, so a cut-off change never
// allocates and keeps the filter state.
class ModSmoothingFilter
{
public:
    // Coefficients for a cut-off in Hz at a sample rate (both above 0).
    void setCutoff (float cutoffHz, float sampleRate) noexcept
    {
        const float w = std::tan (3.14159265358979f * cutoffHz / sampleRate);
        g = w / (w + 1.0f);
        c = (1.0f - w) / (w + 1.0f);
        c2 = c * c;
        c3 = c2 * c;
        c4 = c2 * c2;
    }

    void reset() noexcept { lastInput = lastOutput = 0.0f; }

    // The state of a filter that has long been fed a constant level.
    void settleTo (float level) noexcept { lastInput = lastOutput = level; }

    void process (float* samples, int numSamples) noexcept
    {
        float x1 = lastInput, y = lastOutput;
        int i = 0;

        // Four samples per turn: only y[n+3] depends on the previous turn
        // through one multiply-add, so the recurrence does not stall the loop.
        for (; i + 4 <= numSamples; i += 4)
        {
            const float x0 = samples[i], xa = samples[i + 1], xb = samples[i + 2], xc = samples[i + 3];
            const float u0 = g * (x0 + x1), u1 = g * (xa + x0), u2 = g * (xb + xa), u3 = g * (xc + xb);
            const float z1 = u1 + c * u0;
            const float z2 = u2 + c * z1;
            const float z3 = u3 + c * z2;
            samples[i] = u0 + c * y;
            samples[i + 1] = z1 + c2 * y;
            samples[i + 2] = z2 + c3 * y;
            y = z3 + c4 * y;
            samples[i + 3] = y;
            x1 = xc;
        }

        for (; i < numSamples; ++i)
        {
            const float x0 = samples[i];
            y = g * (x0 + x1) + c * y;
            samples[i] = y;
            x1 = x0;
        }

        // Keep denormals out of a decaying filter.
        lastInput = x1;
        lastOutput = std::abs (y) < 1.0e-15f ? 0.0f : y;
    }

private:
    float g = 1.0f, c = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
    float lastInput = 0.0f, lastOutput = 0.0f;
};
