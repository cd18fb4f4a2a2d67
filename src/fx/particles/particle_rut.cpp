#include "fx/particles/particle_rut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

cParticleRut::cParticleRut(int32_t capacity) : cParticle(2, capacity, true, true), mSegments(size_t(Capacity())) {}

bool cParticleRut::AddSegment(const Vector3& position, const Vector3& normal, const Vector3& side, bool connect,
                              const float colour[4])
{
    if (!mFree)
        return false;
    const bool connecting = connect && mLast;
    const sStripQuad last = connecting ? static_cast<const sStripQuad&>(*mLast) : sStripQuad{};
    const Vector3 lastPosition = connecting ? mLast->mPosition : Vector3();
    if (connecting && std::sqrt((position - lastPosition).LengthSq()) < kMinSpacing)
        return false;
    const int32_t slot = mFree->Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    sRutSegment& s = mSegments[size_t(slot)];
    s = sRutSegment{};
    static_cast<sStripQuad&>(s) =
        StripSegment(position, normal, side, kHalfWidth, connecting ? &last : nullptr, lastPosition);
    s.mAlive = 1;
    s.mPosition = position;
    s.mNormal = normal;
    std::memcpy(s.mColour, colour, sizeof(s.mColour));
    s.mVStart = mStripV;
    s.mVEnd = std::clamp(mStripV + kVPerSegment, 0.0f, 1.0f);
    mStripV = WrapStripV(mStripV, kVPerSegment, 0.0f, 1.0f);
    mLast = &s;
    ++mCounter;
    return true;
}

void cParticleRut::Flip()
{
    // The slots come with the buffers; the first fill finds none alive.
    if (FlipOnceBound(kStride, kQuadVertices))
        mFree = std::make_unique<cParticleFreePolicy_Oldest>(Capacity(), true);
}

void cParticleRut::Fill()
{
    for (const sRutSegment& s : mSegments)
    {
        if (!s.mAlive)
            continue;
        uint8_t* bytes = AppendElement(eIndexPattern::Strips);
        if (!bytes)
            return;
        // Strip order: back left, back right, front left, front right.
        const Vector3* corners[4] = {&s.mBackLeft, &s.mBackRight, &s.mFrontLeft, &s.mFrontRight};
        const float us[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        const float vs[4] = {s.mVStart, s.mVStart, s.mVEnd, s.mVEnd};
        const Vector3 across = s.mBackRight - s.mBackLeft;
        for (int k = 0; k < 4; ++k)
        {
            const Vector3& p = *corners[k];
            // The groove's frame: its centre line and how far the corner lies from it, across the rut.
            const float v[22] = {p.x,          p.y,          p.z,          s.mNormal.x,   s.mNormal.y,   s.mNormal.z,
                                 across.x,     across.y,     across.z,     us[k],         vs[k],         s.mColour[0],
                                 s.mColour[1], s.mColour[2], s.mColour[3], s.mPosition.x, s.mPosition.y, s.mPosition.z,
                                 us[k] - 0.5f, kHalfWidth,   1.0f,         0.0f};
            std::memcpy(bytes + size_t(k) * kStride, v, sizeof(v));
        }
    }
}

void cParticleRut::Clear()
{
    ZeroRingCounts();
    std::fill(mSegments.begin(), mSegments.end(), sRutSegment{});
    mLast = nullptr;
}

int32_t cParticleRut::AliveCount() const
{
    return int32_t(std::count_if(mSegments.begin(), mSegments.end(), [](const sRutSegment& s) { return s.mAlive; }));
}
