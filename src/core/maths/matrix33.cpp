#include "core/maths/matrix33.h"

#include "core/maths/gauss_jordan.h"

#include <cmath>

Matrix33& Matrix33::SetIdentity()
{
    return Assign(Identity);
}

Matrix33& Matrix33::Assign(const Matrix33& other)
{
    if (this != &other)
    {
        mRow[0] = other.mRow[0];
        mRow[1] = other.mRow[1];
        mRow[2] = other.mRow[2];
    }
    return *this;
}

Matrix33& Matrix33::Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                        float m22)
{
    mRow[0].Set(m00, m01, m02);
    mRow[1].Set(m10, m11, m12);
    mRow[2].Set(m20, m21, m22);
    return *this;
}

Matrix33& Matrix33::SetDiagonal(float a, float b, float c)
{
    return Set(a, 0.0f, 0.0f, 0.0f, b, 0.0f, 0.0f, 0.0f, c);
}

Matrix33& Matrix33::PreMultiply(const Matrix33& a)
{
    return Matrix33Multiply(*this, a, *this);
}

Matrix33& Matrix33::GetTranspose(Matrix33& out) const
{
    const Matrix33& m = *this;
    return out.Set(m[0].x, m[1].x, m[2].x, m[0].y, m[1].y, m[2].y, m[0].z, m[1].z, m[2].z);
}

float Matrix33::Determinant() const
{
    const Matrix33& m = *this;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix33& Matrix33::SetCofactors(const Matrix33& m)
{
    return Set(m[1][1] * m[2][2] - m[1][2] * m[2][1], -(m[1][0] * m[2][2] - m[1][2] * m[2][0]),
               m[1][0] * m[2][1] - m[1][1] * m[2][0], -(m[0][1] * m[2][2] - m[0][2] * m[2][1]),
               m[0][0] * m[2][2] - m[0][2] * m[2][0], -(m[0][0] * m[2][1] - m[0][1] * m[2][0]),
               m[0][1] * m[1][2] - m[0][2] * m[1][1], -(m[0][0] * m[1][2] - m[0][2] * m[1][0]),
               m[0][0] * m[1][1] - m[0][1] * m[1][0]);
}

Matrix33& Matrix33::SetInverse(const Matrix33& m, bool* ok)
{
    float work[3][3];
    float result[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            work[r][c] = m[r][c];
    const bool inverted = MathsDetail::GaussJordanInvert<3>(work, result, 1e-6f);
    if (ok)
        *ok = inverted;
    if (!inverted)
        return SetIdentity();
    for (int r = 0; r < 3; ++r)
        mRow[r].Set(result[r][0], result[r][1], result[r][2]);
    return *this;
}

Matrix33& Matrix33::Invert(bool* ok)
{
    const Matrix33 copy = *this;
    return SetInverse(copy, ok);
}

Matrix33& Matrix33::SetInverseTranspose(const Matrix33& m)
{
    Matrix33 transposed;
    m.GetTranspose(transposed);
    return SetInverse(transposed);
}

Matrix33& Matrix33::SetRotationX(float angle)
{
    return SetRotationXSinCos(std::sin(angle), std::cos(angle));
}

Matrix33& Matrix33::SetRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Set(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

Matrix33& Matrix33::SetRotationZ(float angle)
{
    return SetRotationZSinCos(std::sin(angle), std::cos(angle));
}

Matrix33& Matrix33::SetRotationXSinCos(float s, float c)
{
    return Set(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

Matrix33& Matrix33::SetRotationZSinCos(float s, float c)
{
    return Set(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix33& Matrix33::SetRotationXY(float ax, float ay)
{
    float sx = 0.0f, cx = 1.0f, sy = 0.0f, cy = 1.0f;
    if (ax != 0.0f)
    {
        sx = std::sin(ax);
        cx = std::cos(ax);
    }
    if (ay != 0.0f)
    {
        sy = std::sin(ay);
        cy = std::cos(ay);
    }
    return SetRotationXYSinCos(sx, cx, sy, cy);
}

Matrix33& Matrix33::SetRotationXYSinCos(float sx, float cx, float sy, float cy)
{
    return Set(cy, 0.0f, -sy, sx * sy, cx, sx * cy, cx * sy, -sx, cx * cy);
}

Matrix33& Matrix33::SetRotationZScaled(float angle, float k)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Set(c, k * s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix33& Matrix33::SetAxisAngle(const Vector3& u, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    return Set(c + u.x * u.x * t, u.x * u.y * t + s * u.z, u.x * u.z * t - s * u.y, //
               u.x * u.y * t - s * u.z, c + u.y * u.y * t, u.y * u.z * t + s * u.x, //
               u.x * u.z * t + s * u.y, u.y * u.z * t - s * u.x, c + u.z * u.z * t);
}

Matrix33& Matrix33::SetFromQuat(const Vector4& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return Set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), //
               2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), //
               2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
}

namespace
{
enum class eSideNormalise
{
    Safe,  ///< A zero side axis stays zero
    Plain, ///< A zero side axis is normalised like any other
};

/// Row 2 along f, row 0 = up × row 2, row 1 = row 2 × row 0.
Matrix33& SetForwardBasis(Matrix33& m, const Vector3& f, const Vector3& up, eSideNormalise normalise)
{
    Vector3 forward, side, upward;
    NormaliseVector3(forward, f);
    Vector3Cross(side, up, forward);
    if (normalise == eSideNormalise::Safe)
        side.NormaliseSafe();
    else
        side.Normalise();
    Vector3Cross(upward, forward, side);
    m.mRow[0] = side;
    m.mRow[1] = upward;
    m.mRow[2] = forward;
    return m;
}
} // namespace

Matrix33& Matrix33::SetLookAt(const Vector3& f, const Vector3& up)
{
    if (Vector3Length(f) < 1e-6f)
        return SetIdentity();
    return SetForwardBasis(*this, f, up, eSideNormalise::Safe);
}

Matrix33& Matrix33::SetLookAtPoints(const Vector3& from, const Vector3& to)
{
    return SetLookAt(to - from, Vector3(0.0f, 1.0f, 0.0f));
}

Matrix33& Matrix33::SetDirection(const Vector3& from, const Vector3& to, bool* ok)
{
    const Vector3 d = to - from;
    bool built = false;
    if (Vector3Length(d) >= 1e-6f)
    {
        Vector3 forward;
        NormaliseVector3(forward, d);
        // 0.9999 rather than 1: a nearly vertical direction makes the side axis too short to trust.
        if (std::fabs(forward.y) < 0.9999f)
        {
            Vector3 side(forward.z, 0.0f, -forward.x);
            side.Normalise();
            Vector3 upward;
            Vector3Cross(upward, forward, side);
            mRow[0] = side;
            mRow[1] = upward;
            mRow[2] = forward;
            built = true;
        }
    }
    if (ok)
        *ok = built;
    return built ? *this : SetIdentity();
}

Matrix33& Matrix33::SetBasis(const Vector3& f, const Vector3& up)
{
    return SetForwardBasis(*this, f, up, eSideNormalise::Plain);
}
