#include "render/bucket/render_env.h"

#include "render/shader/global_shader_registers.h"

#include "core/debug_output.h"
#include "core/maths/vector4.h"

#include <algorithm>
#include <cstring>

namespace Pigmo2
{

namespace
{
cRenderEnv* gCurrentEnv = nullptr;
uint64_t gNextEnvSerial = 1;
cRenderEnvState* gEnvState = nullptr;
} // namespace

TypedTweakVariable<int>& LevelOfDetailOverride()
{
    static TypedTweakVariable<int> override{-1, "lod/override", -1, 2};
    return override;
}

int32_t DrawnLevelOfDetail(int32_t chosen)
{
    const int32_t override = LevelOfDetailOverride().Value();
    return override >= 0 ? override : chosen;
}

cRenderEnv* CurrentRenderEnv()
{
    return gCurrentEnv;
}

void SetCurrentRenderEnv(cRenderEnv* env)
{
    gCurrentEnv = env;
}

cRenderEnv::cRenderEnv(uint32_t baseSlots, uint32_t extraSlots, uint32_t samplerSlots)
    : mSerial(gNextEnvSerial++), mFirstUnused(baseSlots), mFloats(baseSlots + extraSlots), mSamplers(samplerSlots)
{
}

cRenderEnv::cRenderEnv(const cRenderEnv& other)
    : mSerial(gNextEnvSerial++), mBufferIndex(other.mBufferIndex), mFirstUnused(other.mFirstUnused),
      mFloats(other.mFloats), mSamplers(other.mSamplers), mName(other.mName)
{
}

cRenderEnv::~cRenderEnv()
{
    if (gCurrentEnv == this)
        gCurrentEnv = nullptr;
}

cRenderEnv& cRenderEnv::operator=(const cRenderEnv& other)
{
    if (this != &other)
    {
        mBufferIndex = other.mBufferIndex;
        mFirstUnused = other.mFirstUnused;
        mFloats = other.mFloats;
        mSamplers = other.mSamplers;
        mName = other.mName;
    }
    return *this;
}

void cRenderEnv::BindGlobalRegister(uint32_t slot, std::string_view name)
{
    if (slot >= mFloats.size())
    {
        DebugPrintf("render environment '%s': no float slot %u\n", mName.c_str(), slot);
        return;
    }
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    cShaderRegisterDataFloat* global = globals ? globals->FindConstant(name) : nullptr;
    if (!global)
        return;
    sFloatSlot& s = mFloats[slot];
    s.mGlobal = global;
    for (cShaderRegisterDataFloat& value : s.mBuffers)
    {
        value.Resize(0);
        value.Resize(global->Count());
        value.SetFresh(false);
    }
}

void cRenderEnv::BindGlobalSampler(uint32_t slot, std::string_view name)
{
    if (slot >= mSamplers.size())
    {
        DebugPrintf("render environment '%s': no sampler slot %u\n", mName.c_str(), slot);
        return;
    }
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    if (cShaderRegisterDataSampler* global = globals ? globals->FindSampler(name) : nullptr)
        mSamplers[slot].mGlobal = global;
}

uint32_t cRenderEnv::ReserveSlots(uint32_t count)
{
    const uint32_t first = mFirstUnused;
    if (first + count > mFloats.size())
    {
        DebugPrintf("first unused: %d\ncount: %d\nsize: %d\n", int32_t(first), int32_t(count), int32_t(mFloats.size()));
        mFloats.resize(first + count);
    }
    mFirstUnused = first + count;
    return first;
}

uint32_t cRenderEnv::AppendSlots(uint32_t count)
{
    const uint32_t first = uint32_t(mFloats.size());
    mFloats.resize(first + count);
    return first;
}

uint32_t cRenderEnv::AppendSamplerSlots(uint32_t count)
{
    const uint32_t first = uint32_t(mSamplers.size());
    mSamplers.resize(first + count);
    return first;
}

void cRenderEnv::Apply(uint32_t flip)
{
    const uint32_t b = mBufferIndex ^ (flip & 1);
    for (sFloatSlot& s : mFloats)
    {
        if (!s.mGlobal)
            continue;
        const cShaderRegisterDataFloat& value = s.mBuffers[b];
        const uint32_t n = std::min(value.Count(), s.mGlobal->Count());
        if (n)
            std::memcpy(s.mGlobal->Values(), value.Values(), size_t(n) * 16);
        s.mGlobal->Touch();
    }
    for (sSamplerSlot& s : mSamplers)
    {
        if (!s.mGlobal)
            continue;
        const cShaderRegisterDataSampler& value = s.mBuffers[b];
        s.mGlobal->CopySampler(value);
    }
}

cLocalRenderEnv::cLocalRenderEnv(uint32_t baseSlots, uint32_t extraSlots)
    : cRenderEnv(std::max<uint32_t>(baseSlots, kSlots), extraSlots, 0)
{
    static constexpr const char* kNames[kSlots] = {"Trans",
                                                   "TransViewProj",
                                                   "NormalTrans",
                                                   "ObjectCameraPos",
                                                   "WorldLightDir",
                                                   "ObjectLightDir",
                                                   "envshadow_EnvShadowActive",
                                                   "bikelight_ColourScale",
                                                   "bikelight_Glow",
                                                   "bikelight_Shine"};
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        BindGlobalRegister(slot, kNames[slot]);
    for (uint32_t b = 0; b < 2; ++b)
    {
        if (Value(kEnvShadowActive, b).Count() > 0)
            Value(kEnvShadowActive, b).SetVector4(Vector4(0.0f, 0.0f, -1.0f, 1.0f));
        if (Value(kBikeColourScale, b).Count() > 0)
            Value(kBikeColourScale, b).SetVector4(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
        if (Value(kBikeGlow, b).Count() > 0)
            Value(kBikeGlow, b).SetVector4(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        if (Value(kBikeShine, b).Count() > 0)
            Value(kBikeShine, b).SetVector4(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

cRenderEnvState* RenderEnvState()
{
    return gEnvState;
}

cRenderEnvState::cRenderEnvState()
{
    gEnvState = this;
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        mSkyBrightness = globals->FindConstant("sky_brightness");
}

cRenderEnvState::~cRenderEnvState()
{
    if (gEnvState == this)
        gEnvState = nullptr;
    gCurrentEnv = nullptr;
}

void cRenderEnvState::SetSkyBrightness(float brightness)
{
    if (mSkyBrightness)
        mSkyBrightness->SetVector4(Vector4(brightness, 0.0f, 0.0f, 1.0f));
}

} // namespace Pigmo2
