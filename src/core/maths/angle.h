#pragma once
// Angles in radians.

/// The angle brought into [0, 2π) by remainder, so that a huge angle cannot make a wrapping loop run for ever;
/// a non-number gives 0.
float WrapAngle(float angle);
