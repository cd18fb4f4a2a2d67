#include <array>
#include <cstdio>

#include "core/debug_output.h"
#include "core/language_table.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/hosting_flow.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_screens.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

namespace
{
using namespace NetGame;

/// Every session a search keeps, the create item and the end item.
constexpr int32_t kListRows = Net::cLANFindSession::kMaxFound + 2;
constexpr int32_t kRowText = 160;

void SearchAgain()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !mode->FindSession())
        return;
    mode->FindSession()->Find(nullptr);
    ShowNetBusy(&ShowSessionList);
}

class cSessionListScreen final : public MenuScreen
{
public:
    cSessionListScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        MenuScreen::Enter(data);
        ContinueHosting();
    }

    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kExtra)
        {
            SearchAgain();
            return ScreenResult::kNothing;
        }
        if (result == ScreenResult::kBack)
        {
            LeaveNetworkGame();
            return ScreenResult::kNothing;
        }
        if (result < 0)
            return ScreenResult::kNothing;
        if (result == mCreateRow)
        {
            StartHosting();
            return ScreenResult::kNothing;
        }
        INetJoinSession* join = cNetGame::Get()->CurrentMode()->JoinSession();
        if (join && join->Join(result))
        {
            join->StartJoin();
            ShowNetBusy(&ShowNetworkLobby);
        }
        return ScreenResult::kNothing;
    }

    /// Fills the rows from the search; false when it found nothing.
    bool Fill()
    {
        INetFindSession* find = cNetGame::Get()->CurrentMode()->FindSession();
        const int32_t count = find ? std::min(find->Count(), Net::cLANFindSession::kMaxFound) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const Net::sFoundSession& found = find->Get(i);
            std::snprintf(mTexts[size_t(i)].data(), kRowText, "%s   %d/%d", found.mHostName, found.PlayerCount(),
                          found.mPublicPlaces + found.mPrivateTotal);
            mItems[size_t(i)] = MenuItem::FromText(mTexts[size_t(i)].data(), MenuItemFlags::kText);
        }
        mCreateRow = count;
        mItems[size_t(count)] = MenuItem::FromTextId(TextId::kNetCreateSession, MenuItemFlags::kTextId);
        mRows = count + 1;
        return count > 0;
    }
    MenuItems Items() const { return MenuItems(mItems.data(), size_t(mRows)); }

private:
    // The rows live in the screen: the stack reads them long after the list was built.
    std::array<MenuItem, kListRows> mItems;
    std::array<std::array<char, kRowText>, kListRows> mTexts{};
    int32_t mRows = 0;
    int32_t mCreateRow = 0;
};

tRegisteredScreen<cSessionListScreen> gSessionList{ScreenContext::kFrontEnd};

void NothingFoundAnswered(sScreenData&, int32_t result)
{
    if (result == 0)
        StartHosting();
    else if (result == 1)
        SearchAgain();
    else
        LeaveNetworkGame();
}
} // namespace

void ShowSessionList()
{
    cNetGame* game = cNetGame::Get();
    if (!game || !game->CurrentMode())
        return;
    cSessionListScreen& screen = *gSessionList.Get();
    const bool found = screen.Fill();
    DebugPrintf("Session list: %d sessions\n", found ? screen.Items().size() - 1 : 0);
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kSessionsTitle), screen.Items(), 0, 0xF0, nullptr);
    menu.mExtraLegend = LanguageTable::GetString(TextId::kNetSearchAgain);
    ShowScreen(&screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
    // A failed search has told the player already.
    if (found || GetLayerScreen(ScreenLayer::kPopup) == SharedAlertScreen())
        return;
    AlertAnswers answers;
    answers.mAnswers[0] = LanguageTable::GetString(TextId::kPopupYes);
    answers.mAnswers[1] = LanguageTable::GetString(TextId::kPopupNo);
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    ShowAlert(AlertText(TextId::kNetNoSessions), answers, &NothingFoundAnswered, -1);
}
