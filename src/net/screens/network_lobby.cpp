#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/chat_log.h"
#include "core/debug_output.h"
#include "core/language_table.h"
#include "core/maths/random.h"
#include "data/game_tables.h"
#include "data/unlock_goals.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/chat_screen.h"
#include "net/screens/game_type_editor.h"
#include "net/screens/lobby_icons.h"
#include "net/screens/lobby_options.h"
#include "net/screens/net_front_end.h"
#include "net/screens/session_race_start.h"
#include "net/screens/session_schedule.h"
#include "net/screens/session_screens.h"
#include "net/screens/split_screen_race.h"
#include "pc/text_input.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/race_options_screen.h"
#include "tweak/numeric_tweak_variable.h"

namespace
{
using namespace NetGame;

constexpr int32_t kPlayerRows = Net::kMaxPeers * Net::kMaxLocalPlayers;
constexpr int32_t kRowText = 160;

/// The lobby's five columns: ratings, names, points, status and the session's settings.
struct sLobbyLayout
{
    FloatTweakVariable mLeft{0.0f, "newfrontend/lobby/01: Menu Left", 0.0f, 1.0f};
    FloatTweakVariable mTop{0.15f, "newfrontend/lobby/02: Menu Top", 0.0f, 1.0f};
    FloatTweakVariable mHeight{0.32f, "newfrontend/lobby/03: Menu Height", 0.0f, 1.0f};
    FloatTweakVariable mNameColumn{0.3789f, "newfrontend/lobby/04: Menu Column Size 1", 0.0f, 1.0f};
    FloatTweakVariable mNarrowColumn{0.1508f, "newfrontend/lobby/05: Menu Column Size 2 & 3", 0.0f, 1.0f};
    FloatTweakVariable mSettingsColumn{0.3219f, "newfrontend/lobby/06: Menu Column Size 4", 0.0f, 1.0f};
    FloatTweakVariable mSpacing{0.0094f, "newfrontend/lobby/07: Menu Column Spacing", -0.2f, 0.2f};
    FloatTweakVariable mAlpha{0.9f, "newfrontend/lobby/08: Menu Alpha", 0.0f, 1.0f};
    FloatTweakVariable mTextX{0.0156f, "newfrontend/lobby/09: Menu Text Offset X", -0.2f, 0.2f};
    FloatTweakVariable mTextY{0.0059f, "newfrontend/lobby/10: Menu Text Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mTitlesY{-0.032f, "newfrontend/lobby/13: Menu Titles Y Offset", -0.1f, 0.1f};
    FloatTweakVariable mRatio{0.8394f, "newfrontend/lobby/14: Ratio Increase", 0.6f, 1.4f};
    FloatTweakVariable mIconSpacing{-0.0052f, "newfrontend/lobby/11: Menu Icon Spacing", -0.1f, 0.1f};
    FloatTweakVariable mIconSize{0.0171f, "ui/lobbyscreen/iconsize", 0.0f, 0.1f}; ///< Half the icon's side
    FloatTweakVariable mLogoY{0.447f, "newfrontend/lobby/servicelogo_y", 0.0f, 0.75f};
    FloatTweakVariable mLogoWidth{0.22f, "newfrontend/lobby/servicelogo_w", 0.0f, 0.5f};
    FloatTweakVariable mLogoHeight{0.050859f, "newfrontend/lobby/servicelogo_h", 0.0f, 0.3f};
};
sLobbyLayout gLayout;

constexpr int32_t kColumns = 5;
struct sColumn
{
    MenuPoint mTopLeft; ///< The text box, inside the panel
    MenuPoint mBottomRight;
};

void LayOutColumns(std::array<sColumn, kColumns>& out, float alpha)
{
    const float unit = (SafeAreaRight(true) - SafeAreaLeft(true)) * gLayout.mRatio.Value();
    const float widths[kColumns] = {gLayout.mNarrowColumn.Value(), gLayout.mNameColumn.Value(),
                                    gLayout.mNarrowColumn.Value(), gLayout.mNarrowColumn.Value(),
                                    gLayout.mSettingsColumn.Value()};
    const float top = gLayout.mTop.Value(), bottom = top + gLayout.mHeight.Value();
    float x = SafeAreaLeft(true) + gLayout.mLeft.Value();
    for (int32_t c = 0; c < kColumns; ++c)
    {
        const float right = x + unit * widths[c];
        DrawWhitePanel({x, top}, {right, bottom}, gLayout.mAlpha.Value() * alpha);
        out[size_t(c)] = {{x + gLayout.mTextX.Value(), top + gLayout.mTextY.Value()},
                          {right - gLayout.mTextX.Value(), bottom}};
        x = right + unit * gLayout.mSpacing.Value();
    }
}

/// One line of a column, shrunk to fit.
void DrawCell(const sColumn& column, int32_t row, const TextStyle& style, const char* text, uint32_t flags)
{
    const float height = style.FontLineHeight();
    const float y = column.mTopLeft.y + height * float(row);
    DrawTextInBox({column.mTopLeft.x, y}, {column.mBottomRight.x, y + height}, style, text,
                  flags | TextFlags::kShrinkToFit);
}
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

/// Racers among the session's players: those of machines that race in it and take part.
int32_t RacerCount(const Net::cSession& session)
{
    int32_t count = 0;
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        const auto* peer = static_cast<const cNetPeer*>(session.mPeers[p]);
        if (peer->mRole == eRole::Racer && peer->mFlag == 0 && peer->RaceState() != 0)
            count += std::min(peer->mPlayerCount, Net::kMaxLocalPlayers);
    }
    return count;
}

/// A label in the left half of the line and its value from the middle on, in the theme's highlight colour.
void DrawLabelledCell(const sColumn& column, int32_t row, const TextStyle& style, const char* label, const char* value)
{
    const float height = style.FontLineHeight();
    const float y = column.mTopLeft.y + height * float(row);
    const float middle = (column.mTopLeft.x + column.mBottomRight.x) * 0.5f;
    char text[96];
    std::snprintf(text, sizeof text, "%s:", label);
    DrawTextInBox({column.mTopLeft.x, y}, {middle, y + height}, style, text,
                  TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    Colour colour;
    GetThemeHighlightColour(colour, false);
    colour.a = style.colour.a;
    const TextStyle highlight = TextStyle::InitFrom(style, colour);
    DrawTextInBox({middle, y}, {column.mBottomRight.x, y + height}, highlight, value,
                  TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
}

/// The session's next race as the host has set it: where, the weather, the scoring, the grid, laps, the
/// computer riders, collisions and the computer's skill.
void DrawSessionSettings(const sColumn& column, const TextStyle& style)
{
    cNetGame* game = cNetGame::Get();
    if (!game)
        return;
    const sSessionRace& table = game->Race();
    const RaceOptions& options = table.mOptions;
    int32_t row = 0;
    if (options.mScheduleCursor < options.mScheduleCount)
    {
        const ScheduleEntry entry = options.mSchedule[options.mScheduleCursor];
        if (const TrackData* track = GetTrackData(ScheduleEntryTrack(entry)))
        {
            char where[128];
            std::snprintf(where, sizeof where, "%s%s%s%s%s", track->mLocationName.Text(),
                          ScheduleEntryFlagB(entry) ? " " : "",
                          ScheduleEntryFlagB(entry) ? LanguageTable::GetString(TextId::kMirrored) : "",
                          ScheduleEntryFlagA(entry) ? " " : "",
                          ScheduleEntryFlagA(entry) ? LanguageTable::GetString(TextId::kReversed) : "");
            DrawCell(column, row++, style, where, TextFlags::kMiddleLeft);
            if (track->mTrackType == GameType::Kv)
            {
                static constexpr int32_t kWeather[] = {TextId::kWeatherSunny, TextId::kWeatherCloudy,
                                                       TextId::kWeatherRainy};
                DrawCell(column, row++, style, LanguageTable::GetString(kWeather[ScheduleEntryOption(entry)]),
                         TextFlags::kMiddleLeft);
            }
        }
    }
    const auto text = [](int32_t id) { return LanguageTable::GetString(id); };
    const auto minutes = [&](char(&out)[64]) {
        std::string line = text(TextId::kMinutesSession);
        if (const size_t at = line.find("%1"); at != std::string::npos)
            line.replace(at, 2, std::to_string(options.mSessionMinutes));
        std::snprintf(out, sizeof out, "%s", line.c_str());
    };
    const bool timed = options.mScoring == uint8_t(eScoringMode::Championship);
    char line[64];
    // A timed session, or the qualifying before the next race, runs for the session's minutes.
    if (timed || options.mQualifyingNext)
    {
        minutes(line);
        DrawCell(column, row++, style, line, TextFlags::kMiddleLeft);
    }
    if (options.mScoring == uint8_t(eScoringMode::Tag))
    {
        if (const char* mode = GameTypeChoiceName(eGameTypeRow::TagMode, options.mTagMode))
            DrawLabelledCell(column, row++, style, text(TextId::kTagModeOption), mode);
    }
    else if (const char* scoring = GameTypeChoiceName(eGameTypeRow::Scoring, options.mScoring); scoring && !timed)
        DrawLabelledCell(column, row++, style, text(TextId::kScoringOption), scoring);
    if (!timed)
    {
        if (const char* grid = GameTypeChoiceName(eGameTypeRow::Grid, options.mGrid); grid && !options.mQualifyingNext)
        {
            char value[64];
            if (options.mGrid == 1)
                std::snprintf(value, sizeof value, "%s (%d %s)", grid, options.mSessionMinutes,
                              text(TextId::kMinutesQualifying));
            else
                std::snprintf(value, sizeof value, "%s", grid);
            DrawLabelledCell(column, row++, style, text(TextId::kGridOption), value);
        }
        const auto laps = LapsChoices();
        if (options.mLaps < laps.size())
        {
            const sEnumChoice& choice = laps[options.mLaps];
            DrawLabelledCell(column, row++, style, text(TextId::kLapsOption),
                             choice.mTextId >= 0 ? text(choice.mTextId) : choice.mText);
        }
        static constexpr int32_t kDifficulty[] = {TextId::kAiDifficultyNone, TextId::kDifficultyEasy,
                                                  TextId::kDifficultyNormal, TextId::kDifficultyHard,
                                                  TextId::kDifficultyLegend};
        if (options.mAiDifficulty <= 4)
            DrawLabelledCell(column, row++, style, text(TextId::kAiDifficultyLabel),
                             text(kDifficulty[options.mAiDifficulty]));
    }
    if (const char* collisions = GameTypeChoiceName(eGameTypeRow::Collisions, options.mCollisions))
        DrawLabelledCell(column, row++, style, text(TextId::kCollisionsOption), collisions);
    std::snprintf(line, sizeof line, "%d%%", options.mAiSkill);
    DrawLabelledCell(column, row++, style, text(TextId::kAiSkillOption), line);
}

class cNetworkLobbyScreen final : public MenuScreen
{
public:
    cNetworkLobbyScreen() : MenuScreen(0x3) {}

    void Update(sScreenData& data) override
    {
        Fill();
        MenuScreen::Update(data);
    }
    void Enter(sScreenData& data) override
    {
        mPictures.Load();
        // Keys typed before the lobby came up are not a chat line.
        TextInputReset();
        MenuScreen::Enter(data);
    }
    void Shown(sScreenData& data) override
    {
        MenuScreen::Shown(data);
        DebugPrintf("Lobby shown with %d players\n", mCount);
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        sMenuDescription& menu = Description(data);
        DrawTitle(menu, position);
        DrawLegend(menu);
        DrawColumns(position);
        DrawChat();
    }
    void DrawLegend(sMenuDescription&) override
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(LanguageTable::GetString(TextId::kNetLeave), 'B', 1.0f);
        if (SplitScreenSessionRunning() || MachineSessionHosted())
            ButtonBar::Add(LanguageTable::GetString(TextId::kNetStartRace), 'A', 1.0f);
        if (!SplitScreenSessionRunning())
            ButtonBar::Add(LanguageTable::GetString(TextId::kOptions), 'Y', 1.0f);
        ButtonBar::Draw();
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (OpenChatOnTyping())
            return ScreenResult::kNothing;
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        {
            cNetGame* game = cNetGame::Get();
            if (SplitScreenSessionRunning())
                StartHostedSessionRace();
            else if (MachineSessionHosted() && game && RacerCount(game->CurrentMode()->Session()) < 2)
            {
                AlertAnswers answers;
                answers.mFlags = AlertFlags::kAcceptWithoutAnswers;
                ShowAlert(AlertText(TextId::kNetTwoRacersNeeded), answers, nullptr, -1);
            }
            else if (MachineSessionHosted())
                StartHostedSessionRace();
            return ScreenResult::kNothing;
        }
        if (buttons & MenuButton::kBack)
        {
            AlertAnswers answers;
            answers.mAnswers[0] = LanguageTable::GetString(TextId::kPopupYes);
            answers.mAnswers[1] = LanguageTable::GetString(TextId::kPopupNo);
            answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
            ShowAlert(AlertText(TextId::kNetLeaveQuestion), answers, &LeaveAnswered, -1);
            return ScreenResult::kNothing;
        }
        if ((buttons & MenuButton::kExtra) && !SplitScreenSessionRunning())
            ShowLobbyOptions();
        return ScreenResult::kNothing;
    }

    /// The players of every machine in the session, most points first.
    void Fill()
    {
        cNetGame* game = cNetGame::Get();
        cNetBase* mode = game ? game->CurrentMode() : nullptr;
        mCount = mode ? CollectLobbyPlayers(mode->Session(), mPlayers) : 0;
        for (int32_t row = 0; row < mCount; ++row)
        {
            const sLobbyPlayer& entry = mPlayers[size_t(row)];
            char rating[16] = "";
            if (entry.mPlayer->mRating >= 0.0f)
                std::snprintf(rating, sizeof rating, "%d", RatingCurve(entry.mPlayer->mRating));
            char text[kRowText];
            const int32_t length =
                std::snprintf(text, sizeof text, "%s   %s   %d   %s", rating, entry.mPlayer->mName.CStr(),
                              entry.mPlayer->mRaceValue, LanguageTable::GetString(StatusText(*entry.mPeer)));
            if (mShownRows[size_t(row)] != std::string_view(text) && length > 0)
                DebugPrintf("Lobby row %d: %s\n", row, text);
            mShownRows[size_t(row)] = text;
        }
        if (mCount != mShownPlayers)
            DebugPrintf("Lobby: %d players\n", mCount);
        mShownPlayers = mCount;
    }

private:
    void DrawColumns(float position) const
    {
        const float fade = 1.0f - std::min(1.0f, std::fabs(position));
        std::array<sColumn, kColumns> columns;
        LayOutColumns(columns, fade);
        const auto alpha = uint8_t(255.0f * fade);
        const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{140, 140, 140, alpha});
        const TextStyle dark = TextStyle::Init(SmallFontSize(), Colour{40, 40, 40, alpha});
        // The columns' headings sit just above their panels; the settings column needs none.
        const float height = style.FontLineHeight();
        const float headingY = gLayout.mTop.Value() + gLayout.mTitlesY.Value();
        static constexpr int32_t kHeadings[] = {TextId::kNetRating, TextId::kNetPlayers, TextId::kPointsLabel,
                                                TextId::kNetStatus};
        for (int32_t c = 0; c < 4; ++c)
            DrawTextInBox(
                {columns[size_t(c)].mTopLeft.x, headingY}, {columns[size_t(c)].mBottomRight.x, headingY + height},
                TextStyle::Init(SmallFontSize(), Colour{255, 255, 255, alpha}), LanguageTable::GetString(kHeadings[c]),
                (c == 1 ? TextFlags::kMiddleLeft : TextFlags::kMiddleCentre) | TextFlags::kShrinkToFit);
        const int32_t rows = std::min(mCount, int32_t(gLayout.mHeight.Value() / height));
        for (int32_t row = 0; row < rows; ++row)
        {
            const cNetPlayer& player = *mPlayers[size_t(row)].mPlayer;
            char number[16];
            if (player.mRating >= 0.0f)
            {
                std::snprintf(number, sizeof number, "%d", RatingCurve(player.mRating));
                DrawCell(columns[0], row, dark, number, TextFlags::kMiddleCentre);
            }
            const char* name = player.mName.CStr();
            DrawCell(columns[1], row, dark, name && *name ? name : LanguageTable::GetString(TextId::kUnitNoUser),
                     TextFlags::kMiddleLeft);
            std::snprintf(number, sizeof number, "%d", player.mRaceValue);
            DrawCell(columns[2], row, dark, number, TextFlags::kMiddleCentre);
            DrawStatusIcon(columns[3], row, height, *mPlayers[size_t(row)].mPeer, alpha);
        }
        DrawSessionSettings(columns[4], dark);
        if (InternetSession())
            DrawServiceLogo(columns[4]);
    }

    /// The service's logo at the settings' left edge, kept inside the panel: at its own height it would
    /// cross the panel's lower edge.
    void DrawServiceLogo(const sColumn& settings) const
    {
        const float height = gLayout.mLogoHeight.Value();
        const float lowest = gLayout.mTop.Value() + gLayout.mHeight.Value() - gLayout.mTextY.Value() - height;
        const float top = std::min(gLayout.mLogoY.Value(), lowest);
        const float left = settings.mTopLeft.x;
        const float right = std::min(left + gLayout.mLogoWidth.Value(), settings.mBottomRight.x);
        DrawSprite({left, top}, {right, top + height}, mPictures.ServiceLogo(), Colour{128, 128, 128, 255});
    }

    static bool InternetSession()
    {
        const cNetGame* game = cNetGame::Get();
        return game && game->CurrentMode() && game->CurrentMode()->Mode() == eNetMode::Internet;
    }

    /// The row's status icon: a square whose right edge stands just past the column's centre.
    void DrawStatusIcon(const sColumn& column, int32_t row, float height, const cNetPeer& peer, uint8_t alpha) const
    {
        const Texture* icon = mPictures.Icon(LobbyRowIcon(SplitScreenSessionRunning(), peer.RaceState(), peer.mRole));
        if (!icon)
            return;
        const float side = 2.0f * gLayout.mIconSize.Value();
        const float right = (column.mTopLeft.x + column.mBottomRight.x) * 0.5f - gLayout.mIconSpacing.Value();
        const float middle = column.mTopLeft.y + height * (float(row) + 0.5f);
        DrawSprite({right - side, middle - side * 0.5f}, {right, middle + side * 0.5f}, icon,
                   Colour{128, 128, 128, alpha});
    }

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

    std::array<sLobbyPlayer, kPlayerRows> mPlayers{};
    cLobbyPictures mPictures;
    int32_t mCount = 0;
    int32_t mShownPlayers = -1; ///< The rows the log last told of
    std::array<std::string, kPlayerRows> mShownRows{};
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
    menu.Init(MenuText(TextId::kLobbyTitle), {}, 0, 0, nullptr);
    ShowScreen(&screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

bool IsNetworkLobbyShown()
{
    return IsScreenShown(gLobby.Get());
}

bool ShowLobbyIfInSession()
{
    cNetGame* game = cNetGame::Get();
    if (!game || !game->CurrentMode() || !game->CurrentMode()->Session().mActive)
        return false;
    // Back from a race, the host moves the session on to its next race.
    sSessionRace& table = game->Race();
    if ((MachineSessionHosted() || SplitScreenSessionRunning()) && table.mRaceNumber != table.mScheduleMovedFor)
    {
        table.mScheduleMovedFor = table.mRaceNumber;
        AdvanceSchedule(table.mOptions, cClassTracks(table.mGameType == 1 ? GameType::Extreme : GameType::Kv).View(),
                        &RandomState);
        DebugPrintf("Lobby: race %d of %d is next\n", table.mOptions.mScheduleCursor + 1,
                    table.mOptions.mScheduleCount);
    }
    ShowNetworkLobby();
    return true;
}
