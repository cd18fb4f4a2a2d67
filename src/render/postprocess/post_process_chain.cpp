#include "render/postprocess/post_process_chain.h"

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_register_data.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/texture/render_target.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{
cPostProcessChain* gChain = nullptr;

// Half of the bright part comes back at the curve's default of 2.
constexpr float kBloomPerCurve = 0.25f;

/// Full-screen passes draw over whatever the scene left set: no depth, no culling, no blending.
void PushPassStates()
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (!stack)
        return;
    stack->PushMark();
    stack->SetDepthState(false, false, Gfx::eCompare::LessEqual);
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetBlendState(false, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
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

// The bloom is read as it always was, wrapping at the edges and filtered, but from its one level only.
const sSamplerPair kBloomLookup[5] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Wrap)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Wrap)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};

Gfx::eFormat Supported(Gfx::eFormat wanted)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (device && !device->IsFormatSupported(wanted, Gfx::eFormatUse::RenderTarget))
        return Gfx::eFormat::A8R8G8B8;
    return wanted;
}
} // namespace

cPostProcessChain::cPostProcessChain(const sPostProcessConfig& config) : mConfig(config)
{
    gChain = this;
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
    {
        mBloomCurve = globals->FindConstant("BloomAdd_Curve");
        mBloomSampler = globals->FindSampler("BloomAdd_tex");
        mEighthConsts = globals->FindConstant("DownSample8x8_Consts");
    }
    mToneMap.SetBlurAmount(mConfig.mLuminanceBlurSigma);
}

cPostProcessChain::~cPostProcessChain()
{
    if (mBloomSampler)
        mBloomSampler->SetTexture(nullptr);
    if (gChain == this)
        gChain = nullptr;
}

cPostProcessChain* cPostProcessChain::Get()
{
    return gChain;
}

Pigmo2::cRenderTargetTexture* cPostProcessChain::Level(uint32_t i) const
{
    return i < mLevels.size() ? mLevels[i].mTexture.get() : nullptr;
}

Gfx::eFormat cPostProcessChain::ChooseDepthFormat()
{
    // Depth of field reads the scene's depth, so the depth target must be a texture.
    Gfx::IDevice* device = CurrentGfxDevice();
    for (Gfx::eFormat f :
         {Gfx::eFormat::D24FS8, Gfx::eFormat::D24S8, Gfx::eFormat::VendorDepth24, Gfx::eFormat::VendorDepth16})
        if (device && device->IsFormatSupported(f, Gfx::eFormatUse::Texture))
            return f;
    DebugPrintf("\nWarning: Disabling Depth-of-Field due to lack of depth texture support.\n");
    mDepthOfField = false;
    return mConfig.mDepthFormat;
}

void cPostProcessChain::MakeTargets(uint32_t width, uint32_t height)
{
    mWidth = width;
    mHeight = height;
    mDepthOfField = mConfig.mDepthOfField;
    Pigmo2::sRenderTargetDesc scene;
    scene.mWidth = width;
    scene.mHeight = height;
    scene.mFormat = Supported(mConfig.mSceneFormat);
    mSceneTarget = std::make_unique<Pigmo2::cRenderTargetTexture>(scene);
    Pigmo2::sDepthBufferDesc depth;
    depth.mWidth = width;
    depth.mHeight = height;
    depth.mFormat = mDepthOfField ? ChooseDepthFormat() : mConfig.mDepthFormat;
    depth.mAsTexture = mDepthOfField;
    mDepthTarget = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
    mSceneSetup = sRenderTargetSetup(width, height);
    mSceneSetup.mColour = mSceneTarget.get();
    mSceneSetup.mDepth = mDepthTarget.get();

    mLevels.clear();
    mLevels.resize(mConfig.mLevels);
    uint32_t w = width, h = height;
    for (sPostTarget& level : mLevels)
    {
        const bool flat = w <= 1 || h <= 1;
        w = std::max(1u, w >> 1);
        h = std::max(1u, h >> 1);
        level.Make(w, h, Supported(mConfig.mLevelFormat));
        // A level below one a single texel wide or high has nothing to centre on.
        if (flat)
            level.mSetup.mHalfPixelX = level.mSetup.mHalfPixelY = 0.0f;
    }
    if (mConfig.mBloom)
        mBloom.Prepare(width >> mConfig.mLevels, height >> mConfig.mLevels, Supported(mConfig.mBloomFormat),
                       Supported(mConfig.mBloomResultFormat));
    if (mDepthOfField)
        mDepthOfFieldPass.Prepare(width, height, Supported(mConfig.mDepthOfFieldFormat), depth.mFormat);
    if (mConfig.mToneMapping)
        mToneMap.Prepare();
    mToneMap.ResetAdaptation();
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
    if (!mDrawer)
        mDrawer = std::make_unique<cPostPassDrawer>();
    if (!mCopyShader)
        mCopyShader = FindPostShader("PosUVPassThru");
    if (!mCompositeShader)
        mCompositeShader = FindPostShader("PosUVPassThru ToneMapper BloomAdd");
    return mSceneTarget && mSceneTarget->Surface() && mCopyShader;
}

// Three halvings of a size that divides by eight are each an exact mean of 2 x 2 texels, so one pass of 8 x 8
// means gives the same smallest level with two passes fewer.
bool cPostProcessChain::DownSampleOnePass()
{
    constexpr uint32_t kEighthLevels = 3;
    if (!mOnePassDownSample || mLevels.size() != kEighthLevels || DepthOfFieldActive() || mWidth % 8 || mHeight % 8 ||
        !mEighthConsts || !mLevels.back().Ready())
        return false;
    if (!mEighthShader && !(mEighthShader = FindPostShader("DownSample8x8")))
        return false;
    sPostTarget& smallest = mLevels.back();
    mEighthConsts->SetVector4(
        {float(smallest.mSetup.mWidth), float(smallest.mSetup.mHeight), 1.0f / float(mWidth), 1.0f / float(mHeight)});
    mDrawer->Draw(smallest.mSetup, mSceneTarget.get(), kPostLinearClamp, mEighthShader);
    return true;
}

const Pigmo2::cTexture* cPostProcessChain::DownSample()
{
    if (DownSampleOnePass())
        return mLevels.back().mTexture.get();
    Gfx::IDevice* device = CurrentGfxDevice();
    const Pigmo2::cRenderTargetTexture* source = mSceneTarget.get();
    for (sPostTarget& level : mLevels)
    {
        if (!level.Ready() || !device)
            break;
        device->Copy(source->Surface(), nullptr, level.mTexture->Surface(), nullptr, Gfx::eFilter::Linear);
        source = level.mTexture.get();
    }
    return source;
}

void cPostProcessChain::Render(sRenderTargetSetup* destination)
{
    if (!mSceneTarget || !mSceneTarget->Surface() || !mDrawer)
        return;
    ForgetBoundShader();
    PushPassStates();
    sRenderTargetSetup* target = destination;
    cRenderDevice* device = cRenderDevice::Current();
    if (!target && device)
        target = device->DefaultSetup();
    if (mEnabled && mCompositeShader && target)
    {
        const Pigmo2::cTexture* smallest = DownSample();
        const bool toneMap = mConfig.mToneMapping && mToneMap.Prepare();
        mToneMap.UploadConstants(toneMap);
        if (toneMap)
            mToneMap.Render(*mDrawer, smallest);
        const bool bloom = mConfig.mBloom && mBloom.Result() && mBloom.Result()->Surface();
        if (bloom)
            mBloom.Render(*mDrawer, smallest, mToneMap.MidLuminance(), mToneMap.AdaptedLuminance());
        if (mBloomCurve)
            mBloomCurve->SetVector4({bloom ? mBloom.Curve() * kBloomPerCurve : 0.0f, 0.0f, 0.0f, 1.0f});
        if (mBloomSampler)
        {
            mBloomSampler->SetArray(kBloomLookup);
            mBloomSampler->SetTexture(bloom ? mBloom.Result() : nullptr);
        }
        if (DepthOfFieldActive() && mDepthOfFieldPass.FullSize() && !mLevels.empty())
        {
            mDepthOfFieldPass.UploadConstants();
            Composite(&mDepthOfFieldPass.FullSetup(), mSceneTarget.get());
            Composite(&mDepthOfFieldPass.HalfSetup(), mLevels[0].mTexture.get());
            mDepthOfFieldPass.Render(*mDrawer, *target, mDepthTarget.get());
        }
        else
            Composite(target, mSceneTarget.get());
    }
    else if (target)
        // Switched off, the scene still has to reach the screen.
        mDrawer->Draw(*target, mSceneTarget.get(), kPostPointClamp, mCopyShader);
    PopPassStates();
    if (device)
        device->SetRenderTargetSetup(destination);
}

void cPostProcessChain::Composite(sRenderTargetSetup* destination, const Pigmo2::cTexture* scene)
{
    mDrawer->Draw(*destination, scene, kPostPointClamp, mEnabled ? mCompositeShader : mCopyShader);
}
