#include "anim/clips/pose.h"

#include "anim/clips/skeleton.h"

#include <algorithm>

namespace Vetrin
{

namespace
{

bool Masked(const cBoneMask* mask, int32_t bone)
{
    return mask == nullptr || mask->Test(uint32_t(bone));
}

} // namespace

void cPose::Init(const cSkeleton& skeleton)
{
    InitCount(skeleton.BoneCount());
}

void cPose::InitCount(int32_t boneCount)
{
    Release();
    mBoneCount = std::max(0, boneCount);
    mOwnedEntries.assign(size_t(mBoneCount), sBoneTransform{});
    mOwnedMask = cBoneMask::Create(uint32_t(mBoneCount));
    mEntries = mOwnedEntries.data();
    mMask = mOwnedMask.get();
    mOwns = true;
}

void cPose::InitExternal(int32_t boneCount, sBoneTransform* entries, cBoneMask* mask)
{
    Release();
    mBoneCount = std::max(0, boneCount);
    mEntries = entries;
    mMask = mask;
    mOwns = false;
}

void cPose::Release()
{
    if (mOwns)
    {
        mOwnedEntries.clear();
        mOwnedEntries.shrink_to_fit();
        mOwnedMask.reset();
    }
    mOwns = false;
    mBoneCount = 0;
    mEntries = nullptr;
    mMask = nullptr;
}

void cPose::CopyFrom(const cPose& other)
{
    const int32_t count = std::min(mBoneCount, other.mBoneCount);
    if (count > 0 && mEntries != other.mEntries)
        std::copy(other.mEntries, other.mEntries + count, mEntries);
}

void BlendPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
                float fraction, eInterpolation mode, const cBoneMask* mask)
{
    for (int32_t i = 0; i < boneCount; ++i)
        if (Masked(mask, i))
            BlendBoneTransform(out[i], a[i], b[i], fraction, mode);
}

void MirrorPose(sBoneTransform* out, const sBoneTransform* in, const cBoneMask* mask, const cSkeleton& skeleton)
{
    for (int32_t i = 0; i < skeleton.BoneCount(); ++i)
    {
        if (!Masked(mask, i))
            continue;
        const sBoneTransform source = in[i];
        out[i] = source;
        out[i].mTranslation.x = -source.mTranslation.x;
        out[i].mRotation.x = -source.mRotation.x;
        out[i].mRotation.w = -source.mRotation.w;
    }
}

void SwapMirroredBones(sBoneTransform* entries, int32_t boneCount, std::span<const int16_t> mirror)
{
    const int32_t count = std::min<int32_t>(boneCount, int32_t(mirror.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t partner = mirror[size_t(i)];
        if (partner > i && partner < count)
            std::swap(entries[i], entries[partner]);
    }
}

void AddPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
              const cBoneMask* mask)
{
    for (int32_t i = 0; i < boneCount; ++i)
    {
        if (!Masked(mask, i))
            continue;
        out[i].mTranslation = a[i].mTranslation + b[i].mTranslation;
        out[i].mRotation = a[i].mRotation + b[i].mRotation;
    }
}

void SelectPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
                 const cBoneMask* first, const cBoneMask* second)
{
    for (int32_t i = 0; i < boneCount; ++i)
    {
        if (Masked(first, i))
            out[i] = b[i];
        else if (Masked(second, i))
            out[i] = a[i];
    }
}

void ScaleTranslations(sBoneTransform* out, const sBoneTransform* in, int32_t boneCount, float factor,
                       const cBoneMask* mask)
{
    for (int32_t i = 0; i < boneCount; ++i)
    {
        if (!Masked(mask, i))
            continue;
        out[i].mTranslation = in[i].mTranslation * factor;
        out[i].mRotation = in[i].mRotation;
    }
}

} // namespace Vetrin
