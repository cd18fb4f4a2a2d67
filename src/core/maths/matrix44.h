#pragma once

#include "core/maths/matrix33.h"
#include "core/maths/vector4.h"

/// 4×4 matrix, sixteen floats row-major, all used. Row vectors: v' = v·M, A·B applies A first; an affine
/// transform has its translation in row 3 and (0, 0, 0, 1) as its fourth column. Default construction
/// gives the identity.
struct Matrix44
{
    Vector4 mRow[4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

    static const Matrix44 Identity;

    Vector4& operator[](int r) { return mRow[r]; }
    const Vector4& operator[](int r) const { return mRow[r]; }

    bool operator==(const Matrix44&) const = default;

    Matrix44& Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                  float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    /// Writes the nine rotation elements only.
    Matrix44& SetMatrix33(const Matrix33& m);
    /// Rows (m row 0, 0), (m row 1, 0), (m row 2, 0), (p, 1).
    Matrix44& FromRotationTranslation(const Matrix33& m, const Vector3& p);
    /// Upper 3×3 = m, translation 0, fourth column (0, 0, 0, 1).
    Matrix44& FromRotation(const Matrix33& m);
    Matrix33& GetMatrix33(Matrix33& out) const;
    /// out = the transpose of the upper 3×3 (the inverse of a pure rotation).
    Matrix33& GetTransposedRotation(Matrix33& out) const;
    /// out = thisᵀ; out may be this.
    Matrix44& Transpose(Matrix44& out) const;
    /// out's upper 3×3 = the transposed upper 3×3, out's row 3 = this row 3 (x, y, z); out's fourth column is
    /// not written.
    Matrix44& TransposeRotation(Matrix44& out) const;
    /// this = Translation(v)·this: row 3 += v.x·row 0 + v.y·row 1 + v.z·row 2 over all four columns.
    Matrix44& PreTranslate(const Vector3& v);
    /// Gauss–Jordan with partial pivoting; an exactly zero pivot gives the identity and false in ok.
    Matrix44& Invert(bool* ok = nullptr);
    Matrix44& AssignInverse(const Matrix44& m, bool* ok = nullptr);
};
static_assert(sizeof(Matrix44) == 64);

inline const Matrix44 Matrix44::Identity{};

/// result = a·b: row i of the result is row i of a transformed by b. The result may be a or b.
Matrix44& MatrixMultiply(Matrix44& result, const Matrix44& a, const Matrix44& b);
