#include "screens/career/championship_flow.h"

#include "screens/career/season_flow.h"
#include "screens/career/season_screens.h"
#include "screens/career/season_sessions.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/single_player.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "game/flow/game_state.h"
#include "game/season/running_season.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "gen/text_ids.h"

#include "core/debug_output.h"
#include "core/language_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{

class SeasonMenuScreen : public MenuScreen
{
public:
    SeasonMenuScreen() : MenuScreen(0x3) {}
};

tRegisteredScreen<SeasonMenuScreen> gSeatMenu{ScreenContext::kFrontEnd};
tRegisteredScreen<SeasonMenuScreen> gLevelMenu{ScreenContext::kFrontEnd};

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

ChampionshipState& Record()
{
    return SeasonProfile().mChampionship;
}

constexpr eSeasonKind kKind = eSeasonKind::Championship;

sSeasonScreenData ScreenData(int32_t selection, int32_t table = 0)
{
    return SeasonScreenData(kKind, SeasonSlot(), selection, table);
}

/// The record cleared for the next start at the seat choice; a finished season counts on.
void ResetChampionship(PlayerProfile& profile)
{
    ChampionshipState& state = profile.mChampionship;
    const int season = state.mFinished ? state.mSeason + 1 : state.mSeason;
    state.Reset(int(GameType::Kv));
    state.mSeason = season;
    profile.mChampionshipInProgress = 0;
    profile.mChampionshipFinished = 0;
}

void SaveProfiles()
{
    SaveChangedProfiles(nullptr, nullptr);
}

void ChampionshipStep();
void ShowStatus();
void ShowSchedule(int32_t selection);

// ---- The seat and the difficulty ----

std::vector<int32_t> gSeatRiders;
std::vector<MenuItem> gSeatItems;
std::array<MenuItem, kSeasonLevels> gLevelItems;
constexpr int32_t kLevelTexts[kSeasonLevels] = {TextId::kLevelRookie, TextId::kLevelPro, TextId::kLevelChampion,
                                                TextId::kLevelLegend};

void SeatChosen(sScreenData&, int32_t result)
{
    if (result < 0)
    {
        BackToSingleplayerChampionship();
        return;
    }
    if (result >= int32_t(gSeatRiders.size()))
        return;
    PlayerProfile& profile = SeasonProfile();
    profile.mReplacedRider = gSeatRiders[size_t(result)];
    profile.mChampionshipRider = sSavedRiderSelection{};
    profile.mChampionshipRider.mRider = profile.mReplacedRider;
    profile.mChampionshipInProgress = 1;
    profile.mChampionshipLevel = -1;
    PlayMenuSound(eMenuSound::Accept);
    ChampionshipStep();
}

void ShowSeatChoice()
{
    gSeatRiders.clear();
    gSeatItems.clear();
    for (int r = 0; r < kBuiltInRiderCount; ++r)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(r);
        if (!rider || rider->mType != GameType::Kv || !rider->mEnabled)
            continue;
        gSeatRiders.push_back(r);
        gSeatItems.push_back(MenuItem::FromText(rider->mName.Text() ? rider->mName.Text() : "", MenuItemFlags::kText));
    }
    sMenuDescription menu;
    menu.Init(Text(TextId::kChooseRiderTitle), MenuItems(gSeatItems), 0, 0xF0, nullptr);
    ShowScreen(gSeatMenu.Get(), &SeatChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

/// The hardest level opens for every player once a playing profile has earned it.
bool HardestLevelOpen()
{
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
        if (GetProfileSlot(slot).mState != eSlotState::Empty && (GetProfileSlot(slot).mProfile.mFlags & 0x20))
            return true;
    return false;
}

void LevelChosen(sScreenData&, int32_t result)
{
    if (result < 0 || result >= kSeasonLevels)
    {
        BackToSingleplayerChampionship();
        return;
    }
    PlayerProfile& profile = SeasonProfile();
    profile.mChampionshipLevel = result;
    sSeasonStart start;
    start.mKind = eSeasonKind::Championship;
    start.mLevel = result;
    start.mSeasonNumber = profile.mChampionship.mSeason;
    start.mSeed = SeasonSeed(profile, kKind, start.mSeasonNumber);
    start.mReplacedRider = profile.mReplacedRider;
    start.mChallenges = false;
    ResetSeason(profile.mChampionship, start);
    SkipRoundsForDebug(profile.mChampionship, kKind, SeasonSlot(), profile.mChampionshipLaps);
    DebugPrintf("Championship: season %d at level %d in the seat of rider %d\n", start.mSeasonNumber + 1, result,
                start.mReplacedRider);
    SaveProfiles();
    PlayMenuSound(eMenuSound::Accept);
    ChampionshipStep();
}

void ShowLevelChoice()
{
    const bool hardest = HardestLevelOpen();
    for (int level = 0; level < kSeasonLevels; ++level)
        gLevelItems[size_t(level)] = MenuItem::FromTextId(
            kLevelTexts[level],
            MenuItemFlags::kTextId | (level == kSeasonLevels - 1 && !hardest ? MenuItemFlags::kDisabled : 0u));
    sMenuDescription menu;
    menu.Init(Text(TextId::kChooseDifficultyTitle), MenuItems(gLevelItems), 0, 0xF0, nullptr);
    CloseScreen(gSeatMenu.Get());
    ShowScreen(gLevelMenu.Get(), &LevelChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The questions ----

void RestartAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    ResetChampionship(SeasonProfile());
    SaveProfiles();
    ChampionshipStep();
}

void ShowCompletion();

void SkipAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    PlayerProfile& profile = SeasonProfile();
    const bool finished = SkipSeasonRound(profile.mChampionship, kKind, SeasonSlot(), profile.mChampionshipLaps);
    profile.mChampionshipFinished = finished;
    SaveProfiles();
    if (finished)
        ShowCompletion();
    else
        RefreshSeasonSchedule();
}

// ---- The race options ----

void ShowRaceOptionsMenu()
{
    ShowSeasonOptionsMenu(TextId::kSeasonRaceOptionsTitle, SeasonProfile().mChampionshipLaps, nullptr);
}

// ---- The results ----

void ResultsShown(sScreenData&, int32_t result)
{
    if (result == 1 && Record().mFinished)
    {
        ResetChampionship(SeasonProfile());
        SaveProfiles();
        ChampionshipStep();
        return;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void ShowResultsMenu()
{
    ShowSeasonResultsMenu(kKind, SeasonSlot(), &ResultsShown);
}

// ---- The season's end ----

int gFinalPlace = -1;

void FilmDone(sScreenData&, int32_t)
{
    ShowSingleplayerMenuAtStart();
}

void FinalResultsShown(sScreenData&, int32_t result)
{
    if (result != 1 || !Record().mFinished)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    gFinalPlace = FinalPlace(Record(), SeasonSlot());
    ResetChampionship(SeasonProfile());
    SaveProfiles();
    ShowSeasonCreditsFilm(&FilmDone, gFinalPlace);
}

void CompletedShown(sScreenData&, int32_t)
{
    ShowSeasonResults(&FinalResultsShown, ScreenData(0, 2));
}

void ShowCompletion()
{
    DebugPrintf("Championship: season finished in place %d\n", FinalPlace(Record(), SeasonSlot()) + 1);
    ShowSeasonCompleted(&CompletedShown, ScreenData(0));
}

// ---- The sessions ----

void StartSession(eSeasonSession session)
{
    PlayerProfile& profile = SeasonProfile();
    sSeasonSessionStart start =
        SeasonSessionStart(kKind, session, SeasonSlot(), profile.mChampionshipLaps, profile.mChampionshipQualifying);
    start.mRider = GetBuiltInRiderData(profile.mReplacedRider);
    if (start.mRider)
        LaunchSeasonSessionFrom(start, profile.mChampionshipSession, eMenuState::Championship);
}

void ShowSchedule(int32_t selection)
{
    ShowSeasonScheduleFor({&ShowStatus, &ShowRaceOptionsMenu, &StartSession, &SkipAnswered, &ResultsShown}, kKind,
                          SeasonSlot(), selection);
}

void StatusChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kExtra: ShowRaceOptionsMenu(); break;
    case ScreenResult::kBack: BackToSingleplayerChampionship(); break;
    case StatusResult::kSchedule: ShowSchedule(-1); break;
    case StatusResult::kResults: ShowResultsMenu(); break;
    case StatusResult::kRestart: AskSeasonRestart(Record(), kKind, &RestartAnswered); break;
    default: break;
    }
}

void ShowStatus()
{
    ShowSeasonStatus(&StatusChosen, ScreenData(0));
}

void ChampionshipStep()
{
    const PlayerProfile& profile = SeasonProfile();
    if (!profile.mChampionshipInProgress)
    {
        ShowSeatChoice();
        return;
    }
    if (profile.mChampionshipLevel < 0)
    {
        ShowLevelChoice();
        return;
    }
    ShowStatus();
}

/// The last session into the record; returns whether the race was quit.
bool TakeLastSession(eSeasonSession session)
{
    PlayerProfile& profile = SeasonProfile();
    const bool quit = TakeSeasonSession(profile.mChampionship, kKind, session, SeasonSlot(), "Championship");
    profile.mChampionshipFinished = profile.mChampionship.mFinished;
    SaveProfiles();
    return quit;
}

} // namespace

void ChampionshipEntry()
{
    PlayerProfile& profile = SeasonProfile();
    // A record that the profile's load found out of range was cleared, field and all: its season starts
    // again at the seat choice.
    const bool cleared = profile.mChampionshipInProgress && profile.mChampionshipLevel >= 0 &&
                         profile.mChampionship.mFields.mFieldCount == 0;
    if (profile.mChampionshipFinished || cleared)
        ResetChampionship(profile);
    SetMenuState(eMenuState::Championship);
    ChampionshipStep();
}

void ChampionshipNextStep(bool show, bool takeLastSession)
{
    const ChampionshipState& state = Record();
    const int lastRound = state.mCurrentRound;
    eSeasonSession last = eSeasonSession::None;
    bool quit = false;
    const sRunningSeason& running = RunningSeason();
    if (takeLastSession && running.mActive && running.mKind == eSeasonKind::Championship)
    {
        last = running.mSession;
        quit = TakeLastSession(last);
    }
    ClearRunningSeason();
    if (!show)
        return;
    if (!SeasonProfile().mChampionshipInProgress || SeasonProfile().mChampionshipLevel < 0)
    {
        ChampionshipStep();
        return;
    }
    if (last == eSeasonSession::Race)
    {
        if (lastRound >= kKvRounds - 1 && !quit && state.mFinished)
            ShowCompletion();
        else
            ShowStatus();
        return;
    }
    ShowSchedule(last == eSeasonSession::None ? -1 : int32_t(CurrentStage(state)));
}
