#include "core/maths/quaternion.h"

#include "core/maths/matrix33.h"

#include <cmath>

Vector4& Vector4::QuatFromMatrix33(const Matrix33& m)
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        const float qw = s * 0.5f;
        s = 0.5f / s;
        return Set((m[1][2] - m[2][1]) * s, (m[2][0] - m[0][2]) * s, (m[0][1] - m[1][0]) * s, qw);
    }
    static constexpr int kNext[3] = {1, 2, 0};
    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i])
        i = 2;
    const int j = kNext[i];
    const int k = kNext[j];
    float s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
    float q[3];
    q[i] = s * 0.5f;
    if (s != 0.0f)
        s = 0.5f / s;
    const float qw = (m[j][k] - m[k][j]) * s;
    q[j] = (m[i][j] + m[j][i]) * s;
    q[k] = (m[i][k] + m[k][i]) * s;
    return Set(q[0], q[1], q[2], qw);
}

Vector4& QuatLerpShortest(Vector4& out, const Vector4& a, const Vector4& b, float t)
{
    const Vector4 target = a.Dot(b) < 0.0f ? -b : b;
    return Vector4::Lerp(out, a, target, t);
}

Vector4& QuatSlerp(Vector4& out, const Vector4& a, const Vector4& b, float t)
{
    float c = a.Dot(b);
    if (c < -1.0f)
        c = -1.0f;
    else if (c > 1.0f)
        c = 1.0f;
    const float theta = std::acos(c);
    const float sinTheta = std::sin(theta);
    if (sinTheta < 0.00001f)
        return Vector4::Lerp(out, a, b, t);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return out.Set(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
}

Vector4& QuatSlerpShortest(Vector4& out, const Vector4& a, Vector4 b, float t)
{
    if (a.Dot(b) < 0.0f)
        b.Negate();
    return QuatSlerp(out, a, b, t);
}

Vector4& QuatExp(Vector4& out, const Vector3& v)
{
    const float theta = Vector3Length(v);
    const float w = std::cos(theta);
    if (theta > 0.0f)
    {
        const float k = std::sin(theta) / theta;
        return out.Set(v.x * k, v.y * k, v.z * k, w);
    }
    return out.Set(0.0f, 0.0f, 0.0f, w);
}

Vector4& QuatLog(Vector4& out, const Vector4& q)
{
    float w = q.w;
    if (w < -1.0f)
        w = -1.0f;
    else if (w > 1.0f)
        w = 1.0f;
    const float theta = std::acos(w);
    const float sinTheta = std::sin(theta);
    if (sinTheta > 0.0f)
    {
        const float k = theta / sinTheta;
        return out.Set(q.x * k, q.y * k, q.z * k, 0.0f);
    }
    return out.Set(0.0f, 0.0f, 0.0f, 0.0f);
}

Vector4& QuatMultiply(Vector4& out, const Vector4& a, const Vector4& b)
{
    const Vector3 av = a.Xyz();
    const Vector3 bv = b.Xyz();
    Vector3 cross;
    Vector3Cross(cross, av, bv);
    const float w = a.w * b.w - Vector3Dot(av, bv);
    return out.Set(a.w * bv.x + b.w * av.x + cross.x, a.w * bv.y + b.w * av.y + cross.y,
                   a.w * bv.z + b.w * av.z + cross.z, w);
}
