#pragma once
// The particle manager owns every particle pool, advances them once per drawn frame, prepares their drawing,
// and is the one entry through which the race effects emit smoke and dust puffs, grass bits and skid-mark
// segments. Everything runs on the main thread.
//
// Per frame: Update (after the game steps; the particles move only when the race frame moved, so they freeze
// with a paused race), PrepareDraw (single view), the scene is drawn, EndDraw, EndFrame.
#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_grass_bit.h"
#include "fx/particles/particle_params.h"
#include "fx/particles/particle_rain.h"
#include "fx/particles/particle_skidmark.h"
#include "fx/particles/particle_spark.h"

#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Pigmo2
{
class cShaderRegisterData;
}

/// The wind over the track; it blows the falling rain.
struct ParticleWind
{
    Vector3 mDirection{1.0f, 0.0f, 0.0f};
    Vector3 mVelocity;
    float mStrength = 20.0f;
    float mTargetStrength = 20.0f;
    float mAngle = 0.0f; ///< Radians
    float mTargetAngle = 0.0f;

    void Update();
};

/// The pools that the manager draws, in the order it walks them.
enum class eParticlePool : uint8_t
{
    Faceme,
    Skidmark0,
    Skidmark1,
    Skidmark2,
    Skidmark3,
    GrassBit,
    Spark,
    Glow,
    SparkGlow,
    Rain,
    Count
};

class cParticleManager
{
public:
    static constexpr int32_t kFacemeCapacity = 3000;
    static constexpr int32_t kSprayCapacity = 10;
    static constexpr int32_t kSkidmark0Capacity = 800;
    static constexpr int32_t kSkidmarkCapacity = 100;
    static constexpr int32_t kGrassCapacity = 1800;
    static constexpr int32_t kGlowCapacity = 200;
    static constexpr int32_t kSparkGlowCapacity = 100;
    static constexpr int32_t kGrassBitsPerEmission = 8;
    static constexpr int32_t kRainCapacity = 2000; ///< Above what the tracks' rain keeps in the air at once

    /// Becomes the global manager; makes no pool.
    cParticleManager();
    /// Deletes the pools; stops being the global manager.
    ~cParticleManager();
    cParticleManager(const cParticleManager&) = delete;
    cParticleManager& operator=(const cParticleManager&) = delete;

    static cParticleManager* Get();

    void CreatePools();
    /// Looks up the shader registers that the draw preparation sets.
    void BindShaderRegisters();

    /// The per-frame step; raceFrame is the race frame counter, which stands still while the race is paused.
    void Update(float dt, int32_t raceFrame);
    /// Asks every pool but the spray pools to clear at the end of the frame.
    void ClearAll();
    void PrepareDraw();
    void EndDraw();
    void EndFrame();

    /// Pool 0 to 3; null for any other index.
    cParticleSkidmark* GetSkidmarkPool(int index) const;
    /// One puff into the main face-me pool; nothing while split screen is drawn or params is off.
    void EmitPuff(const Vector3& position, const Vector3& velocity, const ParticlePuffParams& params, const char* label,
                  bool jitter);
    /// Eight grass bits at the position, thrown the harder the larger the scale.
    void EmitGrassBits(const Vector3& position, float scale);
    /// The request the race effects make for sparks. It starts none.
    void EmitSparks(const Vector3& position, const Vector3& velocity, int kind);
    /// The built-in part of the effect parameter records, and the built-in falling rain.
    static void ResetEffectDefaults();

    cParticle* Pool(eParticlePool pool) const { return mDrawn[size_t(pool)]; }
    cParticleFaceme* Faceme() const { return mFaceme.get(); }
    cParticleFaceme* Spray(int index) const { return index == 0 ? mSpray1.get() : mSpray2.get(); }
    cParticleGrassBit* GrassBits() const { return mGrass.get(); }
    cParticleSpark* Sparks() const { return mSpark.get(); }
    cParticleRain* Rain() const { return mRain.get(); }
    bool PoolsCreated() const { return mPoolsCreated; }
    const ParticleWind& Wind() const { return mWind; }

    /// The first camera: where it is, its field of view and the way it looks.
    void SetCamera(const Vector3& position, float viewAngle, const Vector3& forward = Vector3(0.0f, 0.0f, 1.0f))
    {
        mCamera.mPosition = position;
        mCamera.mViewAngle = viewAngle;
        mCameraForward = forward;
    }
    void SetSplitScreen(bool split) { mSplitScreen = split; }
    bool SplitScreen() const { return mSplitScreen; }
    /// In a rainy race rain falls in front of the first camera, while one view is drawn and the effects
    /// are on ("particles/on", "particles/density").
    void SetRainy(bool rainy) { mRainy = rainy; }
    bool Rainy() const { return mRainy; }

private:
    void Process(float dt);
    void RefillOnly();
    void UpdateRain(float dt);

    std::unique_ptr<cParticleFaceme> mFaceme;
    std::unique_ptr<cParticleFaceme> mSpray1;
    std::unique_ptr<cParticleFaceme> mSpray2;
    std::array<std::unique_ptr<cParticleSkidmark>, 4> mSkidmarks;
    std::unique_ptr<cParticleGrassBit> mGrass;
    std::unique_ptr<cParticleSparkGlow> mSparkGlow;
    std::unique_ptr<cParticleGlow> mGlow;
    std::unique_ptr<cParticleSpark> mSpark;
    std::unique_ptr<cParticleRain> mRain;
    std::array<cParticle*, size_t(eParticlePool::Count)> mDrawn{};
    ParticleWind mWind;
    bool mPoolsCreated = false;
    bool mFirstUpdate = true;
    bool mRainy = false;
    bool mSplitScreen = false;
    sFacemeCamera mCamera;
    Vector3 mCameraForward{0.0f, 0.0f, 1.0f};
    Pigmo2::cShaderRegisterData* mDustRegister = nullptr;
    int32_t mLastProcessedFrame = INT32_MIN;
};

/// The manager's update once per drawn frame, with the fixed 1/60 s.
void UpdateParticles(int32_t raceFrame);

/// The settings the race effects read.
struct sParticleSettings
{
    bool mOn = true;
    int32_t mDensity = 100;        ///< Per cent
    float mSparkLeanAngle = 55.0f; ///< Degrees
    float mSprayLowerLimit = 0.15f;
    float mSprayUpperLimit = 0.7f;
    bool mProcess = true; ///< Developer switch: off freezes every particle
};
const sParticleSettings& ParticleSettings();
