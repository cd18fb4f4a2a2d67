#include "net/screens/hosting_flow.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/debug_output.h"
#include "core/maths/random.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/settings_block.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_value.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/game_type_editor.h"
#include "net/screens/lobby_options.h"
#include "net/screens/session_schedule.h"
#include "net/screens/session_screens.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/rider_select_screen.h"
#include "screens/front_end/track_select_screen.h"

namespace
{
using namespace NetGame;

struct Championship;

/// The choice editor's looks: the bike class's list, then the game types' list in the class's own look.
constexpr int32_t kClassEditor = 1;
constexpr int32_t kChampionshipTypeEditor = 4;
constexpr int32_t kStreetTypeEditor = 2;

const std::array<sEnumChoice, 2> kClasses = {{{TextId::kClassChampionship}, {TextId::kClassStreet}}};

struct sHosting
{
    bool mActive = false;
    int32_t mClass = 0;
    int32_t mTypeChoice = 0;
    sGameTypeList mList;
    std::array<sEnumChoice, kGameTypeSlots + 1> mTypeChoices{};
    std::unique_ptr<EnumValue> mTypeValue;
    int32_t mRiderOrder = 0;    ///< The local player choosing his rider
    bool mPickingRider = false; ///< The rider picker is shown for him
    sModeRaceSettings mRiderRecord;
};
sHosting gHosting;
TypedEnumValue<Championship> gClassValue{TextId::kBikeClassLabel, &gHosting.mClass, kClasses, 0};

cNetGame* Game()
{
    cNetGame* game = cNetGame::Get();
    return game && game->CurrentMode() ? game : nullptr;
}

GameType ChosenClass()
{
    return gHosting.mClass == 1 ? GameType::Extreme : GameType::Kv;
}

void OpenClassChoice();
void OpenTypeChoice(bool withNewEntry);

void CreateSessionAndShowLobby()
{
    gHosting.mActive = false;
    cNetGame* game = Game();
    if (!game || !game->CurrentMode()->CreateSession())
        return;
    game->CurrentMode()->CreateSession()->Create(nullptr);
    const RaceOptions& options = game->Race().mOptions;
    DebugPrintf("Hosting: the session opens with %d races scheduled\n", options.mScheduleCount);
    ShowNetworkLobby();
}

void HostTrackChosen(sScreenData& data, int32_t result)
{
    GoBackScreen(ScreenLayer::kMenu);
    cNetGame* game = Game();
    if (!game)
        return;
    if (result < 0 || !GetTrackData(result))
    {
        OpenTypeChoice(false);
        return;
    }
    const auto& picker = static_cast<const sTrackPickerData&>(data);
    const TrackData* track = GetTrackData(result);
    const int32_t weather = picker.mWeather != 0 && ChosenClass() == GameType::Kv ? int32_t(track->mRealWeather) : 0;
    RaceOptions& options = game->Race().mOptions;
    options.mSchedule[0] =
        MakeScheduleEntry(result, std::clamp(weather, 0, 2), (picker.mFlips & 1) != 0, (picker.mFlips & 2) != 0);
    options.mScheduleCount = 1;
    options.mScheduleCursor = 0;
    CreateSessionAndShowLobby();
}

/// The schedule from the game type; the host picks the track himself when its order asks for that.
void HostWithCurrentOptions()
{
    cNetGame* game = Game();
    if (!game)
        return;
    RaceOptions& options = game->Race().mOptions;
    options.mQualifyingNext = options.mScoring != kTimedScoring && options.mGrid == kQualifyingGrid ? 1 : 0;
    BuildSchedule(options, cClassTracks(ChosenClass()).View(), &RandomState);
    if (options.mTrackOrder != 0)
    {
        CreateSessionAndShowLobby();
        return;
    }
    sTrackPickerData picker;
    if (options.mScheduleCount > 0)
    {
        const ScheduleEntry entry = options.mSchedule[0];
        picker.mSelection = ScheduleEntryTrack(entry);
        picker.mWeather = ScheduleEntryOption(entry);
        picker.mFlips = (ScheduleEntryFlagB(entry) ? 1 : 0) | (ScheduleEntryFlagA(entry) ? 2 : 0);
    }
    picker.mFlags = 3 | TrackPickerFlags::kLockedMayBeChosen;
    picker.mList = ChosenClass() == GameType::Extreme ? eTrackList::Street : eTrackList::Championship;
    picker.mScroll = float(std::max(0, picker.mSelection));
    ShowTrackPicker(picker, &HostTrackChosen);
}

/// The rider choice of the local player at that place in the sign-in order; past the last, the schedule.
void RiderStep(int32_t order)
{
    gHosting.mRiderOrder = order;
    if (order >= LocalPlayers::OrderCount())
    {
        gHosting.mPickingRider = false;
        HostWithCurrentOptions();
        return;
    }
    const int32_t port = LocalPlayers::OrderPort(order);
    sModeRaceSettings& record = gHosting.mRiderRecord;
    record = sModeRaceSettings{};
    record.mGameType = gHosting.mClass;
    record.Rider() = NetworkRiderChoice(port, ChosenClass());
    gHosting.mPickingRider = true;
    SetActingPlayer(port);
    ShowRiderPicker(record, port);
}

void NewTypeClosed()
{
    OpenTypeChoice(true);
}

void OpenNewType()
{
    if (cNetGame* game = Game())
        game->Race().mOptions.SetDefaults();
    ShowGameTypeEditor(false, &NewTypeClosed);
}

void TypeChosen(sScreenData&, int32_t result)
{
    cNetGame* game = Game();
    if (!game)
        return;
    if (result < 0)
    {
        OpenClassChoice();
        return;
    }
    const int32_t entry = std::clamp(gHosting.mTypeChoice, 0, std::max(0, gHosting.mList.mCount - 1));
    const int32_t slot = gHosting.mList.mCount > 0 ? gHosting.mList.mSlots[entry] : -1;
    GameSettings& settings = GetGameSettingsBlock();
    if (slot < 0 || !settings.mGameTypes[slot].mHasName)
    {
        OpenNewType();
        return;
    }
    RaceOptions& options = game->Race().mOptions;
    options = settings.mGameTypes[slot];
    // A stored type's values come back within the rows' ranges before they travel to the clients.
    ApplyGameType(options, GameTypeSettingsOf(options));
    settings.mSelectedGameType = slot;
    DebugPrintf("Hosting: game type %d\n", slot);
    RiderStep(0);
}

void OpenTypeChoice(bool withNewEntry)
{
    gHosting.mList = BuildSavedGameTypeList(withNewEntry);
    const sGameTypeList& list = gHosting.mList;
    if (list.mCount == 0)
    {
        OpenNewType();
        return;
    }
    const GameSettings& settings = GetGameSettingsBlock();
    for (int32_t i = 0; i < list.mCount; ++i)
        gHosting.mTypeChoices[size_t(i)] = list.mSlots[i] < 0
                                               ? sEnumChoice{TextId::kNewGameType}
                                               : sEnumChoice{-1, settings.mGameTypes[list.mSlots[i]].mName, true, i};
    gHosting.mTypeChoice = std::clamp(settings.mSelectedGameType, 0, list.mCount - 1);
    gHosting.mTypeValue =
        std::make_unique<EnumValue>(TextId::kLobbyGameType, &gHosting.mTypeChoice,
                                    std::span<const sEnumChoice>(gHosting.mTypeChoices.data(), size_t(list.mCount)), 0);
    OpenEnumValueEditor(*gHosting.mTypeValue, &TypeChosen,
                        ChosenClass() == GameType::Kv ? kChampionshipTypeEditor : kStreetTypeEditor);
}

void ClassChosen(sScreenData&, int32_t result)
{
    cNetGame* game = Game();
    if (result < 0 || !game)
    {
        // Nothing hosted: the screen below ends the mode on its next input.
        gHosting.mActive = false;
        return;
    }
    game->Race().mGameType = gHosting.mClass;
    DebugPrintf("Hosting: bike class %d\n", gHosting.mClass);
    OpenTypeChoice(false);
}

void OpenClassChoice()
{
    OpenEnumValueEditor(gClassValue, &ClassChosen, kClassEditor);
}
} // namespace

void StartHosting()
{
    cNetGame* game = Game();
    if (!game || !game->CurrentMode()->CreateSession())
        return;
    game->Race().mOptions.SetDefaults();
    gHosting.mActive = true;
    gHosting.mPickingRider = false;
    gHosting.mClass = 0;
    OpenClassChoice();
}

bool HostingInProgress()
{
    return gHosting.mActive;
}

void ContinueHosting()
{
    if (!gHosting.mActive || !gHosting.mPickingRider)
        return;
    gHosting.mPickingRider = false;
    // The picker went back: with back pressed the player chose nothing, and the game type is asked again.
    if (LastMenuButtons() & MenuButton::kBack)
    {
        OpenTypeChoice(false);
        return;
    }
    const int32_t port = LocalPlayers::OrderPort(gHosting.mRiderOrder);
    if (StoreNetworkRider(port, gHosting.mRiderRecord))
        DebugPrintf("Hosting: player %d rides rider %d\n", gHosting.mRiderOrder,
                    GetPlayerProfile(port).mNetworkRider.mRider);
    RiderStep(gHosting.mRiderOrder + 1);
}
