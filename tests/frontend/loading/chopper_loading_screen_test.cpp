#include "frontend/loading/chopper_loading_screen.h"
#include "frontend/loading/game_stats.h"

#include "core/language_table.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "game/season/running_season.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

using Pigmo2::cGameStat;
using Pigmo2::cGameStatsManager;
using Pigmo2::cSlidingMenu;
using Slide = Pigmo2::cSlidingMenuItem::eSlide;

std::string TextOf(int32_t id)
{
    const char* s = LanguageTable::GetString(id);
    return s ? s : "";
}

TEST(SlidingMenu, DelaysFollowTheirCurvesAndASingleBarHasNone)
{
    struct sCase
    {
        int32_t i, n;
        bool in;
        float delay;
    };
    const sCase cases[] = {
        {0, 1, true, 0.0f},
        {0, 1, false, 0.0f}, // one bar: 0 / 0 in the curve
        {0, 0, true, 0.0f},
        {0, 5, true, 0.0f},
        {4, 5, true, 0.2f},
        {2, 5, true, std::sin(0.5f * 1.5707964f) * 0.2f},
        {4, 5, false, std::sin(1.0f) * 0.2f},
    };
    for (const sCase& c : cases)
    {
        const float d = Pigmo2::SlideDelay(c.i, c.n, 0.04f, c.in);
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_NEAR(d, c.delay, 1e-5f) << c.i << " of " << c.n << (c.in ? " in" : " out");
    }
    // A slide time of 0 puts the bar at its end at once.
    EXPECT_EQ(Pigmo2::SlideOffset(Slide::In, 0.0f, 0.0f, 100.0f, 0.0f), 0.0f);
    EXPECT_EQ(Pigmo2::SlideOffset(Slide::Out, 0.0f, 0.0f, 100.0f, 0.0f), 100.0f);
    EXPECT_NEAR(Pigmo2::SlideOffset(Slide::In, 0.0f, 1.0f, 100.0f, 0.0f), 100.0f, 1e-4f);
    EXPECT_EQ(Pigmo2::SlideOffset(Slide::Gone, 0.3f, 1.0f, 100.0f, 42.0f), 42.0f);
}

TEST(SlidingMenu, BarsSlideInStayAndLeaveAndTheColumnHoldsTen)
{
    cSlidingMenu menu;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(menu.AddItem(nullptr, 160.0f, 40.0f));
    EXPECT_FALSE(menu.AddItem(nullptr, 160.0f, 40.0f)) << "an eleventh bar is refused";
    menu.SetCount(3);
    menu.mSlideTime = 0.5f;
    const MenuPoint at{300.0f, 150.0f};
    auto advance = [&](float now) {
        for (int i = 0; i < menu.Count(); ++i)
            menu.Item(i).Advance(at, now);
    };
    menu.SlideIn(0.04f, 10.0f);
    advance(10.0f);
    EXPECT_EQ(menu.LowestState(), Slide::In);
    EXPECT_NEAR(menu.Item(0).mSlideOffset, 340.0f, 1e-3f) << "a bar starts off the right edge";
    advance(10.2f);
    EXPECT_EQ(menu.LowestState(), Slide::In);
    advance(10.8f);
    EXPECT_EQ(menu.LowestState(), Slide::Shown);
    EXPECT_EQ(menu.Item(2).mSlideOffset, 0.0f);
    EXPECT_NEAR(menu.IdleTime(12.0f), 2.0f - 0.12f, 1e-4f) << "the last bar started latest";
    menu.SlideOut(0.04f, 12.0f);
    advance(12.8f);
    EXPECT_EQ(menu.LowestState(), Slide::Gone);
    EXPECT_NEAR(menu.Item(0).mSlideOffset, 340.0f, 1e-3f);

    cSlidingMenu empty;
    EXPECT_EQ(empty.LowestState(), Slide::Gone);
    EXPECT_EQ(empty.IdleTime(5.0f), 0.0f);
}

TEST(SlidingMenu, ResizedBarsKeepTheRowsTheyWereMadeWith)
{
    // The loading screen's column: five bars made 160 x 40, then drawn 267 wide and a quarter of that tall with
    // rows stepping up by 0.048 of the width. The rows stay at index x 40, so the fifth bar still ends inside
    // the panel (its lower edge at 69 + 296).
    cSlidingMenu menu;
    for (int i = 0; i < 5; ++i)
        menu.AddItem(nullptr, 160.0f, 40.0f);
    menu.SetItemOffsets(0.0f, -0.048f * 267.0f);
    menu.SetItemSize(267.0f, 267.0f / 4.0f);
    const auto& last = menu.Item(4);
    EXPECT_EQ(last.mRowOffset, 160.0f);
    EXPECT_EQ(last.mHeight, 267.0f / 4.0f);
    const float bottom = 69.0f + 88.0f + last.mRowOffset + last.mOffsetY + last.mHeight;
    EXPECT_NEAR(bottom, 332.5f, 0.1f);
    EXPECT_LT(bottom, 69.0f + 296.0f);
}

TEST(SlidingMenu, TextsAreCutAtACharacterBoundary)
{
    cSlidingMenu menu;
    menu.AddItem(nullptr, 160.0f, 40.0f);
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "\xC3\xA9"; // two bytes each
    menu.Item(0).SetText(longName.c_str(), nullptr);
    const char* caption = menu.Item(0).mCaption;
    EXPECT_EQ(std::strlen(caption), 62u) << "31 whole characters fit";
    EXPECT_STREQ(menu.Item(0).mValue, "");
}

TEST(GameStats, ValuesAreWrittenByTheirKind)
{
    cGameStat stat;
    stat.SetInt(-7);
    EXPECT_STREQ(stat.Format(), "-7");
    const int32_t counter = 12;
    stat.SetIntRef(&counter);
    EXPECT_STREQ(stat.Format(), "12");
    stat.SetIntRef(nullptr);
    EXPECT_STREQ(stat.Format(), "N/A");
    stat.SetFloat(1.255f);
    EXPECT_STREQ(stat.Format(), "1.25");
    const float ratio = 3.5f;
    stat.SetFloatRef(&ratio);
    EXPECT_STREQ(stat.Format(), "3.50");
    stat.SetText("1:23.45");
    EXPECT_STREQ(stat.Format(), "1:23.45");
    stat.SetNotAvailable();
    EXPECT_STREQ(stat.Format(), "N/A");
}

TEST(GameStats, GroupsCountTheirLeadingEntries)
{
    cGameStatsManager& stats = cGameStatsManager::Get();
    const int32_t counts[cGameStatsManager::kGroups] = {4, 5, 3, 4, 4, 4, 0, 2, 3, 0};
    for (int32_t g = 0; g < cGameStatsManager::kGroups; ++g)
        EXPECT_EQ(stats.CountGroupStats(g), counts[g]) << "group " << g;
    EXPECT_EQ(stats.CountGroupStats(-1), 0);
    EXPECT_EQ(stats.CountGroupStats(10), 0);
    EXPECT_EQ(stats.GetGroupStat(6, 0), nullptr);
    EXPECT_EQ(stats.GetGroupStat(3, 0), &stats.GetStat(18));
    EXPECT_EQ(stats.GetGroupStat(1, 5), nullptr);
    EXPECT_EQ(stats.GetStat(23).CaptionId(), 2662);
}

TEST(GameStats, RefreshReadsTheProfile)
{
    PlayerProfile& profile = GetPlayerProfile(CurrentProfileSlot());
    profile.Reset();
    profile.mChallenges[0][0].mMedal = 3;
    profile.mChallenges[0][1].mMedal = 3;
    profile.mChallenges[2][4].mMedal = 1;
    profile.mChallenges[kChallengeRows - 1][0].mMedal = 2; // a training lesson, not a medal
    profile.mChallenges[kChallengeRows - 1][3].mMedal = 1;
    profile.mRacesStarted = 9;
    profile.mRacesLeftEarly = 2;
    cGameStatsManager& stats = cGameStatsManager::Get();
    stats.Refresh();
    EXPECT_STREQ(stats.GetStat(0).Format(), "2") << "gold";
    EXPECT_STREQ(stats.GetStat(2).Format(), "0") << "silver";
    EXPECT_STREQ(stats.GetStat(1).Format(), "1") << "bronze";
    EXPECT_STREQ(stats.GetStat(3).Format(), "2") << "lessons passed";
    EXPECT_STREQ(stats.GetStat(23).Format(), "9");
    EXPECT_STREQ(stats.GetStat(28).Format(), "2");
    // No race of the championship run yet.
    EXPECT_STREQ(stats.GetStat(13).Format(), "--");
    EXPECT_EQ(std::string(stats.GetStat(14).Format()), TextOf(TextId::kLevel));
    EXPECT_STREQ(stats.GetStat(15).Format(), "18");
    profile.Reset();
}

TEST(GameStats, TheChampionshipEntriesReadTheSeasonInPlay)
{
    const int slot = CurrentProfileSlot();
    ProfileSlot& profileSlot = GetProfileSlot(slot);
    const eSlotState state = profileSlot.mState;
    profileSlot.mState = eSlotState::Playing;
    PlayerProfile& profile = profileSlot.mProfile;
    profile.Reset();
    // The career's street season on its last round (17 of 17), the championship mode's record untouched.
    ChampionshipState& street = SeasonRecordOf(profile, eSeasonKind::CareerEx);
    street.mGameType = 1;
    street.mCompletedRounds = 16;
    street.mCurrentRound = 16;
    RunningSeason().mActive = true;
    RunningSeason().mKind = eSeasonKind::CareerEx;
    RunningSeason().mProfileSlot = slot;
    cGameStatsManager& stats = cGameStatsManager::Get();
    stats.Refresh();
    EXPECT_STREQ(stats.GetStat(15).Format(), "1") << "races left";
    // No season running: the championship mode's record.
    ClearRunningSeason();
    stats.Refresh();
    EXPECT_STREQ(stats.GetStat(15).Format(), "18");
    profile.Reset();
    profileSlot.mState = state;
}

TEST(ChopperLoadingScreen, PreparingTheSamePictureTwiceReadsItOnce)
{
    Pigmo2::cChopperLoadingScreen& screen = Pigmo2::cChopperLoadingScreen::Get();
    screen.LoadResources();
    EXPECT_EQ(screen.Menu().ItemCount(), 5);
    const int32_t before = screen.PicturesRead();
    screen.SetTrackPicture("root_archive|frontend/none_main.tex");
    screen.SetTrackPicture("root_archive|frontend/none_main.tex");
    EXPECT_EQ(screen.PicturesRead(), before + 1);
    EXPECT_EQ(screen.Page(), 0);
    EXPECT_EQ(screen.Exposure(), 1.0f);
}

// Most loads show another screen: this one reads its pictures only when a load that shows it begins, and
// lets them go once that load has closed.
TEST(ChopperLoadingScreen, ItsPicturesAreHeldOnlyWhileALoadShowsIt)
{
    Pigmo2::cChopperLoadingScreen& screen = Pigmo2::cChopperLoadingScreen::Get();
    screen.Closed();
    screen.LoadResources();
    EXPECT_EQ(screen.Menu().ItemCount(), 5);
    EXPECT_EQ(screen.LastPicturePath(), "") << "nothing read at start-up";
    screen.SetActive(false);
    EXPECT_EQ(screen.LastPicturePath(), "") << "another screen is shown";
    screen.SetActive(true);
    EXPECT_NE(screen.LastPicturePath(), "");
    screen.Closed();
    EXPECT_EQ(screen.LastPicturePath(), "");
}

TEST(ChopperLoadingScreen, PagesCycleWhenEveryBarHasGone)
{
    Pigmo2::cChopperLoadingScreen& screen = Pigmo2::cChopperLoadingScreen::Get();
    screen.LoadResources();
    screen.SetTrackPicture("root_archive|frontend/none_main.tex");
    cSlidingMenu& menu = screen.Menu();
    ASSERT_GT(menu.Count(), 0);
    float now = 100.0f;
    menu.SlideOut(0.0f, now);
    for (int32_t page : {1, 2, 0, 1})
    {
        for (int i = 0; i < menu.Count(); ++i)
            menu.Item(i).mState = Slide::Gone;
        now += 1.0f;
        screen.StepPages(now);
        EXPECT_EQ(screen.Page(), page);
        EXPECT_EQ(menu.LowestState(), Slide::In);
    }
    // Shown bars stay until they have stood the idle time.
    for (int i = 0; i < menu.Count(); ++i)
        menu.Item(i).mState = Slide::Shown, menu.Item(i).mStartTime = now, menu.Item(i).mDelay = 0.0f;
    screen.StepPages(now + 1.0f);
    EXPECT_EQ(menu.LowestState(), Slide::Shown);
    screen.StepPages(now + 7.5f);
    EXPECT_EQ(menu.LowestState(), Slide::Out);
}

} // namespace
