#include "core/maths/vector4.h"

#include "core/maths/matrix44.h"

#include <bit>
#include <cmath>
#include <cstdint>

Vector4& Vector4::Reset()
{
    return Set(std::bit_cast<float>(std::uint32_t{0xFFFFFFFFu}), 0.0f, 0.0f, 0.0f);
}

Vector4& Vector4::DivideBy(float s)
{
    return Scale(1.0f / s);
}

Vector4& Vector4::Normalise()
{
    return Scale(1.0f / std::sqrt(Dot(*this)));
}

Vector4& Vector4::NormaliseSafe()
{
    const float lengthSq = Dot(*this);
    if (lengthSq == 0.0f)
        return *this;
    return Scale(1.0f / std::sqrt(lengthSq));
}

Vector4& Vector4::Homogenise()
{
    const float inv = 1.0f / w;
    return Set(x * inv, y * inv, z * inv, 1.0f);
}

Vector4& Vector4::Lerp(Vector4& out, const Vector4& a, const Vector4& b, float t)
{
    return out.Set(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
}

static float ClampToUnit(float v)
{
    if (v < 0.0f)
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    return v;
}

Vector4& Vector4::ClampUnit()
{
    return Set(ClampToUnit(x), ClampToUnit(y), ClampToUnit(z), ClampToUnit(w));
}

Vector4& Vector4::PlaneThroughPoint(const Vector3& p)
{
    w = w - (x * p.x + y * p.y + z * p.z);
    return *this;
}

Vector3& Matrix44TransformPointFull(Vector3& out, const Vector3& v, const Matrix44& m)
{
    const Vector4& r0 = m.mRow[0];
    const Vector4& r1 = m.mRow[1];
    const Vector4& r2 = m.mRow[2];
    const Vector4& r3 = m.mRow[3];
    return out.Set(v.x * r0.x + v.y * r1.x + v.z * r2.x + r3.x, v.x * r0.y + v.y * r1.y + v.z * r2.y + r3.y,
                   v.x * r0.z + v.y * r1.z + v.z * r2.z + r3.z);
}

Vector4& Matrix44TransformVector4(Vector4& out, const Vector4& v, const Matrix44& m)
{
    const Vector4& r0 = m.mRow[0];
    const Vector4& r1 = m.mRow[1];
    const Vector4& r2 = m.mRow[2];
    const Vector4& r3 = m.mRow[3];
    return out.Set(v.x * r0.x + v.y * r1.x + v.z * r2.x + v.w * r3.x, v.x * r0.y + v.y * r1.y + v.z * r2.y + v.w * r3.y,
                   v.x * r0.z + v.y * r1.z + v.z * r2.z + v.w * r3.z,
                   v.x * r0.w + v.y * r1.w + v.z * r2.w + v.w * r3.w);
}
