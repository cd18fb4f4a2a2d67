#include "anim/clips/anim_blocks.h"

#include "anim/clips/anim_clip.h"

#include <new>

namespace Vetrin
{

void cAnimBlockClip::Init(const cAnimClip* clip, int32_t key, float startPhase, float speed, int32_t flags,
                          const cBoneMask* mask)
{
    mClip = clip;
    mKey = key;
    mSpeed = speed;
    mFlags = flags;
    mMask = mask;
    mFinished = false;
    mWrapped = false;
    const float duration = clip ? clip->Duration() : 0.0f;
    mTime = (flags & kPlayBackwards) ? duration : startPhase * duration;
    if (clip)
        clip->SampleRoot(mRoot.mCurrent, mTime, eInterpolation::Spherical);
    mRoot.mPrevious = mRoot.mCurrent;
}

void cAnimBlockClip::Update(float elapsed)
{
    const float step = elapsed * mSpeed;
    const float duration = mClip ? mClip->Duration() : 0.0f;
    const bool loop = (mFlags & kLoop) != 0;
    mWrapped = false;
    if (mFlags & kPlayBackwards)
    {
        mTime -= step;
        if (mTime < 0.0f)
        {
            if (loop && duration > 0.0f)
            {
                while (mTime < 0.0f)
                    mTime += duration;
                mWrapped = true;
            }
            else
            {
                mTime = 0.0f;
                if (!(mFlags & kHoldAtEnd))
                    mFinished = true;
            }
        }
        return;
    }
    mTime += step;
    if (mTime > duration)
    {
        if (loop && duration > 0.0f)
        {
            while (mTime > duration)
                mTime -= duration;
            mWrapped = true;
        }
        else
        {
            mTime = duration;
            if (!(mFlags & kHoldAtEnd))
                mFinished = true;
        }
    }
}

void cAnimBlockBlend::Update(float elapsed)
{
    mRemaining -= elapsed;
    if (mRemaining < 0.0f)
    {
        mRemaining = 0.0f;
        mFinished = true;
    }
}

cAnimBlockPool::cAnimBlockPool(int32_t slots)
{
    Init(slots);
}

cAnimBlockPool::~cAnimBlockPool()
{
    Init(0);
}

void cAnimBlockPool::Init(int32_t slots)
{
    for (size_t i = 0; i < mUsed.size(); ++i)
        if (mUsed[i])
            std::launder(reinterpret_cast<cAnimBlock*>(mSlots[i].mBytes))->~cAnimBlock();
    mSlots.assign(size_t(slots > 0 ? slots : 0), sSlot{});
    mUsed.assign(mSlots.size(), false);
}

cAnimBlock* cAnimBlockPool::Allocate(eBlockKind kind)
{
    if (kind != eBlockKind::Clip && kind != eBlockKind::Blend)
        return nullptr;
    for (size_t i = 0; i < mUsed.size(); ++i)
    {
        if (mUsed[i])
            continue;
        cAnimBlock* block = kind == eBlockKind::Clip ? static_cast<cAnimBlock*>(new (mSlots[i].mBytes) cAnimBlockClip)
                                                     : new (mSlots[i].mBytes) cAnimBlockBlend;
        block->mPoolSlot = int32_t(i);
        mUsed[i] = true;
        return block;
    }
    return nullptr;
}

void cAnimBlockPool::Free(cAnimBlock* block)
{
    if (block == nullptr || block->mPoolSlot < 0 || size_t(block->mPoolSlot) >= mUsed.size())
        return;
    const size_t slot = size_t(block->mPoolSlot);
    if (!mUsed[slot] || reinterpret_cast<unsigned char*>(block) != mSlots[slot].mBytes)
        return;
    block->~cAnimBlock();
    mUsed[slot] = false;
}

int32_t cAnimBlockPool::UsedCount() const
{
    int32_t used = 0;
    for (bool u : mUsed)
        used += u ? 1 : 0;
    return used;
}

void cAnimLayers::Init(int32_t capacity, const cBoneMask* base)
{
    Clear();
    mCapacity = size_t(capacity > 0 ? capacity : 0);
    for (std::vector<cAnimBlock*>& layer : mLayers)
        layer.reserve(mCapacity);
    mPool.Init(capacity);
    mBaseMask = base;
}

bool cAnimLayers::Add(cAnimBlock* block)
{
    if (block == nullptr)
        return false;
    CleanUp(mLayers[0]);
    CleanUp(mLayers[1]);
    std::vector<cAnimBlock*>& layer = mLayers[block->mMask == mBaseMask ? 0 : 1];
    if (layer.empty() || layer.back()->mFinished)
    {
        if (layer.size() >= mCapacity)
            return false;
        layer.push_back(block);
        return true;
    }
    if (layer.size() + 2 > mCapacity)
        return false;
    auto* fade = static_cast<cAnimBlockBlend*>(mPool.Allocate(eBlockKind::Blend));
    if (fade == nullptr)
        return false;
    cAnimBlock* previous = layer.back();
    previous->mInTransition = true;
    block->mInTransition = true;
    fade->mRemaining = fade->mTotal = kFadeSeconds;
    fade->mMask = block->mMask;
    fade->mFrom = previous;
    fade->mTo = block;
    layer.push_back(block);
    layer.push_back(fade);
    return true;
}

void cAnimLayers::CleanUp(std::vector<cAnimBlock*>& layer)
{
    for (size_t i = 0; i < layer.size(); ++i)
    {
        cAnimBlock* block = layer[i];
        if (!block->mFinished || block->mInTransition)
            continue;
        if (block->GetKind() == eBlockKind::Blend)
        {
            auto* fade = static_cast<cAnimBlockBlend*>(block);
            if (fade->mFrom == nullptr || fade->mFrom->GetKind() != eBlockKind::Clip)
            {
                if (fade->mFrom != nullptr)
                    fade->mFrom->mInTransition = false;
                continue;
            }
            if (fade->mTo != nullptr)
                fade->mTo->mInTransition = false;
            cAnimBlock* from = fade->mFrom;
            std::erase(layer, from);
            std::erase(layer, static_cast<cAnimBlock*>(fade));
            mPool.Free(from);
            mPool.Free(fade);
            break;
        }
        // A finished clip stays while a fade right after it still reads it.
        const bool fadeFollows = (i + 1 < layer.size() && layer[i + 1]->GetKind() == eBlockKind::Blend) ||
                                 (i + 2 < layer.size() && layer[i + 2]->GetKind() == eBlockKind::Blend);
        if (fadeFollows)
            continue;
        layer.erase(layer.begin() + std::ptrdiff_t(i));
        mPool.Free(block);
        break;
    }
    for (size_t i = 0; i < layer.size(); ++i)
    {
        if (layer[i]->GetKind() != eBlockKind::Blend)
            continue;
        auto* fade = static_cast<cAnimBlockBlend*>(layer[i]);
        fade->mFrom = i >= 2 ? layer[i - 2] : nullptr;
        fade->mTo = i >= 1 ? layer[i - 1] : nullptr;
    }
}

bool cAnimLayers::IsPlaying(const cAnimBlockClip& block) const
{
    for (const std::vector<cAnimBlock*>& layer : mLayers)
        for (const cAnimBlock* b : layer)
            if (b->GetKind() == eBlockKind::Clip && !b->mFinished && b->mMask == block.mMask &&
                static_cast<const cAnimBlockClip*>(b)->mKey == block.mKey)
                return true;
    return false;
}

cAnimBlockClip* cAnimLayers::FindClip(int32_t key) const
{
    for (const std::vector<cAnimBlock*>& layer : mLayers)
        for (cAnimBlock* b : layer)
            if (b->GetKind() == eBlockKind::Clip && static_cast<cAnimBlockClip*>(b)->mKey == key)
                return static_cast<cAnimBlockClip*>(b);
    return nullptr;
}

void cAnimLayers::Clear()
{
    for (std::vector<cAnimBlock*>& layer : mLayers)
    {
        for (cAnimBlock* block : layer)
            mPool.Free(block);
        layer.clear();
    }
}

void cAnimLayers::Emit(const std::vector<cAnimBlock*>& layer, sPoseCommandList& commands) const
{
    for (cAnimBlock* block : layer)
    {
        if (block->GetKind() == eBlockKind::Clip)
        {
            auto* clip = static_cast<cAnimBlockClip*>(block);
            commands.PushMask(clip->mMask, 0);
            commands.PushSample(clip->mClip, clip->mTime, clip->mWrapped, clip->mFlags, &clip->mRoot);
        }
        else if (block->GetKind() == eBlockKind::Blend)
            commands.PushBlend(static_cast<cAnimBlockBlend*>(block)->Weight(), block->mMask, 0);
    }
}

void cAnimLayers::Update(float elapsed, sPoseCommandList& commands)
{
    for (std::vector<cAnimBlock*>& layer : mLayers)
        for (cAnimBlock* block : layer)
            block->Update(elapsed);
    commands.Clear();
    Emit(mLayers[0], commands);
    const bool layered = !commands.mCommands.empty() && !mLayers[1].empty();
    if (layered)
        commands.PushStore(0);
    Emit(mLayers[1], commands);
    if (layered)
    {
        commands.PushLoad(0);
        commands.PushMerge();
    }
}

} // namespace Vetrin
