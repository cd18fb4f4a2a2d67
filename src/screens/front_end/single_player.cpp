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

/// What the single-player menu reports; championship, career and time trial are listed once their
/// screens exist.
enum class eSinglePlayerResult : int32_t
{
    QuickRace = 0,
};
constexpr int32_t kSinglePlayerRows = 1;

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
std::array<MenuItem, kSinglePlayerRows> gSinglePlayerItems;

constexpr int32_t kStreetGrid = 16;

void QuickRaceCallback(sScreenData& data, int32_t result);

void StartRaceLoading(sScreenData&, int32_t)
{
    const sGameStates& states = GameStates();
    DebugPrintf("Starting the race from the menus\n");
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
    SetAISkill(base, base, base);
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
    AddRaceParticipant(eBikeType::Human, PlayerRider(record), size - 1, &GetPlayerProfile(port), port);
    if (size > 1)
        AddRandomAIParticipants(type, size - 1, size);
    SetMenuState(eMenuState::QuickRace);
    LaunchRace();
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
    if (result >= 0)
        return;
    SetMenuState(eMenuState::MainMenu);
    if (DropLayerHistoryTo(gSingleplayer.Get()) == gSingleplayer.Get())
        GoBackScreen(ScreenLayer::kMenu);
    else
        ShowSingleplayerMenu(0);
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
    if (result == int32_t(eSinglePlayerResult::QuickRace))
    {
        ShowQuickRaceOptions();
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
    gSinglePlayerItems[0] = MenuItem::FromTextId(TextId::kQuickRace, MenuItemFlags::kTextId);
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kSinglePlayerTitle), MenuItems(gSinglePlayerItems), item, 0xF0, nullptr);
    ShowScreen(gSingleplayer.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ShowSingleplayerMenuAtStart()
{
    ShowSingleplayerMenu(0);
}

void ShowQuickRaceOptionsAgain()
{
    ShowQuickRaceOptionsScreen(&QuickRaceCallback, 0);
}
