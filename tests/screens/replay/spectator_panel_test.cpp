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

sMenuInput gInput;
bool TestInput(int32_t player, sMenuInput& out)
{
    if (player != 0)
        return false;
    out = gInput;
    return true;
}

constexpr uint32_t kLeaving = kGameFlagQuitFromMenu | kGameFlagLeaving | kGameFlagPaused;

class SpectatorPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTexts({{TextId::kLeaveRaceQuestion, "Leave this race?"},
                       {TextId::kEndRaceForEveryone, "End this race for everyone?"},
                       {TextId::kYes, "Yes"},
                       {TextId::kNo, "No"}});
        mSavedFlags = GameFlags;
        GameFlags = kGameFlagRace;
        mSavedStore = gGameSettings.mStoreReplay.Value();
        gGameSettings.mStoreReplay.Set(false);
        gInput = {};
        SetMenuInputSource(&TestInput, 1);
        SetSpectatedSession(&mSession);
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(ScreenContext::kRace);
        ShowSpectatorPanel();
        ASSERT_TRUE(IsSpectatorPanelShown());
        for (int i = 0; i < 60 && LayerPosition(ScreenLayer::kMenu) < 0.0f; ++i)
            UpdateScreens();
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetSpectatedSession(nullptr);
        SetMenuInputSource(nullptr, 0);
        gGameSettings.mStoreReplay.Set(mSavedStore);
        GameFlags = mSavedFlags;
    }
    static void Press(uint32_t buttons)
    {
        gInput.mPressed = gInput.mRepeat = buttons;
        UpdateScreens();
        DrawScreens();
        gInput.mPressed = gInput.mRepeat = 0;
    }

    cSession mSession;
    uint32_t mSavedFlags = 0;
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
        for (int i = 0; i < 60 && LayerPosition(layer) < 0.0f; ++i)
            UpdateScreens();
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
        for (int i = 0; i < 60 && LayerPosition(ScreenLayer::kMenu) < 0.0f; ++i)
            UpdateScreens();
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
