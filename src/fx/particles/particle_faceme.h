#pragma once
// Face-me particles: quads that the vertex shader turns towards the camera, drifting with their velocity
// under a scaled gravity, growing, turning slowly and fading out. Smoke, dust and gravel puffs; the rain's
// splashes are written as quads lying flat instead.
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_pool.h"

#include "core/maths/vector3.h"

#include <array>
#include <vector>

struct sFacemeParticle
{
    float mPosition[4] = {};
    float mVelocity[4] = {};  ///< Metres per second
    float mDirection[4] = {}; ///< Unit direction of the emission offset
    float mColour[3] = {};
    float mDrawnColour[3] = {};
    int32_t mAlive = 0;
    float mAlpha = 0.0f;
    float mGravityScale = 0.0f; ///< Multiplies -9.81
    float mCorners[4][3] = {};  ///< Unit vectors for the vertex shader, fixed at emission
    float mBaseAlpha = 0.0f;
    float mLife = 0.0f;        ///< Seconds left; -1 means one more update
    float mFadeOutTime = 0.0f; ///< Seconds over which alpha falls to 0 at the end of life
    float mSize = 0.0f;        ///< Half-size of the quad
    float mBirthSize = 0.0f;
    float mGrowth = 0.0f; ///< Size change per second
    float mDepthKey = 0.0f;
    float mRotation = 0.0f; ///< Radians
    uint32_t mFlags = 0;
};

/// Particle flags.
enum eFacemeFlags : uint32_t
{
    kFacemeGrows = 0x2,
    kFacemeFades = 0x4,
    kFacemeFlat =
        0x8, ///< Lies flat on the ground, turned by its rotation about the vertical, instead of facing the camera
};

/// Where the depth sort looks from: the first camera of the previous drawn frame.
struct sFacemeCamera
{
    Vector3 mPosition;
    float mViewAngle = 1.0f; ///< Radians
};

class cParticleFaceme : public cParticle
{
public:
    static constexpr int32_t kStride = 60;
    static constexpr int32_t kBins = 3000;
    static constexpr int32_t kBinSize = 40;
    static constexpr float kBinWidth = 100.0f / 3000.0f;
    static constexpr float kFadeOutTime = 4.0f;

    explicit cParticleFaceme(int32_t capacity);

    /// Emits count particles around the position, each offset by spread in a random direction.
    void EmitBurst(int32_t count, float spread, const float position[4], const float velocity[4], float size,
                   float alpha, float life, const float colour[4], float gravityScale, float growth, uint32_t flags);
    /// One particle; false when the slot allocator gives none.
    bool Emit(const float position[4], const float velocity[4], const float direction[4], float size, float alpha,
              float life, const float colour[3], float gravityScale, float growth, uint32_t flags, float fadeOut);
    /// Moves, ages, sorts and fills.
    void Update(float dt, const sFacemeCamera& camera);

    void Flip() override { FlipBuffers(); }
    void Fill() override;
    void Clear() override;

    void SetSorted() { mSorted = true; }
    bool Sorted() const { return mSorted; }
    int32_t AliveCount() const;
    const sFacemeParticle& Particle(int32_t slot) const { return mParticles[size_t(slot)]; }

private:
    bool IsAlive(int32_t slot) const { return (mAliveMask[size_t(slot) / 32] >> (slot % 32)) & 1u; }
    void WriteParticle(const sFacemeParticle& p, uint8_t* bytes) const;
    /// Lays the binned particles out far to near: bins from the last down, each in slot order.
    void OrderBins();

    std::vector<sFacemeParticle> mParticles;
    std::vector<uint32_t> mAliveMask; ///< Bit j of word i: particle 32i + j
    cParticleFreePolicy_Oldest mFree;
    // The depth sort is a counting sort over the bins: the update bins each particle (at most kBinSize a
    // bin, in slot order), and the order follows from the counts, without touching a bin's storage.
    std::vector<int32_t> mBinCounts;   ///< Per bin; after the ordering, where the bin's next particle goes
    std::vector<int32_t> mBinnedSlots; ///< Slots binned by the last update, ascending
    std::vector<uint16_t> mBinnedBins; ///< The bin of each of them
    std::vector<int32_t> mDrawOrder;   ///< Slots far to near
    int32_t mBinned = 0;
    bool mSorted = false;
};
