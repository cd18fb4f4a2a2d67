#include "screens/multiplayer/multiplayer_menu.h"

#include <array>

#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/hosting_flow.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_screens.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"

namespace
{
using namespace NetGame;

enum class eMultiplayerItem : int32_t
{
    SearchLocal = 0,
    HostLocal = 1,
    SearchInternet = 2,
    HostInternet = 3,
    SplitScreen = 4,
};
constexpr int32_t kItems = 5;
constexpr std::array<int32_t, kItems> kTexts = {TextId::kNetSearchLocal, TextId::kNetHostLocal,
                                                TextId::kNetSearchInternet, TextId::kNetHostInternet,
                                                TextId::kNetSplitScreen};

void MakeCurrent(cNetBase& mode)
{
    cNetGame::Get()->SetCurrentMode(&mode);
}

void Search(cNetBase& mode)
{
    MakeCurrent(mode);
    if (cLanMode* lan = mode.Mode() == eNetMode::Lan ? &cNetGame::Get()->Lan() : nullptr)
        lan->SetSearchTarget(0);
    mode.FindSession()->Find(nullptr);
    ShowNetBusy(&ShowSessionList);
}

class cMultiplayerScreen final : public MenuScreen
{
public:
    cMultiplayerScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        // Coming back here ends the mode that was left, unless hosting's choices are still on their way.
        if (cNetGame* game = cNetGame::Get(); game && game->CurrentMode() && !HostingInProgress())
            game->CurrentMode()->Close(nullptr);
        UpdateSplitScreenItem();
        MenuScreen::Enter(data);
        ContinueHosting();
    }
    void Update(sScreenData& data) override
    {
        UpdateSplitScreenItem();
        MenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        cNetGame* game = cNetGame::Get();
        if (game->CurrentMode() && !HostingInProgress())
        {
            game->CurrentMode()->Close(nullptr);
            return ScreenResult::kNothing;
        }
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        switch (static_cast<eMultiplayerItem>(result))
        {
        case eMultiplayerItem::SearchLocal: Search(game->Lan()); break;
        case eMultiplayerItem::HostLocal:
            MakeCurrent(game->Lan());
            StartHosting();
            break;
        case eMultiplayerItem::SearchInternet: Search(game->Internet()); break;
        case eMultiplayerItem::HostInternet:
            MakeCurrent(game->Internet());
            StartHosting();
            break;
        case eMultiplayerItem::SplitScreen:
            MakeCurrent(game->Splitscreen());
            StartHosting();
            break;
        default:
            if (result == ScreenResult::kBack)
                ReturnToMainMenu();
            break;
        }
        return ScreenResult::kNothing;
    }

    std::array<MenuItem, kItems> mItems;

private:
    /// Split screen needs two signed-in players.
    void UpdateSplitScreenItem()
    {
        MenuItem& item = mItems[size_t(eMultiplayerItem::SplitScreen)];
        if (LocalPlayers::SignedInCount() < 2)
            item.mFlags |= MenuItemFlags::kDisabled | MenuItemFlags::kLocked;
        else
            item.mFlags &= ~(MenuItemFlags::kDisabled | MenuItemFlags::kLocked);
    }
};

tRegisteredScreen<cMultiplayerScreen> gMultiplayer{ScreenContext::kFrontEnd};
} // namespace

void ShowMultiplayerMenu(int32_t item)
{
    cMultiplayerScreen& screen = *gMultiplayer.Get();
    for (int32_t i = 0; i < kItems; ++i)
        screen.mItems[size_t(i)] = MenuItem::FromTextId(kTexts[size_t(i)], MenuItemFlags::kTextId);
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kMultiplayerTitle), MenuItems(screen.mItems), item, 0xF0, nullptr);
    ShowScreen(&screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
