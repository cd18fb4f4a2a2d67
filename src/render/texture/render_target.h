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

/// What colour and depth targets share: a surface of the Lost pool made here, or one given from outside.
class cTargetTexture : public Pigmo::cDeviceResourceManager, public cTexture
{
public:
    ~cTargetTexture() override;

    void Release() override;
    bool Load(Loader&) override { return true; }

    /// The surface to bind; null between release and restore.
    Gfx::cTexture* Surface() const { return DeviceTexture(); }
    /// Hands over the new surface of an existing one (the back buffer after a reset).
    void SetExistingSurface(Gfx::cTexture* surface);
    bool OwnsSurface() const { return mOwnsSurface; }

protected:
    /// Makes the surface; a refusal is reported with the reason and leaves the target without one.
    void CreateSurface(Gfx::IDevice& device, Gfx::sTextureDesc desc, bool asTexture);

    bool mOwnsSurface = false;
};

class cRenderTargetTexture : public cTargetTexture
{
public:
    explicit cRenderTargetTexture(const sRenderTargetDesc& desc);
    void Restore(Gfx::IDevice& device) override;
    const sRenderTargetDesc& Desc() const { return mDesc; }

private:
    void Create(Gfx::IDevice& device);

    sRenderTargetDesc mDesc;
};

class cDepthBufferTexture : public cTargetTexture
{
public:
    explicit cDepthBufferTexture(const sDepthBufferDesc& desc);
    void Restore(Gfx::IDevice& device) override;
    const sDepthBufferDesc& Desc() const { return mDesc; }

private:
    void Create(Gfx::IDevice& device);

    sDepthBufferDesc mDesc;
};

} // namespace Pigmo2
