#pragma once

#include "core/maths/matrix43.h"

// One process-wide affine transform (the working matrix) for transforming many points by one transform in
// a row. It holds no lock: callers on more than one thread must serialise their use.

/// Copies r (unless it is the register's own rotation) and t into the register.
void SetGlobalTransform(const Matrix33& r, const Vector3& t);
/// Copies the three rotation rows of m into the register and leaves its translation as it was; nothing
/// happens when m is the register itself.
void SetWorkingMatrixRotation(const Matrix33& m);
/// out = v·R + t with the register's rotation and translation.
Vector3& TransformByGlobalMatrix(const Vector3& v, Vector3& out);
/// The register itself, for callers that read its rotation rows back.
const Matrix43& GlobalTransform();
