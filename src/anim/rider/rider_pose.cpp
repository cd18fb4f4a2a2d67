#include "anim/rider/rider_pose.h"

#include "anim/rider/rider_skeleton.h"

#include <cmath>

void RiderSlerp(Vector4& out, const Vector4& q1, const Vector4& q2In, float t)
{
    Vector4 q2 = q2In;
    float d = q1.Dot(q2);
    if (d < 0.0f)
    {
        q2.Negate();
        d = -d;
    }
    const auto lerp = [&] {
        Vector4::Lerp(out, q1, q2, t);
        out.NormaliseSafe();
    };
    if (d > 1.0f)
        return lerp();
    const float a = std::acos(d);
    const float s = std::sin(a);
    if (s < 0.00001f)
        return lerp();
    out = q1 * (std::sin((1.0f - t) * a) / s) + q2 * (std::sin(t * a) / s);
    out.NormaliseSafe();
}

void cRiderPose::Init(const cRiderSkeleton& skeleton)
{
    mSkeleton = &skeleton;
    const size_t n = size_t(skeleton.BoneCount());
    mPublished.assign(n, Matrix43::Identity);
    mWorking.assign(n, Matrix43::Identity);
    mTranslations.assign(n, Vector3());
    mRotations.assign(n, Vector4());
}

bool cRiderPose::BlendFrom(std::span<const sRiderFrameEntry> entries, float weight, bool mirrored)
{
    if (mSkeleton == nullptr || entries.size() < mTranslations.size())
        return false;
    const std::span<const int32_t> mirrors = mSkeleton->Mirrors();
    for (size_t i = 0; i < mTranslations.size(); ++i)
    {
        const sRiderFrameEntry& source = entries[mirrored ? size_t(mirrors[i]) : i];
        Vector3 t = source.mTranslation.Xyz();
        Vector4 q = RiderEntryRotation(source);
        if (mirrored)
        {
            t.x = -t.x;
            q.x = -q.x;
            q.w = -q.w;
        }
        if (weight >= 1.0f)
        {
            mTranslations[i] = t;
            mRotations[i] = q;
            continue;
        }
        mTranslations[i] = t * weight + mTranslations[i] * (1.0f - weight);
        Vector4 blended;
        RiderSlerp(blended, mRotations[i], q, weight);
        mRotations[i] = blended;
    }
    return true;
}

bool cRiderPose::BlendPose(const cRiderPose& other, float weight)
{
    if (other.mTranslations.size() != mTranslations.size())
        return false;
    for (size_t i = 0; i < mTranslations.size(); ++i)
    {
        mTranslations[i] = other.mTranslations[i] * weight + mTranslations[i] * (1.0f - weight);
        Vector4 blended;
        RiderSlerp(blended, mRotations[i], other.mRotations[i], weight);
        mRotations[i] = blended;
    }
    return true;
}

void cRiderPose::BuildMatrices()
{
    if (mSkeleton == nullptr)
        return;
    const std::span<const int32_t> parents = mSkeleton->Parents();
    for (size_t i = 0; i < mWorking.size(); ++i)
    {
        Matrix43 local;
        local.SetRotationFromQuat(mRotations[i]);
        local.mTranslation = mTranslations[i];
        const int32_t parent = parents[i];
        if (parent < 0)
            mWorking[i] = local;
        else
            Matrix43Multiply(mWorking[i], local, mWorking[size_t(parent)]);
    }
    mPublished = mWorking;
}
