#include <array>
#include <cstdio>
#include <string>

#include "core/debug_output.h"
#include "core/language_table.h"
#include "core/utf8.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/game_type_editor.h"
#include "net/screens/hosting_flow.h"
#include "net/screens/lobby_icons.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_screens.h"
#include "pc/game_window.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/race_options_screen.h"
#include "tweak/numeric_tweak_variable.h"

namespace
{
using namespace NetGame;

/// Every session a search keeps, the create item and the end item.
constexpr int32_t kListRows = Net::cLANFindSession::kMaxFound + 2;
constexpr int32_t kRowText = 160;

FloatTweakVariable gLogoWidth{0.22f, "newfrontend/network_session_screen/servicelogo_w", 0.0f, 0.5f};
FloatTweakVariable gLogoHeight{0.050859f, "newfrontend/network_session_screen/servicelogo_h", 0.0f, 0.3f};
constexpr float kDetailsLeft = 0.63f;
constexpr float kDetailsTextLeft = 0.64f;
constexpr float kDetailsHalfHeight = 0.13375f;
constexpr float kDetailsTextSize = 15.0f;
constexpr float kDetailsInset = 0.01f; ///< Between the panel's top edge and its first line
constexpr float kMenuMiddle = 0.375f;  ///< Menu space is 0.75 high

float SettingValue(const char* path)
{
    const auto* v = dynamic_cast<const FloatTweakVariable*>(FindTweakVariable(path));
    return v ? v->Value() : 0.0f;
}

bool InternetSearch()
{
    const cNetGame* game = cNetGame::Get();
    return game && game->CurrentMode() && game->CurrentMode()->Mode() == eNetMode::Internet;
}

/// The name a game-type choice shows for a byte of a found session, or null when the byte is out of range.
const char* ChoiceName(eGameTypeRow row, int8_t value)
{
    return value < 0 ? nullptr : GameTypeChoiceName(row, value);
}

/// The found session's lines, each a label and its value: its players and places, bike class, whether it
/// races, then the grid, laps and the computer riders' difficulty (none for a timed session) and the
/// collisions.
int32_t DetailLines(const Net::sFoundSession& found, std::array<std::string, 8>& out)
{
    const auto text = [](int32_t id) { return std::string(LanguageTable::GetString(id)); };
    const char* language = GetLanguageName();
    const char* separator = language && Utf8CompareNoCase(language, "French") == 0 ? " : " : ": ";
    int32_t count = 0;
    const auto add = [&](int32_t label, const std::string& value) {
        out[size_t(count++)] = text(label) + separator + value;
    };
    const int8_t* info = found.mGameInfo;
    add(TextId::kNetPlayers,
        std::to_string(found.PlayerCount()) + "/" + std::to_string(found.mPublicPlaces + found.mPrivateTotal));
    static constexpr int32_t kClasses[kGameTypes] = {TextId::kClassChampionship, TextId::kClassStreet};
    if (info[kInfoGameType] >= 0 && info[kInfoGameType] < kGameTypes)
        add(TextId::kBikeClassLabel, text(kClasses[info[kInfoGameType]]));
    add(TextId::kNetStatus, text(info[kInfoInRace] ? TextId::kNetRacing : TextId::kNetInLobby));
    const std::string none = text(TextId::kNetNotApplicable);
    if (info[kInfoScoring] == int8_t(eScoringMode::Championship))
    {
        add(TextId::kGridOption, none);
        add(TextId::kLapsOption, none);
        add(TextId::kAiDifficultyLabel, none);
    }
    else
    {
        const char* grid = ChoiceName(eGameTypeRow::Grid, info[kInfoGrid]);
        add(TextId::kGridOption, grid ? grid : none);
        const auto laps = LapsChoices();
        const int8_t lap = info[kInfoLaps];
        add(TextId::kLapsOption, lap >= 0 && size_t(lap) < laps.size()
                                     ? (laps[size_t(lap)].mTextId >= 0 ? text(laps[size_t(lap)].mTextId)
                                                                       : std::string(laps[size_t(lap)].mText))
                                     : none);
        static constexpr int32_t kDifficulty[] = {TextId::kAiDifficultyNone, TextId::kDifficultyEasy,
                                                  TextId::kDifficultyNormal, TextId::kDifficultyHard,
                                                  TextId::kDifficultyLegend};
        const int8_t level = info[kInfoAiDifficulty];
        add(TextId::kAiDifficultyLabel, level >= 0 && level <= 4 ? text(kDifficulty[level]) : none);
    }
    const char* collisions = ChoiceName(eGameTypeRow::Collisions, info[kInfoCollisions]);
    add(TextId::kCollisionsOption, collisions ? collisions : none);
    return count;
}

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
        mPictures.Load();
        MenuScreen::Enter(data);
        ContinueHosting();
    }

    void Draw(sScreenData& data, float position, bool focused) override
    {
        MenuScreen::Draw(data, position, focused);
        const int32_t selection = Description(data).mSelection;
        INetFindSession* find =
            cNetGame::Get() && cNetGame::Get()->CurrentMode() ? cNetGame::Get()->CurrentMode()->FindSession() : nullptr;
        if (find && selection >= 0 && selection < mCreateRow && selection < find->Count())
            DrawDetails(find->Get(selection));
        else if (selection == mCreateRow && mCreateRow > 0 && InternetSearch())
            DrawLogo({kDetailsTextLeft, 0.488026f}, {0.86f, 0.538885f});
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
    /// The selected session's details in a panel at the right, the service's logo under them on the
    /// internet.
    void DrawDetails(const Net::sFoundSession& found) const
    {
        // Between the title bar and the legend bar; the middle of the menu space when the bars are unset.
        const float barTop = SettingValue("ui/positions/topbarybottom");
        const float barBottom = SettingValue("ui/positions/bottombarytop2");
        const float middle = barTop > 0.0f && barBottom > barTop ? (barTop + barBottom) * 0.5f : kMenuMiddle;
        const float top = middle - kDetailsHalfHeight;
        const float right = SafeAreaRight(true);
        DrawWhitePanel({kDetailsLeft, top}, {right, top + 2.0f * kDetailsHalfHeight}, 1.0f);
        const TextStyle style = TextStyle::Init(kDetailsTextSize, Colour{140, 140, 140, 255});
        const float step = style.FontLineHeight() + 0.001f;
        std::array<std::string, 8> lines;
        const int32_t count = DetailLines(found, lines);
        float y = top + kDetailsInset;
        for (int32_t i = 0; i < count; ++i, y += step)
            DrawTextInBox({kDetailsTextLeft, y}, {right, y + step}, style, lines[size_t(i)].c_str(),
                          TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
        if (InternetSearch())
            DrawLogo({kDetailsTextLeft, y + step},
                     {kDetailsTextLeft + gLogoWidth.Value(), y + step + gLogoHeight.Value()});
    }
    void DrawLogo(MenuPoint topLeft, MenuPoint bottomRight) const
    {
        if (const Texture* logo = mPictures.ServiceLogo())
            DrawSprite(topLeft, bottomRight, logo, Colour{128, 128, 128, 255});
    }

    cLobbyPictures mPictures;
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
