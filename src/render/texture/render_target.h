#pragma once
// Textures that are drawn into: colour targets and depth surfaces. Their device objects belong to the Lost
// pool, so they are device resources: released before a reset and made again after. A target made over an
// existing surface (the back buffer) creates nothing itself; the render device hands it the new surface.

#include "render/resources/device_resource.h"
#include "render/texture/texture.h"

namespace Pigmo2
{

struct sRenderTargetDesc
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    Gfx::eFormat mFormat = Gfx::eFormat::A8R8G8B8;
    uint32_t mLevels = 1; ///< 0 = the full chain
    bool mAsTexture = true;
    Gfx::cTexture* mExisting = nullptr; ///< Not owned
    uint32_t mMultisample = 0;          ///< Accepted and ignored: the device draws without multisampling
};

struct sDepthBufferDesc
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    Gfx::eFormat mFormat = Gfx::eFormat::D24S8;
    bool mAsTexture = false;
    Gfx::cTexture* mExisting = nullptr;
    uint32_t mMultisample = 0;
};

class cRenderTargetTexture : public Pigmo::cDeviceResourceManager, public cTexture
{
public:
    explicit cRenderTargetTexture(const sRenderTargetDesc& desc);
    ~cRenderTargetTexture() override;

    void Restore(Gfx::IDevice& device) override;
    void Release() override;
    bool Load(Loader&) override { return true; }

    /// The surface to bind as colour target; null between release and restore.
    Gfx::cTexture* Surface() const { return DeviceTexture(); }
    /// Hands over the new surface of an existing one (the back buffer after a reset).
    void SetExistingSurface(Gfx::cTexture* surface);
    const sRenderTargetDesc& Desc() const { return mDesc; }
    bool OwnsSurface() const { return mOwnsSurface; }

private:
    void CreateSurface(Gfx::IDevice& device);

    sRenderTargetDesc mDesc;
    bool mOwnsSurface = false;
};

class cDepthBufferTexture : public Pigmo::cDeviceResourceManager, public cTexture
{
public:
    explicit cDepthBufferTexture(const sDepthBufferDesc& desc);
    ~cDepthBufferTexture() override;

    void Restore(Gfx::IDevice& device) override;
    void Release() override;
    bool Load(Loader&) override { return true; }

    Gfx::cTexture* Surface() const { return DeviceTexture(); }
    void SetExistingSurface(Gfx::cTexture* surface);
    const sDepthBufferDesc& Desc() const { return mDesc; }
    bool OwnsSurface() const { return mOwnsSurface; }

private:
    void CreateSurface(Gfx::IDevice& device);

    sDepthBufferDesc mDesc;
    bool mOwnsSurface = false;
};

} // namespace Pigmo2
