#include "camera_test_race.h"

#include "game/camera/camera_nodes.h"
#include "game/camera/camera_tuning.h"
#include "game/flow/cheats.h"
#include "physics/track_tree.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{

TEST_F(RaceCameras, ViewsFollowThePlayersInPlayerOrderThenTheBikesByIndex)
{
    AddBike();
    cRaceBike& second = AddBike(eBikeType::Human, 1);
    cRaceBike& first = AddBike(eBikeType::Human, 0);
    AddBike();
    gCameraTuning.mGeneral.mNumCameras.SetClamped(3);
    ASSERT_TRUE(CreateRaceCameras(Links()));
    ASSERT_EQ(RaceCameraCount(), 3);
    EXPECT_EQ(&RaceCamera(0).Target(), &first);
    EXPECT_EQ(&RaceCamera(1).Target(), &second);
    EXPECT_EQ(&RaceCamera(2).Target(), &mBikes.Bike(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RaceCamera(i).ViewIndex(), i);
}

TEST_F(RaceCameras, EveryViewHasABikeThatExists)
{
    EXPECT_FALSE(CreateRaceCameras(Links()));
    EXPECT_EQ(RaceCameraCount(), 0);

    AddBike();
    AddBike();
    gCameraTuning.mGeneral.mNumCameras.SetClamped(4);
    ASSERT_TRUE(CreateRaceCameras(Links()));
    EXPECT_EQ(RaceCameraCount(), 2);

    gCameraTuning.mGeneral.mNumCameras.SetClamped(0);
    ASSERT_TRUE(CreateRaceCameras(Links()));
    ASSERT_EQ(RaceCameraCount(), 1);
    EXPECT_EQ(&RaceCamera(0).Target(), &mBikes.Bike(0));
}

TEST_F(RaceCameras, ChaseCameraAtStandstillSitsBehindAndAboveTheBike)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Step();
    const Vector3 p = bike.mPose.mPosition;
    EXPECT_NEAR(Distance(camera.Position(), p + Vector3(0.0f, 1.25f, -3.5f)), 0.0f, 1e-4f);
    const Vector3 toTarget = Vector3(p.x, p.y + 1.1f, p.z) - camera.Position();
    EXPECT_NEAR(Vector3Dot(camera.Direction(), toTarget) / Vector3Length(toTarget), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.Fov(), 1.15f);
    EXPECT_FLOAT_EQ(camera.Zoom(), 1.0f);
    // A standing bike gives a cut no motion to measure; the next update measures the bike's.
    EXPECT_EQ(camera.PositionDelta(), Vector3());
    Place(bike, p + Vector3(0.0f, 0.0f, 0.5f), {0.0f, 0.0f, 0.5f});
    Step();
    EXPECT_GT(camera.PositionDelta().z, 0.0f);
}

TEST_F(RaceCameras, ChaseCameraFollowsATurningBikeSmoothlyWithoutPassingThroughIt)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    // Round a circle of 60 m at 0.8 units per step, then brake to a stop.
    const float radius = 60.0f;
    float angle = 0.0f;
    float speed = 0.8f;
    Vector3 previous;
    for (int step = 0; step < 900; ++step)
    {
        if (step > 600)
            speed = std::max(speed - 0.01f, 0.0f);
        angle += speed / radius;
        const Vector3 position{radius * std::cos(angle) - radius, 0.0f, radius * std::sin(angle)};
        const Vector3 forward{-std::sin(angle), 0.0f, std::cos(angle)};
        bike.mPose.mForward = bike.mPose.mPhysicsForward = forward;
        Place(bike, position, forward * speed);
        Step();
        ASSERT_TRUE(Finite(camera.Position()));
        const Vector3 toBike = position - camera.Position();
        const float distance = Vector3Length(toBike);
        EXPECT_GT(distance, 2.0f) << "step " << step;
        EXPECT_LT(distance, 10.0f) << "step " << step;
        EXPECT_GT(Vector3Dot(toBike * (1.0f / distance), forward), 0.5f) << "behind the bike at step " << step;
        EXPECT_GT(Vector3Dot(camera.Direction(), toBike * (1.0f / distance)), 0.9f) << "step " << step;
        if (step > 0)
        {
            EXPECT_LT(Distance(camera.Position(), previous), speed + 0.3f) << "jump at step " << step;
        }
        previous = camera.Position();
    }
}

TEST_F(RaceCameras, PausedOrInactiveTargetHoldsTheFrameUnlessACutIsDue)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    Step();
    const Vector3 held = camera.Position();
    Place(bike, bike.mPose.mPosition + Vector3(0.0f, 0.0f, 5.0f));
    Step(true);
    EXPECT_EQ(camera.Position(), held);
    bike.mView.mInactive = true;
    Step();
    EXPECT_EQ(camera.Position(), held);
    camera.SetMode(eCameraMode::Chase2);
    Step(true);
    EXPECT_NE(camera.Position(), held);
    EXPECT_EQ(camera.Mode(), eCameraMode::Chase2);
}

TEST_F(RaceCameras, CameraButtonCyclesThePlayersModes)
{
    AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    const std::pair<eCameraMode, eCameraMode> cycle[] = {
        {eCameraMode::Chase1, eCameraMode::Chase2},       {eCameraMode::Chase2, eCameraMode::Chase3},
        {eCameraMode::Chase3, eCameraMode::Cockpit1},     {eCameraMode::Cockpit1, eCameraMode::Cockpit2},
        {eCameraMode::Cockpit2, eCameraMode::FrontWheel}, {eCameraMode::FrontWheel, eCameraMode::Chase1},
        {eCameraMode::TvCam, eCameraMode::Chase1},
    };
    for (const auto& [from, to] : cycle)
    {
        camera.SetMode(from);
        camera.RequestNextMode();
        Step();
        EXPECT_EQ(camera.Mode(), to) << "from " << int(from);
    }
    RenderCheats()[eCheat::Toon].Set(true);
    camera.SetMode(eCameraMode::Helicopter);
    EXPECT_EQ(camera.Mode(), eCameraMode::TrackCam);
}

TEST_F(RaceCameras, SplitOrientationChangeCutsBothViews)
{
    cRaceBike& a = AddBike();
    cRaceBike& b = AddBike();
    gCameraTuning.mGeneral.mNumCameras.SetClamped(2);
    ASSERT_TRUE(CreateRaceCameras(Links()));
    Step();
    // The bikes jump ahead twice; only the jump with the orientation change is a cut, which puts the
    // cameras straight back behind their bikes instead of trailing after them.
    for (const bool change : {false, true})
    {
        if (change)
            mStep.mSplitSideBySide = !mStep.mSplitSideBySide;
        for (cRaceBike* bike : {&a, &b})
            Place(*bike, bike->mPose.mPosition + Vector3(0.0f, 0.0f, 20.0f));
        Step();
        for (int c = 0; c < 2; ++c)
        {
            const cRaceCamera& camera = RaceCamera(c);
            EXPECT_EQ(camera.SplitSideBySide(), mStep.mSplitSideBySide);
            const float off =
                Distance(camera.Position(), camera.Target().mPose.mPosition + Vector3(0.0f, 1.25f, -3.5f));
            if (change)
                EXPECT_LT(off, 1e-4f) << "camera " << c;
            else
                EXPECT_GT(off, 5.0f) << "camera " << c;
        }
    }
}

TEST_F(RaceCameras, ViewsShareTheScreenForOneToFourPlayers)
{
    struct sRect
    {
        float x, y, w, h;
    };
    struct sLayout
    {
        int mViews;
        bool mSideBySide;
        std::vector<sRect> mRects;
        float mFirstAspect;
    };
    const sLayout layouts[] = {
        {1, true, {{0, 0, 1, 1}}, 0.75f},
        {2, true, {{0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}}, 1.5f},
        {2, false, {{0, 0, 1, 0.5f}, {0, 0.5f, 1, 0.5f}}, 0.375f},
        {3, true, {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}}, 0.75f},
        {4, true, {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}}, 0.75f},
    };
    for (int i = 0; i < 4; ++i)
        AddBike();
    for (const sLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.mViews);
        gCameraTuning.mGeneral.mNumCameras.SetClamped(layout.mViews);
        ASSERT_TRUE(CreateRaceCameras(Links()));
        mStep.mSplitSideBySide = layout.mSideBySide;
        Step();
        for (int v = 0; v < layout.mViews; ++v)
        {
            cRaceCamera& camera = RaceCamera(v);
            camera.UpdateShakeAndClip();
            camera.UpdateViewport();
            const sRect& r = layout.mRects[static_cast<size_t>(v)];
            EXPECT_FLOAT_EQ(camera.ViewportX(), r.x) << "view " << v;
            EXPECT_FLOAT_EQ(camera.ViewportY(), r.y) << "view " << v;
            EXPECT_FLOAT_EQ(camera.ViewportW(), r.w) << "view " << v;
            EXPECT_FLOAT_EQ(camera.ViewportH(), r.h) << "view " << v;
        }
        EXPECT_FLOAT_EQ(RaceCamera(0).Aspect(), layout.mFirstAspect);
        // Three or four views draw less far.
        EXPECT_FLOAT_EQ(RaceCamera(0).FarClip(), layout.mViews >= 3 ? 1160.0f : 1500.0f);
    }
}

TEST_F(RaceCameras, ProjectionValuesFollowTheDisplayAndTheZoom)
{
    AddBike();
    sCameraRaceLinks links = Links();
    links.mWideDisplay = true;
    ASSERT_TRUE(CreateRaceCameras(links));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Step();
    camera.UpdateShakeAndClip();
    camera.UpdateViewport();
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(camera.NearClip(), 0.3f);

    // The manager takes the angle across the width and the aspect as width / height.
    const Pigmo2::sViewCameraState state = camera.ViewState();
    EXPECT_FLOAT_EQ(state.mFieldOfView, 1.15f);
    EXPECT_NEAR(state.mAspect, 1.0f / 0.5625f, 1e-5f);
    EXPECT_EQ(state.mMode, int32_t(eCameraMode::Chase1));
    EXPECT_FLOAT_EQ(state.mNear, 0.3f);
}

TEST_F(RaceCameras, TracksideModesWithoutNodesRideWithTheChaseCamera)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Step();
    const Vector3 chase = camera.Position();
    for (eCameraMode mode : {eCameraMode::TrackCam, eCameraMode::TvCam, eCameraMode::RandomShot})
    {
        camera.SetMode(mode);
        Step();
        EXPECT_EQ(camera.Position(), chase) << int(mode);
        EXPECT_EQ(&camera.Target(), &bike);
    }
}

TEST_F(RaceCameras, DirectorDoesNotCutBetweenShotsOfOneKind)
{
    using enum eCameraMode;
    struct sCase
    {
        eCameraMode mCandidate, mCurrent;
        bool mDifferent;
    };
    const sCase cases[] = {
        {Helicopter, TvCam, true}, {TvCam, Helicopter, true},    {TrackCam, TvCam, false},
        {TvCam, TvCam, false},     {Mounted3, Mounted2, false},  {FrontWheel, Mounted1, false},
        {Chase1, Mounted2, false}, {RearView, RearWheel, false}, {Mounted1, Chase1, true},
        {Crash, Chase1, true},     {Mounted4, Mounted5, false},  {RearView, Chase2, true},
        {TvCam, Mounted1, true},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(IsDifferentShot(c.mCandidate, c.mCurrent), c.mDifferent)
            << int(c.mCandidate) << " from " << int(c.mCurrent);
}

/// A trackside node beside the straight at z, covering from startZ.
sTrackCamNode Node(const TrackSpline& spline, float z, float startZ, uint32_t flags = kTrackCamAimAtBike)
{
    sTrackCamNode node;
    node.mPosition = {8.0f, 4.0f, z};
    node.mDirection = {-1.0f, 0.0f, 0.0f};
    node.mStart = {0.0f, 0.0f, startZ};
    node.mFlags = flags;
    node.mFov = 0.8f;
    node.mAimDistance = 8.0f;
    TrackSplineTracker tracker(spline);
    tracker.Update({0.0f, 0.0f, z});
    node.mAimSegment = tracker.LapPosition();
    tracker.Update(node.mStart);
    node.mStartSegment = tracker.LapPosition();
    return node;
}

TEST_F(RaceCameras, DirectorOpensOnTheFirstTracksideNode)
{
    for (std::vector<sTrackCamNode>* list : {&CameraNodes().mTrack, &CameraNodes().mTv})
        for (float z : {10.0f, 60.0f, 110.0f})
            list->push_back(Node(mSpline, z, z - 10.0f));
    for (std::vector<sTrackCamNode>* list : {&CameraNodes().mTrack, &CameraNodes().mTv})
        for (size_t i = 0; i < list->size(); ++i)
            (*list)[i].mEndSegment = (*list)[(i + 1) % list->size()].mStartSegment;
    cRaceBike& bike = AddBike();
    Place(bike, {0.0f, 0.0f, 75.0f});
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::TvCam);
    gCameraTuning.mAutoSwitch.mCamera.Set(true);
    mFrame = 10;
    Step();
    EXPECT_EQ(camera.Mode(), eCameraMode::TrackCam);
    EXPECT_EQ(camera.TrackNodeIndex(), 0);
    EXPECT_TRUE(Finite(camera.Position()));

    // Later, the tv camera stands at the node the bike has passed and looks at the bike.
    gCameraTuning.mAutoSwitch.mCamera.Set(false);
    mFrame = 500;
    camera.SetMode(eCameraMode::TvCam);
    Step();
    EXPECT_EQ(camera.TvNodeIndex(), 1);
    EXPECT_EQ(camera.Position(), CameraNodes().mTv[1].mPosition);
    const Vector3 toBike = bike.mPose.mPosition - camera.Position();
    EXPECT_GT(Vector3Dot(camera.Direction(), toBike) / Vector3Length(toBike), 0.95f);
}

TEST_F(RaceCameras, RailBlendBetweenNodesAimedAtOneSegmentIsComplete)
{
    CameraNodes().mTv.push_back(Node(mSpline, 50.0f, 40.0f, kTrackCamAimAtBike | kTrackCamRail));
    sTrackCamNode next = Node(mSpline, 50.0f, 60.0f);
    next.mPosition = {-8.0f, 6.0f, 50.0f};
    CameraNodes().mTv.push_back(next);
    CameraNodes().mTv[0].mEndSegment = 300;
    CameraNodes().mTv[1].mEndSegment = 300;
    cRaceBike& bike = AddBike();
    Place(bike, {0.0f, 0.0f, 52.0f});
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::TvCam);
    Step();
    ASSERT_EQ(camera.TvNodeIndex(), 0);
    EXPECT_EQ(camera.Position(), next.mPosition);
    EXPECT_TRUE(std::isfinite(camera.Fov()));
}

TEST_F(RaceCameras, HelicopterFliesItsPathAfterTheBikeAndLandsWhereThePathForbidsIt)
{
    for (int i = 0; i < 8; ++i)
    {
        sHeliCamNode node;
        node.mPosition = {25.0f, 30.0f, 40.0f * static_cast<float>(i)};
        node.mDirection = {-1.0f, 0.0f, 0.0f};
        node.mAngle = 0.3f;
        node.mDistance = 25.0f;
        TrackSplineTracker tracker(mSpline);
        tracker.Update({0.0f, 0.0f, 40.0f * static_cast<float>(i)});
        node.mAimSegment = tracker.LapPosition();
        node.mFlags = i == 6 ? sHeliCamNode::kNoHelicopter : 0;
        CameraNodes().mHeli.push_back(node);
    }
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Helicopter);
    const float speed = 0.5f;
    for (float z = 20.0f; z < 200.0f; z += speed)
    {
        Place(bike, {0.0f, 0.0f, z}, {0.0f, 0.0f, speed});
        Step();
        ASSERT_TRUE(Finite(camera.Position())) << z;
        const Vector3 toBike = bike.mPose.mPosition - camera.Position();
        EXPECT_GT(camera.Position().y, 20.0f) << "the helicopter stays in the air at z " << z;
        EXPECT_GT(Vector3Dot(camera.Direction(), toBike) / Vector3Length(toBike), 0.95f) << z;
        EXPECT_GT(camera.Fov(), 0.0f);
        EXPECT_LT(camera.Fov(), 3.0f);
    }
    // From node 6 on the path has no helicopter: once the tracked point, which lags behind the bike while
    // it gathers speed, gets there, the view comes from the bike's sixth mounted camera.
    for (float z = 200.0f; z < 275.0f; z += speed)
    {
        Place(bike, {0.0f, 0.0f, z}, {0.0f, 0.0f, speed});
        Step();
    }
    EXPECT_EQ(camera.Mode(), eCameraMode::Helicopter);
    EXPECT_LT(Distance(camera.Position(), bike.mPose.mPosition), 5.0f);
}

TEST_F(RaceCameras, TargetSwitchSkipsCrashedBikesAndGivesUpWhenAllAreDown)
{
    cRaceBike& target = AddBike();
    cRaceBike& other = AddBike();
    cRaceBike& third = AddBike();
    mBikes.UpdateProgress(1);
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Step();
    gCameraTuning.mAutoSwitch.mCamera.Set(true);
    gCameraTuning.mAutoSwitch.mBike.Set(true);
    // The target's crash makes the director cut, which tries the target switch: every bike is down.
    for (cRaceBike* bike : {&target, &other, &third})
        bike->mCrash.mCrashTicks = 1;
    Step();
    EXPECT_TRUE(camera.Mode() == eCameraMode::Helicopter || camera.Mode() == eCameraMode::TrackCam);
    EXPECT_EQ(&camera.Target(), &target);

    // Next crash: one bike still rides, and the camera moves to it.
    for (cRaceBike* bike : {&target, &other, &third})
        bike->mCrash.mCrashTicks = 0;
    Step();
    target.mCrash.mCrashTicks = 1;
    third.mCrash.mCrashTicks = 1;
    Step();
    EXPECT_EQ(&camera.Target(), &other);
}

TEST_F(RaceCameras, BikeCamerasRotateEvenWithASwitchTimeOfZero)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Mounted1);
    gCameraTuning.mBike.mRandomSwitch.Set(true);
    gCameraTuning.mBike.mSwitchTime.SetClamped(0);
    std::set<int> modes;
    for (int step = 0; step < 20; ++step)
    {
        Place(bike, bike.mPose.mPosition + Vector3(0.0f, 0.0f, 0.5f), {0.0f, 0.0f, 0.5f});
        Step();
        modes.insert(int(camera.Mode()));
        ASSERT_TRUE(Finite(camera.Position()));
    }
    EXPECT_GT(modes.size(), 1u);
    for (int mode : modes)
        EXPECT_TRUE(mode == int(eCameraMode::Crash) ||
                    (mode >= int(eCameraMode::Mounted1) && mode <= int(eCameraMode::Mounted6)))
            << mode;
}

TEST_F(RaceCameras, RandomShotChangesOnlyEveryTenSeconds)
{
    for (int i = 0; i < 40; ++i)
        CameraNodes().mShot.push_back({{float(i), 10.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 1.0f});
    AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    mFrame = 0;
    camera.SetMode(eCameraMode::RandomShot);
    Step();
    std::vector<int32_t> changes;
    Vector3 shot = camera.Position();
    while (mFrame <= 1300)
    {
        Step(true); // the shot moves on even while the race is held
        if (camera.Position() != shot)
            changes.push_back(mFrame - 1);
        shot = camera.Position();
    }
    for (int32_t frame : changes)
        EXPECT_TRUE(frame == 600 || frame == 1200) << frame;
    EXPECT_FALSE(changes.empty());
}

TEST_F(RaceCameras, GridSpinStartsBehindTheRider)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    StartGridCameras();
    cRaceCamera& camera = RaceCamera(0);
    mStep.mRacePhase = 6;
    Step();
    EXPECT_EQ(camera.Mode(), eCameraMode::Grid);
    const Vector3 body = bike.mRider->mBodyPoint;
    EXPECT_NEAR(Distance(camera.Position(), body), 1.6f, 1e-4f);
    EXPECT_LT(camera.Position().z - body.z, -1.59f);
    EXPECT_FLOAT_EQ(camera.Fov(), 1.4f);
}

TEST_F(RaceCameras, UmbrellaShotsStayAboveTheGroundFromStartToEnd)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    sStartCameraTuning& start = gCameraTuning.mStart;
    const float increment = start.mUmbrellaGirlsIncrement.Value();
    start.mUmbrellaGirlsIncrement.SetClamped(0.05f);
    for (int shot = 0; shot < 8; ++shot)
    {
        StartGridCameras();
        mStep.mRacePhase = 5;
        Step();
        // The shot drawn on entering the phase is replaced; the progress runs on from 0.
        start.mBrollyWhich.SetClamped(shot);
        for (int step = 0; step <= 20; ++step)
        {
            Step();
            EXPECT_GT(camera.Position().y - bike.mPose.mPosition.y, 0.3f) << "shot " << shot << " step " << step;
        }
        mStep.mRacePhase = 4;
        Step();
    }
    start.mUmbrellaGirlsIncrement.SetClamped(increment);
}

TEST_F(RaceCameras, CrashCameraStaysWithinReachOfTheRider)
{
    cRaceBike& bike = AddBike();
    Place(bike, {0.0f, 0.0f, 50.0f});
    // The bike slid 30 units off the track: the track point is too far away to watch from.
    bike.mPose.mPosition = {30.0f, 0.0f, 50.0f};
    bike.mRider->mPosition = bike.mPose.mPosition;
    bike.mCrash.mCrashTicks = 40;
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Crash);
    Step();
    EXPECT_NEAR(Distance(camera.Position(), bike.mRider->mPosition), 10.0f, 0.5f);
    for (int step = 0; step < 200; ++step)
    {
        ++bike.mCrash.mCrashTicks;
        Step();
        ASSERT_TRUE(Finite(camera.Position()));
        ASSERT_TRUE(Finite(camera.Direction()));
    }
}

bool CutSceneFrame(Matrix44& view, float& fov)
{
    static int calls = 0;
    view = Matrix44();
    view[3] = {1.0f, 2.0f, 3.0f, 1.0f};
    if (calls++ % 2 == 1)
        view[2] = {0.0f, 0.0f, 0.0f, 0.0f}; // a broken frame
    fov = 3.0f;
    return true;
}

TEST_F(RaceCameras, CutSceneCameraCopiesTheSceneAndBrokenFramesAreRepaired)
{
    AddBike();
    sCameraRaceLinks links = Links();
    links.mCutSceneCamera = CutSceneFrame;
    ASSERT_TRUE(CreateRaceCameras(links));
    StartCutSceneCameras();
    cRaceCamera& camera = RaceCamera(0);
    Step(); // a cut: two passes, the second with the broken frame
    EXPECT_EQ(camera.Mode(), eCameraMode::CutScene);
    EXPECT_EQ(camera.Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera.Direction(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(camera.Up(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(camera.Fov(), 1.15f);
}

/// A flat ground at height 0 and a wall across the straight at z = wallZ, facing +z.
std::unique_ptr<cCollSkinKDTree> GroundAndWall(float wallZ)
{
    const auto make = [](Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, sCollTriangle& out) {
        ASSERT_TRUE(MakeCollTriangle(a, b, c, 0, out));
        if (Vector3Dot(out.mPlane.mNormal, outward) < 0.0f)
        {
            ASSERT_TRUE(MakeCollTriangle(a, c, b, 0, out));
        }
    };
    auto triangles = std::make_unique<sCollTriangle[]>(4);
    make({-50, 0, -50}, {50, 0, -50}, {50, 0, 150}, {0, 1, 0}, triangles[0]);
    make({-50, 0, -50}, {50, 0, 150}, {-50, 0, 150}, {0, 1, 0}, triangles[1]);
    make({-50, -5, wallZ}, {50, -5, wallZ}, {50, 20, wallZ}, {0, 0, 1}, triangles[2]);
    make({-50, -5, wallZ}, {50, 20, wallZ}, {-50, 20, wallZ}, {0, 0, 1}, triangles[3]);
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(triangles), 4, 2);
    return tree;
}

TEST_F(RaceCameras, FollowingCamerasStayOutOfWallsAndGround)
{
    mCollision = GroundAndWall(18.0f);
    cRaceBike& bike = AddBike(); // at z = 20, two units in front of the wall
    Place(bike, {0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Step();
    EXPECT_GT(camera.Position().z, 18.0f) << "the chase camera would stand 3.5 behind, beyond the wall";
    EXPECT_GE(camera.Position().y, 0.25f);

    gCameraTuning.mRear.mPosWorldUp.SetClamped(0.0f);
    gCameraTuning.mRear.mPosUp.SetClamped(-1.0f);
    camera.SetMode(eCameraMode::RearView);
    Step();
    EXPECT_GE(camera.Position().y, 0.25f) << "the rear camera would be a unit under the ground";
    gCameraTuning.mRear.mPosWorldUp.SetClamped(2.0f);
    gCameraTuning.mRear.mPosUp.SetClamped(0.0f);
}

} // namespace
