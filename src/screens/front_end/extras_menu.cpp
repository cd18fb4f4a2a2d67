#include "screens/front_end/extras_menu.h"

#include "frontend/menu/menu_style.h"
#include "game/flow/game_state.h"
#include "game/replay/replay_files.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/credits_screen.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/replay_list_screen.h"
#include "screens/front_end/unlockable_list_screen.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <array>

namespace
{

enum class eExtrasItem : int32_t
{
    Replays,
    StillToUnlock,
    Credits,
    About,
};

constexpr std::array<int32_t, 4> kExtrasTexts = {TextId::kReplaysItem, TextId::kStillToUnlockItem, TextId::kCreditsItem,
                                                 TextId::kAboutItem};

struct sExtras
{
    std::array<MenuItem, kExtrasTexts.size()> mItems;
};
sExtras gExtras;

class ExtrasScreen : public MenuScreen
{
public:
    ExtrasScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        SetMenuState(eMenuState::InsideOptions);
        MenuScreen::Enter(data);
    }
};

tRegisteredScreen<ExtrasScreen> gExtrasScreen{ScreenContext::kFrontEnd};

void ExtrasCallback(sScreenData& data, int32_t result);

void StartReplayLoading(sScreenData&, int32_t)
{
    const sGameStates& states = GameStates();
    DebugPrintf("Watching a saved replay from the menus\n");
    BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
}

void ReplayChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        SetMenuState(eMenuState::MainMenu);
        // After a watched replay the list was shown afresh, with no extras menu behind it.
        if (DropLayerHistoryTo(gExtrasScreen.Get()) == gExtrasScreen.Get())
            GoBackScreen(ScreenLayer::kMenu);
        else
            ShowExtrasMenu(0);
        return;
    }
    const char* name = ReplayListName(result);
    if (!name)
        return;
    const char* message = nullptr;
    if (!LoadReplay(name, message))
    {
        // The list stays; the player is told why the replay cannot be watched.
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers;
        AlertText text("%s");
        text.mArguments[0] = sFormatArg(message ? message : LanguageTable::GetString(TextId::kReplayUnreadable));
        ShowAlert(text, answers, &NoScreenCallback, -1);
        return;
    }
    SetMenuState(eMenuState::Replays);
    ShowScreen(SharedGoAwayScreen(), &StartReplayLoading, sGoAwayData{}, -1, ScreenLayer::kOwn, true, false);
}

void ExtrasCallback(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack: ReturnToMainMenu(); break;
    case int32_t(eExtrasItem::Replays): ShowReplayList(0, &ReplayChosen); break;
    case int32_t(eExtrasItem::StillToUnlock): ShowUnlockableList(); break;
    case int32_t(eExtrasItem::Credits): ShowCredits(); break;
    case int32_t(eExtrasItem::About): ShowAbout(); break;
    default: break;
    }
}

} // namespace

void ShowExtrasMenu(int32_t item)
{
    for (size_t i = 0; i < kExtrasTexts.size(); ++i)
        gExtras.mItems[i] = MenuItem::FromTextId(kExtrasTexts[i], MenuItemFlags::kTextId, int32_t(i));
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kExtrasTitle), MenuItems(gExtras.mItems), item, 0x70, nullptr);
    ShowScreen(gExtrasScreen.Get(), &ExtrasCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ShowReplaysAgain()
{
    ShowReplayList(0, &ReplayChosen);
}
