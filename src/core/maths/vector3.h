#pragma once

#include <cmath>
#include <cstdint>

// Three-component vector of the maths library. Vectors are row vectors: a point p is transformed as p·M.
// On its own a Vector3 is twelve bytes; records that reserve a four-float slot for one carry an explicit
// padding member (see Vector3Slot).

struct Matrix33;
struct Matrix43;

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr bool operator==(const Vector3&) const = default;

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    Vector3& Set(float ax, float ay, float az)
    {
        x = ax;
        y = ay;
        z = az;
        return *this;
    }
    /// Stores x = b, y = c, z = a.
    Vector3& SetShifted(float a, float b, float c) { return Set(b, c, a); }
    Vector3& ZeroTriple() { return Set(0.0f, 0.0f, 0.0f); }

    float LengthSq() const { return x * x + y * y + z * z; }

    /// this = this × b. All inputs are read before anything is written, so b may be this (giving zero).
    inline Vector3& Cross(const Vector3& b);
    /// Each component times 1/s.
    inline Vector3& DivideBy(float s);
    /// Unit length; a zero vector stays zero.
    inline Vector3& Normalise();
    /// Unit length; left unchanged when the length or its reciprocal is zero.
    inline Vector3& NormaliseSafe();
    /// this = this·M (defined with Matrix33).
    inline Vector3& RotateByMatrix33(const Matrix33& m);
    /// this = this·R + T (defined with Matrix43).
    inline Vector3& TransformPoint(const Matrix43& m);
};
static_assert(sizeof(Vector3) == 12);

inline Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

/// A Vector3 in a four-float slot, as matrix rows and box corners store it. The fourth float is never
/// read or written by the maths operations.
struct Vector3Slot : Vector3
{
    float mUnused = 0.0f;

    constexpr Vector3Slot() = default;
    constexpr Vector3Slot(float ax, float ay, float az) : Vector3(ax, ay, az) {}
    constexpr Vector3Slot(const Vector3& v) : Vector3(v) {}
    constexpr Vector3Slot(const Vector3Slot&) = default;
    /// Copies the three used floats only.
    Vector3Slot& operator=(const Vector3Slot& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    Vector3Slot& operator=(const Vector3& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
};
static_assert(sizeof(Vector3Slot) == 16);

namespace MathsDetail
{
/// Four floats worked on at once: x, y and z of a vector, with the fourth lane carried along unread. Each
/// lane goes through the operations it is given in their order, as the scalar maths would.
using tLanes = float __attribute__((vector_size(16)));
/// A lane comparison's answer: all bits set where it holds.
using tLaneMask = int32_t __attribute__((vector_size(16)));

inline tLanes Lanes(const Vector3& v)
{
    return tLanes{v.x, v.y, v.z, 0.0f};
}

/// Bit i set where lane i of the mask is set.
inline int LaneBits(tLaneMask mask)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<tLanes>(mask));
#else
    return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}

/// The whole slot in one load; its fourth lane holds whatever the unused float holds.
inline tLanes SlotLanes(const Vector3Slot& v)
{
    tLanes lanes;
    __builtin_memcpy(&lanes, &v, sizeof(lanes));
    return lanes;
}
} // namespace MathsDetail

inline float Vector3Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The small operations below are inline: the physics calls them in every step of every bike, and a call
// costs more than the few multiplies inside.

/// out = a × b; out may be a or b.
inline Vector3& Vector3Cross(Vector3& out, const Vector3& a, const Vector3& b)
{
    return out.Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline Vector3& Vector3::Cross(const Vector3& b)
{
    return Vector3Cross(*this, *this, b);
}

inline Vector3& Vec3Add(Vector3& out, const Vector3& a, const Vector3& b)
{
    return out.Set(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3& Vec3Sub(Vector3& out, const Vector3& a, const Vector3& b)
{
    return out.Set(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3& Vec3Scale(Vector3& out, const Vector3& a, float s)
{
    return out.Set(a.x * s, a.y * s, a.z * s);
}
inline Vector3& Vector3::DivideBy(float s)
{
    const float inv = 1.0f / s;
    return *this *= inv;
}

/// out = a·(1/s): the reciprocal is formed once and multiplied.
inline Vector3& Vector3Divide(Vector3& out, const Vector3& a, float s)
{
    const float inv = 1.0f / s;
    return Vec3Scale(out, a, inv);
}

inline float Vector3Length(const Vector3& a)
{
    return std::sqrt(a.LengthSq());
}

/// out = a/|a|; a zero vector gives the zero vector.
inline Vector3& NormaliseVector3(Vector3& out, const Vector3& a)
{
    const float length = Vector3Length(a);
    if (length == 0.0f)
        return out.ZeroTriple();
    return Vec3Scale(out, a, 1.0f / length);
}

inline Vector3& Vector3::Normalise()
{
    return NormaliseVector3(*this, *this);
}

inline Vector3& Vector3::NormaliseSafe()
{
    const float length = Vector3Length(*this);
    if (length == 0.0f)
        return *this;
    const float inv = 1.0f / length;
    if (inv == 0.0f)
        return *this;
    return *this *= inv;
}

/// out = v·M (rotation rows only when M is a Matrix43); defined with Matrix33.
inline Vector3& Matrix33Transform(Vector3& out, const Vector3& v, const Matrix33& m);
/// out = v·R + T; defined with Matrix43.
inline Vector3& Matrix43TransformPoint(Vector3& out, const Vector3& v, const Matrix43& m);
