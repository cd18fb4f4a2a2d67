#include "fx/particles/particle_skidmark.h"

#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cmath>

cParticleSkidmark::cParticleSkidmark(int32_t capacity)
    : cParticle(2, capacity, true, true), mFree(Capacity(), true), mSegments(size_t(Capacity()))
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleSkidmark::AddSegment(const SkidSegmentInput& input)
{
    const Vector3& p = input.mPosition;
    const bool connecting = input.mConnect && mLast;
    // The last segment's slot may be the one the new segment takes: keep what the new one starts from.
    const sStripQuad last = connecting ? static_cast<const sStripQuad&>(*mLast) : sStripQuad{};
    const Vector3 lastPosition = connecting ? mLast->mPosition : Vector3();
    if (connecting && std::sqrt((p - lastPosition).LengthSq()) < kMinSpacing)
        return false;
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sSkidSegment& s = mSegments[size_t(slot)];
    s = sSkidSegment{};
    static_cast<sStripQuad&>(s) =
        StripSegment(p, input.mNormal, input.mSide, kHalfWidth, connecting ? &last : nullptr, lastPosition);
    s.mPosition = p;
    s.mAlive = 1;
    s.mIntensity = 0.8f + ParticleRandom().NextFloat(0.2f);
    s.mVStart = mStripV;
    s.mVEnd = std::clamp(mStripV + kVPerSegment, 0.0f, 1.0f);
    mStripV = WrapStripV(mStripV, kVPerSegment, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        s.mColour[i] = input.mColour[i];
    mLast = &s;
    ++mCounter;
    return true;
}

void cParticleSkidmark::Fill()
{
    for (const sSkidSegment& s : mSegments)
    {
        if (!s.mAlive)
            continue;
        uint8_t* bytes = AppendElement();
        if (!bytes)
            return;
        WriteStripQuad(bytes, s, s.mVStart, s.mVEnd, s.mColour, s.mIntensity, s.mColour, s.mIntensity);
    }
}

void cParticleSkidmark::Clear()
{
    ZeroRingCounts();
    std::fill(mSegments.begin(), mSegments.end(), sSkidSegment{});
    mLast = nullptr;
}

int32_t cParticleSkidmark::AliveCount() const
{
    return int32_t(std::count_if(mSegments.begin(), mSegments.end(), [](const sSkidSegment& s) { return s.mAlive; }));
}
