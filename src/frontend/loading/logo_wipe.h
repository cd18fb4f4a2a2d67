#pragma once
// Logo wipes: a short swipe laid over a view to hide a cut, such as a crashed bike being put back. A wipe
// runs for its normal length in race steps, whether or not a clip plays over it, so that it always ends;
// the race's crash reset waits on the wipes of the views that follow the bike.
// The clip drawn over a running wipe is in wipe_clip.h.

#include "race/race_bike.h"

#include <cstdint>

struct LogoWipe
{
    bool active = false;
    int32_t frameCount = 0; ///< Race steps since the wipe started
    float alpha = 0.0f;
    int32_t inViewRect = 0;
};

/// Starts a wipe that is not running.
void StartLogoWipe(LogoWipe& wipe);
/// The length of a wipe in race steps: 0.5 / "overlays/logowipe/speed", at least 1.
int32_t LogoWipeTicks();
/// One race step of a wipe of `length` steps: a running wipe ends once it has run its length (at once for
/// a length of 0 or less) or when fast playback begins.
void StepLogoWipe(LogoWipe& wipe, int32_t length, bool fastPlayback);

inline constexpr int kMaxWipeViews = 4;

/// The wipes of the race's views and the whole screen's, as the crash reset sees them.
class cRaceWipes : public ICrashResetViews
{
public:
    /// Starts the wipe of every view that follows the bike, unless a running wipe has already run
    /// kResetWipeLead steps; true when a view that follows the bike has a running wipe, or none follows it.
    bool CoverReset(const cRaceBike& bike) override;
    /// One race step of every wipe. A race frame before the last one seen (a new race or a restart) ends
    /// them all.
    void Step(int32_t raceFrame, int32_t length, bool fastPlayback);
    void Clear();
    /// Steps the wipes have run, counted on while the race frame stands (a cut scene), so that a wipe's
    /// fade-out goes on over a scene.
    int32_t Steps() const { return mSteps; }

    LogoWipe& View(int i) { return mViews[i]; }
    LogoWipe& Global() { return mGlobal; }
    bool AnyViewWipeRunning() const;

    /// The bike each view follows; the race's cameras by default.
    using ViewTargetFn = const cRaceBike* (*)(int view);
    void SetViewTargets(int viewCount, ViewTargetFn target);

private:
    LogoWipe mViews[kMaxWipeViews];
    LogoWipe mGlobal;
    int32_t mLastFrame = INT32_MIN;
    int32_t mSteps = 0;
    int mViewCount = -1; ///< -1: the race's cameras
    ViewTargetFn mTarget = nullptr;
};

/// The race's wipes.
cRaceWipes& RaceWipes();
/// One race step of the race's wipes, before the bikes' update.
void StepRaceWipes();
