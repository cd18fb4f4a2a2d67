#include "core/maths/vector3.h"

#include "core/maths/matrix43.h"

#include <cmath>

Vector3& Vector3Cross(Vector3& out, const Vector3& a, const Vector3& b)
{
    return out.Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3& Vector3::Cross(const Vector3& b)
{
    return Vector3Cross(*this, *this, b);
}

Vector3& Vector3::DivideBy(float s)
{
    const float inv = 1.0f / s;
    return *this *= inv;
}

Vector3& Vector3Divide(Vector3& out, const Vector3& a, float s)
{
    const float inv = 1.0f / s;
    return Vec3Scale(out, a, inv);
}

float Vector3Length(const Vector3& a)
{
    return std::sqrt(a.LengthSq());
}

Vector3& NormaliseVector3(Vector3& out, const Vector3& a)
{
    const float length = Vector3Length(a);
    if (length == 0.0f)
        return out.ZeroTriple();
    return Vec3Scale(out, a, 1.0f / length);
}

Vector3& Vector3::Normalise()
{
    return NormaliseVector3(*this, *this);
}

Vector3& Vector3::NormaliseSafe()
{
    const float length = Vector3Length(*this);
    if (length == 0.0f)
        return *this;
    const float inv = 1.0f / length;
    if (inv == 0.0f)
        return *this;
    return *this *= inv;
}

Vector3& Matrix43TransformPoint(Vector3& out, const Vector3& v, const Matrix43& m)
{
    const Vector3& r0 = m.mRow[0];
    const Vector3& r1 = m.mRow[1];
    const Vector3& r2 = m.mRow[2];
    const Vector3& t = m.mTranslation;
    return out.Set(v.x * r0.x + v.y * r1.x + v.z * r2.x + t.x, v.x * r0.y + v.y * r1.y + v.z * r2.y + t.y,
                   v.x * r0.z + v.y * r1.z + v.z * r2.z + t.z);
}

Vector3& Vector3::TransformPoint(const Matrix43& m)
{
    return Matrix43TransformPoint(*this, *this, m);
}
