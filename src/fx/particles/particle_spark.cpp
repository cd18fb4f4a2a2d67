#include "fx/particles/particle_spark.h"

#include "fx/particles/particle_ground.h"
#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kGravity = -9.81f;
constexpr float kRibbonVLow = 0.3f, kRibbonVHigh = 0.7f, kRibbonVStep = 0.08f;
const Vector3 kRibbonNormals[2] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
const Vector3 kRibbonSides[2] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

void Mix(float out[3], const float a[3], const float b[3], float t)
{
    for (int i = 0; i < 3; ++i)
        out[i] = t * a[i] + (1.0f - t) * b[i];
}
} // namespace

cParticleSparkGlow::cParticleSparkGlow(int32_t capacity)
    : cParticle(2, capacity, true, true), mSegments(size_t(Capacity())), mFree(Capacity(), true)
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleSparkGlow::AddSegment(const Vector3& position, const Vector3& normal, const Vector3& side, bool connect,
                                    sRibbonEnd& ribbon, const SparkGlowParams& settings)
{
    const bool connecting = connect && ribbon.mValid;
    if (connecting && std::sqrt((position - ribbon.mPosition).LengthSq()) < settings.mLength)
        return false;
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sRibbonSegment& s = mSegments[size_t(slot)];
    s = sRibbonSegment{};
    static_cast<sStripQuad&>(s) =
        StripSegment(position, normal, side, settings.mScale, connecting ? &ribbon.mLast : nullptr, ribbon.mPosition);
    s.mAlive = 1;
    s.mConnect = connecting;
    s.mSettings = &settings;
    std::memcpy(s.mFrontColour, settings.mStartColour, sizeof(s.mFrontColour));
    std::memcpy(s.mBackColour, settings.mStartColour, sizeof(s.mBackColour));
    s.mAlpha = settings.mAlpha;
    s.mLife = s.mDuration = settings.mDuration;
    s.mVStart = mRibbonV;
    s.mVEnd = std::clamp(mRibbonV + kRibbonVStep, kRibbonVLow, kRibbonVHigh);
    mRibbonV = WrapStripV(mRibbonV, kRibbonVStep, kRibbonVLow, kRibbonVHigh);
    ribbon.mValid = true;
    ribbon.mPosition = position;
    ribbon.mLast = s;
    ++mCounter;
    return true;
}

void cParticleSparkGlow::Update(float dt)
{
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        sRibbonSegment& s = mSegments[size_t(slot)];
        if (!s.mAlive || !s.mSettings || s.mDuration <= 0.0f)
            continue;
        const SparkGlowParams& k = *s.mSettings;
        const float e = s.mLife / s.mDuration;
        const float g = (s.mLife + dt) / s.mDuration;
        s.mBackAlpha = s.mAlpha * e;
        Mix(s.mBackColour, k.mStartColour, k.mEndColour, e * e * e);
        s.mFrontAlpha = s.mAlpha * g;
        Mix(s.mFrontColour, k.mStartColour, k.mEndColour, g * g * g);
        if (s.mLife == s.mDuration)
            s.mFrontAlpha = 0.0f;
        if (!s.mConnect)
            s.mBackAlpha = 0.0f;
        s.mLife -= dt;
        if (s.mLife < 0.0f)
        {
            s.mAlive = 0;
            mFree.Free(slot);
            --mCounter;
        }
    }
}

void cParticleSparkGlow::Fill()
{
    for (const sRibbonSegment& s : mSegments)
    {
        if (!s.mAlive)
            continue;
        uint8_t* bytes = AppendElement();
        if (!bytes)
            return;
        WriteStripQuad(bytes, s, s.mVStart, s.mVEnd, s.mFrontColour, s.mFrontAlpha, s.mBackColour, s.mBackAlpha);
    }
}

void cParticleSparkGlow::Clear()
{
    ZeroRingCounts();
    std::fill(mSegments.begin(), mSegments.end(), sRibbonSegment{});
    mCounter = 0;
}

cParticleGlow::cParticleGlow(int32_t capacity)
    : cParticle(2, capacity, true, true), mGlows(size_t(Capacity())), mFree(Capacity(), true)
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleGlow::Emit(const Vector3& position, const Vector3& velocity, float size, float alpha, float life,
                         const float colour[3], float gravityScale)
{
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sGlow& g = mGlows[size_t(slot)];
    g = sGlow{};
    g.mAlive = 1;
    g.mPosition = position;
    g.mVelocity = velocity;
    g.mSize = size;
    g.mAlpha = alpha;
    g.mLife = life;
    std::memcpy(g.mColour, colour, sizeof(g.mColour));
    g.mGravityScale = gravityScale;
    return true;
}

void cParticleGlow::Update(float dt)
{
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        sGlow& g = mGlows[size_t(slot)];
        if (!g.mAlive)
            continue;
        g.mVelocity.y += dt * g.mGravityScale * kGravity;
        g.mPosition += g.mVelocity * dt;
        if (g.mLife == -1.0f)
            g.mLife = 0.0f;
        else
        {
            g.mLife -= dt;
            if (g.mLife < 0.0f)
            {
                g.mAlive = 0;
                mFree.Free(slot);
            }
        }
    }
}

void cParticleGlow::Fill()
{
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr float kSign[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const sGlow& g : mGlows)
    {
        if (!g.mAlive)
            continue;
        uint8_t* bytes = AppendElement();
        if (!bytes)
            return;
        for (int k = 0; k < 4; ++k)
        {
            const float v[11] = {g.mPosition.x, g.mPosition.y,         g.mPosition.z,        kUv[k][0],
                                 kUv[k][1],     g.mColour[0],          g.mColour[1],         g.mColour[2],
                                 g.mAlpha,      kSign[k][0] * g.mSize, kSign[k][1] * g.mSize};
            std::memcpy(bytes + size_t(k) * kStride, v, sizeof(v));
        }
    }
}

void cParticleGlow::Clear()
{
    ZeroRingCounts();
    std::fill(mGlows.begin(), mGlows.end(), sGlow{});
}

cParticleSpark::cParticleSpark(cParticleSparkGlow* ribbons, cParticleGlow* glows)
    : cParticle(2, kSparks * sSpark::kTrail, true, false), mSparks(size_t(kSparks)), mFree(kSparks), mRibbons(ribbons),
      mGlows(glows)
{
    CreateBuffers(kStride, 2, 0, false);
    mCounter = kSparks;
}

bool cParticleSpark::Emit(const Vector3& position, const Vector3& velocity, float life)
{
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= kSparks)
        return false;
    const SparkParams& settings = SparkSettings();
    sSpark& s = mSparks[size_t(slot)];
    s = sSpark{};
    s.mAlive = 1;
    s.mPosition = s.mPrevious = position;
    s.mVelocity = velocity;
    s.mLife = life;
    s.mGravityFactor = settings.mMassBase + ParticleRandom().NextFloat(settings.mMassRandomness);
    s.mBounciness = settings.mBounciness;
    s.mTrailCount = 1;
    s.mTrail[0] = position;
    if (mRibbons)
        for (int r = 0; r < 2; ++r)
            mRibbons->AddSegment(position, kRibbonNormals[r], kRibbonSides[r], false, s.mRibbons[r],
                                 SparkGlowSmallSettings());
    if (mGlows)
    {
        cRandom& random = ParticleRandom();
        const float dx = random.NextFloat(0.2f) - 0.1f, dy = random.NextFloat(0.1f) + 0.1f,
                    dz = random.NextFloat(0.2f) - 0.1f;
        const float white[3] = {1.0f, 1.0f, 1.0f};
        mGlows->Emit(position + Vector3(dx, dy, dz), Vector3(), settings.mGlowSize, settings.mGlowAlpha, -1.0f, white,
                     0.0f);
    }
    ++mLive;
    return true;
}

void cParticleSpark::Update(float dt, const Vector3& camera)
{
    const SparkParams& settings = SparkSettings();
    const auto kill = [this](sSpark& s, int32_t slot) {
        s.mAlive = 0;
        mFree.Free(slot);
        --mLive;
    };
    for (int32_t slot = 0; slot < kSparks; ++slot)
    {
        sSpark& s = mSparks[size_t(slot)];
        if (!s.mAlive)
            continue;
        s.mLife -= dt;
        if (s.mLife < 0.0f)
            kill(s, slot);
    }
    for (int32_t slot = 0; slot < kSparks; ++slot)
    {
        sSpark& s = mSparks[size_t(slot)];
        if (!s.mAlive)
            continue;
        s.mVelocity += Vector3(0.0f, settings.mGravY, 0.0f) * (s.mGravityFactor * dt);
        s.mPosition += s.mVelocity * dt;
        s.mTrailTimer += 1.0f;
        if (s.mTrailTimer >= 1.0f)
        {
            s.mTrailTimer = 0.0f;
            if (s.mTrailCount < sSpark::kTrail)
                s.mTrail[(s.mTrailStart + s.mTrailCount++) % sSpark::kTrail] = s.mPosition;
            else
            {
                s.mTrail[s.mTrailStart] = s.mPosition;
                s.mTrailStart = (s.mTrailStart + 1) % sSpark::kTrail;
            }
        }
        s.mLife -= dt;
        const bool died = s.mLife < 0.0f;
        if (mRibbons)
            for (int r = 0; r < 2; ++r)
                mRibbons->AddSegment(s.mPosition, kRibbonNormals[r], kRibbonSides[r], true, s.mRibbons[r],
                                     SparkGlowSmallSettings());
        float t = 0.0f;
        Vector3 normal;
        bool diesNow = died;
        if (ParticleLineTest(s.mPrevious, s.mPosition, t, normal))
        {
            s.mPosition = s.mPrevious + (s.mPosition - s.mPrevious) * t;
            s.mVelocity.y = -s.mVelocity.y;
            s.mVelocity *= s.mBounciness;
            if (++s.mBounces > 2)
                diesNow = true;
        }
        s.mPrevious = s.mPosition;
        if (diesNow)
            kill(s, slot);
    }
    mCamera = camera;
    if (mRibbons)
        mRibbons->Update(dt);
}

void cParticleSpark::Fill()
{
    const SparkParams& settings = SparkSettings();
    for (const sSpark& s : mSparks)
    {
        if (!s.mAlive || s.mTrailCount < 2)
            continue;
        const int32_t c = s.mTrailCount;
        for (int32_t j = 0; j + 1 < c; ++j)
        {
            uint8_t* bytes = AppendElement();
            if (!bytes)
                return;
            const bool last = j + 2 == c;
            for (int32_t e = 0; e < 2; ++e)
            {
                const int32_t point = j + e;
                const Vector3& p = s.mTrail[(s.mTrailStart + point) % sSpark::kTrail];
                const float f = float(point) / float(c);
                float colour[3];
                for (int i = 0; i < 3; ++i)
                    colour[i] =
                        last ? 1.5f : settings.mEndColour[i] + f * (settings.mStartColour[i] - settings.mEndColour[i]);
                const float v[9] = {p.x, p.y, p.z, 1.0f, colour[0], colour[1], colour[2], f * s.mAlpha, 1.0f};
                std::memcpy(bytes + size_t(e) * kStride, v, sizeof(v));
            }
        }
    }
}

void cParticleSpark::Clear()
{
    ZeroRingCounts();
    std::fill(mSparks.begin(), mSparks.end(), sSpark{});
    mFree = cParticleFreePolicy_LastFreed(kSparks);
    mLive = 0;
}
