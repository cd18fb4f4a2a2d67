#include "anim/clips/bone_transform.h"

#include <cmath>

namespace Vetrin
{

namespace
{

Vector4 Lerp(const Vector4& a, const Vector4& b, float f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z), a.w + f * (b.w - a.w)};
}

Vector4 Spherical(const Vector4& a, Vector4 b, float f)
{
    float c = a.Dot(b);
    if (c < 0.0f)
    {
        b = -b;
        c = -c;
    }
    Vector4 q;
    const float theta = c > 1.0f ? 0.0f : std::acos(c);
    if (c > 1.0f || theta < 0.00001f)
        q = Lerp(a, b, f);
    else
    {
        const float s = std::sin(theta);
        q = a * (std::sin((1.0f - f) * theta) / s) + b * (std::sin(f * theta) / s);
    }
    const float length = std::sqrt(q.Dot(q));
    if (length == 0.0f)
        return {0, 0, 0, 1.0f};
    return q * (1.0f / length);
}

} // namespace

void BlendBoneTransform(sBoneTransform& out, const sBoneTransform& a, const sBoneTransform& b, float f,
                        eInterpolation mode)
{
    if (mode == eInterpolation::Step)
    {
        const sBoneTransform& chosen = f > 0.5f ? b : a;
        out.mTranslation = chosen.mTranslation;
        out.mRotation = chosen.mRotation;
        return;
    }
    if (mode != eInterpolation::Linear && mode != eInterpolation::NormalisedLinear && mode != eInterpolation::Spherical)
        return;
    const Vector3 t = a.mTranslation + (b.mTranslation - a.mTranslation) * f;
    Vector4 q;
    if (mode == eInterpolation::Spherical)
        q = Spherical(a.mRotation, b.mRotation, f);
    else
    {
        const Vector4 target = a.mRotation.Dot(b.mRotation) < 0.0f ? -b.mRotation : b.mRotation;
        q = Lerp(a.mRotation, target, f);
        if (mode == eInterpolation::NormalisedLinear)
        {
            const float length = std::sqrt(q.Dot(q));
            q = length > 0.0f ? q * (1.0f / length) : Vector4(0, 0, 0, 1.0f);
        }
    }
    out.mTranslation = t;
    out.mRotation = q;
}

void ResetTransforms(sBoneTransform& a, sBoneTransform& b)
{
    a.mTranslation = b.mTranslation = Vector3();
    ResetQuaternion(a.mRotation);
    ResetQuaternion(b.mRotation);
}

void ResetQuaternion(Vector4& q)
{
    q.Set(0, 0, 0, 1.0f);
}

void CopyBoneComponents(sBoneTransform& out, const sBoneTransform& in, int32_t flags)
{
    if (flags & kRootTranslationX)
        out.mTranslation.x = in.mTranslation.x;
    if (flags & kRootTranslationY)
        out.mTranslation.y = in.mTranslation.y;
    if (flags & kRootTranslationZ)
        out.mTranslation.z = in.mTranslation.z;
    if (flags & kRootRotation)
        out.mRotation = in.mRotation;
}

int32_t MergeComponentFlags(int32_t flags, int32_t a, int32_t b)
{
    return flags | ((a | b) & kRootMotionMask);
}

} // namespace Vetrin
