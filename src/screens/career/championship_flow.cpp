#include "screens/career/championship_flow.h"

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
tRegisteredScreen<SeasonMenuScreen> gResultsMenu{ScreenContext::kFrontEnd};

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

int32_t Slot()
{
    return LocalPlayers::ActingPort();
}

PlayerProfile& Profile()
{
    return GetPlayerProfile(Slot());
}

ChampionshipState& Record()
{
    return Profile().mChampionship;
}

sSeasonScreenData ScreenData(int32_t selection, int32_t table = 0)
{
    sSeasonScreenData data;
    data.Init(nullptr, {}, selection, 0xF0, nullptr);
    data.mKind = eSeasonKind::Championship;
    data.mProfileSlot = Slot();
    data.mTable = table;
    return data;
}

int32_t RoundTrack(const ChampionshipState& state)
{
    return RoundTrackId(GameType::Kv, std::clamp(int(state.mCurrentRound), 0, kKvRounds - 1));
}

uint32_t SeasonSeed(const PlayerProfile& profile, int season)
{
    // The season's draws follow from the profile's name and the season, so a season ridden again by the
    // same profile meets the same field.
    uint32_t hash = 2166136261u;
    for (const char* c = profile.mName; *c; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    return (hash ^ uint32_t(season + 1) * 2654435761u) | 1u;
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
    PlayerProfile& profile = Profile();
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
    PlayerProfile& profile = Profile();
    profile.mChampionshipLevel = result;
    sSeasonStart start;
    start.mKind = eSeasonKind::Championship;
    start.mLevel = result;
    start.mSeasonNumber = profile.mChampionship.mSeason;
    start.mSeed = SeasonSeed(profile, start.mSeasonNumber);
    start.mReplacedRider = profile.mReplacedRider;
    start.mChallenges = false;
    ResetSeason(profile.mChampionship, start);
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

AlertAnswers YesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = Text(TextId::kYes);
    answers.mAnswers[1] = Text(TextId::kNo);
    answers.mFlags = AlertFlags::kBackCancels | 1u; // "No" is the default answer
    return answers;
}

void RestartAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    ResetChampionship(Profile());
    SaveProfiles();
    ChampionshipStep();
}

void AskRestart()
{
    const ChampionshipState& state = Record();
    const bool last = state.mFinished || state.mCurrentRound >= kKvRounds - 1;
    ShowAlert(AlertText(last ? TextId::kStartNewSeasonQuestion : TextId::kRestartSeasonQuestion), YesNo(),
              &RestartAnswered, -1);
}

void ShowCompletion();

void SkipAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    PlayerProfile& profile = Profile();
    ChampionshipState& state = profile.mChampionship;
    const int32_t track = RoundTrack(state);
    SkipRound(state, Slot(), -1, SessionLengthForType(profile.mChampionshipLaps, track), ReferenceLap(track), false);
    profile.mChampionshipFinished = state.mFinished;
    SaveProfiles();
    if (state.mFinished)
        ShowCompletion();
    else
        RefreshSeasonSchedule();
}

void AskSkip()
{
    ShowAlert(AlertText(TextId::kSkipRaceQuestion), YesNo(), &SkipAnswered, -1);
}

// ---- The race options ----

class SeasonRaceOptionsScreen : public MenuScreen
{
public:
    SeasonRaceOptionsScreen() : MenuScreen(0x3) {}
    void Enter(sScreenData& data) override
    {
        mLaps.mValue = &Profile().mChampionshipLaps;
        mItems[0] = MenuItem::FromValue(&mLaps, 0, 0);
        mItems[1] = MenuItem::FromTextId(TextId::kSeasonOptions, MenuItemFlags::kTextId, 1);
        Description(data).mItems = MenuItems(mItems);
        MenuScreen::Enter(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sMenuDescription& menu = Description(data);
        MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
        if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 && menu.mSelection < 2)
        {
            if (menu.mSelection == 0)
                OpenMenuItemEditor(mItems[0], &NoScreenCallback, 0);
            else
                OpenPlayerOptions();
            return ScreenResult::kNothing;
        }
        if (buttons & MenuButton::kBack)
        {
            SaveProfiles();
            GoBackScreen(ScreenLayer::kMenu);
        }
        return ScreenResult::kNothing;
    }

    EnumValue mLaps{TextId::kLapsOption, nullptr, LapsChoices(), 0};
    std::array<MenuItem, 2> mItems;
};
tRegisteredScreen<SeasonRaceOptionsScreen> gRaceOptions{ScreenContext::kFrontEnd};

void ShowRaceOptionsMenu()
{
    sMenuDescription menu;
    menu.Init(Text(TextId::kSeasonRaceOptionsTitle), {}, 0, 0xF0, nullptr);
    PlayMenuSound(eMenuSound::Accept);
    ShowScreen(gRaceOptions.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The results ----

std::array<MenuItem, 3> gResultsItems;

void ResultsShown(sScreenData&, int32_t result)
{
    if (result == 1 && Record().mFinished)
    {
        ResetChampionship(Profile());
        SaveProfiles();
        ChampionshipStep();
        return;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void ResultsMenuChosen(sScreenData&, int32_t result)
{
    if (result >= 0 && result < 3)
    {
        ShowSeasonResults(&ResultsShown, ScreenData(0, result));
        return;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void ShowResultsMenu()
{
    gResultsItems = {MenuItem::FromTextId(TextId::kResultsQualifying, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsRace, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsStandings, MenuItemFlags::kTextId)};
    sMenuDescription menu;
    menu.Init(Text(TextId::kResultsTitle), MenuItems(gResultsItems), 0, 0xF0, nullptr);
    ShowScreen(gResultsMenu.Get(), &ResultsMenuChosen, menu, -1, ScreenLayer::kOwn, true, false);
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
    gFinalPlace = FinalPlace(Record(), Slot());
    ResetChampionship(Profile());
    SaveProfiles();
    ShowSeasonCreditsFilm(&FilmDone, gFinalPlace);
}

void CompletedShown(sScreenData&, int32_t)
{
    ShowSeasonResults(&FinalResultsShown, ScreenData(0, 2));
}

void ShowCompletion()
{
    ShowSeasonCompleted(&CompletedShown, ScreenData(0));
}

// ---- The sessions ----

void StartSession(eSeasonSession session)
{
    PlayerProfile& profile = Profile();
    sSeasonSessionStart start;
    start.mKind = eSeasonKind::Championship;
    start.mSession = session;
    start.mProfileSlot = Slot();
    start.mPort = Slot();
    start.mRider = GetBuiltInRiderData(profile.mReplacedRider);
    start.mLapsChoice = profile.mChampionshipLaps;
    start.mQualifyingMinutes = profile.mChampionshipQualifying;
    if (!start.mRider || !StartSeasonSession(start))
        return;
    profile.mChampionshipSession = int32_t(session);
    SaveProfiles();
    LaunchSeasonSession(eMenuState::Championship);
}

void StatusChosen(sScreenData&, int32_t result);

void ScheduleChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack:
        if (DropLayerHistoryTo(SeasonStatusScreenObject()) == SeasonStatusScreenObject())
            GoBackScreen(ScreenLayer::kMenu);
        else
            ShowStatus();
        break;
    case ScreenResult::kExtra:
    case kScheduleOptions: ShowRaceOptionsMenu(); break;
    case ScheduleItem::kPractice: StartSession(eSeasonSession::Practice); break;
    case ScheduleItem::kQualifying: StartSession(eSeasonSession::Qualifying); break;
    case ScheduleItem::kRace: StartSession(eSeasonSession::Race); break;
    case ScheduleItem::kSkip: AskSkip(); break;
    case ScheduleItem::kSetup: break;
    case ScheduleItem::kResults: ShowResultsMenu(); break;
    default: break;
    }
}

void ShowSchedule(int32_t selection)
{
    ShowSeasonSchedule(&ScheduleChosen, ScreenData(selection));
}

void StatusChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kExtra: ShowRaceOptionsMenu(); break;
    case ScreenResult::kBack: BackToSingleplayerChampionship(); break;
    case StatusResult::kSchedule: ShowSchedule(-1); break;
    case StatusResult::kResults: ShowResultsMenu(); break;
    case StatusResult::kRestart: AskRestart(); break;
    default: break;
    }
}

void ShowStatus()
{
    ShowSeasonStatus(&StatusChosen, ScreenData(0));
}

void ChampionshipStep()
{
    const PlayerProfile& profile = Profile();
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

/// The last session into the record: practice ridden, a quit qualifying simulated, a race finished
/// closing its round or a quit one marked. Returns whether the race was quit.
bool TakeLastSession(eSeasonSession session)
{
    PlayerProfile& profile = Profile();
    ChampionshipState& state = profile.mChampionship;
    const int32_t track = RoundTrack(state);
    bool quit = false;
    switch (session)
    {
    case eSeasonSession::Practice: MarkPracticeRidden(state); break;
    case eSeasonSession::Qualifying:
        if (CurrentStage(state) < eSeasonStage::Race)
            ApplyQualifying(state, {}, Slot(), ReferenceLap(track));
        break;
    case eSeasonSession::Race: {
        const int round = std::clamp(int(state.mCurrentRound), 0, kChampionshipRounds - 1);
        if (state.mFields.mPointsAwardedBits & (1u << round))
            CloseRoundWithRace(state, {}, Slot(), false);
        else
        {
            MarkRaceAbandoned(state);
            quit = true;
        }
        break;
    }
    default: break;
    }
    profile.mChampionshipFinished = state.mFinished;
    DebugPrintf("Championship: session %d taken, round %d, stage %d, %d rounds done\n", int(session),
                int(state.mCurrentRound) + 1, int(state.mStage), int(state.mCompletedRounds));
    SaveProfiles();
    return quit;
}

} // namespace

void ChampionshipEntry()
{
    PlayerProfile& profile = Profile();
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
    if (!Profile().mChampionshipInProgress || Profile().mChampionshipLevel < 0)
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
