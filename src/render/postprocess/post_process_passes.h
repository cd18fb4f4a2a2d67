#pragma once
// The three passes of the post-processing chain: the eye's adaptation to the scene's luminance (tone map),
// the bright pass with its blur (bloom) and the blur by depth (depth of field). The chain owns them and draws
// them in that order; the track's tuning sets them through the setters.

#include "core/maths/vector4.h"
#include "render/device/render_device.h"
#include "render/state/sampler_state_cache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class cShader;
class cScreenPass;

namespace Pigmo2
{
class cRenderTargetTexture;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;
class cTexture;
class cView;
} // namespace Pigmo2

/// A pass's shader by name; null, with a debug line, when the library lacks it.
cShader* FindPostShader(const char* name);

/// One tap of a 13-tap blur: {u offset, v offset, weight, spare}; tap 6 is the centre.
using tGaussianTaps = std::array<Vector4, 13>;

/// Weights of exp(-x^2 / 2 sigma^2) at whole steps, summing to 1; sigma 0 gives a box of 1/13 each.
tGaussianTaps BuildGaussianTaps(float du, float dv, float sigma);

extern const sSamplerPair kPostLinearClamp[5];
extern const sSamplerPair kPostPointClamp[5];

/// What the passes share: the full-screen pass, the blur shader and its registers.
class cPostPassDrawer
{
public:
    cPostPassDrawer();
    ~cPostPassDrawer();

    /// Draws the shader over the set-up, reading source through sampler 0.
    void Draw(sRenderTargetSetup& target, const Pigmo2::cTexture* source, std::span<const sSamplerPair> states,
              cShader* shader);
    /// One blur along the taps' axis.
    void Blur(sRenderTargetSetup& target, const Pigmo2::cTexture* source, const tGaussianTaps& taps);

private:
    std::unique_ptr<cScreenPass> mScreenPass;
    cShader* mGaussian = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mGaussianTaps = nullptr;
};

/// A render target with the set-up that draws into the whole of it.
struct sPostTarget
{
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mTexture;
    sRenderTargetSetup mSetup;

    /// False when the device refused the surface.
    bool Make(uint32_t width, uint32_t height, Gfx::eFormat format);
    bool Ready() const;
    void Reset();
};

/// The eye's exposure: measures the scene's luminance on a 16 x 16 map, blurs it, lets the eye adapt to it
/// over time and gives the composite its constants.
class cToneMapPass
{
public:
    static constexpr uint32_t kMapSize = 16;

    cToneMapPass();
    ~cToneMapPass();

    void SetMidLuminance(float value) { mMidLuminance = value; }
    /// Stored squared, as the composite takes it.
    void SetWhiteLuminance(float value) { mWhiteLuminanceSquared = value * value; }
    void SetBlueShift(float value) { mBlueShift = value; }
    /// Fraction of the way to the measured luminance a frame.
    void SetExposureSpeed(float value) { mExposureSpeed = value; }
    void SetExposureScale(float value) { mExposureScale = value; }
    void SetMinLuminance(float value) { mMinLuminance = value; }
    void SetMaxLuminance(float value) { mMaxLuminance = value; }
    void SetLuminanceBlurPasses(uint32_t count) { mBlurPasses = count; }
    /// Rebuilds both tap sets and makes the next frame adapt at once.
    void SetBlurAmount(float sigma);
    /// The next frame takes the measured luminance unchanged.
    void ResetAdaptation() { mReset = true; }
    /// On (the default), the blur passes and the adaptation run as one pass with the blurs' combined
    /// weights; off, a pass each. Both give the same map.
    void SetOnePassAdaptation(bool on) { mOnePass = on; }

    float MidLuminance() const { return mMidLuminance; }
    float WhiteLuminanceSquared() const { return mWhiteLuminanceSquared; }
    float BlueShift() const { return mBlueShift; }
    float ExposureSpeed() const { return mExposureSpeed; }
    float ExposureScale() const { return mExposureScale; }
    float MinLuminance() const { return mMinLuminance; }
    float MaxLuminance() const { return mMaxLuminance; }
    uint32_t LuminanceBlurPasses() const { return mBlurPasses; }
    bool ResetPending() const { return mReset; }
    const tGaussianTaps& HorizontalTaps() const { return mTaps[0]; }

    /// The luminance the eye is adapted to, per cell; null before the targets exist.
    const Pigmo2::cTexture* AdaptedLuminance() const;

    /// Makes the four 16 x 16 targets when missing; false without them.
    bool Prepare();
    void UploadConstants(bool adapt);
    /// Measures the smallest image, blurs and adapts.
    void Render(cPostPassDrawer& drawer, const Pigmo2::cTexture* smallest);

    /// Row x holds the weights by which the blurred map's texel x takes each source texel along one axis:
    /// the blur passes' taps applied the pass count's times, the edge texels standing for those beyond.
    /// A full-screen pass samples half a texel off each texel's centre (the quad's half-pixel offset), so that
    /// each filtered tap takes half of its neighbour on the step side (+1 or -1).
    using tBlurWeights = std::array<std::array<float, kMapSize>, kMapSize>;
    static tBlurWeights CombinedBlurWeights(const tGaussianTaps& taps, uint32_t passes, int step);

private:
    void WriteExposure(float speed);
    void BlurAndAdaptOnePass(cPostPassDrawer& drawer);
    void BlurAndAdaptByPasses(cPostPassDrawer& drawer);

    float mMidLuminance = 0.5f;
    float mWhiteLuminanceSquared = 1.0f;
    float mBlueShift = 0.6f;
    float mExposureSpeed = 0.0f;
    float mExposureScale = 1.0f;
    float mMinLuminance = 0.0f;
    float mMaxLuminance = 32.0f;
    uint32_t mBlurPasses = 4;
    bool mReset = true;
    bool mOnePass = true;
    std::array<tGaussianTaps, 2> mTaps; ///< Horizontal, vertical

    sPostTarget mLuminance, mAdapted, mBlurTemp, mPrevious;
    cShader* mLogShader = nullptr;
    cShader* mExpShader = nullptr;
    cShader* mAdaptShader = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mAdaptWeights = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mToneMapConsts = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mLogConsts = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mLogOffsets = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mExpConsts = nullptr;
    Pigmo2::cShaderRegisterDataSampler* mAveLum = nullptr;
    Pigmo2::cShaderRegisterDataSampler* mLastLum = nullptr;
};

/// The bright parts of the smallest image, blurred, at the smallest image's size.
class cBloomPass
{
public:
    static constexpr uint32_t kMaxBlurPasses = 8;
    static constexpr float kDefaultBlurAmount = 3.0f; ///< Standard deviation, in bloom texels

    cBloomPass();
    ~cBloomPass();

    void SetExposureScale(float value) { mExposureScale = value; }
    /// At most kMaxBlurPasses; 0 leaves the bright pass unblurred.
    void SetBlurPassCount(uint32_t count);
    void SetBlurAmount(uint32_t pass, float sigma);
    void SetCurve(float value) { mCurve = value; }
    void SetThreshold(const Vector4& colour) { mThreshold = {colour.x, colour.y, colour.z, 1.0f}; }
    void SetThresholdAlpha(const Vector4& colour) { mThresholdAlpha = {colour.x, colour.y, colour.z, 1.0f}; }
    void SetScale(const Vector4& colour) { mScale = {colour.x, colour.y, colour.z, 1.0f}; }
    void SetScaleAlpha(const Vector4& colour) { mScaleAlpha = {colour.x, colour.y, colour.z, 1.0f}; }

    uint32_t BlurPassCount() const { return uint32_t(mBlurAmounts.size()); }
    float BlurAmount(uint32_t pass) const { return pass < mBlurAmounts.size() ? mBlurAmounts[pass] : 0.0f; }
    float Curve() const { return mCurve; }
    float ExposureScale() const { return mExposureScale; }
    const Vector4& Threshold() const { return mThreshold; }
    const Vector4& Scale() const { return mScale; }
    const Vector4& ThresholdAlpha() const { return mThresholdAlpha; }
    const Vector4& ScaleAlpha() const { return mScaleAlpha; }

    /// The blurred bright parts; null before Prepare.
    Pigmo2::cRenderTargetTexture* Result() const;
    bool Prepare(uint32_t width, uint32_t height, Gfx::eFormat format, Gfx::eFormat resultFormat);
    void Release();
    void Render(cPostPassDrawer& drawer, const Pigmo2::cTexture* smallest, float midLuminance,
                const Pigmo2::cTexture* adapted);

private:
    float mExposureScale = 0.0f;
    float mCurve = 2.0f;
    Vector4 mThreshold{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mThresholdAlpha{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 mScale{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mScaleAlpha{0.6f, 0.6f, 0.6f, 1.0f};
    std::vector<float> mBlurAmounts{kDefaultBlurAmount};

    sPostTarget mBright, mBlurTemp, mResult;
    cShader* mBrightShader = nullptr;
    cShader* mCopyShader = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mRegisters[6] = {};
    Pigmo2::cShaderRegisterDataSampler* mAveLum = nullptr;
};

/// The scene blurred by its distance from the focus.
class cDepthOfFieldPass
{
public:
    cDepthOfFieldPass();
    ~cDepthOfFieldPass();

    /// Standard deviation of the half-size blur, in half-size texels.
    void SetBlurAmount(float sigma) { mBlurAmount = sigma; }
    /// The view's near clip distance and its projection's third diagonal element.
    void SetViewClip(const Pigmo2::cView& view);
    void SetViewClip(float nearClip, float projectionZ)
    {
        mNearClip = nearClip;
        mProjectionZ = projectionZ;
    }

    float mFocusDistance = 0.0f; ///< Metres
    float mFocusRange = 500.0f;  ///< Metres

    /// depthFormat picks the register set; false without the three targets.
    bool Prepare(uint32_t width, uint32_t height, Gfx::eFormat format, Gfx::eFormat depthFormat);
    void Release();
    Pigmo2::cRenderTargetTexture* FullSize() const;
    Pigmo2::cRenderTargetTexture* HalfSize() const;
    sRenderTargetSetup& FullSetup() { return mFull.mSetup; }
    sRenderTargetSetup& HalfSetup() { return mHalf.mSetup; }
    void UploadConstants();
    /// The blurred half-size copy, then the mix of both into the destination; the full and half-size
    /// targets must hold the finished scene.
    void Render(cPostPassDrawer& drawer, sRenderTargetSetup& destination, const Pigmo2::cTexture* depth);

private:
    float mBlurAmount = 0.6f;
    float mNearClip = 0.1f;
    float mProjectionZ = 1.0f;
    float mDepthTextureFlag = 0.0f;
    uint32_t mSet = 1; ///< 0 for a 16-bit depth texture
    sPostTarget mHalf, mHalfTemp, mFull;
    cShader* mShader = nullptr;
};
