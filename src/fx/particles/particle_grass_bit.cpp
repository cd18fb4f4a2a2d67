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
    mAliveCount += b.mAlive ? 0 : 1; // a recycled slot was counted already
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
                --mAliveCount;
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
    int32_t granted = 0;
    uint8_t* bytes = AppendElements(mAliveCount, granted);
    for (auto b = mBits.cbegin(); granted > 0 && b != mBits.cend(); ++b)
    {
        if (!b->mAlive)
            continue;
        WriteParticleElement<kQuadVertices * kFloats>(bytes, [&b](auto i) -> float {
            constexpr size_t k = decltype(i)::value / kFloats, f = decltype(i)::value % kFloats;
            if constexpr (f == 0)
                return b->mPosition.x;
            else if constexpr (f == 1)
                return b->mPosition.y;
            else if constexpr (f == 2)
                return b->mPosition.z;
            else if constexpr (f < 5)
                return kUv[k][f - 3];
            else if constexpr (f < 8)
                return b->mColour[f - 5];
            else if constexpr (f == 8)
                return kSign[k][0] * b->mHeight;
            else if constexpr (f == 9)
                return kSign[k][1] * b->mWidth;
            else
                return b->mAngle;
        });
        bytes += kQuadVertices * kStride;
        --granted;
    }
}

void cParticleGrassBit::Clear()
{
    ZeroRingCounts();
    std::fill(mBits.begin(), mBits.end(), sGrassBit{});
    mAliveCount = 0;
}

int32_t cParticleGrassBit::AliveCount() const
{
    return mAliveCount;
}
