#pragma once
// Small static draw calls copied to memory so that many of them (the parts of skinned models) are joined
// into one batch and drawn with one call through the dynamic rings.

#include "render/geometry/vertex_data.h"

#include <vector>

namespace Pigmo2
{

class cBufferedVertexData
{
public:
    cBufferedVertexData() = default;
    virtual ~cBufferedVertexData() = default;

    /// Appends this data to the shared batch, flushing the batch first when it does not fit or differs.
    virtual void Submit();
    /// Copies the draw call's vertices and indices. The index list is padded to a multiple of alignment
    /// plus 2 (alignment 0: not padded) with 0xFFFF when fill is set, else with copies of the last index.
    /// False (and nothing kept) when the draw call's range lies outside its buffers.
    virtual bool Capture(const sDrawCall& drawCall, uint32_t alignment, bool fill);

    const std::vector<uint8_t>& Vertices() const { return mVertices; }
    const std::vector<uint16_t>& Indices() const { return mIndices; }
    uint32_t PaddedIndexCount() const { return mPaddedIndexCount; }

protected:
    uint32_t mPaddedIndexCount = 0;
    const sDrawCall* mSource = nullptr;
    uint32_t mRepeat = 1;
    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
};

} // namespace Pigmo2

/// The shared batch: room for vertexCapacity vertices of up to strideCapacity bytes and indexCapacity
/// indices. The game uses 2048, 64 and 4096.
void InitVertexBatch(uint32_t vertexCapacity, uint32_t strideCapacity, uint32_t indexCapacity);
void FreeVertexBatch();
void FlushVertexBatch();
/// What the batch holds now (for tests and statistics).
uint32_t VertexBatchVertexCount();
const uint16_t* VertexBatchIndices(uint32_t* count);

/// Bytes drawn through the batch in this frame; the race draw zeroes it at the start of each frame.
extern uint32_t VertexBatchBytesThisFrame;
