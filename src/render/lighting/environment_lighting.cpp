#include "render/lighting/environment_lighting.h"

#include "core/maths/scalar.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"
#include "render/texture/texture.h"

#include <algorithm>
#include <cmath>

namespace
{
cEnvironmentLighting* gLighting = nullptr;

constexpr const char* kNames[cEnvironmentLighting::kRegisters] = {
    "light_ambient",          "light_diffuse",
    "light_specular",         "light_sun_direction",
    "lightscattering_gLS_C1", "lightscattering_gLS_C2",
    "lightscattering_gLS_C3", "lightscattering_gLS_TERRAIN_REFLECTANCE",
};

constexpr const char* kCloudNames[2] = {"cloudshadow_Cloud_Shadow_MatU", "cloudshadow_Cloud_Shadow_MatV"};

// The phase sum under a square root and a division: kept positive so that no colour becomes NaN.
constexpr float kMinPhaseSum = 0.001f;

Vector4 Read(const Pigmo2::cShaderRegisterDataFloat* value, const Vector4& fallback)
{
    if (!value || value->Count() == 0)
        return fallback;
    const float* v = value->Values();
    return {v[0], v[1], v[2], v[3]};
}
} // namespace

cEnvironmentLighting::cEnvironmentLighting()
{
    gLighting = this;
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        for (int i = 0; i < kRegisters; ++i)
            mRegisters[i] = globals->FindConstant(kNames[i], true);
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
    {
        for (int i = 0; i < 2; ++i)
            mCloudRegisters[size_t(i)] = globals->FindConstant(kCloudNames[i], true);
    }
    WriteDaylight();
    SetAcceptFromMaterial(true);
    ReadBack();
    // A cube sampler left on the 2D default would read opaque black.
    Pigmo2::CreateDefaultTextures();
    SetCloudShadowCubemap(nullptr);
}

cEnvironmentLighting::~cEnvironmentLighting()
{
    if (gLighting == this)
        gLighting = nullptr;
}

cEnvironmentLighting* cEnvironmentLighting::Get()
{
    return gLighting;
}

void cEnvironmentLighting::WriteDaylight()
{
    const Vector4 values[kRegisters] = {mDaylight.mAmbient,      mDaylight.mDiffuse,           mDaylight.mSpecular,
                                        mDaylight.mSunDirection, mDaylight.mScatterC1,         mDaylight.mScatterC2,
                                        mDaylight.mScatterC3,    mDaylight.mTerrainReflectance};
    for (int i = 0; i < kRegisters; ++i)
        if (mRegisters[i])
            mRegisters[i]->SetVector4(values[i]);
}

void cEnvironmentLighting::BeginTrackLoad()
{
    WriteDaylight();
    // A track without clouds leaves the rows zero: the shaders then read no cloud shadow.
    for (Pigmo2::cShaderRegisterDataFloat* row : mCloudRegisters)
        if (row)
            row->SetVector4({0.0f, 0.0f, 0.0f, 0.0f});
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        if (Pigmo2::cShaderRegisterDataSampler* clouds = globals->FindSampler("cloudshadow_CloudShadow"))
        {
            clouds->SetDefaultTexture();
            clouds->SetFresh(true);
        }
    SetCloudShadowCubemap(nullptr);
    SetAcceptFromMaterial(true);
}

void cEnvironmentLighting::SetCloudShadowCubemap(const Pigmo2::cTexture* cube)
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        if (Pigmo2::cShaderRegisterDataSampler* sampler = globals->FindSampler("cloudshadow_cubemap"))
            sampler->SetTexture(cube && cube->IsCube() ? cube : Pigmo2::DefaultCubeTexture());
}

void cEnvironmentLighting::EndTrackLoad()
{
    SetAcceptFromMaterial(false);
    ReadBack();
}

void cEnvironmentLighting::SetAcceptFromMaterial(bool accept)
{
    for (Pigmo2::cShaderRegisterDataFloat* value : mRegisters)
        if (value)
            value->SetFresh(accept);
    for (Pigmo2::cShaderRegisterDataFloat* value : mCloudRegisters)
        if (value)
            value->SetFresh(accept);
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        if (Pigmo2::cShaderRegisterDataSampler* clouds = globals->FindSampler("cloudshadow_CloudShadow"))
            clouds->SetFresh(accept);
}

void cEnvironmentLighting::ReadBack()
{
    const Vector4 defaults[kRegisters] = {mDaylight.mAmbient,      mDaylight.mDiffuse,           mDaylight.mSpecular,
                                          mDaylight.mSunDirection, mDaylight.mScatterC1,         mDaylight.mScatterC2,
                                          mDaylight.mScatterC3,    mDaylight.mTerrainReflectance};
    for (int i = 0; i < kRegisters; ++i)
        mCached[i] = Read(mRegisters[i], defaults[i]);
    for (size_t i = 0; i < 2; ++i)
    {
        mCloudRows[i] = Read(mCloudRegisters[i], {0.0f, 0.0f, 0.0f, 0.0f});
        mCloudSpeeds[i] = mCloudRows[i].w;
    }
    // A material may give the sun any length; the shaders take a unit vector.
    Vector3 sun(mCached[kSunDirection].x, mCached[kSunDirection].y, mCached[kSunDirection].z);
    if (sun.LengthSq() > 0.0f)
    {
        sun.Normalise();
        mCached[kSunDirection] = {sun.x, sun.y, sun.z, 0.0f};
        if (mRegisters[kSunDirection])
            mRegisters[kSunDirection]->SetVector4(mCached[kSunDirection]);
    }
}

void cEnvironmentLighting::ApplyScale(eRegister which, float factor)
{
    Pigmo2::cShaderRegisterDataFloat* value = mRegisters[which];
    if (!value || value->Count() == 0)
        return;
    const Vector4& c = mCached[which];
    value->SetVector4({c.x * factor, c.y * factor, c.z * factor, c.w});
}

void cEnvironmentLighting::ApplyAmbientTowards(const Vector4& colour, float amount)
{
    Pigmo2::cShaderRegisterDataFloat* value = mRegisters[kAmbient];
    if (!value || value->Count() == 0)
        return;
    const Vector4& c = mCached[kAmbient];
    const float t = std::clamp(amount, 0.0f, 1.0f);
    value->SetVector4({c.x + (colour.x - c.x) * t, c.y + (colour.y - c.y) * t, c.z + (colour.z - c.z) * t, c.w});
}

void cEnvironmentLighting::ApplyAmbientScale(float factor)
{
    ApplyScale(kAmbient, factor);
}

void cEnvironmentLighting::ApplyDiffuseScale(float factor)
{
    ApplyScale(kDiffuse, factor);
}

void cEnvironmentLighting::ApplySpecularScale(float factor)
{
    ApplyScale(kSpecular, factor);
}

void cEnvironmentLighting::ComputeScattering(const Vector3& position, Vector3& extinction, Vector3& inscattering,
                                             const Matrix44& view, const Vector3& camera, const Vector3& sun) const
{
    Vector3 v = camera - position;
    if (v.LengthSq() > 0.0f)
        v.Normalise();
    const float s = -(view[0].z * position.x + view[1].z * position.y + view[2].z * position.z + view[3].z);
    const Vector4& c1 = mCached[kScatterC1];
    const Vector4& c2 = mCached[kScatterC2];
    const Vector4& c3 = mCached[kScatterC3];
    extinction = Vector3(std::exp(s * c1.x), std::exp(s * c1.y), std::exp(s * c1.z));
    // sun points towards the sun, so c is -1 looking straight into it, where the Mie term peaks.
    const float c = Vector3Dot(sun, v);
    const float k = std::fmax(c + c1.w, kMinPhaseSum);
    const float m = std::sqrt(k) / k;
    const float r = c * c + 1.0f;
    inscattering = Vector3((r * c2.x + m * c3.x) * (1.0f - extinction.x), (r * c2.y + m * c3.y) * (1.0f - extinction.y),
                           (r * c2.z + m * c3.z) * (1.0f - extinction.z));
}

void cEnvironmentLighting::UpdateCloudShadow(float dt)
{
    for (const Pigmo2::cShaderRegisterDataFloat* row : mCloudRegisters)
        if (!row || row->Count() == 0)
            return;
    for (size_t i = 0; i < 2; ++i)
    {
        Pigmo2::cShaderRegisterDataFloat& row = *mCloudRegisters[i];
        const float* v = row.Values();
        const float offset = WrapIntoRange(v[3] + dt * mCloudSpeeds[i], 0.0f, 1.0f);
        mCloudRows[i] = {v[0], v[1], v[2], offset};
        row.SetVector4(mCloudRows[i]);
    }
}
