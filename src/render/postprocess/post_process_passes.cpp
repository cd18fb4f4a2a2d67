#include "render/postprocess/post_process_passes.h"

#include "render/bucket/view.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/screen_pass.h"
#include "render/shader/shader.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_register_data.h"
#include "render/shader/shader_set.h"
#include "render/texture/render_target.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

// The passes' targets have one level: without a mip filter the sampler has no level of detail to work out
// for each pixel, which a software renderer otherwise does for every lookup.
const sSamplerPair kPostLinearClamp[5] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};
const sSamplerPair kPostPointClamp[5] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};

namespace
{
constexpr int kCentreTap = 6;
/// Per axis, the side of the neighbouring texel that a full-screen pass's filtered taps take half of.
constexpr int kHalfTexelStep[2] = {-1, -1};

Pigmo2::cShaderRegisterDataFloat* Constant(const char* name)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindConstant(name) : nullptr;
}

Pigmo2::cShaderRegisterDataSampler* Sampler(const char* name)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindSampler(name) : nullptr;
}

void Write(Pigmo2::cShaderRegisterDataFloat* value, const Vector4& v)
{
    if (value)
        value->SetVector4(v);
}

void Point(Pigmo2::cShaderRegisterDataSampler* sampler, const Pigmo2::cTexture* texture,
           std::span<const sSamplerPair> states)
{
    if (!sampler)
        return;
    sampler->SetArray(states);
    sampler->SetTexture(texture);
}

/// Targets for values that may be negative or above one: 32-bit float where the device draws into it.
Gfx::eFormat LuminanceFormat()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || device->IsFormatSupported(Gfx::eFormat::R32F, Gfx::eFormatUse::RenderTarget))
        return Gfx::eFormat::R32F;
    return Gfx::eFormat::A16B16G16R16F;
}
} // namespace

cShader* FindPostShader(const char* name)
{
    cShaderManager* shaders = ShaderManager();
    cShader* shader = shaders ? shaders->FindShader(ShaderKey(name)) : nullptr;
    if (!shader)
        DebugPrintf("post-processing: no shader '%s'\n", name);
    return shader;
}

tGaussianTaps BuildGaussianTaps(float du, float dv, float sigma)
{
    const auto weight = [sigma](float x) {
        if (sigma == 0.0f)
            return 1.0f;
        return std::exp(-x * x / (2.0f * sigma * sigma)) / (sigma * std::sqrt(2.0f * std::numbers::pi_v<float>));
    };
    tGaussianTaps taps;
    taps[kCentreTap] = {0.0f, 0.0f, weight(0.0f), 0.0f};
    for (int i = 1; i <= kCentreTap; ++i)
    {
        const float w = weight(float(i));
        taps[kCentreTap - i] = {float(i) * du, float(i) * dv, w, 0.0f};
        taps[kCentreTap + i] = {-float(i) * du, -float(i) * dv, w, 0.0f};
    }
    float total = 0.0f;
    for (const Vector4& t : taps)
        total += t.z;
    // A sigma so small that the weights underflow or overflow keeps only the centre.
    if (!(total > 0.0f) || !std::isfinite(total))
    {
        for (Vector4& t : taps)
            t.z = 0.0f;
        taps[kCentreTap].z = 1.0f;
        return taps;
    }
    for (Vector4& t : taps)
        t.z /= total;
    return taps;
}

cPostPassDrawer::cPostPassDrawer() : mScreenPass(std::make_unique<cScreenPass>())
{
    mGaussianTaps = Constant("GaussianFilter_SampleOffsets");
}

cPostPassDrawer::~cPostPassDrawer() = default;

void cPostPassDrawer::Draw(sRenderTargetSetup& target, const Pigmo2::cTexture* source,
                           std::span<const sSamplerPair> states, cShader* shader)
{
    if (shader)
        mScreenPass->RenderPass(&target, source, states, *shader);
}

void cPostPassDrawer::Blur(sRenderTargetSetup& target, const Pigmo2::cTexture* source, const tGaussianTaps& taps)
{
    if (!mGaussian)
        mGaussian = FindPostShader("GaussianFilter");
    if (mGaussianTaps)
    {
        // Uploaded as {u offset, v offset, weight, 1}.
        tGaussianTaps upload = taps;
        for (Vector4& t : upload)
            t.w = 1.0f;
        mGaussianTaps->SetVector4Array(upload.data(), uint32_t(upload.size()));
    }
    Draw(target, source, kPostLinearClamp, mGaussian);
}

bool sPostTarget::Make(uint32_t width, uint32_t height, Gfx::eFormat format)
{
    Pigmo2::sRenderTargetDesc desc;
    desc.mWidth = std::max(1u, width);
    desc.mHeight = std::max(1u, height);
    desc.mFormat = format;
    mTexture = std::make_unique<Pigmo2::cRenderTargetTexture>(desc);
    mSetup = sRenderTargetSetup(desc.mWidth, desc.mHeight);
    mSetup.mColour = mTexture.get();
    return Ready();
}

bool sPostTarget::Ready() const
{
    return mTexture && mTexture->Surface();
}

void sPostTarget::Reset()
{
    mTexture.reset();
    mSetup = sRenderTargetSetup();
}

cToneMapPass::cToneMapPass()
{
    mToneMapConsts = Constant("ToneMapper_Consts");
    mLogConsts = Constant("LogLuminance_Consts");
    mLogOffsets = Constant("LogLuminance_SampleOffsets");
    mExpConsts = Constant("ExpLuminance_Consts");
    mAveLum = Sampler("ToneMapper_AveLum");
    mLastLum = Sampler("ExpLuminance_LastLum");
    mAdaptWeights = Constant("AdaptLuminance_Weights");
    // Four taps half a texel of the 16-texel map away from its centre.
    constexpr float h = 0.5f / float(kMapSize);
    const Vector4 offsets[2] = {{-h, -h, +h, -h}, {-h, +h, +h, +h}};
    if (mLogOffsets)
        mLogOffsets->SetVector4Array(offsets, 2);
    SetBlurAmount(0.0f);
}

cToneMapPass::~cToneMapPass()
{
    // The samplers are global: they must not point at targets that go with the pass.
    Point(mAveLum, nullptr, kPostPointClamp);
    Point(mLastLum, nullptr, kPostPointClamp);
}

void cToneMapPass::SetBlurAmount(float sigma)
{
    mTaps[0] = BuildGaussianTaps(1.0f / float(kMapSize), 0.0f, sigma);
    mTaps[1] = BuildGaussianTaps(0.0f, 1.0f / float(kMapSize), sigma);
    mReset = true;
}

const Pigmo2::cTexture* cToneMapPass::AdaptedLuminance() const
{
    return mPrevious.Ready() ? mPrevious.mTexture.get() : nullptr;
}

bool cToneMapPass::Prepare()
{
    if (mLuminance.Ready() && mAdapted.Ready() && mBlurTemp.Ready() && mPrevious.Ready())
        return true;
    const Gfx::eFormat format = LuminanceFormat();
    bool made = true;
    for (sPostTarget* t : {&mLuminance, &mAdapted, &mBlurTemp, &mPrevious})
        made = (t->Ready() || t->Make(kMapSize, kMapSize, format)) && made;
    if (made)
        mReset = true;
    return made;
}

void cToneMapPass::WriteExposure(float speed)
{
    Write(mExpConsts, {speed, mExposureScale, 0.0f, 0.0f});
}

void cToneMapPass::UploadConstants(bool adapt)
{
    Write(mToneMapConsts, {mMidLuminance, mWhiteLuminanceSquared, mBlueShift, adapt ? 1.0f : 0.0f});
    Write(mLogConsts, {mMinLuminance, mMaxLuminance, 0.0f, 0.0f});
    WriteExposure(mExposureSpeed);
}

void cToneMapPass::Render(cPostPassDrawer& drawer, const Pigmo2::cTexture* smallest)
{
    if (!Prepare())
        return;
    if (!mLogShader)
        mLogShader = FindPostShader("LogLuminance");
    if (!mExpShader)
        mExpShader = FindPostShader("ExpLuminance");
    if (mReset)
    {
        // This frame takes the measured luminance unchanged.
        mReset = false;
        WriteExposure(1.0f);
    }
    drawer.Draw(mLuminance.mSetup, smallest, kPostPointClamp, mLogShader);
    if (mOnePass && mAdaptWeights && (mAdaptShader || (mAdaptShader = FindPostShader("AdaptLuminance"))))
        BlurAndAdaptOnePass(drawer);
    else
        BlurAndAdaptByPasses(drawer);
    // The two maps trade places rather than copy: a copy makes a software renderer finish the whole
    // frame drawn so far before it goes on.
    std::swap(mAdapted, mPrevious);
    // The composite reads the eye's luminance where each pixel lies.
    Point(mAveLum, mPrevious.mTexture.get(), kPostLinearClamp);
}

cToneMapPass::tBlurWeights cToneMapPass::CombinedBlurWeights(const tGaussianTaps& taps, uint32_t passes, int step)
{
    // One pass: each tap's offset is whole texels, and the pass's half-pixel offset puts it on the edge
    // between two texels, so that the filter takes half of each; both are clamped to the map.
    constexpr int kSize = int(kMapSize);
    constexpr float kNeighbour = 0.5f;
    tBlurWeights one{};
    for (int x = 0; x < kSize; ++x)
        for (const Vector4& tap : taps)
        {
            const int at = x + int(std::lround(tap.x * float(kSize) + tap.y * float(kSize)));
            one[size_t(x)][size_t(std::clamp(at, 0, kSize - 1))] += tap.z * (1.0f - kNeighbour);
            one[size_t(x)][size_t(std::clamp(at + step, 0, kSize - 1))] += tap.z * kNeighbour;
        }
    tBlurWeights combined{};
    for (int x = 0; x < kSize; ++x)
        combined[size_t(x)][size_t(x)] = 1.0f;
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        tBlurWeights next{};
        for (int x = 0; x < kSize; ++x)
            for (int k = 0; k < kSize; ++k)
                for (int i = 0; i < kSize; ++i)
                    next[size_t(x)][size_t(i)] += one[size_t(x)][size_t(k)] * combined[size_t(k)][size_t(i)];
        combined = next;
    }
    return combined;
}

void cToneMapPass::BlurAndAdaptOnePass(cPostPassDrawer& drawer)
{
    std::array<Vector4, kMapSize * kMapSize / 2> upload;
    for (size_t axis = 0; axis < 2; ++axis)
    {
        const tBlurWeights weights = CombinedBlurWeights(mTaps[axis], mBlurPasses, kHalfTexelStep[axis]);
        Vector4* rows = upload.data() + axis * kMapSize * kMapSize / 4;
        for (size_t x = 0; x < kMapSize; ++x)
            for (size_t i = 0; i < kMapSize; i += 4)
                rows[x * 4 + i / 4] = {weights[x][i], weights[x][i + 1], weights[x][i + 2], weights[x][i + 3]};
    }
    mAdaptWeights->SetVector4Array(upload.data(), uint32_t(upload.size()));
    Point(mLastLum, mPrevious.mTexture.get(), kPostPointClamp);
    drawer.Draw(mAdapted.mSetup, mLuminance.mTexture.get(), kPostPointClamp, mAdaptShader);
    Point(mLastLum, nullptr, kPostPointClamp);
}

void cToneMapPass::BlurAndAdaptByPasses(cPostPassDrawer& drawer)
{
    for (uint32_t pass = 0; pass < mBlurPasses; ++pass)
    {
        drawer.Blur(mBlurTemp.mSetup, mLuminance.mTexture.get(), mTaps[0]);
        drawer.Blur(mLuminance.mSetup, mBlurTemp.mTexture.get(), mTaps[1]);
    }
    Point(mLastLum, mPrevious.mTexture.get(), kPostPointClamp);
    drawer.Draw(mAdapted.mSetup, mLuminance.mTexture.get(), kPostPointClamp, mExpShader);
    Point(mLastLum, nullptr, kPostPointClamp);
}

cBloomPass::cBloomPass()
{
    const char* const names[] = {"BloomBrightPassExp_Threshold",      "BloomBrightPassExp_Scale",
                                 "BloomBrightPassExp_ThresholdAlpha", "BloomBrightPassExp_ScaleAlpha",
                                 "BloomBrightPassExp_MidLum",         "BloomBrightPassExp_ExpScale"};
    for (size_t i = 0; i < std::size(names); ++i)
        mRegisters[i] = Constant(names[i]);
    mAveLum = Sampler("BloomBrightPassExp_AveLum");
}

cBloomPass::~cBloomPass()
{
    Release();
}

void cBloomPass::SetBlurPassCount(uint32_t count)
{
    mBlurAmounts.resize(std::min(count, kMaxBlurPasses), kDefaultBlurAmount);
}

void cBloomPass::SetBlurAmount(uint32_t pass, float sigma)
{
    if (pass < mBlurAmounts.size())
        mBlurAmounts[pass] = sigma;
}

Pigmo2::cRenderTargetTexture* cBloomPass::Result() const
{
    return mResult.mTexture.get();
}

bool cBloomPass::Prepare(uint32_t width, uint32_t height, Gfx::eFormat format, Gfx::eFormat resultFormat)
{
    const bool bright = mBright.Make(width, height, format);
    const bool temp = mBlurTemp.Make(width, height, format);
    return mResult.Make(width, height, resultFormat) && bright && temp;
}

void cBloomPass::Release()
{
    Point(mAveLum, nullptr, kPostPointClamp);
    mBright.Reset();
    mBlurTemp.Reset();
    mResult.Reset();
}

void cBloomPass::Render(cPostPassDrawer& drawer, const Pigmo2::cTexture* smallest, float midLuminance,
                        const Pigmo2::cTexture* adapted)
{
    if (!mBright.Ready() || !mBlurTemp.Ready() || !mResult.Ready())
        return;
    if (!mBrightShader)
        mBrightShader = FindPostShader("BloomBrightPassExp");
    const Vector4 values[6] = {mThreshold,
                               mScale,
                               mThresholdAlpha,
                               mScaleAlpha,
                               {midLuminance, 0.0f, 0.0f, 1.0f},
                               {mExposureScale, 0.0f, 0.0f, 1.0f}};
    for (size_t i = 0; i < std::size(values); ++i)
        Write(mRegisters[i], values[i]);
    Point(mAveLum, adapted, kPostPointClamp);
    drawer.Draw(mBright.mSetup, smallest, kPostPointClamp, mBrightShader);
    const uint32_t width = mBright.mSetup.mWidth, height = mBright.mSetup.mHeight;
    const uint32_t passes = BlurPassCount();
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        const float sigma = mBlurAmounts[pass];
        drawer.Blur(mBlurTemp.mSetup, mBright.mTexture.get(), BuildGaussianTaps(1.0f / float(width), 0.0f, sigma));
        sPostTarget& into = pass + 1 == passes ? mResult : mBright;
        drawer.Blur(into.mSetup, mBlurTemp.mTexture.get(), BuildGaussianTaps(0.0f, 1.0f / float(height), sigma));
    }
    // Unblurred, the bright pass itself is the bloom: the composite reads the result either way.
    if (passes == 0)
    {
        if (!mCopyShader)
            mCopyShader = FindPostShader("PosUVPassThru");
        drawer.Draw(mResult.mSetup, mBright.mTexture.get(), kPostPointClamp, mCopyShader);
    }
}

cDepthOfFieldPass::cDepthOfFieldPass() = default;

cDepthOfFieldPass::~cDepthOfFieldPass()
{
    Release();
}

void cDepthOfFieldPass::SetViewClip(const Pigmo2::cView& view)
{
    SetViewClip(view.mCamera.mNear, view.mCamera.mProjection[2][2]);
}

bool cDepthOfFieldPass::Prepare(uint32_t width, uint32_t height, Gfx::eFormat format, Gfx::eFormat depthFormat)
{
    mSet = depthFormat == Gfx::eFormat::D16 ? 0 : 1;
    mDepthTextureFlag = depthFormat == Gfx::eFormat::D24FS8 ? 1.0f : 0.0f;
    mShader = nullptr;
    const bool half = mHalf.Make(width / 2, height / 2, format);
    const bool temp = mHalfTemp.Make(width / 2, height / 2, format);
    return mFull.Make(width, height, format) && half && temp;
}

void cDepthOfFieldPass::Release()
{
    const char* const prefix = mSet == 0 ? "dof_16bit" : "dof_24bit";
    for (const char* suffix : {"_FinalSceneTex", "_FinalSceneBlurTex", "_FinalSceneDepthTex"})
        Point(Sampler((std::string(prefix) + suffix).c_str()), nullptr, kPostPointClamp);
    mHalf.Reset();
    mHalfTemp.Reset();
    mFull.Reset();
}

Pigmo2::cRenderTargetTexture* cDepthOfFieldPass::FullSize() const
{
    return mFull.mTexture.get();
}

Pigmo2::cRenderTargetTexture* cDepthOfFieldPass::HalfSize() const
{
    return mHalf.mTexture.get();
}

void cDepthOfFieldPass::UploadConstants()
{
    const std::string prefix = mSet == 0 ? "dof_16bit" : "dof_24bit";
    const float inverseRange = mFocusRange > 0.0f ? 1.0f / mFocusRange : 0.0f;
    Write(Constant((prefix + "_constants").c_str()), {mFocusDistance, inverseRange, mNearClip, mProjectionZ});
    Write(Constant((prefix + "_invZ").c_str()), {mDepthTextureFlag, 0.0f, 0.0f, 0.0f});
}

void cDepthOfFieldPass::Render(cPostPassDrawer& drawer, sRenderTargetSetup& destination, const Pigmo2::cTexture* depth)
{
    if (!mHalf.Ready() || !mHalfTemp.Ready() || !mFull.Ready())
        return;
    const std::string prefix = mSet == 0 ? "dof_16bit" : "dof_24bit";
    const float sigma = mBlurAmount;
    drawer.Blur(mHalfTemp.mSetup, mHalf.mTexture.get(),
                BuildGaussianTaps(1.0f / float(mHalf.mSetup.mWidth), 0.0f, sigma));
    drawer.Blur(mHalf.mSetup, mHalfTemp.mTexture.get(),
                BuildGaussianTaps(0.0f, 1.0f / float(mHalf.mSetup.mHeight), sigma));
    if (!mShader)
        mShader = FindPostShader(prefix.c_str());
    Point(Sampler((prefix + "_FinalSceneTex").c_str()), mFull.mTexture.get(), kPostPointClamp);
    Point(Sampler((prefix + "_FinalSceneBlurTex").c_str()), mHalf.mTexture.get(), kPostLinearClamp);
    Point(Sampler((prefix + "_FinalSceneDepthTex").c_str()), depth, kPostPointClamp);
    drawer.Draw(destination, mFull.mTexture.get(), kPostPointClamp, mShader);
}
