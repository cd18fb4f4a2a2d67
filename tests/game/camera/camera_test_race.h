#pragma once
// A race of a few bikes on a straight track for the camera tests, with the camera settings at their
// defaults.
#include "game/camera/camera_nodes.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "physics/track_tree.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

inline constexpr int kNodes = 400;

/// A straight track along +z, one node per metre.
inline TrackSpline Straight()
{
    std::vector<sSplinePoint> points(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        sSplinePoint& p = points[static_cast<size_t>(i)];
        p.mPosition = {0.0f, 0.0f, static_cast<float>(i)};
        p.mSecondPoint = p.mPosition;
        p.mForward = {0.0f, 0.0f, 1.0f};
        p.mSide = {1.0f, 0.0f, 0.0f};
        p.mUp = {0.0f, 1.0f, 0.0f};
        p.mLeftExtent = -5.0f;
        p.mRightExtent = 5.0f;
    }
    TrackSpline spline;
    spline.SetPoints(points);
    return spline;
}

inline bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline float Distance(const Vector3& a, const Vector3& b)
{
    return Vector3Length(a - b);
}

/// A race of a few bikes on the straight, with the camera settings back at their defaults.
class RaceCameras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCameraTuning.mGeneral.mNumCameras.SetClamped(1);
        gCameraTuning.mAutoSwitch.mCamera.Set(false);
        gCameraTuning.mAutoSwitch.mBike.Set(false);
        gCameraTuning.mBike.mRandomSwitch.Set(false);
        gCameraTuning.mBike.mSwitchTime.SetClamped(120);
        RenderCheats()[eCheat::Toon].Set(false);
        RenderCheats()[eCheat::Sketch].Set(false);
        CameraNodes().Clear();
        mRules.mTrackLength = mSpline.Length();
    }
    void TearDown() override
    {
        ReleaseRaceCameras();
        CameraNodes().Clear();
        for (int slot = 0; slot < 4; ++slot)
        {
            CompetitorBlock(slot).mType.Set(int(eBikeType::Ai));
            CompetitorBlock(slot).mPlayerNumber.SetClamped(-1);
        }
    }

    cRaceBike& AddBike(eBikeType type = eBikeType::Ai, int player = -1)
    {
        const int slot = mBikes.Count();
        PlayerGameData& data = CompetitorBlock(slot);
        data.mType.Set(int(type));
        data.mPlayerNumber.SetClamped(player);
        auto bike = std::make_unique<cRaceBike>(slot, data, nullptr, mSpline);
        bike->SetRules(mRules);
        cRaceBike& added = *bike;
        mBikes.Add(std::move(bike));
        Place(added, {0.0f, 0.0f, 20.0f + 3.0f * static_cast<float>(slot)});
        return added;
    }
    /// Puts the bike at a point, riding along +z at a speed in units per step.
    void Place(cRaceBike& bike, const Vector3& position, const Vector3& velocity = {})
    {
        sBikePose& pose = bike.mPose;
        pose.mPreviousPosition = position - velocity;
        pose.mPosition = position;
        pose.mVelocity = velocity;
        pose.mDisplacement = velocity;
        bike.mTracker.Update(position);
        if (bike.mRider)
        {
            bike.mRider->mPosition = position + Vector3(0.0f, 0.8f, 0.0f);
            bike.mRider->mBodyPoint = bike.mRider->mPosition;
            bike.mRider->mSmoothBodyPoint = bike.mRider->mPosition;
        }
    }
    sCameraRaceLinks Links()
    {
        sCameraRaceLinks links;
        links.mBikes = &mBikes;
        links.mSpline = &mSpline;
        links.mCollision = mCollision.get();
        links.mTrackFarDistance = 1500.0f;
        return links;
    }
    void Step(bool paused = false)
    {
        mStep.mRaceFrame = mFrame++;
        UpdateRaceCameras(paused, mStep);
    }

    TrackSpline mSpline = Straight();
    sRaceRules mRules;
    RaceBikeList mBikes;
    std::unique_ptr<cCollSkinKDTree> mCollision;
    sCameraStep mStep;
    int32_t mFrame = 200;
};
