#pragma once
// The render device: the renderer's one graphics device, the render-target set-ups it binds, clearing,
// presenting, and the recovery from a lost device, which releases every device resource before the reset
// and restores them after it.

#include "render/texture/render_target.h"

#include "platform/gfx/device.h"

#include <memory>

struct sRenderDeviceSettings
{
    uint32_t mWidth = 1024;
    uint32_t mHeight = 768;
    Gfx::eFormat mBackBufferFormat = Gfx::eFormat::X8R8G8B8;
    uint32_t mRefreshRate = 0; ///< Hz; 0 = the adapter's default
    Gfx::eFormat mDepthFormat = Gfx::eFormat::D24S8;
    bool mTripleBuffering = false;
    uint32_t mMultisample = 0;
    bool mVerticalSync = true;
    bool mWindowed = true;
    bool mAllowSimpleShaders = false;
    bool mForceSimpleShaders = false;
};

/// A colour and a depth target (not owned) and the part of them drawn into.
struct sRenderTargetSetup
{
    sRenderTargetSetup(uint32_t width = 0, uint32_t height = 0);
    void SetSize(uint32_t width, uint32_t height);
    float GetAspect() const { return mHeight ? float(mWidth) / float(mHeight) : 0.0f; }

    Pigmo2::cRenderTargetTexture* mColour = nullptr;
    Pigmo2::cDepthBufferTexture* mDepth = nullptr;
    float mViewX = 0.0f, mViewY = 0.0f, mViewWidth = 1.0f, mViewHeight = 1.0f; ///< Fractions of the size
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mHalfPixelX = 0.0f, mHalfPixelY = 0.0f; ///< (-0.5 / width, +0.5 / height)
};

enum eClearFlags : uint32_t
{
    kClearTarget = 1,
    kClearZBuffer = 2,
    kClearStencilBuffer = 4,
};

struct sClearParams
{
    uint32_t mFlags = 0;
    float mColour[4] = {0, 0, 0, 0}; ///< Red, green, blue, alpha
    float mDepth = 1.0f;
    uint32_t mStencil = 0;
    bool mUnused = false;
};

class cRenderDevice
{
public:
    enum eState : int32_t
    {
        kDeviceReady = 0,
        kDeviceLost = 1,
        kDeviceResetFailed = 2,
    };
    using AfterResetFn = void (*)();

    cRenderDevice();
    ~cRenderDevice();
    cRenderDevice(const cRenderDevice&) = delete;
    cRenderDevice& operator=(const cRenderDevice&) = delete;

    static cRenderDevice* Current();

    /// Takes the back end's device (made by the video set-up); false, with a message, when there is none.
    bool Create(const sRenderDeviceSettings& settings, std::unique_ptr<Gfx::IDevice> device);
    void Shutdown();

    void Clear(const sClearParams& params);
    /// Null binds the default set-up (the back buffer).
    void SetRenderTargetSetup(sRenderTargetSetup* setup);
    void ReleaseDepthTarget();
    bool CheckTextureFormat(Gfx::eFormat format, Gfx::eFormatUse use = Gfx::eFormatUse::Texture) const;
    void SetScissorInset(uint32_t margin);
    void UnbindAll();
    /// True when the device is ready afterwards.
    bool Present();
    bool Reset();
    bool ChangeSettings(const sRenderDeviceSettings& settings);

    Gfx::IDevice* Device() const { return mDevice.get(); }
    const Gfx::sCaps& Caps() const { return mDevice->Caps(); }
    const sRenderDeviceSettings& Settings() const { return mSettings; }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    float Aspect() const { return mAspect; }
    bool DepthTextures() const { return mDepthTextures; }
    sRenderTargetSetup* CurrentSetup() const { return mCurrentSetup; }
    sRenderTargetSetup* DefaultSetup() const { return mDefaultSetup.get(); }
    Pigmo2::cRenderTargetTexture* BackBufferTarget() const { return mBackColour.get(); }
    Pigmo2::cDepthBufferTexture* BackDepthTarget() const { return mBackDepth.get(); }
    eState State() const { return mState; }
    void SetAfterResetCallback(AfterResetFn callback) { mAfterReset = callback; }

private:
    void CreateBackBufferTargets();
    void DestroyBackBufferTargets();
    Gfx::sDeviceSettings GfxSettings() const;

    std::unique_ptr<sRenderTargetSetup> mDefaultSetup;
    sRenderTargetSetup* mCurrentSetup = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mAspect = 0.0f;
    std::unique_ptr<Gfx::IDevice> mDevice;
    sRenderDeviceSettings mSettings;
    bool mDepthTextures = false;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mBackColour;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mBackDepth;
    eState mState = kDeviceReady;
    AfterResetFn mAfterReset = nullptr;
};

void PrintAdapterInfo(const Gfx::sAdapterInfo& adapter);
