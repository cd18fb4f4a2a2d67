#include "fx/particles/particle_cube.h"

#include "fx/particles/particle_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kGravity = -9.81f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kSpinRange = 12.0f; ///< Radians per second either way

// The corners of a unit cube in the order of one strip that covers its six faces.
constexpr float kStrip[cParticleCube::kVertices][3] = {
    {-1, 1, 1}, {1, 1, 1},   {-1, -1, 1}, {1, -1, 1},   {1, -1, -1}, {1, 1, 1},   {1, 1, -1},
    {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
};

Vector3 Rotated(const Vector3& angles, const Vector3& v)
{
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    const Vector3 a(v.x, cx * v.y - sx * v.z, sx * v.y + cx * v.z);
    const Vector3 b(cy * a.x + sy * a.z, a.y, -sy * a.x + cy * a.z);
    return Vector3(cz * b.x - sz * b.y, sz * b.x + cz * b.y, b.z);
}
} // namespace

cParticleCube::cParticleCube(int32_t capacity) : cParticle(4, capacity, true, true), mPieces(size_t(Capacity())) {}

bool cParticleCube::Emit(const Vector3& position, const Vector3& velocity)
{
    if (!mFree)
        return false;
    const int32_t slot = mFree->Allocate();
    if (slot < 0 || slot >= Capacity())
        return false;
    cRandom& random = ParticleRandom();
    sParticleCubePiece& p = mPieces[size_t(slot)];
    p.mAlive = 1;
    p.mPosition = position;
    p.mVelocity = velocity;
    p.mLife = kLife + random.NextFloat(kLifeRandom);
    p.mSize = kSize;
    const float ax = random.NextFloat(kTwoPi), ay = random.NextFloat(kTwoPi), az = random.NextFloat(kTwoPi);
    p.mAngles = Vector3(ax, ay, az);
    const float sx = random.NextFloat(2.0f * kSpinRange), sy = random.NextFloat(2.0f * kSpinRange);
    const float sz = random.NextFloat(2.0f * kSpinRange);
    p.mSpin = Vector3(sx - kSpinRange, sy - kSpinRange, sz - kSpinRange);
    return true;
}

void cParticleCube::Update(float dt)
{
    for (int32_t slot = 0; slot < Capacity(); ++slot)
    {
        sParticleCubePiece& p = mPieces[size_t(slot)];
        if (!p.mAlive)
            continue;
        p.mVelocity.y += dt * kGravity;
        p.mPosition += p.mVelocity * dt;
        p.mAngles += p.mSpin * dt;
        p.mLife -= dt;
        if (p.mLife < 0.0f)
        {
            p.mAlive = 0;
            if (mFree)
                mFree->Free(slot);
        }
    }
}

void cParticleCube::Flip()
{
    // The slots come with the buffers; the first fill finds none alive.
    if (FlipOnceBound(kStride, kVertices))
        mFree = std::make_unique<cParticleFreePolicy_Oldest>(Capacity(), true);
}

void cParticleCube::Fill()
{
    for (const sParticleCubePiece& p : mPieces)
    {
        if (!p.mAlive)
            continue;
        uint8_t* bytes = AppendElement(eIndexPattern::Strips);
        if (!bytes)
            return;
        const float alpha = std::min(p.mLife, 1.0f);
        for (int32_t k = 0; k < kVertices; ++k)
        {
            const Vector3 corner(kStrip[k][0], kStrip[k][1], kStrip[k][2]);
            const Vector3 at = p.mPosition + Rotated(p.mAngles, corner * p.mSize);
            const Vector3 normal = Rotated(p.mAngles, corner * 0.57735027f);
            const float v[13] = {
                at.x, at.y, at.z, normal.x, normal.y, normal.z, corner.x * 0.5f + 0.5f, corner.y * 0.5f + 0.5f,
                1.0f, 1.0f, 1.0f, 1.0f,     alpha};
            std::memcpy(bytes + size_t(k) * kStride, v, sizeof(v));
        }
    }
}

void cParticleCube::Clear()
{
    ZeroRingCounts();
    std::fill(mPieces.begin(), mPieces.end(), sParticleCubePiece{});
}

int32_t cParticleCube::AliveCount() const
{
    return int32_t(std::count_if(mPieces.begin(), mPieces.end(), [](const sParticleCubePiece& p) { return p.mAlive; }));
}
