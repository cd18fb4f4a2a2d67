#pragma once
// Lightning in a storm. In rainy races on tracks whose record says so, flashes come in groups: a group
// starts on average every "display/lightning/flash_freq" milliseconds of race time with a first flash, and
// for the group's next three quarters of a second each race step brings a further flash with a chance of
// one in "display/lightning/group_freq". A flash lights up at once and its light falls by
// "display/lightning/fade" / 255 of full strength each step. A "display/lightning/force" above 0 gives
// every flash that peak out of 255 and brings storms to every track and weather; at 0 each flash's peak
// is drawn between a bright and a full flash. "display/lightning/draw" off draws none.
//
// The flashes are drawing alone: their draws come from a stream of their own, a hash of the race's seed
// and the race frame, so a replay shows the same flashes at the same frames, jumps included, and the
// simulation's draws are never touched.
#include "tweak/tweak.h"

#include <cstdint>

namespace Pigmo2
{
class cShaderRegisterDataFloat;
}

struct sLightningTweaks
{
    BoolTweakVariable mDraw{true, "display/lightning/draw"};
    IntTweakVariable mForce{0, "display/lightning/force", 0, 255}; ///< Out of 255; 0: the track and weather decide
    IntTweakVariable mGroupFreq{16, "display/lightning/group_freq", 1, 65535};    ///< One chance in this a step
    IntTweakVariable mFlashFreq{10000, "display/lightning/flash_freq", 1, 65535}; ///< Milliseconds between groups
    IntTweakVariable mFade{10, "display/lightning/fade", 1, 128};                 ///< Out of 255, a step
};
sLightningTweaks& LightningTweaks();

/// What the schedule follows, as the settings, the weather and the track have it.
struct sLightningRules
{
    bool mStorm = false;        ///< Flashes come at all
    int32_t mForce = 0;         ///< Peak out of 255; 0: drawn
    int32_t mGroupFreq = 16;    ///< One chance in this a step of a further flash in a group
    int32_t mFlashFreq = 10000; ///< Milliseconds of race time between groups, on average
    int32_t mFade = 10;         ///< Out of 255, a step
};
sLightningRules LightningRules(bool rainy, bool trackHasLightning);

/// Race steps after a group's first flash during which further flashes may follow.
inline constexpr int32_t kLightningGroupSteps = 45;

enum class eLightningFlash
{
    None,
    GroupStart, ///< A group's first flash
    FollowUp,   ///< A further flash of the group
};

/// The flashes of one race, as a function of the race frame.
class cLightningSchedule
{
public:
    explicit cLightningSchedule(uint64_t seed) : mSeed(seed) {}

    /// The flash's light at a race frame, 0 (none) to 1 (full). Frames before the start have none.
    float LightAt(int32_t frame, const sLightningRules& rules);
    /// The flash that came at the frame last asked for; none for any other frame.
    eLightningFlash FlashAt(int32_t frame) const { return frame == mFrame ? mFlash : eLightningFlash::None; }

private:
    void Step(int32_t frame, const sLightningRules& rules);
    /// A draw in [0, 1) of the stream: the same for the same frame and kind.
    double Draw(int32_t frame, uint32_t kind) const;

    uint64_t mSeed;
    int32_t mFrame = -1; ///< The last frame stepped; -1 none
    int32_t mGroupStepsLeft = 0;
    float mLight = 0.0f;
    eLightningFlash mFlash = eLightningFlash::None;
};

/// A race's lightning on screen: once a drawn frame, the flash's light moves the scene's ambient light
/// towards a bright cold white and adds that white to the sky. The HUD reads neither, so it stays as it is.
class cRaceLightning
{
public:
    cRaceLightning(uint64_t seed, bool rainy, bool trackHasLightning);
    /// Leaves the ambient light and the sky as the track has them.
    ~cRaceLightning();
    cRaceLightning(const cRaceLightning&) = delete;
    cRaceLightning& operator=(const cRaceLightning&) = delete;

    /// Before the views are drawn: the flash of that race frame. Returns its light, 0 to 1.
    float Show(int32_t raceFrame);

private:
    void Light(float light);

    cLightningSchedule mSchedule;
    bool mRainy;
    bool mTrackHasLightning;
    float mShown = 0.0f;
    Pigmo2::cShaderRegisterDataFloat* mSkyFlash = nullptr;
};
