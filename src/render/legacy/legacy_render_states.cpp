#include "render/legacy/legacy_render_states.h"

#include "render/legacy/blend_mode.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/resources/current_device.h"

#include "platform/gfx/device.h"

#include <array>
#include <bit>

using namespace Gfx;
using namespace LegacyFlags;

namespace
{
// What a cache entry holds before anything was sent.
constexpr uint32_t kNotSent = uint32_t(-42);
constexpr uint32_t kLegacyStages = 4;

struct sDepthMode
{
    bool mTest;
    bool mWrite;
    eCompare mCompare;
};
constexpr sDepthMode kDepthModes[8] = {
    {true, true, eCompare::LessEqual},     {false, false, eCompare::Always}, {true, false, eCompare::LessEqual},
    {true, true, eCompare::Always},        {true, false, eCompare::Equal},   {true, true, eCompare::GreaterEqual},
    {true, false, eCompare::GreaterEqual}, {false, false, eCompare::Never},
};

struct sBlendMode
{
    bool mOn;
    eBlendOp mOp;
    eBlend mSource;
    eBlend mDest;
};
constexpr sBlendMode kBlendModes[17] = {
    {false, eBlendOp::Add, eBlend::One, eBlend::Zero},
    {true, eBlendOp::Add, eBlend::SrcAlpha, eBlend::InvSrcAlpha},
    {true, eBlendOp::Add, eBlend::SrcAlpha, eBlend::One},
    {true, eBlendOp::Add, eBlend::Zero, eBlend::SrcColour},
    {true, eBlendOp::Add, eBlend::DstColour, eBlend::SrcColour},
    {true, eBlendOp::Add, eBlend::One, eBlend::InvSrcAlpha},
    {true, eBlendOp::Add, eBlend::One, eBlend::InvSrcColour},
    {true, eBlendOp::Add, eBlend::Zero, eBlend::InvSrcColour},
    {true, eBlendOp::RevSubtract, eBlend::SrcAlpha, eBlend::One},
    {true, eBlendOp::RevSubtract, eBlend::One, eBlend::One},
    {true, eBlendOp::RevSubtract, eBlend::DstAlpha, eBlend::SrcAlpha},
    {true, eBlendOp::RevSubtract, eBlend::One, eBlend::InvDstAlpha},
    {true, eBlendOp::Add, eBlend::DstAlpha, eBlend::SrcAlpha},
    {true, eBlendOp::Add, eBlend::InvSrcAlpha, eBlend::SrcAlpha},
    {true, eBlendOp::Add, eBlend::One, eBlend::SrcAlpha},
    {true, eBlendOp::Add, eBlend::Zero, eBlend::One},
    {true, eBlendOp::Add, eBlend::DstAlpha, eBlend::InvDstAlpha},
};

struct sLegacyStates
{
    uint32_t mAndMask = ~0u;
    uint32_t mForcedOr = 0;
    uint32_t mXor = 0;
    uint32_t mCurrent = 0;
    uint32_t mUnsent = ~0u;
    std::array<uint32_t, size_t(eRenderState::Count)> mRenderCache;
    std::array<std::array<uint32_t, size_t(eSamplerState::Count)>, kLegacyStages> mSamplerCache;
    std::array<std::array<uint32_t, size_t(eStageState::Count)>, kLegacyStages> mStageCache;
    float mNormalBias = -1.0f;
    float mDetailBias = -1.0f;
    uint32_t mSent = 0;

    sLegacyStates()
    {
        mRenderCache.fill(kNotSent);
        for (auto& s : mSamplerCache)
            s.fill(kNotSent);
        for (auto& s : mStageCache)
            s.fill(kNotSent);
    }
};
sLegacyStates gStates;

void Send(eRenderState state, uint32_t value)
{
    uint32_t& cached = gStates.mRenderCache[size_t(state)];
    if (cached == value)
        return;
    cached = value;
    ++gStates.mSent;
    if (IDevice* device = CurrentGfxDevice())
        device->SetRenderState(state, value);
}

void SendCull(uint32_t word)
{
    eCull cull = (word & kCullClockwise) ? eCull::Clockwise : eCull::CounterClockwise;
    if (word & kNoCull)
        cull = eCull::None;
    Send(eRenderState::Cull, uint32_t(cull));
}

void SendRaster(uint32_t word)
{
    eFill fill = eFill::Solid;
    if (word & kWireframe)
        fill = eFill::Wireframe;
    else if (word & kPoints)
        fill = eFill::Points;
    Send(eRenderState::Fill, uint32_t(fill));
    Send(eRenderState::StencilTest, (word & kStencil) ? 1 : 0);
    Send(eRenderState::Specular, (word & kSpecular) ? 1 : 0);
    Send(eRenderState::Clipping, (word & kNoClipping) ? 0 : 1);
    uint32_t write = kWriteAll;
    if (word & kNoColourWrite)
        write &= ~uint32_t(kWriteRed | kWriteGreen | kWriteBlue);
    if (word & kNoAlphaWrite)
        write &= ~uint32_t(kWriteAlpha);
    Send(eRenderState::ColourWrite, write);
}

void SendDepth(uint32_t word)
{
    const sDepthMode& mode = kDepthModes[(word & kDepthMask) >> kDepthShift];
    Send(eRenderState::DepthTest, mode.mTest ? 1 : 0);
    Send(eRenderState::DepthWrite, mode.mWrite ? 1 : 0);
    Send(eRenderState::DepthFunc, uint32_t(mode.mCompare));
}

void SendAlpha(uint32_t word)
{
    const uint32_t reference = (word & kAlphaRefMask) >> kAlphaRefShift;
    if (reference)
    {
        Send(eRenderState::AlphaRef, reference);
        Send(eRenderState::AlphaFunc, uint32_t((word & kAlphaLess) ? eCompare::Less : eCompare::GreaterEqual));
        Send(eRenderState::AlphaTest, 1);
    }
    else
    {
        Send(eRenderState::AlphaTest, 0);
    }
}

void SendBlend(uint32_t word)
{
    // Modes beyond the table fit the field but mean nothing: they draw without blending.
    const uint32_t index = (word & kBlendMask) >> kBlendShift;
    const sBlendMode& mode = kBlendModes[index < 17 ? index : 0];
    Send(eRenderState::Blend, mode.mOn ? 1 : 0);
    Send(eRenderState::BlendOp, uint32_t(mode.mOp));
    Send(eRenderState::SrcBlend, uint32_t(mode.mSource));
    Send(eRenderState::DstBlend, uint32_t(mode.mDest));
}

void ComputeMipBiases()
{
    const sTextureFilterSettings& f = TextureFilterSettings();
    const bool noBias = LegacyDeviceSettings().mNoMipBias.Value();
    const float base = f.mMipBias.Value();
    const bool anisotropic =
        (f.mMinFilter.Get() == eFilter::Anisotropic || f.mMagFilter.Get() == eFilter::Anisotropic) &&
        f.mAnisotropy.Value() >= 2;
    gStates.mNormalBias = (noBias || anisotropic) ? base : base - 1.0f;
    if (noBias)
        gStates.mDetailBias = base;
    else if (!LegacyDeviceSettings().mDetailAnisotropy.Value())
        gStates.mDetailBias = base - 1.0f;
    else
        gStates.mDetailBias = gStates.mNormalBias;
}
} // namespace

void SetRenderStateFlags(uint32_t value, uint32_t mask)
{
    if (!LegacyDeviceSettings().mColourWriteEnable.Value() && (value & (kNoColourWrite | kNoAlphaWrite)))
    {
        // Blend mode 15 (zero, one) hides the writes instead of the write mask.
        value &= ~(kNoColourWrite | kNoAlphaWrite | (1u << 20));
        value |= 15u << kBlendShift;
    }
    const uint32_t e = ((value & gStates.mAndMask) | gStates.mForcedOr) ^ gStates.mXor;
    const uint32_t changed = mask & (gStates.mUnsent | (e ^ gStates.mCurrent));
    if (changed == 0)
        return;
    const uint32_t word = (gStates.mCurrent & ~mask) | (e & mask);
    gStates.mCurrent = word;
    gStates.mUnsent &= ~mask;
    if (changed & kCullGroup)
        SendCull(word);
    if (changed & kRasterGroup)
        SendRaster(word);
    if (changed & kDepthMask)
        SendDepth(word);
    if (changed & kAlphaGroup)
        SendAlpha(word);
    if (changed & kBlendMask)
        SendBlend(word);
}

uint32_t GetRenderStateFlags()
{
    return gStates.mCurrent;
}

void InvalidateLegacyStateCaches()
{
    gStates.mUnsent = ~0u;
    gStates.mRenderCache.fill(kNotSent);
    for (auto& s : gStates.mSamplerCache)
        s.fill(kNotSent);
    for (auto& s : gStates.mStageCache)
        s.fill(kNotSent);
    ForgetLegacyBoundTextures();
}

void ResetLegacyRenderStates()
{
    gStates.mAndMask = ~0u;
    gStates.mUnsent = ~0u;
    gStates.mRenderCache.fill(kNotSent);
    gStates.mForcedOr = (LegacyDeviceSettings().mCheatWireframe.Value() ? kWireframe : 0u) |
                        (uint32_t(TextureFilterSettings().mForceAniso.Get()) << kAnisoShift);
    gStates.mXor = 0;
    gStates.mCurrent = 0;
    gStates.mSent = 0;
    ResetTextureStageState();
}

void ResetLegacySamplerStates()
{
    for (auto& s : gStates.mSamplerCache)
        s.fill(kNotSent);
    for (auto& s : gStates.mStageCache)
        s.fill(kNotSent);
    ForgetLegacyBoundTextures();
    ResetLegacyTexturePasses();
    ComputeMipBiases();
}

void SetLegacySamplerState(uint32_t stage, eSamplerState state, uint32_t value)
{
    if (stage >= kLegacyStages || state >= eSamplerState::Count)
        return;
    uint32_t& cached = gStates.mSamplerCache[stage][size_t(state)];
    if (cached == value)
        return;
    cached = value;
    ++gStates.mSent;
    if (IDevice* device = CurrentGfxDevice())
        device->SetSamplerState(stage, state, value);
}

void SetLegacyTextureStageState(uint32_t stage, eStageState state, uint32_t value)
{
    if (stage >= kLegacyStages || state >= eStageState::Count)
        return;
    uint32_t& cached = gStates.mStageCache[stage][size_t(state)];
    if (cached == value)
        return;
    cached = value;
    ++gStates.mSent;
    if (stage >= kMaxTextureStages)
        return;
    if (IDevice* device = CurrentGfxDevice())
        device->SetStageState(stage, state, value);
}

void SetLegacyRenderState(eRenderState state, uint32_t value)
{
    if (state < eRenderState::Count)
        Send(state, value);
}

uint32_t LegacyStatesSent()
{
    return gStates.mSent;
}

uint32_t RemapStencilOp(uint32_t op)
{
    const sLegacyDeviceSettings& s = LegacyDeviceSettings();
    switch (eStencilOp(op))
    {
    case eStencilOp::IncrementSat: return s.mStencilIncrSat.Value() ? op : uint32_t(eStencilOp::Increment);
    case eStencilOp::DecrementSat: return s.mStencilDecrSat.Value() ? op : uint32_t(eStencilOp::Decrement);
    case eStencilOp::Increment: return s.mStencilIncr.Value() ? op : uint32_t(eStencilOp::IncrementSat);
    case eStencilOp::Decrement: return s.mStencilDecr.Value() ? op : uint32_t(eStencilOp::DecrementSat);
    default: return op;
    }
}

void SetLegacyStencil(uint32_t function, uint32_t reference, uint32_t failOp, uint32_t depthFailOp, uint32_t passOp,
                      uint32_t readMask, uint32_t writeMask)
{
    Send(eRenderState::StencilFunc, function & 7);
    Send(eRenderState::StencilRef, reference & 0xFF);
    Send(eRenderState::StencilFail, RemapStencilOp(failOp & 7));
    Send(eRenderState::StencilDepthFail, RemapStencilOp(depthFailOp & 7));
    Send(eRenderState::StencilPass, RemapStencilOp(passOp & 7));
    Send(eRenderState::StencilReadMask, readMask & 0xFF);
    Send(eRenderState::StencilWriteMask, writeMask & 0xFF);
}

float LegacyNormalMipBias()
{
    return gStates.mNormalBias;
}

float LegacyDetailMipBias()
{
    return gStates.mDetailBias;
}
