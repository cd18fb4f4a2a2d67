#include "fx/particles/particle_spare_emitters.h"

#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_lights.h"

#include <cmath>

namespace
{
constexpr float kGravity = -9.81f;
constexpr float kTwoPi = 6.2831853f;
const float kStill[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float kUp[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float kGrey[4] = {0.6f, 0.6f, 0.6f, 1.0f};
constexpr uint32_t kGrowsAndFades = kFacemeGrows | kFacemeFades;
} // namespace

void cCirclingTestEmitter::Emit(cParticleFaceme& pool)
{
    mAngle += kStep;
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    const float at[4] = {kRadius * std::cos(mAngle), kHeight, kRadius * std::sin(mAngle), 1.0f};
    pool.EmitBurst(kPerCall, 0.5f, at, kStill, 0.3f, 0.5f, 2.0f, kGrey, 0.0f, 0.1f, kGrowsAndFades);
}

bool EmitFixedFaceme(cParticleFaceme& pool, const Vector3& position, const sFacemeEmission& e)
{
    const float at[4] = {position.x, position.y, position.z, 1.0f};
    return pool.Emit(at, kStill, kUp, e.mSize, e.mAlpha, e.mLife, e.mColour, e.mGravityScale, e.mGrowth, kGrowsAndFades,
                     cParticleFaceme::kFadeOutTime);
}

bool cDebrisPool::Launch(const Vector3& position, const Vector3& velocity, cParticleLights* lights)
{
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= kPieces)
        return false;
    sDebrisPiece& p = mPieces[size_t(slot)];
    p.mAlive = 1;
    p.mPosition = position;
    p.mVelocity = velocity;
    p.mLife = kLife;
    p.mLight = lights ? lights->Take() : -1;
    return true;
}

void cDebrisPool::Update(float dt, cParticleFaceme& trail, cParticleLights* lights)
{
    for (int32_t slot = 0; slot < kPieces; ++slot)
    {
        sDebrisPiece& p = mPieces[size_t(slot)];
        if (!p.mAlive)
            continue;
        p.mVelocity.y += dt * kGravity;
        p.mPosition += p.mVelocity * dt;
        if (lights && p.mLight >= 0)
            lights->Light(p.mLight).mPosition = p.mPosition;
        const float at[4] = {p.mPosition.x, p.mPosition.y, p.mPosition.z, 1.0f};
        trail.EmitBurst(kTrailPerUpdate, 0.05f, at, kStill, 0.1f, 0.4f, 1.0f, kGrey, 0.0f, 0.2f, kGrowsAndFades);
        p.mLife -= dt;
        if (p.mLife < 0.0f)
        {
            if (lights && p.mLight >= 0)
                lights->Give(p.mLight);
            p = sDebrisPiece{};
            mFree.Free(slot);
        }
    }
}
