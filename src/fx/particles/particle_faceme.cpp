#include "fx/particles/particle_faceme.h"

#include "fx/particles/particle_element_write.h"
#include "fx/particles/particle_random.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kGravity = -9.81f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kCornerTurn = 0.6283185f; ///< 36 degrees about the vertical
constexpr float kRotationStep = 0.02f;    ///< Radians per update, whatever the step

Vector3 Normalised(const Vector3& v)
{
    const float length = std::sqrt(v.LengthSq());
    return length > 0.0f ? v * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 TurnedAboutVertical(const Vector3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The third row of the rotations about x, y and z by three random angles: a random unit direction.
Vector3 RandomDirection(cRandom& random)
{
    const float a = random.NextFloat(kTwoPi), b = random.NextFloat(kTwoPi), c = random.NextFloat(kTwoPi);
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    return {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb};
}
} // namespace

cParticleFaceme::cParticleFaceme(int32_t capacity)
    : cParticle(4, capacity, true, true), mParticles(size_t(Capacity())), mAliveMask(size_t(Capacity()) / 32 + 1, 0u),
      mFree(Capacity(), true), mBinCounts(size_t(kBins), 0), mBinnedSlots(size_t(Capacity())),
      mBinnedBins(size_t(Capacity())), mDrawOrder(size_t(Capacity()))
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleFaceme::Emit(const float position[4], const float velocity[4], const float direction[4], float size,
                           float alpha, float life, const float colour[3], float gravityScale, float growth,
                           uint32_t flags, float fadeOut)
{
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sFacemeParticle& p = mParticles[size_t(slot)];
    p = sFacemeParticle{};
    std::memcpy(p.mPosition, position, sizeof(p.mPosition));
    std::memcpy(p.mVelocity, velocity, sizeof(p.mVelocity));
    std::memcpy(p.mDirection, direction, sizeof(p.mDirection));
    p.mAlive = 1;
    mAliveMask[size_t(slot) / 32] |= 1u << (slot % 32);
    const Vector3 d(direction[0], direction[1], direction[2]);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 corners[4] = {
        TurnedAboutVertical(Normalised(d + up), -kCornerTurn), TurnedAboutVertical(Normalised(d + up), kCornerTurn),
        TurnedAboutVertical(Normalised(d - up), kCornerTurn), TurnedAboutVertical(Normalised(d - up), -kCornerTurn)};
    for (int k = 0; k < 4; ++k)
    {
        p.mCorners[k][0] = corners[k].x;
        p.mCorners[k][1] = corners[k].y;
        p.mCorners[k][2] = corners[k].z;
    }
    p.mSize = p.mBirthSize = size;
    p.mBaseAlpha = p.mAlpha = alpha;
    p.mLife = life;
    for (int i = 0; i < 3; ++i)
        p.mColour[i] = p.mDrawnColour[i] = colour[i];
    p.mGravityScale = gravityScale;
    p.mGrowth = growth;
    p.mFlags = flags;
    p.mFadeOutTime = fadeOut;
    p.mRotation = ParticleRandom().NextFloat(kTwoPi);
    return true;
}

void cParticleFaceme::EmitBurst(int32_t count, float spread, const float position[4], const float velocity[4],
                                float size, float alpha, float life, const float colour[4], float gravityScale,
                                float growth, uint32_t flags)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 offset = RandomDirection(ParticleRandom()) * spread;
        const Vector3 direction = Normalised(offset);
        const float at[4] = {position[0] + offset.x, position[1] + offset.y, position[2] + offset.z,
                             position[3] + 1.0f};
        const float d[4] = {direction.x, direction.y, direction.z, 1.0f};
        Emit(at, velocity, d, size, alpha, life, colour, gravityScale, growth, flags, kFadeOutTime);
    }
}

void cParticleFaceme::Update(float dt, const sFacemeCamera& camera)
{
    // The bins are reached through locals: the particles' stores could otherwise be the vectors' own
    // fields, and each particle would wait to load them again.
    int32_t* const binCounts = mBinCounts.data();
    int32_t* const binnedSlots = mBinnedSlots.data();
    uint16_t* const binnedBins = mBinnedBins.data();
    int32_t binned = 0;
    if (mSorted)
        std::fill(mBinCounts.begin(), mBinCounts.end(), 0);
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        if (!IsAlive(slot))
            continue;
        sFacemeParticle& p = mParticles[size_t(slot)];
        // Lane by lane: storing the new fall speed and then loading all four lanes as one would stall
        // every particle.
        const float fall = p.mVelocity[1] + dt * p.mGravityScale * kGravity;
        p.mVelocity[1] = fall;
        p.mPosition[0] += dt * p.mVelocity[0];
        p.mPosition[1] += dt * fall;
        p.mPosition[2] += dt * p.mVelocity[2];
        p.mPosition[3] += dt * p.mVelocity[3];
        p.mRotation += kRotationStep;
        if (p.mFlags & kFacemeFades)
        {
            p.mAlpha = p.mBaseAlpha;
            if (p.mLife < p.mFadeOutTime && p.mFadeOutTime > 0.0f)
                p.mAlpha = p.mBaseAlpha / p.mFadeOutTime * p.mLife;
            if (p.mSize < p.mBirthSize && p.mBirthSize > 0.0f)
                p.mAlpha = p.mAlpha / p.mBirthSize * p.mSize;
        }
        if (mSorted)
        {
            const Vector3 d(camera.mPosition.x - p.mPosition[0], camera.mPosition.y - p.mPosition[1],
                            camera.mPosition.z - p.mPosition[2]);
            const float sum = d.LengthSq();
            p.mDepthKey = (sum != 0.0f ? std::sqrt(sum) : 0.0f) * camera.mViewAngle * std::numbers::pi_v<float> * 0.5f;
            const float binAt = p.mDepthKey / kBinWidth;
            if (binAt > 0.0f && binAt < float(kBins))
            {
                const int32_t b = int32_t(binAt);
                if (b > 0 && binCounts[b] < kBinSize)
                {
                    ++binCounts[b];
                    binnedSlots[binned] = slot;
                    binnedBins[binned] = uint16_t(b);
                    ++binned;
                }
            }
        }
        if (p.mFlags & kFacemeGrows)
            p.mSize += dt * p.mGrowth * (p.mSize < p.mBirthSize ? 10.0f : 1.0f);
        for (int i = 0; i < 3; ++i)
            p.mDrawnColour[i] = p.mColour[i];
        if (p.mLife == -1.0f)
            p.mLife = 0.0f;
        else
        {
            p.mLife -= dt;
            if (p.mLife < 0.0f)
            {
                p.mAlive = 0;
                mAliveMask[size_t(slot) / 32] &= ~(1u << (slot % 32));
                mFree.Free(slot);
            }
        }
    }
    if (mSorted)
    {
        mBinned = binned;
        OrderBins();
    }
    FlipBuffers();
}

void cParticleFaceme::OrderBins()
{
    int32_t at = 0;
    for (int32_t b = kBins - 1; b >= 1; --b)
    {
        const int32_t count = mBinCounts[size_t(b)];
        mBinCounts[size_t(b)] = at;
        at += count;
    }
    for (int32_t i = 0; i < mBinned; ++i)
        mDrawOrder[size_t(mBinCounts[mBinnedBins[size_t(i)]]++)] = mBinnedSlots[size_t(i)];
}

void cParticleFaceme::WriteParticle(const sFacemeParticle& p, uint8_t* bytes) const
{
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr float kSign[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    constexpr size_t kFloats = kStride / sizeof(float);
    // A flat particle has no camera offsets: each corner is written where it lies on the ground plane,
    // turned by the rotation, with its normal straight up.
    const bool flat = (p.mFlags & kFacemeFlat) != 0;
    const float c = flat ? std::cos(p.mRotation) * p.mSize : 0.0f;
    const float s = flat ? std::sin(p.mRotation) * p.mSize : 0.0f;
    WriteParticleElement<kQuadVertices * kFloats>(bytes, [&p, flat, c, s](auto i) -> float {
        constexpr size_t k = decltype(i)::value / kFloats, f = decltype(i)::value % kFloats;
        if constexpr (f == 0)
            return flat ? p.mPosition[0] + kSign[k][0] * c - kSign[k][1] * s : p.mPosition[0];
        else if constexpr (f == 1)
            return p.mPosition[1];
        else if constexpr (f == 2)
            return flat ? p.mPosition[2] + kSign[k][0] * s + kSign[k][1] * c : p.mPosition[2];
        else if constexpr (f < 6)
            return flat ? (f == 4 ? 1.0f : 0.0f) : p.mCorners[k][f - 3];
        else if constexpr (f < 8)
            return kUv[k][f - 6];
        else if constexpr (f < 11)
            return p.mDrawnColour[f - 8];
        else if constexpr (f == 11)
            return p.mAlpha;
        else if constexpr (f < 14)
            return flat ? 0.0f : kSign[k][f - 12] * p.mSize;
        else
            return flat ? 0.0f : p.mRotation;
    });
}

void cParticleFaceme::Fill()
{
    if (!mSorted)
    {
        for (int32_t slot = 0; slot < Capacity(); ++slot)
            if (IsAlive(slot))
                if (uint8_t* bytes = AppendElement())
                    WriteParticle(mParticles[size_t(slot)], bytes);
        return;
    }
    // Far to near, so that blending covers the far puffs with the near ones.
    int32_t granted = 0;
    uint8_t* bytes = AppendElements(mBinned, granted);
    for (int32_t i = 0; i < granted; ++i)
        WriteParticle(mParticles[size_t(mDrawOrder[size_t(i)])], bytes + size_t(i) * kQuadVertices * kStride);
}

void cParticleFaceme::Clear()
{
    mBinned = 0;
    std::fill(mParticles.begin(), mParticles.end(), sFacemeParticle{});
    std::fill(mAliveMask.begin(), mAliveMask.end(), 0u);
    ZeroRingCounts();
}

int32_t cParticleFaceme::AliveCount() const
{
    int32_t alive = 0;
    for (int32_t slot = 0; slot < Capacity(); ++slot)
        alive += IsAlive(slot) ? 1 : 0;
    return alive;
}
