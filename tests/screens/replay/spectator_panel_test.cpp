// The spectator panel of a network race: its cells, the leave question, and the end of a race that has no
// racer left.
#include "screens/replay/spectator_panel.h"

#include "core/language_table.h"
#include "game/flow/game_flags.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "../race_end/test_texts.h"
#include "../screen_context_test.h"

#include <gtest/gtest.h>

namespace
{

class cSession : public ISpectatedSession
{
public:
    bool RacersLeft() const override { return mRacers; }
    bool LocalHosts() const override { return mHosts; }
    int32_t LeaderLap() const override { return 205; }
    int32_t LapCount() const override { return 5; }
    int32_t SecondsLeft() const override { return -1; }

    bool mRacers = true;
    bool mHosts = false;
};

constexpr uint32_t kLeaving = kGameFlagQuitFromMenu | kGameFlagLeaving | kGameFlagPaused;

class SpectatorPanel : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        RegisterTexts({{TextId::kLeaveRaceQuestion, "Leave this race?"},
                       {TextId::kEndRaceForEveryone, "End this race for everyone?"},
                       {TextId::kYes, "Yes"},
                       {TextId::kNo, "No"}});
        mSavedStore = gGameSettings.mStoreReplay.Value();
        gGameSettings.mStoreReplay.Set(false);
        SetSpectatedSession(&mSession);
        StartContext(ScreenContext::kRace, kGameFlagRace);
        ShowSpectatorPanel();
        ASSERT_TRUE(IsSpectatorPanelShown());
        AwaitShown(ScreenLayer::kMenu);
    }
    void TearDown() override
    {
        cScreenContextTest::TearDown();
        SetSpectatedSession(nullptr);
        gGameSettings.mStoreReplay.Set(mSavedStore);
    }

    cSession mSession;
    bool mSavedStore = true;
};

TEST_F(SpectatorPanel, KeysMoveBetweenTheFourCellsAndAHiddenPanelIsOnlyShown)
{
    EXPECT_EQ(SpectatorCursor(), eSpectatorCell::Rider);
    Press(MenuButton::kLeft); // nothing left of the first cell
    EXPECT_EQ(SpectatorCursor(), eSpectatorCell::Rider);
    Press(MenuButton::kUp); // no rows to move between
    Press(MenuButton::kRight);
    Press(MenuButton::kRight);
    Press(MenuButton::kRight);
    Press(MenuButton::kRight);
    EXPECT_EQ(SpectatorCursor(), eSpectatorCell::Hide);
    Press(MenuButton::kAccept);
    EXPECT_TRUE(SpectatorPanelHidden());
    Press(MenuButton::kLeft); // only shows the panel
    EXPECT_FALSE(SpectatorPanelHidden());
    EXPECT_EQ(SpectatorCursor(), eSpectatorCell::Hide);
    EXPECT_EQ(GameFlags & kLeaving, 0u);
}

TEST_F(SpectatorPanel, LeavingAsksFirstAndTheHostIsAskedAboutEveryone)
{
    for (bool hosts : {false, true})
    {
        mSession.mHosts = hosts;
        GameFlags = kGameFlagRace;
        Press(MenuButton::kRight);
        Press(MenuButton::kRight); // the end cell
        ASSERT_EQ(SpectatorCursor(), eSpectatorCell::End);
        Press(MenuButton::kAccept);
        int32_t layer = -1;
        const auto* alert = static_cast<const sAlertDescription*>(FindScreenEntry(SharedAlertScreen(), &layer, false));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->mMessage,
                  LanguageTable::GetString(hosts ? TextId::kEndRaceForEveryone : TextId::kLeaveRaceQuestion));
        EXPECT_EQ(alert->mSelected, 1) << "the question opens on no";
        EXPECT_EQ(GameFlags & kLeaving, 0u);
        AwaitShown(layer);
        Press(SharedAlertScreen()->AnswersRunHorizontally() ? MenuButton::kLeft : MenuButton::kUp); // to yes
        const auto* asked = static_cast<const sAlertDescription*>(FindScreenEntry(SharedAlertScreen(), &layer, false));
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->mSelected, 0);
        Press(MenuButton::kAccept);
        EXPECT_EQ(GameFlags & kLeaving, kLeaving) << hosts;
        ReleaseScreens();
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(ScreenContext::kRace);
        ShowSpectatorPanel();
        AwaitShown(ScreenLayer::kMenu);
    }
}

TEST_F(SpectatorPanel, ARaceWithNoRacerLeftEndsAtTheNextStepWithoutAKey)
{
    Press(0);
    EXPECT_EQ(GameFlags & kLeaving, 0u);
    mSession.mRacers = false;
    Press(0);
    EXPECT_EQ(GameFlags & kLeaving, kLeaving);
}

} // namespace
