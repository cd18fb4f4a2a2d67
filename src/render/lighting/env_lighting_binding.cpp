#include "render/lighting/env_lighting_binding.h"

#include "render/bucket/render_env.h"
#include "render/state/sampler_state_cache.h"

#include "core/maths/vector4.h"
#include "platform/gfx/types.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kFloatNames[cEnvLightingBinding::kFloatSlots] = {"envshadow_Shadow1Proj",
                                                                       "envshadow_Shadow2Proj"};
constexpr const char* kSamplerNames[cEnvLightingBinding::kSamplerSlots] = {"envshadow_EnvShadow1",
                                                                           "envshadow_EnvShadow2"};

// Clamped at the edges and filtered, so a shadow's border stays soft and nothing repeats beyond a region.
const sSamplerPair kShadowSampling[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
};

/// Three quarters of a turn: the shaders read its cosine and sine beside the count of shadows.
const float kTurn = 4.712389f;
} // namespace

cEnvLightingBinding::cEnvLightingBinding(Pigmo2::cLocalRenderEnv& env) : mEnv(env)
{
    mFirst = env.AppendSlots(kFloatSlots);
    mFirstSampler = env.AppendSamplerSlots(kSamplerSlots);
    for (uint32_t i = 0; i < kFloatSlots; ++i)
        env.BindGlobalRegister(mFirst + i, kFloatNames[i]);
    for (uint32_t i = 0; i < kSamplerSlots; ++i)
    {
        env.BindGlobalSampler(mFirstSampler + i, kSamplerNames[i]);
        for (uint32_t b = 0; b < 2; ++b)
            env.SamplerValue(mFirstSampler + i, b).SetArray(kShadowSampling);
    }
}

void cEnvLightingBinding::SetEnvShadows(const Pigmo2::cTexture* first, const Matrix44& firstProjection,
                                        const Pigmo2::cTexture* second, const Matrix44& secondProjection)
{
    mShadows[0] = first;
    mShadows[1] = second;
    if (second && !first)
        return;
    const uint32_t back = mEnv.BufferIndex() & 1;
    sWritten& written = mWritten[back];
    const auto same = [](const Matrix44& a, const Matrix44& b) { return std::memcmp(&a, &b, sizeof(Matrix44)) == 0; };
    if (written.mValid && written.mTextures[0] == first && written.mTextures[1] == second &&
        (!first || same(written.mProjections[0], firstProjection)) &&
        (!second || same(written.mProjections[1], secondProjection)))
        return;
    written = {true, {first, second}, {firstProjection, secondProjection}};
    const int count = first ? (second ? 2 : 1) : 0;
    Pigmo2::cShaderRegisterDataFloat& active = mEnv.Value(Pigmo2::cLocalRenderEnv::kEnvShadowActive, back);
    if (active.Count() > 0)
        active.SetVector4({float(count), std::cos(kTurn), std::sin(kTurn), 1.0f});
    if (first)
        mEnv.Value(mFirst + kShadow1Proj, back).SetMatrix(firstProjection);
    if (second)
        mEnv.Value(mFirst + kShadow2Proj, back).SetMatrix(secondProjection);
    mEnv.SamplerValue(mFirstSampler, back).SetTexture(first);
    mEnv.SamplerValue(mFirstSampler + 1, back).SetTexture(second);
}
