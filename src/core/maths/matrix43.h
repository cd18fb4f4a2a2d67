#pragma once

#include "core/maths/matrix33.h"

struct Matrix44;

/// Affine transform: three rotation (or rotation and scale) rows R laid out exactly as a Matrix33, then the
/// translation row T. A point transforms as p' = p·R + T. Being a Matrix33 by inheritance, a Matrix43 can be
/// passed wherever its rotation is wanted. Default construction gives the identity.
struct Matrix43 : Matrix33
{
    Vector3Slot mTranslation;

    static const Matrix43 Identity;

    Vector3Slot& operator[](int r) { return r < 3 ? mRow[r] : mTranslation; }
    const Vector3Slot& operator[](int r) const { return r < 3 ? mRow[r] : mTranslation; }
    Vector3& Row(int r) { return (*this)[r]; }
    const Vector3& Row(int r) const { return (*this)[r]; }
    Vector3& Translation() { return mTranslation; }
    const Vector3& Translation() const { return mTranslation; }

    bool operator==(const Matrix43& o) const { return Matrix33::operator==(o) && mTranslation == o.mTranslation; }

    Matrix43& SetIdentity();
    /// Copy the twelve used floats; no self-assignment check.
    Matrix43& Assign(const Matrix43& other);
    /// Copies all sixteen floats, the unused ones included.
    Matrix43& Copy(const Matrix43& other);

    /// this = this·b (this applied first), through a temporary.
    Matrix43& PostMultiply(const Matrix43& b);
    /// R = R·m; T unchanged.
    Matrix43& MultiplyRotation(const Matrix33& m);
    /// Rotation rows from a unit quaternion; T unchanged.
    Matrix43& SetRotationFromQuat(const Vector4& q);

    /// this = m⁻¹: R⁻¹ by Matrix33::SetInverse (its tolerance and failure result), T' = −(T·R⁻¹).
    Matrix43& SetInverse(const Matrix43& m, bool* ok = nullptr);
    /// Inverts in place through a full 4×4 inverse (fails only on an exactly zero pivot).
    Matrix43& InvertGeneral(bool* ok = nullptr);
    /// out = the inverse of this for an orthonormal R (not checked): out.R = Rᵀ, out.T = −(T·Rᵀ).
    Matrix43& SetInverseRigid(Matrix43& out) const;
};
static_assert(sizeof(Matrix43) == 64);

inline const Matrix43 Matrix43::Identity{};

/// out.R = a.R·b.R, out.T = a.T·b.R + b.T: a applied first. out may be a or b.
Matrix43& Matrix43Multiply(Matrix43& out, const Matrix43& a, const Matrix43& b);
/// out.R = m·a.R, out.T = a.T.
Matrix43& Matrix43FromMatrix33Product(Matrix43& out, const Matrix33& m, const Matrix43& a);

inline Vector3& Matrix43TransformPoint(Vector3& out, const Vector3& v, const Matrix43& m)
{
    const Vector3& r0 = m.mRow[0];
    const Vector3& r1 = m.mRow[1];
    const Vector3& r2 = m.mRow[2];
    const Vector3& t = m.mTranslation;
    return out.Set(v.x * r0.x + v.y * r1.x + v.z * r2.x + t.x, v.x * r0.y + v.y * r1.y + v.z * r2.y + t.y,
                   v.x * r0.z + v.y * r1.z + v.z * r2.z + t.z);
}

inline Vector3& Vector3::TransformPoint(const Matrix43& m)
{
    return Matrix43TransformPoint(*this, *this, m);
}
