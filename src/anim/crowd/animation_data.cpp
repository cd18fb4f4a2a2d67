#include "anim/crowd/animation_data.h"

#include "anim/crowd/character_resources.h"
#include "anim/crowd/crowd_frame.h"

#include "core/debug_output.h"

#include <algorithm>

namespace SkinnedModel
{

bool cAnimationData::BindSkeleton(const Vetrin::cSkeleton* skeleton)
{
    mSkeleton = skeleton;
    if (!skeleton)
        return false;
    mPose.Init(*skeleton);
    mTransitionPose.Init(*skeleton);
    mJointMatrices.Init(*skeleton);
    return true;
}

bool cAnimationData::BindClip(const Vetrin::cAnimClip* clip)
{
    mClip = nullptr;
    if (!clip || !mSkeleton || clip->BoneCount() > mSkeleton->BoneCount() || clip->BoneCount() <= 0)
        return false;
    mClip = clip;
    mBoneMask = Vetrin::cBoneMask::Create(uint32_t(clip->BoneCount()));
    mBoneMask->SetAll();
    mTime = 0.0f;
    SampleAt(0.0f, mPose);
    Vetrin::BuildJointMatrices(mJointMatrices, mPose);
    return true;
}

void cAnimationData::SampleAt(float time, Vetrin::cPose& pose) const
{
    if (mClip)
        mClip->Sample(pose, time, Vetrin::eInterpolation::Spherical, mBoneMask.get());
}

void cAnimationData::Advance(float dt)
{
    mTime += gCrowdSettings.mAnimTimeScale * dt * mSpeed;
    mFinished = false;
    const float length = Length();
    if (length <= dt || length <= 0.0f)
    {
        mTime = mSpeed > 0.0f ? length : 0.0f;
        return;
    }
    // A negative time scale runs a forward clip backwards (and a backward one forwards): wrap both ways.
    if (mSpeed > 0.0f)
    {
        while (mTime >= length)
            mTime -= length, mFinished = true;
        while (mTime < 0.0f)
            mTime += length, mFinished = true;
    }
    else
    {
        while (mTime <= 0.0f)
            mTime += length, mFinished = true;
        while (mTime > length)
            mTime -= length, mFinished = true;
    }
}

void cAnimationData::Sample(float dt, bool allowFinish)
{
    Advance(dt);
    if (mFinished && allowFinish)
    {
        SampleAt(mSpeed > 0.0f ? Length() : 0.0f, mPose);
        mTransitionPose.CopyFrom(mPose);
        mTransitionPhase = 0.0f;
    }
    else
        SampleAt(mTime, mPose);
}

float cAnimationData::Phase() const
{
    const float length = Length();
    if (length <= 0.0f)
        return 0.0f;
    const float p = mTime / length;
    return mSpeed > 0.0f ? p : 1.0f - p;
}

void cAnimationData::SetPhase(float phase)
{
    mTime = std::clamp(phase, 0.0f, 1.0f) * Length();
    mFinished = phase >= 1.0f;
}

float cAnimationData::GetRemaining() const
{
    return mSpeed > 0.0f ? Length() - mTime : mTime;
}

void cAnimationData::BlendTransition(const Vetrin::cPose& target, Vetrin::cPose& out) const
{
    if (mTransitionPhase < 0.0f)
        return;
    const int32_t bones = std::min({out.BoneCount(), target.BoneCount(), mTransitionPose.BoneCount()});
    for (int32_t i = 0; i < bones; ++i)
        Vetrin::BlendBoneTransform(out[i], mTransitionPose[i], target[i], mTransitionPhase,
                                   Vetrin::eInterpolation::Spherical);
}

void cAnimationData::AdvanceTransition()
{
    if (mTransitionPhase < 0.0f)
        return;
    mTransitionPhase += mTransitionRate;
    if (mTransitionPhase > 1.0f)
        mTransitionPhase = -1.0f;
}

void cAnimationData::Release()
{
    mClip = nullptr;
    mBoneMask.reset();
    mPose.Release();
    mTransitionPose.Release();
    mJointMatrices.Release();
    mSkeleton = nullptr;
    mTime = 0.0f;
    mFinished = false;
    mTransitionPhase = -1.0f;
}

void cAnimClipSequence::SetClips(const int32_t clips[kMaxClips])
{
    mCount = 0;
    for (int32_t i = 0; i < kMaxClips; ++i)
    {
        mClips[i] = clips[i];
        if (clips[i] >= 0 && mCount == i)
            ++mCount;
    }
    mCurrent = 0;
}

bool cSharedAnimations::Init(const Vetrin::cSkeleton* skeleton, const sAnimClipRecord* records, int32_t count)
{
    Release();
    if (!skeleton)
        return false;
    if (count > kCapacity)
    {
        DebugPrintf("The crowd's clip configuration lists %d clips; the first %d are played\n", int(count),
                    int(kCapacity));
        count = kCapacity;
    }
    int32_t loaded = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        sSharedAnimation& e = mEntries[size_t(i)];
        e.mAnimation.BindSkeleton(skeleton);
        const sAnimClipRecord& r = records[i];
        if (e.mAnimation.BindClip(cCharacterResources::Get().GetClip(r.mFilename)))
            ++loaded;
        else
            DebugPrintf("The crowd clip '%s' cannot be played\n", r.mFilename);
        e.mAnimation.mSpeed = r.mSpeed;
        e.mAnimation.mLoop = r.mLoop;
        e.mAnimation.mTime = r.mStartTime * e.mAnimation.Length();
        e.mAnimation.mFinished = r.mStartTime >= 1.0f;
        e.mSampledThisFrame = false;
        e.mKeepRunning = true;
    }
    mCount = count;
    mScratch.Init(*skeleton);
    return loaded > 0;
}

void cSharedAnimations::Release()
{
    for (sSharedAnimation& e : mEntries)
    {
        e.mAnimation.Release();
        e.mSampledThisFrame = false;
        e.mKeepRunning = false;
    }
    mScratch.Release();
    mCount = 0;
}

void cSharedAnimations::Advance(float dt)
{
    gCrowdFrame.mSampledLastFrame = 0;
    for (int32_t i = 0; i < mCount; ++i)
    {
        sSharedAnimation& e = mEntries[size_t(i)];
        if (e.mSampledThisFrame)
            ++gCrowdFrame.mSampledLastFrame;
        else if (e.mKeepRunning)
            e.mAnimation.Advance(dt);
        e.mSampledThisFrame = false;
        e.mAnimation.AdvanceTransition();
    }
}

sSharedAnimation* cSharedAnimations::Entry(int32_t index)
{
    return index >= 0 && index < mCount ? &mEntries[size_t(index)] : nullptr;
}

cSharedAnimations& SharedAnimations()
{
    static cSharedAnimations table;
    return table;
}

} // namespace SkinnedModel
