#pragma once
// The tuning of the drops on the screen: one block of 22 values for each kind of camera, under
// "display/droplets/KIND/NAME", and the few switches of the droplet drawing.
#include "tweak/tweak.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

/// The kinds of camera that droplets are tuned for; None gets neither new droplets nor drawing.
enum class eDropletBlock : int32_t
{
    Normal,
    Cockpit,
    Trackcam,
    Bikecam,
    Wheelcam,
    Frontend,
    None,
};
inline constexpr size_t kDropletBlocks = 6;

/// One block's values as the simulation reads them. Rates are per tick, positions view units (0..1).
struct sDropletParams
{
    float mGravity = 0.0f;
    float mWindage = 0.0f;   ///< Sideways push out from the centre, per unit of camera speed
    float mUpness = 0.0f;    ///< Upward push per unit of camera speed
    float mInertia = 0.0f;   ///< Largest share of its velocity a drop keeps from one tick to the next
    float mFreq = 0.0f;      ///< Spawn chance of a free slot per tick
    float mSpeedFreq = 0.0f; ///< Added spawn chance per unit of camera speed
    float mSize = 0.0f;
    float mSizeRand = 0.0f;
    float mSizeBig = 0.0f; ///< Size factor of a big drop
    float mBigFreq = 0.0f;
    float mBigAlpha = 0.0f; ///< Life a big drop grows to before it drains
    float mAlpha = 0.0f;
    float mAlphaRand = 0.0f;
    float mStretch = 0.0f;
    float mTiltOff = 0.0f; ///< How fast the spawn chance falls as the camera looks down
    float mFadeout = 0.0f; ///< Chance per tick that a small drop starts draining
    float mFadeSpeed = 0.0f;
    float mFadeFast = 0.0f; ///< Added drain per unit of camera speed
    float mSplatter = 0.0f; ///< Added spawn chance on a camera cut
    float mSpray = 0.0f;    ///< Added spawn chance per unit of heat haze
    float mSprayFocus = 0.0f;
    float mSpraySize = 0.0f;
};
inline constexpr size_t kDropletParamCount = 22;
static_assert(sizeof(sDropletParams) == kDropletParamCount * sizeof(float));

using DropletParamTable = std::array<sDropletParams, kDropletBlocks>;

/// A block of tweak variables, registered in the order of sDropletParams from (default, name) pairs.
class cDropletTweakBlock
{
public:
    cDropletTweakBlock(const char* kind, const std::array<float, kDropletParamCount>& defaults);
    ~cDropletTweakBlock();
    cDropletTweakBlock(const cDropletTweakBlock&) = delete;
    cDropletTweakBlock& operator=(const cDropletTweakBlock&) = delete;

    sDropletParams Values() const;

private:
    std::array<std::string, kDropletParamCount> mPaths; ///< The variables keep a pointer to their name
    std::array<std::unique_ptr<FloatTweakVariable>, kDropletParamCount> mValues;
};

struct sDropletSwitches
{
    BoolTweakVariable mDraw{true, "display/droplets/draw"};
    BoolTweakVariable mStencil{true, "display/droplets/stencil"}; ///< Not read
    FloatTweakVariable mNormalScale{-0.1f, "display/droplets/normal scale", -5.0f, 5.0f};
    FloatTweakVariable mAlphaScale{8.0f, "display/droplets/alpha scale", 0.0f, 20.0f};
};
sDropletSwitches& DropletSwitches();

/// The current values of the six blocks, in the order of eDropletBlock.
DropletParamTable CurrentDropletParams();

/// The block of a race camera mode (the numbers of eCameraMode); -1, no view, is the front end's.
eDropletBlock DropletBlockForMode(int32_t mode);
