#include "fx/particles/particle_rain.h"

#include "fx/particles/particle_element_write.h"
#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_ground.h"
#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kBaseBrightness = 1.2f;
constexpr int32_t kLastBounce = 2;
constexpr float kSplashLife = 0.4f;     ///< Seconds a splash lies on the road, fading all the while
constexpr float kSplashGrowth = 1.5f;   ///< A splash's size grows by this times its first size a second
constexpr float kSplashLift = 0.02f;    ///< Metres above the ground, clear of the road's own surface
constexpr float kGroundSearch = 100.0f; ///< Metres below a new drop in which its ground is looked for
const float kUp[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float kStill[4] = {0.0f, 0.0f, 0.0f, 0.0f};

sRainSpotLight Spot(const Vector3& position, float outer, float inner)
{
    sRainSpotLight light;
    light.mPosition = position;
    light.mDirection = Vector3(0.0f, -1.0f, 0.0f);
    light.mCosOuter = std::cos(outer);
    light.mCosInner = std::cos(inner);
    return light;
}

// Returned by value, so that the colour's stores cannot be taken for the lights' fields.
std::array<float, 3> LitColour(const std::array<sRainSpotLight, cParticleRain::kLights>& lights,
                               const Vector3& position, const float base[3])
{
    std::array<float, 3> out = {base[0] * kBaseBrightness, base[1] * kBaseBrightness, base[2] * kBaseBrightness};
    for (const sRainSpotLight& light : lights)
    {
        // Against the squared length first: drops wholly outside the outer cone or inside the inner one
        // need no square root. (The cones are narrower than a right angle: their cosines are positive.)
        const Vector3 to = position - light.mPosition;
        const float along = Vector3Dot(light.mDirection, to);
        const float lengthSq = to.LengthSq();
        if (along <= 0.0f || along * along <= light.mCosOuter * light.mCosOuter * lengthSq ||
            light.mCosInner <= light.mCosOuter)
            continue;
        float inside = 1.0f;
        if (along * along < light.mCosInner * light.mCosInner * lengthSq)
            inside = std::clamp((along / std::sqrt(lengthSq) - light.mCosOuter) / (light.mCosInner - light.mCosOuter),
                                0.0f, 1.0f);
        for (size_t i = 0; i < 3; ++i)
            out[i] += light.mColour[i] * inside;
    }
    return out;
}
} // namespace

cParticleRain::cParticleRain(int32_t capacity, cParticleFaceme* splashes)
    : cParticle(2, capacity, true, false), mDrops(size_t(Capacity())), mFree(Capacity()),
      mSplashes(splashes), mLights{Spot(Vector3(0.0f, 200.0f, 0.0f), kPi / 10.0f, kPi / 12.0f),
                                   Spot(Vector3(2.0f, 200.0f, 400.0f), kPi / 6.0f, kPi / 10.0f)},
      mStaging(size_t(Capacity()))
{
    CreateBuffers(kStride, 2, 0, false);
}

void cParticleRain::DropColour(const Vector3& position, const float base[3], float out[3]) const
{
    const std::array<float, 3> colour = LitColour(mLights, position, base);
    std::copy(colour.begin(), colour.end(), out);
}

// New drops fill a box over the ground ahead of the camera, from the track up to StartHeight above the
// camera: a camera that moves at racing speed then rides into rain at every height instead of passing
// under drops that are still high up. With no depth range the box is centred on the camera.
void cParticleRain::Spawn(const Vector3& camera, const Vector3& forward, const RainParams& s)
{
    Vector3 ahead(forward.x, 0.0f, forward.z);
    if (ahead.LengthSq() > 0.0f)
        ahead *= 1.0f / std::sqrt(ahead.LengthSq());
    else
        ahead = Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 across(ahead.z, 0.0f, -ahead.x);
    const Vector3 centre = camera + ahead * s.mStartZRange;
    cRandom& random = ParticleRandom();
    for (int32_t n = 0; n < s.mNumberRainParticlesCreatedEachFrame; ++n)
    {
        const int32_t slot = mFree.Allocate();
        if (slot < 0 || slot >= Capacity())
            return;
        sRainDrop& d = mDrops[size_t(slot)];
        const float x = random.NextFloat(2.0f * s.mStartXRange) - s.mStartXRange;
        const float z = random.NextFloat(2.0f * s.mStartZRange) - s.mStartZRange;
        const Vector3 top = centre + across * x + ahead * z + Vector3(0.0f, s.mStartHeight, 0.0f);
        d.mGround = s.mHitPos;
        float t = 0.0f;
        Vector3 normal;
        const Vector3 below = top - Vector3(0.0f, s.mStartHeight + kGroundSearch, 0.0f);
        if (ParticleLineTest(top, below, t, normal))
            d.mGround = top.y + (below.y - top.y) * t + s.mHitPos;
        d.mAlive = 1;
        d.mPosition = top;
        if (top.y > d.mGround)
            d.mPosition.y -= random.NextFloat(top.y - d.mGround);
        d.mVelocity = Vector3(0.0f, -s.mStartVelocity, 0.0f);
        d.mInverseMass = 1.0f / (s.mMassBase + random.NextFloat(s.mMassRandomness));
        d.mLife = s.mMaxDuration;
        d.mBounces = 0;
        ++mLive;
    }
}

void cParticleRain::Bounce(sRainDrop& d, const RainParams& s)
{
    d.mPosition.y = d.mGround;
    d.mVelocity.y = -d.mVelocity.y * s.mBounciness;
    ++d.mBounces;
    if (mSplashes && ParticleRandom().NextFloat(1.0f) < s.mSplashFrequency)
    {
        // A ring on the road that spreads and fades, not a puff facing the camera.
        const float at[4] = {d.mPosition.x, d.mPosition.y + kSplashLift, d.mPosition.z, 1.0f};
        float colour[3];
        DropColour(d.mPosition, s.mColour, colour);
        mSplashes->Emit(at, kStill, kUp, s.mSplashSize, s.mSplashAlpha * s.mSplashIntensity, kSplashLife, colour, 0.0f,
                        kSplashGrowth * s.mSplashSize, kFacemeFlat | kFacemeFades | kFacemeGrows, kSplashLife);
    }
}

void cParticleRain::Stage(const sRainDrop& d, const Vector3& camera, const RainParams& s,
                          std::array<sRainStreakVertex, 2>& streak) const
{
    const float speed = std::sqrt(d.mVelocity.LengthSq());
    const Vector3 back = speed > 0.0f ? d.mVelocity * (-s.mStreakLength / speed) : Vector3(0.0f, s.mStreakLength, 0.0f);
    const bool near = (d.mPosition - camera).LengthSq() < s.mHyperSpace * s.mHyperSpace;
    const std::array<float, 3> colour = LitColour(mLights, d.mPosition, near ? s.mHyperColour : s.mColour);
    const Vector3 tail = d.mPosition + back;
    streak[0] = sRainStreakVertex{
        {d.mPosition.x, d.mPosition.y, d.mPosition.z, 1.0f}, {colour[0], colour[1], colour[2], 1.0f}, 1.0f};
    streak[1] = sRainStreakVertex{{tail.x, tail.y, tail.z, 1.0f}, {colour[0], colour[1], colour[2], 1.0f}, 0.0f};
}

void cParticleRain::Update(float dt, const Vector3& camera, const Vector3& forward, const ParticleWind& wind,
                           const RainParams& s)
{
    Spawn(camera, forward, s);
    // Counted in locals: the streaks' stores could otherwise be the counters, and every drop would wait
    // to load them again.
    int32_t staged = 0;
    int32_t live = mLive;
    const float step = dt * s.mSpeedMultiplier;
    const Vector3 fall(0.0f, s.mGravY, 0.0f);
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        sRainDrop& d = mDrops[size_t(slot)];
        if (!d.mAlive)
            continue;
        d.mVelocity += (wind.mVelocity * d.mInverseMass + fall) * step;
        d.mVelocity.y = std::max(d.mVelocity.y, -s.mTerminalVelocity);
        // Only a drop that falls through its ground bounces: one that starts below it (the race gave no
        // track under it, and the track lies below HitPos) would otherwise leap up to it and splash in the air.
        const bool above = d.mPosition.y >= d.mGround;
        d.mPosition += d.mVelocity * step;
        if (above && d.mPosition.y < d.mGround && d.mVelocity.y < 0.0f)
            Bounce(d, s);
        d.mLife -= dt;
        const bool behind = s.mRemoveRainBehindCamera && Vector3Dot(d.mPosition - camera, forward) < 0.0f;
        if (d.mBounces >= kLastBounce || d.mLife < 0.0f || behind)
        {
            d.mAlive = 0;
            mFree.Free(slot);
            --live;
            continue;
        }
        Stage(d, camera, s, mStaging[size_t(staged++)]);
    }
    mStaged = staged;
    mLive = live;
}

void cParticleRain::Fill()
{
    int32_t granted = 0;
    if (uint8_t* bytes = AppendElements(mStaged, granted))
        WriteParticleRun(bytes, mStaging.data()->data()->mPosition,
                         size_t(granted) * sizeof(mStaging[0]) / sizeof(float));
}

void cParticleRain::Clear()
{
    ZeroRingCounts();
    for (int32_t slot = 0; slot < Capacity(); ++slot)
        if (mDrops[size_t(slot)].mAlive)
            mFree.Free(slot);
    std::fill(mDrops.begin(), mDrops.end(), sRainDrop{});
    mStaged = 0;
    mLive = 0;
}
