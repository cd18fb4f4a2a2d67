#include "screens/race/pause_menu.h"

#include "data/bike_setup_store.h"
#include "data/player_profile.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_end.h"
#include "game/race/race_state.h"
#include "game/season/running_season.h"
#include "game/settings/game_settings.h"
#include "screens/challenge/challenge_result_screen.h"
#include "screens/custom/bike_setup.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/race_leaving.h"
#include "screens/race/reposition_bike_screen.h"
#include "screens/race_end/race_info_screens.h"
#include "screens/race_end/weekend_steps.h"
#include "screens/replay/replay_panel.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <cmath>

namespace
{

using PauseAction = void (*)();

constexpr int32_t kMaxPauseItems = 13;
constexpr int32_t kTestingChallenge = 18;
/// The replay holds nothing to watch before this race frame.
constexpr int32_t kFirstReplayFrame = 31;

class cPauseMenuScreen : public MenuScreen
{
public:
    cPauseMenuScreen() : MenuScreen(ScreenFlags::kPausesRace | ScreenFlags::kDimsRace) {}

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
};

tRegisteredScreen<cPauseMenuScreen> gPauseMenu{ScreenContext::kRace};

struct sPauseMenuState
{
    int32_t mPausingPlayer = -1;
    MenuItem mItems[kMaxPauseItems];
    PauseAction mActions[kMaxPauseItems] = {};
    int32_t mCount = 0;
};
sPauseMenuState gPause;

eGameMode Mode()
{
    return gGameSettings.Mode();
}

bool IsQualifying()
{
    return Mode() == eGameMode::KvQualify || Mode() == eGameMode::ExQualify;
}

bool IsPracticeOrPreview()
{
    return Mode() == eGameMode::Practice || Mode() == eGameMode::Preview;
}

bool IsTestingChallenge()
{
    return gGameSettings.mChallengeNumber.Value() == kTestingChallenge;
}

bool ChampionshipScoring()
{
    return gGameSettings.mScoringMode.Get() == eScoringMode::Championship;
}

// A race between machines has no restart; split screen on one machine does.
bool NetworkedRace()
{
    return Mode() == eGameMode::Lan || Mode() == eGameMode::Live;
}

void AddItem(int32_t textId, PauseAction action, uint32_t flags = 0)
{
    if (gPause.mCount >= kMaxPauseItems)
        return;
    gPause.mItems[gPause.mCount] = MenuItem::FromTextId(textId, flags);
    gPause.mActions[gPause.mCount] = action;
    ++gPause.mCount;
}

int32_t ContinueText()
{
    if (IsPracticeOrPreview())
        return gGameSettings.mTestSettingsMode.Value() ? TextId::kContinueTesting : TextId::kContinuePractice;
    if (Mode() == eGameMode::Training)
        return IsTestingChallenge() ? TextId::kContinueTraining : TextId::kContinueChallenge;
    if (IsQualifying())
        return TextId::kContinueQualifying;
    return TextId::kContinueRace;
}

int32_t QuitText()
{
    if (IsPracticeOrPreview())
        return gGameSettings.mTestSettingsMode.Value() ? TextId::kQuitTesting : TextId::kQuitPractice;
    if (IsQualifying())
        return TextId::kQuitQualifying;
    if (Mode() == eGameMode::Training)
        return IsTestingChallenge() ? TextId::kQuitTraining : TextId::kQuitChallenge;
    if (Mode() == eGameMode::SplitScreen && ChampionshipScoring())
        return TextId::kQuitQualifying;
    return TextId::kQuitRace;
}

int32_t QuitQuestion()
{
    if (IsQualifying())
        return TextId::kQuitQualifyingQuestion;
    if (IsPracticeOrPreview())
        return gGameSettings.mTestSettingsMode.Value() ? TextId::kQuitTestingQuestion : TextId::kQuitPracticeQuestion;
    if (Mode() == eGameMode::Training)
        return TextId::kQuitChallengeQuestion;
    if (Mode() == eGameMode::TimeTrial)
        return TextId::kQuitTimeTrialQuestion;
    return TextId::kQuitRaceQuestion;
}

AlertAnswers YesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = LanguageTable::GetString(TextId::kYes);
    answers.mAnswers[1] = LanguageTable::GetString(TextId::kNo);
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    return answers;
}

void RestartAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    ApplyPauseChanges();
    GameFlags |= kGameFlagRestart | kGameFlagLeaving;
    ShowRaceLeavingScreen();
}

void QuitAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    ApplyPauseChanges();
    // A season's race left here is abandoned: its round waits for a skip; a qualifying keeps its laps.
    QuitSeasonSession(CurrentRace());
    GameFlags |= kGameFlagPaused | kGameFlagLeaving | kGameFlagQuitFromMenu;
    ShowRaceLeavingScreen();
    LeaveRace();
}

void WatchReplay()
{
    ShowReplayPanel(eReplayPanelUse::PauseMenu);
}

bool FollowsABike()
{
    return CurrentRace() && RaceCameraCount() > 0;
}

void ConfirmRestart()
{
    const int32_t question =
        Mode() == eGameMode::Training ? TextId::kRestartChallengeQuestion : TextId::kRestartRaceQuestion;
    ShowAlert(AlertText(question), YesNo(), &RestartAnswered, -1);
}

void ConfirmQuit()
{
    ShowAlert(AlertText(QuitQuestion()), YesNo(), &QuitAnswered, -1);
}

// Two views trade side by side for one above the other, and back.
void ChangeSplit()
{
    gRaceState.mSplitSideBySide = !gRaceState.mSplitSideBySide;
}

// Set-up changes wait for a session that can take them: not a race under way.
bool SetupMayChange()
{
    const eGameMode mode = Mode();
    return mode == eGameMode::KvQualify || IsPracticeOrPreview() || mode == eGameMode::TimeTrial;
}

void OpenPauseSetup()
{
    OpenBikeSetup(gPause.mPausingPlayer < 0 ? 0 : gPause.mPausingPlayer);
}

void BuildItems()
{
    gPause.mCount = 0;
    AddItem(ContinueText(), &ResumeFromPause);
    if (!ChampionshipScoring() && !IsPracticeOrPreview() && !NetworkedRace())
    {
        const bool training = Mode() == eGameMode::Training;
        AddItem(training ? (IsTestingChallenge() ? TextId::kRestartTraining : TextId::kRestartChallenge)
                         : TextId::kRestartRace,
                &ConfirmRestart);
    }
    AddItem(QuitText(), &ConfirmQuit);
    if (IsPracticeOrPreview() || Mode() == eGameMode::TimeTrial)
        AddItem(TextId::kRepositionBike, &ShowRepositionBike);
    if (SetupMayChange())
        AddItem(TextId::kBikeSetup, &OpenPauseSetup);
    // Every race bike keeps its laps' sections, which is what the telemetry shows.
    if (Telemetry() && (FollowsABike() || Mode() == eGameMode::Training))
        AddItem(TextId::kTelemetry, &ShowTelemetryScreen, FollowsABike() ? 0u : MenuItemFlags::kDisabled);
    if (FollowsABike())
        AddItem(TextId::kTrackAchievements, &ShowTrackAchievementsScreen);
    if (RaceCameraCount() == 2)
        AddItem(TextId::kChangeSplit, &ChangeSplit);
    if (gGameSettings.mStoreReplay.Value())
        AddItem(TextId::kViewReplay, &WatchReplay,
                gRaceState.mFrame < kFirstReplayFrame ? MenuItemFlags::kDisabled : 0u);
}

// The first view's player when nobody named one.
int32_t FirstViewPlayer()
{
    if (RaceCameraCount() < 1)
        return 0;
    const int port = RaceCamera(0).Target().GameData().PlayerPort();
    return port >= 0 ? port : 0;
}

void cPauseMenuScreen::Enter(sScreenData& data)
{
    if (gPause.mPausingPlayer < 0)
        gPause.mPausingPlayer = FirstViewPlayer();
    BuildItems();
    sMenuDescription& menu = Description(data);
    menu.mItems = MenuItems(gPause.mItems, size_t(gPause.mCount));
    menu.mSelection = SnapMenuSelection(menu.mItems, menu.mSelection);
    menu.mScroll = float(menu.mSelection);
}

int32_t cPauseMenuScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    MenuScreen::HandleInput(data, buttons);
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        const int32_t selected = menu.mSelection;
        if (selected >= 0 && selected < gPause.mCount && !gPause.mItems[selected].IsDisabled() &&
            gPause.mActions[selected])
            gPause.mActions[selected]();
    }
    else if (buttons & MenuButton::kBack)
        ResumeFromPause();
    return ScreenResult::kNothing;
}

void cPauseMenuScreen::Draw(sScreenData& data, float position, bool)
{
    sMenuDescription& menu = Description(data);
    DrawScreenTitle(this, menu.mTitle, position);
    PopupMenuSpec spec(menu.mItems, menu.mSelection, menu.mScroll, PopupMenuKind::kVertical);
    spec.mParams.mSelectedWidth = 0.3f;
    spec.mParams.mUnselectedWidth = 0.2f;
    DrawPopupMenu(spec, 1.0f - std::fabs(position), position,
                  GameFlags == kGameFlagFrontEnd ? PopupFlags::kCentreMenu : 0u);
}

} // namespace

void ConfirmRaceRestart()
{
    ConfirmRestart();
}

void ShowPauseMenu(int32_t player)
{
    cPauseMenuScreen* screen = gPauseMenu.Get();
    // The failed challenge's screen takes the first press, the pause button included.
    if (!screen || ChallengeFailedScreenWaiting())
        return;
    gPause.mPausingPlayer = player;
    sMenuDescription menu;
    menu.Init(LanguageTable::GetString(TextId::kPaused), {}, 0, MenuFlags::kStandardLegends, nullptr);
    ShowScreen(screen, &NoScreenCallback, menu, player < 0 ? -1 : player, ScreenLayer::kOwn, true, false);
    PlayMenuSound(eMenuSound::Accept);
    if (player >= 0)
        GetPlayerProfile(player).mSetupChanged = false;
}

void ApplyPauseChanges()
{
    if (gPause.mPausingPlayer < 0)
        return;
    cRace* race = CurrentRace();
    if (!race)
        return;
    for (int i = 0; i < race->mBikes.Count(); ++i)
    {
        cRaceBike& bike = race->mBikes.Bike(i);
        if (bike.Type() != eBikeType::Human || bike.GameData().PlayerPort() != gPause.mPausingPlayer)
            continue;
        PlayerProfile& profile = GetPlayerProfile(gPause.mPausingPlayer);
        profile.ApplyToGameData(bike.GameData(), nullptr);
        // The body reads its set-up only when it is built: a changed one builds it again.
        if (profile.mSetupChanged)
        {
            SetBikeSetup(bike.GameData(), profile.mActiveSetup);
            bike.mPhysicalBike.Reinitialise();
        }
        profile.mSetupChanged = false;
        gPause.mPausingPlayer = -1;
        return;
    }
}

void ResumeFromPause()
{
    ApplyPauseChanges();
    CloseScreen(gPauseMenu.Get());
}

int32_t PausingPlayer()
{
    return gPause.mPausingPlayer;
}
