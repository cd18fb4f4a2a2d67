#pragma once
// A fade between two ramps: one over a count n past q, one over a value x between 0.75 x and 1.25 x of
// a start p.

struct sFadeRamp
{
    float mUnused = 0.0f;
    float mP = 0.0f;
    float mQ = 0.0f;
};

/// (n - q) limited to 0..1, times (1.25x - p) / (1.25x - 0.75x) limited to 0..1.
float FadeRamp(const sFadeRamp& ramp, float x, int n);
