#include "screens/front_end/replay_list_screen.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/shapes.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "game/replay/replay_files.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{

/// The page of the list; it outlives the screen, which the registry builds anew at each entry to the menus.
constexpr float kArrowTop = 0.17f;
constexpr float kArrowBottom = 0.80f;

struct sReplayWindow
{
    std::array<sReplayListEntry, kReplayListSize> mEntries{};
    std::array<MenuItem, kReplayListSize> mItems;
    int32_t mCount = 0;
    bool mNewer = false; ///< Replays newer than the page exist
    bool mOlder = false;
    sReplayListEntry mReference; ///< The page is listed from here; empty for the newest end
    bool mTowardsOlder = true;
    bool mLeave = false; ///< Set once the no-replays alert has been seen
    char mDeleteName[kReplayNameLength] = {};
};
sReplayWindow gWindow;

void FillWindow()
{
    bool before = false;
    bool after = false;
    gWindow.mCount =
        ListReplays(gWindow.mEntries.data(), kReplayListSize, gWindow.mTowardsOlder, gWindow.mReference, before, after);
    if (gWindow.mCount < kReplayListSize && !gWindow.mTowardsOlder)
    {
        // Fewer than a page lie above the reference: the page becomes the newest eight.
        gWindow.mReference = {};
        gWindow.mTowardsOlder = true;
        gWindow.mCount = ListReplays(gWindow.mEntries.data(), kReplayListSize, true, gWindow.mReference, before, after);
    }
    gWindow.mCount = std::clamp(gWindow.mCount, 0, kReplayListSize);
    // "Before" always means newer replays, whichever way the page was listed.
    gWindow.mNewer = gWindow.mTowardsOlder ? before : after;
    gWindow.mOlder = gWindow.mTowardsOlder ? after : before;
    for (int32_t i = 0; i < gWindow.mCount; ++i)
        gWindow.mItems[size_t(i)] = MenuItem::FromText(gWindow.mEntries[size_t(i)].mName, 0, i);
    DebugPrintf("Replay list: %d replays on the page%s%s\n", gWindow.mCount, gWindow.mNewer ? ", newer above" : "",
                gWindow.mOlder ? ", older below" : "");
}

MenuItems WindowItems()
{
    return MenuItems(gWindow.mItems.data(), size_t(gWindow.mCount));
}

void Relist()
{
    ShowUpdateEntries(AlertText(TextId::kLookingForReplays));
}

void NoReplaysSeen(sScreenData&, int32_t)
{
    gWindow.mLeave = true;
}

void DeleteAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    const bool onlyEntry = gWindow.mCount == 1;
    const sReplayListEntry deleted = gWindow.mEntries[0];
    if (!DeleteReplay(gWindow.mDeleteName))
        DebugPrintf("The replay %s could not be deleted\n", gWindow.mDeleteName);
    else
        DebugPrintf("Replay deleted: %s\n", gWindow.mDeleteName);
    if (onlyEntry)
    {
        // The page emptied: list the newer ones above it.
        gWindow.mReference = deleted;
        gWindow.mTowardsOlder = false;
    }
    Relist();
}

class ViewReplayScreen : public MenuScreen
{
public:
    ViewReplayScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        gWindow.mCount = 0;
        gWindow.mLeave = false;
        Description(data).mItems = {};
        MenuScreen::Enter(data);
        Relist();
    }
    void Update(sScreenData& data) override
    {
        sMenuDescription& menu = Description(data);
        menu.mItems = WindowItems();
        menu.mSelection = std::clamp(menu.mSelection, 0, std::max(gWindow.mCount - 1, 0));
        MenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
};

tRegisteredScreen<ViewReplayScreen> gViewReplay{ScreenContext::kFrontEnd};

int32_t ViewReplayScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    if (gWindow.mLeave)
        return ScreenResult::kBack;
    if (gWindow.mCount == 0)
    {
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers;
        ShowAlert(AlertText(TextId::kNoReplaysSaved), answers, &NoReplaysSeen, -1);
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kUp) && menu.mSelection == 0 && gWindow.mNewer)
    {
        gWindow.mReference = gWindow.mEntries[0];
        gWindow.mTowardsOlder = false;
        Relist();
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kDown) && menu.mSelection == gWindow.mCount - 1 && gWindow.mOlder)
    {
        gWindow.mReference = gWindow.mEntries[size_t(gWindow.mCount - 1)];
        gWindow.mTowardsOlder = true;
        menu.mSelection = 0;
        menu.mScroll = 0.0f;
        Relist();
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kExtra) && menu.mSelection >= 0 && menu.mSelection < gWindow.mCount)
    {
        PlayMenuSound(eMenuSound::Accept);
        std::snprintf(gWindow.mDeleteName, sizeof gWindow.mDeleteName, "%s",
                      gWindow.mEntries[size_t(menu.mSelection)].mName);
        AlertText message("%(%s)s");
        message.mArguments[0] = sFormatArg(gWindow.mDeleteName);
        message.mArguments[1] = sFormatArg(LanguageTable::GetString(TextId::kDeleteReplayQuestion));
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
        ShowAlert(message, answers, &DeleteAnswered, -1);
        return ScreenResult::kNothing;
    }
    return MenuScreen::HandleInput(data, buttons);
}

void ViewReplayScreen::Draw(sScreenData& data, float position, bool focused)
{
    sMenuDescription& menu = Description(data);
    DrawTitle(menu, position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kMoveLegend), ButtonGlyph::kUpDown, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kSelectLegend), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kDeleteReplayLegend), ButtonGlyph::kExtra, 1.0f);
    ButtonBar::Draw();
    DrawItems(menu, position, focused);
    // Arrows tell that more replays lie above or below the page.
    if (gWindow.mNewer)
        DrawScrollArrow({0.5f, kArrowTop}, ArrowDirection::kUp, position);
    if (gWindow.mOlder)
        DrawScrollArrow({0.5f, kArrowBottom}, ArrowDirection::kDown, position);
}

} // namespace

void ShowReplayList(int32_t selection, ScreenCallback callback)
{
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kReplaysTitle), WindowItems(), selection, 0x70, nullptr);
    ShowScreen(gViewReplay.Get(), callback, menu, -1, ScreenLayer::kOwn, true, false);
}

const char* ReplayListName(int32_t row)
{
    return row >= 0 && row < gWindow.mCount ? gWindow.mEntries[size_t(row)].mName : nullptr;
}

void RefreshReplayList()
{
    FillWindow();
}
