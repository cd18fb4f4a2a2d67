#pragma once
// The crowd vertex batch: every skinned member of a frame drawn in a few draws. Members are queued with
// their shared animation (their "type"), level of detail, frame and outfit; the bones of each type are
// computed once, each type's parts skinned once into a model-space cache, and every member's parts placed
// from the cache into the vertex stream, relative to the frame's camera so that the floats keep their
// precision. The worker writes processor memory only; the main thread uploads a finished set into the
// graphics buffers at the flip and draws it during the next frame, while the worker fills another.
#include "anim/crowd/animated_character.h"
#include "anim/crowd/animation_data.h"
#include "anim/crowd/character_asset_database.h"

#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "platform/gfx/zeroed_bytes.h"
#include "render/resources/device_resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Gfx
{
class cVertexBuffer;
class cIndexBuffer;
} // namespace Gfx

namespace SkinnedModel
{

class cAnimatedCharacter;
struct sLodParts;

/// A vertex of the batch: position relative to the frame's camera, normal, atlas coordinates.
struct sBatchVertex
{
    float mPosition[3];
    float mNormal[3];
    float mUv[2];
};
static_assert(sizeof(sBatchVertex) == 32);

/// Far people are flat figures facing the camera, textured from their outfit's tiles: legs, body, head, and
/// what they hold up.
class cCrowdBatcher : public IImposterSink, public Pigmo::cDeviceResourceManager
{
public:
    static constexpr uint32_t kVertexBytes = 0x200000; ///< Per buffer set
    static constexpr uint32_t kIndexBytes = 307200;
    static constexpr int32_t kMaxQueued = 2048;
    static constexpr int32_t kMaxBuilt = 512; ///< Queue positions built into the stream
    static constexpr int32_t kMaxBones = 32;
    static constexpr int32_t kMaxRecords = 16;
    static constexpr int32_t kMaxExemplars = 256;

    struct sDrawRecord
    {
        uint32_t mVertexStart = 0; ///< Vertices
        uint32_t mVertexCount = 0;
        uint32_t mIndexStart = 0;
        uint32_t mIndexCount = 0;
    };

    static cCrowdBatcher& Get();

    /// At crowd load: the processor memory of the three sets.
    void Startup();
    void Shutdown();
    bool IsReady() const { return mReady; }
    /// The types (shared animations) and their caches, from a member's levels of detail.
    void InitTypes(const cAnimatedCharacter& member);
    void SetBatchMode(bool on);

    /// Worker, start of the crowd job: the queue set follows this camera; imposters turn to its right axis.
    void BeginFrame(const Vector3& cameraPosition, const Vector3& cameraRight = Vector3(1, 0, 0));
    /// Worker: slot is an outfit of the database, or kCrewSlot + a crew outfit.
    void AddImposter(const Matrix43& frame, int32_t slot, float alpha, bool rowBehind = false) override;
    bool IsExemplar(const cAnimatedCharacter*) const override { return false; }
    static constexpr int32_t kCrewSlot = 1000;
    int32_t ImposterCount() const { return mImposterCount; }
    bool HasBones(int32_t type) const;
    void ComputeBones(int32_t type, const Vetrin::cSkeleton& skeleton, const Vetrin::cJointMatrices& joints);
    /// False when the member does not fit the frame's memory (it is then not drawn this frame).
    bool Queue(int32_t type, int32_t lod, const Matrix43& frame, uint32_t partMask,
               const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv);
    /// Worker, after every member of the frame: an imposter slot's exemplar in its own model space, kept
    /// out of the frame's draw and drawn alone into its atlas tiles. False when it does not fit.
    bool QueueExemplar(int32_t slot, int32_t type, int32_t lod, uint32_t partMask,
                       const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv);
    /// The exemplars of the drawn set, in the order they were queued.
    int32_t DrawnExemplarCount() const { return int32_t(mSets[size_t(mDrawSet)].mExemplars.size()); }
    int32_t DrawnExemplarSlot(int32_t i) const { return mSets[size_t(mDrawSet)].mExemplars[size_t(i)].mSlot; }
    /// Main thread: with a slot of 0 or more, the draw draws only that exemplar; -1 draws the members.
    void SetSingleSlot(int32_t slot) { mSingleSlot = slot; }
    int32_t SingleSlot() const { return mSingleSlot; }
    /// Worker, end of the crowd job: skins the types and writes the queued members.
    void Build();

    /// Main thread, with the worker parked: the set just built becomes the drawn one (uploaded into the
    /// graphics buffers, made on first use), and the next job fills another.
    void Rotate();
    /// Main thread: draws the drawn set, once a frame; true when this call drew the members.
    bool DrawAll();
    /// The next frame's draw may draw again.
    void BeginDraw() { mDrawn = false; }
    /// Before a device reset: the graphics buffers are given up.
    void Release() override;
    /// After it: they are made again and hold the drawn set, so the members draw on the next frame.
    void Restore(Gfx::IDevice& device) override;

    /// Where the drawn set's camera stood: its vertices are relative to it.
    const Vector3& DrawnCamera() const { return mSets[size_t(mDrawSet)].mCamera; }
    int32_t QueuedCount() const { return mQueuedCount; }
    int32_t DrawnRecordCount() const { return int32_t(mSets[size_t(mDrawSet)].mRecords.size()); }
    uint32_t DrawnVertexCount() const;
    std::span<const sBatchVertex> BuiltVertices(int32_t set) const
    {
        const sSet& s = mSets[size_t(set)];
        return {s.Vertices(), s.mVertexTotal};
    }
    int32_t DrawSet() const { return mDrawSet; }

private:
    /// The drawn set into the graphics buffers, which are made on first use.
    void UploadDrawnSet(Gfx::IDevice& device);

    struct sQueued
    {
        int32_t mType = 0, mLod = 0;
        uint32_t mPartMask = 0;
        Matrix43 mFrame;
        std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants> mUv{};
        uint32_t mVertexStart = 0, mIndexStart = 0, mBaseVertex = 0;
    };
    /// An exemplar's part of the stream: its record's first vertex, then its indices.
    struct sExemplar
    {
        int32_t mSlot = -1;
        uint32_t mRecordVertex = 0;
        uint32_t mVertexCount = 0; ///< From the record's first vertex to the exemplar's last
        uint32_t mIndexStart = 0, mIndexCount = 0;
    };
    struct sSet
    {
        Vector3 mCamera;
        // Taken from the system already zeroed: a busy stand fills about two thirds of the vertices and a
        // fifth of the indices, and the pages never written cost no memory.
        Gfx::cZeroedBytes mVertexBytes; ///< kMaxVertices sBatchVertex
        Gfx::cZeroedBytes mIndexBytes;  ///< kMaxIndices 16-bit indices
        sBatchVertex* Vertices() { return reinterpret_cast<sBatchVertex*>(mVertexBytes.data()); }
        const sBatchVertex* Vertices() const { return reinterpret_cast<const sBatchVertex*>(mVertexBytes.data()); }
        uint16_t* Indices() { return reinterpret_cast<uint16_t*>(mIndexBytes.data()); }
        const uint16_t* Indices() const { return reinterpret_cast<const uint16_t*>(mIndexBytes.data()); }
        std::vector<sDrawRecord> mRecords;
        std::vector<sQueued> mQueue;
        std::vector<sExemplar> mExemplars;
        size_t mMemberRecords = 0; ///< Records before the exemplars', drawn by the frame
        uint32_t mVertexTotal = 0, mIndexTotal = 0;
        uint32_t mBatchVertices = 0, mBatchIndices = 0, mBatchStartVertex = 0, mBatchStartIndex = 0;
    };
    struct sCacheRecord
    {
        float mPosition[3];
        float mNormal[3];
        float mUv[2];
        int32_t mQuadrant;
    };
    struct sType
    {
        std::array<const sLodParts*, 2> mLods{};
        int32_t mLodCount = 0;
        std::array<std::vector<sCacheRecord>, 2> mCache;
        std::array<Matrix44, kMaxBones> mBones;
        int32_t mBoneCount = 0;
        bool mComputed = false;
        std::array<bool, 2> mLodUsed{};
    };

    void CloseRecord(sSet& set);
    /// Room for v vertices and i indices in the queue set: their starts, or false when they do not fit.
    bool Reserve(sSet& set, uint32_t v, uint32_t i, uint32_t& vertexStart, uint32_t& indexStart, uint32_t& base);
    void MeasureParts(int32_t type, int32_t lod, uint32_t partMask, uint32_t& vertices, uint32_t& indices) const;
    bool Push(sSet& set, int32_t type, int32_t lod, const Matrix43& frame, uint32_t partMask,
              const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv, uint32_t vertices,
              uint32_t indices, sQueued*& queued);
    void SkinType(sType& type, int32_t lod);
    void Emit(sSet& set, const sQueued& q, bool first);

    std::array<sSet, 3> mSets;
    std::vector<sType> mTypes;
    int32_t mQueueSet = 0, mDrawSet = 2, mFrameCounter = 0;
    int32_t mQueuedCount = 0;
    int32_t mImposterCount = 0;
    Vector3 mCameraRight{1, 0, 0};
    uint32_t mRequestedVertices = 0, mRequestedIndices = 0;
    bool mReportedVertices = false, mReportedIndices = false;
    bool mReady = false;
    bool mBatchMode = false;
    bool mDrawn = false;
    bool mFrameOpen = false;
    int32_t mSingleSlot = -1;
    std::unique_ptr<Gfx::cVertexBuffer> mVertexBuffer;
    std::unique_ptr<Gfx::cIndexBuffer> mIndexBuffer;
    uint32_t mUploadedVertices = 0;
};

} // namespace SkinnedModel
