#include "core/maths/angle.h"

#include <cmath>

float WrapAngle(float angle)
{
    constexpr float kTwoPi = 6.2831855f;
    // Most angles are already in range, where the remainder would be the angle itself.
    if (angle >= 0.0f && angle < kTwoPi)
        return angle;
    if (!std::isfinite(angle))
        return 0.0f;
    float wrapped = std::fmod(angle, kTwoPi);
    if (wrapped < 0.0f)
        wrapped += kTwoPi;
    // fmod of a value just below a multiple can round up to 2π itself.
    return wrapped >= kTwoPi ? 0.0f : wrapped;
}
