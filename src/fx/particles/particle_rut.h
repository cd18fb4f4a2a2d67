#pragma once
// Ruts: wide grooves a wheel cuts into soft ground, laid as strips of segments in the manner of the skid
// marks. A pool of its own, which no race fills; like the cubes it makes its buffers and slot allocator on
// the first Flip after a model is bound.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_pool.h"
#include "fx/particles/particle_strip.h"

#include "core/maths/vector3.h"

#include <memory>
#include <vector>

struct sRutSegment : sStripQuad
{
    int32_t mAlive = 0;
    Vector3 mPosition;
    Vector3 mNormal;
    float mColour[4] = {};
    float mVStart = 0.0f, mVEnd = 0.0f;
};

class cParticleRut : public cParticle
{
public:
    static constexpr int32_t kStride = 88;      ///< Position, normal, side, u, v, colour (4) and the groove's frame
    static constexpr float kHalfWidth = 0.2f;   ///< Metres
    static constexpr float kMinSpacing = 0.15f; ///< Metres between connected segments
    static constexpr float kVPerSegment = 0.04f;

    explicit cParticleRut(int32_t capacity);

    /// As a skid-mark segment; false when none was written (too close, or the pool has no slots yet).
    bool AddSegment(const Vector3& position, const Vector3& normal, const Vector3& side, bool connect,
                    const float colour[4]);
    void Flip() override;
    void Fill() override;
    void Clear() override;

    const sRutSegment* LastSegment() const { return mLast; }
    int32_t AliveCount() const;

private:
    std::vector<sRutSegment> mSegments;
    std::unique_ptr<cParticleFreePolicy_Oldest> mFree;
    sRutSegment* mLast = nullptr;
    float mStripV = 0.0f;
};
