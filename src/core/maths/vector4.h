#pragma once

#include "core/maths/vector3.h"

struct Matrix33;
struct Matrix44;

/// Four-component vector. Besides a plain 4-vector it serves as a quaternion ((x, y, z) the vector part,
/// w the scalar part, identity (0, 0, 0, 1)), as a plane (normal (x, y, z), constant d in w, signed
/// distance n·p + d) and as a sphere (centre (x, y, z), radius w).
struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    constexpr Vector4(const Vector3& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr bool operator==(const Vector4&) const = default;

    Vector4 operator+(const Vector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    Vector4 operator-(const Vector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    Vector4 operator-() const { return {-x, -y, -z, -w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }

    /// The (x, y, z) part: a plane's normal, a sphere's centre, a quaternion's vector part.
    Vector3 Xyz() const { return {x, y, z}; }

    Vector4& Set(float ax, float ay, float az, float aw)
    {
        x = ax;
        y = ay;
        z = az;
        w = aw;
        return *this;
    }
    Vector4& Set(const Vector3& v, float aw) { return Set(v.x, v.y, v.z, aw); }
    /// x becomes the all-ones bit pattern (a non-number), y, z and w zero: marks a value as unset.
    Vector4& Reset();

    Vector4& Negate() { return Set(-x, -y, -z, -w); }
    Vector4& Add(const Vector4& b) { return Set(x + b.x, y + b.y, z + b.z, w + b.w); }
    Vector4& Scale(float s) { return Set(x * s, y * s, z * s, w * s); }
    /// Multiplies by the reciprocal of s.
    Vector4& DivideBy(float s);

    float Dot(const Vector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }

    /// Divides by the four-component length; a zero vector yields non-numbers.
    Vector4& Normalise();
    /// As Normalise, but a zero vector is left unchanged.
    Vector4& NormaliseSafe();
    /// x, y and z times 1/w, then w = 1.
    Vector4& Homogenise();
    /// out = a + t·(b − a) per component, not normalised.
    static Vector4& Lerp(Vector4& out, const Vector4& a, const Vector4& b, float t);
    /// Each component clamped to [0, 1].
    Vector4& ClampUnit();

    /// Plane use: keeps the normal and sets d = d − n·p.
    Vector4& PlaneThroughPoint(const Vector3& p);
    /// Plane use: n·p + d.
    float PlaneDistance(const Vector3& p) const { return x * p.x + y * p.y + z * p.z + w; }

    /// Quaternion use: this = the unit quaternion of the rotation matrix m (trace method).
    Vector4& QuatFromMatrix33(const Matrix33& m);
};
static_assert(sizeof(Vector4) == 16);

/// out = the x, y, z of (v, 1)·M; the fourth column is ignored (no division by w).
Vector3& Matrix44TransformPointFull(Vector3& out, const Vector3& v, const Matrix44& m);
/// out = v·M.
Vector4& Matrix44TransformVector4(Vector4& out, const Vector4& v, const Matrix44& m);
