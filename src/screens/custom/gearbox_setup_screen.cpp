#include "screens/custom/gearbox_setup.h"
#include "screens/custom/setup_menu.h"

#include "data/bike_setup_store.h"
#include "data/player_profile.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

constexpr int32_t kGears = 6;
constexpr int32_t kRatioStep = 5;

const std::array<sEnumChoice, 2> kCustomChoices = {{{TextId::kOptionOff}, {TextId::kOptionOn}}};
constexpr int32_t kGearLabels[kGears] = {TextId::kGear1, TextId::kGear2, TextId::kGear3,
                                         TextId::kGear4, TextId::kGear5, TextId::kGear6};

int32_t Hundredths(float value)
{
    return int32_t(std::lround(value * 100.0f));
}

class cGearboxSetupScreen : public MenuScreen
{
public:
    cGearboxSetupScreen();

    void Enter(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    int32_t mPlayer = 0;

private:
    void ReadSetup();
    void LockRatios();
    void WriteSetup();

    int32_t mCustom = 0;
    bool mCustomAtEntry = false;
    int32_t mMultiplier = SetupRange::kDefaultMultiplier;
    int32_t mRatios[kGears] = {};
    // Set while one of this screen's own editors is open: the Hidden and Enter around it keep the values.
    bool mEditorOpen = false;

    EnumValue mCustomValue{TextId::kCustomRatios, &mCustom, kCustomChoices, 0};
    IntValue mMultiplierValue{
        TextId::kFinalDrive,   &mMultiplier, SetupRange::kMultiplierMin, SetupRange::kMultiplierMax, 1,
        IntValueFormat::kPlain};
    std::array<IntValue, kGears> mRatioValues;
    std::array<MenuItem, 2 + kGears> mItems;
};

IntValue RatioValue(int32_t gear, int32_t* value)
{
    IntValue ratio(kGearLabels[gear], value, SetupRange::kRatioMin, SetupRange::kRatioMax, kRatioStep,
                   IntValueFormat::kHundredths);
    ratio.mTitleId = TextId::kGearPrompt;
    return ratio;
}

cGearboxSetupScreen::cGearboxSetupScreen()
    : MenuScreen(ScreenFlags::kPausesRace | ScreenFlags::kDimsRace),
      mRatioValues{RatioValue(0, &mRatios[0]), RatioValue(1, &mRatios[1]), RatioValue(2, &mRatios[2]),
                   RatioValue(3, &mRatios[3]), RatioValue(4, &mRatios[4]), RatioValue(5, &mRatios[5])}
{
    mMultiplierValue.mTitleId = TextId::kFinalDrivePrompt;
    mItems[0] = MenuItem::FromValue(&mCustomValue);
    mItems[1] = MenuItem::FromValue(&mMultiplierValue);
    for (int32_t gear = 0; gear < kGears; ++gear)
        mItems[size_t(2 + gear)] = MenuItem::FromValue(&mRatioValues[size_t(gear)]);
}

tRegisteredScreen<cGearboxSetupScreen> gGearboxSetup{ScreenContext::kRace | ScreenContext::kFrontEnd};

void cGearboxSetupScreen::ReadSetup()
{
    const BikeSetup& setup = GetPlayerProfile(mPlayer).mActiveSetup;
    mCustomAtEntry = IsCustomGearbox(setup);
    mCustom = mCustomAtEntry ? 1 : 0;
    if (mCustomAtEntry)
    {
        mMultiplier = std::clamp(int32_t(std::lround(setup.mRatioMultiplier)), SetupRange::kMultiplierMin,
                                 SetupRange::kMultiplierMax);
        for (int32_t gear = 0; gear < kGears; ++gear)
            mRatios[gear] =
                std::clamp(Hundredths(setup.mGearRatios[gear + 1]), SetupRange::kRatioMin, SetupRange::kRatioMax);
    }
    else
    {
        mMultiplier = SetupRange::kDefaultMultiplier;
        std::copy(std::begin(SetupRange::kDefaultRatios), std::end(SetupRange::kDefaultRatios), mRatios);
    }
}

// The final drive and the ratios are shown but not editable while the gearbox is standard.
void cGearboxSetupScreen::LockRatios()
{
    for (size_t i = 1; i < mItems.size(); ++i)
    {
        if (mCustom)
            mItems[i].mFlags &= ~MenuItemFlags::kLocked;
        else
            mItems[i].mFlags |= MenuItemFlags::kLocked;
    }
}

void cGearboxSetupScreen::Enter(sScreenData& data)
{
    // An editor shown on this screen's layer enters it again when it closes; one on the popup layer does
    // not.
    if (mEditorOpen)
        mEditorOpen = false;
    else
        ReadSetup();
    LockRatios();
    Description(data).mItems = MenuItems(mItems);
    MenuScreen::Enter(data);
}

void cGearboxSetupScreen::WriteSetup()
{
    PlayerProfile& profile = GetPlayerProfile(mPlayer);
    BikeSetup& setup = profile.mActiveSetup;
    const bool custom = mCustom != 0;
    // A standard gearbox left standard stays as stored, whichever form of it a profile holds.
    if (!custom && !mCustomAtEntry)
        return;
    bool written = false;
    const float multiplier = custom ? float(mMultiplier) : -1.0f;
    if (std::lround(multiplier) != std::lround(setup.mRatioMultiplier))
    {
        setup.mRatioMultiplier = multiplier;
        written = true;
    }
    for (int32_t gear = 0; gear < kGears; ++gear)
    {
        const int32_t hundredths = custom ? mRatios[gear] : -1;
        if (hundredths != Hundredths(setup.mGearRatios[gear + 1]))
        {
            setup.mGearRatios[gear + 1] = float(hundredths) * 0.01f;
            written = true;
        }
    }
    if (written && (custom || mCustomAtEntry))
        profile.mSetupChanged = 1;
}

void cGearboxSetupScreen::Hidden(sScreenData& data)
{
    if (!mEditorOpen)
        WriteSetup();
    MenuScreen::Hidden(data);
}

int32_t cGearboxSetupScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    // Input reaches this screen only while none of its editors is open.
    mEditorOpen = false;
    LockRatios();
    sMenuDescription& menu = Description(data);
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 &&
        menu.mSelection < int32_t(mItems.size()))
    {
        const MenuItem& item = mItems[size_t(menu.mSelection)];
        if (!(item.mFlags & (MenuItemFlags::kLocked | MenuItemFlags::kDisabled)))
        {
            mEditorOpen = true;
            OpenMenuItemEditor(item, &NoScreenCallback, 0);
            RunChoicesDown();
        }
        return 0;
    }
    if (buttons & MenuButton::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void cGearboxSetupScreen::Draw(sScreenData& data, float position, bool focused)
{
    DrawSetupMenu(this, Description(data), position, focused);
}

} // namespace

void ShowGearboxSetup(int32_t port)
{
    cGearboxSetupScreen* screen = gGearboxSetup.Get();
    if (!screen)
        return;
    screen->mPlayer = std::clamp(port, 0, kMaxLocalPlayers - 1);
    sMenuDescription menu;
    menu.Init(LanguageTable::GetString(TextId::kGearboxTitle), {}, 0,
              MenuFlags::kStandardLegends | MenuFlags::kNamePlayer | uint32_t(screen->mPlayer), nullptr);
    ShowScreen(screen, &NoScreenCallback, menu, screen->mPlayer, ScreenLayer::kOwn, true, false);
}
