#include "render/device/render_device.h"

#include "render/resources/current_device.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"

#include "core/debug_output.h"

namespace
{
cRenderDevice* gCurrentDevice = nullptr;

uint32_t ChannelByte(float value)
{
    return uint32_t(int32_t(value * 255.0f)) & 0xFF;
}
} // namespace

sRenderTargetSetup::sRenderTargetSetup(uint32_t width, uint32_t height)
{
    SetSize(width, height);
}

void sRenderTargetSetup::SetSize(uint32_t width, uint32_t height)
{
    mWidth = width;
    mHeight = height;
    if (width && height)
    {
        mHalfPixelX = -0.5f / float(width);
        mHalfPixelY = 0.5f / float(height);
    }
}

cRenderDevice::cRenderDevice()
{
    gCurrentDevice = this;
}

cRenderDevice::~cRenderDevice()
{
    Shutdown();
    if (gCurrentDevice == this)
        gCurrentDevice = nullptr;
}

cRenderDevice* cRenderDevice::Current()
{
    return gCurrentDevice;
}

void PrintAdapterInfo(const Gfx::sAdapterInfo& adapter)
{
    DebugPrintf("Display Adapter Info:\n");
    DebugPrintf("------------------------------------------------\n");
    DebugPrintf("Description:\t\t%s\n", adapter.mDescription.c_str());
    DebugPrintf("Driver File:\t\t%s\n", adapter.mDriver.c_str());
}

Gfx::sDeviceSettings cRenderDevice::GfxSettings() const
{
    Gfx::sDeviceSettings s;
    s.mWidth = mSettings.mWidth;
    s.mHeight = mSettings.mHeight;
    s.mBackBufferFormat = mSettings.mBackBufferFormat;
    s.mDepthFormat = mSettings.mDepthFormat;
    s.mVerticalSync = mSettings.mVerticalSync;
    s.mWindowed = mSettings.mWindowed;
    return s;
}

bool cRenderDevice::Create(const sRenderDeviceSettings& settings, std::unique_ptr<Gfx::IDevice> device)
{
    mSettings = settings;
    if (!device)
    {
        DebugPrintf("Unable to create the graphics device\n");
        return false;
    }
    mDevice = std::move(device);
    SetCurrentGfxDevice(mDevice.get());
    DebugPrintf("\n");
    PrintAdapterInfo(mDevice->Adapter());
    DebugPrintf("\n");
    if (!mDevice->Caps().mBorderColour)
        DebugPrintf("Device does NOT support D3DSAMP_BORDERCOLOR\n");
    mDepthTextures = mDevice->IsFormatSupported(Gfx::eFormat::VendorDepth16, Gfx::eFormatUse::DepthStencil);
    if (!mDevice->IsFormatSupported(mSettings.mDepthFormat, Gfx::eFormatUse::DepthStencil))
    {
        DebugPrintf("Depth/stencil format not supported by device\n");
        return false;
    }
    mWidth = mDevice->Settings().mWidth;
    mHeight = mDevice->Settings().mHeight;
    mAspect = mHeight ? float(mWidth) / float(mHeight) : 0.0f;
    CreateBackBufferTargets();
    mCurrentSetup = mDefaultSetup.get();
    mDevice->SetColourTarget(nullptr);
    mDevice->SetDepthTarget(mDevice->BackDepth());
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    Clear(clear);
    return true;
}

void cRenderDevice::CreateBackBufferTargets()
{
    Pigmo2::sRenderTargetDesc colour;
    colour.mWidth = mWidth;
    colour.mHeight = mHeight;
    colour.mFormat = mSettings.mBackBufferFormat;
    colour.mExisting = mDevice->BackBuffer();
    mBackColour = std::make_unique<Pigmo2::cRenderTargetTexture>(colour);
    Pigmo2::sDepthBufferDesc depth;
    depth.mWidth = mWidth;
    depth.mHeight = mHeight;
    depth.mFormat = mSettings.mDepthFormat;
    depth.mExisting = mDevice->BackDepth();
    mBackDepth = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
    mDefaultSetup = std::make_unique<sRenderTargetSetup>(mBackColour->Width(), mBackColour->Height());
    mDefaultSetup->mColour = mBackColour.get();
    mDefaultSetup->mDepth = mBackDepth.get();
}

void cRenderDevice::DestroyBackBufferTargets()
{
    if (mCurrentSetup == mDefaultSetup.get())
        mCurrentSetup = nullptr;
    mDefaultSetup.reset();
    mBackDepth.reset();
    mBackColour.reset();
}

void cRenderDevice::Clear(const sClearParams& params)
{
    if (!mCurrentSetup || params.mFlags == 0 || !mDevice)
        return;
    uint32_t flags = params.mFlags;
    const sRenderTargetSetup& setup = *mCurrentSetup;
    if (!setup.mColour)
        flags &= ~uint32_t(kClearTarget);
    if (!setup.mDepth)
        flags &= ~uint32_t(kClearZBuffer);
    const Gfx::eFormat depthFormat = setup.mDepth ? setup.mDepth->Desc().mFormat : Gfx::eFormat::Unknown;
    if (depthFormat != Gfx::eFormat::D24S8 && depthFormat != Gfx::eFormat::D24FS8)
        flags &= ~uint32_t(kClearStencilBuffer);
    const uint32_t colour = ChannelByte(params.mColour[3]) << 24 | ChannelByte(params.mColour[0]) << 16 |
                            ChannelByte(params.mColour[1]) << 8 | ChannelByte(params.mColour[2]);
    uint32_t gfxFlags = 0;
    if (flags & kClearTarget)
        gfxFlags |= Gfx::kClearColour;
    if (flags & kClearZBuffer)
        gfxFlags |= Gfx::kClearDepth;
    if (flags & kClearStencilBuffer)
        gfxFlags |= Gfx::kClearStencil;
    if (gfxFlags)
        mDevice->Clear(gfxFlags, colour, params.mDepth, params.mStencil);
}

void cRenderDevice::SetRenderTargetSetup(sRenderTargetSetup* setup)
{
    if (!mDevice)
        return;
    if (!setup)
        setup = mDefaultSetup.get();
    Pigmo2::cDepthBufferTexture* currentDepth = mCurrentSetup ? mCurrentSetup->mDepth : nullptr;
    if (setup->mDepth != currentDepth)
    {
        if (currentDepth)
            mDevice->SetDepthTarget(nullptr);
        if (setup->mDepth)
            mDevice->SetDepthTarget(setup->mDepth->Surface());
    }
    Pigmo2::cRenderTargetTexture* currentColour = mCurrentSetup ? mCurrentSetup->mColour : nullptr;
    if (setup->mColour && setup->mColour != currentColour)
    {
        Gfx::cTexture* surface = setup->mColour->Surface();
        mDevice->SetColourTarget(surface == mDevice->BackBuffer() ? nullptr : surface);
    }
    Gfx::sViewport viewport;
    viewport.mX = uint32_t(float(setup->mWidth) * setup->mViewX);
    viewport.mY = uint32_t(float(setup->mHeight) * setup->mViewY);
    viewport.mWidth = uint32_t(float(setup->mWidth) * setup->mViewWidth);
    viewport.mHeight = uint32_t(float(setup->mHeight) * setup->mViewHeight);
    mDevice->SetViewport(viewport);
    mCurrentSetup = setup;
}

void cRenderDevice::ReleaseDepthTarget()
{
    if (mCurrentSetup && mCurrentSetup->mDepth && mDevice)
        mDevice->SetDepthTarget(nullptr);
    mCurrentSetup = nullptr;
}

bool cRenderDevice::CheckTextureFormat(Gfx::eFormat format, Gfx::eFormatUse use) const
{
    return mDevice && mDevice->IsFormatSupported(format, use);
}

void cRenderDevice::SetScissorInset(uint32_t margin)
{
    if (!mDevice)
        return;
    const Gfx::sViewport& v = mDevice->Viewport();
    Gfx::sRect rect;
    rect.mLeft = int32_t(v.mX + margin);
    rect.mTop = int32_t(v.mY + margin);
    rect.mRight = int32_t(v.mX + v.mWidth) - int32_t(margin);
    rect.mBottom = int32_t(v.mY + v.mHeight) - int32_t(margin);
    mDevice->SetScissor(rect);
}

void cRenderDevice::UnbindAll()
{
    if (!mDevice)
        return;
    mDevice->SetIndices(nullptr);
    for (uint32_t i = 0; i < mDevice->Caps().mMaxStreams; ++i)
        mDevice->SetStream(i, nullptr, 0, 0);
    mDevice->SetVertexLayout(nullptr);
    mDevice->SetVertexProgram(nullptr);
    mDevice->SetPixelProgram(nullptr);
    mDevice->SetDepthTarget(nullptr);
    for (uint32_t i = 0; i < mDevice->Caps().mMaxSamplers; ++i)
        mDevice->SetTexture(i, nullptr);
    mDevice->SetColourTarget(nullptr);
}

bool cRenderDevice::Present()
{
    if (!mDevice)
        return false;
    if (mState == kDeviceReady && !mDevice->Present() && mDevice->Status() != Gfx::eDeviceStatus::Ready)
        mState = kDeviceLost;
    if (mState != kDeviceReady && mDevice->Status() == Gfx::eDeviceStatus::NeedsReset)
        Reset();
    return mState == kDeviceReady;
}

bool cRenderDevice::Reset()
{
    if (!mDevice)
        return false;
    if (mState != kDeviceResetFailed)
    {
        mBackColour->SetExistingSurface(nullptr);
        mBackDepth->SetExistingSurface(nullptr);
        ReleaseDeviceResources();
        UnbindAll();
    }
    std::string reason;
    if (!mDevice->Reset(GfxSettings(), &reason))
    {
        mState = kDeviceResetFailed;
        DebugPrintf("Warning: Unable to reset D3D device\n");
        DebugPrintf("%s\n", reason.c_str());
        return false;
    }
    mWidth = mDevice->Settings().mWidth;
    mHeight = mDevice->Settings().mHeight;
    mAspect = mHeight ? float(mWidth) / float(mHeight) : 0.0f;
    RestoreDeviceResources(*mDevice);
    mBackColour->SetExistingSurface(mDevice->BackBuffer());
    mBackDepth->SetExistingSurface(mDevice->BackDepth());
    mDefaultSetup->SetSize(mWidth, mHeight);
    mDevice->SetDepthTarget(mDevice->BackDepth());
    mCurrentSetup = mDefaultSetup.get();
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->SetDefaults();
    ResetSamplerStateCaches();
    if (mAfterReset)
        mAfterReset();
    mState = kDeviceReady;
    return true;
}

bool cRenderDevice::ChangeSettings(const sRenderDeviceSettings& settings)
{
    mSettings = settings;
    return Reset();
}

void cRenderDevice::Shutdown()
{
    DestroyBackBufferTargets();
    mCurrentSetup = nullptr;
    if (mDevice)
    {
        if (CurrentGfxDevice() == mDevice.get())
            SetCurrentGfxDevice(nullptr);
        mDevice.reset();
    }
}
