#include "fx/particles/particle_grass_bit.h"

#include "fx/particles/particle_element_write.h"
#include "fx/particles/particle_ground.h"
#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kGravity = -9.81f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kFlatGround = 0.5f; ///< A hit surface whose normal's y is above this is ground to rest on
constexpr float kBounce = -0.3f;
} // namespace

cParticleGrassBit::cParticleGrassBit(int32_t capacity)
    : cParticle(2, capacity, true, true), mBits(size_t(Capacity())), mFree(Capacity(), true)
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleGrassBit::Emit(const Vector3& position, const Vector3& velocity, const Vector3& direction, float height,
                             float width, float life, const float colour[3], float gravityScale, float spinRange)
{
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sGrassBit& b = mBits[size_t(slot)];
    b = sGrassBit{};
    b.mPosition = b.mPrevious = position;
    b.mVelocity = velocity;
    b.mDirection = direction;
    b.mAlive = 1;
    std::memcpy(b.mColour, colour, sizeof(b.mColour));
    b.mLife = life;
    b.mWidth = width;
    b.mHeight = height;
    b.mGravityScale = gravityScale;
    b.mAngle = ParticleRandom().NextFloat(kTwoPi);
    b.mSpin = ParticleRandom().NextFloat(spinRange);
    if (ParticleRandom().NextInt() % 10 < 5)
        b.mSpin = -b.mSpin;
    return true;
}

void cParticleGrassBit::Update(float dt)
{
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        sGrassBit& b = mBits[size_t(slot)];
        if (!b.mAlive)
            continue;
        b.mVelocity.y += dt * b.mGravityScale * kGravity;
        if (b.mResting)
        {
            b.mAngle = std::numbers::pi_v<float> * 0.5f;
            continue;
        }
        b.mPrevious = b.mPosition;
        b.mPosition += b.mVelocity * dt;
        b.mAngle += b.mSpin;
        if (b.mAngle > kTwoPi)
            b.mAngle -= kTwoPi;
        if (b.mAngle < 0.0f)
            b.mAngle += kTwoPi;
        float t = 0.0f;
        Vector3 normal;
        if (ParticleLineTest(b.mPrevious, b.mPosition, t, normal))
        {
            b.mPosition = b.mPrevious + (b.mPosition - b.mPrevious) * t;
            if (normal.y > kFlatGround)
                b.mResting = 1;
            else
            {
                b.mVelocity.x *= kBounce;
                b.mVelocity.z *= kBounce;
            }
        }
        if (b.mLife == -1.0f)
            b.mLife = 0.0f;
        else
        {
            b.mLife -= dt;
            if (b.mLife < 0.0f && !b.mResting)
            {
                b.mAlive = 0;
                mFree.Free(slot);
            }
        }
    }
    FlipBuffers();
}

void cParticleGrassBit::Fill()
{
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr float kSign[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    constexpr size_t kFloats = kStride / sizeof(float);
    for (const sGrassBit& b : mBits)
    {
        if (!b.mAlive)
            continue;
        uint8_t* bytes = AppendElement();
        if (!bytes)
            return;
        float element[kQuadVertices * kFloats];
        for (int k = 0; k < 4; ++k)
        {
            const float v[kFloats] = {b.mPosition.x,
                                      b.mPosition.y,
                                      b.mPosition.z,
                                      kUv[k][0],
                                      kUv[k][1],
                                      b.mColour[0],
                                      b.mColour[1],
                                      b.mColour[2],
                                      kSign[k][0] * b.mHeight,
                                      kSign[k][1] * b.mWidth,
                                      b.mAngle};
            std::memcpy(element + size_t(k) * kFloats, v, sizeof(v));
        }
        WriteParticleElement(bytes, element, kQuadVertices * kFloats);
    }
}

void cParticleGrassBit::Clear()
{
    ZeroRingCounts();
    std::fill(mBits.begin(), mBits.end(), sGrassBit{});
}

int32_t cParticleGrassBit::AliveCount() const
{
    return int32_t(std::count_if(mBits.begin(), mBits.end(), [](const sGrassBit& b) { return b.mAlive; }));
}
