#include "render/geometry/vertex_data.h"

#include "render/geometry/draw_primitive.h"
#include "render/resources/current_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstring>

namespace Pigmo2
{
namespace
{
uint32_t gVertexBufferBytes = 0;
uint32_t gIndexBufferBytes = 0;

/// Reads n bytes from the stream into a new buffer; false when they are not all there.
template <typename Buffer>
bool FillBuffer(Buffer* buffer, Loader& loader, uint32_t bytes)
{
    if (bytes > loader.Remaining())
        return false;
    uint8_t* bits = buffer ? buffer->Lock(0, 0) : nullptr;
    if (!bits)
        return loader.Seek(bytes, true);
    const bool ok = loader.Read(bits, bytes) == bytes;
    buffer->Unlock();
    return ok;
}
} // namespace

cQuadIndexBuffer gQuadIndexBuffer;

cVertexData::~cVertexData()
{
    ReleaseBuffers();
}

bool cVertexData::Load(Loader& loader)
{
    if (loader.Remaining() < 6 * 4 + 1)
        return false;
    mVertexBytes = loader.ReadU32();
    mCarried[0] = loader.ReadU32();
    mCarried[1] = loader.ReadU32();
    mIndexCount = loader.ReadU32();
    mFlag = loader.ReadU8();
    loader.ReadU32();
    if (mVertexBytes > loader.Remaining() || mIndexCount > loader.Remaining() / 2)
        return false;
    Gfx::IDevice* device = CurrentGfxDevice();
    if (device && mVertexBytes)
        mVertexBuffer = device->CreateVertexBuffer(mVertexBytes, Gfx::kUsageWriteOnly, Gfx::ePool::Managed);
    if (!FillBuffer(mVertexBuffer.get(), loader, mVertexBytes))
        return false;
    loader.ReadU32();
    if (mIndexCount)
    {
        mIndexBytes = mIndexCount * 2;
        loader.ReadU32();
        if (device)
            mIndexBuffer = device->CreateIndexBuffer(mIndexBytes, Gfx::kUsageWriteOnly, Gfx::ePool::Managed);
        if (!FillBuffer(mIndexBuffer.get(), loader, mIndexBytes))
            return false;
        loader.ReadU32();
    }
    return true;
}

bool cVertexData::CreateBuffers(uint32_t vertexBytes, uint32_t indexBytes, uint32_t usage)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    const Gfx::ePool pool = (usage & Gfx::kUsageDynamic) ? Gfx::ePool::Lost : Gfx::ePool::Managed;
    bool ok = device != nullptr;
    if (device && vertexBytes)
    {
        mVertexBuffer = device->CreateVertexBuffer(vertexBytes, usage, pool);
        ok = mVertexBuffer != nullptr;
    }
    if (device && indexBytes && (mVertexBuffer || !vertexBytes))
    {
        mIndexBuffer = device->CreateIndexBuffer(indexBytes, usage, pool);
        ok = ok && mIndexBuffer != nullptr;
        mIndexBytes = indexBytes;
        mIndexCount = indexBytes / 2;
    }
    mVertexBytes = vertexBytes;
    if (!mCounted)
    {
        gVertexBufferBytes += mVertexBytes;
        gIndexBufferBytes += mIndexBytes;
        mCounted = true;
    }
    return ok;
}

bool cVertexData::CreateVertexBuffer(const void* data, uint32_t bytes, uint32_t usage)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || !bytes)
        return false;
    const Gfx::ePool pool = (usage & Gfx::kUsageDynamic) ? Gfx::ePool::Lost : Gfx::ePool::Managed;
    mVertexBuffer = device->CreateVertexBuffer(bytes, usage, pool);
    mVertexBytes = bytes;
    if (uint8_t* bits = LockVertices())
    {
        if (data)
            std::memcpy(bits, data, bytes);
        UnlockVertices();
    }
    return mVertexBuffer != nullptr;
}

bool cVertexData::CreateIndexBuffer(const void* data, uint32_t bytes, uint32_t usage)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || !bytes)
        return false;
    const Gfx::ePool pool = (usage & Gfx::kUsageDynamic) ? Gfx::ePool::Lost : Gfx::ePool::Managed;
    mIndexBuffer = device->CreateIndexBuffer(bytes, usage, pool);
    mIndexBytes = bytes;
    mIndexCount = bytes / 2;
    if (uint16_t* bits = LockIndices())
    {
        if (data)
            std::memcpy(bits, data, bytes);
        UnlockIndices();
    }
    return mIndexBuffer != nullptr;
}

bool cVertexData::CreateFromMemory(const void* vertices, uint32_t vertexBytes, const void* indices, uint32_t indexCount,
                                   uint32_t indexSize, uint8_t flag)
{
    mFlag = flag;
    mIndexSize = indexSize;
    bool ok = CreateVertexBuffer(vertices, vertexBytes, Gfx::kUsageWriteOnly);
    if (indexCount)
        ok = CreateIndexBuffer(indices, indexCount * 2, Gfx::kUsageWriteOnly) && ok;
    if (!mCounted)
    {
        gVertexBufferBytes += mVertexBytes;
        gIndexBufferBytes += mIndexBytes;
        mCounted = true;
    }
    return ok;
}

uint8_t* cVertexData::LockVertices()
{
    return mVertexBuffer ? mVertexBuffer->Lock(0, 0) : nullptr;
}

uint16_t* cVertexData::LockIndices()
{
    return mIndexBuffer ? reinterpret_cast<uint16_t*>(mIndexBuffer->Lock(0, 0)) : nullptr;
}

void cVertexData::KeepOnlyOnDevice()
{
    if (mVertexBuffer)
        mVertexBuffer->KeepOnlyOnDevice();
    if (mIndexBuffer)
        mIndexBuffer->KeepOnlyOnDevice();
}

void cVertexData::UnlockVertices()
{
    if (mVertexBuffer)
        mVertexBuffer->Unlock();
}

void cVertexData::UnlockIndices()
{
    if (mIndexBuffer)
        mIndexBuffer->Unlock();
}

void cVertexData::ReleaseBuffers()
{
    if (mCounted)
    {
        gVertexBufferBytes -= std::min(gVertexBufferBytes, mVertexBytes);
        gIndexBufferBytes -= std::min(gIndexBufferBytes, mIndexBytes);
        mCounted = false;
    }
    mVertexBuffer.reset();
    mIndexBuffer.reset();
}

cGeometry::~cGeometry()
{
    gVertexBufferBytes -= std::min(gVertexBufferBytes, mVertexBytes);
    gIndexBufferBytes -= std::min(gIndexBufferBytes, mIndexBytes);
}

bool cGeometry::Load(Loader& loader)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (loader.Remaining() < 4)
        return false;
    const uint32_t vertexBytes = loader.ReadU32();
    if (vertexBytes)
    {
        if (loader.Remaining() < 4)
            return false;
        mStride = loader.ReadU32();
        if (mStride == 0 || vertexBytes > loader.Remaining())
        {
            DebugPrintf("Geometry: %u vertex bytes with stride %u do not fit the file\n", vertexBytes, mStride);
            return false;
        }
        mVertexCount = vertexBytes / mStride;
        if (device)
            mVertexBuffer = device->CreateVertexBuffer(vertexBytes, Gfx::kUsageNone, Gfx::ePool::Managed);
        if (!FillBuffer(mVertexBuffer.get(), loader, vertexBytes))
            return false;
        mVertexBytes = vertexBytes;
        gVertexBufferBytes += vertexBytes;
    }
    if (loader.Remaining() < 4)
        return false;
    const uint32_t indexBytes = loader.ReadU32();
    if (indexBytes)
    {
        if (indexBytes > loader.Remaining())
            return false;
        if (device)
            mIndexBuffer = device->CreateIndexBuffer(indexBytes, Gfx::kUsageNone, Gfx::ePool::Managed);
        if (!FillBuffer(mIndexBuffer.get(), loader, indexBytes))
            return false;
        mIndexBytes = indexBytes;
        gIndexBufferBytes += indexBytes;
    }
    return true;
}

void cGeometry::Draw(ePrimitiveType type, uint32_t, uint32_t primitives, uint32_t firstIndex)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::ePrimitive primitive;
    if (!device || primitives == 0 || !mVertexBuffer || !ToGfxPrimitive(type, primitive))
        return;
    device->SetStream(0, mVertexBuffer.get(), 0, mStride);
    if (mIndexBuffer)
    {
        device->SetIndices(mIndexBuffer.get());
        device->DrawIndexed(primitive, 0, mVertexCount, firstIndex, primitives);
    }
    else
    {
        device->Draw(primitive, 0, primitives);
    }
}

void sDrawCall::Set(uint32_t primitiveCode, uint32_t active, uint32_t stride, uint32_t vertexCount, uint32_t indexCount,
                    uint32_t indexSize, cVertexData* vertexData)
{
    mType = PrimitiveTypeFromFileCode(primitiveCode);
    mActive = active;
    mStride = stride;
    mVertexCount = vertexCount;
    mIndexCount = indexCount;
    mIndexSize = indexSize;
    mVertexData = vertexData;
    mStreamOffset = mFirstIndex = mFirstIndexOffset = mExtra = 0;
}

void sDrawCall::SetFromDesc(const sDrawCallDesc& desc, cVertexData* vertexData)
{
    mType = PrimitiveTypeFromFileCode(desc.mPrimitiveCode);
    mActive = desc.mActive;
    mVertexCount = desc.mVertexCount;
    mStride = desc.mStride;
    mStreamOffset = desc.mStreamOffset;
    mExtra = desc.mExtra;
    mIndexCount = desc.mIndexCount;
    mFirstIndex = desc.mFirstIndex;
    mVertexData = vertexData;
    mFirstIndexOffset = vertexData ? vertexData->IndexSize() * mFirstIndex : 0;
}

bool sDrawCall::Load(Loader& loader, std::span<cVertexData* const> vertexData)
{
    if (loader.Remaining() < 9 * 4)
        return false;
    mType = PrimitiveTypeFromFileCode(loader.ReadU32());
    mActive = loader.ReadU32();
    mVertexCount = loader.ReadU32();
    mStride = loader.ReadU32();
    mStreamOffset = loader.ReadU32();
    mIndexCount = loader.ReadU32();
    mFirstIndex = loader.ReadU32();
    const uint32_t index = loader.ReadU32();
    mExtra = loader.ReadU32();
    if (index >= vertexData.size())
    {
        DebugPrintf("Draw call names vertex data %u of %u\n", index, uint32_t(vertexData.size()));
        mVertexData = nullptr;
        mActive = 0;
        return false;
    }
    mVertexData = vertexData[index];
    mIndexSize = mVertexData ? mVertexData->IndexSize() : 2;
    mFirstIndexOffset = mIndexSize * mFirstIndex;
    return true;
}

void sDrawCall::Draw() const
{
    cDrawPrimitive* draw = cDrawPrimitive::Get();
    if (!mActive || !mVertexData || !draw)
        return;
    if (mIndexCount)
        draw->DrawIndexedStatic(mType, mVertexData->VertexBuffer(), mVertexCount, mStride, mStreamOffset,
                                mVertexData->IndexBuffer(), mIndexCount, mFirstIndex);
    else
        draw->DrawStatic(mType, mVertexData->VertexBuffer(), mVertexCount, mStride, mStreamOffset);
}

uint32_t StaticVertexBufferBytes()
{
    return gVertexBufferBytes;
}

uint32_t StaticIndexBufferBytes()
{
    return gIndexBufferBytes;
}

void PrintVertexMemory()
{
    DebugPrintf("Vertex Buffer Memory Used %.2fmb\n", double(gVertexBufferBytes) / double(1 << 20));
    DebugPrintf("Index Buffer Memory Used %.2fmb\n", double(gIndexBufferBytes) / double(1 << 20));
}

bool cQuadIndexBuffer::Create(uint32_t quads)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || quads == 0)
        return false;
    if (quads > kMaxQuads)
    {
        DebugPrintf("Quad index buffer of %u quads limited to %u\n", quads, kMaxQuads);
        quads = kMaxQuads;
    }
    mBuffer = device->CreateIndexBuffer(quads * 12, Gfx::kUsageWriteOnly, Gfx::ePool::Managed);
    uint16_t* indices = mBuffer ? reinterpret_cast<uint16_t*>(mBuffer->Lock(0, 0)) : nullptr;
    if (!indices)
    {
        mBuffer.reset();
        return false;
    }
    static constexpr uint16_t kPattern[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < quads * 6; ++i)
        indices[i] = uint16_t((i / 6) * 4 + kPattern[i % 6]);
    mBuffer->Unlock();
    mQuads = quads;
    return true;
}

void cQuadIndexBuffer::Release()
{
    mBuffer.reset();
    mQuads = 0;
}

} // namespace Pigmo2
