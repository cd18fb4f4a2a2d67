#include "screens/front_end/minigame_menu.h"

#include "frontend/menu/menu_style.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/single_player.h"

#include "core/debug_output.h"
#include "gen/text_ids.h"

namespace
{

/// The choice last made in the menu; it outlives the screen, which the registry builds at each entry.
int32_t gMinigameSelection = 0;

class MinigameScreen : public MenuScreen
{
public:
    MinigameScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        // No minigame to choose: the list is empty and accept has no legend.
        sMenuDescription& menu = Description(data);
        menu.mItems = {};
        menu.mFlags &= ~MenuFlags::kLegendAccept;
        MenuScreen::Enter(data);
        DebugPrintf("Minigame menu shown with %d items\n", int(menu.mItems.size()));
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        gMinigameSelection = Description(data).mSelection;
        SetMenuState(eMenuState::MainMenu);
        if (result == ScreenResult::kBack)
            BackToSingleplayerMenu();
        return result;
    }
};

tRegisteredScreen<MinigameScreen> gMinigames{ScreenContext::kFrontEnd};

} // namespace

void ShowMinigameMenu()
{
    const int32_t selection = MenuState() == eMenuState::Minigames ? gMinigameSelection : 0;
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kMinigamesTitle), {}, selection, 0x70, nullptr);
    ShowScreen(gMinigames.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
