#pragma once

#include <cmath>

// First-order low-pass (bilinear transform, transposed direct form II) that
// smooths one modulation generator. The coefficients are computed in place, so
// a cut-off change never allocates and keeps the filter state.
class ModSmoothingFilter
{
public:
    // Coefficients for a cut-off in Hz at a sample rate (both above 0).
    void setCutoff (float cutoffHz, float sampleRate) noexcept
    {
        const float w = std::tan (3.14159265358979f * cutoffHz / sampleRate);
        const float a0 = w + 1.0f;
        b0 = w / a0;
        b1 = w / a0;
        a1 = (w - 1.0f) / a0;
    }

    void reset() noexcept { state = 0.0f; }

    void process (float* samples, int numSamples) noexcept
    {
        float s = state;
        for (int i = 0; i < numSamples; ++i)
        {
            const float input = samples[i];
            const float output = input * b0 + s;
            s = input * b1 - output * a1;
            samples[i] = output;
        }
        // Keep denormals out of the state of a decaying filter.
        state = std::abs (s) < 1.0e-15f ? 0.0f : s;
    }

private:
    float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f;
    float state = 0.0f;
};
