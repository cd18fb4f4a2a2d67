#pragma once
// Skid marks: dark strips left on the ground behind a sliding tyre. Segments never move or age; a segment
// lives until its slot is taken by a newer one or the pool is cleared. Consecutive segments of a strip
// share their edge, so a strip has no gaps.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_pool.h"
#include "fx/particles/particle_strip.h"

#include "core/maths/vector3.h"

#include <vector>

/// One segment as the race effects hand it over.
struct SkidSegmentInput
{
    Vector3 mPosition; ///< The contact point
    Vector3 mNormal;   ///< The ground's up direction at the contact
    Vector3 mSide;     ///< The sideways direction used when a strip starts
    bool mConnect = false;
    float mColour[4] = {}; ///< r, g, b; a is not used
};

struct sSkidSegment : sStripQuad
{
    Vector3 mPosition;
    float mColour[3] = {};
    int32_t mAlive = 0;
    float mIntensity = 0.0f;
    float mVStart = 0.0f;
    float mVEnd = 0.0f;
};

class cParticleSkidmark : public cParticle
{
public:
    static constexpr int32_t kStride = 36;
    static constexpr float kHalfWidth = 0.045f;  ///< Metres
    static constexpr float kMinSpacing = 0.15f;  ///< Metres between connected segments
    static constexpr float kVPerSegment = 0.04f; ///< 25 segments per repeat of the texture

    explicit cParticleSkidmark(int32_t capacity);

    /// Appends a segment; false when none was written (too close to the last one, or no slot).
    bool AddSegment(const SkidSegmentInput& input);

    void Flip() override { FlipBuffers(); }
    void Fill() override;
    /// Zeroes the segments and forgets the last one, so that the next strip cannot join a zeroed record.
    void Clear() override;

    const sSkidSegment* LastSegment() const { return mLast; }
    float StripV() const { return mStripV; }
    int32_t AliveCount() const;

private:
    cParticleFreePolicy_Oldest mFree;
    std::vector<sSkidSegment> mSegments;
    sSkidSegment* mLast = nullptr;
    float mStripV = 0.0f;
};
