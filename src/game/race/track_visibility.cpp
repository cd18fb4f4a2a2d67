#include "game/race/track_visibility.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include "race/drawn/track_visibility_map.h"
#include "race/race_bike.h"
#include "tweak/tweak.h"

#include <cmath>

namespace
{

struct sCullingSettings
{
    /// The maps are used where asked for; the track's load then turns the cull on where they load.
    BoolTweakVariable mEnableCulling{false, "renderer/culling/Enable_Culling"};
    BoolTweakVariable mEnableVisMap{true, "renderer/culling/Enable_Vis_Map"};
    BoolTweakVariable mCalcScreenExtents{false, "renderer/culling/CalcScreenExtents"};
    /// 0 or more replaces the record's value; -1 keeps it.
    IntTweakVariable mMaxRenderables{-1, "renderer/culling/MaxRenderables", -1, 3000};
    IntTweakVariable mMinProjectedArea{-1, "renderer/culling/Min_Projected_Area", -1, 1000};
    IntTweakVariable mMaxProjectedArea{-1, "renderer/culling/Max_Projected_Area", -1, 10000};
};
sCullingSettings gCulling;

struct sTrackMaps
{
    const cTrackVisiblilityMap* mForward = nullptr;
    const cTrackVisiblilityMap* mReverse = nullptr;
};
sTrackMaps gMaps;

/// Radians between the bike's heading and the road's beyond which the camera looks elsewhere.
constexpr float kMostHeadingError = 1.33f;

bool ModeUsesMaps(eCameraMode mode)
{
    return (mode >= eCameraMode::Chase1 && mode <= eCameraMode::Cockpit2) || mode == eCameraMode::FrontWheel;
}

bool LookupAllowed(const cRaceCamera& camera)
{
    const bool demoLap = gRaceState.mPhase == eRacePhase::DemoLap && gMaps.mForward;
    const bool racing = gGameSettings.Mode() != eGameMode::Demo && gRaceState.mPhase >= eRacePhase::Racing &&
                        !(GameFlags & (kGameFlagReplay | kGameFlagLeaving | kGameFlagCutScene));
    return (demoLap || racing) && ModeUsesMaps(camera.Mode()) && gMaps.mForward && gMaps.mReverse;
}

float Wrap01(float t)
{
    t -= std::floor(t);
    return t >= 1.0f ? 0.0f : t;
}

float HorizontalAngle(const Vector3& a, const Vector3& b)
{
    const float dot = a.x * b.x + a.z * b.z;
    const float cross = a.x * b.z - a.z * b.x;
    return std::atan2(cross, dot);
}

/// The record for the followed bike's place, or null where the camera may look anywhere.
const sTrackVisibilityRecord* RecordForCamera(const cRaceCamera& camera)
{
    const cRaceBike& bike = camera.Target();
    const TrackSpline& spline = bike.mTracker.Spline();
    if (spline.Count() == 0 || spline.Length() <= 0.0f)
        return nullptr;
    const bool reversed = bike.mDirection < 0;
    const sSplinePoint& point = spline.Point(bike.mTracker.Node());
    const Vector3 road = reversed ? -point.mForward : point.mForward;
    const bool forward = bike.mPose.mDisplacement.x * road.x + bike.mPose.mDisplacement.z * road.z > 0.0f;
    if (std::abs(HorizontalAngle(bike.mPose.mForward, road)) > kMostHeadingError || !forward ||
        bike.mProgress.mOffTrack)
        return nullptr;
    float t = float(bike.mTracker.LapPosition()) / 65536.0f;
    if (reversed)
        t = 1.0f - t;
    // A chase camera trails its bike.
    if (camera.Mode() <= eCameraMode::Chase3)
        t -= Vector3Length(camera.Position() - bike.mPose.mPosition) / spline.Length();
    t = Wrap01(t);
    return (reversed ? gMaps.mReverse : gMaps.mForward)->RecordAt(t);
}

} // namespace

bool TrackVisibilityMapsWanted()
{
    return gCulling.mEnableVisMap.Value();
}

void SetTrackVisibilityMaps(const cTrackVisiblilityMap* forward, const cTrackVisiblilityMap* reverse,
                            uint32_t renderableCount)
{
    const bool usable = forward && reverse && forward->Loaded() && reverse->Loaded() &&
                        forward->Renderables() == renderableCount && reverse->Renderables() == renderableCount;
    gMaps = usable && gCulling.mEnableVisMap.Value() ? sTrackMaps{forward, reverse} : sTrackMaps{};
    gCulling.mEnableCulling.Set(gMaps.mForward != nullptr);
}

sCullRequest LookUpTrackVisibility(const cRaceCamera& camera)
{
    sCullRequest request;
    if (LookupAllowed(camera))
        if (const sTrackVisibilityRecord* record = RecordForCamera(camera))
        {
            request.mMaxRenderables = record->mMaxRenderables;
            request.mMinProjectedArea = record->mMinProjectedArea;
            request.mMaxProjectedArea = record->mMaxProjectedArea;
            request.mRecord = record;
        }
    request.mEnable = gCulling.mEnableCulling.Value();
    if (gCulling.mMaxRenderables.Value() >= 0)
        request.mMaxRenderables = gCulling.mMaxRenderables.Value();
    if (gCulling.mCalcScreenExtents.Value())
    {
        if (gCulling.mMinProjectedArea.Value() >= 0)
            request.mMinProjectedArea = gCulling.mMinProjectedArea.Value();
        if (gCulling.mMaxProjectedArea.Value() >= 0)
            request.mMaxProjectedArea = gCulling.mMaxProjectedArea.Value();
    }
    if (!gCulling.mEnableVisMap.Value())
        request.mRecord = nullptr;
    return request;
}

Scene::cVisibilityFilter VisibilityFilterOf(const sCullRequest& request)
{
    Scene::cVisibilityFilter filter;
    filter.mApply = request.mEnable;
    // Objects have screen rectangles only while the cull measures them.
    filter.mMinimumArea = gCulling.mCalcScreenExtents.Value() ? request.mMinProjectedArea : -1;
    if (request.mRecord)
        filter.mSections = request.mRecord->mBits;
    filter.mExtra[0] = request.mMaxRenderables;
    filter.mExtra[1] = request.mMaxProjectedArea;
    return filter;
}
