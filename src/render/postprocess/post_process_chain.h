#pragma once
// The post-processing chain: the race scene is drawn into a scene target of the back buffer's size; the
// chain then extracts and blurs its bright parts (bloom) at a quarter of the size and writes the tone-mapped
// scene with the bloom added into the destination. Disabled, it copies the scene across unchanged.

#include "core/maths/vector4.h"
#include "platform/gfx/types.h"
#include "render/device/render_device.h"
#include "render/state/sampler_state_cache.h"

#include <array>
#include <cstdint>
#include <memory>

class cShader;
class cScreenPass;

namespace Pigmo2
{
class cRenderTargetTexture;
class cDepthBufferTexture;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;
} // namespace Pigmo2

struct sPostProcessConfig
{
    Gfx::eFormat mSceneFormat = Gfx::eFormat::A16B16G16R16F; ///< A8R8G8B8 where float targets are missing
    Gfx::eFormat mBloomFormat = Gfx::eFormat::A8R8G8B8;
    bool mToneMapping = true;
    bool mBloom = true;
};

/// The eye's exposure: the tone-map constants.
class cToneMapPass
{
public:
    void SetMidLuminance(float value) { mMidLuminance = value; }
    void SetWhiteLuminance(float value) { mWhiteLuminance = value; }
    void SetBlueShift(float value) { mBlueShift = value; }
    void SetExposureSpeed(float value) { mExposureSpeed = value; }
    void SetExposureScale(float value) { mExposureScale = value; }
    void SetMinLuminance(float value) { mMinLuminance = value; }
    void SetMaxLuminance(float value) { mMaxLuminance = value; }
    void SetLuminanceBlurPasses(uint32_t count) { mLuminanceBlurPasses = count; }

    float mMidLuminance = 0.5f;
    float mWhiteLuminance = 1.0f;
    float mBlueShift = 1.0f;
    float mExposureSpeed = 0.02f;
    float mExposureScale = 1.0f;
    float mMinLuminance = 0.2f;
    float mMaxLuminance = 2.0f;
    uint32_t mLuminanceBlurPasses = 5;
};

/// The bright pass and its blur.
class cBloomPass
{
public:
    static constexpr uint32_t kMaxBlurPasses = 2;

    void SetExposureScale(float value) { mExposureScale = value; }
    /// At most kMaxBlurPasses; 0 leaves the bright pass unblurred.
    void SetBlurPassCount(uint32_t count) { mBlurPasses = count < kMaxBlurPasses ? count : kMaxBlurPasses; }
    void SetBlurAmount(uint32_t pass, float sigma)
    {
        if (pass < kMaxBlurPasses)
            mBlurAmount[pass] = sigma;
    }
    void SetCurve(float value) { mCurve = value; }
    void SetThreshold(const Vector4& colour) { mThreshold = colour; }
    void SetThresholdAlpha(const Vector4& colour) { mThresholdAlpha = colour; }
    void SetScale(const Vector4& colour) { mScale = colour; }
    void SetScaleAlpha(const Vector4& colour) { mScaleAlpha = colour; }

    float mExposureScale = 0.0f;
    uint32_t mBlurPasses = 1;
    std::array<float, kMaxBlurPasses> mBlurAmount{3.0f, 3.0f}; ///< Standard deviation, in bloom texels
    float mCurve = 2.0f;
    Vector4 mThreshold{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mThresholdAlpha{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 mScale{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mScaleAlpha{0.6f, 0.6f, 0.6f, 0.6f};
};

class cPostProcessChain
{
public:
    /// Becomes the chain; its targets follow the render device's back-buffer size.
    explicit cPostProcessChain(const sPostProcessConfig& config = {});
    ~cPostProcessChain();
    cPostProcessChain(const cPostProcessChain&) = delete;
    cPostProcessChain& operator=(const cPostProcessChain&) = delete;
    static cPostProcessChain* Get();

    /// Remakes the targets when the back buffer changed size; false when no scene target could be made.
    bool Prepare();
    /// Where the scene is drawn: the scene target and its depth, full viewport. Null before Prepare succeeded.
    sRenderTargetSetup* SceneSetup() { return mSceneTarget ? &mSceneSetup : nullptr; }
    /// The scene, bloomed and tone-mapped, into destination (null: the back buffer).
    void Render(sRenderTargetSetup* destination);

    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool Enabled() const { return mEnabled; }
    cToneMapPass& ToneMap() { return mToneMap; }
    cBloomPass& Bloom() { return mBloom; }
    Pigmo2::cRenderTargetTexture* SceneTarget() const { return mSceneTarget.get(); }
    Pigmo2::cRenderTargetTexture* BloomTarget() const { return mBloomTargets[0].get(); }

private:
    bool FindShaders();
    void MakeTargets(uint32_t width, uint32_t height);
    void BrightPass();
    void BlurPass(float sigma);
    void Composite(sRenderTargetSetup* destination);
    void Copy(sRenderTargetSetup* destination);

    sPostProcessConfig mConfig;
    bool mEnabled = true;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mSceneTarget;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepthTarget;
    sRenderTargetSetup mSceneSetup;
    /// The bloom result and the blur's temporary, a quarter of the scene's size.
    std::array<std::unique_ptr<Pigmo2::cRenderTargetTexture>, 2> mBloomTargets;
    std::array<sRenderTargetSetup, 2> mBloomSetups;
    std::unique_ptr<cScreenPass> mScreenPass;
    cShader* mCopyShader = nullptr;
    cShader* mBrightShader = nullptr;
    cShader* mBlurShader = nullptr;
    cShader* mCompositeShader = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mThreshold = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mScale = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mBlurTaps = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mToneMapConsts = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mAverageLuminance = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mBloomCurve = nullptr;
    Pigmo2::cShaderRegisterDataSampler* mBloomSampler = nullptr;
    cToneMapPass mToneMap;
    cBloomPass mBloom;
};
