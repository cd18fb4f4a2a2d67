#include "render/legacy/legacy_texture_stages.h"

#include "render/legacy/blend_mode.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"

#include "platform/gfx/device.h"

#include <algorithm>
#include <array>

using namespace Gfx;

TextureBindHookFn TextureBindHook = nullptr;

namespace
{
constexpr uint32_t kStages = 4;
// Matches no texture: the cache is empty after a reset.
const Texture* const kNoTexture = reinterpret_cast<const Texture*>(uintptr_t(1));

struct sBindState
{
    std::array<const Texture*, kStages> mBound{kNoTexture, kNoTexture, kNoTexture, kNoTexture};
    // The bind being drawn in passes (fixed-function path).
    std::array<const Texture*, kStages> mTextures{};
    uint32_t mModes = 0;
    uint32_t mFlags = 0;
    uint32_t mVertexShaderKind = 0;
    uint32_t mStageCount = 0;
    uint32_t mPassFirstStage = 0;
    bool mPassActive = false;
    bool mPassPending = false;
    bool mForceBlend2 = false;
};
sBindState gBind;
sLegacyLight gLight;

uint32_t StageOpModulate()
{
    return uint32_t(LegacyDeviceSettings().mModulate2x.Value() ? eStageOp::ModulateTwice : eStageOp::Modulate);
}

void DisableStage(uint32_t stage)
{
    SetLegacyTextureStageState(stage, eStageState::ColourOp, uint32_t(eStageOp::Disable));
    SetLegacyTextureStageState(stage, eStageState::AlphaOp, uint32_t(eStageOp::Disable));
    UnbindLegacyTexture(stage);
}
} // namespace

const Texture* LegacyBoundTexture(uint32_t stage)
{
    return stage < kStages ? gBind.mBound[stage] : nullptr;
}

void SetLegacyBoundTexture(uint32_t stage, const Texture* texture)
{
    if (stage < kStages)
        gBind.mBound[stage] = texture;
}

void ForgetLegacyBoundTextures()
{
    gBind.mBound.fill(kNoTexture);
}

void ResetLegacyTexturePasses()
{
    gBind.mPassActive = gBind.mPassPending = gBind.mForceBlend2 = false;
    TextureBindHook = nullptr;
}

void UnbindLegacyTexture(uint32_t stage)
{
    if (IDevice* device = LegacyDevice())
        device->SetTexture(stage, nullptr);
    SetLegacyBoundTexture(stage, nullptr);
}

uint32_t BindTextureStages(const Texture* const* textures, const int32_t indices[4], uint32_t modes, uint32_t flags,
                           uint32_t vertexShaderKind, const int32_t* filters)
{
    int32_t filter[4] = {0, 0, 0, 0};
    if (filters)
        std::copy_n(filters, 4, filter);
    uint32_t count = 0;
    const Texture* stageTextures[4] = {nullptr, nullptr, nullptr, nullptr};
    for (uint32_t i = 0; i < kStages && ((modes >> (8 * i)) & 0xFF); ++i)
    {
        stageTextures[i] = indices[i] >= 0 && textures ? textures[indices[i]] : nullptr;
        count = i + 1;
    }
    if (TextureBindHook)
        TextureBindHook(&count, stageTextures, &modes, &vertexShaderKind, filter);
    count = std::min(count, kStages);
    gBind.mModes = modes;
    gBind.mFlags = flags;
    gBind.mVertexShaderKind = vertexShaderKind;
    gBind.mStageCount = count;
    std::copy_n(stageTextures, 4, gBind.mTextures.begin());
    ILegacyShaders* shaders = LegacyShaders();
    if (!LegacyDeviceSettings().mPixelShader.Value() || !shaders)
    {
        // The stages draw only without a pixel program, and the scene's own drawing may have left one bound.
        if (IDevice* device = LegacyDevice())
            device->SetPixelProgram(nullptr);
        SetupTextureStageStates(true);
        return count;
    }
    gBind.mPassActive = false;
    SetRenderStateFlags(flags, ~0u);
    if (vertexShaderKind)
        shaders->SelectVertexShader(vertexShaderKind | (count << 8));
    shaders->SelectPixelShader(modes);
    for (uint32_t stage = 0; stage < kStages; ++stage)
    {
        if (stage < count && stageTextures[stage])
            stageTextures[stage]->BindToStage(stage, flags, (modes >> (8 * stage)) & 0xFF, filter[stage]);
        else if (LegacyBoundTexture(stage))
            UnbindLegacyTexture(stage);
    }
    gBind.mPassPending = count > 0;
    return count;
}

uint32_t BindTexture(const Texture* texture, uint32_t vertexShaderKind)
{
    const int32_t indices[4] = {0, -1, -1, -1};
    const Texture* list[1] = {texture};
    return BindTextureStages(list, indices, texture ? 0x21u : 0u, GetRenderStateFlags(), vertexShaderKind, nullptr);
}

uint32_t BindTextureList(const Texture* const* textures, uint32_t modes, uint32_t flags, uint32_t vertexShaderKind,
                         const int32_t* filters)
{
    const int32_t indices[4] = {0, 1, 2, 3};
    return BindTextureStages(textures, indices, modes, flags, vertexShaderKind, filters);
}

bool CommitTextureStages()
{
    if (gBind.mPassActive)
    {
        SetupTextureStageStates(false);
        return gBind.mPassPending;
    }
    gBind.mPassPending = false;
    return false;
}

void SetupTextureStageStates(bool restart)
{
    sTextureStageBookkeeping& book = TextureStageBookkeeping();
    if (restart)
    {
        book.mStageCounter = 0;
        gBind.mPassFirstStage = 0;
    }
    const uint32_t remaining =
        gBind.mStageCount > gBind.mPassFirstStage ? gBind.mStageCount - gBind.mPassFirstStage : 0;
    const uint32_t modes = gBind.mModes >> (8 * gBind.mPassFirstStage);
    uint32_t word = gBind.mFlags;
    if (remaining == 0)
    {
        SetRenderStateFlags(word, ~0u);
        for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
            DisableStage(stage);
        gBind.mPassActive = gBind.mPassPending = false;
        return;
    }
    sBlendModeDecode decode = DecodeBlendMode(modes, restart);
    if (book.mOneShot && !restart)
    {
        decode.mCombiner = 0x20000;
        book.mOneShot = false;
    }
    if (decode.mCombiner >= 0)
    {
        word = (word & ~LegacyFlags::kBlendMask) | uint32_t(decode.mCombiner);
        if ((uint32_t(decode.mCombiner) >> LegacyFlags::kBlendShift) != 1)
            word &= ~LegacyFlags::kAlphaRefMask;
        if ((word & LegacyFlags::kDepthMask) == 0)
            word |= 4u << LegacyFlags::kDepthShift;
    }
    SetRenderStateFlags(word, ~0u);
    if (gBind.mVertexShaderKind)
        if (ILegacyShaders* shaders = LegacyShaders())
            shaders->SelectVertexShader(gBind.mVertexShaderKind | (gBind.mStageCount << 8) |
                                        (gBind.mPassFirstStage << 16));
    const uint32_t passStages = std::min<uint32_t>(uint32_t(decode.mStages), std::min(remaining, kMaxTextureStages));
    for (uint32_t i = 0; i < passStages; ++i)
    {
        const uint32_t source = gBind.mPassFirstStage + i;
        if (const Texture* texture = gBind.mTextures[source])
            texture->BindToStage(i, word, (gBind.mModes >> (8 * source)) & 0xFF, 0);
        else
            UnbindLegacyTexture(i);
        if (i == 0)
        {
            const uint32_t colour = decode.mColourModulate ? StageOpModulate() : uint32_t(eStageOp::SelectTexture);
            uint32_t alpha = uint32_t(eStageOp::SelectCurrent);
            if (decode.mTextureAlpha)
                alpha = decode.mModulateAlpha ? uint32_t(eStageOp::Modulate) : uint32_t(eStageOp::SelectTexture);
            SetLegacyTextureStageState(0, eStageState::ColourOp, colour);
            SetLegacyTextureStageState(0, eStageState::AlphaOp, alpha);
        }
        else
        {
            SetLegacyTextureStageState(i, eStageState::ColourOp, uint32_t(decode.mSecondStageOp));
            SetLegacyTextureStageState(i, eStageState::AlphaOp, uint32_t(eStageOp::SelectCurrent));
        }
        ++book.mStageCounter;
    }
    for (uint32_t stage = passStages; stage < kMaxTextureStages; ++stage)
        DisableStage(stage);
    gBind.mPassFirstStage += passStages;
    gBind.mPassActive = true;
    gBind.mPassPending = gBind.mPassFirstStage < gBind.mStageCount;
}

void SetFixedFunctionLight(const float direction[3], float dr, float dg, float db, float ar, float ag, float ab)
{
    if (!LegacyDeviceSettings().mModulate2x.Value())
    {
        dr *= 2, dg *= 2, db *= 2, ar *= 2, ag *= 2, ab *= 2;
    }
    IDevice* device = LegacyDevice();
    if (device)
    {
        sMaterial material;
        material.mDiffuse = material.mAmbient = material.mSpecular = {1, 1, 1, 0};
        material.mPower = 12.0f;
        device->SetMaterial(material);
        sLight light;
        light.mType = 3; // directional
        light.mDiffuse = {dr, dg, db, 0};
        light.mSpecular = {1, 1, 1, 0};
        std::copy_n(direction, 3, light.mDirection);
        light.mFalloff = 1.0f;
        device->SetLight(0, light);
        device->EnableLight(0, true);
    }
    auto toByte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    SetLegacyRenderState(eRenderState::Ambient, toByte(ar) << 16 | toByte(ag) << 8 | toByte(ab));
    std::copy_n(direction, 3, gLight.mDirection);
    gLight.mDiffuse[0] = dr, gLight.mDiffuse[1] = dg, gLight.mDiffuse[2] = db;
    gLight.mAmbient[0] = ar, gLight.mAmbient[1] = ag, gLight.mAmbient[2] = ab;
    std::fill_n(gLight.mScales, 4, 1.0f);
    gLight.mDirty = true;
}

const sLegacyLight& LegacyLight()
{
    return gLight;
}
