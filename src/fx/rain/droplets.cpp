#include "fx/rain/droplets.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint64_t kRandomMultiplier = 6364136223846793005ull;
// A camera that moves further than this in one tick has cut to another shot.
constexpr float kCutDistanceSquared = 3.0f;
constexpr float kReversingSpeed = -0.01f;
// Droplets live a little beyond the view's edges.
constexpr float kEdgeMargin = 0.1f;
constexpr float kBigGrowth = 0.01f; ///< Life a big drop gains, and later loses, per tick
// A followed bike this far faded out brings no new drops.
constexpr uint8_t kFadedBike = 240;
constexpr float kTrackcamScale = 1.5f;

bool IsTrackside(int32_t mode)
{
    return mode == 6 || mode == 9;
}

bool IsCockpit(int32_t mode)
{
    return mode == 3 || mode == 4;
}
} // namespace

void DropletDirection(float vx, float vy, float& dirX, float& dirY)
{
    const float length = std::sqrt(vx * vx + vy * vy);
    if (length > 0.0f)
    {
        dirX = vx / length;
        dirY = vy / length;
    }
    else
    {
        // A new drop has not moved yet: it runs down the screen.
        dirX = 0.0f;
        dirY = 1.0f;
    }
}

float cDropletField::Uniform()
{
    mRandom = mRandom * kRandomMultiplier + 1;
    return float((mRandom >> 21) & 0xFFFF) / 65535.0f;
}

uint32_t cDropletField::PickView(uint32_t views)
{
    mRandom = mRandom * kRandomMultiplier + 1;
    return uint32_t(((mRandom >> 21) & 0x7FFFFFFF) % views);
}

void cDropletField::SetUp(bool active, std::span<const sDropletCamera> cameras)
{
    mActive = active;
    Clear();
    for (size_t i = 0; i < mViews.size(); ++i)
    {
        mViews[i] = sViewState{};
        if (i < cameras.size())
        {
            mViews[i].mLastMode = cameras[i].mMode;
            mViews[i].mLastPosition = cameras[i].mPosition;
        }
    }
}

void cDropletField::Clear()
{
    mDroplets.fill(sDroplet{});
}

size_t cDropletField::LiveCount() const
{
    return size_t(std::count_if(mDroplets.begin(), mDroplets.end(), [](const sDroplet& d) { return d.mView >= 0; }));
}

void cDropletField::UpdateViewStates(std::span<const sDropletCamera> cameras)
{
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        const sDropletCamera& camera = cameras[i];
        sViewState& view = mViews[i];
        view.mBlock = DropletBlockForMode(camera.mMode);
        Vector3 side(camera.mForward.z, 0.0f, -camera.mForward.x);
        side.NormaliseSafe();
        const float angle = std::asin(std::clamp(Vector3Dot(camera.mUp, side), -1.0f, 1.0f));
        view.mRollSin = -std::sin(angle);
        view.mRollCos = std::cos(angle);
        const float aspect = camera.mAspect > 0.0f ? camera.mAspect : 1.0f;
        view.mMinX = 0.5f - 0.5f / aspect;
        view.mMaxX = 0.5f + 0.5f / aspect;
        // The speed along the view: the step's length times the cosine to the forward axis.
        const Vector3 delta = camera.mPosition - view.mLastPosition;
        const float speed = Vector3Dot(camera.mForward, delta);
        view.mReversing = speed < kReversingSpeed;
        view.mSpeed = std::max(speed, 0.0f);
        view.mCut = camera.mMode != view.mLastMode || Vector3Dot(delta, delta) > kCutDistanceSquared;
        view.mLastMode = camera.mMode;
        view.mLastPosition = camera.mPosition;
    }
}

void cDropletField::MoveDroplet(sDroplet& d, const sDropletParams& b)
{
    const sViewState& view = mViews[size_t(d.mView)];
    d.mX += d.mVx;
    d.mY += d.mVy;
    const float targetX = (d.mX - 0.5f) * b.mWindage * view.mSpeed + view.mRollSin * b.mGravity;
    const float targetY = b.mGravity * view.mRollCos - b.mUpness * view.mSpeed;
    // The inertia is the share of its own velocity a drop keeps; the rest follows the pull of gravity and
    // the wind. (Weighted the other way round, the small inertias of the tuning would hold every drop
    // where it landed for the whole of its life.)
    const float keep = Uniform() * b.mInertia;
    d.mVx = (1.0f - keep) * targetX + keep * d.mVx;
    d.mVy = (1.0f - keep) * targetY + keep * d.mVy;
    if (d.mBig)
    {
        if (!d.mDraining)
        {
            d.mLife += kBigGrowth;
            if (d.mLife > b.mBigAlpha)
                d.mDraining = 1;
        }
        else
            d.mLife -= kBigGrowth;
    }
    else if (d.mDraining)
        d.mLife -= b.mFadeSpeed + b.mFadeFast * view.mSpeed;
    else if (Uniform() < b.mFadeout)
        d.mDraining = 1;
    const bool inside = d.mX >= view.mMinX - kEdgeMargin && d.mX <= view.mMaxX + kEdgeMargin && d.mY >= -kEdgeMargin &&
                        d.mY <= 1.0f + kEdgeMargin;
    if (!inside || d.mLife <= 0.0f)
        d = sDroplet{};
}

void cDropletField::TrySpawn(sDroplet& slot, std::span<const sDropletCamera> cameras, const DropletParamTable& params)
{
    const uint32_t v = PickView(uint32_t(cameras.size()));
    const sViewState& view = mViews[v];
    const sDropletCamera& camera = cameras[v];
    if (view.mBlock == eDropletBlock::None || camera.mTargetFade >= kFadedBike)
        return;
    const sDropletParams& b = params[size_t(view.mBlock)];
    const float haze = camera.mHeatHaze;
    float chance = (view.mReversing ? 0.0f : b.mFreq) + b.mSpeedFreq * view.mSpeed;
    if (view.mCut)
        chance += b.mSplatter;
    chance += b.mSpray * haze;
    chance *= std::clamp(1.0f + camera.mForward.y * b.mTiltOff, 0.0f, 1.0f);
    if (!(Uniform() < chance))
        return;
    sDroplet d;
    const float aspect = camera.mAspect > 0.0f ? camera.mAspect : 1.0f;
    const float focus = b.mSprayFocus * haze + (1.0f - haze);
    d.mX = focus * (Uniform() - 0.5f) / aspect + 0.5f;
    d.mY = focus * (Uniform() - 0.5f) + 0.5f;
    d.mSize = (Uniform() * b.mSizeRand + (1.0f - b.mSizeRand)) * b.mSize;
    if (Uniform() < b.mBigFreq * view.mSpeed + b.mSpraySize * haze)
    {
        d.mBig = 1;
        d.mLife = 0.0f;
        d.mSize *= b.mSizeBig;
    }
    else
        d.mLife = (Uniform() * b.mAlphaRand + (1.0f - b.mAlphaRand)) * b.mAlpha;
    d.mView = int32_t(v);
    slot = d;
}

void cDropletField::Update(std::span<const sDropletCamera> cameras, const DropletParamTable& params)
{
    if (!mActive || cameras.empty())
        return;
    cameras = cameras.first(std::min(cameras.size(), kMaxDropletViews));
    // While a followed bike is hidden (a reset under way) nothing moves.
    for (const sDropletCamera& camera : cameras)
        if (camera.mTargetHidden)
            return;
    UpdateViewStates(cameras);
    for (sDroplet& d : mDroplets)
    {
        if (d.mView >= int32_t(cameras.size()) || (d.mView >= 0 && mViews[size_t(d.mView)].mCut))
            d = sDroplet{};
        if (d.mView >= 0)
        {
            const eDropletBlock block = mViews[size_t(d.mView)].mBlock;
            if (block == eDropletBlock::None)
                continue;
            MoveDroplet(d, params[size_t(block)]);
        }
        if (d.mView < 0)
            TrySpawn(d, cameras, params);
    }
}

size_t cDropletField::BuildVertices(int32_t view, const sDropletCamera& camera, uint8_t fade,
                                    const DropletParamTable& params, std::span<sDropletVertex> out) const
{
    const eDropletBlock block = DropletBlockForMode(camera.mMode);
    if (!mActive || block == eDropletBlock::None || view < 0)
        return 0;
    const sDropletParams& b = params[size_t(block)];
    const float scale = IsTrackside(camera.mMode) ? kTrackcamScale : 1.0f;
    const float alpha = IsCockpit(camera.mMode) ? 1.0f : float(255 - fade) / 255.0f;
    static constexpr float kCorners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    size_t count = 0;
    for (const sDroplet& d : mDroplets)
    {
        if (d.mView != view || (count + 1) * 4 > out.size())
            continue;
        float dirX = 0.0f, dirY = 0.0f;
        DropletDirection(d.mVx, d.mVy, dirX, dirY);
        const float stretch = std::sqrt(std::sqrt(d.mVx * d.mVx + d.mVy * d.mVy)) * b.mStretch + 1.0f;
        for (size_t c = 0; c < 4; ++c)
        {
            sDropletVertex& v = out[count * 4 + c];
            v.mX = scale * (d.mX - 0.5f) + 0.5f;
            v.mY = scale * (d.mY - 0.5f) + 0.5f;
            v.mZ = 0.0f;
            v.mCornerU = kCorners[c][0];
            v.mCornerV = kCorners[c][1];
            v.mSize = scale * d.mSize;
            v.mStretch = stretch;
            v.mDirX = dirX;
            v.mDirY = dirY;
            v.mAlpha = alpha * d.mLife;
        }
        ++count;
    }
    return count;
}
