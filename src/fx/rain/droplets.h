#pragma once
// Drops of water running over the screen in the rain, as if on a lens. Up to 256 live in screen space,
// each in one view; every race tick they are spawned, pushed by the camera's motion, roll and fade, and
// every frame each view draws its own. The field reads only what its caller hands it about the views'
// cameras, and draws its random numbers from a generator of its own, so it never touches the race.
#include "fx/rain/droplet_tweaks.h"

#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr size_t kMaxDroplets = 256;
inline constexpr size_t kMaxDropletViews = 4;

struct sDroplet
{
    float mX = 0.0f, mY = 0.0f;   ///< View units, 0..1 from the top left
    float mVx = 0.0f, mVy = 0.0f; ///< View units per tick
    float mSize = 0.0f;
    float mLife = 0.0f; ///< The drop's alpha
    uint8_t mDraining = 0;
    uint8_t mBig = 0;   ///< A big drop, growing in slowly
    int32_t mView = -1; ///< -1: a free slot
};
static_assert(sizeof(sDroplet) == 32);

/// What a tick of the droplets reads of one view's camera.
struct sDropletCamera
{
    int32_t mMode = 0; ///< The race camera's mode (eCameraMode's numbers)
    Vector3 mPosition;
    Vector3 mForward{0.0f, 0.0f, 1.0f}; ///< Unit
    Vector3 mUp{0.0f, 1.0f, 0.0f};      ///< Unit
    float mAspect = 1.0f;               ///< The view camera's aspect value (width over height)
    float mHeatHaze = 0.0f;             ///< 0..1, how closely the camera follows other bikes
    bool mTargetHidden = false;         ///< The followed bike is hidden: no droplet moves this tick
    uint8_t mTargetFade = 0;            ///< The followed bike's fade, 0..255
};

/// One vertex of a drawn droplet; four a droplet.
struct sDropletVertex
{
    float mX, mY, mZ;         ///< The droplet's place, view units
    float mCornerU, mCornerV; ///< The unit square's corner minus 0.5
    float mSize;              ///< View units
    float mStretch;           ///< Length along the direction, in sizes
    float mDirX, mDirY;       ///< Unit
    float mAlpha;
};
static_assert(sizeof(sDropletVertex) == 40);

class cDropletField
{
public:
    /// Race set-up: active only when asked for (droplets drawn, the race in rain). Every slot is freed and
    /// each view's camera mode and position become the previous ones.
    void SetUp(bool active, std::span<const sDropletCamera> cameras);
    /// Frees every droplet; the views' previous cameras stay.
    void Clear();
    /// One race tick with the views' cameras (at most kMaxDropletViews are read).
    void Update(std::span<const sDropletCamera> cameras, const DropletParamTable& params);
    /// The vertices of the droplets of a view: 4 a droplet, at most kMaxDroplets droplets. fade is the
    /// view's fade byte. Returns the number of droplets written.
    size_t BuildVertices(int32_t view, const sDropletCamera& camera, uint8_t fade, const DropletParamTable& params,
                         std::span<sDropletVertex> out) const;

    bool Active() const { return mActive; }
    const std::array<sDroplet, kMaxDroplets>& Droplets() const { return mDroplets; }
    size_t LiveCount() const;
    /// Seeds the generator (the set-up keeps the last seed).
    void Seed(uint64_t seed) { mRandom = seed; }

private:
    struct sViewState
    {
        eDropletBlock mBlock = eDropletBlock::None;
        float mSpeed = 0.0f; ///< Forward speed of the camera, >= 0
        bool mReversing = false;
        float mRollSin = 0.0f; ///< -sin of the roll
        float mRollCos = 1.0f;
        float mMinX = 0.0f, mMaxX = 1.0f;
        bool mCut = false;
        int32_t mLastMode = 0;
        Vector3 mLastPosition;
    };

    float Uniform();
    uint32_t PickView(uint32_t views);
    void UpdateViewStates(std::span<const sDropletCamera> cameras);
    void MoveDroplet(sDroplet& droplet, const sDropletParams& block);
    void TrySpawn(sDroplet& slot, std::span<const sDropletCamera> cameras, const DropletParamTable& params);

    bool mActive = false;
    uint64_t mRandom = 1;
    std::array<sDroplet, kMaxDroplets> mDroplets{};
    std::array<sViewState, kMaxDropletViews> mViews{};
};

/// The direction a droplet is drawn along: its velocity made unit length, straight down when it has none.
void DropletDirection(float vx, float vy, float& dirX, float& dirY);
