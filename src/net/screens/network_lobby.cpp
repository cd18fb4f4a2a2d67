#include <array>
#include <cstdio>

#include "core/language_table.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_screens.h"
#include "net/screens/split_screen_race.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

namespace
{
using namespace NetGame;

constexpr int32_t kPlayerRows = Net::kMaxPeers * Net::kMaxLocalPlayers;
constexpr int32_t kRowText = 160;

int32_t StatusText(const cNetPeer& peer)
{
    return peer.mState >= ePeerState::Grid && peer.mState <= ePeerState::Finished ? TextId::kNetRacing
                                                                                  : TextId::kNetInLobby;
}

void LeaveAnswered(sScreenData&, int32_t result)
{
    if (result == 0)
        LeaveNetworkGame();
}

class cNetworkLobbyScreen final : public MenuScreen
{
public:
    cNetworkLobbyScreen() : MenuScreen(0x3) {}

    void Update(sScreenData& data) override
    {
        Fill();
        sMenuDescription& menu = Description(data);
        menu.mItems = Items();
        if (menu.mSelection >= mRows || menu.mSelection < mFirstItem)
            menu.mSelection = mFirstItem;
        MenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result >= 0 && result == mStartRow)
        {
            StartSplitScreenRace();
            return ScreenResult::kNothing;
        }
        if (result == mLeaveRow || result == ScreenResult::kBack)
        {
            AlertAnswers answers;
            answers.mAnswers[0] = LanguageTable::GetString(TextId::kPopupYes);
            answers.mAnswers[1] = LanguageTable::GetString(TextId::kPopupNo);
            answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
            ShowAlert(AlertText(TextId::kNetLeaveQuestion), answers, &LeaveAnswered, -1);
        }
        return ScreenResult::kNothing;
    }

    /// A row per player of every machine in the session, in its colour's order, then Leave.
    void Fill()
    {
        int32_t row = 0;
        cNetGame* game = cNetGame::Get();
        cNetBase* mode = game ? game->CurrentMode() : nullptr;
        if (mode)
        {
            Net::cSession& session = mode->Session();
            for (int32_t p = 0; p < session.mPeerCount; ++p)
            {
                const auto* peer = static_cast<const cNetPeer*>(session.mPeers[p]);
                if (peer->mStatus != Net::kPeerIn)
                    continue;
                for (int32_t i = 0; i < peer->mPlayerCount && i < Net::kMaxLocalPlayers && row < kPlayerRows; ++i)
                {
                    std::snprintf(mTexts[size_t(row)].data(), kRowText, "%s   %s", peer->Player(i).mName.CStr(),
                                  LanguageTable::GetString(StatusText(*peer)));
                    mItems[size_t(row)] =
                        MenuItem::FromText(mTexts[size_t(row)].data(), MenuItemFlags::kText | MenuItemFlags::kDisabled);
                    ++row;
                }
            }
        }
        // Only a split-screen session races from here: a race between machines is not set up yet.
        mStartRow = -1;
        if (SplitScreenSessionRunning())
        {
            mStartRow = row;
            mItems[size_t(row++)] = MenuItem::FromTextId(TextId::kNetStartRace, MenuItemFlags::kTextId);
        }
        mFirstItem = mStartRow >= 0 ? mStartRow : row;
        mLeaveRow = row;
        mItems[size_t(row)] = MenuItem::FromTextId(TextId::kNetLeave, MenuItemFlags::kTextId);
        mRows = row + 1;
    }
    MenuItems Items() const { return MenuItems(mItems.data(), size_t(mRows)); }

private:
    std::array<MenuItem, kPlayerRows + 2> mItems;
    std::array<std::array<char, kRowText>, kPlayerRows> mTexts{};
    int32_t mRows = 0;
    int32_t mLeaveRow = 0;
    int32_t mStartRow = -1;
    int32_t mFirstItem = 0;
};

tRegisteredScreen<cNetworkLobbyScreen> gLobby{ScreenContext::kFrontEnd};
} // namespace

void ShowNetworkLobby()
{
    cNetGame* game = cNetGame::Get();
    if (!game || !game->CurrentMode() || !game->CurrentMode()->Session().mActive)
        return;
    cNetworkLobbyScreen& screen = *gLobby.Get();
    screen.Fill();
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kLobbyTitle), screen.Items(), 0, 0xF0, nullptr);
    ShowScreen(&screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

bool IsNetworkLobbyShown()
{
    return IsScreenShown(gLobby.Get());
}

void HostSessionAndShowLobby()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !mode->CreateSession())
        return;
    game->Race().mOptions.SetDefaults();
    mode->CreateSession()->Create(nullptr);
    ShowNetworkLobby();
}

bool ShowLobbyIfInSession()
{
    cNetGame* game = cNetGame::Get();
    if (!game || !game->CurrentMode() || !game->CurrentMode()->Session().mActive)
        return false;
    ShowNetworkLobby();
    return true;
}
