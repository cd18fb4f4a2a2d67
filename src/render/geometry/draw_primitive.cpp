#include "render/geometry/draw_primitive.h"

#include "render/resources/current_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

namespace Pigmo2
{

cDrawPrimitive::cDrawPrimitive()
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        CreateRings(*device);
}

cDrawPrimitive::~cDrawPrimitive()
{
    Release();
}

void cDrawPrimitive::CreateRings(Gfx::IDevice& device)
{
    const uint32_t usage = Gfx::kUsageDynamic | Gfx::kUsageWriteOnly;
    mIndexRing = device.CreateIndexBuffer(kIndexRingBytes, usage, Gfx::ePool::Lost);
    mVertexRing = device.CreateVertexBuffer(kVertexRingBytes, usage, Gfx::ePool::Lost);
}

void cDrawPrimitive::Restore(Gfx::IDevice& device)
{
    CreateRings(device);
}

void cDrawPrimitive::Release()
{
    mIndexRing.reset();
    mVertexRing.reset();
    mIndexLocked = mVertexLocked = false;
}

void* cDrawPrimitive::LockRing(Gfx::cBuffer* ring, uint32_t ringBytes, uint32_t& offset, uint32_t bytes)
{
    uint32_t flags = Gfx::kLockNoOverwrite;
    if (uint64_t(offset) + bytes > ringBytes)
    {
        offset = 0;
        flags = Gfx::kLockDiscard;
    }
    return ring->Lock(offset, bytes, flags);
}

void* cDrawPrimitive::BeginVertices(ePrimitiveType type, uint32_t count, uint32_t stride)
{
    mType = type;
    mVertexCount = count;
    mStride = stride;
    const uint64_t bytes = uint64_t(count) * stride;
    mVertexBytes = uint32_t(bytes);
    void* memory = nullptr;
    if (mVertexRing && bytes > 0 && bytes <= kVertexRingBytes)
        memory = LockRing(mVertexRing.get(), kVertexRingBytes, mVertexOffset, mVertexBytes);
    mVertexLocked = memory != nullptr;
    mDropped = !memory;
    if (mDropped)
    {
        if (bytes > kVertexRingBytes)
            DebugPrintf("Dynamic draw of %u vertices of %u bytes exceeds the vertex ring: dropped\n", count, stride);
        // Callers write into what they get; beyond this even scratch memory is refused.
        constexpr uint64_t kScratchLimit = uint64_t(64) << 20;
        if (bytes > kScratchLimit)
            return nullptr;
        mScratch.assign(size_t(bytes) + 16, 0);
        memory = mScratch.data();
    }
    return memory;
}

void cDrawPrimitive::EndVertices()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (mVertexLocked)
    {
        mVertexRing->Unlock();
        mVertexLocked = false;
        Gfx::ePrimitive primitive;
        const int32_t primitives = PrimitiveCountFromElements(mType, mVertexCount);
        if (device && !mDropped && primitives > 0 && ToGfxPrimitive(mType, primitive))
        {
            device->SetIndices(nullptr);
            device->SetStream(0, mVertexRing.get(), mVertexOffset, mStride);
            device->Draw(primitive, 0, uint32_t(primitives));
        }
        mVertexOffset += mVertexBytes;
    }
    mDropped = false;
    mVertexCount = mStride = mVertexBytes = 0;
}

void* cDrawPrimitive::BeginIndexed(ePrimitiveType type, uint32_t vertices, uint32_t indices, uint32_t stride,
                                   uint16_t** indexOut)
{
    const uint64_t indexBytes = uint64_t(indices) * 2;
    mIndexBytes = uint32_t(indexBytes);
    mIndexCount = indices;
    void* indexMemory = nullptr;
    if (mIndexRing && indexBytes > 0 && indexBytes <= kIndexRingBytes)
        indexMemory = LockRing(mIndexRing.get(), kIndexRingBytes, mIndexOffset, mIndexBytes);
    mIndexLocked = indexMemory != nullptr;
    void* vertexMemory = BeginVertices(type, vertices, stride);
    if (!mIndexLocked || mDropped)
    {
        if (!mIndexLocked && indexBytes > kIndexRingBytes)
            DebugPrintf("Dynamic draw of %u indices exceeds the index ring: dropped\n", indices);
        // Both halves must be real for the draw; keep a scratch block for the indices too.
        mDropped = true;
        const size_t vertexBytes = size_t(vertices) * stride;
        mScratch.resize(vertexBytes + size_t(indexBytes) + 16);
        vertexMemory = mScratch.data();
        if (!mIndexLocked)
            indexMemory = mScratch.data() + vertexBytes;
    }
    if (indexOut)
        *indexOut = static_cast<uint16_t*>(indexMemory);
    return vertexMemory;
}

void cDrawPrimitive::EndIndexed()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (mIndexLocked)
        mIndexRing->Unlock();
    if (mVertexLocked)
        mVertexRing->Unlock();
    Gfx::ePrimitive primitive;
    const int32_t primitives = PrimitiveCountFromElements(mType, mIndexCount);
    if (device && mIndexLocked && mVertexLocked && !mDropped && primitives > 0 && ToGfxPrimitive(mType, primitive))
    {
        device->SetIndices(mIndexRing.get());
        device->SetStream(0, mVertexRing.get(), mVertexOffset, mStride);
        device->DrawIndexed(primitive, 0, mVertexCount, mIndexOffset / 2, uint32_t(primitives));
    }
    if (mIndexLocked)
        mIndexOffset += mIndexBytes;
    if (mVertexLocked)
        mVertexOffset += mVertexBytes;
    mIndexLocked = mVertexLocked = mDropped = false;
    mVertexCount = mIndexCount = mStride = mVertexBytes = mIndexBytes = 0;
}

void cDrawPrimitive::DrawStatic(ePrimitiveType type, Gfx::cVertexBuffer* buffer, uint32_t vertices, uint32_t stride,
                                uint32_t byteOffset)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::ePrimitive primitive;
    const int32_t primitives = PrimitiveCountFromElements(type, vertices);
    if (!device || !buffer || primitives <= 0 || !ToGfxPrimitive(type, primitive))
        return;
    device->SetStream(0, buffer, byteOffset, stride);
    device->Draw(primitive, 0, uint32_t(primitives));
}

void cDrawPrimitive::DrawIndexedStatic(ePrimitiveType type, Gfx::cVertexBuffer* buffer, uint32_t vertices,
                                       uint32_t stride, uint32_t byteOffset, Gfx::cIndexBuffer* indexBuffer,
                                       uint32_t indices, uint32_t firstIndex)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::ePrimitive primitive;
    const int32_t primitives = PrimitiveCountFromElements(type, indices);
    if (!device || !buffer || !indexBuffer || primitives <= 0 || !ToGfxPrimitive(type, primitive))
        return;
    device->SetStream(0, buffer, byteOffset, stride);
    device->SetIndices(indexBuffer);
    device->DrawIndexed(primitive, 0, vertices, firstIndex, uint32_t(primitives));
}

} // namespace Pigmo2
