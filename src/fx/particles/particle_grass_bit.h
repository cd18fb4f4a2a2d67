#pragma once
// Grass bits: small spinning flakes thrown up by a wheel on grass. They fall, bounce off steep surfaces,
// come to rest lying flat on level ground and stay there; those still flying vanish when their life ends.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_pool.h"

#include "core/maths/vector3.h"

#include <vector>

struct sGrassBit
{
    Vector3 mPosition;
    Vector3 mPrevious;
    Vector3 mVelocity;  ///< Metres per second
    Vector3 mDirection; ///< From the emission; not used afterwards
    float mColour[3] = {};
    int32_t mAlive = 0;
    float mGravityScale = 0.0f;
    float mLife = 0.0f; ///< Seconds left; -1 means one more update
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mAngle = 0.0f; ///< Radians in [0, 2 pi)
    float mSpin = 0.0f;  ///< Radians per update
    int32_t mResting = 0;
};

class cParticleGrassBit : public cParticle
{
public:
    static constexpr int32_t kStride = 44;
    static constexpr float kLife = 4.0f;

    explicit cParticleGrassBit(int32_t capacity);

    /// One bit; false when no slot is given.
    bool Emit(const Vector3& position, const Vector3& velocity, const Vector3& direction, float height, float width,
              float life, const float colour[3], float gravityScale, float spinRange);
    /// Moves the bits and fills the pool.
    void Update(float dt);

    void Fill() override;
    void Clear() override;

    const sGrassBit& Bit(int32_t slot) const { return mBits[size_t(slot)]; }
    int32_t AliveCount() const;

private:
    std::vector<sGrassBit> mBits;
    cParticleFreePolicy_Oldest mFree;
    int32_t mAliveCount = 0;
};
