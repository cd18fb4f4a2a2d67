#include "frontend/loading/logo_wipe.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"

#include <algorithm>

namespace
{

cRaceWipes gRaceWipes;

} // namespace

void StartLogoWipe(LogoWipe& wipe)
{
    if (wipe.active)
        return;
    wipe.active = true;
    wipe.frameCount = 0;
    wipe.alpha = 0.0f;
}

int32_t LogoWipeTicks()
{
    return PhaseTransitionSteps();
}

void StepLogoWipe(LogoWipe& wipe, int32_t length, bool fastPlayback)
{
    if (!wipe.active)
        return;
    ++wipe.frameCount;
    if (fastPlayback || wipe.frameCount >= length)
        wipe.active = false;
}

bool cRaceWipes::AnyViewWipeRunning() const
{
    return std::any_of(std::begin(mViews), std::end(mViews), [](const LogoWipe& w) { return w.active; });
}

void cRaceWipes::SetViewTargets(int viewCount, ViewTargetFn target)
{
    mViewCount = std::clamp(viewCount, -1, kMaxWipeViews);
    mTarget = target;
}

bool cRaceWipes::CoverReset(const cRaceBike& bike)
{
    const int views = mViewCount >= 0 ? mViewCount : std::clamp(RaceCameraCount(), 0, kMaxWipeViews);
    auto follows = [&](int v) {
        const cRaceBike* target = mTarget ? mTarget(v) : &RaceCamera(v).Target();
        return target == &bike;
    };
    const bool leadRun = std::any_of(std::begin(mViews), std::begin(mViews) + views, [](const LogoWipe& w) {
        return w.active && w.frameCount >= ICrashResetViews::kResetWipeLead;
    });
    bool anyFollows = false, covered = false;
    for (int v = 0; v < views; ++v)
    {
        if (!follows(v))
            continue;
        anyFollows = true;
        if (!leadRun)
            StartLogoWipe(mViews[v]);
        covered = covered || mViews[v].active;
    }
    return covered || !anyFollows;
}

void cRaceWipes::Step(int32_t raceFrame, int32_t length, bool fastPlayback)
{
    if (raceFrame < mLastFrame)
        Clear();
    mLastFrame = raceFrame;
    ++mSteps;
    for (LogoWipe& wipe : mViews)
        StepLogoWipe(wipe, length, fastPlayback);
    StepLogoWipe(mGlobal, length, fastPlayback);
}

void cRaceWipes::Clear()
{
    for (LogoWipe& wipe : mViews)
        wipe = LogoWipe{};
    mGlobal = LogoWipe{};
    mLastFrame = INT32_MIN;
}

cRaceWipes& RaceWipes()
{
    return gRaceWipes;
}

void StepRaceWipes()
{
    // A phase change that asks for a swipe hides its cut under the whole screen's wipe.
    const sPhaseTransition& transition = gRaceState.mTransition;
    if (transition.mActive && transition.mSwipePending)
        StartLogoWipe(gRaceWipes.Global());
    gRaceWipes.Step(gRaceState.mFrame, LogoWipeTicks(), (GameFlags & kGameFlagFastForward) != 0);
}
