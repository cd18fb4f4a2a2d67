#include "game/race/start_placement.h"

#include "game/settings/game_settings.h"

#include "core/format.h"
#include "data/game_tables.h"
#include "physics/bike/kv_bike.h"
#include "storage/files/handles.h"
#include "tweak/korvan_loader.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr float kStraightSpeed = 70.0f; // m/s on a straight
constexpr float kBendSpeed = 30.0f;     // m/s in the sharpest bend
constexpr int kFirstWindowNode = 2;     // the window of nodes ahead that sets the limit
constexpr int kLastWindowNode = 24;
constexpr float kCurvatureScale = 7.0f;
constexpr float kPitStartAhead = 3.0f; // units along the pit start point's direction

struct sRollingStartTuning
{
    FloatTweakVariable mDistance{200.0f, "rollingstart/01: Distance (meters)", 0.0f, 500.0f}; ///< Read by nothing
    FloatTweakVariable mVelocityScale{0.5f, "rollingstart/02: Desired Velocity Scaler", 0.1f, 2.0f};
    BoolTweakVariable mAiControl{false, "rollingstart/03: AI Control"};
    BoolTweakVariable mForcePitStart{false, "game/force_pit_start"};
};
sRollingStartTuning gRollingStart;

/// The two start fractions of every built-in track, "/rollingstart/starts/<key>/...".
struct sRollingStartPoints
{
    sRollingStartPoints()
    {
        for (int id = 0; id < kNoTrack; ++id)
        {
            StrFormat(mNames[id][0], sizeof(mNames[id][0]), "/rollingstart/starts/%s/01: Spline Normal", TrackKey(id));
            StrFormat(mNames[id][1], sizeof(mNames[id][1]), "/rollingstart/starts/%s/02: Spline Reversed",
                      TrackKey(id));
            mNormal[id] = std::make_unique<FloatTweakVariable>(0.0f, mNames[id][0], 0.0f, 1.0f);
            mReversed[id] = std::make_unique<FloatTweakVariable>(0.0f, mNames[id][1], 0.0f, 1.0f);
        }
    }
    char mNames[kNoTrack][2][96] = {};
    std::unique_ptr<FloatTweakVariable> mNormal[kNoTrack];
    std::unique_ptr<FloatTweakVariable> mReversed[kNoTrack];
};
sRollingStartPoints gRollingStartPoints;

// |sine of the flat turn angle| / 2 at b, between the second points a, b and c; 0 when two coincide.
float FlatCurvature(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const float ux = b.x - a.x, uz = b.z - a.z;
    const float vx = c.x - b.x, vz = c.z - b.z;
    const float lu = std::sqrt(ux * ux + uz * uz);
    const float lv = std::sqrt(vx * vx + vz * vz);
    if (lu <= 0.0f || lv <= 0.0f)
        return 0.0f;
    const float sine = std::fabs(ux * vz - uz * vx) / (lu * lv);
    return std::min(sine / 2.0f, 1.0f);
}

bool IsChampionshipCircuit(int trackId)
{
    const int first = FindTrackByIndex(0, GameType::Kv);
    const int last = FindTrackByIndex(17, GameType::Kv);
    return first != kNoTrack && last != kNoTrack && trackId >= first && trackId <= last;
}

// The bike at a place, facing along forward, upright and at rest, with its body placed there too.
void StandAt(cRaceBike& bike, const Vector3& position, const Vector3& forward)
{
    sBikePose& pose = bike.mPose;
    pose.mPosition = pose.mPreviousPosition = pose.mDisplayPosition = position;
    pose.mForward = pose.mPhysicsForward = forward;
    pose.mUp = pose.mPhysicsUp = Vector3(0.0f, 1.0f, 0.0f);
    bike.mTracker = TrackSplineTracker(bike.mTracker.Spline());
    bike.mTracker.Update(position);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ReadBack();
}

} // namespace

void LoadRollingStartParams()
{
    const char* path = "root_archive|frontend/rollingstart.params";
    if (!VesProbe(path))
        return;
    KorvanLoader loader(path);
    loader.SetMarkSave(false);
    loader.Parse();
}

eStartPlacement ChooseStartPlacement(int trackId)
{
    const sGameSettings& game = gGameSettings;
    if (!gRollingStart.mForcePitStart.Value() && !game.mPitLaneStart.Value() && !game.mRollingStart.Value())
        return eStartPlacement::Grid;
    if (!IsChampionshipCircuit(trackId) || game.IsMultiplayerMode())
        return eStartPlacement::Grid;
    switch (game.Mode())
    {
    case eGameMode::KvQualify:
    case eGameMode::Practice:
    case eGameMode::Preview:
        return game.mRollingStart.Value() ? eStartPlacement::FirstRollingOthersSpread
                                          : eStartPlacement::FirstPitOthersSpread;
    default: return eStartPlacement::AllPitLane;
    }
}

float RollingStartSpeedLimit(const TrackSpline& spline, int node)
{
    const int count = spline.Count();
    float limit = 1000.0f;
    if (count == 0)
        return limit;
    auto point = [&](int i) -> const Vector3& { return spline.Point(((i % count) + count) % count).mSecondPoint; };
    for (int k = kFirstWindowNode; k <= kLastWindowNode; ++k)
    {
        const float c = FlatCurvature(point(node + k - 1), point(node + k), point(node + k + 1));
        const float e = std::min(kCurvatureScale * c, 1.0f);
        limit = std::min(limit, kBendSpeed + (kStraightSpeed - kBendSpeed) * (1.0f - e));
    }
    return limit;
}

int RollingStartNode(const TrackSpline& spline, int trackId, bool reversed)
{
    const int count = spline.Count();
    if (count == 0 || trackId < 0 || trackId >= kNoTrack)
        return 0;
    const float s = reversed ? 1.0f - gRollingStartPoints.mReversed[trackId]->Value()
                             : gRollingStartPoints.mNormal[trackId]->Value();
    const int node = int(s * float(count));
    return ((node % count) + count) % count;
}

void PlaceRollingStart(cRace& race, cRaceBike& bike)
{
    const TrackSpline& spline = race.mTrack.Spline();
    if (spline.Count() == 0)
        return;
    const int node = RollingStartNode(spline, race.mTrackId, race.mTrack.Reversed());
    const sSplinePoint& point = spline.Point(node);
    const Vector3 forward = point.mForward * float(race.mTrack.Direction());
    StandAt(bike, point.mPosition, forward);
    const float speed = RollingStartSpeedLimit(spline, node) * gRollingStart.mVelocityScale.Value();
    // Velocities of the race bike are per step, the body's per second.
    bike.mPose.mVelocity = bike.mPose.mDisplacement = forward * (speed / 60.0f);
    if (KvBike* body = bike.mPhysicalBike.Body())
    {
        body->mVelocity = body->mPrevVelocity = forward * speed;
        body->mMomentum = forward * (body->mMass * speed);
        body->mAngularMomentum = body->mAngularVelocity = Vector3(0.0f, 0.0f, 0.0f);
    }
    PlaceForFlyingLap(bike.mProgress, race.mTrack.FromLine(bike.mTracker.LapPosition()), gRaceState.mFrame);
}

void PlacePitLaneStart(cRace& race, cRaceBike& bike)
{
    const sStartPoint& pit = race.mTrack.PitStart();
    const Vector3 position = race.mTrack.FindGroundHeight(pit.mPosition + pit.mForward * kPitStartAhead);
    StandAt(bike, position, pit.mForward);
    bike.mPose.mVelocity = bike.mPose.mDisplacement = Vector3(0.0f, 0.0f, 0.0f);
    bike.StartProgressWhereItStands(gRaceState.mFrame);
}

void PlaceBikesAtStart(cRace& race)
{
    if (race.mBikes.Count() == 0)
        return;
    switch (ChooseStartPlacement(race.mTrackId))
    {
    case eStartPlacement::Grid: break;
    case eStartPlacement::FirstRollingOthersSpread: PlaceRollingStart(race, race.mBikes.Bike(0)); break;
    case eStartPlacement::FirstPitOthersSpread: PlacePitLaneStart(race, race.mBikes.Bike(0)); break;
    case eStartPlacement::AllPitLane:
        for (int i = 0; i < race.mBikes.Count(); ++i)
            PlacePitLaneStart(race, race.mBikes.Bike(i));
        break;
    }
}

bool RollingStartAiDrives(const cRaceBike& bike)
{
    return gRollingStart.mAiControl.Value() && gGameSettings.mRollingStart.Value() && bike.mProgress.mLap < 1;
}

void PlaceFirstBikeForSession(cRace& race, cRaceBike& bike)
{
    const sGameSettings& game = gGameSettings;
    const eGameMode mode = game.Mode();
    const bool rolling = game.mRollingStart.Value();
    // The progress is reset without start targets in qualifying, with them in practice and time trial;
    // this build's progress record has no start targets, so both are the same reset.
    if ((mode == eGameMode::KvQualify || mode == eGameMode::TimeTrial) && rolling)
    {
        bike.ResetRaceProgress();
        PlaceRollingStart(race, bike);
    }
    else if (mode == eGameMode::Practice && game.mPitLaneStart.Value())
    {
        bike.ResetRaceProgress();
        PlacePitLaneStart(race, bike);
    }
}
