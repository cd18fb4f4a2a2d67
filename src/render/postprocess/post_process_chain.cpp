#include "render/postprocess/post_process_chain.h"

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/screen_pass.h"
#include "render/shader/shader.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_register_data.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/texture/render_target.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cmath>

namespace
{
cPostProcessChain* gChain = nullptr;

constexpr uint32_t kBloomDivisor = 4;
constexpr int kBlurTaps = 13;
constexpr int kCentreTap = 6;
// The curve's default of 2 adds half of the bright part back.
constexpr float kBloomPerCurve = 0.25f;

const sSamplerPair kLinearClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};
const sSamplerPair kPointClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};

cShader* FindPassShader(const char* name)
{
    cShaderManager* shaders = ShaderManager();
    cShader* shader = shaders ? shaders->FindShader(ShaderKey(name)) : nullptr;
    if (!shader)
        DebugPrintf("post-processing: no shader '%s'\n", name);
    return shader;
}

void Write(Pigmo2::cShaderRegisterDataFloat* value, const Vector4& v)
{
    if (value)
        value->SetVector4(v);
}

/// Full-screen passes draw over whatever the scene left set: no depth, no culling, no blending.
void PushPassStates()
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (!stack)
        return;
    stack->PushMark();
    stack->SetDepthState(false, false, Gfx::eCompare::Always);
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetBlendState(false, Gfx::eBlend::One, Gfx::eBlend::Zero, Gfx::eBlendOp::Add);
    stack->SetAlphaTest(false, Gfx::eCompare::Always, 0);
    stack->SetColourWrite(true, true);
    stack->Flush();
}

void PopPassStates()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
    {
        stack->Pop();
        stack->Flush();
    }
}
} // namespace

cPostProcessChain::cPostProcessChain(const sPostProcessConfig& config) : mConfig(config)
{
    gChain = this;
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
    {
        mThreshold = globals->FindConstant("BloomBrightPassExp_Threshold");
        mScale = globals->FindConstant("BloomBrightPassExp_Scale");
        mBlurTaps = globals->FindConstant("GaussianFilter_SampleOffsets");
        mToneMapConsts = globals->FindConstant("ToneMapper_Consts");
        mAverageLuminance = globals->FindConstant("ToneMapper_AveLum");
        mBloomCurve = globals->FindConstant("BloomAdd_Curve");
        mBloomSampler = globals->FindSampler("BloomAdd_tex");
    }
}

cPostProcessChain::~cPostProcessChain()
{
    if (gChain == this)
        gChain = nullptr;
}

cPostProcessChain* cPostProcessChain::Get()
{
    return gChain;
}

bool cPostProcessChain::FindShaders()
{
    if (!mScreenPass)
        mScreenPass = std::make_unique<cScreenPass>();
    if (!mCopyShader)
        mCopyShader = FindPassShader("PosUVPassThru");
    if (!mBrightShader)
        mBrightShader = FindPassShader("BloomBrightPassExp");
    if (!mBlurShader)
        mBlurShader = FindPassShader("GaussianFilter");
    if (!mCompositeShader)
        mCompositeShader = FindPassShader("PosUVPassThru ToneMapper BloomAdd");
    return mCopyShader != nullptr;
}

void cPostProcessChain::MakeTargets(uint32_t width, uint32_t height)
{
    mWidth = width;
    mHeight = height;
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::eFormat sceneFormat = mConfig.mSceneFormat;
    if (device && !device->IsFormatSupported(sceneFormat, Gfx::eFormatUse::RenderTarget))
        sceneFormat = Gfx::eFormat::A8R8G8B8;
    Pigmo2::sRenderTargetDesc scene;
    scene.mWidth = width;
    scene.mHeight = height;
    scene.mFormat = sceneFormat;
    mSceneTarget = std::make_unique<Pigmo2::cRenderTargetTexture>(scene);
    Pigmo2::sDepthBufferDesc depth;
    depth.mWidth = width;
    depth.mHeight = height;
    mDepthTarget = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
    mSceneSetup = sRenderTargetSetup(width, height);
    mSceneSetup.mColour = mSceneTarget.get();
    mSceneSetup.mDepth = mDepthTarget.get();
    const uint32_t bloomWidth = std::max(1u, width / kBloomDivisor), bloomHeight = std::max(1u, height / kBloomDivisor);
    for (size_t i = 0; i < mBloomTargets.size(); ++i)
    {
        Pigmo2::sRenderTargetDesc bloom;
        bloom.mWidth = bloomWidth;
        bloom.mHeight = bloomHeight;
        bloom.mFormat = mConfig.mBloomFormat;
        mBloomTargets[i] = std::make_unique<Pigmo2::cRenderTargetTexture>(bloom);
        mBloomSetups[i] = sRenderTargetSetup(bloomWidth, bloomHeight);
        mBloomSetups[i].mColour = mBloomTargets[i].get();
    }
    if (!mSceneTarget->Surface())
    {
        DebugPrintf("post-processing: no %ux%u scene target\n", width, height);
        mSceneTarget.reset();
    }
}

bool cPostProcessChain::Prepare()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || !device->Width() || !device->Height())
        return false;
    if (!mSceneTarget || device->Width() != mWidth || device->Height() != mHeight)
        MakeTargets(device->Width(), device->Height());
    return mSceneTarget && mSceneTarget->Surface() && FindShaders();
}

void cPostProcessChain::Render(sRenderTargetSetup* destination)
{
    if (!mSceneTarget || !mSceneTarget->Surface() || !FindShaders())
        return;
    PushPassStates();
    const bool bloom =
        mConfig.mBloom && mBrightShader && mBlurShader && mBloomTargets[0]->Surface() && mBloomTargets[1]->Surface();
    if (mEnabled && mCompositeShader)
    {
        if (bloom)
        {
            BrightPass();
            for (uint32_t pass = 0; pass < mBloom.mBlurPasses; ++pass)
                BlurPass(mBloom.mBlurAmount[pass]);
        }
        Composite(destination);
    }
    else
        Copy(destination);
    PopPassStates();
    if (cRenderDevice* device = cRenderDevice::Current())
        device->SetRenderTargetSetup(destination);
}

void cPostProcessChain::BrightPass()
{
    Write(mThreshold, mBloom.mThreshold);
    Write(mScale, mBloom.mScale);
    mScreenPass->RenderPass(&mBloomSetups[0], mSceneTarget.get(), kLinearClamp, *mBrightShader);
}

void cPostProcessChain::BlurPass(float sigma)
{
    // One axis into the temporary, the other back into the result.
    const float s = std::max(sigma, 0.1f);
    float weights[kBlurTaps];
    float total = 0.0f;
    for (int i = 0; i < kBlurTaps; ++i)
    {
        const float x = float(i - kCentreTap);
        weights[i] = std::exp(-x * x / (2.0f * s * s));
        total += weights[i];
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        const sRenderTargetSetup& target = mBloomSetups[axis ^ 1];
        const float du = axis == 0 ? 1.0f / float(target.mWidth) : 0.0f;
        const float dv = axis == 1 ? 1.0f / float(target.mHeight) : 0.0f;
        if (mBlurTaps)
        {
            // Tap records (u offset, v offset, weight, 1); the centre tap is number 6.
            std::array<Vector4, kBlurTaps> taps;
            for (int i = 0; i < kBlurTaps; ++i)
            {
                const float x = float(i - kCentreTap);
                taps[i] = {x * du, x * dv, weights[i] / total, 1.0f};
            }
            mBlurTaps->SetVector4Array(taps.data(), kBlurTaps);
        }
        mScreenPass->RenderPass(&mBloomSetups[axis ^ 1], mBloomTargets[axis].get(), kLinearClamp, *mBlurShader);
    }
}

void cPostProcessChain::Composite(sRenderTargetSetup* destination)
{
    const cToneMapPass& t = mToneMap;
    Write(mToneMapConsts, {t.mMidLuminance, t.mWhiteLuminance * t.mWhiteLuminance, t.mBlueShift, 0.0f});
    // The eye is taken as adapted to the mid luminance: the scene keeps the exposure it was lit for.
    Write(mAverageLuminance, {t.mMidLuminance / std::max(t.mExposureScale, 0.001f), 0.0f, 0.0f, 0.0f});
    const bool bloom = mConfig.mBloom && mBrightShader && mBlurShader && mBloomTargets[0]->Surface();
    Write(mBloomCurve, {bloom ? mBloom.mCurve * kBloomPerCurve : 0.0f, 0.0f, 0.0f, 0.0f});
    if (mBloomSampler)
    {
        mBloomSampler->SetArray(kLinearClamp);
        mBloomSampler->SetTexture(bloom ? mBloomTargets[0].get() : nullptr);
    }
    mScreenPass->RenderPass(destination, mSceneTarget.get(), kPointClamp, *mCompositeShader);
    if (mBloomSampler)
        mBloomSampler->SetTexture(nullptr);
}

void cPostProcessChain::Copy(sRenderTargetSetup* destination)
{
    mScreenPass->RenderPass(destination, mSceneTarget.get(), kPointClamp, *mCopyShader);
}
