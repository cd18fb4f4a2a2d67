#include "screens/multiplayer/waiting_for_players_screen.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "frontend/draw/colour.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/game/net_peer.h"
#include "net/game/start_readiness.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/pause_menu.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/race_end/weekend_steps.h"

namespace
{
using namespace NetGame;

constexpr int32_t kHostSettleTicks = 40;      ///< Updates with everyone ready before the host starts
constexpr int32_t kSpectatorDelayTicks = 120; ///< A spectator gives the host's start this long to show
constexpr int32_t kMaxListed = 16;            ///< Two columns of eight names
constexpr int32_t kNamesPerColumn = 8;
constexpr float kNameColumnWidth = 0.375f; ///< Menu units
constexpr float kNameLeft = 0.125f;
constexpr float kNameTop = 0.215f;
constexpr float kNameLineHeight = 0.044f;
constexpr float kNameFontSize = 18.0f;
constexpr float kLegendScale = 1.0f;

cNetBase* SessionMode()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || mode->Mode() == eNetMode::Splitscreen || !mode->LocalPeer())
        return nullptr;
    return mode;
}

AlertAnswers YesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = LanguageTable::GetString(TextId::kYes);
    answers.mAnswers[1] = LanguageTable::GetString(TextId::kNo);
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    return answers;
}

bool ChampionshipScoring()
{
    return gGameSettings.mScoringMode.Get() == eScoringMode::Championship;
}

class cWaitingForPlayersScreen final : public BaseScreen
{
public:
    cWaitingForPlayersScreen() : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kPausesRace | ScreenFlags::kDimsRace) {}

    void Enter(sScreenData&) override
    {
        mTicks = 0;
        mFirstUpdate = true;
        // The race runs on behind this screen (its clock, the others' bikes); only the riders wait.
        mFlags = (mFlags & ~ScreenFlags::kPausesRace) | ScreenFlags::kParksBikes;
        mReady = false;
        cNetBase* mode = SessionMode();
        mSpectator = mode && mode->LocalPeer()->mRole != eRole::Racer;
    }

    void Update(sScreenData&) override
    {

        if (mFirstUpdate)
        {
            mFirstUpdate = false;
            for (int32_t i = 0; i < RaceCameraCount(); ++i)
                RaceCamera(i).SetMode(eCameraMode::RandomShot);
        }
        cNetBase* mode = SessionMode();
        if (LayerPosition(ScreenLayer::kMenu) != 0.0f || mReady || !mode)
            return;
        if (mode->Session().mHost)
            UpdateHost(*mode);
        else
            UpdateClient(*mode);
    }

    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        cNetBase* mode = SessionMode();
        const bool active = mode && mode->Session().mActive;
        // A spectator whose host has gone back to the menus has no race to watch.
        if (mSpectator && mTicks > kHostSettleTicks && active && !HostInRace(*mode))
        {
            GameFlags |= kGameFlagPaused | kGameFlagLeaving | kGameFlagQuitFromMenu;
            EndRaceSessionNow();
            return 0;
        }
        if (mReady)
        {
            if (!mSpectator && ChampionshipScoring())
                ShowQualifyMonitorOrEnd();
            else
                CloseScreenLayer(ScreenLayer::kMenu, false);
            return 0;
        }
        if (mode && mode->Session().mHost && (buttons & MenuButton::kExtra))
        {
            PlayMenuSound(eMenuSound::Accept);
            ShowAlert(AlertText(TextId::kStartWithoutMissing), YesNo(), &StartWithoutMissingPeers, -1);
            return 0;
        }
        if (buttons & MenuButton::kBack)
        {
            ConfirmLeaveNetworkRace(mode);
            return 0;
        }
        return ScreenResult::kNothing;
    }

    void Draw(sScreenData&, float position, bool) override
    {
        cNetBase* mode = SessionMode();
        const bool host = mode && mode->Session().mHost;
        const int32_t title = mSpectator ? TextId::kSpectate : TextId::kWaitingForPlayers;
        DrawScreenTitle(this, LanguageTable::GetString(title), position);
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(LanguageTable::GetString(TextId::kLeaveLobby), ButtonGlyph::kBack, kLegendScale);
        if (host)
            ButtonBar::Add(LanguageTable::GetString(TextId::kStartNow), ButtonGlyph::kExtra, kLegendScale);
        ButtonBar::Draw();

        const cNetPeer* missing[kMaxListed] = {};
        const int32_t count = mode ? PeersNotReady(*mode, ChampionshipScoring(), missing, kMaxListed) : 0;
        const int32_t listed = count < kMaxListed ? count : kMaxListed;
        const TextStyle names = TextStyle::Init(kNameFontSize, ColourBlack);
        for (int32_t n = 0; n < listed; ++n)
        {
            const MenuPoint at{float(n / kNamesPerColumn) * kNameColumnWidth + kNameLeft,
                               float(n % kNamesPerColumn) * kNameLineHeight + kNameTop};
            DrawText(at, names, PeerName(*missing[n]), 0);
        }
        if (listed == 0)
            DrawText({kNameLeft, kNameTop}, TextStyle::Init(kNameFontSize, ColourWhite),
                     LanguageTable::GetString(TextId::kEveryoneReady), 0);
    }

    /// Set by the answer to "start without them": the host starts once this screen is back on top.
    bool mStartWithoutMissing = false;

private:
    static const char* PeerName(const cNetPeer& peer)
    {
        if (peer.mPlayerCount > 0 && peer.Player(0).mName.CStr()[0] != '\0')
            return peer.Player(0).mName.CStr();
        return LanguageTable::GetString(TextId::kDefaultProfileName);
    }

    void UpdateHost(cNetBase& mode)
    {
        if (mStartWithoutMissing)
        {
            if (GetLayerScreen(ScreenLayer::kOwn) != this)
                return;
            mStartWithoutMissing = false;
            // The machines that were ready still wait for the start signal: without it they would never
            // follow the host to the lights.
            GiveStartSignal(mode);
            RequestRacePhase(eRacePhase::StartingLights, true);
            mReady = true;
            return;
        }
        if (PeersNotReady(mode, ChampionshipScoring(), nullptr, 0) > 0)
            return;
        // Never reset while someone drops back: the start comes at the 41st update with everyone ready.
        ++mTicks;
        if (mTicks <= kHostSettleTicks || GetLayerScreen(ScreenLayer::kOwn) != this)
            return;
        GiveStartSignal(mode);
        if (ChampionshipScoring())
            RequestRacePhase(eRacePhase::Racing, false);
        AdvanceRacePhase();
        mReady = true;
    }

    void UpdateClient(cNetBase& mode)
    {
        ++mTicks;
        if (mSpectator && mTicks <= kSpectatorDelayTicks)
            return;
        if (!HostHasStarted(mode))
            return;
        DebugPrintf("Waiting for players: the host has started the race\n");
        AdvanceRacePhase();
        mReady = true;
    }

    static void StartWithoutMissingPeers(sScreenData&, int32_t answer);
    static void ConfirmLeaveNetworkRace(cNetBase* mode);
    static void LeaveNetworkRaceAnswered(sScreenData&, int32_t answer);

    int32_t mTicks = 0;
    bool mFirstUpdate = false;
    bool mReady = false;
    bool mSpectator = false;
};

tRegisteredScreen<cWaitingForPlayersScreen> gWaiting{ScreenContext::kRace};

void cWaitingForPlayersScreen::StartWithoutMissingPeers(sScreenData&, int32_t answer)
{
    cNetBase* mode = SessionMode();
    cWaitingForPlayersScreen* screen = gWaiting.Get();
    if (answer != 0 || !mode || !screen)
        return;
    SendAwayPeersNotReady(*mode, ChampionshipScoring());
    screen->mTicks = 0;
    screen->mStartWithoutMissing = true;
}

void cWaitingForPlayersScreen::ConfirmLeaveNetworkRace(cNetBase* mode)
{
    const bool host = mode && mode->Session().mHost;
    const int32_t question = host ? TextId::kCloseSessionForEveryone : TextId::kLeaveSessionQuestion;
    ShowAlert(AlertText(question), YesNo(), &LeaveNetworkRaceAnswered, -1);
}

void cWaitingForPlayersScreen::LeaveNetworkRaceAnswered(sScreenData&, int32_t answer)
{
    cNetBase* mode = SessionMode();
    if (answer != 0)
        return;
    const auto leave = [] {
        ApplyPauseChanges();
        GameFlags |= kGameFlagPaused | kGameFlagLeaving | kGameFlagQuitFromMenu;
        EndRaceSessionNow();
    };
    if (mode)
        mode->Close(leave);
    else
        leave();
}
} // namespace

bool ShowWaitingForPlayersIfNetworked()
{
    cNetBase* mode = SessionMode();
    cWaitingForPlayersScreen* screen = gWaiting.Get();
    const eGameMode game = gGameSettings.Mode();
    const bool multiplayer = game == eGameMode::Lan || game == eGameMode::Live || game == eGameMode::SplitScreen;
    if (!mode || !screen || !multiplayer)
        return false;
    screen->mStartWithoutMissing = false;
    if (mode->Session().mHost)
        ClearStartSignal(*mode);
    ShowScreen(screen, nullptr, -1, ScreenLayer::kOwn, true, false);
    return true;
}

bool IsWaitingForPlayersShown()
{
    return gWaiting.Get() && IsScreenShown(gWaiting.Get());
}
