#include "anim/clips/pose_commands.h"

#include "anim/clips/anim_clip.h"
#include "anim/clips/skeleton.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Vetrin
{

namespace
{

cAnimContext* gCurrentContext = nullptr;
constexpr std::align_val_t kStorageAlignment{64};

} // namespace

void sPoseCommandList::PushSample(const cAnimClip* clip, float time, bool wrapped, int32_t flags, sRootRecord* root)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Sample;
    c.mClip = clip;
    c.mValue = time;
    c.mWrapped = wrapped;
    c.mArgument = flags;
    c.mRoot = root;
}

void sPoseCommandList::PushBlend(float weight, const cBoneMask* mask, int32_t argument)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Blend;
    c.mValue = weight;
    c.mMask = mask;
    c.mArgument = argument;
}

void sPoseCommandList::PushMask(const cBoneMask* mask, int32_t argument)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Mask;
    c.mMask = mask;
    c.mArgument = argument;
}

void sPoseCommandList::PushStore(int32_t slot)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Store;
    c.mSlot = slot;
}

void sPoseCommandList::PushLoad(int32_t slot)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Load;
    c.mSlot = slot;
}

void sPoseCommandList::PushMerge()
{
    mCommands.emplace_back().mOp = ePoseOp::Merge;
}

void sPoseCommandList::PushCall(PoseCallback call, void* user)
{
    sPoseCommand& c = mCommands.emplace_back();
    c.mOp = ePoseOp::Call;
    c.mCall = call;
    c.mUser = user;
}

void cAnimContext::Init(int32_t boneCapacity)
{
    Release();
    mCapacity = std::max(0, boneCapacity);
    mAllBones.Resize(uint32_t(mCapacity), true);
    mAllBones.SetAll();
    const size_t entries = size_t(mCapacity) * size_t(kRing + kSaved);
    auto* block = static_cast<sBoneTransform*>(::operator new(entries * sizeof(sBoneTransform), kStorageAlignment));
    std::uninitialized_value_construct_n(block, entries);
    mStorage.reset(block);
    Reset();
    gCurrentContext = this;
}

void cAnimContext::Release()
{
    for (cPose& pose : mRing)
        pose.Release();
    for (cPose& pose : mSaved)
        pose.Release();
    mStorage.reset();
    mCapacity = 0;
    if (gCurrentContext == this)
        gCurrentContext = nullptr;
}

void cAnimContext::Reset()
{
    mRingIndex = 0;
    for (int32_t i = 0; i < kRing; ++i)
    {
        mRingFlags[i] = 0;
        ResetTransforms(mRingRoot[i].mCurrent, mRingRoot[i].mPrevious);
        mRingMask[i] = nullptr;
    }
}

void cAnimContext::sAlignedFree::operator()(sBoneTransform* entries) const
{
    ::operator delete(entries, kStorageAlignment);
}

cAnimContext* cAnimContext::Current()
{
    return gCurrentContext;
}

const cPose* cAnimContext::Run(const sPoseCommandList& list)
{
    if (list.mCommands.empty())
        return nullptr;
    const int32_t bones = list.mSkeleton ? list.mSkeleton->BoneCount() : mCapacity;
    if (bones > mCapacity || bones <= 0)
        return nullptr;
    const cPose* result = RunPoses(list, bones);
    RunRootMotion(list);
    return result;
}

const cPose* cAnimContext::RunPoses(const sPoseCommandList& list, int32_t bones)
{
    for (int32_t i = 0; i < kRing; ++i)
        mRing[i].InitExternal(bones, mStorage.get() + size_t(i) * size_t(mCapacity), &mAllBones);
    for (int32_t i = 0; i < kSaved; ++i)
        mSaved[i].InitExternal(bones, mStorage.get() + size_t(kRing + i) * size_t(mCapacity), &mAllBones);
    mCurrentMask = &mAllBones;
    int32_t index = mRingIndex;
    auto push = [&] { index = (index + 1) % kRing; };
    for (const sPoseCommand& c : list.mCommands)
    {
        cPose& slot = mRing[index];
        const cPose& top = mRing[Top(index)];
        const cPose& below = mRing[Below(index)];
        switch (c.mOp)
        {
        case ePoseOp::Sample:
            if (c.mClip != nullptr)
            {
                c.mClip->Sample(slot, c.mValue, eInterpolation::Spherical, mCurrentMask);
                if (c.mArgument & kRootMotionMask)
                {
                    sBoneTransform start;
                    c.mClip->SampleRoot(start, 0.0f, eInterpolation::Spherical);
                    CopyBoneComponents(slot[0], start, c.mArgument);
                }
            }
            mRingMask[index] = mCurrentMask;
            push();
            break;
        case ePoseOp::Blend: {
            const cBoneMask* mask = c.mMask ? c.mMask : mCurrentMask;
            BlendPoses(slot.Entries(), top.Entries(), below.Entries(), bones, c.mValue, eInterpolation::Linear, mask);
            mRingMask[index] = mask;
            push();
            break;
        }
        case ePoseOp::Mask: mCurrentMask = c.mMask ? c.mMask : &mAllBones; break;
        case ePoseOp::Store:
        case ePoseOp::Load: {
            const int32_t saved = std::clamp(c.mSlot, 0, kSaved - 1);
            if (c.mOp == ePoseOp::Store)
            {
                mSaved[saved].CopyFrom(top);
                mSavedMask[saved] = mRingMask[Top(index)];
                slot.CopyFrom(top);
                mRingMask[index] = mRingMask[Top(index)];
            }
            else
            {
                slot.CopyFrom(mSaved[saved]);
                mRingMask[index] = mSavedMask[saved];
            }
            push();
            break;
        }
        case ePoseOp::Merge: {
            // Start from the one below so that bones in neither mask keep a defined value.
            const cBoneMask* belowMask = mRingMask[Below(index)];
            const cBoneMask* topMask = mRingMask[Top(index)];
            slot.CopyFrom(top);
            SelectPoses(slot.Entries(), top.Entries(), below.Entries(), bones, belowMask, topMask);
            mRingMask[index] = topMask;
            push();
            break;
        }
        case ePoseOp::Call:
            if (c.mCall != nullptr)
                c.mCall(slot, c.mUser);
            break;
        }
    }
    mRingIndex = index;
    return &mRing[Top(index)];
}

void cAnimContext::RunRootMotion(const sPoseCommandList& list)
{
    int32_t index = 0;
    for (int32_t i = 0; i < kRing; ++i)
    {
        mRingFlags[i] = 0;
        ResetTransforms(mRingRoot[i].mCurrent, mRingRoot[i].mPrevious);
    }
    bool any = false;
    for (const sPoseCommand& c : list.mCommands)
    {
        if (c.mOp == ePoseOp::Sample && (c.mArgument & kRootMotionMask) && c.mRoot != nullptr && c.mClip != nullptr)
        {
            c.mRoot->mPrevious = c.mRoot->mCurrent;
            c.mClip->SampleRoot(c.mRoot->mCurrent, c.mValue, eInterpolation::Spherical);
            mRingRoot[index] = *c.mRoot;
            mRingFlags[index] = c.mArgument & kRootMotionMask;
            index = (index + 1) % kRing;
            any = true;
        }
        else if (c.mOp == ePoseOp::Blend)
        {
            const int32_t top = Top(index), below = Below(index);
            const int32_t flags = (c.mArgument | mRingFlags[top] | mRingFlags[below]) & kRootMotionMask;
            if (flags != 0)
            {
                mRingRoot[index] = mRingRoot[top];
                mRingFlags[index] = flags;
                index = (index + 1) % kRing;
            }
        }
    }
    if (list.mRootOut != nullptr && any)
        *list.mRootOut = mRingRoot[Top(index)];
}

} // namespace Vetrin
