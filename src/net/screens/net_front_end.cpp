#include "net/screens/net_front_end.h"

#include <cstring>
#include <functional>

#include "core/chat_log.h"
#include "core/debug_output.h"
#include "core/language_table.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "frontend/loading/loading_spinner.h"
#include "frontend/menu/menu_style.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_game_host.h"
#include "net/game/net_modes.h"
#include "net/lib/interface_list.h"
#include "net/screens/lobby_options.h"
#include "net/screens/session_race_start.h"
#include "net/screens/session_screens.h"
#include "platform/processor.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"
#include "screens/multiplayer/waiting_for_players_screen.h"

namespace
{
using namespace NetGame;

constexpr int32_t kBusyMinimumInputs = 10;
int32_t gChatFrames = 0;
uint64_t gStartCount = 0;

bool MultiplayerGameMode()
{
    const auto mode = static_cast<eGameMode>(gGameSettings.mMode.Value());
    return mode == eGameMode::SplitScreen || mode == eGameMode::Lan || mode == eGameMode::Live;
}

class cNetBusyScreen final : public Screen
{
public:
    cNetBusyScreen() : Screen(ScreenLayer::kOverPopup, 0, 0, 0) {}
    void Enter(sScreenData&) override
    {
        mCountdown = kBusyMinimumInputs;
        mCancelled = false;
        LoadingSpinner.Show();
        mSpinner = true;
    }
    void Hidden(sScreenData&) override
    {
        if (mSpinner)
            LoadingSpinner.Hide();
        mSpinner = false;
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (!MultiplayerGameMode() && (GameFlags & kGameFlagFrontEnd) == 0)
            return ScreenResult::kCloseReport;
        if ((buttons & 0x400) != 0)
            mCancelled = true;
        if (mCountdown > 0)
        {
            --mCountdown;
            return ScreenResult::kNothing;
        }
        cNetGame* game = cNetGame::Get();
        if (!game || !game->CurrentMode())
            return ScreenResult::kCloseReport;
        const Net::cTaskStatus* status = game->CurrentMode()->BusyOperation();
        if (status && status->mState != 2)
            return ScreenResult::kNothing;
        return ScreenResult::kCloseReport;
    }
    void Draw(sScreenData&, float, bool) override
    {
        // Back cancels where a join can be waited for: not in split screen, which has no join task.
        const cNetGame* game = cNetGame::Get();
        cNetBase* mode = game ? game->CurrentMode() : nullptr;
        if (!mode || mode->Mode() == eNetMode::Splitscreen || !mode->JoinSession())
            return;
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kCancel), 'B', 1.0f);
        ButtonBar::Draw();
    }
    bool Cancelled() const { return mCancelled; }

private:
    int32_t mCountdown = 0;
    bool mCancelled = false;
    bool mSpinner = false;
};

tRegisteredScreen<cNetBusyScreen> gBusy{ScreenContext::kFrontEnd};

std::function<void()> gLeavingDone;
void (*gBusyDone)() = nullptr;

void BusyClosed(sScreenData&, int32_t)
{
    if (auto done = std::move(gLeavingDone))
    {
        gLeavingDone = nullptr;
        done();
    }
    if (void (*done)() = gBusyDone)
    {
        gBusyDone = nullptr;
        done();
    }
}

void ShowBusy()
{
    ShowScreen(gBusy.Get(), &BusyClosed, -1, ScreenLayer::kOwn, true, false);
}

void ErrorAnswered(sScreenData&, int32_t)
{
    LeaveNetworkGame();
}

/// What the network layer reads of the game while the menus or a race run.
class cGameNetHost final : public INetGameHost
{
public:
    sLocalSituation Situation() const override
    {
        sLocalSituation s;
        s.mFrontEnd = (GameFlags & kGameFlagFrontEnd) != 0;
        s.mLoading = (GameFlags & kGameFlagLoading) != 0;
        s.mLoadingBusy = (GameFlags & kGameFlagLoadingRace) != 0;
        s.mRace = (GameFlags & kGameFlagRace) != 0;
        s.mGoAwayShown = IsScreenShown(SharedGoAwayScreen());
        s.mLobbyShown = IsNetworkLobbyShown();
        s.mPausedLayer = (GameFlags & kGameFlagPaused) != 0;
        s.mRacePhase = static_cast<int32_t>(gRaceState.mPhase);
        s.mWaitingScreenWithPopup = IsWaitingForPlayersShown() && GetLayerScreen(ScreenLayer::kCount - 1) != nullptr;
        return s;
    }
    bool NetworkGame() const override { return MultiplayerGameMode() || cNetGame::Get()->CurrentMode() != nullptr; }
    bool EventsMayShow() const override
    {
        if ((GameFlags & (kGameFlagFrontEnd | kGameFlagRace)) == 0 ||
            (GameFlags & (kGameFlagLoading | kGameFlagLeaving)) != 0)
            return false;
        return GetLayerScreen(8) == nullptr && (GetLayerScreen(7) == nullptr || GetLayerScreen(7) == gBusy.Get());
    }
    bool InRace() const override { return (GameFlags & kGameFlagRace) != 0; }
    bool InFrontEnd() const override { return (GameFlags & kGameFlagFrontEnd) != 0; }
    bool AlertShown() const override
    {
        return GetLayerScreen(ScreenLayer::kMenu) == SharedAlertScreen() ||
               GetLayerScreen(ScreenLayer::kPopup) == SharedAlertScreen();
    }
    void ShowNetworkError(int32_t textId) override
    {
        DebugPrintf("Network error shown: %s\n", LanguageTable::GetString(textId));
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers;
        ShowAlert(AlertText(textId), answers, &ErrorAnswered, -1);
    }
    void ShowLeaving(std::function<void()> done) override
    {
        gLeavingDone = std::move(done);
        ShowBusy();
    }
    bool BusyCancelled() const override { return IsScreenShown(gBusy.Get()) && gBusy.Get()->Cancelled(); }
    int32_t LocalPlayerCount() const override { return LocalPlayers::OrderCount(); }
    void FillLocalPlayer(int32_t order, sNetPlayerInfo& info, const char*& name) const override
    {
        const int32_t port = LocalPlayers::OrderPort(order);
        info.SetDefaults();
        name = LocalPlayers::Slot(port).mName.c_str();
        // The rider the player chose in the lobby's options, while it is one of the game's; the profile's own
        // rider enters on the block it takes, and this machine dresses it.
        cNetGame* game = cNetGame::Get();
        info.mRider = NetworkRiderIndex(port, game && game->Race().mGameType == 1);
    }
    float ProfileRating(int32_t order) const override
    {
        return GetPlayerProfile(LocalPlayers::OrderPort(order)).mRating;
    }
    void StoreProfileRating(int32_t order, float rating) override
    {
        PlayerProfile& profile = GetPlayerProfile(LocalPlayers::OrderPort(order));
        profile.mRating = rating;
        if (rating > profile.mBestRating)
            profile.mBestRating = rating;
    }
    bool LobbyOnTop() const override { return IsNetworkLobbyShown(); }
    void ShowRaceInProgress(int32_t, int32_t, int32_t, std::function<void(bool)>) override {}
    void EnterSessionRace() override { EnterSessionRaceHere(); }
};

cGameNetHost gHost;

int32_t ChatFrame()
{
    return gChatFrames;
}
} // namespace

void StartNetwork(const char* home)
{
    gStartCount = Platform::ReadHighResCounter();
    Net::SetMachineHome(home);
    cNetGame& game = CreateNetCore();
    game.SetHost(&gHost);
    ChatLog::SetFrameHook(&ChatFrame);
}

void UpdateNetwork()
{
    ++gChatFrames;
    cNetGame* game = cNetGame::Get();
    if (!game)
        return;
    // Seconds since the network started: a float of the machine's uptime would lose the 25 ms steps.
    const double seconds = static_cast<double>(Platform::ReadHighResCounter() - gStartCount) /
                           static_cast<double>(Platform::HighResFrequency());
    game->Update(static_cast<float>(seconds));
}

void StopNetwork()
{
    DestroyNetCore();
}

void LeaveNetworkGame()
{
    // Runs as the busy pop-up's completion, while the stack closes it: nothing here closes a layer at once.
    const auto back = [] {
        if ((GameFlags & kGameFlagFrontEnd) != 0)
            EnterFrontEndMenus(true);
        else if ((GameFlags & kGameFlagRace) != 0)
            SetGameFlagsWord(GameFlags | kGameFlagLeaving | kGameFlagQuitFromMenu);
    };
    cNetGame* game = cNetGame::Get();
    if (game && game->CurrentMode())
        game->CurrentMode()->Close(back);
    else
        back();
}

Screen* SharedNetBusyScreen()
{
    return gBusy.Get();
}

void ShowNetBusy(void (*done)())
{
    gBusyDone = done;
    ShowBusy();
}
