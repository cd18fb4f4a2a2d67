#pragma once

#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

/// 3×3 matrix of three rows, each in a four-float slot whose fourth float is unused. Row vectors: p' = p·M,
/// and A·B applies A first. The rows of a rotation are the images of the unit axes (row 0 is where +X
/// goes). Every rotation builder gives the usual right-handed rotation of a row vector: a positive angle
/// turns +Y towards +Z about X, +Z towards +X about Y and +X towards +Y about Z.
struct Matrix33
{
    Vector3Slot mRow[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static const Matrix33 Identity;

    Vector3Slot& operator[](int r) { return mRow[r]; }
    const Vector3Slot& operator[](int r) const { return mRow[r]; }
    Vector3& Row(int r) { return mRow[r]; }
    const Vector3& Row(int r) const { return mRow[r]; }

    /// Compares the nine used elements exactly.
    bool operator==(const Matrix33& o) const
    {
        return mRow[0] == o.mRow[0] && mRow[1] == o.mRow[1] && mRow[2] == o.mRow[2];
    }

    Matrix33& SetIdentity();
    /// Copies the nine used elements; assigning an object to itself does nothing.
    Matrix33& Assign(const Matrix33& other);
    Matrix33& Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    Matrix33& SetDiagonal(float a, float b, float c);

    /// this = a·this.
    Matrix33& PreMultiply(const Matrix33& a);
    /// out = thisᵀ; out may be this.
    Matrix33& GetTranspose(Matrix33& out) const;
    float Determinant() const;
    /// this = the cofactor matrix of m (det(m)·(m⁻¹)ᵀ).
    Matrix33& SetCofactors(const Matrix33& m);
    /// this = m⁻¹ by Gauss–Jordan elimination with partial pivoting. A pivot below 1e-6 gives the identity
    /// and false in ok (when given).
    Matrix33& SetInverse(const Matrix33& m, bool* ok = nullptr);
    Matrix33& Invert(bool* ok = nullptr);
    /// this = (mᵀ)⁻¹; no success flag.
    Matrix33& SetInverseTranspose(const Matrix33& m);

    Matrix33& SetRotationX(float angle);
    Matrix33& SetRotationY(float angle);
    Matrix33& SetRotationZ(float angle);
    Matrix33& SetRotationXSinCos(float s, float c);
    Matrix33& SetRotationZSinCos(float s, float c);
    /// RotationX(ax)·RotationY(ay); an angle of exactly 0 skips its sine and cosine.
    Matrix33& SetRotationXY(float ax, float ay);
    Matrix33& SetRotationXYSinCos(float sx, float cx, float sy, float cy);
    /// Rows (c, k·s, 0), (−s, c, 0), (0, 0, 1).
    Matrix33& SetRotationZScaled(float angle, float k);
    /// Rotation about the unit axis u.
    Matrix33& SetAxisAngle(const Vector3& u, float angle);
    /// Rotation of the unit quaternion q (x, y, z, w).
    Matrix33& SetFromQuat(const Vector4& q);
    /// Row 2 along f, row 0 = up × row 2 (zero when up is parallel to f), row 1 = row 2 × row 0. A forward
    /// shorter than 1e-6 gives the identity.
    Matrix33& SetLookAt(const Vector3& f, const Vector3& up);
    Matrix33& SetLookAtPoints(const Vector3& from, const Vector3& to);
    /// Basis looking from one point to another with the world up; false (and the identity) when the points
    /// coincide or the direction is almost vertical.
    Matrix33& SetDirection(const Vector3& from, const Vector3& to, bool* ok = nullptr);
    /// As SetLookAt without any guard: a zero or parallel input gives zero rows.
    Matrix33& SetBasis(const Vector3& f, const Vector3& up);
};
static_assert(sizeof(Matrix33) == 48);

inline const Matrix33 Matrix33::Identity{};

namespace MathsDetail
{
// v·M, written once for the transform and the products of matrices, which run it for every row. The three
// columns are summed side by side, each in the order v.x·r0 + v.y·r1 + v.z·r2, as three scalar sums would.
inline Vector3 RowTimes(const Vector3& v, const Matrix33& m)
{
    const tLanes out = v.x * Lanes(m.mRow[0]) + v.y * Lanes(m.mRow[1]) + v.z * Lanes(m.mRow[2]);
    return Vector3(out[0], out[1], out[2]);
}
} // namespace MathsDetail

inline Vector3& Matrix33Transform(Vector3& out, const Vector3& v, const Matrix33& m)
{
    out = MathsDetail::RowTimes(v, m);
    return out;
}

inline Vector3& Vector3::RotateByMatrix33(const Matrix33& m)
{
    *this = MathsDetail::RowTimes(*this, m);
    return *this;
}

/// out = a·b; out may be a or b.
inline Matrix33& Matrix33Multiply(Matrix33& out, const Matrix33& a, const Matrix33& b)
{
    // All three rows are formed before any is stored: out may be a or b.
    const Vector3 r0 = MathsDetail::RowTimes(a.mRow[0], b);
    const Vector3 r1 = MathsDetail::RowTimes(a.mRow[1], b);
    const Vector3 r2 = MathsDetail::RowTimes(a.mRow[2], b);
    out.mRow[0] = r0;
    out.mRow[1] = r1;
    out.mRow[2] = r2;
    return out;
}
