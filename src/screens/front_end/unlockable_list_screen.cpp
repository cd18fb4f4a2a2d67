#include "screens/front_end/unlockable_list_screen.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/unlock_goals.h"
#include "frontend/draw/menu_space.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

/// What a row of the list stands for: one goal, a track's group of goals, or a separator between kinds.
struct sUnlockRow
{
    int32_t mGoal = -1;  ///< Index into the goal table; -1 for a track group or a separator
    int32_t mTrack = -1; ///< A track group's track
    int32_t mCategory = 0;
    char mText[kGoalTextSize] = {};
};

constexpr int32_t kMaxRows = kMaxUnlockableGoals + 5;

struct sUnlockList
{
    int32_t mPlayer = 0;
    std::array<sUnlockRow, kMaxRows> mRows{};
    std::array<MenuItem, kMaxRows> mItems;
    int32_t mCount = 0;
    int32_t mFrame = 0;
};
sUnlockList gList;

/// The group a goal's kind belongs to, in the order the groups are listed; track groups are 0.
int32_t CategoryOf(eGoalKind kind)
{
    switch (kind)
    {
    case eGoalKind::TrackVariant: return 4;
    case eGoalKind::Rider: return 5;
    case eGoalKind::Video: return 6;
    case eGoalKind::Difficulty: return 1;
    case eGoalKind::CustomLivery: return 7;
    case eGoalKind::Class: return 8;
    }
    return 0;
}

} // namespace

bool UnlockTextBefore(const char* a, const char* b)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (*a && *b)
    {
        if (isDigit(*a) && isDigit(*b))
        {
            while (*a == '0')
                ++a;
            while (*b == '0')
                ++b;
            const char* aEnd = a;
            const char* bEnd = b;
            while (isDigit(*aEnd))
                ++aEnd;
            while (isDigit(*bEnd))
                ++bEnd;
            if (aEnd - a != bEnd - b)
                return aEnd - a < bEnd - b;
            for (; a != aEnd; ++a, ++b)
                if (*a != *b)
                    return *a < *b;
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
        ++a;
        ++b;
    }
    return *b != 0;
}

namespace
{

bool ComesBefore(const sUnlockRow& a, const sUnlockRow& b)
{
    const bool aGroup = a.mTrack >= 0;
    const bool bGroup = b.mTrack >= 0;
    if (aGroup != bGroup)
        return !aGroup;
    if (aGroup)
        return a.mTrack < b.mTrack;
    return UnlockTextBefore(a.mText, b.mText);
}

void BuildList()
{
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    const PlayerProfile& profile = GetPlayerProfile(gList.mPlayer);
    std::array<sUnlockRow, kMaxUnlockableGoals> rows{};
    int32_t rowCount = 0;
    std::array<bool, kTrackCount> grouped{};
    for (int i = 0; i < count && i < kMaxUnlockableGoals; ++i)
    {
        const UnlockableGoal& goal = goals[i];
        if (goal.Reached(profile))
            continue;
        sUnlockRow row;
        if (goal.mTrack >= 0 && goal.mTrack < kTrackCount)
        {
            if (grouped[size_t(goal.mTrack)])
                continue;
            grouped[size_t(goal.mTrack)] = true;
            const TrackData* track = GetTrackData(goal.mTrack);
            std::snprintf(row.mText, sizeof row.mText, "%s",
                          track && track->mLocationName.Text() ? track->mLocationName.Text() : "");
            row.mTrack = goal.mTrack;
        }
        else
        {
            goal.Text(row.mText);
            row.mGoal = i;
            row.mCategory = CategoryOf(goal.mKind);
        }
        rows[size_t(rowCount++)] = row;
    }
    std::stable_sort(rows.begin(), rows.begin() + rowCount, &ComesBefore);
    gList.mCount = 0;
    for (int32_t i = 0; i < rowCount && gList.mCount < kMaxRows - 1; ++i)
    {
        if (i > 0 && rows[size_t(i)].mCategory != rows[size_t(i - 1)].mCategory)
            gList.mRows[size_t(gList.mCount++)] = sUnlockRow{};
        gList.mRows[size_t(gList.mCount++)] = rows[size_t(i)];
    }
    for (int32_t i = 0; i < gList.mCount; ++i)
    {
        const sUnlockRow& row = gList.mRows[size_t(i)];
        const bool separator = row.mGoal < 0 && row.mTrack < 0;
        gList.mItems[size_t(i)] = MenuItem::FromText(row.mText, separator ? MenuItemFlags::kDisabled : 0u, i);
    }
    DebugPrintf("Still to unlock for player %d: %d rows\n", gList.mPlayer, gList.mCount);
}

/// The texts the panel beside the menu shows for a row: a track's open goals, or the goal itself.
std::vector<std::string> PanelTexts(int32_t rowIndex)
{
    if (rowIndex < 0 || rowIndex >= gList.mCount)
        return {};
    const sUnlockRow& row = gList.mRows[size_t(rowIndex)];
    if (row.mTrack < 0)
        return {row.mText};
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    const PlayerProfile& profile = GetPlayerProfile(gList.mPlayer);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
    {
        if (goals[i].mTrack != row.mTrack || goals[i].Reached(profile))
            continue;
        char line[kGoalTextSize];
        goals[i].Text(line);
        texts.emplace_back(line);
    }
    return texts;
}

float TextsHeight(const std::vector<std::string>& texts, const TextStyle& style, float width)
{
    float height = 0.0f;
    for (const std::string& text : texts)
    {
        TextLayout layout;
        layout.LayoutWrapped(text.c_str(), style, width, 1.0f);
        height += float(std::max(layout.lineCount, 1)) * style.LineHeight() * 1.2f;
    }
    return height;
}

class UnlockableListScreen : public MenuScreen
{
public:
    UnlockableListScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        BuildList();
        sMenuDescription& menu = Description(data);
        menu.mItems = MenuItems(gList.mItems.data(), size_t(gList.mCount));
        menu.mSelection = SnapMenuSelection(menu.mItems, 0);
        menu.mScroll = float(menu.mSelection);
        MenuScreen::Enter(data);
    }
    void Update(sScreenData& data) override
    {
        ++gList.mFrame;
        MenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
            GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData& data, float position, bool focused) override;
};

tRegisteredScreen<UnlockableListScreen> gUnlockableList{ScreenContext::kFrontEnd};

void UnlockableListScreen::Draw(sScreenData& data, float position, bool focused)
{
    sMenuDescription& menu = Description(data);
    const float alpha = 1.0f - std::fabs(position);
    if (gList.mCount == 0)
    {
        DrawTitle(menu, position);
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(LanguageTable::GetString(TextId::kBack), ButtonGlyph::kBack, 1.0f);
        ButtonBar::Draw();
        const float pulse = std::clamp(std::sin(float(gList.mFrame) * 0.01f), 0.0f, 1.0f);
        const uint8_t level = uint8_t(200.0f + 55.0f * pulse);
        const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{level, level, level, uint8_t(alpha * 255.0f)});
        DrawTextInBox({SafeAreaLeft(true), 0.3f}, {SafeAreaRight(true), 0.5f}, style,
                      LanguageTable::GetString(TextId::kNothingLeftToUnlock),
                      TextFlags::kWrap | TextFlags::kMiddleCentre);
        return;
    }
    MenuScreen::Draw(data, position, focused);
    const std::vector<std::string> texts = PanelTexts(menu.mSelection);
    if (texts.empty())
        return;
    // The goal panel stands clear of the list panel's slanted end, however wide the list's texts make it;
    // the slant reaches furthest at the goal panel's top.
    constexpr float kGoalPanelTop = 0.22f;
    const MenuPoint topLeft{std::max(0.56f, mPanel->DrawnRightAt(kGoalPanelTop) + 0.015f), kGoalPanelTop};
    const MenuPoint bottomRight{SafeAreaRight(true), 0.62f};
    DrawWhitePanel(topLeft, bottomRight, alpha);
    // The texts step down in size until they all fit the panel.
    const MenuPoint inner{topLeft.x + 0.015f, topLeft.y + 0.015f};
    const MenuPoint innerEnd{bottomRight.x - 0.015f, bottomRight.y - 0.015f};
    const Colour ink{30, 30, 30, uint8_t(alpha * 255.0f)};
    float size = SmallFontSize();
    TextStyle style = TextStyle::Init(size, ink);
    while (size > 8.0f && TextsHeight(texts, style, innerEnd.x - inner.x) > innerEnd.y - inner.y)
    {
        size -= 1.0f;
        style = TextStyle::Init(size, ink);
    }
    float y = inner.y;
    for (const std::string& text : texts)
    {
        const float height = TextsHeight({text}, style, innerEnd.x - inner.x);
        DrawTextInBox({inner.x, y}, {innerEnd.x, y + height}, style, text.c_str(), TextFlags::kWrap);
        y += height;
    }
}

} // namespace

void ShowUnlockableList()
{
    if (LocalPlayers::SignedInCount() == 0)
    {
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers;
        ShowAlert(AlertText(TextId::kSignInToSeeUnlocks), answers, &NoScreenCallback, -1);
        return;
    }
    gList.mPlayer = LocalPlayers::ActingPort();
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kStillToUnlockTitle), {}, 0, 0x460, nullptr);
    menu.mTextSize = 16.0f;
    ShowScreen(gUnlockableList.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
