#include "render/texture/render_target.h"

#include "render/resources/current_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

namespace Pigmo2
{

cRenderTargetTexture::cRenderTargetTexture(const sRenderTargetDesc& desc) : mDesc(desc)
{
    if (mDesc.mExisting)
        SetExistingSurface(mDesc.mExisting);
    else if (Gfx::IDevice* device = CurrentGfxDevice())
        CreateSurface(*device);
}

cRenderTargetTexture::~cRenderTargetTexture()
{
    Release();
}

void cRenderTargetTexture::CreateSurface(Gfx::IDevice& device)
{
    Gfx::sTextureDesc desc;
    desc.mWidth = mDesc.mWidth;
    desc.mHeight = mDesc.mHeight;
    desc.mLevels = mDesc.mAsTexture ? mDesc.mLevels : 1;
    desc.mFormat = mDesc.mFormat;
    desc.mUsage = Gfx::kUsageRenderTarget | (mDesc.mAsTexture ? 0u : uint32_t(Gfx::kUsageNotSampled));
    desc.mPool = Gfx::ePool::Lost;
    std::string reason;
    Own(device.CreateTexture(desc, &reason));
    if (!DeviceTexture())
        DebugPrintf("Render target %ux%u not created: %s\n", mDesc.mWidth, mDesc.mHeight, reason.c_str());
    mCreated = mDesc.mAsTexture && DeviceTexture();
    mOwnsSurface = DeviceTexture() != nullptr;
    if (DeviceTexture())
    {
        mWidth = DeviceTexture()->Width();
        mHeight = DeviceTexture()->Height();
    }
}

void cRenderTargetTexture::SetExistingSurface(Gfx::cTexture* surface)
{
    Borrow(surface);
    mOwnsSurface = false;
    mCreated = false;
    if (surface)
    {
        mWidth = surface->Width();
        mHeight = surface->Height();
    }
}

void cRenderTargetTexture::Restore(Gfx::IDevice& device)
{
    if (!mDesc.mExisting)
        CreateSurface(device);
}

void cRenderTargetTexture::Release()
{
    DropDeviceTexture();
    mOwnsSurface = false;
    mCreated = false;
}

cDepthBufferTexture::cDepthBufferTexture(const sDepthBufferDesc& desc) : mDesc(desc)
{
    if (mDesc.mExisting)
        SetExistingSurface(mDesc.mExisting);
    else if (Gfx::IDevice* device = CurrentGfxDevice())
        CreateSurface(*device);
}

cDepthBufferTexture::~cDepthBufferTexture()
{
    Release();
}

void cDepthBufferTexture::CreateSurface(Gfx::IDevice& device)
{
    Gfx::sTextureDesc desc;
    desc.mWidth = mDesc.mWidth;
    desc.mHeight = mDesc.mHeight;
    desc.mFormat = mDesc.mFormat;
    desc.mUsage = Gfx::kUsageDepthStencil | (mDesc.mAsTexture ? 0u : uint32_t(Gfx::kUsageNotSampled));
    desc.mPool = Gfx::ePool::Lost;
    std::string reason;
    Own(device.CreateTexture(desc, &reason));
    if (!DeviceTexture())
        DebugPrintf("Depth buffer %ux%u not created: %s\n", mDesc.mWidth, mDesc.mHeight, reason.c_str());
    mCreated = mDesc.mAsTexture && DeviceTexture();
    mOwnsSurface = DeviceTexture() != nullptr;
    if (DeviceTexture())
    {
        mWidth = DeviceTexture()->Width();
        mHeight = DeviceTexture()->Height();
    }
}

void cDepthBufferTexture::SetExistingSurface(Gfx::cTexture* surface)
{
    Borrow(surface);
    mOwnsSurface = false;
    mCreated = false;
    if (surface)
    {
        mWidth = surface->Width();
        mHeight = surface->Height();
    }
}

void cDepthBufferTexture::Restore(Gfx::IDevice& device)
{
    if (mDesc.mExisting)
        mOwnsSurface = false;
    else
        CreateSurface(device);
}

void cDepthBufferTexture::Release()
{
    DropDeviceTexture();
    mOwnsSurface = false;
    mCreated = false;
}

} // namespace Pigmo2
