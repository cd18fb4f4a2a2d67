#pragma once
// One playing clip on a skeleton, the sequences of clips that crowd members follow, and the table of shared
// animations: crowds play a fixed set of clips, each advanced and sampled once a frame however many people
// play it.
#include "anim/clips/anim_clip.h"
#include "anim/clips/bone_mask.h"
#include "anim/clips/joint_matrices.h"
#include "anim/clips/pose.h"
#include "anim/clips/skeleton.h"

#include <array>
#include <cstdint>
#include <memory>

namespace SkinnedModel
{

class cAnimationData
{
public:
    /// False without the skeleton.
    bool BindSkeleton(const Vetrin::cSkeleton* skeleton);
    /// Binds a clip (not owned) and samples it at its start; false without one or for a clip of other bones.
    bool BindClip(const Vetrin::cAnimClip* clip);
    /// Moves the time on by dt (times the crowd's time scale) in the direction of play, wrapping in both
    /// directions; a clip no longer than the step is held at its end or start.
    void Advance(float dt);
    /// Advance, then the pose at the time; when the clip wrapped and allowFinish, the pose at its end kept
    /// as the start of a transition.
    void Sample(float dt, bool allowFinish);
    /// 0 .. 1 of the way through in the direction of play.
    float Phase() const;
    void SetPhase(float phase);
    float GetRemaining() const;
    /// The transition pose blended toward target by the phase, into out.
    void BlendTransition(const Vetrin::cPose& target, Vetrin::cPose& out) const;
    void AdvanceTransition();
    void Release();

    float Length() const { return mClip ? mClip->Duration() : 0.0f; }
    bool HasClip() const { return mClip != nullptr; }
    const Vetrin::cSkeleton* Skeleton() const { return mSkeleton; }
    const Vetrin::cAnimClip* Clip() const { return mClip; }

    Vetrin::cPose mPose;
    Vetrin::cJointMatrices mJointMatrices;
    Vetrin::cPose mTransitionPose;
    float mTime = 0.0f;
    float mSpeed = 1.0f;
    bool mLoop = false;
    float mTransitionPhase = -1.0f;
    float mTransitionRate = 0.1f;
    bool mFinished = false;

private:
    void SampleAt(float time, Vetrin::cPose& pose) const;

    const Vetrin::cSkeleton* mSkeleton = nullptr;
    const Vetrin::cAnimClip* mClip = nullptr;
    std::unique_ptr<Vetrin::cBoneMask> mBoneMask;
};

class cAnimClipSequence
{
public:
    static constexpr int32_t kMaxClips = 4;

    /// The clips other than -1, which must come first.
    void SetClips(const int32_t clips[kMaxClips]);

    int32_t mCount = 0;
    int32_t mCurrent = 0;
    int32_t mClips[kMaxClips] = {-1, -1, -1, -1};
    int32_t mTransitionClip = -1;
    bool mRandom = true;
    uint32_t mParticleEffect = 0;
    float mParticleFrequency = -1.0f;
};

/// A clip of the animation configuration.
struct sAnimClipRecord
{
    char mFilename[128] = {};
    float mSpeed = 1.0f;
    bool mLoop = false;
    float mStartTime = 0.0f; ///< Phase 0 .. 1
    float mParticleBegin = -1.0f;
    float mParticleEnd = -1.0f;
};

struct sSharedAnimation
{
    cAnimationData mAnimation;
    bool mSampledThisFrame = false;
    bool mKeepRunning = false;
};

class cSharedAnimations
{
public:
    static constexpr int32_t kCapacity = 40;

    /// One entry per record (clips that do not load leave their entry without a clip); records beyond the
    /// capacity are refused with a debug line. False when the skeleton is missing or no clip loaded.
    bool Init(const Vetrin::cSkeleton* skeleton, const sAnimClipRecord* records, int32_t count);
    void Release();
    /// Once per frame after the characters: entries nobody sampled keep their clocks running.
    void Advance(float dt);

    int32_t Count() const { return mCount; }
    /// Null for an index outside the table.
    sSharedAnimation* Entry(int32_t index);
    /// A pose over the skeleton for blending transitions into.
    Vetrin::cPose& ScratchPose() { return mScratch; }

private:
    std::array<sSharedAnimation, kCapacity> mEntries;
    int32_t mCount = 0;
    Vetrin::cPose mScratch;
};

cSharedAnimations& SharedAnimations();

} // namespace SkinnedModel
