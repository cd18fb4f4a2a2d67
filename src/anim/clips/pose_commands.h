#pragma once
// The pose command list that the animation layers produce, and the context that runs it: a ring of three
// poses on which samples are pushed and blends, stores, loads and merges combine the top two, with a
// second pass over the same list that tracks the root bone's motion.

#include "anim/clips/bone_mask.h"
#include "anim/clips/bone_transform.h"
#include "anim/clips/pose.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vetrin
{

class cAnimClip;
class cSkeleton;

enum class ePoseOp : uint8_t
{
    Sample = 0, ///< Push the clip sampled at a time with the current mask
    Blend = 1,  ///< Push the blend of the top two by a weight (1 gives the one below)
    Mask = 2,   ///< The current mask becomes the operand
    Store = 3,  ///< Save the top into a slot, pushing
    Load = 4,   ///< Push a saved slot
    Merge = 5,  ///< Push the top's bones where its mask is set, the one below's elsewhere
    Call = 6,   ///< Call a function with the ring slot
};

/// The root transform that a clip block keeps up to date for the root-motion pass.
struct sRootRecord
{
    sBoneTransform mCurrent;
    sBoneTransform mPrevious;
};

using PoseCallback = void (*)(cPose& pose, void* user);

struct sPoseCommand
{
    ePoseOp mOp = ePoseOp::Sample;
    bool mWrapped = false; ///< Of a sample
    int32_t mArgument = 0; ///< A sample's block flags; free for blends and masks
    const cAnimClip* mClip = nullptr;
    float mValue = 0.0f; ///< A sample's time, a blend's weight
    const cBoneMask* mMask = nullptr;
    int32_t mSlot = 0; ///< Store and load
    sRootRecord* mRoot = nullptr;
    PoseCallback mCall = nullptr;
    void* mUser = nullptr;
};

struct sPoseCommandList
{
    const cSkeleton* mSkeleton = nullptr;
    sRootRecord* mRootOut = nullptr; ///< Receives the root motion; may be null
    std::vector<sPoseCommand> mCommands;

    void Clear() { mCommands.clear(); }
    void PushSample(const cAnimClip* clip, float time, bool wrapped, int32_t flags, sRootRecord* root);
    void PushBlend(float weight, const cBoneMask* mask, int32_t argument);
    void PushMask(const cBoneMask* mask, int32_t argument);
    void PushStore(int32_t slot);
    void PushLoad(int32_t slot);
    void PushMerge();
    void PushCall(PoseCallback call, void* user);
};

class cAnimContext
{
public:
    static constexpr int32_t kRing = 3;
    static constexpr int32_t kSaved = 3;

    cAnimContext() = default;
    ~cAnimContext() { Release(); }
    cAnimContext(const cAnimContext&) = delete;
    cAnimContext& operator=(const cAnimContext&) = delete;

    /// Poses for up to boneCapacity bones; becomes the current context.
    void Init(int32_t boneCapacity);
    void Release();
    /// Ring index 0, ring flags 0, root records identity.
    void Reset();
    /// Runs the poses, then the root motion; the final pose (null when the list is empty or its skeleton
    /// has more bones than the capacity).
    const cPose* Run(const sPoseCommandList& list);

    static cAnimContext* Current();

private:
    int32_t Top(int32_t index) const { return (index + kRing - 1) % kRing; }
    int32_t Below(int32_t index) const { return (index + kRing - 2) % kRing; }
    const cPose* RunPoses(const sPoseCommandList& list, int32_t bones);
    void RunRootMotion(const sPoseCommandList& list);

    int32_t mCapacity = 0;
    cBoneMask mAllBones;
    const cBoneMask* mCurrentMask = nullptr;
    cPose mRing[kRing];
    const cBoneMask* mRingMask[kRing] = {};
    sRootRecord mRingRoot[kRing];
    int32_t mRingFlags[kRing] = {};
    cPose mSaved[kSaved];
    const cBoneMask* mSavedMask[kSaved] = {};
    /// The entries of the ring and the saved poses in one block, aligned to a cache line.
    struct sAlignedFree
    {
        void operator()(sBoneTransform* entries) const;
    };
    std::unique_ptr<sBoneTransform[], sAlignedFree> mStorage;
    int32_t mRingIndex = 0;
};

} // namespace Vetrin
