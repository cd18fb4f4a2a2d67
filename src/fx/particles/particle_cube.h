#pragma once
// Tumbling cubes: small pieces thrown off with a velocity that fall, spin and vanish after about two
// seconds. A pool of its own, which no race fills; its buffers and slot allocator are made on the first
// Flip after a model is bound, so a pool that is never drawn costs no buffers.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_pool.h"

#include "core/maths/vector3.h"

#include <memory>
#include <vector>

struct sParticleCubePiece
{
    int32_t mAlive = 0;
    Vector3 mPosition;
    Vector3 mVelocity; ///< Metres per second
    Vector3 mAngles;   ///< Radians about x, y and z
    Vector3 mSpin;     ///< Radians per second about x, y and z
    float mLife = 0.0f;
    float mSize = 0.0f; ///< Half the edge, metres
};

class cParticleCube : public cParticle
{
public:
    static constexpr int32_t kStride = 52;   ///< Position, normal, u, v, colour (4) and alpha
    static constexpr int32_t kVertices = 14; ///< One strip round the six faces
    static constexpr float kLife = 2.0f;     ///< Seconds, plus a draw of up to kLifeRandom
    static constexpr float kLifeRandom = 0.08f;
    static constexpr float kSize = 0.05f;

    explicit cParticleCube(int32_t capacity);

    /// One piece; false until the pool has its slots, or when none is given.
    bool Emit(const Vector3& position, const Vector3& velocity);
    void Update(float dt);
    void Flip() override;
    void Fill() override;
    void Clear() override;

    const std::vector<sParticleCubePiece>& Pieces() const { return mPieces; }
    int32_t AliveCount() const;

private:
    std::vector<sParticleCubePiece> mPieces;
    std::unique_ptr<cParticleFreePolicy_Oldest> mFree;
};
