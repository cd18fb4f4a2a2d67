#include "fx/particles/particle_skidmark.h"

#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

cParticleSkidmark::cParticleSkidmark(int32_t capacity)
    : cParticle(2, capacity, true, true), mFree(Capacity(), true), mSegments(size_t(Capacity()))
{
    CreateBuffers(kStride, kQuadVertices, kQuadIndices, false);
}

bool cParticleSkidmark::AddSegment(const SkidSegmentInput& input)
{
    const Vector3& p = input.mPosition;
    const bool connecting = input.mConnect && mLast;
    Vector3 last, lastLeft, lastRight;
    if (connecting)
    {
        // The last segment's slot may be taken by the new one: keep what the new one starts from.
        last = mLast->mPosition;
        lastLeft = mLast->mFrontLeft;
        lastRight = mLast->mFrontRight;
        if (std::sqrt((p - last).LengthSq()) < kMinSpacing)
            return false;
    }
    const int32_t slot = mFree.Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sSkidSegment& s = mSegments[size_t(slot)];
    s = sSkidSegment{};
    s.mPosition = p;
    Vector3 side = input.mSide;
    if (connecting)
    {
        s.mBackLeft = lastLeft;
        s.mBackRight = lastRight;
        Vector3 t = p - last;
        const float length = std::sqrt(t.LengthSq());
        t = length > 0.0f ? t * (1.0f / length) : Vector3(0.0f, 0.0f, 1.0f);
        Vector3 across;
        Vector3Cross(across, t, input.mNormal);
        side = -across;
    }
    else
    {
        s.mBackLeft = p + side * kHalfWidth;
        s.mBackRight = p - side * kHalfWidth;
    }
    s.mFrontLeft = p + side * kHalfWidth;
    s.mFrontRight = p - side * kHalfWidth;
    s.mAlive = 1;
    s.mIntensity = 0.8f + ParticleRandom().NextFloat(0.2f);
    s.mVStart = mStripV;
    s.mVEnd = std::clamp(mStripV + kVPerSegment, 0.0f, 1.0f);
    mStripV += kVPerSegment;
    while (mStripV >= 1.0f)
        mStripV -= 1.0f;
    while (mStripV < 0.0f)
        mStripV += 1.0f;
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
        const Vector3* corners[4] = {&s.mFrontLeft, &s.mFrontRight, &s.mBackRight, &s.mBackLeft};
        const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float v[4] = {s.mVStart, s.mVStart, s.mVEnd, s.mVEnd};
        for (int k = 0; k < 4; ++k)
        {
            const float vertex[9] = {corners[k]->x, corners[k]->y, corners[k]->z, u[k],        v[k],
                                     s.mColour[0],  s.mColour[1],  s.mColour[2],  s.mIntensity};
            std::memcpy(bytes + size_t(k) * kStride, vertex, sizeof(vertex));
        }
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
