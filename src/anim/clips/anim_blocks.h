#pragma once
// Layered playback: animation blocks (a clip being played, or a timed cross-fade between two blocks) from a
// fixed pool, arranged in a base layer and an overlay layer. Each update advances every block and turns
// both layers into a pose command list (pose_commands.h). Adding a block to a layer whose last block still
// plays fades into it over 0.25 seconds.

#include "anim/clips/bone_mask.h"
#include "anim/clips/bone_transform.h"
#include "anim/clips/pose_commands.h"

#include <cstdint>
#include <vector>

namespace Vetrin
{

class cAnimClip;

enum class eBlockKind : int32_t
{
    Base = 0,
    Clip = 1,
    Blend = 2,
};

/// Flags of a clip block.
enum eClipBlockFlags : int32_t
{
    kPlayBackwards = 0x1,
    kLoop = 0x8000,
    kHoldAtEnd = 0x10000, ///< Stop at the end without finishing
    // The root-motion bits of eRootMotionBits (0xF00) take those components out of the pose.
};

class cAnimBlock
{
public:
    virtual ~cAnimBlock() = default;
    virtual void Update(float) {}
    virtual eBlockKind GetKind() const { return eBlockKind::Base; }

    bool mFinished = false;
    const cBoneMask* mMask = nullptr;
    bool mInTransition = false;
    int32_t mPoolSlot = -1;
};

class cAnimBlockClip : public cAnimBlock
{
public:
    /// Starts at the duration when playing backwards, else at startPhase x duration.
    void Init(const cAnimClip* clip, int32_t key, float startPhase, float speed, int32_t flags, const cBoneMask* mask);
    void Update(float elapsed) override;
    eBlockKind GetKind() const override { return eBlockKind::Clip; }

    const cAnimClip* mClip = nullptr;
    int32_t mKey = 0; ///< Names the animation to its owner
    float mTime = 0.0f;
    float mSpeed = 1.0f;
    int32_t mFlags = 0;
    bool mWrapped = false; ///< Set on the update that wrapped round
    sRootRecord mRoot;     ///< Bone 0 at the current time and at the one before
};

class cAnimBlockBlend : public cAnimBlock
{
public:
    void Update(float elapsed) override;
    eBlockKind GetKind() const override { return eBlockKind::Blend; }
    float Weight() const { return mTotal > 0.0f ? mRemaining / mTotal : 0.0f; }

    float mRemaining = 0.0f, mTotal = 0.0f; ///< Seconds
    cAnimBlock* mFrom = nullptr;
    cAnimBlock* mTo = nullptr;
};

/// Equal slots, each able to hold either kind of block.
class cAnimBlockPool
{
public:
    explicit cAnimBlockPool(int32_t slots = 0);
    ~cAnimBlockPool();
    cAnimBlockPool(const cAnimBlockPool&) = delete;
    cAnimBlockPool& operator=(const cAnimBlockPool&) = delete;

    void Init(int32_t slots);
    /// A fresh block of that kind in the first free slot; null when every slot is used or the kind is
    /// neither Clip nor Blend.
    cAnimBlock* Allocate(eBlockKind kind);
    void Free(cAnimBlock* block);
    int32_t SlotCount() const { return int32_t(mUsed.size()); }
    int32_t UsedCount() const;

private:
    static constexpr size_t kSlotSize = sizeof(cAnimBlockClip) > sizeof(cAnimBlockBlend) ? sizeof(cAnimBlockClip)
                                                                                         : sizeof(cAnimBlockBlend);
    struct sSlot
    {
        alignas(16) unsigned char mBytes[kSlotSize];
    };
    std::vector<sSlot> mSlots;
    std::vector<bool> mUsed;
};

class cAnimLayers
{
public:
    /// Two layers and a pool of capacity blocks; base names the mask that marks base-layer blocks.
    void Init(int32_t capacity, const cBoneMask* base);
    /// Cleans both layers, then appends the block to the base layer (its mask is the base mask) or the
    /// overlay layer, fading in from that layer's last block while it plays. False when the fade's block
    /// or the layer's room is lacking (the block is then not added).
    bool Add(cAnimBlock* block);
    /// An unfinished clip block of either layer with the same key and mask.
    bool IsPlaying(const cAnimBlockClip& block) const;
    /// The first clip block with the key, base layer first; null when none.
    cAnimBlockClip* FindClip(int32_t key) const;
    void Clear();
    /// Advances every block, then fills the command list.
    void Update(float elapsed, sPoseCommandList& commands);

    cAnimBlockPool& Pool() { return mPool; }
    const std::vector<cAnimBlock*>& BaseLayer() const { return mLayers[0]; }
    const std::vector<cAnimBlock*>& OverlayLayer() const { return mLayers[1]; }

    static constexpr float kFadeSeconds = 0.25f;

private:
    void CleanUp(std::vector<cAnimBlock*>& layer);
    void Emit(const std::vector<cAnimBlock*>& layer, sPoseCommandList& commands) const;

    std::vector<cAnimBlock*> mLayers[2];
    size_t mCapacity = 0;
    cAnimBlockPool mPool;
    const cBoneMask* mBaseMask = nullptr;
};

} // namespace Vetrin
