#include "screens/front_end/hidden_options.h"

#include "data/player_profile.h"
#include "frontend/menu/menu_style.h"
#include "game/flow/cheats.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <array>
#include <cstdio>

namespace
{

constexpr float kRatingRaise = 25.0f;

/// The switches in their items' order.
struct sSwitchRow
{
    BoolTweakVariable* mSwitch;
    int32_t mTextId;
};
const std::array<sSwitchRow, 7> kSwitchRows = {{{&gDebugCheats.mFreePurchases, TextId::kFreePurchasesCheat},
                                                {&gDebugCheats.mFreeCredits, TextId::kFreeCreditsCheat},
                                                {&gDebugCheats.mUnlockTracks, TextId::kAllTracksCheat},
                                                {&gDebugCheats.mUnlockRiders, TextId::kAllRidersCheat},
                                                {&gDebugCheats.mUnlockChampionships, TextId::kAllChampionshipsCheat},
                                                {&gDebugCheats.mUnlockLiveries, TextId::kAllLiveriesCheat},
                                                {&gDebugCheats.mUnlockChallenges, TextId::kAllChallengesCheat}}};

constexpr int32_t kEveryOptionRow = 0;
constexpr int32_t kFirstSwitchRow = 1;
constexpr int32_t kRaiseRatingRow = kFirstSwitchRow + int32_t(kSwitchRows.size());
constexpr int32_t kRows = kRaiseRatingRow + 1;

struct sHiddenOptions
{
    std::array<std::array<char, 96>, kRows> mTexts{};
    std::array<MenuItem, kRows> mItems;
};
sHiddenOptions gHidden;

void Toggle(BoolTweakVariable& variable)
{
    variable.ApplyAllowed(!variable.Value());
    DebugPrintf("Hidden options: %s %s\n", variable.Name(), variable.Value() ? "on" : "off");
}

void BuildItems()
{
    std::snprintf(gHidden.mTexts[kEveryOptionRow].data(), gHidden.mTexts[kEveryOptionRow].size(), "%s",
                  LanguageTable::GetString(TextId::kSwitchEveryOption));
    for (size_t i = 0; i < kSwitchRows.size(); ++i)
    {
        auto& text = gHidden.mTexts[size_t(kFirstSwitchRow) + i];
        std::snprintf(text.data(), text.size(), "%s %s", LanguageTable::GetString(kSwitchRows[i].mTextId),
                      LanguageTable::GetString(kSwitchRows[i].mSwitch->Value() ? TextId::kCheatOn : TextId::kCheatOff));
    }
    std::snprintf(gHidden.mTexts[kRaiseRatingRow].data(), gHidden.mTexts[kRaiseRatingRow].size(), "%s",
                  LanguageTable::GetString(TextId::kRaiseRating));
    for (int32_t row = 0; row < kRows; ++row)
        gHidden.mItems[size_t(row)] = MenuItem::FromText(gHidden.mTexts[size_t(row)].data(), 0, row);
}

class CheatScreen : public MenuScreen
{
public:
    CheatScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        SetMenuState(eMenuState::SinglePlayer);
        BuildItems();
        MenuScreen::Enter(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == kEveryOptionRow)
            ToggleEveryDebugCheat();
        else if (result >= kFirstSwitchRow && result < kRaiseRatingRow)
            Toggle(*kSwitchRows[size_t(result - kFirstSwitchRow)].mSwitch);
        else if (result == kRaiseRatingRow)
        {
            PlayerProfile& profile = GetPlayerProfile(LocalPlayers::ActingPort());
            profile.mRating += kRatingRaise;
            DebugPrintf("Hidden options: %s's rating is %.1f\n", profile.mName, double(profile.mRating));
        }
        else if (result == ScreenResult::kBack)
            GoBackScreen(ScreenLayer::kMenu);
        BuildItems();
        return result;
    }
};

tRegisteredScreen<CheatScreen> gCheatScreen{ScreenContext::kFrontEnd};

} // namespace

void ToggleEveryDebugCheat()
{
    for (const sSwitchRow& row : kSwitchRows)
        Toggle(*row.mSwitch);
}

void ShowHiddenOptions()
{
    BuildItems();
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kHiddenOptionsTitle), MenuItems(gHidden.mItems), 0, 0xF0, nullptr);
    ShowScreen(gCheatScreen.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
