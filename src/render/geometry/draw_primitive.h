#pragma once
// The one object through which the renderer issues draws from vertex data: static buffers, and everything
// built on the CPU, which goes through a 4 MB dynamic vertex ring and a 2 MB dynamic index ring.

#include "render/geometry/primitive_type.h"
#include "render/resources/device_resource.h"

#include "core/singleton.h"
#include "platform/gfx/resources.h"

#include <memory>
#include <vector>

namespace Pigmo2
{

class cDrawPrimitive : public Core::cSingleton<cDrawPrimitive>, public Pigmo::cDeviceResourceManager
{
public:
    // A race draws about 64 KB of dynamic vertices a frame and no single draw of more than about 24 KB: a
    // ring of 1 MB wraps every dozen or so frames, and every page of it lives twice, here and in the driver.
    static constexpr uint32_t kVertexRingBytes = 0x100000;
    static constexpr uint32_t kIndexRingBytes = 0x200000;

    cDrawPrimitive();
    ~cDrawPrimitive() override;

    void Restore(Gfx::IDevice& device) override;
    void Release() override;

    /// Memory for count vertices. A request larger than the ring, or one made without a ring, gets scratch
    /// memory and draws nothing (with a debug line).
    void* BeginVertices(ePrimitiveType type, uint32_t count, uint32_t stride);
    void EndVertices();
    /// Indices are relative to the first vertex of this request.
    void* BeginIndexed(ePrimitiveType type, uint32_t vertices, uint32_t indices, uint32_t stride, uint16_t** indexOut);
    void EndIndexed();

    void DrawStatic(ePrimitiveType type, Gfx::cVertexBuffer* buffer, uint32_t vertices, uint32_t stride,
                    uint32_t byteOffset);
    void DrawIndexedStatic(ePrimitiveType type, Gfx::cVertexBuffer* buffer, uint32_t vertices, uint32_t stride,
                           uint32_t byteOffset, Gfx::cIndexBuffer* indexBuffer, uint32_t indices, uint32_t firstIndex);

    uint32_t VertexOffset() const { return mVertexOffset; }
    uint32_t IndexOffset() const { return mIndexOffset; }

private:
    void CreateRings(Gfx::IDevice& device);
    void* LockRing(Gfx::cBuffer* ring, uint32_t ringBytes, uint32_t& offset, uint32_t bytes);

    ePrimitiveType mType = ePrimitiveType::PointList;
    std::unique_ptr<Gfx::cIndexBuffer> mIndexRing;
    bool mIndexLocked = false;
    uint32_t mIndexOffset = kIndexRingBytes;
    uint32_t mIndexBytes = 0;
    uint32_t mIndexCount = 0;
    std::unique_ptr<Gfx::cVertexBuffer> mVertexRing;
    bool mVertexLocked = false;
    uint32_t mVertexOffset = kVertexRingBytes;
    uint32_t mVertexBytes = 0;
    uint32_t mVertexCount = 0;
    uint32_t mStride = 0;
    bool mDropped = false; ///< The open request went to scratch memory
    std::vector<uint8_t> mScratch;
};

} // namespace Pigmo2
