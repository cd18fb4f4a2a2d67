#include "screens/custom/bike_setup.h"

#include "data/bike_setup_store.h"
#include "data/player_profile.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "screens/custom/gearbox_setup.h"
#include "screens/custom/setup_menu.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr int32_t kMaxSetupNameChars = 32;
constexpr float kRatioSumTolerance = 0.01f;

enum class eSetupRow : int32_t
{
    Load,
    FrontTyres,
    RearTyres,
    Gearbox,
    FrontSuspension,
    RearSuspension,
    RakeTrail,
    Save,
};

const std::array<sEnumChoice, SetupRange::kTyreChoices> kTyreChoices = {
    {{TextId::kTyreSoft}, {TextId::kTyreMedium}, {TextId::kTyreHard}}};

/// What leaving the screen compares with: the set-up as the visit began.
struct sSetupSnapshot
{
    int32_t mTyres[2] = {};
    int32_t mSteps[3] = {}; ///< Front and rear suspension, rake and trail
    float mRatioSum = 0.0f;

    static sSetupSnapshot Of(const BikeSetup& setup)
    {
        sSetupSnapshot s;
        s.mTyres[0] = setup.mTyresFront;
        s.mTyres[1] = setup.mTyresRear;
        s.mSteps[0] = setup.mSuspensionFront;
        s.mSteps[1] = setup.mSuspensionRear;
        s.mSteps[2] = setup.mRakeTrail;
        for (float ratio : setup.mGearRatios)
            s.mRatioSum += ratio;
        return s;
    }

    bool Differs(const sSetupSnapshot& other) const
    {
        return std::memcmp(mTyres, other.mTyres, sizeof mTyres) != 0 ||
               std::memcmp(mSteps, other.mSteps, sizeof mSteps) != 0 ||
               std::fabs(mRatioSum - other.mRatioSum) > kRatioSumTolerance;
    }
};

class cBikeSetupScreen : public MenuScreen
{
public:
    cBikeSetupScreen() : MenuScreen(ScreenFlags::kPausesRace | ScreenFlags::kDimsRace)
    {
        mFrontTyres.mTitleId = mRearTyres.mTitleId = TextId::kTyresPrompt;
        mFrontSuspension.mTitleId = mRearSuspension.mTitleId = TextId::kSuspensionPrompt;
        mRakeTrail.mTitleId = TextId::kRakePrompt;
    }

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    PlayerProfile& Profile() const { return GetPlayerProfile(mPlayer); }
    void OpenList(bool saving);
    void ListChosen(int32_t entry);
    void AskName(const std::string& proposed);
    void NameEntered(const std::string& name);

    int32_t mPlayer = 0;
    bool mSnapshotWanted = false;
    sSetupSnapshot mSnapshot;
    int32_t mChosenEntry = -1;
    bool mSaving = false;
    int32_t mListChoice = 0;

private:
    void BindValues();

    EnumValue mFrontTyres{TextId::kFrontTyres, nullptr, kTyreChoices, 0};
    EnumValue mRearTyres{TextId::kRearTyres, nullptr, kTyreChoices, 0};
    IntValue mFrontSuspension{TextId::kFrontSuspension,     nullptr, 0,
                              SetupRange::kSuspensionSteps, 1,       IntValueFormat::kPlain};
    IntValue mRearSuspension{TextId::kRearSuspension,      nullptr, 0,
                             SetupRange::kSuspensionSteps, 1,       IntValueFormat::kPlain};
    // Shown as the rake's length: 1400 mm to 1600 mm in steps of 20.
    IntValue mRakeTrail{TextId::kRakeAndTrail,        nullptr, 0,   SetupRange::kRakeSteps, 1,
                        IntValueFormat::kMillimetres, 1400,    1600};
    std::array<MenuItem, 8> mItems;

    // The saved set-ups as the choices of one list, with room for the new entry.
    std::array<sEnumChoice, kListedSetups + 1> mListChoices;
    EnumValue mList{TextId::kBikeSetupTitle, &mListChoice, {}, 0};
};

tRegisteredScreen<cBikeSetupScreen> gBikeSetup{ScreenContext::kRace | ScreenContext::kFrontEnd};

AlertAnswers Confirmation()
{
    AlertAnswers answers;
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    return answers;
}

void cBikeSetupScreen::BindValues()
{
    BikeSetup& setup = Profile().mActiveSetup;
    mFrontTyres.mValue = &setup.mTyresFront;
    mRearTyres.mValue = &setup.mTyresRear;
    mFrontSuspension.mValue = &setup.mSuspensionFront;
    mRearSuspension.mValue = &setup.mSuspensionRear;
    mRakeTrail.mValue = &setup.mRakeTrail;
    const auto text = [](int32_t id, eSetupRow row) {
        return MenuItem::FromTextId(id, MenuItemFlags::kTextId, int32_t(row));
    };
    const auto value = [](MenuValue* v, eSetupRow row) { return MenuItem::FromValue(v, 0, int32_t(row)); };
    mItems = {text(TextId::kLoadSetup, eSetupRow::Load),
              value(&mFrontTyres, eSetupRow::FrontTyres),
              value(&mRearTyres, eSetupRow::RearTyres),
              text(TextId::kGearboxItem, eSetupRow::Gearbox),
              value(&mFrontSuspension, eSetupRow::FrontSuspension),
              value(&mRearSuspension, eSetupRow::RearSuspension),
              value(&mRakeTrail, eSetupRow::RakeTrail),
              text(TextId::kSaveSetup, eSetupRow::Save)};
}

void cBikeSetupScreen::Enter(sScreenData& data)
{
    BindValues();
    if (mSnapshotWanted)
    {
        mSnapshot = sSetupSnapshot::Of(Profile().mActiveSetup);
        mSnapshotWanted = false;
    }
    sMenuDescription& menu = Description(data);
    menu.mItems = MenuItems(mItems);
    MenuScreen::Enter(data);
}

void ListCallback(sScreenData&, int32_t result)
{
    // The editor reports the accept; the choice is in the value it edited.
    cBikeSetupScreen* screen = gBikeSetup.Get();
    if (screen && result >= 0)
        screen->ListChosen(screen->mListChoice);
}

void cBikeSetupScreen::OpenList(bool saving)
{
    const PlayerProfile& profile = Profile();
    const int32_t count = ListedSetupCount(profile);
    int32_t choices = 0;
    for (int32_t i = 0; i < count; ++i)
        mListChoices[size_t(choices++)] = sEnumChoice{-1, SetupName(profile, i), !(saving && i == 0), i};
    if (saving && CanAddSetup(profile))
        mListChoices[size_t(choices++)] = sEnumChoice{TextId::kNewSetup, nullptr, true, count};
    mList.mChoices = std::span<const sEnumChoice>(mListChoices.data(), size_t(choices));
    mList.mLabelId = saving ? TextId::kSaveSetup : TextId::kLoadSetup;
    const int32_t last = profile.mLastSavedSetup;
    mListChoice = last >= 0 && last < choices ? last : 0;
    if (saving && mListChoice == 0)
        mListChoice = std::min(1, choices - 1);
    mSaving = saving;
    OpenEnumValueEditor(mList, &ListCallback, 0);
    // The saved set-ups are stepped up and down however short the list is.
    RunChoicesDown();
}

void LoadAnswered(sScreenData&, int32_t result)
{
    cBikeSetupScreen* screen = gBikeSetup.Get();
    if (screen && result == 0)
        LoadBikeSetup(screen->Profile(), screen->mChosenEntry);
}

void OverwriteAnswered(sScreenData&, int32_t result)
{
    cBikeSetupScreen* screen = gBikeSetup.Get();
    if (!screen || result != 0)
        return;
    PlayerProfile& profile = screen->Profile();
    const std::string name = SetupName(profile, screen->mChosenEntry);
    SaveBikeSetup(profile, screen->mChosenEntry, name.c_str());
}

void cBikeSetupScreen::ListChosen(int32_t entry)
{
    mChosenEntry = entry;
    PlayerProfile& profile = Profile();
    if (!mSaving)
    {
        ShowAlert(AlertText(TextId::kLoadSetupQuestion), Confirmation(), &LoadAnswered, mPlayer);
        return;
    }
    if (entry <= 0)
        return;
    if (entry >= ListedSetupCount(profile))
        AskName(LanguageTable::GetString(TextId::kBikeSetupTitle));
    else
        ShowAlert(AlertText(TextId::kOverwriteSetupQuestion), Confirmation(), &OverwriteAnswered, mPlayer);
}

void NameCallback(sScreenData& data, int32_t result)
{
    CloseScreen(SharedNameEntryScreen());
    cBikeSetupScreen* screen = gBikeSetup.Get();
    if (screen && result >= 0)
        screen->NameEntered(static_cast<sNameEntryData&>(data).mText);
}

void cBikeSetupScreen::AskName(const std::string& proposed)
{
    sNameEntryData entry;
    entry.mTitle = LanguageTable::GetString(TextId::kNameSetupTitle);
    entry.mText = proposed;
    entry.mMaxChars = kMaxSetupNameChars;
    ShowNameEntry(entry, &NameCallback);
}

// The refused name is offered again once the player has read why.
std::string gRefusedName;

void NameUsedDismissed(sScreenData&, int32_t)
{
    if (cBikeSetupScreen* screen = gBikeSetup.Get())
        screen->AskName(gRefusedName);
}

void cBikeSetupScreen::NameEntered(const std::string& name)
{
    PlayerProfile& profile = Profile();
    for (int32_t i = 0; i < mChosenEntry; ++i)
        if (name == SetupName(profile, i))
        {
            gRefusedName = name;
            AlertAnswers answers;
            answers.mFlags = AlertFlags::kBackCancels;
            ShowAlert(AlertText(TextId::kSetupNameUsed), answers, &NameUsedDismissed, mPlayer);
            return;
        }
    SaveBikeSetup(profile, mChosenEntry, name.c_str());
}

int32_t cBikeSetupScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 &&
        menu.mSelection < int32_t(mItems.size()))
    {
        const MenuItem& item = mItems[size_t(menu.mSelection)];
        switch (eSetupRow(item.mId))
        {
        case eSetupRow::Load: OpenList(false); break;
        case eSetupRow::Save: OpenList(true); break;
        case eSetupRow::Gearbox: ShowGearboxSetup(mPlayer); break;
        default:
            OpenMenuItemEditor(item, &NoScreenCallback, 0);
            RunChoicesDown();
            break;
        }
        return 0;
    }
    if (buttons & MenuButton::kBack)
    {
        PlayerProfile& profile = Profile();
        if (sSetupSnapshot::Of(profile.mActiveSetup).Differs(mSnapshot))
            profile.mSetupChanged = 1;
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void cBikeSetupScreen::Draw(sScreenData& data, float position, bool focused)
{
    DrawSetupMenu(this, Description(data), position, focused);
}

} // namespace

void OpenBikeSetup(int32_t port)
{
    cBikeSetupScreen* screen = gBikeSetup.Get();
    if (!screen)
        return;
    screen->mPlayer = std::clamp(port, 0, kMaxLocalPlayers - 1);
    screen->mSnapshotWanted = true;
    sMenuDescription menu;
    menu.Init(LanguageTable::GetString(TextId::kBikeSetupTitle), {}, 0,
              MenuFlags::kStandardLegends | MenuFlags::kNamePlayer | uint32_t(screen->mPlayer), nullptr);
    ShowScreen(screen, &NoScreenCallback, menu, screen->mPlayer, ScreenLayer::kOwn, true, false);
}
