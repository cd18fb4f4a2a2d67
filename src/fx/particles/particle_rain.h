#pragma once
// Falling rain: drops spawned round the camera that fall under gravity and the wind, drawn as streaks from
// the head back along the way they fall, bounce on the ground (a splash may jump up from the main face-me
// pool) and die after their second bounce or at the end of their life. Two spot lights tint the drops under
// them. The manager runs it in rainy races, beside the drops on the lens and the mirror of the road.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_params.h"
#include "fx/particles/particle_pool.h"

#include "core/maths/vector3.h"

#include <array>
#include <vector>

class cParticleFaceme;
struct ParticleWind;

/// A cone of light: drops inside the outer cone take some of its colour, those inside the inner one all of it.
struct sRainSpotLight
{
    Vector3 mPosition;
    Vector3 mDirection; ///< Unit
    float mColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float mCosOuter = 0.0f;
    float mCosInner = 0.0f;
};

struct sRainDrop
{
    int32_t mAlive = 0;
    Vector3 mPosition;
    Vector3 mVelocity;         ///< Metres per second
    float mInverseMass = 1.0f; ///< The wind moves the drop by its velocity times this
    float mLife = 0.0f;        ///< Seconds left
    int32_t mBounces = 0;
    float mGround = 0.0f; ///< Height the drop bounces at: the track under its start, or HitPos without one
};

/// One drawn streak: head and tail, each a position (w 1), a colour with alpha, and one float.
struct sRainStreakVertex
{
    float mPosition[4];
    float mColour[4];
    float mFade;
};
static_assert(sizeof(sRainStreakVertex) == 36);

class cParticleRain : public cParticle
{
public:
    static constexpr int32_t kStride = 36;
    static constexpr int32_t kLights = 2;

    /// Splashes go into splashes (may be null: then no drop splashes).
    cParticleRain(int32_t capacity, cParticleFaceme* splashes);

    /// One step: new drops between the ground ahead of the camera (looking along forward) and StartHeight
    /// above it, then every drop moves, bounces and ages, and the streaks are staged for the fill.
    void Update(float dt, const Vector3& camera, const Vector3& forward, const ParticleWind& wind,
                const RainParams& settings);
    void Flip() override { FlipBuffers(); }
    /// As many streaks as the update staged.
    void Fill() override;
    void Clear() override;

    /// A drop's colour: the base colour x 1.2, plus each light's colour by how far inside its cone it lies.
    void DropColour(const Vector3& position, const float base[3], float out[3]) const;

    const std::vector<sRainDrop>& Drops() const { return mDrops; }
    const std::array<sRainSpotLight, kLights>& Lights() const { return mLights; }
    int32_t LiveCount() const { return mLive; }
    int32_t StagedCount() const { return mStaged; }

private:
    void Spawn(const Vector3& camera, const Vector3& forward, const RainParams& settings);
    void Bounce(sRainDrop& drop, const RainParams& settings);
    void Stage(const sRainDrop& drop, const Vector3& camera, const RainParams& settings,
               std::array<sRainStreakVertex, 2>& streak) const;

    std::vector<sRainDrop> mDrops;
    cParticleFreePolicy_LastFreed mFree;
    cParticleFaceme* mSplashes;
    std::array<sRainSpotLight, kLights> mLights;
    std::vector<std::array<sRainStreakVertex, 2>> mStaging; ///< One streak a drop
    int32_t mStaged = 0;
    int32_t mLive = 0;
};
