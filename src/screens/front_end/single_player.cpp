#include "screens/front_end/single_player.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/race_setup/race_setup.h"
#include "game/flow/game_state.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "race/custom_livery/custom_participant.h"
#include "screens/career/career_flow.h"
#include "screens/career/championship_flow.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/race_options_screen.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>

namespace
{

/// What the single-player menu's items report.
enum class eSinglePlayerResult : int32_t
{
    QuickRace = 0,
    Championship = 1,
    Career = 2,
    TimeTrial = 3,
};
struct sSinglePlayerRow
{
    eSinglePlayerResult mResult;
    int32_t mTextId;
};
constexpr std::array<sSinglePlayerRow, 4> kSinglePlayerRows = {
    {{eSinglePlayerResult::QuickRace, TextId::kQuickRace},
     {eSinglePlayerResult::Championship, TextId::kChampionshipEntry},
     {eSinglePlayerResult::Career, TextId::kCareer},
     {eSinglePlayerResult::TimeTrial, TextId::kTimeTrial}}};

int32_t SinglePlayerRowOf(eSinglePlayerResult result)
{
    for (size_t row = 0; row < kSinglePlayerRows.size(); ++row)
        if (kSinglePlayerRows[row].mResult == result)
            return int32_t(row);
    return 0;
}

class SingleplayerScreen : public MenuScreen
{
public:
    SingleplayerScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        SetMenuState(eMenuState::SinglePlayer);
        MenuScreen::Enter(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
};

tRegisteredScreen<SingleplayerScreen> gSingleplayer{ScreenContext::kFrontEnd};
std::array<MenuItem, kSinglePlayerRows.size()> gSinglePlayerItems;

constexpr int32_t kStreetGrid = 16;

void QuickRaceCallback(sScreenData& data, int32_t result);

void StartRaceLoading(sScreenData&, int32_t)
{
    const sGameStates& states = GameStates();
    DebugPrintf("Starting the race from the menus with %d riding, port %d first\n", LocalPlayers::PlayingCount(),
                LocalPlayers::ActingPort());
    BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
}

void LaunchRace()
{
    ShowScreen(SharedGoAwayScreen(), &StartRaceLoading, sGoAwayData{}, -1, ScreenLayer::kOwn, true, false);
}

void SetPhases(bool street, bool reversed)
{
    sPhaseSettings& phases = gGameSettings.mPhases;
    phases.mScenery.Set(false);
    phases.mDemoLap.Set(false);
    phases.mStartingGrid.Set(false);
    phases.mUmbrellaGirls.Set(false);
    phases.mStartingLights.Set(true);
    phases.mReplay.Set(true);
    phases.mSpinCamera.Set(street || reversed);
    // No cut scene is made yet, and the phase would wait for one: the race goes straight to the lights.
    phases.mPreRaceCutScene.Set(false);
    phases.mPostRaceCutScene.Set(false);
}

// The player's AI-skill word is a percentage that blends the difficulty's base skill towards full skill.
float PlayerSkillWeight(int32_t port)
{
    return float(std::clamp(GetPlayerProfile(port).mAiSkill, 0, 100)) / 100.0f;
}

void StartQuickRace()
{
    const int32_t port = LocalPlayers::ActingPort();
    const sModeRaceSettings& record = QuickRaceRecord(port);
    // The choices are kept with the profile, so that the next start offers the same race.
    WriteQuickRaceRecord(port);
    SaveChangedProfiles(nullptr, nullptr);
    if (MenuSoundPending())
    {
        PlayMenuSound(eMenuSound::Accept);
        ClearMenuSoundPending();
    }
    ResetRaceSetup();
    sGameSettings& game = gGameSettings;
    game.mAiDifficulty.Set(game.mAiDifficulty.NextAllowed(record.mAiDifficulty + 1));
    const int32_t difficulty = game.mAiDifficulty.Value();
    const float base = difficulty >= 0 && difficulty < 5 ? gCareerSettings.mRealism.mBase[difficulty].Value() : 0.0f;
    const float skill = base + PlayerSkillWeight(port) * (1.0f - base);
    SetAISkill(skill, skill, skill);
    DebugPrintf("Quick race: difficulty %d, computer riders' skill %.2f\n", difficulty, skill);
    game.mNumLaps.SetClamped(SessionLengthForType(record.mLaps, record.Track()));
    game.mMode.Set(game.mMode.NextAllowed(int(eGameMode::QuickRace)));
    game.mRaceEnd.Set(game.mRaceEnd.NextAllowed(int(eRaceEnd::LapCount)));
    const bool street = record.mGameType == 1;
    SetPhases(street, (record.Flips() & 2) != 0);
    game.mMessages.mLeader.Set(game.mMessages.mLeader.NextAllowed(0));
    game.mMessages.mSplit.Set(game.mMessages.mSplit.NextAllowed(2));
    game.mMessages.mCrash.Set(game.mMessages.mCrash.NextAllowed(5));
    SetRaceTrackById(record.Track(), street ? 0 : record.mWeather, (record.Flips() & 1) != 0,
                     (record.Flips() & 2) != 0);

    const int32_t size = street ? std::min(game.mMaxBikesAll.Value(), kStreetGrid) : game.mMaxBikesAll.Value();
    const GameType type = record.Type();
    AddChosenRider(eBikeType::Human, record, size - 1, port);
    if (size > 1)
        AddRandomAIParticipants(type, size - 1, size);
    SetMenuState(eMenuState::QuickRace);
    LaunchRace();
}

void BackToSinglePlayer(eSinglePlayerResult item)
{
    SetMenuState(eMenuState::MainMenu);
    if (DropLayerHistoryTo(gSingleplayer.Get()) == gSingleplayer.Get())
        GoBackScreen(ScreenLayer::kMenu);
    else
        ShowSingleplayerMenu(SinglePlayerRowOf(item));
}

void StartTimeTrial()
{
    const int32_t port = LocalPlayers::ActingPort();
    const sModeRaceSettings& record = TimeTrialRecord(port);
    WriteTimeTrialRecord(port);
    SaveChangedProfiles(nullptr, nullptr);
    if (MenuSoundPending())
    {
        PlayMenuSound(eMenuSound::Accept);
        ClearMenuSoundPending();
    }
    ResetRaceSetup();
    const float skill = PlayerSkillWeight(port);
    SetAISkill(skill, skill, skill);
    sGameSettings& game = gGameSettings;
    game.mPitLaneStart.Set(false);
    game.mRollingStart.Set(true);
    game.mGhostBike.Set(true);
    game.mStoreReplay.Set(false);
    game.mMode.Set(game.mMode.NextAllowed(int(eGameMode::TimeTrial)));
    game.mRaceEnd.Set(game.mRaceEnd.NextAllowed(int(eRaceEnd::Never)));
    sPhaseSettings& phases = game.mPhases;
    for (BoolTweakVariable* phase :
         {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene, &phases.mStartingGrid, &phases.mUmbrellaGirls,
          &phases.mSpinCamera, &phases.mStartingLights, &phases.mPostRaceCutScene, &phases.mReplay})
        phase->Set(false);
    game.mMessages.mLeader.Set(game.mMessages.mLeader.NextAllowed(0));
    game.mMessages.mSplit.Set(game.mMessages.mSplit.NextAllowed(2));
    game.mMessages.mCrash.Set(game.mMessages.mCrash.NextAllowed(0));
    const bool street = record.mGameType == 1;
    SetRaceTrackById(record.Track(), street ? 0 : record.mWeather, (record.Flips() & 1) != 0,
                     (record.Flips() & 2) != 0);
    // The race loads the profile's stored lap for the first ghost; the second rides the player's best lap
    // of this visit, on the player's own rider.
    SetCurrentProfileSlot(port);
    AddChosenRider(eBikeType::Human, record, 0, port);
    AddRaceParticipant(eBikeType::Ghost, nullptr, 1, nullptr, -1);
    AddChosenRider(eBikeType::Ghost, record, 2, port);
    SetMenuState(eMenuState::TimeTrial);
    DebugPrintf("Starting a time trial at track %d\n", record.Track());
    LaunchRace();
}

void TimeTrialCallback(sScreenData&, int32_t result)
{
    if (result == 0)
    {
        StartTimeTrial();
        return;
    }
    if (result == kRaceOptionsResult)
    {
        ShowPreRaceOptions(true);
        PlayMenuSound(eMenuSound::Accept);
        return;
    }
    if (result < 0)
        BackToSinglePlayer(eSinglePlayerResult::TimeTrial);
}

void ShowTimeTrialOptions()
{
    const int32_t port = LocalPlayers::ActingPort();
    ReadTimeTrialRecord(port);
    sModeRaceSettings& record = TimeTrialRecord(port);
    const PlayerProfile& profile = GetPlayerProfile(port);
    record.mKvTrack = ValidTrackForType(profile, record.mKvTrack, int(GameType::Kv));
    record.mExTrack = ValidTrackForType(profile, record.mExTrack, int(GameType::Extreme));
    SetMenuState(eMenuState::TimeTrial);
    ShowTimeTrialOptionsScreen(&TimeTrialCallback, 0);
}

void QuickRaceCallback(sScreenData&, int32_t result)
{
    if (result == 0)
    {
        StartQuickRace();
        return;
    }
    if (result == kRaceOptionsResult)
    {
        ShowPreRaceOptions();
        PlayMenuSound(eMenuSound::Accept);
        return;
    }
    if (result < 0)
        BackToSinglePlayer(eSinglePlayerResult::QuickRace);
}

void ShowQuickRaceOptions()
{
    const int32_t port = LocalPlayers::ActingPort();
    ReadQuickRaceRecord(port);
    sModeRaceSettings& record = QuickRaceRecord(port);
    const PlayerProfile& profile = GetPlayerProfile(port);
    record.mKvTrack = ValidTrackForType(profile, record.mKvTrack, int(GameType::Kv));
    record.mExTrack = ValidTrackForType(profile, record.mExTrack, int(GameType::Extreme));
    SetMenuState(eMenuState::QuickRace);
    ShowQuickRaceOptionsScreen(&QuickRaceCallback, 0);
}

int32_t SingleplayerScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result >= 0 && result < int32_t(kSinglePlayerRows.size()))
    {
        switch (kSinglePlayerRows[size_t(result)].mResult)
        {
        case eSinglePlayerResult::QuickRace: ShowQuickRaceOptions(); break;
        case eSinglePlayerResult::Championship: ChampionshipEntry(); break;
        case eSinglePlayerResult::Career: CareerEntry(); break;
        case eSinglePlayerResult::TimeTrial: ShowTimeTrialOptions(); break;
        }
        return ScreenResult::kNothing;
    }
    if (result == ScreenResult::kBack)
    {
        SetActingPlayer(-1);
        ReturnToMainMenu();
        return ScreenResult::kNothing;
    }
    return ScreenResult::kNothing;
}

} // namespace

void ShowSingleplayerMenu(int32_t item)
{
    for (size_t row = 0; row < kSinglePlayerRows.size(); ++row)
        gSinglePlayerItems[row] = MenuItem::FromTextId(kSinglePlayerRows[row].mTextId, MenuItemFlags::kTextId);
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kSinglePlayerTitle), MenuItems(gSinglePlayerItems), item, 0xF0, nullptr);
    ShowScreen(gSingleplayer.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ShowSingleplayerMenuAtStart()
{
    ShowSingleplayerMenu(0);
}

void BackToSingleplayerChampionship()
{
    BackToSinglePlayer(eSinglePlayerResult::Championship);
}

void BackToSingleplayerCareer()
{
    BackToSinglePlayer(eSinglePlayerResult::Career);
}

void BackToSingleplayerMenu()
{
    BackToSinglePlayer(eSinglePlayerResult::QuickRace);
}

void ShowQuickRaceOptionsAgain()
{
    ShowQuickRaceOptionsScreen(&QuickRaceCallback, 0);
}

void ShowTimeTrialOptionsAgain()
{
    ShowTimeTrialOptionsScreen(&TimeTrialCallback, 0);
}

void LaunchRaceFromMenus()
{
    LaunchRace();
}
