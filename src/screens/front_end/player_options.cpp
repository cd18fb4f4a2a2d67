#include "screens/front_end/player_options.h"

#include "data/player_profile.h"
#include "data/settings_block.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "game/settings/player_blocks.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/control_style_screen.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"

#include "core/debug_output.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>

namespace
{

/// Who the race shows names for.
enum class eRiderNames : int32_t
{
    On,
    PlayersOnly,
    Off,
};

/// The map choices in list order, and the profile's map setting of each.
constexpr std::array<eMapSetting, 3> kMapChoice = {eMapSetting::Normal, eMapSetting::Off, eMapSetting::Telemetry};

const std::array<sEnumChoice, 3> kRiderNameChoices = {
    {{TextId::kOptionOn}, {TextId::kPlayersOnly}, {TextId::kOptionOff}}};
const std::array<sEnumChoice, 2> kOnOffChoices = {{{TextId::kOptionOn}, {TextId::kOptionOff}}};
const std::array<sEnumChoice, 3> kMapChoices = {{{TextId::kOptionOn}, {TextId::kOptionOff}, {TextId::kTelemetryMap}}};
const std::array<sEnumChoice, 2> kSpeedUnitChoices = {{{TextId::kUnitMph}, {TextId::kUnitKmh}}};

// The options edit words of their own, which reach the profile's fields of other types after every
// change.
struct sOptionWords
{
    int32_t mRiderNames = 0;
    int32_t mSpeedometer = 0;
    int32_t mMap = 0;
    int32_t mSpeedUnit = 0;
    int32_t mHudOpacity = 100;
    int32_t mAiSkill = 50; ///< Percent: how far the computer riders' skill is raised towards full
};

struct sPlayerOptions
{
    sOptionWords mWords;
    TypedEnumValue<eRiderNames> mRiderNames{TextId::kRiderNamesOption, &mWords.mRiderNames, kRiderNameChoices, 0};
    EnumValue mSpeedometer{TextId::kSpeedometerOption, &mWords.mSpeedometer, kOnOffChoices, 0};
    EnumValue mMap{TextId::kTrackMapOption, &mWords.mMap, kMapChoices, 0};
    EnumValue mSpeedUnit{TextId::kSpeedUnitsOption, &mWords.mSpeedUnit, kSpeedUnitChoices, 0};
    IntValue mHudOpacity{TextId::kHudOpacityOption, &mWords.mHudOpacity, 0, 100, 5, IntValueFormat::kPercent};
    IntValue mAiSkill{TextId::kAiSkillOption, &mWords.mAiSkill, 0, 100, 1, IntValueFormat::kPercent};
    std::array<MenuItem, 8> mItems;
    int32_t mPlayer = 0;
    int32_t mSavedActing = -1;
    eMenuState mSavedState = eMenuState::MainMenu;
};
sPlayerOptions gOptions;

struct sSoundOptions
{
    int32_t mUnused = 0;
    IntValue mMusic{TextId::kMusicVolume, &mUnused, 0, 10, 1, IntValueFormat::kPlain};
    IntValue mRaceMusic{TextId::kRaceMusicVolume, &mUnused, 0, 10, 1, IntValueFormat::kPlain};
    IntValue mEffects{TextId::kEffectsVolume, &mUnused, 0, 10, 1, IntValueFormat::kPlain};
    std::array<MenuItem, 3> mItems;
};
sSoundOptions gSound;

enum class eOptionRow : int32_t
{
    Sound = 0,
    ControllerLayout = 1,
};

void ReadProfile(int32_t player)
{
    const PlayerProfile& profile = GetPlayerProfile(player);
    const PlayerControlSettings& block = PlayerBlock(player);
    sOptionWords& words = gOptions.mWords;
    words.mRiderNames = block.mDisplayNamesAi.Value()       ? int32_t(eRiderNames::On)
                        : block.mDisplayNamesHumans.Value() ? int32_t(eRiderNames::PlayersOnly)
                                                            : int32_t(eRiderNames::Off);
    words.mSpeedometer = profile.mShowSpeedometer ? 0 : 1;
    words.mMap = int32_t(std::find(kMapChoice.begin(), kMapChoice.end(), profile.mMap) - kMapChoice.begin()) % 3;
    words.mSpeedUnit = profile.mMetricSpeed ? 1 : 0;
    words.mHudOpacity = std::clamp(profile.mHudOpacity, 0, 100);
    words.mAiSkill = std::clamp(profile.mAiSkill, 0, 100);
}

void WriteProfile(int32_t player)
{
    PlayerProfile& profile = GetPlayerProfile(player);
    PlayerControlSettings& block = PlayerBlock(player);
    const sOptionWords& words = gOptions.mWords;
    block.mDisplayNamesHumans.Set(eRiderNames(words.mRiderNames) != eRiderNames::Off);
    block.mDisplayNamesAi.Set(eRiderNames(words.mRiderNames) == eRiderNames::On);
    profile.mShowSpeedometer = words.mSpeedometer == 0;
    profile.mMap = kMapChoice[size_t(std::clamp(words.mMap, 0, 2))];
    profile.mMetricSpeed = words.mSpeedUnit == 1;
    profile.mHudOpacity = std::clamp(words.mHudOpacity, 0, 100);
    profile.mAiSkill = std::clamp(words.mAiSkill, 0, 100);
}

void LogOptions(const char* when)
{
    const sOptionWords& words = gOptions.mWords;
    DebugPrintf("Player options %s for %s: rider names %d, speedometer %d, map %d, speed unit %d, HUD opacity %d, "
                "AI skill %d\n",
                when, GetPlayerProfile(gOptions.mPlayer).mName, words.mRiderNames, words.mSpeedometer, words.mMap,
                words.mSpeedUnit, words.mHudOpacity, words.mAiSkill);
}

class PlayerOptionsScreen : public MenuScreen
{
public:
    PlayerOptionsScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override;
    void Leave(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
};

class SoundOptionsScreen : public MenuScreen
{
public:
    SoundOptionsScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override;
};

tRegisteredScreen<PlayerOptionsScreen> gPlayerOptions{ScreenContext::kFrontEnd};
tRegisteredScreen<SoundOptionsScreen> gSoundOptions{ScreenContext::kFrontEnd};

void PlayerOptionsScreen::Enter(sScreenData& data)
{
    gOptions.mSavedActing = ActingPlayer();
    SetActingPlayer(gOptions.mPlayer);
    ReadProfile(gOptions.mPlayer);
    LogOptions("shown");
    gOptions.mSavedState = MenuState();
    SetMenuState(eMenuState::InsideOptions);
    MenuScreen::Enter(data);
}

void PlayerOptionsScreen::Leave(sScreenData& data)
{
    LogOptions("left");
    SetActingPlayer(gOptions.mSavedActing);
    MenuScreen::Leave(data);
}

void PlayerOptionsScreen::Hidden(sScreenData& data)
{
    SetMenuState(gOptions.mSavedState);
    MenuScreen::Hidden(data);
}

void PlayerOptionsScreen::Update(sScreenData& data)
{
    WriteProfile(gOptions.mPlayer);
    MenuScreen::Update(data);
}

void SoundOptionsCallback(sScreenData& data, int32_t result)
{
    if (result < 0)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    const sMenuDescription& menu = MenuScreen::Description(data);
    if (result < int32_t(menu.mItems.size()))
        OpenMenuItemEditor(menu.mItems[size_t(result)], &NoScreenCallback, 0);
}

void ShowSoundOptions()
{
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kSoundOptionsTitle), MenuItems(gSound.mItems), 0, 0x70, nullptr);
    ShowScreen(gSoundOptions.Get(), &SoundOptionsCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

int32_t PlayerOptionsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 &&
        menu.mSelection < int32_t(menu.mItems.size()))
    {
        const MenuItem& item = menu.mItems[size_t(menu.mSelection)];
        if (eOptionRow(item.mId) == eOptionRow::Sound && !(item.mFlags & MenuItemFlags::kValue))
            ShowSoundOptions();
        else if (eOptionRow(item.mId) == eOptionRow::ControllerLayout && !(item.mFlags & MenuItemFlags::kValue))
            ShowControlStyleScreen(gOptions.mPlayer, true);
        else
        {
            // The choices of these options always run down the list.
            OpenMenuItemEditor(item, &NoScreenCallback, 0);
            if (auto* editor = ShownEnumEditor())
                editor->mHorizontal = false;
        }
        return 0;
    }
    if (buttons & MenuButton::kBack)
    {
        SetActingPlayer(gOptions.mSavedActing);
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    return ScreenResult::kNothing;
}

void SoundOptionsScreen::Enter(sScreenData& data)
{
    // The sound levels are the machine's, kept in the settings block rather than in a profile.
    GameOptions& options = GetGameSettingsBlock().mOptions;
    gSound.mMusic.mValue = &options.mFrontEndMusic;
    gSound.mRaceMusic.mValue = &options.mRaceMusic;
    gSound.mEffects.mValue = &options.mGameSound;
    gSound.mItems = {MenuItem::FromValue(&gSound.mMusic), MenuItem::FromValue(&gSound.mRaceMusic),
                     MenuItem::FromValue(&gSound.mEffects)};
    Description(data).mItems = MenuItems(gSound.mItems);
    MenuScreen::Enter(data);
}

} // namespace

void OpenPlayerOptions()
{
    int32_t player = ActingPlayer();
    if (player < 0)
    {
        player = 0;
        for (int32_t i = 0; i < LocalPlayers::OrderCount(); ++i)
        {
            sMenuInput input;
            const int32_t port = LocalPlayers::OrderPort(i);
            if (ReadMenuInput(port, input) && (input.mPressed & (MenuButton::kAccept | MenuButton::kStart)))
            {
                player = port;
                break;
            }
        }
    }
    ShowPlayerOptions(player);
}

void ShowPlayerOptions(int32_t player)
{
    gOptions.mPlayer = std::clamp(player, 0, kMaxLocalPlayers - 1);
    gOptions.mItems = {
        MenuItem::FromTextId(TextId::kSoundOptionsItem, MenuItemFlags::kTextId, int32_t(eOptionRow::Sound)),
        MenuItem::FromTextId(TextId::kControllerLayout, MenuItemFlags::kTextId, int32_t(eOptionRow::ControllerLayout)),
        MenuItem::FromValue(&gOptions.mRiderNames),
        MenuItem::FromValue(&gOptions.mSpeedometer),
        MenuItem::FromValue(&gOptions.mMap),
        MenuItem::FromValue(&gOptions.mSpeedUnit),
        MenuItem::FromValue(&gOptions.mHudOpacity),
        MenuItem::FromValue(&gOptions.mAiSkill)};
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kPlayerOptionsTitle), MenuItems(gOptions.mItems), 0,
              0x70 | MenuFlags::kNamePlayer | uint32_t(gOptions.mPlayer), nullptr);
    ShowScreen(gPlayerOptions.Get(), &NoScreenCallback, menu, gOptions.mPlayer, ScreenLayer::kOwn, true, false);
}
