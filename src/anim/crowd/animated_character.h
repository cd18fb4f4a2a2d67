#pragma once
// A skinned, animated person of the crowd: up to two levels of detail of up to thirteen parts, an outfit
// (a part mask and an atlas tile per quadrant), and a shared animation that it follows through a clip
// sequence. Each frame the worker decides how it is drawn (skinned, or an imposter beyond 23 m or past the
// skinned budget), poses it and queues it into the crowd batcher; the batcher skins each shared clip once
// and places every member's parts into one vertex stream.
#include "anim/crowd/animation_data.h"
#include "anim/crowd/character_asset_database.h"
#include "anim/crowd/crowd_frame.h"

#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace SkinnedModel
{

class cSkinnedVertexData;
class cAnimatedCharacterRenderEnv;

/// The parts of one level of detail, in part order (a null part draws nothing).
struct sLodParts
{
    std::array<cSkinnedVertexData*, cCharacterAssetDatabase::kMaxParts> mParts{};
    int32_t mPartCount = 0;
    Vector4 mSphere{0, 0, 0, 0}; ///< Model space: centre and radius
};

/// Imposters that stand for characters: the crowd's imposter layer implements it.
class IImposterSink
{
public:
    virtual ~IImposterSink() = default;
    /// A quad at the frame standing for outfit slot, faded by alpha (1 opaque). Someone in a row behind
    /// others shows only above the waist.
    virtual void AddImposter(const Matrix43& frame, int32_t slot, float alpha, bool rowBehind = false) = 0;
    /// Whether the character is the exemplar an imposter slot is drawn from.
    virtual bool IsExemplar(const class cAnimatedCharacter* character) const = 0;
};
void SetImposterSink(IImposterSink* sink);
IImposterSink* ImposterSink();

class cAnimatedCharacter
{
public:
    static constexpr float kImposterDistance = 23.0f; ///< Metres; farther, only an imposter is drawn
    static constexpr float kFadeStart = 20.0f;        ///< Metres; from here to 25 the imposter fades in
    static constexpr float kFadeLength = 5.0f;

    /// lods: one or two; the skeleton must exist. tiles: one per quadrant of textureInfo.
    cAnimatedCharacter(std::span<const sLodParts> lods, const Vetrin::cSkeleton* skeleton, uint32_t partMask,
                       std::span<const int32_t> tiles, const cTextureInfo* textureInfo,
                       cAnimatedCharacterRenderEnv* env, bool sharedEnv);
    virtual ~cAnimatedCharacter();
    cAnimatedCharacter(const cAnimatedCharacter&) = delete;
    cAnimatedCharacter& operator=(const cAnimatedCharacter&) = delete;

    /// The worker's update of a visible member: animation, then its batch entry or imposter.
    virtual void SetTransform(float dt);
    /// The worker's update of an imposter slot's exemplar: animated whatever its distance and queued in its
    /// own model space at that level of detail, to be drawn into its atlas tiles.
    void UpdateAsExemplar(float dt, int32_t lod);
    void ChooseRenderMode();
    void SetDistance(float distance, bool forceLowLod);
    void SetVisible(bool visible);
    void Hide();
    void ComputeBounds();
    /// sequence may be null: the member then keeps its clip.
    void SetClipSequence(const cAnimClipSequence* sequence, bool randomStart);
    const cAnimClipSequence* ClipSequence() const { return mSequence; }
    void ChooseNextClip();
    bool UpdatePose(float dt);

    void SetWorldMatrix(const Matrix43& frame) { mWorld = frame; }
    const Matrix43& WorldMatrix() const { return mWorld; }
    Vector4 GetWorldSphere() const { return mWorldSphere; }
    Vector4 GetLocalSphere() const { return mLods[0].mSphere; }
    /// In the current frame parity.
    bool IsVisible() const;
    float Distance() const;
    int32_t RenderState(int32_t parity) const { return mRenderState[size_t(parity & 1)]; }
    int32_t SharedIndex() const { return mSharedIndex; }
    int32_t PendingIndex() const { return mPendingIndex; }
    int32_t LodSlot(int32_t slot) const { return mLodSlot[size_t(slot % 3)]; }
    uint32_t PartMask() const { return mPartMask; }
    const sLodParts& Lod(int32_t lod) const { return mLods[size_t(lod)]; }
    int32_t LodCount() const { return mLodCount; }
    const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& UvOffsets() const
    {
        return mUvOffsets;
    }
    cAnimatedCharacterRenderEnv* Env() const { return mEnv; }
    const Vetrin::cSkeleton* Skeleton() const { return mSkeleton; }

    float mLodDistance = 10.0f; ///< Metres; farther, LOD 1
    int32_t mImposterSlot = -1;

private:
    void QueueSkinned(bool plain, bool exemplar);
    /// Takes a pending clip near its start, or the sequence's next clip when the current one finished.
    void AdvanceClips();

    std::array<sLodParts, 2> mLods{};
    int32_t mLodCount = 1;
    const Vetrin::cSkeleton* mSkeleton;
    cAnimatedCharacterRenderEnv* mEnv;
    bool mSharedEnv; ///< Otherwise the character deletes it
    uint32_t mPartMask;
    Matrix43 mWorld;
    Vector4 mWorldSphere{0, 0, 0, 0};
    std::array<bool, 2> mVisible{};
    std::array<int32_t, 3> mLodSlot{-1, -1, -1};
    std::array<float, 2> mDistance{};
    std::array<int32_t, 2> mRenderState{};
    std::array<int32_t, 3> mFrameSlot{};
    std::array<int32_t, cCharacterAssetDatabase::kMaxQuadrants> mTiles{};
    std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants> mUvOffsets{};
    const cAnimClipSequence* mSequence = nullptr;
    int32_t mCurrent = 0; ///< Position in the sequence
    int32_t mSharedIndex = -1;
    int32_t mPreviousIndex = -1;
    int32_t mPendingIndex = -1;
};

} // namespace SkinnedModel
