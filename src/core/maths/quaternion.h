#pragma once

#include "core/maths/vector4.h"

// Quaternion operations on Vector4 (x, y, z the vector part, w the scalar part). A unit quaternion
// (u·sin θ, cos θ) rotates by 2θ about u. Every operation reads all its inputs before writing out, so out
// may be one of them; t runs over [0, 1].

/// Componentwise lerp after flipping b when a·b < 0; not normalised.
Vector4& QuatLerpShortest(Vector4& out, const Vector4& a, const Vector4& b, float t);
/// Spherical interpolation without a sign flip; falls back to the lerp when sin θ < 0.00001.
Vector4& QuatSlerp(Vector4& out, const Vector4& a, const Vector4& b, float t);
/// As QuatSlerp, taking the shorter arc (b is negated when a·b < 0).
Vector4& QuatSlerpShortest(Vector4& out, const Vector4& a, Vector4 b, float t);
/// The unit quaternion (v·sin θ/θ, cos θ) with θ = |v|: |v| is half the rotation angle.
Vector4& QuatExp(Vector4& out, const Vector3& v);
/// The inverse of QuatExp for a unit quaternion, with w = 0; all zero when sin θ is not positive.
Vector4& QuatLog(Vector4& out, const Vector4& q);
/// The Hamilton product a·b: out.xyz = a.w·b.xyz + b.w·a.xyz + a.xyz × b.xyz, out.w = a.w·b.w − a.xyz·b.xyz.
Vector4& QuatMultiply(Vector4& out, const Vector4& a, const Vector4& b);
