#include "anim/crowd/crowd_batcher.h"

#include "anim/crowd/animated_character.h"
#include "anim/crowd/crowd_frame.h"
#include "render/skinning/skinned_vertex_data.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "render/geometry/draw_primitive.h"
#include "render/resources/current_device.h"
#include "render/state/render_state_stack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SkinnedModel
{

namespace
{
constexpr uint32_t kVertexStride = sizeof(sBatchVertex);
constexpr uint32_t kMaxVertices = cCrowdBatcher::kVertexBytes / kVertexStride;
constexpr uint32_t kMaxIndices = cCrowdBatcher::kIndexBytes / 2;
/// 16-bit indices: a draw record holds fewer vertices than this.
constexpr uint32_t kRecordVertices = 0xFFFF;

void Normalise(float* n)
{
    const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0.0f)
        for (int i = 0; i < 3; ++i)
            n[i] /= l;
}
} // namespace

cCrowdBatcher& cCrowdBatcher::Get()
{
    static cCrowdBatcher batcher;
    return batcher;
}

void cCrowdBatcher::Startup()
{
    bool allocated = true;
    for (sSet& set : mSets)
    {
        set.mVertexBytes = Gfx::cZeroedBytes(kVertexBytes);
        set.mIndexBytes = Gfx::cZeroedBytes(kIndexBytes);
        allocated = allocated && set.mVertexBytes.size() == kVertexBytes && set.mIndexBytes.size() == kIndexBytes;
        set.mRecords.clear();
        set.mRecords.reserve(kMaxRecords + 1);
        set.mQueue.clear();
        set.mQueue.reserve(kMaxQueued + kMaxExemplars);
        set.mExemplars.clear();
        set.mExemplars.reserve(kMaxExemplars);
        set.mMemberRecords = 0;
        set.mVertexTotal = set.mIndexTotal = 0;
    }
    if (!allocated)
    {
        DebugPrintf("crowd: no memory for the vertex batch, the crowd is not drawn\n");
        Shutdown();
        return;
    }
    mTypes.clear();
    mQueueSet = 0;
    mDrawSet = 2;
    mFrameCounter = 0;
    mReady = true;
    mDrawn = false;
    SetImposterSink(this);
}

void cCrowdBatcher::Shutdown()
{
    for (sSet& set : mSets)
    {
        set.mVertexBytes = {};
        set.mIndexBytes = {};
        set.mRecords = {};
        set.mQueue = {};
        set.mExemplars = {};
        set.mMemberRecords = 0;
        set.mVertexTotal = set.mIndexTotal = 0;
    }
    mTypes = {};
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    mUploadedVertices = 0;
    mReady = false;
    SetBatchMode(false);
    SetImposterSink(nullptr);
}

void cCrowdBatcher::InitTypes(const cAnimatedCharacter& member)
{
    if (!mReady)
        return;
    mTypes.assign(size_t(SharedAnimations().Count()), sType{});
    for (sType& type : mTypes)
    {
        type.mLodCount = member.LodCount();
        for (int32_t lod = 0; lod < type.mLodCount; ++lod)
        {
            type.mLods[size_t(lod)] = &member.Lod(lod);
            size_t vertices = 0;
            for (int32_t p = 0; p < member.Lod(lod).mPartCount; ++p)
                if (const cSkinnedVertexData* part = member.Lod(lod).mParts[size_t(p)])
                    vertices += part->VertexCount();
            type.mCache[size_t(lod)].assign(vertices, sCacheRecord{});
        }
        type.mBoneCount = member.Skeleton() ? std::min(member.Skeleton()->BoneCount(), kMaxBones) : 0;
        type.mBones.fill(Matrix44::Identity);
    }
}

void cCrowdBatcher::SetBatchMode(bool on)
{
    mBatchMode = on && mReady;
    gCrowdFrame.mBatchMode = mBatchMode;
}

void cCrowdBatcher::BeginFrame(const Vector3& cameraPosition, const Vector3& cameraRight)
{
    if (!mBatchMode)
        return;
    mCameraRight = Vector3(cameraRight.x, 0.0f, cameraRight.z);
    const float l = std::sqrt(mCameraRight.x * mCameraRight.x + mCameraRight.z * mCameraRight.z);
    mCameraRight = l > 0.0f ? mCameraRight * (1.0f / l) : Vector3(1, 0, 0);
    mImposterCount = 0;
    sSet& set = mSets[size_t(mQueueSet)];
    set.mCamera = cameraPosition;
    set.mQueue.clear();
    set.mRecords.clear();
    set.mExemplars.clear();
    set.mMemberRecords = 0;
    set.mVertexTotal = set.mIndexTotal = 0;
    set.mBatchVertices = set.mBatchIndices = 0;
    set.mBatchStartVertex = set.mBatchStartIndex = 0;
    for (sType& type : mTypes)
    {
        type.mComputed = false;
        type.mLodUsed = {false, false};
    }
    mQueuedCount = 0;
    mRequestedVertices = mRequestedIndices = 0;
    mFrameOpen = true;
}

bool cCrowdBatcher::HasBones(int32_t type) const
{
    return type >= 0 && type < int32_t(mTypes.size()) && mTypes[size_t(type)].mComputed;
}

void cCrowdBatcher::ComputeBones(int32_t t, const Vetrin::cSkeleton& skeleton, const Vetrin::cJointMatrices& joints)
{
    if (t < 0 || t >= int32_t(mTypes.size()))
        return;
    sType& type = mTypes[size_t(t)];
    if (type.mComputed)
        return;
    const int32_t bones = std::min({type.mBoneCount, joints.Count(), skeleton.BoneCount()});
    for (int32_t i = 0; i < bones; ++i)
        MatrixMultiply(type.mBones[size_t(i)], skeleton.BindToJoint(i), joints[i]);
    type.mComputed = true;
}

void cCrowdBatcher::CloseRecord(sSet& set)
{
    if (set.mBatchVertices == 0 || set.mRecords.size() >= size_t(kMaxRecords))
        return;
    set.mRecords.push_back({set.mBatchStartVertex, set.mBatchVertices, set.mBatchStartIndex, set.mBatchIndices});
    set.mBatchStartVertex = set.mVertexTotal;
    set.mBatchStartIndex = set.mIndexTotal;
    set.mBatchVertices = set.mBatchIndices = 0;
}

bool cCrowdBatcher::Reserve(sSet& set, uint32_t v, uint32_t i, uint32_t& vertexStart, uint32_t& indexStart,
                            uint32_t& base)
{
    if (set.mVertexTotal + v > kMaxVertices || set.mIndexTotal + i > kMaxIndices || v >= kRecordVertices)
        return false;
    if (set.mBatchVertices + v >= kRecordVertices || set.mBatchIndices + i > kRecordVertices)
    {
        if (set.mRecords.size() >= size_t(kMaxRecords))
            return false;
        CloseRecord(set);
    }
    vertexStart = set.mVertexTotal;
    indexStart = set.mIndexTotal;
    base = set.mBatchVertices;
    set.mVertexTotal += v;
    set.mIndexTotal += i;
    set.mBatchVertices += v;
    set.mBatchIndices += i;
    return true;
}

void cCrowdBatcher::AddImposter(const Matrix43& frame, int32_t slot, float alpha, bool rowBehind)
{
    // The cross-fade quads of skinned members are left out: the figure would show through them.
    if (!mFrameOpen || alpha < 1.0f)
        return;
    const cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    const cTextureInfo* info = db.TextureInfo();
    const cCharacterAssetDatabase::sOutfit* outfit =
        slot >= kCrewSlot ? db.GetOutfit(slot - kCrewSlot, true) : db.GetOutfit(slot, false);
    if (!info || !outfit)
        return;
    struct sQuad
    {
        int32_t mQuadrant;
        float mHalfWidth, mBottom, mTop, mSide;
        float mU0, mV0, mU1, mV1; ///< Of the tile
    };
    // Part bits of the people's model: the jacket, the flag and the umbrella.
    constexpr uint32_t kJacket = 1u << 7, kFlag = 1u << 5, kUmbrella = 1u << 6;
    sQuad quads[5];
    int32_t n = 0;
    // The row in front hides the legs of anyone behind it, and a software renderer pays for every pixel.
    if (!rowBehind)
        quads[n++] = {4, 0.16f, 0.0f, 0.92f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    quads[n++] = {(outfit->mParts & kJacket) ? 3 : 2, 0.21f, 0.9f, 1.45f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    quads[n++] = {0, 0.1f, 1.44f, 1.72f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    if (outfit->mParts & kUmbrella)
        quads[n++] = {6, 0.5f, 1.85f, 2.05f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    else if (outfit->mParts & kFlag)
        quads[n++] = {6, 0.2f, 1.7f, 2.05f, -0.25f, 0.0f, 0.0f, 1.0f, 1.0f};
    sSet& set = mSets[size_t(mQueueSet)];
    uint32_t vertexStart = 0, indexStart = 0, base = 0;
    if (!Reserve(set, uint32_t(n) * 4, uint32_t(n) * 6, vertexStart, indexStart, base))
        return;
    ++mImposterCount;
    const float scale = std::sqrt(frame.mRow[1].x * frame.mRow[1].x + frame.mRow[1].y * frame.mRow[1].y +
                                  frame.mRow[1].z * frame.mRow[1].z);
    const Vector3 origin = frame.mTranslation - set.mCamera;
    const Vector3 right = mCameraRight * scale, up(0.0f, scale, 0.0f);
    // Lit as if turned to the camera.
    const Vector3 normal(-mCameraRight.z, 0.0f, mCameraRight.x);
    sBatchVertex* v = set.Vertices() + vertexStart;
    uint16_t* index = set.Indices() + indexStart;
    for (int32_t k = 0; k < n; ++k)
    {
        const sQuad& q = quads[k];
        const cTextureInfo::sQuadrant& area = info->Quadrant(std::min(q.mQuadrant, info->QuadrantCount() - 1));
        const int32_t tile = outfit->mTiles[size_t(q.mQuadrant)];
        const std::array<float, 2> offset = info->TileOffset(q.mQuadrant, tile);
        const float tw = area.mColumns > 0 ? area.mWidth / float(area.mColumns) : 0.0f;
        const float th = area.mRows > 0 ? area.mHeight / float(area.mRows) : 0.0f;
        const float u0 = area.mX + offset[0] + tw * q.mU0, u1 = area.mX + offset[0] + tw * q.mU1;
        const float v0 = area.mY + offset[1] + th * q.mV0, v1 = area.mY + offset[1] + th * q.mV1;
        const Vector3 centre = origin + right * q.mSide;
        const Vector3 corners[4] = {
            centre - right * q.mHalfWidth + up * q.mBottom, centre + right * q.mHalfWidth + up * q.mBottom,
            centre + right * q.mHalfWidth + up * q.mTop, centre - right * q.mHalfWidth + up * q.mTop};
        const float uvs[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        for (int c = 0; c < 4; ++c, ++v)
        {
            v->mPosition[0] = corners[c].x;
            v->mPosition[1] = corners[c].y;
            v->mPosition[2] = corners[c].z;
            v->mNormal[0] = normal.x;
            v->mNormal[1] = normal.y;
            v->mNormal[2] = normal.z;
            v->mUv[0] = uvs[c][0];
            v->mUv[1] = uvs[c][1];
        }
        const uint32_t b = base + uint32_t(k) * 4;
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            *index++ = uint16_t(b + i);
    }
}

void cCrowdBatcher::MeasureParts(int32_t t, int32_t lod, uint32_t partMask, uint32_t& v, uint32_t& i) const
{
    const sLodParts& parts = *mTypes[size_t(t)].mLods[size_t(lod)];
    v = i = 0;
    for (int32_t p = 0; p < parts.mPartCount; ++p)
        if ((partMask & (1u << p)) && parts.mParts[size_t(p)])
        {
            v += parts.mParts[size_t(p)]->VertexCount();
            i += parts.mParts[size_t(p)]->IndexCount();
        }
}

bool cCrowdBatcher::Push(sSet& set, int32_t t, int32_t lod, const Matrix43& frame, uint32_t partMask,
                         const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv, uint32_t v,
                         uint32_t i, sQueued*& queued)
{
    uint32_t vertexStart = 0, indexStart = 0, base = 0;
    if (!Reserve(set, v, i, vertexStart, indexStart, base))
        return false;
    sQueued q;
    q.mType = t;
    q.mLod = lod;
    q.mPartMask = partMask;
    q.mFrame = frame;
    q.mUv = uv;
    q.mVertexStart = vertexStart;
    q.mIndexStart = indexStart;
    q.mBaseVertex = base;
    mTypes[size_t(t)].mLodUsed[size_t(lod)] = true;
    set.mQueue.push_back(q);
    queued = &set.mQueue.back();
    return true;
}

bool cCrowdBatcher::Queue(int32_t t, int32_t lod, const Matrix43& frame, uint32_t partMask,
                          const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv)
{
    if (!gCrowdSettings.mBatchQueue)
        return true;
    if (!mFrameOpen || t < 0 || t >= int32_t(mTypes.size()) || lod < 0 || lod >= mTypes[size_t(t)].mLodCount)
        return false;
    sSet& set = mSets[size_t(mQueueSet)];
    uint32_t v = 0, i = 0;
    MeasureParts(t, lod, partMask, v, i);
    ++mQueuedCount;
    mRequestedVertices += v;
    mRequestedIndices += i;
    // Members past the built positions would reserve memory that nobody writes: refused here. So are
    // members after the exemplars, whose records the frame does not draw.
    if (int32_t(set.mQueue.size()) >= kMaxBuilt || !set.mExemplars.empty())
        return false;
    Matrix43 relative = frame;
    relative.mTranslation = frame.mTranslation - set.mCamera;
    sQueued* q = nullptr;
    return Push(set, t, lod, relative, partMask, uv, v, i, q);
}

bool cCrowdBatcher::QueueExemplar(int32_t slot, int32_t t, int32_t lod, uint32_t partMask,
                                  const std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>& uv)
{
    if (!mFrameOpen || slot < 0 || t < 0 || t >= int32_t(mTypes.size()) || lod < 0 ||
        lod >= mTypes[size_t(t)].mLodCount)
        return false;
    sSet& set = mSets[size_t(mQueueSet)];
    if (int32_t(set.mExemplars.size()) >= kMaxExemplars || int32_t(set.mQueue.size()) >= kMaxBuilt + kMaxExemplars)
        return false;
    if (set.mExemplars.empty())
    {
        // The members' records end here: the frame's draw stops before the exemplars.
        CloseRecord(set);
        set.mMemberRecords = set.mRecords.size();
    }
    uint32_t v = 0, i = 0;
    MeasureParts(t, lod, partMask, v, i);
    Matrix43 model;
    model.SetIdentity();
    sQueued* q = nullptr;
    if (v == 0 || !Push(set, t, lod, model, partMask, uv, v, i, q))
        return false;
    set.mExemplars.push_back({slot, q->mVertexStart - q->mBaseVertex, q->mBaseVertex + v, q->mIndexStart, i});
    return true;
}

void cCrowdBatcher::SkinType(sType& type, int32_t lod)
{
    const sLodParts& parts = *type.mLods[size_t(lod)];
    sCacheRecord* out = type.mCache[size_t(lod)].data();
    for (int32_t p = 0; p < parts.mPartCount; ++p)
    {
        const cSkinnedVertexData* part = parts.mParts[size_t(p)];
        if (!part)
            continue;
        for (const sUnpackedVertex& v : part->Unpacked())
        {
            float pos[3] = {}, nrm[3] = {};
            // At most three influences; a second weight of 0 means one bone, whatever the first weight.
            const int32_t influences = v.mWeights[1] == 0.0f ? 1 : (v.mWeights[2] == 0.0f ? 2 : 3);
            for (int32_t k = 0; k < influences; ++k)
            {
                const int32_t bone = std::clamp(v.mIndices[k], 0, std::max(type.mBoneCount - 1, 0));
                const Matrix44& m = type.mBones[size_t(bone)];
                const float w = influences == 1 ? 1.0f : v.mWeights[k];
                for (int c = 0; c < 3; ++c)
                {
                    pos[c] +=
                        w * (v.mPosition[0] * m[0][c] + v.mPosition[1] * m[1][c] + v.mPosition[2] * m[2][c] + m[3][c]);
                    nrm[c] += w * (v.mNormal[0] * m[0][c] + v.mNormal[1] * m[1][c] + v.mNormal[2] * m[2][c]);
                }
            }
            Normalise(nrm);
            std::memcpy(out->mPosition, pos, sizeof(pos));
            std::memcpy(out->mNormal, nrm, sizeof(nrm));
            out->mUv[0] = v.mTexCoord[0];
            out->mUv[1] = v.mTexCoord[1];
            out->mQuadrant = int32_t(v.mTexCoord[2]);
            ++out;
        }
    }
}

void cCrowdBatcher::Emit(sSet& set, const sQueued& q, bool)
{
    const sType& type = mTypes[size_t(q.mType)];
    const sLodParts& parts = *type.mLods[size_t(q.mLod)];
    const sCacheRecord* cache = type.mCache[size_t(q.mLod)].data();
    sBatchVertex* vertex = set.Vertices() + q.mVertexStart;
    uint16_t* index = set.Indices() + q.mIndexStart;
    uint32_t base = q.mBaseVertex;
    const Matrix43& f = q.mFrame;
    for (int32_t p = 0; p < parts.mPartCount; ++p)
    {
        const cSkinnedVertexData* part = parts.mParts[size_t(p)];
        if (!part)
            continue;
        const uint32_t count = part->VertexCount();
        if (q.mPartMask & (1u << p))
        {
            for (uint32_t k = 0; k < count; ++k, ++vertex)
            {
                const sCacheRecord& r = cache[k];
                for (int c = 0; c < 3; ++c)
                {
                    vertex->mPosition[c] = r.mPosition[0] * f.mRow[0][c] + r.mPosition[1] * f.mRow[1][c] +
                                           r.mPosition[2] * f.mRow[2][c] + f.mTranslation[c];
                    vertex->mNormal[c] =
                        r.mNormal[0] * f.mRow[0][c] + r.mNormal[1] * f.mRow[1][c] + r.mNormal[2] * f.mRow[2][c];
                }
                Normalise(vertex->mNormal);
                const int32_t quadrant = std::clamp(r.mQuadrant, 0, cCharacterAssetDatabase::kMaxQuadrants - 1);
                vertex->mUv[0] = r.mUv[0] + q.mUv[size_t(quadrant)][0];
                vertex->mUv[1] = r.mUv[1] + q.mUv[size_t(quadrant)][1];
            }
            for (uint16_t i : part->PartIndices())
                *index++ = uint16_t(base + i);
            base += count;
        }
        cache += count;
    }
}

void cCrowdBatcher::Build()
{
    if (!mBatchMode || !mFrameOpen)
        return;
    sSet& set = mSets[size_t(mQueueSet)];
    if (mRequestedVertices > kMaxVertices && !mReportedVertices)
    {
        DebugPrintf("ran out of vertex memory trying to render all %d crowd instances! (only rendered %d of them)\n",
                    int(mQueuedCount), int(set.mQueue.size()));
        mReportedVertices = true;
    }
    if (mRequestedIndices > kMaxIndices && !mReportedIndices)
    {
        DebugPrintf("ran out of index memory trying to render all %d crowd instances! (only rendered %d of them)\n",
                    int(mQueuedCount), int(set.mQueue.size()));
        mReportedIndices = true;
    }
    CloseRecord(set);
    if (set.mExemplars.empty())
        set.mMemberRecords = set.mRecords.size();
    mFrameOpen = false;
    for (sType& type : mTypes)
        if (type.mComputed)
            for (int32_t lod = 0; lod < type.mLodCount; ++lod)
                if (type.mLodUsed[size_t(lod)])
                    SkinType(type, lod);
    for (size_t p = 0; p < set.mQueue.size(); ++p)
        Emit(set, set.mQueue[p], p == 0);
}

uint32_t cCrowdBatcher::DrawnVertexCount() const
{
    uint32_t n = 0;
    for (const sDrawRecord& r : mSets[size_t(mDrawSet)].mRecords)
        n += r.mVertexCount;
    return n;
}

void cCrowdBatcher::Rotate()
{
    if (!mReady)
        return;
    mFrameCounter = (mFrameCounter + 1) % 12;
    mDrawSet = mQueueSet;
    mQueueSet = (mQueueSet + 1) % 3;
    Gfx::IDevice* device = CurrentGfxDevice();
    const sSet& drawn = mSets[size_t(mDrawSet)];
    if (device && !drawn.mRecords.empty())
        UploadDrawnSet(*device);
}

void cCrowdBatcher::UploadDrawnSet(Gfx::IDevice& device)
{
    const sSet& drawn = mSets[size_t(mDrawSet)];
    if (!mVertexBuffer)
        mVertexBuffer =
            device.CreateVertexBuffer(kVertexBytes, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly, Gfx::ePool::Lost);
    if (!mIndexBuffer)
        mIndexBuffer =
            device.CreateIndexBuffer(kIndexBytes, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly, Gfx::ePool::Lost);
    if (!mVertexBuffer || !mIndexBuffer)
        return;
    const uint32_t vertexBytes = drawn.mVertexTotal * kVertexStride, indexBytes = drawn.mIndexTotal * 2;
    if (vertexBytes == 0 || indexBytes == 0)
        return;
    if (uint8_t* out = mVertexBuffer->Lock(0, vertexBytes, Gfx::kLockDiscard))
    {
        std::memcpy(out, drawn.Vertices(), vertexBytes);
        mVertexBuffer->Unlock();
    }
    if (uint8_t* out = mIndexBuffer->Lock(0, indexBytes, Gfx::kLockDiscard))
    {
        std::memcpy(out, drawn.Indices(), indexBytes);
        mIndexBuffer->Unlock();
    }
}

void cCrowdBatcher::Release()
{
    mVertexBuffer.reset();
    mIndexBuffer.reset();
}

void cCrowdBatcher::Restore(Gfx::IDevice& device)
{
    if (mReady && !mSets[size_t(mDrawSet)].mRecords.empty())
        UploadDrawnSet(device);
}

bool cCrowdBatcher::DrawAll()
{
    if (!gCrowdSettings.mBatchRender || !mBatchMode || !mVertexBuffer || !mIndexBuffer)
        return false;
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    const sSet& drawn = mSets[size_t(mDrawSet)];
    if (mSingleSlot >= 0)
    {
        for (const sExemplar& e : drawn.mExemplars)
            if (e.mSlot == mSingleSlot && draw)
                draw->DrawIndexedStatic(ePrimitiveType::TriangleList, mVertexBuffer.get(), e.mVertexCount,
                                        kVertexStride, e.mRecordVertex * kVertexStride, mIndexBuffer.get(),
                                        e.mIndexCount, e.mIndexStart);
        return false;
    }
    if (mDrawn)
        return false;
    mDrawn = true;
    if (!draw)
        return false;
    // The figures far away are seen from either side.
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    for (size_t k = 0; k < drawn.mMemberRecords && k < drawn.mRecords.size(); ++k)
    {
        const sDrawRecord& r = drawn.mRecords[k];
        draw->DrawIndexedStatic(ePrimitiveType::TriangleList, mVertexBuffer.get(), r.mVertexCount, kVertexStride,
                                r.mVertexStart * kVertexStride, mIndexBuffer.get(), r.mIndexCount, r.mIndexStart);
    }
    if (stack)
        stack->Pop();
    return true;
}

} // namespace SkinnedModel
