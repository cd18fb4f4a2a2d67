#include "render/texture/render_target.h"

#include "render/resources/current_device.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

namespace Pigmo2
{

cTargetTexture::~cTargetTexture()
{
    cTargetTexture::Release();
}

void cTargetTexture::CreateSurface(Gfx::IDevice& device, Gfx::sTextureDesc desc, bool asTexture)
{
    if (!asTexture)
        desc.mUsage |= Gfx::kUsageNotSampled;
    desc.mPool = Gfx::ePool::Lost;
    std::string reason;
    Own(device.CreateTexture(desc, &reason));
    Gfx::cTexture* surface = DeviceTexture();
    if (!surface)
        DebugPrintf("Render target %ux%u not created: %s\n", desc.mWidth, desc.mHeight, reason.c_str());
    mCreated = asTexture && surface;
    mOwnsSurface = surface != nullptr;
    if (surface)
    {
        mWidth = surface->Width();
        mHeight = surface->Height();
    }
}

void cTargetTexture::SetExistingSurface(Gfx::cTexture* surface)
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

void cTargetTexture::Release()
{
    DropDeviceTexture();
    mOwnsSurface = false;
    mCreated = false;
}

cRenderTargetTexture::cRenderTargetTexture(const sRenderTargetDesc& desc) : mDesc(desc)
{
    if (mDesc.mExisting)
        SetExistingSurface(mDesc.mExisting);
    else if (Gfx::IDevice* device = CurrentGfxDevice())
        Create(*device);
}

void cRenderTargetTexture::Create(Gfx::IDevice& device)
{
    Gfx::sTextureDesc desc;
    desc.mWidth = mDesc.mWidth;
    desc.mHeight = mDesc.mHeight;
    desc.mLevels = mDesc.mAsTexture ? mDesc.mLevels : 1;
    desc.mFormat = mDesc.mFormat;
    desc.mUsage = Gfx::kUsageRenderTarget;
    CreateSurface(device, desc, mDesc.mAsTexture);
}

void cRenderTargetTexture::Restore(Gfx::IDevice& device)
{
    if (!mDesc.mExisting)
        Create(device);
}

cDepthBufferTexture::cDepthBufferTexture(const sDepthBufferDesc& desc) : mDesc(desc)
{
    if (mDesc.mExisting)
        SetExistingSurface(mDesc.mExisting);
    else if (Gfx::IDevice* device = CurrentGfxDevice())
        Create(*device);
}

void cDepthBufferTexture::Create(Gfx::IDevice& device)
{
    Gfx::sTextureDesc desc;
    desc.mWidth = mDesc.mWidth;
    desc.mHeight = mDesc.mHeight;
    desc.mFormat = mDesc.mFormat;
    desc.mUsage = Gfx::kUsageDepthStencil;
    CreateSurface(device, desc, mDesc.mAsTexture);
}

void cDepthBufferTexture::Restore(Gfx::IDevice& device)
{
    if (mDesc.mExisting)
        mOwnsSurface = false;
    else
        Create(device);
}

} // namespace Pigmo2
