#pragma once
// Emitters into a face-me pool that no race uses: a test emitter that circles high above the origin, a
// pool of debris pieces that fall, carry a light and trail smoke, and one emission with fixed values.
#include "fx/particles/particle_free_policy.h"

#include "core/maths/vector3.h"

#include <array>
#include <cstdint>

class cParticleFaceme;
class cParticleLights;

/// Circles the origin at a height of 51 m, emitting three particles a call.
class cCirclingTestEmitter
{
public:
    static constexpr float kHeight = 51.0f;
    static constexpr float kRadius = 20.0f;
    static constexpr float kStep = 0.015707964f; ///< Radians a call
    static constexpr int32_t kPerCall = 3;

    void Emit(cParticleFaceme& pool);
    float Angle() const { return mAngle; }

private:
    float mAngle = 0.0f;
};

/// The fixed values of the one-off emission.
struct sFacemeEmission
{
    float mSize = 0.3f;
    float mAlpha = 0.5f;
    float mGravityScale = 0.02f;
    float mGrowth = 0.01f;
    float mLife = 10.0f; ///< Seconds
    float mColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

/// One particle at position with the fixed values; false when the pool gives no slot.
bool EmitFixedFaceme(cParticleFaceme& pool, const Vector3& position, const sFacemeEmission& emission = {});

struct sDebrisPiece
{
    int32_t mAlive = 0;
    Vector3 mPosition;
    Vector3 mVelocity; ///< Metres per second
    float mLife = 0.0f;
    int32_t mLight = -1; ///< The light it carries, or -1
};

/// Pieces that fall under gravity, each with a light of the set while one is free, trailing three face-me
/// particles an update.
class cDebrisPool
{
public:
    static constexpr int32_t kPieces = 32;
    static constexpr int32_t kTrailPerUpdate = 3;
    static constexpr float kLife = 3.0f; ///< Seconds

    cDebrisPool() : mFree(kPieces) {}
    /// False when every piece flies.
    bool Launch(const Vector3& position, const Vector3& velocity, cParticleLights* lights);
    void Update(float dt, cParticleFaceme& trail, cParticleLights* lights);
    const std::array<sDebrisPiece, kPieces>& Pieces() const { return mPieces; }

private:
    std::array<sDebrisPiece, kPieces> mPieces{};
    cParticleFreePolicy_LastFreed mFree;
};
