#include "net/screens/lobby_options.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/debug_output.h"
#include "core/language_table.h"
#include "core/maths/random.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/game_type_editor.h"
#include "net/screens/session_race_start.h"
#include "screens/custom/bike_setup.h"
#include "screens/custom/custom_screens.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/rider_select_screen.h"
#include "screens/front_end/track_select_screen.h"

namespace
{
using namespace NetGame;

constexpr int32_t kTextOf[] = {TextId::kLobbyChooseTrack, TextId::kLobbyChooseRider, TextId::kBikeSetup,
                               TextId::kEditCreatedRider, TextId::kLobbyGameType,    TextId::kLobbyResetPoints,
                               TextId::kOptions};

/// The network rider selection's word for the profile's own rider.
constexpr int32_t kOwnRiderSelection = -2;

/// The port whose choices the pop-up edits, set when it opens.
int32_t gActingPort = 0;
/// The rider picker edits this record; the pop-up takes the rider back when the picker returns to it.
sModeRaceSettings gRiderRecord;
bool gPickingRider = false;
std::string gRiderBefore;

cNetGame* Game()
{
    cNetGame* game = cNetGame::Get();
    return game && game->CurrentMode() ? game : nullptr;
}

GameType SessionType()
{
    cNetGame* game = Game();
    return game && game->Race().mGameType == 1 ? GameType::Extreme : GameType::Kv;
}

void OpenRiderChoice()
{
    gRiderRecord = sModeRaceSettings{};
    gRiderRecord.mGameType = SessionType() == GameType::Extreme ? 1 : 0;
    gRiderRecord.Rider() = NetworkRiderChoice(gActingPort, SessionType());
    gRiderBefore = gRiderRecord.Rider();
    gPickingRider = true;
    ShowRiderPicker(gRiderRecord, gActingPort);
}

/// The picker has gone back to the pop-up: a rider it chose becomes the player's network rider.
void TakeChosenRider()
{
    gPickingRider = false;
    if (gRiderRecord.Rider() == gRiderBefore)
        return;
    StoreNetworkRider(gActingPort, gRiderRecord);
}

void LobbyTrackChosen(sScreenData& data, int32_t result)
{
    const auto& picker = static_cast<const sTrackPickerData&>(data);
    cNetGame* game = Game();
    if (result >= 0 && game && GetTrackData(result))
    {
        const GameType type = SessionType();
        RaceOptions& options = game->Race().mOptions;
        ChooseScheduleTrack(options, result, type == GameType::Kv && picker.mWeather != 0, picker.mFlips,
                            cClassTracks(type).View());
        DebugPrintf("Lobby: track %d chosen for race %d of %d\n", result, options.mScheduleCursor + 1,
                    options.mScheduleCount);
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void OpenTrackChoice()
{
    cNetGame* game = Game();
    if (!game)
        return;
    const RaceOptions& options = game->Race().mOptions;
    sTrackPickerData picker;
    if (options.mScheduleCursor < options.mScheduleCount)
    {
        const ScheduleEntry entry = options.mSchedule[options.mScheduleCursor];
        picker.mSelection = ScheduleEntryTrack(entry);
        picker.mWeather = ScheduleEntryOption(entry);
        picker.mFlips = (ScheduleEntryFlagB(entry) ? 1 : 0) | (ScheduleEntryFlagA(entry) ? 2 : 0);
    }
    else
    {
        // Nothing chosen yet: the host's quick-race choice, which the race would take.
        const sModeRaceSettings& record = QuickRaceRecord(gActingPort);
        picker.mSelection = record.Track();
        picker.mWeather = record.mGameType == 1 ? 0 : record.mWeather;
        picker.mFlips = record.Flips();
    }
    picker.mFlags = 3 | TrackPickerFlags::kLockedMayBeChosen;
    picker.mList = SessionType() == GameType::Extreme ? eTrackList::Street : eTrackList::Championship;
    picker.mScroll = float(std::max(0, picker.mSelection));
    ShowTrackPicker(picker, &LobbyTrackChosen);
}

/// A signed-in player's own profile keeps a created rider; a guest has none.
bool HasCreatedRider(int32_t port)
{
    const ProfileSlot& slot = GetProfileSlot(port);
    return slot.mState != eSlotState::Empty && !slot.mGuest;
}

void CreatedRiderEdited(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

void ResetPointsAnswered(sScreenData&, int32_t answer)
{
    cNetGame* game = Game();
    if (answer != 0 || !game)
        return;
    ResetSessionPoints(game->CurrentMode()->Session(), game->Race());
    DebugPrintf("Lobby: every player's points reset\n");
    GoBackScreen(ScreenLayer::kMenu);
}

/// The game type's track order, weather and flips as the pop-up opened: a change of any builds a new schedule.
std::array<uint8_t, 4> gTrackBytes{};

std::array<uint8_t, 4> TrackBytes(const RaceOptions& o)
{
    return {o.mTrackOrder, o.mWeather, o.mMirrored, o.mReversed};
}

void GameTypeClosed()
{
    if (cNetGame* game = Game())
        if (RebuildScheduleIfTracksChanged(game->Race().mOptions, gTrackBytes, cClassTracks(SessionType()).View(),
                                           &RandomState))
            DebugPrintf("Lobby: the schedule was built again, %d races\n", game->Race().mOptions.mScheduleCount);
}

void OpenGameType()
{
    if (cNetGame* game = Game())
    {
        gTrackBytes = TrackBytes(game->Race().mOptions);
        ShowGameTypeEditor(true, &GameTypeClosed);
    }
}

class cLobbyOptionsScreen final : public MenuScreen
{
public:
    cLobbyOptionsScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        if (gPickingRider)
            TakeChosenRider();
        mCount = LobbyOptionEntries(MachineSessionHosted(), HasCreatedRider(gActingPort), mEntries);
        for (int32_t i = 0; i < mCount; ++i)
            mItems[size_t(i)] = MenuItem::FromTextId(kTextOf[int32_t(mEntries[i])], MenuItemFlags::kTextId);
        sMenuDescription& menu = Description(data);
        menu.mItems = MenuItems(mItems.data(), size_t(mCount));
        menu.mSelection = std::clamp(menu.mSelection, 0, mCount - 1);
        MenuScreen::Enter(data);
        DebugPrintf("Lobby options: %d entries\n", mCount);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
        {
            GoBackScreen(ScreenLayer::kMenu);
            return ScreenResult::kNothing;
        }
        if (result < 0 || result >= mCount)
            return ScreenResult::kNothing;
        switch (mEntries[result])
        {
        case eLobbyOption::Track: OpenTrackChoice(); break;
        case eLobbyOption::Rider: OpenRiderChoice(); break;
        case eLobbyOption::BikeSetup: OpenBikeSetup(gActingPort); break;
        case eLobbyOption::CreatedRider:
            ShowCreateRider(gActingPort, SessionType() == GameType::Extreme ? 1 : 0, &CreatedRiderEdited);
            break;
        case eLobbyOption::GameType: OpenGameType(); break;
        case eLobbyOption::ResetPoints: {
            AlertAnswers answers;
            answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
            ShowAlert(AlertText(TextId::kLobbyResetPointsQuestion), answers, &ResetPointsAnswered, -1);
            break;
        }
        case eLobbyOption::PlayerOptions: OpenPlayerOptions(); break;
        }
        return ScreenResult::kNothing;
    }

private:
    eLobbyOption mEntries[kLobbyOptionCount] = {};
    std::array<MenuItem, kLobbyOptionCount> mItems;
    int32_t mCount = 0;
};

tRegisteredScreen<cLobbyOptionsScreen> gLobbyOptions{ScreenContext::kFrontEnd};
} // namespace

bool RidesOwnNetworkRider(int32_t port)
{
    return HasCustomRider(port) && GetPlayerProfile(port).mNetworkRider.mRider == kOwnRiderSelection;
}

std::string NetworkRiderChoice(int32_t port, GameType type)
{
    if (RidesOwnNetworkRider(port))
        return kCustomRiderChoice;
    const int32_t index = GetPlayerProfile(port).mNetworkRider.mRider;
    const BuiltInRiderData* rider = index >= 0 && index <= kMaxRiderIndex ? GetBuiltInRiderData(index) : nullptr;
    return rider && rider->mType == type ? rider->mKey.Text() : "";
}

bool StoreNetworkRider(int32_t port, const sModeRaceSettings& record)
{
    sSavedRiderSelection& selection = GetPlayerProfile(port).mNetworkRider;
    if (RidesCustomRider(record, port))
    {
        selection.mRider = kOwnRiderSelection;
        DebugPrintf("Lobby: the profile's own rider chosen\n");
        return true;
    }
    const int32_t index = BuiltInRiderIndex(PlayerRider(record));
    if (index < 0 || index > kMaxRiderIndex)
        return false;
    selection.mRider = index;
    DebugPrintf("Lobby: network rider %d chosen\n", index);
    return true;
}

int32_t NetworkRiderIndex(int32_t port, bool street)
{
    const PlayerProfile& profile = GetPlayerProfile(port);
    const int32_t index = RidesOwnNetworkRider(port)
                              ? BuiltInRiderIndex(CustomRiderBase(profile, street ? GameType::Extreme : GameType::Kv))
                              : profile.mNetworkRider.mRider;
    const BuiltInRiderData* data = index >= 0 && index <= kMaxRiderIndex ? GetBuiltInRiderData(index) : nullptr;
    return data && data->mEnabled ? index : -1;
}

int32_t LobbyOptionEntries(bool host, bool createdRider, eLobbyOption (&out)[kLobbyOptionCount])
{
    int32_t n = 0;
    if (host)
        out[n++] = eLobbyOption::Track;
    out[n++] = eLobbyOption::Rider;
    out[n++] = eLobbyOption::BikeSetup;
    if (createdRider)
        out[n++] = eLobbyOption::CreatedRider;
    if (host)
    {
        out[n++] = eLobbyOption::GameType;
        out[n++] = eLobbyOption::ResetPoints;
    }
    out[n++] = eLobbyOption::PlayerOptions;
    return n;
}

bool RebuildScheduleIfTracksChanged(RaceOptions& options, const std::array<uint8_t, 4>& before,
                                    const sScheduleTracks& tracks, uint64_t* random)
{
    if (TrackBytes(options) == before)
        return false;
    const int32_t cursor = options.mScheduleCursor;
    BuildSchedule(options, tracks, random);
    options.mScheduleCursor = options.mScheduleCount > 0 ? uint8_t(cursor % options.mScheduleCount) : 0;
    return true;
}

void ResetSessionPoints(Net::cSession& session, NetGame::sSessionRace& race)
{
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[p]);
        for (int32_t i = 0; peer && i < peer->mPlayerCount && i < Net::kMaxLocalPlayers; ++i)
            peer->Player(i).mRaceValue = 0;
    }
    race.mOptionsChanged = true;
}

void ShowLobbyOptions()
{
    if (!Game())
        return;
    const int32_t acting = ActingPlayer();
    gActingPort = acting >= 0 ? acting : LocalPlayers::ActingPort();
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kLobbyOptionsTitle), {}, 0, MenuFlags::kPopupMenu, nullptr);
    ShowScreen(gLobbyOptions.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
