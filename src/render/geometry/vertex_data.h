#pragma once
// Static geometry of models: the vertex and index buffers of the older model format (cVertexData) and of the
// newer one (cGeometry), the draw-call record naming one primitive group, and the static buffer counters.

#include "render/geometry/primitive_type.h"

#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>
#include <span>

class Loader;

namespace Pigmo2
{

class cVertexData
{
public:
    cVertexData() = default;
    virtual ~cVertexData();
    cVertexData(const cVertexData&) = delete;
    cVertexData& operator=(const cVertexData&) = delete;

    /// False when the record does not fit the bytes left; the reader is then out of step.
    virtual bool Load(Loader& loader);
    /// Dynamic usage puts the buffers in the Lost pool; their owner releases and recreates them.
    bool CreateBuffers(uint32_t vertexBytes, uint32_t indexBytes, uint32_t usage);
    bool CreateVertexBuffer(const void* data, uint32_t bytes, uint32_t usage);
    bool CreateIndexBuffer(const void* data, uint32_t bytes, uint32_t usage);
    bool CreateFromMemory(const void* vertices, uint32_t vertexBytes, const void* indices, uint32_t indexCount,
                          uint32_t indexSize, uint8_t flag);
    /// Whole-buffer locks; null without a buffer.
    uint8_t* LockVertices();
    uint16_t* LockIndices();
    void UnlockVertices();
    void UnlockIndices();
    void ReleaseBuffers();
    /// Once filled and read by whoever copies it, nothing locks the data again: the device alone keeps it.
    void KeepOnlyOnDevice();

    Gfx::cVertexBuffer* VertexBuffer() const { return mVertexBuffer.get(); }
    Gfx::cIndexBuffer* IndexBuffer() const { return mIndexBuffer.get(); }
    uint32_t VertexBytes() const { return mVertexBytes; }
    uint32_t IndexCount() const { return mIndexCount; }
    uint32_t IndexBytes() const { return mIndexBytes; }
    uint32_t IndexSize() const { return mIndexSize; }
    uint8_t Flag() const { return mFlag; }

private:
    uint8_t mFlag = 0;
    uint32_t mVertexBytes = 0;
    uint32_t mCarried[2] = {0, 0};
    uint32_t mIndexCount = 0;
    uint32_t mIndexBytes = 0;
    uint32_t mIndexSize = 2;
    uint32_t mOne = 1;
    bool mCounted = false; ///< Sizes are in the memory counters
    std::unique_ptr<Gfx::cVertexBuffer> mVertexBuffer;
    std::unique_ptr<Gfx::cIndexBuffer> mIndexBuffer;
};

class cGeometry
{
public:
    cGeometry() = default;
    virtual ~cGeometry();
    cGeometry(const cGeometry&) = delete;
    cGeometry& operator=(const cGeometry&) = delete;

    bool Load(Loader& loader);
    virtual void Draw(ePrimitiveType type, uint32_t ignored, uint32_t primitives, uint32_t firstIndex);

    uint32_t Stride() const { return mStride; }
    uint32_t VertexCount() const { return mVertexCount; }
    Gfx::cVertexBuffer* VertexBuffer() const { return mVertexBuffer.get(); }
    Gfx::cIndexBuffer* IndexBuffer() const { return mIndexBuffer.get(); }

private:
    uint32_t mStride = 0;
    uint32_t mVertexCount = 0;
    uint32_t mVertexBytes = 0;
    uint32_t mIndexBytes = 0;
    std::unique_ptr<Gfx::cVertexBuffer> mVertexBuffer;
    std::unique_ptr<Gfx::cIndexBuffer> mIndexBuffer;
};

struct sDrawCallDesc
{
    uint32_t mPrimitiveCode = 5;
    uint32_t mActive = 1;
    uint32_t mVertexCount = 0;
    uint32_t mStride = 0;
    uint32_t mStreamOffset = 0;
    uint32_t mExtra = 0;
    uint32_t mIndexCount = 0;
    uint32_t mFirstIndex = 0;
};

/// One primitive group inside a cVertexData.
struct sDrawCall
{
    ePrimitiveType mType = ePrimitiveType::TriangleStrip;
    uint32_t mActive = 0;
    uint32_t mVertexCount = 0;
    uint32_t mStride = 0;
    uint32_t mStreamOffset = 0;
    uint32_t mIndexCount = 0;
    uint32_t mFirstIndex = 0;
    uint32_t mFirstIndexOffset = 0; ///< Bytes
    uint32_t mExtra = 0;
    uint32_t mIndexSize = 0;
    cVertexData* mVertexData = nullptr;

    void Set(uint32_t primitiveCode, uint32_t active, uint32_t stride, uint32_t vertexCount, uint32_t indexCount,
             uint32_t indexSize, cVertexData* vertexData);
    void SetFromDesc(const sDrawCallDesc& desc, cVertexData* vertexData);
    /// False when the record does not fit or names a vertex data outside the list.
    bool Load(Loader& loader, std::span<cVertexData* const> vertexData);
    void Draw() const;
};

/// Bytes of static vertex and index buffers, for the memory report.
uint32_t StaticVertexBufferBytes();
uint32_t StaticIndexBufferBytes();
void PrintVertexMemory();

/// The shared index buffer of quads: quad q is (4q, 4q+1, 4q+2) and (4q, 4q+2, 4q+3).
class cQuadIndexBuffer
{
public:
    static constexpr uint32_t kMaxQuads = 10922; ///< The most whose vertices 16-bit indices reach

    bool Create(uint32_t quads);
    void Release();
    Gfx::cIndexBuffer* Buffer() const { return mBuffer.get(); }
    uint32_t Quads() const { return mQuads; }

private:
    std::unique_ptr<Gfx::cIndexBuffer> mBuffer;
    uint32_t mQuads = 0;
};

extern cQuadIndexBuffer gQuadIndexBuffer;

} // namespace Pigmo2
