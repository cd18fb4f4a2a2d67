#pragma once
// Screen-aligned quads from one dynamic vertex buffer and one index buffer that already holds two triangles
// for every quad slot: a caller writes four vertices a quad in its own layout and draws any number at once.

#include "render/resources/device_resource.h"

#include "core/singleton.h"
#include "platform/gfx/resources.h"

#include <memory>

namespace Gfx
{
class IDevice;
}
#include <vector>

namespace Pigmo
{

class cQuadRenderManager : public Core::cSingleton<cQuadRenderManager>, public cDeviceResourceManager
{
public:
    static constexpr uint32_t kMaxVertexBytes = 28;
    static constexpr uint32_t kBytesPerQuad = 4 * kMaxVertexBytes;

    cQuadRenderManager(Gfx::IDevice& device, uint32_t capacity);
    ~cQuadRenderManager() override;

    void Restore(Gfx::IDevice& device) override;
    void Release() override;

    /// Memory for count quads of four vertices of stride bytes. A batch beyond the capacity or the buffer,
    /// or one made without buffers, gets scratch memory and is dropped (with a debug line).
    void* BeginQuadBatch(uint32_t count, uint32_t stride);
    /// Draws count quads from the open batch with the caller's layout, programs and textures.
    void EndQuadBatch(Gfx::IDevice& device, uint32_t count);

    uint32_t Capacity() const { return mCapacity; }
    uint32_t WriteOffset() const { return mWriteOffset; }
    bool IsLocked() const { return mLocked; }

private:
    uint32_t mCapacity;
    std::unique_ptr<Gfx::cVertexBuffer> mVertices;
    uint32_t mVertexBytes;
    bool mLocked = false;
    bool mDropped = false;
    uint32_t mBatchBytes = 0;
    uint32_t mStride = 0;
    uint32_t mWriteOffset = 0;
    std::unique_ptr<Gfx::cIndexBuffer> mIndices;
    std::vector<uint8_t> mScratch;
};

} // namespace Pigmo

void* BeginQuadBatch(uint32_t count, uint32_t stride);
void EndQuadBatch(Gfx::IDevice& device, uint32_t count);
