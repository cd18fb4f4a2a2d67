#pragma once
// A pose: one local transform per bone of a skeleton, with the mask of bones it holds, and the operations
// that combine poses bone by bone. A null mask in these operations means every bone.

#include "anim/clips/bone_mask.h"
#include "anim/clips/bone_transform.h"

#include <memory>
#include <span>
#include <vector>

namespace Vetrin
{

class cSkeleton;

class cPose
{
public:
    cPose() = default;
    ~cPose() { Release(); }
    cPose(const cPose&) = delete;
    cPose& operator=(const cPose&) = delete;

    /// Entries for every bone of the skeleton (identity transforms) and a mask of its own, all set.
    void Init(const cSkeleton& skeleton);
    void InitCount(int32_t boneCount);
    /// A pose over the caller's storage, which it does not own.
    void InitExternal(int32_t boneCount, sBoneTransform* entries, cBoneMask* mask);
    /// Frees what the pose owns; the pose is then empty.
    void Release();
    /// Copies the entries of the bones both poses have.
    void CopyFrom(const cPose& other);

    int32_t BoneCount() const { return mBoneCount; }
    sBoneTransform* Entries() { return mEntries; }
    const sBoneTransform* Entries() const { return mEntries; }
    sBoneTransform& operator[](int32_t bone) { return mEntries[bone]; }
    const sBoneTransform& operator[](int32_t bone) const { return mEntries[bone]; }
    cBoneMask* Mask() { return mMask; }
    const cBoneMask* Mask() const { return mMask; }
    void SetMask(cBoneMask* mask) { mMask = mask; }
    /// Back to the mask the pose was made with, when it owns one.
    void UseOwnMask()
    {
        if (mOwnedMask)
            mMask = mOwnedMask.get();
    }
    bool Owns() const { return mOwns; }

    /// Link of a pose waiting in a free list.
    cPose* mNext = nullptr;

private:
    int32_t mBoneCount = 0;
    sBoneTransform* mEntries = nullptr;
    cBoneMask* mMask = nullptr;
    bool mOwns = false;
    std::vector<sBoneTransform> mOwnedEntries;
    std::unique_ptr<cBoneMask> mOwnedMask;
};

/// out[i] = BlendBoneTransform(a[i], b[i], fraction, mode) for the masked bones.
void BlendPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
                float fraction, eInterpolation mode, const cBoneMask* mask);
/// The reflection through the plane x = 0 of each masked bone of the skeleton: translation x, rotation x
/// and rotation w negated. Bones keep their places; SwapMirroredBones exchanges the partners.
void MirrorPose(sBoneTransform* out, const sBoneTransform* in, const cBoneMask* mask, const cSkeleton& skeleton);
/// Swaps each bone i with its partner mirror[i] when the partner has the higher index.
void SwapMirroredBones(sBoneTransform* entries, int32_t boneCount, std::span<const int16_t> mirror);
/// out = a + b component by component for the masked bones (no normalisation).
void AddPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
              const cBoneMask* mask);
/// out[i] = b[i] where the first mask has bit i, else a[i] where the second has it, else unchanged.
void SelectPoses(sBoneTransform* out, const sBoneTransform* a, const sBoneTransform* b, int32_t boneCount,
                 const cBoneMask* first, const cBoneMask* second);
/// Masked bones: translation scaled by factor, rotation copied.
void ScaleTranslations(sBoneTransform* out, const sBoneTransform* in, int32_t boneCount, float factor,
                       const cBoneMask* mask);

} // namespace Vetrin
