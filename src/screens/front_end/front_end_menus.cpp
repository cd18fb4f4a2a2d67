#include "screens/front_end/front_end_menus.h"
#include "net/screens/session_screens.h"
#include "screens/multiplayer/multiplayer_menu.h"

#include "data/profile_slots.h"
#include "frontend/draw/theme.h"
#include "frontend/race_setup/race_setup.h"
#include "screens/career/career_flow.h"
#include "screens/career/championship_flow.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/code_words.h"
#include "screens/front_end/extras_menu.h"
#include "screens/front_end/front_end_notices.h"
#include "screens/front_end/hidden_options.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/minigame_menu.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/signon_screen.h"
#include "screens/front_end/single_player.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"
#include "platform/events.h"

#include <algorithm>
#include <array>

namespace
{

/// What the main menu reports for each of its items.
enum class eMainMenuResult : int32_t
{
    SinglePlayer = 0,
    Multiplayer = 1,
    Options = 2,
    Extras = 4,
    HiddenOptions = 5,
};

/// Only the items whose screens exist are listed; the table maps a listed row to its result.
constexpr int32_t kMainMenuRows = 4;
constexpr std::array<eMainMenuResult, kMainMenuRows> kMainMenuResults = {
    eMainMenuResult::SinglePlayer, eMainMenuResult::Multiplayer, eMainMenuResult::Options, eMainMenuResult::Extras};
constexpr std::array<int32_t, kMainMenuRows> kMainMenuTexts = {TextId::kSinglePlayer, TextId::kMultiplayer,
                                                               TextId::kOptions, TextId::kExtras};

class GameModeScreen : public MenuScreen
{
public:
    GameModeScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
};

tRegisteredScreen<GameModeScreen> gGameModeScreen{ScreenContext::kFrontEnd};

struct sMainMenu
{
    std::array<MenuItem, kMainMenuRows> mItems;
};
sMainMenu gMainMenu;

// The menu state lives for the process: the menu screens are built again at each entry.
eMenuState gMenuState = eMenuState::MainMenu;

void GameModeMenuCallback(sScreenData& data, int32_t result);

void QuitAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    DebugPrintf("Quitting from the menus\n");
    Platform::PostQuit(0);
}

void ShowSignonAfterLeaving()
{
    ShowSignonScreen(RecordedSignonData(), false);
}

// Yes quits, Change Player leaves the profiles for the sign-on screen, No stays. Either way out, what the
// players changed since their profiles were last written (their options, say) is written first: leaving
// puts the profile slots back to new-profile defaults.
void MainMenuBackAnswered(sScreenData& data, int32_t result)
{
    if (result == 0 || result == 1)
        SaveChangedProfiles(nullptr, nullptr);
    if (result == 0)
    {
        QuitAnswered(data, 0);
        return;
    }
    if (result != 1)
        return;
    CloseScreenLayer(ScreenLayer::kMenu, false);
    RememberSignIn();
    LeaveLocalPlayers(&ShowSignonAfterLeaving);
}

void GameModeScreen::Enter(sScreenData& data)
{
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
        if (LocalPlayers::Slot(port).mState == eLocalSlot::SittingOut)
            LocalPlayers::Slot(port).mState = eLocalSlot::Playing;
    LocalPlayers::RebuildOrder();
    DebugPrintf("Main menu: %d playing\n", LocalPlayers::PlayingCount());
    // Several players are likelier to ride together: the menu opens on multiplayer.
    sMenuDescription& menu = Description(data);
    const auto multiplayer = std::find(kMainMenuResults.begin(), kMainMenuResults.end(), eMainMenuResult::Multiplayer);
    if (LocalPlayers::PlayingCount() > 1 && menu.mSelection == 0 && multiplayer != kMainMenuResults.end())
    {
        menu.mSelection = int32_t(multiplayer - kMainMenuResults.begin());
        menu.mScroll = float(menu.mSelection);
    }
    MenuScreen::Enter(data);
}

int32_t GameModeScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    // A press that goes on with a code word is the word's alone; the first letter still moves the menu.
    if (FeedCodeWords())
        return ScreenResult::kNothing;
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result == ScreenResult::kBack)
    {
        AlertAnswers answers;
        answers.mAnswers[0] = LanguageTable::GetString(TextId::kYes);
        answers.mAnswers[1] = LanguageTable::GetString(TextId::kChangePlayer);
        answers.mAnswers[2] = LanguageTable::GetString(TextId::kNo);
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
        ShowAlert(AlertText(TextId::kQuitGameQuestion), answers, &MainMenuBackAnswered, -1);
        return ScreenResult::kNothing;
    }
    if (result >= 0 && result < kMainMenuRows)
        return int32_t(kMainMenuResults[size_t(result)]);
    return result;
}

void GameModeScreen::Draw(sScreenData& data, float position, bool focused)
{
    DrawCodeWordFlash();
    MenuScreen::Draw(data, position, focused);
}

// The player who pressed accept this frame, in play order; -1 when no controller shows the press.
int32_t PortShowingAccept()
{
    for (int32_t i = 0; i < LocalPlayers::OrderCount(); ++i)
    {
        const int32_t port = LocalPlayers::OrderPort(i);
        sMenuInput input;
        if (ReadMenuInput(port, input) && (input.mPressed & (MenuButton::kAccept | MenuButton::kStart)))
            return port;
    }
    return -1;
}

void ChooseSinglePlayer()
{
    if (LocalPlayers::PlayingCount() == 1)
    {
        ShowSingleplayerMenu(0);
        return;
    }
    // With several players, the one who pressed plays and the others sit out.
    const int32_t chooser = PortShowingAccept();
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
        if (port != chooser && LocalPlayers::Slot(port).mState == eLocalSlot::Playing)
            LocalPlayers::Slot(port).mState = eLocalSlot::SittingOut;
    if (chooser >= 0)
        LocalPlayers::MoveToFront(chooser);
    ChoosePlayersThen(&ShowSingleplayerMenuAtStart, eSignonChoice::OnePlayer);
}

void GameModeMenuCallback(sScreenData&, int32_t result)
{
    gMenuState = eMenuState::MainMenu;
    switch (eMainMenuResult(result))
    {
    case eMainMenuResult::SinglePlayer: ChooseSinglePlayer(); break;
    case eMainMenuResult::Multiplayer: ShowMultiplayerMenu(0); break;
    case eMainMenuResult::Options: OpenPlayerOptions(); break;
    case eMainMenuResult::Extras: ShowExtrasMenu(0); break;
    case eMainMenuResult::HiddenOptions: ShowHiddenOptions(); break;
    default: break;
    }
}

} // namespace

eMenuState MenuState()
{
    return gMenuState;
}

void SetMenuState(eMenuState state)
{
    gMenuState = state;
}

void EnterFrontEndMenus(bool keepTheme)
{
    if (!keepTheme)
        SetFrontEndTheme(FrontEndThemes::kNeutral, true, true);
    SetActingPlayer(-1);
    // The soak test goes from race to race through the menus, without a player.
    if (AutotestRunning())
    {
        if (SetUpNextAutotestRace())
            LaunchRaceFromMenus();
        return;
    }
    ShowFrontEndEntryScreen();
    if (Screen* menu = GetLayerScreen(ScreenLayer::kMenu))
        if (sScreenData* data = FindScreenEntry(menu, nullptr, false))
            menu->PreviousHidden(*data);
}

void ShowFrontEndEntryScreen()
{
    if (LocalPlayers::SignedInCount() > 0)
    {
        EnterModeMenu();
        return;
    }
    gMenuState = eMenuState::MainMenu;
    ShowSignonScreen(sSignonData{}, true);
}

void EnterModeMenu()
{
    if (ShowPendingNotice())
        return;
    switch (gMenuState)
    {
    case eMenuState::QuickRace: ShowQuickRaceOptionsAgain(); break;
    case eMenuState::TimeTrial: ShowTimeTrialOptionsAgain(); break;
    case eMenuState::Championship: ChampionshipNextStep(true, true); break;
    case eMenuState::Career: CareerNextStep(true, true); break;
    case eMenuState::Replays: ShowReplaysAgain(); break;
    case eMenuState::Minigames: ShowMinigameMenu(); break;
    default:
        // While a session lasts the players come back to its lobby.
        if (!ShowLobbyIfInSession())
            ShowMainMenu(0);
        break;
    }
}

void ShowMainMenu(int32_t item)
{
    for (int32_t row = 0; row < kMainMenuRows; ++row)
        gMainMenu.mItems[size_t(row)] = MenuItem::FromTextId(kMainMenuTexts[size_t(row)], MenuItemFlags::kTextId);
    sMenuDescription menu;
    menu.Init(LanguageTable::GetString(TextId::kMainMenuTitle), MenuItems(gMainMenu.mItems), item, 0xF0, nullptr);
    ShowScreen(gGameModeScreen.Get(), &GameModeMenuCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ReturnToMainMenu()
{
    if (DropLayerHistoryTo(gGameModeScreen.Get()) == gGameModeScreen.Get())
        GoBackScreen(ScreenLayer::kMenu);
    else
        ShowMainMenu(0);
}

void ShowQuitGamePrompt()
{
    AlertAnswers answers;
    answers.mAnswers[0] = LanguageTable::GetString(TextId::kYes);
    answers.mAnswers[1] = LanguageTable::GetString(TextId::kNo);
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    ShowAlert(AlertText(TextId::kQuitGameQuestion), answers, &QuitAnswered, -1);
}
