#include "render/vegetation/renderable_veggie.h"

#include "render/geometry/draw_primitive.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"

#include "core/debug_output.h"

#include "storage/files/handles.h"

#include <algorithm>

namespace Veggie
{

namespace
{
constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kCardBytes = 32;
constexpr uint32_t kVerticesPerQuad = 4;
constexpr uint32_t kIndicesPerQuad = 6;

bool ReadFaceMeSet(Loader& loader, sFaceMeSet& set)
{
    if (loader.Remaining() < kHeaderBytes)
        return false;
    set.mCount = loader.ReadU32();
    set.mKind = loader.ReadU32();
    set.mDistance = loader.ReadFloat();
    set.mReserved = loader.ReadU32();
    if (set.mCount > sFaceMeSet::kMaxCards || loader.Remaining() < set.mCount * kCardBytes)
    {
        DebugPrintf("Vegetation renderable: face-me set of %u cards does not fit\n", set.mCount);
        return false;
    }
    for (uint32_t k = 0; k < set.mCount; ++k)
    {
        sFaceMeCard& c = set.mCards[k];
        for (float* v : {&c.mWidth, &c.mHeight, &c.mUMin, &c.mVMin, &c.mUMax, &c.mVMax, &c.mFade0, &c.mFade1})
            *v = loader.ReadFloat();
    }
    return true;
}

/// The quads must lie inside the vertex data they name.
bool QuadsFit(const Pigmo2::sDrawCall& draw)
{
    if (draw.mActive == 0)
        return true;
    if (!draw.mVertexData || draw.mStride == 0)
        return false;
    const uint64_t end = uint64_t(draw.mStreamOffset) + uint64_t(draw.mActive) * kVerticesPerQuad * draw.mStride;
    return end <= draw.mVertexData->VertexBytes();
}
} // namespace

bool cRenderableVeggie::LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                                std::span<Pigmo2::cVertexData* const> vertexData)
{
    if (loader.Remaining() < 8)
        return false;
    loader.ReadU32(); // start marker, not checked
    loader.ReadU32(); // flags, replaced below
    if (!mDrawCall.Load(loader, vertexData))
        return false;
    sFaceMeSet set;
    if (!ReadFaceMeSet(loader, set))
        return false;
    if (!QuadsFit(mDrawCall))
    {
        DebugPrintf("Vegetation renderable: %u quads of stride %u do not fit their vertex data\n", mDrawCall.mActive,
                    mDrawCall.mStride);
        return false;
    }
    if (cVeggieManager* manager = cVeggieManager::Get())
        mSetIndex = manager->AddFaceMeSet(set);
    if (mDrawCall.mType == ePrimitiveType::Invalid)
        mDrawCall.mType = ePrimitiveType::TriangleList;
    if (loader.Remaining() < 12)
        return false;
    mWorldOffset.x = loader.ReadFloat();
    mWorldOffset.y = loader.ReadFloat();
    mWorldOffset.z = loader.ReadFloat();
    mFlags = kVeggieFlags;
    if (!ReadRenderableBounds(loader, mBox, mSphere) || loader.Remaining() < 4)
        return false;
    mCullDistance = set.mDistance + mSphere.mRadius;
    loader.ReadU32(); // end marker, not checked
    return true;
}

void cRenderableVeggie::PreDraw()
{
    cVeggieManager* manager = cVeggieManager::Get();
    if (!manager)
        return;
    manager->SetWorldOffset(mWorldOffset);
    if (mSetIndex != manager->CurrentSet())
    {
        manager->ApplyFaceMeSet(mSetIndex);
        manager->SetCurrentSet(mSetIndex);
    }
}

bool cRenderableVeggie::BreaksBatch() const
{
    const cVeggieManager* manager = cVeggieManager::Get();
    return !manager || mSetIndex != manager->CurrentSet();
}

void cRenderableVeggie::Draw()
{
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    Gfx::cIndexBuffer* quads = Pigmo2::gQuadIndexBuffer.Buffer();
    if (mDrawCall.mActive == 0 || !mDrawCall.mVertexData || !draw || !quads)
        return;
    cSamplerStateCache* sampler = SamplerStateCache(0);
    if (sampler)
    {
        sampler->PushMark();
        sampler->SetState(Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear));
        sampler->SetState(Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear));
        sampler->SetState(Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::Point));
        sampler->Apply();
    }
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->Flush();
    const uint32_t perBatch = std::min(kQuadsPerBatch, Pigmo2::gQuadIndexBuffer.Quads());
    for (uint32_t done = 0; done < mDrawCall.mActive && perBatch > 0;)
    {
        const uint32_t n = std::min(perBatch, mDrawCall.mActive - done);
        const uint32_t offset = mDrawCall.mStreamOffset + mDrawCall.mStride * done * kVerticesPerQuad;
        draw->DrawIndexedStatic(ePrimitiveType::TriangleList, mDrawCall.mVertexData->VertexBuffer(),
                                n * kVerticesPerQuad, mDrawCall.mStride, offset, quads, n * kIndicesPerQuad, 0);
        done += n;
    }
    if (sampler)
    {
        sampler->PopStates();
        sampler->Apply();
    }
}

bool RegisterRenderableVeggie(Pigmo2::cRenderableFactory& factory)
{
    factory.Register("cRenderableVeggie", []() -> Pigmo2::cRenderable* { return new cRenderableVeggie; });
    return factory.Find("cRenderableVeggie") != nullptr;
}

} // namespace Veggie
