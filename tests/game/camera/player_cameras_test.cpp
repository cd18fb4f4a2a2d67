#include "game/camera/player_cameras.h"

#include "camera_test_race.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

namespace
{

class PlayerCameras : public RaceCameras
{
protected:
    void SetUp() override
    {
        RaceCameras::SetUp();
        mBike = &AddBike(eBikeType::Human, 0);
        AddBike();
        ASSERT_TRUE(CreateRaceCameras(Links()));
        mCamera = &RaceCamera(0);
        mCamera->SetMode(eCameraMode::Chase1);
        Step();
    }
    void TearDown() override
    {
        PlayerBlock(0).mCameraType.SetClamped(0);
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        RaceCameras::TearDown();
    }
    void Ride(sPlayerCameraInput input)
    {
        UpdatePlayerCameras(*mBike, input);
        Step();
    }

    cRaceBike* mBike = nullptr;
    cRaceCamera* mCamera = nullptr;
};

TEST_F(PlayerCameras, CameraButtonStepsOnAndRemembersThePlayersChoice)
{
    Ride({.mChangeView = true});
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Chase2);
    EXPECT_EQ(PlayerBlock(0).mCameraType.Value(), int(eCameraMode::Chase2));
    Ride({});
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Chase2);
}

TEST_F(PlayerCameras, LookingBackAndLongCrashesAreTemporaryViews)
{
    struct sCase
    {
        eCameraMode mFrom, mBack;
    };
    for (const sCase& c :
         {sCase{eCameraMode::Chase3, eCameraMode::RearView}, sCase{eCameraMode::FrontWheel, eCameraMode::RearWheel},
          sCase{eCameraMode::Cockpit1, eCameraMode::RearWheel}})
    {
        mCamera->SetMode(c.mFrom);
        Step();
        Ride({.mLookBack = true});
        Ride({.mLookBack = true});
        EXPECT_EQ(mCamera->Mode(), c.mBack) << int(c.mFrom);
        Ride({});
        EXPECT_EQ(mCamera->Mode(), c.mFrom);
    }

    mBike->mCrash.mCrashTicks = 25;
    Ride({});
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Cockpit1) << "a short crash keeps the view";
    mBike->mCrash.mCrashTicks = 26;
    Ride({.mChangeView = true});
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Crash);
    mBike->mCrash.mCrashTicks = 0;
    Ride({});
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Cockpit1);
}

TEST_F(PlayerCameras, FinishedPlayersWatchTheFinishViews)
{
    mBike->mProgress.mFinished = true;
    gGameSettings.mScoringMode.Set(int(eScoringMode::Championship));
    UpdateFinishCameras(*mBike, mBikes);
    Step();
    EXPECT_EQ(mCamera->Mode(), eCameraMode::RandomShot);
    EXPECT_GT(mCamera->BlurAmount(), 200);

    gGameSettings.mScoringMode.Set(int(eScoringMode::Tag));
    mCamera->SetMode(eCameraMode::Chase1);
    UpdateFinishCameras(*mBike, mBikes);
    Step();
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Mounted1);

    // The bike cameras then rotate on their own and are left alone.
    mCamera->SetMode(eCameraMode::Mounted4);
    Step();
    UpdateFinishCameras(*mBike, mBikes);
    Step();
    EXPECT_EQ(mCamera->Mode(), eCameraMode::Mounted4);
}

} // namespace
