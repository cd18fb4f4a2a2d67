#pragma once
// Sparks and their glows. The spark pool holds hot points that fall, bounce on the track and draw their
// recent path as line segments; the spark-glow pool draws two crossed ribbons along each path, the glow pool
// a soft halo where a spark starts. Nothing in a race starts sparks yet, so the three pools stay empty.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_params.h"
#include "fx/particles/particle_pool.h"
#include "fx/particles/particle_strip.h"

#include "core/maths/vector3.h"

#include <vector>

/// The end of a ribbon: where the next connecting segment starts.
struct sRibbonEnd
{
    bool mValid = false;
    Vector3 mPosition;
    sStripQuad mLast;
};

struct sRibbonSegment : sStripQuad
{
    int32_t mAlive = 0;
    float mVStart = 0.0f, mVEnd = 0.0f;
    float mLife = 0.0f, mDuration = 0.0f, mAlpha = 0.0f;
    float mFrontColour[3] = {}, mBackColour[3] = {};
    float mFrontAlpha = 0.0f, mBackAlpha = 0.0f;
    bool mConnect = false;
    const SparkGlowParams* mSettings = nullptr;
};

class cParticleSparkGlow : public cParticle
{
public:
    static constexpr int32_t kStride = 36;
    explicit cParticleSparkGlow(int32_t capacity);

    /// As a skid-mark segment, with the settings' width, spacing, colours and life; the ribbon end follows.
    bool AddSegment(const Vector3& position, const Vector3& normal, const Vector3& side, bool connect,
                    sRibbonEnd& ribbon, const SparkGlowParams& settings);
    void Update(float dt);
    void Flip() override { FlipBuffers(); }
    void Fill() override;
    void Clear() override;

private:
    std::vector<sRibbonSegment> mSegments;
    cParticleFreePolicy_Oldest mFree;
    float mRibbonV = 0.3f;
};

struct sGlow
{
    int32_t mAlive = 0;
    Vector3 mPosition, mVelocity;
    float mColour[3] = {};
    float mAlpha = 0.0f, mGravityScale = 0.0f, mLife = 0.0f, mSize = 0.0f;
};

class cParticleGlow : public cParticle
{
public:
    static constexpr int32_t kStride = 44;
    explicit cParticleGlow(int32_t capacity);

    bool Emit(const Vector3& position, const Vector3& velocity, float size, float alpha, float life,
              const float colour[3], float gravityScale);
    void Update(float dt);
    void Flip() override { FlipBuffers(); }
    void Fill() override;
    void Clear() override;

private:
    std::vector<sGlow> mGlows;
    cParticleFreePolicy_Oldest mFree;
};

struct sSpark
{
    static constexpr int32_t kTrail = 16;
    int32_t mAlive = 0;
    Vector3 mPosition, mPrevious, mVelocity;
    float mAlpha = 1.0f, mBounciness = 0.0f, mGravityFactor = 0.0f, mLife = 0.0f;
    int32_t mBounces = 0;
    float mTrailTimer = 0.0f;
    int32_t mTrailCount = 0, mTrailStart = 0;
    Vector3 mTrail[kTrail];
    sRibbonEnd mRibbons[2];
};

/// Sparks are drawn as a line list: two vertices a segment and no index buffer.
class cParticleSpark : public cParticle
{
public:
    static constexpr int32_t kStride = 36;
    static constexpr int32_t kSparks = 100;

    cParticleSpark(cParticleSparkGlow* ribbons, cParticleGlow* glows);

    /// One spark; false when no slot is free.
    bool Emit(const Vector3& position, const Vector3& velocity, float life);
    void Update(float dt, const Vector3& camera);
    void Flip() override { FlipBuffers(); }
    void Fill() override;
    void Clear() override;
    int32_t LiveCount() const { return mLive; }

private:
    std::vector<sSpark> mSparks;
    cParticleFreePolicy_LastFreed mFree;
    cParticleSparkGlow* mRibbons;
    cParticleGlow* mGlows;
    int32_t mLive = 0;
    Vector3 mCamera;
};
