#include "fx/particles/particle_manager.h"

#include "fx/particles/particle_model.h"
#include "fx/particles/particle_random.h"

#include "core/maths/vector4.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"
#include "tweak/tweak.h"

#include <cmath>
#include <numbers>

namespace
{
cParticleManager* gManager = nullptr;

constexpr float kUpdateStep = 1.0f / 60.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kWindEase = 0.04f;
constexpr float kJitter = 0.2f;

struct sParticleTweaks
{
    BoolTweakVariable mOn{true, "particles/on"};
    IntTweakVariable mDensity{100, "particles/density", 0, 100};
    FloatTweakVariable mSparkLeanAngle{55.0f, "particles/spark_lean_angle", -1000000.0f, 1000000.0f};
    FloatTweakVariable mSprayLower{0.15f, "particles/spray_lower_limit", 0.0f, 0.5f};
    FloatTweakVariable mSprayUpper{0.7f, "particles/spray_upper_limit", 0.5f, 1.0f};
    BoolTweakVariable mProcess{true, "devdraw/draw/ProcessParticles"};
};
sParticleTweaks gTweaks;

struct sWindTweaks
{
    FloatTweakVariable mStrength{20.0f, "/Zozar/Track/Wind/0: WindStrength", 0.0f, 1000.0f};
    FloatTweakVariable mVariance{0.0f, "/Zozar/Track/Wind/1: WindStrengthVariance", 0.0f, 1000.0f};
    FloatTweakVariable mBlusteryness{0.0f, "/Zozar/Track/Wind/2: Blusteryness", 0.0f, 1.0f};
    FloatTweakVariable mDirectionChange{0.0f, "/Zozar/Track/Wind/3: SpeedOfDirectionChange", 0.0f, 10.0f};
};
sWindTweaks gWind;
} // namespace

const sParticleSettings& ParticleSettings()
{
    static sParticleSettings settings;
    settings.mOn = gTweaks.mOn.Value();
    settings.mDensity = gTweaks.mDensity.Value();
    settings.mSparkLeanAngle = gTweaks.mSparkLeanAngle.Value();
    settings.mSprayLowerLimit = gTweaks.mSprayLower.Value();
    settings.mSprayUpperLimit = gTweaks.mSprayUpper.Value();
    settings.mProcess = gTweaks.mProcess.Value();
    return settings;
}

void ParticleWind::Update()
{
    cRandom& random = ParticleRandom();
    mVelocity = mDirection * mStrength;
    if (random.NextFloat(1.0f) < gWind.mBlusteryness.Value())
    {
        mTargetAngle = random.NextFloat(kTwoPi) - std::numbers::pi_v<float>;
        mTargetStrength = gWind.mStrength.Value() + random.NextFloat(gWind.mVariance.Value());
    }
    const float step = gWind.mDirectionChange.Value();
    if (mAngle < mTargetAngle)
        mAngle += step;
    if (mAngle > mTargetAngle)
        mAngle -= step;
    mStrength += (mTargetStrength - mStrength) * kWindEase;
    mDirection = Vector3(std::cos(mAngle), 0.0f, -std::sin(mAngle));
}

cParticleManager::cParticleManager()
{
    gManager = this;
    // The bounciness of the sparks is drawn once, when the manager is made.
    SparkSettings().mBounciness = 0.1f + ParticleRandom().NextFloat(0.4f);
}

cParticleManager::~cParticleManager()
{
    if (gManager == this)
        gManager = nullptr;
}

cParticleManager* cParticleManager::Get()
{
    return gManager;
}

void cParticleManager::CreatePools()
{
    if (mPoolsCreated)
        return;
    mFaceme = std::make_unique<cParticleFaceme>(kFacemeCapacity);
    mSkidmarks[0] = std::make_unique<cParticleSkidmark>(kSkidmark0Capacity);
    for (size_t i = 1; i < mSkidmarks.size(); ++i)
        mSkidmarks[i] = std::make_unique<cParticleSkidmark>(kSkidmarkCapacity);
    mGrass = std::make_unique<cParticleGrassBit>(kGrassCapacity);
    mSparkGlow = std::make_unique<cParticleSparkGlow>(kSparkGlowCapacity);
    mGlow = std::make_unique<cParticleGlow>(kGlowCapacity);
    mSpark = std::make_unique<cParticleSpark>(mSparkGlow.get(), mGlow.get());
    mRain = std::make_unique<cParticleRain>(kRainCapacity, mFaceme.get());
    mSpray1 = std::make_unique<cParticleFaceme>(kSprayCapacity);
    mSpray2 = std::make_unique<cParticleFaceme>(kSprayCapacity);
    mDrawn = {mFaceme.get(), mSkidmarks[0].get(), mSkidmarks[1].get(), mSkidmarks[2].get(), mSkidmarks[3].get(),
              mGrass.get(),  mSpark.get(),        mGlow.get(),         mSparkGlow.get(),    mRain.get()};
    mPoolsCreated = true;
}

void cParticleManager::BindShaderRegisters()
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    mDustRegister = globals ? globals->FindConstant("dust_intensity_darkening", true) : nullptr;
}

void cParticleManager::Process(float dt)
{
    mFaceme->Update(dt, mCamera);
    for (auto& pool : mSkidmarks)
        pool->Flip();
    if (!mGrass->ClearPending())
        mGrass->Update(dt);
    mSpark->Update(dt, mCamera.mPosition);
    mGlow->Update(dt);
    mSpark->Flip();
    mSparkGlow->Flip();
    mGlow->Flip();
    UpdateRain(dt);
    mRain->Flip();
}

// The rain falls round the first camera, so split screen has none; the density thins it as it thins the
// race's effects.
void cParticleManager::UpdateRain(float dt)
{
    const sParticleSettings& settings = ParticleSettings();
    const bool falling = mRainy && !mSplitScreen && settings.mOn && settings.mDensity > 0;
    if (!falling && mRain->LiveCount() == 0 && mRain->StagedCount() == 0)
        return;
    RainParams rain = RainSettings();
    rain.mNumberRainParticlesCreatedEachFrame =
        falling ? rain.mNumberRainParticlesCreatedEachFrame * settings.mDensity / 100 : 0;
    mRain->Update(dt, mCamera.mPosition, mCameraForward, mWind, rain);
}

void cParticleManager::RefillOnly()
{
    mSpark->Flip();
    mSparkGlow->Flip();
    mGlow->Flip();
    mFaceme->Flip();
    for (auto& pool : mSkidmarks)
        pool->Flip();
    mGrass->FlipBuffers();
    mRain->Flip();
}

void cParticleManager::Update(float dt, int32_t raceFrame)
{
    if (!mPoolsCreated)
        return;
    if (gTweaks.mProcess.Value() && raceFrame != mLastProcessedFrame)
    {
        mLastProcessedFrame = raceFrame;
        mWind.Update();
        if (mFirstUpdate)
        {
            Process(dt);
            mFirstUpdate = false;
        }
        Process(dt);
        return;
    }
    RefillOnly();
}

void cParticleManager::ClearAll()
{
    for (cParticle* pool : mDrawn)
        if (pool)
            pool->RequestClear();
}

void cParticleManager::PrepareDraw()
{
    if (mDustRegister)
    {
        const ParticlePuffParams& smoke = TyreSmokeParams();
        mDustRegister->SetVector4(Vector4(smoke.mDustIntensity, smoke.mDarkening, 0.0f, 0.0f));
    }
    for (cParticle* pool : mDrawn)
        if (pool)
            pool->SetupDraw();
}

void cParticleManager::EndDraw()
{
    for (cParticle* pool : mDrawn)
        if (pool)
            pool->AdvanceRead();
}

void cParticleManager::EndFrame()
{
    for (cParticle* pool : mDrawn)
        if (pool)
            pool->EndFrame();
}

cParticleSkidmark* cParticleManager::GetSkidmarkPool(int index) const
{
    if (index < 0 || index >= int(mSkidmarks.size()))
        return nullptr;
    return mSkidmarks[size_t(index)].get();
}

void cParticleManager::EmitPuff(const Vector3& position, const Vector3& velocity, const ParticlePuffParams& params,
                                const char* label, bool jitter)
{
    (void)label; // names the puff's cause for whoever reads a call; nothing uses it
    if (!params.mEnabled || mSplitScreen || !mFaceme)
        return;
    mFaceme->SetSorted();
    cRandom& random = ParticleRandom();
    const float gravity = params.mGravityBase + random.NextFloat(params.mGravityRandom);
    const float size = params.mSizeBase + random.NextFloat(params.mSizeRandom);
    const float* colour = params.mColours[random.NextInt() >> 28];
    const float lifeBase = params.mLifeBase + random.NextFloat(params.mLifeBase * 0.5f);
    Vector3 at = position;
    if (jitter)
    {
        at.y += random.NextFloat(kJitter) + size;
        at.x += random.NextFloat(kJitter) - 0.1f;
        at.z += random.NextFloat(kJitter) - 0.1f;
    }
    const float life = lifeBase + random.NextFloat(lifeBase);
    const float where[4] = {at.x, at.y, at.z, 0.0f};
    const float moving[4] = {velocity.x, velocity.y, velocity.z, 0.0f};
    mFaceme->EmitBurst(params.mCount, params.mSpread, where, moving, size, params.mAlpha, life, colour, gravity,
                       params.mGrowth, kFacemeGrows | kFacemeFades);
}

void cParticleManager::EmitGrassBits(const Vector3& position, float scale)
{
    const GrassBitParams& params = GrassParams();
    if (!params.mActive || !mGrass)
        return;
    cRandom& random = ParticleRandom();
    for (int32_t i = 0; i < kGrassBitsPerEmission; ++i)
    {
        const float s = params.mSpeedScale * scale;
        const float a = random.NextFloat(2.0f * s);
        const float b = random.NextFloat(6.0f * s);
        const float c = random.NextFloat(6.0f * s);
        Vector3 direction(random.NextFloat(1.0f), random.NextFloat(1.0f), random.NextFloat(1.0f));
        direction.NormaliseSafe();
        const float* colour = params.mColours[random.NextInt() >> 28];
        const Vector3 velocity(b - 3.0f * s, a + 1.0f, c - 3.0f * s);
        mGrass->Emit(position, velocity, direction, params.mSize, params.mSize, cParticleGrassBit::kLife, colour,
                     params.mGravityScale, params.mSpinRange);
    }
}

void cParticleManager::EmitSparks(const Vector3&, const Vector3&, int) {}

void cParticleManager::ResetEffectDefaults()
{
    // count, spread, size base, size random, alpha, life, gravity base, gravity random, growth
    const auto shape = [](ParticlePuffParams& p, int32_t count, const std::array<float, 8>& v) {
        p.mCount = count;
        p.mSpread = v[0];
        p.mSizeBase = v[1];
        p.mSizeRandom = v[2];
        p.mAlpha = v[3];
        p.mLifeBase = v[4];
        p.mGravityBase = v[5];
        p.mGravityRandom = v[6];
        p.mGrowth = v[7];
    };
    ParticlePuffParams& smoke = TyreSmokeParams();
    smoke.mEnabled = true;
    shape(smoke, 4, {0.01f, 0.07f, 0.2f, 0.03f, 2.0f, 0.0f, 0.0f, 0.05f});
    smoke.mDustIntensity = 2.77f;
    smoke.mDarkening = 0.22f;
    // The dirt's switch is the track's alone.
    shape(DirtParams(), 3, {0.2f, 0.18f, 0.14f, 0.06f, 1.2f, 0.0f, 0.0f, 0.14f});
    ParticlePuffParams& gravel = GravelParams();
    gravel.mEnabled = true;
    shape(gravel, 9, {0.32f, 0.0f, 0.025f, 0.77f, 6.18f, 0.8f, 0.3f, 0.0f});
    GrassBitParams& grass = GrassParams();
    grass.mSize = 0.0178125f;
    grass.mGravityScale = 0.434375f;
    grass.mSpinRange = 0.05f;
    // The falling rain's settings are wholly the track's: a track whose file sets none falls back to the
    // built-in rain, not to the last track's.
    RainSettings() = RainParams{};
}

void UpdateParticles(int32_t raceFrame)
{
    if (cParticleManager* manager = cParticleManager::Get())
        manager->Update(kUpdateStep, raceFrame);
}
