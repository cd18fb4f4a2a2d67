#include "render/draw/quad_render_manager.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

namespace Pigmo
{
namespace
{
constexpr uint16_t kQuadPattern[6] = {0, 1, 2, 3, 0, 2};
}

cQuadRenderManager::cQuadRenderManager(Gfx::IDevice& device, uint32_t capacity)
    : mCapacity(capacity), mVertexBytes(capacity * kBytesPerQuad)
{
    // Every vertex of the index pattern must stay within 16-bit indices.
    if (mCapacity > 0x10000 / 4)
    {
        DebugPrintf("Quad render manager limited to %u quads\n", 0x10000 / 4);
        mCapacity = 0x10000 / 4;
        mVertexBytes = mCapacity * kBytesPerQuad;
    }
    Restore(device);
}

cQuadRenderManager::~cQuadRenderManager()
{
    Release();
}

void cQuadRenderManager::Restore(Gfx::IDevice& device)
{
    mIndices = device.CreateIndexBuffer(mCapacity * 12, Gfx::kUsageWriteOnly, Gfx::ePool::Lost);
    uint16_t* indices = mIndices ? reinterpret_cast<uint16_t*>(mIndices->Lock(0, 0)) : nullptr;
    if (!indices)
    {
        DebugPrintf("Failed to create quad index buffer\n");
        mIndices.reset();
    }
    else
    {
        for (uint32_t q = 0; q < mCapacity; ++q)
            for (uint32_t i = 0; i < 6; ++i)
                indices[q * 6 + i] = uint16_t(4 * q + kQuadPattern[i]);
        mIndices->Unlock();
    }
    mVertices = device.CreateVertexBuffer(mVertexBytes, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly, Gfx::ePool::Lost);
    if (!mVertices)
        DebugPrintf("Failed to create quad vertex buffer\n");
    mWriteOffset = mVertexBytes;
    mLocked = false;
}

void cQuadRenderManager::Release()
{
    mIndices.reset();
    mVertices.reset();
    mLocked = false;
}

void* cQuadRenderManager::BeginQuadBatch(uint32_t count, uint32_t stride)
{
    mStride = stride;
    const uint64_t bytes = uint64_t(count) * stride * 4;
    mBatchBytes = uint32_t(bytes);
    mDropped = !mVertices || !mIndices || count > mCapacity || bytes > mVertexBytes || bytes == 0;
    if (!mDropped)
    {
        uint32_t flags = Gfx::kLockNoOverwrite;
        if (uint64_t(mWriteOffset) + bytes > mVertexBytes)
        {
            mWriteOffset = 0;
            flags = Gfx::kLockDiscard;
        }
        if (void* memory = mVertices->Lock(mWriteOffset, mBatchBytes, flags))
        {
            mLocked = true;
            return memory;
        }
        mDropped = true;
    }
    if (count > mCapacity || bytes > mVertexBytes)
        DebugPrintf("Quad batch of %u quads of stride %u exceeds the quad buffer: dropped\n", count, stride);
    constexpr uint64_t kScratchLimit = uint64_t(64) << 20;
    if (bytes > kScratchLimit)
        return nullptr;
    mScratch.assign(size_t(bytes) + 16, 0);
    return mScratch.data();
}

void cQuadRenderManager::EndQuadBatch(Gfx::IDevice& device, uint32_t count)
{
    if (!mLocked)
    {
        mDropped = false;
        mStride = 0;
        return;
    }
    mVertices->Unlock();
    mLocked = false;
    const uint64_t bytes = uint64_t(count) * mStride * 4;
    if (count > 0 && bytes <= mBatchBytes && !mDropped)
    {
        device.SetIndices(mIndices.get());
        device.SetStream(0, mVertices.get(), mWriteOffset, mStride);
        device.DrawIndexed(Gfx::ePrimitive::Triangles, 0, count * 4, 0, count * 2);
    }
    mWriteOffset += mBatchBytes;
    mStride = 0;
    mDropped = false;
}

} // namespace Pigmo

void* BeginQuadBatch(uint32_t count, uint32_t stride)
{
    Pigmo::cQuadRenderManager* manager = Pigmo::cQuadRenderManager::Get();
    return manager ? manager->BeginQuadBatch(count, stride) : nullptr;
}

void EndQuadBatch(Gfx::IDevice& device, uint32_t count)
{
    if (Pigmo::cQuadRenderManager* manager = Pigmo::cQuadRenderManager::Get())
        manager->EndQuadBatch(device, count);
}
