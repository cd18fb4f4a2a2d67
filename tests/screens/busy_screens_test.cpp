// The screens that wait: timed notices that act once they have been seen, and the screens that hold the
// menus until the loaders are idle.
#include "screens/framework/busy_screens.h"

#include "frontend/loading/loading_spinner.h"
#include "game/flow/game_flags.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <gtest/gtest.h>

namespace
{

struct sWorld
{
    int64_t mNowMs = 0;
    int32_t mActions = 0;
    int32_t mActionArgument = 0;
    int32_t mRefreshes = 0;
    int32_t mProfileSaves = 0;
    int32_t mBackgrounds = 0;
    int32_t mFadeRequests = 0;
    float mFade = 0.0f;
    bool mSoakTest = false;
    bool mBikeLoaderBusy = false;
    bool mRiderLoaderBusy = false;
    int32_t mReports = 0;
    int32_t mLastResult = 0;
};
sWorld gWorld;

void Reported(sScreenData&, int32_t result)
{
    ++gWorld.mReports;
    gWorld.mLastResult = result;
}

class BusyScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFlags = GameFlags;
        GameFlags = kGameFlagFrontEnd;
        gWorld = {};
        sBusyScreenHooks hooks;
        hooks.mNowMs = [] { return gWorld.mNowMs; };
        hooks.mRefreshReplayList = [] { ++gWorld.mRefreshes; };
        hooks.mSaveChangedProfiles = [] { ++gWorld.mProfileSaves; };
        hooks.mShowBackgroundScreen = [] { ++gWorld.mBackgrounds; };
        hooks.mRequestFade = [] { ++gWorld.mFadeRequests; };
        hooks.mFadeValue = [] { return gWorld.mFade; };
        hooks.mSoakTestRunning = [] { return gWorld.mSoakTest; };
        hooks.mBikeLoaderBusy = [] { return gWorld.mBikeLoaderBusy; };
        hooks.mRiderLoaderBusy = [] { return gWorld.mRiderLoaderBusy; };
        SetBusyScreenHooks(hooks);
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(ScreenContext::kFrontEnd);
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetBusyScreenHooks({});
        SetFrontEndFade(1.0f);
        GameFlags = mSavedFlags;
    }
    /// One frame: input and transitions, then the drawing.
    static void Frame()
    {
        UpdateScreens();
        DrawScreens();
    }

    uint32_t mSavedFlags = 0;
};

TEST_F(BusyScreens, TheSaveWarningActsOnceAfterFiveFullyShownFramesAndClosesThreeSecondsLater)
{
    ShowSaveWarning(
        AlertText("Saving profile %s"), [](int32_t argument) { ++gWorld.mActions, gWorld.mActionArgument = argument; },
        7);
    SaveWarningScreen* screen = SharedSaveWarningScreen();
    ASSERT_NE(screen, nullptr);
    int32_t shownFrames = 0;
    for (int i = 0; i < 200 && gWorld.mActions == 0; ++i)
    {
        if (LayerPosition(ScreenLayer::kPopup) == 0.0f)
            ++shownFrames;
        Frame();
    }
    EXPECT_EQ(gWorld.mActions, 1);
    EXPECT_EQ(gWorld.mActionArgument, 7);
    EXPECT_GE(shownFrames, SaveWarningScreen::kShownFramesBeforeAction);
    gWorld.mNowMs += SaveWarningScreen::kCloseAfterMs;
    Frame();
    EXPECT_TRUE(IsScreenShown(screen)); // not more than three seconds yet
    gWorld.mNowMs += 1;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(IsScreenShown(screen));
    EXPECT_EQ(gWorld.mActions, 1);
}

TEST_F(BusyScreens, ASaveWarningWithoutActionStillCloses)
{
    ShowSaveWarning(AlertText("Saving"), nullptr, 0);
    for (int i = 0; i < 60; ++i)
        Frame();
    gWorld.mNowMs += SaveWarningScreen::kCloseAfterMs + 1;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(IsScreenShown(SharedSaveWarningScreen()));
}

TEST_F(BusyScreens, TheReplayListIsRefreshedOnceBehindASecondsMessage)
{
    ShowUpdateEntries(AlertText("Looking for replays"));
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(gWorld.mRefreshes, 1);
    EXPECT_TRUE(IsScreenShown(SharedUpdateEntriesScreen()));
    gWorld.mNowMs += UpdateEntriesScreen::kCloseAfterMs + 1;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(IsScreenShown(SharedUpdateEntriesScreen()));
    EXPECT_EQ(gWorld.mRefreshes, 1);
}

TEST_F(BusyScreens, GoingAwayWaitsForTheLoadersThenForTheFadeAndPutsTheMenusBack)
{
    sGoAwayData data;
    data.mFadeOut = true;
    gWorld.mBikeLoaderBusy = true;
    ShowScreen(SharedGoAwayScreen(), &Reported, data, -1, ScreenLayer::kOwn, false, false);
    EXPECT_EQ(gWorld.mProfileSaves, 1);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(gWorld.mReports, 0);
    EXPECT_FLOAT_EQ(FrontEndFade(), 0.0f); // the menus have faded out meanwhile
    gWorld.mBikeLoaderBusy = false;
    gWorld.mRiderLoaderBusy = true;
    Frame();
    EXPECT_EQ(gWorld.mFadeRequests, 0);
    gWorld.mRiderLoaderBusy = false;
    gWorld.mFade = 0.5f;
    Frame();
    EXPECT_GE(gWorld.mFadeRequests, 1);
    EXPECT_EQ(gWorld.mReports, 0);
    gWorld.mFade = 1.0f;
    Frame();
    EXPECT_EQ(gWorld.mReports, 1);
    EXPECT_EQ(gWorld.mLastResult, ScreenResult::kCloseReport);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FLOAT_EQ(FrontEndFade(), 1.0f);
    EXPECT_EQ(gWorld.mBackgrounds, 1);
}

TEST_F(BusyScreens, ASoakTestGoesAwayAtOnceAndWithoutFadeTheLoadersAreEnough)
{
    struct sCase
    {
        bool mSoak;
        bool mBusy;
        bool mKeepBackgroundAway;
    };
    for (const sCase c : {sCase{true, true, true}, sCase{false, false, false}})
    {
        gWorld.mReports = 0, gWorld.mBackgrounds = 0, gWorld.mFadeRequests = 0;
        gWorld.mSoakTest = c.mSoak, gWorld.mBikeLoaderBusy = c.mBusy;
        sGoAwayData data;
        data.mKeepBackgroundAway = c.mKeepBackgroundAway;
        ShowScreen(SharedGoAwayScreen(), &Reported, data, -1, ScreenLayer::kOwn, false, true);
        Frame();
        Frame();
        EXPECT_EQ(gWorld.mReports, 1) << c.mSoak;
        EXPECT_EQ(gWorld.mFadeRequests, 0) << c.mSoak;
        EXPECT_EQ(gWorld.mBackgrounds, c.mKeepBackgroundAway ? 0 : 1) << c.mSoak;
    }
}

TEST_F(BusyScreens, TheBusyScreenShowsTheIndicatorUntilTheBikeLoaderIsIdle)
{
    gWorld.mBikeLoaderBusy = true;
    ShowScreen(SharedGoBusyScreen(), &Reported, -1, ScreenLayer::kOwn, false, false);
    EXPECT_TRUE(LoadingSpinner.IsShowing());
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_EQ(gWorld.mReports, 0);
    gWorld.mBikeLoaderBusy = false;
    Frame();
    EXPECT_EQ(gWorld.mReports, 1);
    EXPECT_FALSE(LoadingSpinner.IsShowing());
    EXPECT_FALSE(IsScreenShown(SharedGoBusyScreen()));
}

} // namespace
