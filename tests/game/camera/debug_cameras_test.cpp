#include "game/camera/debug_cameras.h"

#include "camera_test_race.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class DebugCameras : public RaceCameras
{
protected:
    void SetUp() override
    {
        RaceCameras::SetUp();
        gMousetrap = sMousetrapSettings();
        MousetrapState() = cMousetrapState();
        sDebugCameraTuning& debug = gCameraTuning.mDebug;
        debug.mDist.SetClamped(3.0f);
        debug.mRotate2.SetClamped(3.14159f);
        debug.mAngle.SetClamped(-0.5f);
        debug.mOffset.SetFromText("0 0 0");
        debug.mLock.Set(false);
    }
    void TearDown() override
    {
        gMousetrap = sMousetrapSettings();
        MousetrapState() = cMousetrapState();
        gOrbitGrab.mGrabFrames.Set(false);
        gOrbitGrab.mPreviewFrames.Set(false);
        RaceCameras::TearDown();
    }
    /// One frame: the mousetrap is read, then the cameras step.
    void Frame()
    {
        MousetrapState().Update(0.02f);
        Step();
    }
};

TEST_F(DebugCameras, MousetrapMeasuresTheMouseOnlyWhileSomethingIsHeld)
{
    cMousetrapState& mouse = MousetrapState();
    gMousetrap.mMouseX = 100;
    gMousetrap.mMouseY = 100;
    mouse.Update(0.02f);
    EXPECT_FLOAT_EQ(mouse.mVelocityX, 0.0f);
    gMousetrap.mMouseButton = cMousetrapState::kTurnButton;
    mouse.Update(0.02f); // the first held frame has nothing to compare with
    gMousetrap.mMouseX = 110;
    gMousetrap.mMouseY = 96;
    mouse.Update(0.02f);
    EXPECT_FLOAT_EQ(mouse.mVelocityX, 500.0f);
    EXPECT_FLOAT_EQ(mouse.mVelocityY, -200.0f);
    gMousetrap.mMouseButton = 0;
    mouse.Update(0.02f);
    EXPECT_FALSE(mouse.MouseMoving());
}

TEST_F(DebugCameras, FreeCameraHoldsWithoutInputAndFliesOnTheKeys)
{
    AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::Chase1);
    Frame();
    camera.SetMode(eCameraMode::DebugFree);
    Frame();
    const Vector3 start = camera.Position();
    const Vector3 direction = camera.Direction();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(camera.Position(), start);
    EXPECT_FLOAT_EQ(camera.Fov(), 1.15f);

    // Key a flies forward by 1 + "camera/camLinSpeedScaleFactor" a step, even while the race is paused.
    gMousetrap.mKeyA = true;
    MousetrapState().Update(0.02f);
    Step(true);
    EXPECT_NEAR(Distance(camera.Position(), start + direction * 0.111f), 0.0f, 1e-4f);

    // Turning with the mouse keeps the frame upright and orthonormal.
    gMousetrap.mKeyA = false;
    gMousetrap.mMouseButton = cMousetrapState::kTurnButton;
    for (int frame = 0; frame < 30; ++frame)
    {
        gMousetrap.mMouseX += 200;
        Frame();
    }
    EXPECT_NEAR(Vector3Dot(camera.Direction(), camera.Up()), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3Length(camera.Up()), 1.0f, 1e-4f);
    EXPECT_GT(camera.Up().y, 0.9f);
    EXPECT_GT(Vector3Length(camera.Direction() - direction), 0.1f);
}

TEST_F(DebugCameras, OrbitLooksDownFromBehindAndItsGrabTurnsRoundTheBikeAndEndsWhereItStarted)
{
    cRaceBike& bike = AddBike();
    ASSERT_TRUE(CreateRaceCameras(Links()));
    cRaceCamera& camera = RaceCamera(0);
    camera.SetMode(eCameraMode::DebugOrbit);
    Frame();
    EXPECT_NEAR(Distance(camera.Position(), bike.mPose.mPosition), 3.0f, 1e-4f);
    const Vector3 toBike = bike.mPose.mPosition - camera.Position();
    EXPECT_NEAR(Vector3Dot(camera.Direction(), toBike * (1.0f / 3.0f)), 1.0f, 1e-5f);
    // Angle -0.5 at distance 3: 3 sin 0.5 above the bike, 3 cos 0.5 behind it.
    EXPECT_NEAR(camera.Position().y - bike.mPose.mPosition.y, 1.4383f, 1e-3f);
    EXPECT_NEAR(camera.Position().z - bike.mPose.mPosition.z, -2.6327f, 1e-3f);
    EXPECT_GT(camera.Up().y, 0.8f);

    FloatTweakVariable& rotate = gCameraTuning.mDebug.mRotate2;
    const float start = rotate.Value();
    gOrbitGrab.mGrabFrames.Set(true);
    const int32_t sequence = gOrbitGrab.mSequence;
    for (int frame = 1; frame <= 36; ++frame)
    {
        const float before = rotate.Value();
        Frame();
        if (frame < 36)
        {
            float turned = rotate.Value() - before;
            if (turned < -3.14159f)
                turned += 6.2831853f;
            EXPECT_NEAR(turned, 10.0f * 0.017453292f, 1e-4f) << "frame " << frame;
        }
    }
    EXPECT_FLOAT_EQ(rotate.Value(), start);
    EXPECT_FALSE(gOrbitGrab.mGrabFrames.Value());
    EXPECT_EQ(gOrbitGrab.mSequence, sequence + 1);
}

} // namespace
