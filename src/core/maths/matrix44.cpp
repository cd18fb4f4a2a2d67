#include "core/maths/matrix44.h"

#include "core/maths/gauss_jordan.h"

Matrix44& Matrix44::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                        float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    mRow[0].Set(m00, m01, m02, m03);
    mRow[1].Set(m10, m11, m12, m13);
    mRow[2].Set(m20, m21, m22, m23);
    mRow[3].Set(m30, m31, m32, m33);
    return *this;
}

Matrix44& Matrix44::SetMatrix33(const Matrix33& m)
{
    for (int r = 0; r < 3; ++r)
    {
        mRow[r].x = m[r].x;
        mRow[r].y = m[r].y;
        mRow[r].z = m[r].z;
    }
    return *this;
}

Matrix44& Matrix44::FromRotationTranslation(const Matrix33& m, const Vector3& p)
{
    const Vector3 t = p;
    for (int r = 0; r < 3; ++r)
        mRow[r].Set(m[r], 0.0f);
    mRow[3].Set(t, 1.0f);
    return *this;
}

Matrix44& Matrix44::FromRotation(const Matrix33& m)
{
    return FromRotationTranslation(m, Vector3(0.0f, 0.0f, 0.0f));
}

Matrix33& Matrix44::GetMatrix33(Matrix33& out) const
{
    for (int r = 0; r < 3; ++r)
        out[r].Set(mRow[r].x, mRow[r].y, mRow[r].z);
    return out;
}

Matrix33& Matrix44::GetTransposedRotation(Matrix33& out) const
{
    const Matrix44& m = *this;
    return out.Set(m[0].x, m[1].x, m[2].x, m[0].y, m[1].y, m[2].y, m[0].z, m[1].z, m[2].z);
}

Matrix44& Matrix44::Transpose(Matrix44& out) const
{
    const Matrix44 m = *this;
    for (int r = 0; r < 4; ++r)
        out[r].Set(m[0][r], m[1][r], m[2][r], m[3][r]);
    return out;
}

Matrix44& Matrix44::TransposeRotation(Matrix44& out) const
{
    const Matrix44 m = *this;
    for (int r = 0; r < 3; ++r)
    {
        out[r].x = m[0][r];
        out[r].y = m[1][r];
        out[r].z = m[2][r];
    }
    out[3].x = m[3].x;
    out[3].y = m[3].y;
    out[3].z = m[3].z;
    return out;
}

Matrix44& Matrix44::PreTranslate(const Vector3& v)
{
    Vector4& t = mRow[3];
    for (int c = 0; c < 4; ++c)
        t[c] = t[c] + (v.x * mRow[0][c] + v.y * mRow[1][c] + v.z * mRow[2][c]);
    return *this;
}

Matrix44& Matrix44::Invert(bool* ok)
{
    float work[4][4];
    float result[4][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            work[r][c] = mRow[r][c];
    const bool inverted = MathsDetail::GaussJordanInvert<4>(work, result, 0.0f);
    if (ok)
        *ok = inverted;
    if (!inverted)
        return *this = Identity;
    for (int r = 0; r < 4; ++r)
        mRow[r].Set(result[r][0], result[r][1], result[r][2], result[r][3]);
    return *this;
}

Matrix44& Matrix44::AssignInverse(const Matrix44& m, bool* ok)
{
    *this = m;
    return Invert(ok);
}

Matrix44& MatrixMultiply(Matrix44& result, const Matrix44& a, const Matrix44& b)
{
    Vector4 rows[4];
    for (int r = 0; r < 4; ++r)
        Matrix44TransformVector4(rows[r], a[r], b);
    for (int r = 0; r < 4; ++r)
        result[r] = rows[r];
    return result;
}
