#include "anim/crowd/animated_character.h"

#include "anim/crowd/crowd_batcher.h"
#include "render/skinning/character_render_env.h"

#include <algorithm>
#include <cmath>

namespace SkinnedModel
{

namespace
{
IImposterSink* gImposterSink = nullptr;
/// A pending clip is taken once it is this near its start.
constexpr float kPendingPhase = 0.05f;
/// A random next clip is taken at once when it is this near its start.
constexpr float kStartPhase = 0.005f;

float Length3(const Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vector3 Apply(const Matrix43& m, const Vector3& p)
{
    return m.mRow[0] * p.x + m.mRow[1] * p.y + m.mRow[2] * p.z + m.mTranslation;
}
} // namespace

void SetImposterSink(IImposterSink* sink)
{
    gImposterSink = sink;
}

IImposterSink* ImposterSink()
{
    return gImposterSink;
}

cAnimatedCharacter::cAnimatedCharacter(std::span<const sLodParts> lods, const Vetrin::cSkeleton* skeleton,
                                       uint32_t partMask, std::span<const int32_t> tiles,
                                       const cTextureInfo* textureInfo, cAnimatedCharacterRenderEnv* env,
                                       bool sharedEnv)
    : mSkeleton(skeleton), mEnv(env), mSharedEnv(sharedEnv), mPartMask(partMask)
{
    mLodCount = int32_t(std::clamp<size_t>(lods.size(), 1, 2));
    for (int32_t lod = 0; lod < mLodCount && lod < int32_t(lods.size()); ++lod)
        mLods[size_t(lod)] = lods[size_t(lod)];
    for (size_t q = 0; q < tiles.size() && q < mTiles.size(); ++q)
    {
        // A tile beyond its quadrant's table keeps to the table.
        const int32_t count = textureInfo ? textureInfo->TileCount(int32_t(q)) : 0;
        mTiles[q] = count > 0 ? std::clamp(tiles[q], 0, count - 1) : 0;
        if (textureInfo)
            mUvOffsets[q] = textureInfo->TileOffset(int32_t(q), mTiles[q]);
    }
    mWorld.SetIdentity();
}

cAnimatedCharacter::~cAnimatedCharacter()
{
    if (!mSharedEnv)
        delete mEnv;
}

bool cAnimatedCharacter::IsVisible() const
{
    return mVisible[size_t(gCrowdFrame.mFrameParity & 1)];
}

float cAnimatedCharacter::Distance() const
{
    return mDistance[size_t(gCrowdFrame.Parity())];
}

void cAnimatedCharacter::SetVisible(bool visible)
{
    mVisible[size_t(gCrowdFrame.mFrameParity & 1)] = visible;
}

void cAnimatedCharacter::SetDistance(float distance, bool forceLowLod)
{
    mDistance[size_t(gCrowdFrame.NextParity())] = distance;
    int32_t lod = 0;
    if (forceLowLod)
        lod = mLodCount - 1;
    else if (mDistance[size_t(gCrowdFrame.Parity())] > mLodDistance)
        lod = 1;
    mLodSlot[size_t(gCrowdFrame.Next3())] = std::min(lod, mLodCount - 1);
}

void cAnimatedCharacter::ChooseRenderMode()
{
    int32_t mode = 0;
    if (IsVisible())
        mode = gCrowdFrame.mRenderModeCount < gCrowdSettings.mMaxSkinned ? 1 : 2;
    mRenderState[size_t(gCrowdFrame.NextParity())] = mode;
    ++gCrowdFrame.mRenderModeCount;
}

void cAnimatedCharacter::Hide()
{
    if (!gCrowdFrame.mBatchMode)
        mRenderState[size_t(gCrowdFrame.NextParity())] = 0;
    if (mPendingIndex >= 0)
    {
        mPreviousIndex = mSharedIndex;
        mSharedIndex = mPendingIndex;
        mPendingIndex = -1;
    }
}

void cAnimatedCharacter::ComputeBounds()
{
    const Vector4& s = mLods[0].mSphere;
    const Vector3 centre = Apply(mWorld, Vector3(s.x, s.y, s.z));
    const float scale = Length3(mWorld.mRow[1]);
    mWorldSphere = Vector4(centre.x, centre.y, centre.z, s.w * scale);
}

void cAnimatedCharacter::SetClipSequence(const cAnimClipSequence* sequence, bool randomStart)
{
    if (!sequence || sequence->mCount <= 0)
        return;
    const int32_t count = sequence->mCount;
    if (mPendingIndex >= 0 && !randomStart)
        mPendingIndex = sequence->mClips[(mCurrent + RandomStep()) % count];
    mSequence = sequence;
    mCurrent = std::min(mCurrent, count - 1);
    if (!sequence->mRandom)
        mSharedIndex = sequence->mClips[mCurrent];
    else if (randomStart || mSharedIndex < 0)
        mSharedIndex = sequence->mClips[(mCurrent + RandomStep()) % count];
}

void cAnimatedCharacter::ChooseNextClip()
{
    if (!mSequence || mSequence->mCount <= 0)
        return;
    const int32_t count = mSequence->mCount;
    mPreviousIndex = mSharedIndex;
    if (!mSequence->mRandom)
    {
        mSharedIndex = mSequence->mClips[mCurrent % count];
        return;
    }
    const int32_t candidate = mSequence->mClips[(mCurrent + RandomStep()) % count];
    const sSharedAnimation* entry = SharedAnimations().Entry(candidate);
    const float phase = entry ? entry->mAnimation.Phase() : 1.0f;
    if (entry && phase < kStartPhase)
        mSharedIndex = candidate;
    else if (entry && SharedAnimations().Entry(mSequence->mTransitionClip))
    {
        mSharedIndex = mSequence->mTransitionClip;
        mPendingIndex = candidate;
    }
}

bool cAnimatedCharacter::UpdatePose(float dt)
{
    sSharedAnimation* entry = SharedAnimations().Entry(mSharedIndex);
    if (!entry || !entry->mAnimation.HasClip())
        return false;
    if (!entry->mSampledThisFrame)
    {
        entry->mAnimation.Sample(dt, mSequence != nullptr);
        if (mSequence && !mSequence->mRandom && entry->mAnimation.mFinished && mSequence->mCount > 0)
            mCurrent = (mCurrent + 1) % mSequence->mCount;
        entry->mSampledThisFrame = true;
        Vetrin::BuildJointMatrices(entry->mAnimation.mJointMatrices, entry->mAnimation.mPose);
    }
    mPreviousIndex = -1;
    return true;
}

void cAnimatedCharacter::QueueSkinned(bool plain, bool exemplar)
{
    (void)exemplar;
    if (!plain)
        return;
    cCrowdBatcher& batcher = cCrowdBatcher::Get();
    const sSharedAnimation* entry = SharedAnimations().Entry(mSharedIndex);
    if (!entry || !mSkeleton)
        return;
    if (!batcher.HasBones(mSharedIndex))
        batcher.ComputeBones(mSharedIndex, *mSkeleton, entry->mAnimation.mJointMatrices);
    int32_t lod = mLodSlot[size_t(gCrowdFrame.mTripleIndex % 3)];
    lod = std::clamp(lod, 0, mLodCount - 1);
    batcher.Queue(mSharedIndex, lod, mWorld, mPartMask, mUvOffsets);
}

void cAnimatedCharacter::SetTransform(float dt)
{
    const sSharedAnimation* entry = SharedAnimations().Entry(mSharedIndex);
    if (IsVisible() && entry && entry->mAnimation.HasClip())
    {
        const float d = mDistance[size_t(gCrowdFrame.Parity())];
        IImposterSink* sink = gImposterSink;
        const bool exemplar = sink && sink->IsExemplar(this);
        if (mRenderState[size_t(gCrowdFrame.NextParity())] == 2 || (!exemplar && d > kImposterDistance))
        {
            if (sink)
                sink->AddImposter(mWorld, mImposterSlot, 1.0f);
        }
        else
        {
            int32_t lod = std::clamp(mLodSlot[size_t(gCrowdFrame.mTripleIndex % 3)], 0, mLodCount - 1);
            mFrameSlot[size_t(gCrowdFrame.mTripleIndex % 3)] = gCrowdFrame.mSkinnedCount++;
            ++gCrowdFrame.mLodCount[size_t(lod)];
            const bool plain = UpdatePose(dt);
            if (!exemplar && sink)
            {
                // From 20 m the imposter fades in over the skinned member, so nothing pops at 23 m.
                const float h = std::clamp(1.0f - (d - kFadeStart) / kFadeLength, 0.0f, 1.0f);
                if (1.0f - h > 0.0f)
                    sink->AddImposter(mWorld, mImposterSlot, (1.0f - h) * 0.5f + 0.5f);
            }
            QueueSkinned(plain, exemplar);
        }
    }
    AdvanceClips();
}

void cAnimatedCharacter::UpdateAsExemplar(float dt, int32_t lod)
{
    if (UpdatePose(dt) && mSkeleton)
    {
        cCrowdBatcher& batcher = cCrowdBatcher::Get();
        if (!batcher.HasBones(mSharedIndex))
            batcher.ComputeBones(mSharedIndex, *mSkeleton,
                                 SharedAnimations().Entry(mSharedIndex)->mAnimation.mJointMatrices);
        batcher.QueueExemplar(mImposterSlot, mSharedIndex, std::clamp(lod, 0, mLodCount - 1), mPartMask, mUvOffsets);
    }
    AdvanceClips();
}

void cAnimatedCharacter::AdvanceClips()
{
    if (mSharedIndex >= 0 && mSequence)
    {
        if (mPendingIndex >= 0)
        {
            const sSharedAnimation* pending = SharedAnimations().Entry(mPendingIndex);
            if (!pending || pending->mAnimation.Phase() < kPendingPhase)
            {
                mPreviousIndex = mSharedIndex;
                mSharedIndex = pending ? mPendingIndex : mSharedIndex;
                mPendingIndex = -1;
            }
        }
        else if (const sSharedAnimation* current = SharedAnimations().Entry(mSharedIndex);
                 current && current->mAnimation.mFinished)
            ChooseNextClip();
    }
}

} // namespace SkinnedModel
