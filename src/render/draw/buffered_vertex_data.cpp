#include "render/draw/buffered_vertex_data.h"

#include "render/geometry/draw_primitive.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cstring>

uint32_t VertexBatchBytesThisFrame = 0;

namespace
{
// A frame's batches stop being drawn beyond this many bytes.
constexpr uint32_t kFrameBudget = 0x700000;
constexpr uint16_t kRestart = 0xFFFF;

struct sVertexBatch
{
    uint32_t mVertexCapacity = 0;
    uint32_t mStrideCapacity = 0;
    uint32_t mIndexCapacity = 0;
    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    uint32_t mStride = 0;
    uint32_t mIndexSize = 0;
    ePrimitiveType mType = ePrimitiveType::TriangleStrip;
    uint32_t mRepeat = 1;
};
sVertexBatch gBatch;
} // namespace

void InitVertexBatch(uint32_t vertexCapacity, uint32_t strideCapacity, uint32_t indexCapacity)
{
    gBatch = {};
    gBatch.mVertexCapacity = vertexCapacity;
    gBatch.mStrideCapacity = strideCapacity;
    gBatch.mIndexCapacity = indexCapacity;
    gBatch.mVertices.assign(size_t(vertexCapacity) * strideCapacity & ~size_t(3), 0);
    gBatch.mIndices.assign(indexCapacity, 0);
}

void FreeVertexBatch()
{
    gBatch = {};
}

uint32_t VertexBatchVertexCount()
{
    return gBatch.mVertexCount;
}

const uint16_t* VertexBatchIndices(uint32_t* count)
{
    if (count)
        *count = gBatch.mIndexCount;
    return gBatch.mIndices.data();
}

void FlushVertexBatch()
{
    sVertexBatch& b = gBatch;
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    if (b.mVertexCount == 0)
        return;
    const uint32_t vertexBytes = b.mVertexCount * b.mStride;
    if (b.mIndexCount)
    {
        VertexBatchBytesThisFrame += b.mIndexCount * b.mIndexSize + vertexBytes;
        if (draw && VertexBatchBytesThisFrame < kFrameBudget)
        {
            uint16_t* indices = nullptr;
            void* vertices = draw->BeginIndexed(b.mType, b.mVertexCount, b.mIndexCount, b.mStride, &indices);
            if (vertices && indices)
            {
                std::memcpy(vertices, b.mVertices.data(), vertexBytes);
                std::memcpy(indices, b.mIndices.data(), size_t(b.mIndexCount) * 2);
            }
            draw->EndIndexed();
        }
    }
    else
    {
        VertexBatchBytesThisFrame += vertexBytes * b.mRepeat;
        if (draw && VertexBatchBytesThisFrame < kFrameBudget)
        {
            if (void* vertices = draw->BeginVertices(b.mType, b.mVertexCount * b.mRepeat, b.mStride))
                std::memcpy(vertices, b.mVertices.data(), vertexBytes);
            draw->EndVertices();
        }
    }
    b.mVertexCount = b.mIndexCount = b.mStride = 0;
}

namespace Pigmo2
{

bool cBufferedVertexData::Capture(const sDrawCall& drawCall, uint32_t alignment, bool fill)
{
    mSource = &drawCall;
    mVertices.clear();
    mIndices.clear();
    mPaddedIndexCount = 0;
    cVertexData* data = drawCall.mVertexData;
    if (!data)
        return false;
    const uint64_t vertexBytes = uint64_t(drawCall.mVertexCount) * drawCall.mStride;
    if (uint64_t(drawCall.mStreamOffset) + vertexBytes > data->VertexBytes())
    {
        DebugPrintf("Captured draw call reads past its vertex buffer: nothing captured\n");
        return false;
    }
    if (const uint8_t* bits = data->LockVertices())
    {
        mVertices.assign(bits + drawCall.mStreamOffset, bits + drawCall.mStreamOffset + vertexBytes);
        data->UnlockVertices();
    }
    const uint32_t count = drawCall.mIndexCount;
    if (count)
    {
        if (uint64_t(drawCall.mFirstIndexOffset) + uint64_t(count) * 2 > data->IndexBytes())
        {
            DebugPrintf("Captured draw call reads past its index buffer: nothing captured\n");
            mVertices.clear();
            return false;
        }
        mPaddedIndexCount = alignment ? ((count + alignment - 1) & ~(alignment - 1)) + 2 : count;
        mIndices.assign(mPaddedIndexCount, 0);
        if (const uint16_t* bits = data->LockIndices())
        {
            std::memcpy(mIndices.data(), reinterpret_cast<const uint8_t*>(bits) + drawCall.mFirstIndexOffset,
                        size_t(count) * 2);
            data->UnlockIndices();
        }
        for (uint32_t i = count; i < mPaddedIndexCount; ++i)
            mIndices[i] = fill ? kRestart : mIndices[i - 1];
    }
    return true;
}

void cBufferedVertexData::Submit()
{
    if (!mSource || !mSource->mActive || mVertices.empty())
        return;
    sVertexBatch& b = gBatch;
    const uint32_t stride = mSource->mStride;
    const uint32_t vertices = uint32_t(mVertices.size() / std::max(stride, 1u));
    const uint64_t scratchBytes = uint64_t(b.mVertexCapacity) * b.mStrideCapacity;
    const uint32_t separator = b.mIndexCount ? 1 : 0;
    if (uint64_t(b.mVertexCount + vertices) * stride * mRepeat > scratchBytes ||
        b.mIndexCount + mPaddedIndexCount + separator > b.mIndexCapacity || b.mStride != stride || b.mIndexSize != 2 ||
        b.mType != mSource->mType)
        FlushVertexBatch();
    // What does not fit an empty batch cannot be drawn through it.
    if (uint64_t(vertices) * stride * mRepeat > scratchBytes || mPaddedIndexCount > b.mIndexCapacity ||
        b.mVertexCount + vertices > 0xFFFF)
    {
        DebugPrintf("Buffered vertex data of %u vertices exceeds the vertex batch: dropped\n", vertices);
        return;
    }
    b.mType = mSource->mType;
    b.mStride = stride;
    b.mIndexSize = 2;
    b.mRepeat = mRepeat;
    const size_t at = (size_t(stride) * b.mVertexCount) & ~size_t(3);
    std::memcpy(b.mVertices.data() + at, mVertices.data(), mVertices.size());
    if (mPaddedIndexCount)
    {
        if (b.mIndexCount)
            b.mIndices[b.mIndexCount++] = kRestart;
        for (uint32_t i = 0; i < mPaddedIndexCount; ++i)
            b.mIndices[b.mIndexCount++] = mIndices[i] == kRestart ? kRestart : uint16_t(mIndices[i] + b.mVertexCount);
    }
    b.mVertexCount += vertices;
}

} // namespace Pigmo2
