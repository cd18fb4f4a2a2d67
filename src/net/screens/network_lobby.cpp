#include <algorithm>
#include <array>
#include <cstdio>

#include "core/chat_log.h"
#include "core/debug_output.h"
#include "core/language_table.h"
#include "data/unlock_goals.h"
#include "frontend/draw/menu_space.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/chat_screen.h"
#include "net/screens/lobby_options.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_race_start.h"
#include "net/screens/session_screens.h"
#include "net/screens/split_screen_race.h"
#include "pc/text_input.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

namespace
{
using namespace NetGame;

constexpr int32_t kPlayerRows = Net::kMaxPeers * Net::kMaxLocalPlayers;
constexpr int32_t kRowText = 160;
/// The newest chat lines, under the player list and above the legend (menu space is 0.75 high).
constexpr int32_t kChatRows = 6;
constexpr float kChatIndent = 0.05f; ///< From the safe area's left edge, as the menus' panels
constexpr float kChatWidth = 0.8f;
constexpr float kChatBottom = 0.655f;
constexpr float kChatRowHeight = 0.03f;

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

struct sLobbyPlayer
{
    const cNetPeer* mPeer = nullptr;
    const cNetPlayer* mPlayer = nullptr;
    int32_t mIndex = 0; ///< In its peer
};

// Most points first; equal points by the peer's id, then by the player's place in its peer.
int32_t CollectLobbyPlayers(const Net::cSession& session, std::array<sLobbyPlayer, kPlayerRows>& out)
{
    int32_t count = 0;
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        const auto* peer = static_cast<const cNetPeer*>(session.mPeers[p]);
        if (peer->mStatus != Net::kPeerIn)
            continue;
        for (int32_t i = 0; i < peer->mPlayerCount && i < Net::kMaxLocalPlayers && count < kPlayerRows; ++i)
            out[size_t(count++)] = {peer, &peer->Player(i), i};
    }
    std::sort(out.begin(), out.begin() + count, [](const sLobbyPlayer& a, const sLobbyPlayer& b) {
        if (a.mPlayer->mRaceValue != b.mPlayer->mRaceValue)
            return a.mPlayer->mRaceValue > b.mPlayer->mRaceValue;
        if (a.mPeer->mNetId != b.mPeer->mNetId)
            return a.mPeer->mNetId < b.mPeer->mNetId;
        return a.mIndex < b.mIndex;
    });
    return count;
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
    void Enter(sScreenData& data) override
    {
        // Keys typed before the lobby came up are not a chat line.
        TextInputReset();
        MenuScreen::Enter(data);
    }
    void Draw(sScreenData& data, float position, bool focused) override
    {
        MenuScreen::Draw(data, position, focused);
        DrawChat();
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        if (OpenChatOnTyping())
            return ScreenResult::kNothing;
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kExtra && !SplitScreenSessionRunning())
        {
            ShowLobbyOptions();
            return ScreenResult::kNothing;
        }
        if (result >= 0 && result == mStartRow)
        {
            if (SplitScreenSessionRunning())
                StartSplitScreenRace();
            else
                StartMachineSessionRace();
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

    /// A row per player of every machine in the session, most points first, then Leave.
    void Fill()
    {
        int32_t row = 0;
        cNetGame* game = cNetGame::Get();
        cNetBase* mode = game ? game->CurrentMode() : nullptr;
        std::array<sLobbyPlayer, kPlayerRows> players{};
        const int32_t count = mode ? CollectLobbyPlayers(mode->Session(), players) : 0;
        for (; row < count; ++row)
        {
            const cNetPlayer& player = *players[size_t(row)].mPlayer;
            char rating[16] = "";
            if (player.mRating >= 0.0f)
                std::snprintf(rating, sizeof rating, "%d", RatingCurve(player.mRating));
            const int32_t length =
                std::snprintf(mTexts[size_t(row)].data(), kRowText, "%s   %s   %d   %s", rating, player.mName.CStr(),
                              player.mRaceValue, LanguageTable::GetString(StatusText(*players[size_t(row)].mPeer)));
            if (mShownRows[size_t(row)] != mTexts[size_t(row)] && length > 0)
                DebugPrintf("Lobby row %d: %s\n", row, mTexts[size_t(row)].data());
            mShownRows[size_t(row)] = mTexts[size_t(row)];
            mItems[size_t(row)] =
                MenuItem::FromText(mTexts[size_t(row)].data(), MenuItemFlags::kText | MenuItemFlags::kDisabled);
        }
        if (row != mShownPlayers)
            DebugPrintf("Lobby: %d players\n", row);
        mShownPlayers = row;
        // The host starts the race; the other machines follow the race number.
        mStartRow = -1;
        if (SplitScreenSessionRunning() || MachineSessionHosted())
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
    static void DrawChatRow(float bottom, Colour colour, const char* text)
    {
        const float left = SafeAreaLeft(true) + kChatIndent;
        DrawTextInBox({left, bottom - kChatRowHeight}, {left + kChatWidth, bottom},
                      TextStyle::Init(SmallFontSize(), colour), text, TextFlags::kMiddleLeft);
    }
    /// The newest lines of the chat log, the oldest on top, each in its sender's colour, and the line
    /// being typed below them.
    static void DrawChat()
    {
        float y = kChatBottom;
        if (IsChatOpen())
        {
            char typed[kChatLineBytes + 8];
            std::snprintf(typed, sizeof typed, "> %s_", ChatInputLine());
            DrawChatRow(y, Colour{255, 255, 255, 255}, typed);
            y -= kChatRowHeight;
        }
        for (int32_t n = 0; n < kChatRows; ++n)
        {
            const ChatLog::sLine* line = ChatLog::Newest(n);
            if (!line)
                break;
            char text[ChatLog::kSenderBytes + ChatLog::kTextBytes + 4];
            if (line->mSender[0] != 0)
                std::snprintf(text, sizeof text, "%s: %s", line->mSender, line->mText);
            else
                std::snprintf(text, sizeof text, "%s", line->mText);
            const uint32_t c = line->mColour;
            DrawChatRow(y, Colour{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}, text);
            y -= kChatRowHeight;
        }
    }

    std::array<MenuItem, kPlayerRows + 2> mItems;
    std::array<std::array<char, kRowText>, kPlayerRows> mTexts{};
    int32_t mRows = 0;
    int32_t mLeaveRow = 0;
    int32_t mStartRow = -1;
    int32_t mShownPlayers = -1; ///< The rows the log last told of
    std::array<std::array<char, kRowText>, kPlayerRows> mShownRows{};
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
    // The options serve the players of a session between machines.
    if (!SplitScreenSessionRunning())
        menu.mExtraLegend = LanguageTable::GetString(TextId::kOptions);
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
