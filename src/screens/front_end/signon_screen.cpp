#include "screens/front_end/signon_screen.h"

#include "data/profile_slots.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "platform/files/native_files.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/front_end/local_players.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "core/utf8.h"
#include "gen/text_ids.h"
#include "storage/data_files/data_file.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{

struct sSignonLayout
{
    FloatTweakVariable mBorder{0.03f, "newfrontend/signon_screen/player_window_xborder", 0.0f, 0.5f};
    FloatTweakVariable mTop{0.13f, "newfrontend/signon_screen/player_window_ytop", 0.0f, 0.75f};
    FloatTweakVariable mBottom{0.62f, "newfrontend/signon_screen/player_window_ybottom", 0.0f, 0.75f};
    FloatTweakVariable mGap{0.02f, "newfrontend/signon_screen/player_window_gap", 0.0f, 0.2f};
    FloatTweakVariable mFontSize{18.0f, "frontend/signonscreen/menufontsize", 5.0f, 60.0f};
    FloatTweakVariable mMenuX{0.03f, "frontend/signonscreen/menux", 0.0f, 1.0f};
    FloatTweakVariable mMenuY{0.05f, "frontend/signonscreen/menuy", 0.0f, 0.75f};
};
sSignonLayout gLayout;

// A column lists the saved profiles, then the guest, then the new-profile item. Its data-block value is
// the item count minus the selection: 1 the new profile, 2 the guest, 3 or more a profile.
constexpr int32_t kGuestFromEnd = 2;
constexpr int32_t kNewProfileFromEnd = 1;
constexpr int32_t kMaxColumnItems = kProfileListSize + 2;

/// The saved profiles, shared by the four columns; the items point at these names.
struct sProfileList
{
    ProfileListEntry mEntries[kProfileListSize];
    int32_t mCount = 0;
};
sProfileList gProfiles;

struct sSignonColumn
{
    bool mJoined = false;
    bool mReady = false;
    int32_t mSelection = 0;
    float mScroll = 0.0f;
    int32_t mCount = 2;
    std::array<MenuItem, kMaxColumnItems> mItems;

    MenuItems Items() const { return MenuItems(mItems.data(), size_t(mCount)); }
    int32_t FromEnd() const { return mCount - mSelection; }
    bool OnProfile() const { return mSelection >= 0 && mSelection < mCount - 2; }
    /// Where a joining column starts: the first profile, else the new-profile item.
    int32_t StartSelection() const { return gProfiles.mCount > 0 ? 0 : mCount - kNewProfileFromEnd; }
};

class SignonScreen : public BaseScreen
{
public:
    SignonScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSignonData>(given);
    }
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void BuildProfileList();
    void RefreshProfileList();
    int32_t FindColumnChoice(int32_t port, const sSignonData& block) const;
    bool CanDelete(const sSignonColumn& column) const;
    bool HandlePort(int32_t port, uint32_t buttons, bool& becameReady, bool& left);
    void MarkTaken(int32_t port);
    void FillResult(sSignonData& data) const;
    void DrawColumn(int32_t port, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;

    std::array<sSignonColumn, kMaxLocalPlayers> mColumns;
    bool mReset = false;
};

tRegisteredScreen<SignonScreen> gSignonScreen{ScreenContext::kFrontEnd};

struct sSignonState
{
    sSignonData mRecorded; ///< RememberSignIn's record
    void (*mContinuation)() = nullptr;
    eSignonChoice mKind = eSignonChoice::Players;
    bool mFirstSignOn = true;
    bool mRefresh = false; ///< A profile was created or deleted: the lists are read again
    /// A created profile the creating column moves to when the lists are read again.
    int32_t mSelectPort = -1;
    char mSelectName[kSavedNameLength] = {};
};
sSignonState gSignon;

/// The profile being created: its column, its name and the template it starts from.
struct sProfileCreation
{
    int32_t mPort = -1;
    char mName[kSavedNameLength] = {};
    std::array<sEnumChoice, kProfileListSize + 1> mChoices;
    int32_t mChoiceCount = 0;
    int32_t mTemplate = 0;
    std::unique_ptr<EnumValue> mTemplateValue;
};
sProfileCreation gCreation;

/// The profile whose deletion is asked.
char gDeleteName[kSavedNameLength] = {};

/// A text whose %1 is the name, as an alert's message.
AlertText NamedText(int32_t textId, const char* name)
{
    AlertText message("%(%s)s");
    message.mArguments[0] = sFormatArg(name);
    message.mArguments[1] = sFormatArg(LanguageTable::GetString(textId));
    return message;
}

bool PortConnected(int32_t port)
{
    return FrontEndPortConnected(port);
}

bool Joined(const sSignonColumn& column)
{
    return column.mJoined && !column.mReady;
}

int32_t FindProfile(const char* name)
{
    for (int32_t i = 0; i < gProfiles.mCount; ++i)
        if (std::strcmp(gProfiles.mEntries[i].mName, name) == 0)
            return i;
    return -1;
}

void SignonCallback(sScreenData& data, int32_t result);
void SignonChoiceCallback(sScreenData& data, int32_t result);

bool SignInFromBlock(const sSignonData& data)
{
    const char* names[kMaxLocalPlayers] = {};
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
        if (data.mJoined[size_t(port)])
            names[port] = data.mNames[size_t(port)].c_str();
    const int32_t refusal = SignInPlayers(names);
    if (refusal >= 0)
        ShowMessageNoCallback(AlertText(refusal), -1);
    return refusal == -1;
}

void SignonCallback(sScreenData& data, int32_t result)
{
    if (result < 0)
    {
        ShowQuitGamePrompt();
        return;
    }
    if (SignInFromBlock(static_cast<sSignonData&>(data)))
        EnterModeMenu();
}

void SignonChoiceCallback(sScreenData& data, int32_t result)
{
    const sSignonData& chosen = result >= 0 ? static_cast<const sSignonData&>(data) : gSignon.mRecorded;
    if (!SignInFromBlock(chosen) && result >= 0)
        return;
    if (result < 0)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    if (gSignon.mContinuation)
        gSignon.mContinuation();
}

// Creating a profile: the name, then (with saved profiles) the template, then the busy message while the
// new profile is written. No profile is signed in while the sign-on screen is up, so the creating port's
// slot holds the new profile and another slot the template while they are read.

int32_t ScratchSlot()
{
    return gCreation.mPort == 0 ? 1 : 0;
}

void NewProfileWritten(void*)
{
    SaveProfile(gCreation.mPort);
    DebugPrintf("Sign-on: created the profile %s\n", gCreation.mName);
    ResetLocalPlayers(nullptr, nullptr);
    gSignon.mSelectPort = gCreation.mPort;
    CopySavedText(gSignon.mSelectName, gCreation.mName);
    gSignon.mRefresh = true;
}

void CreateNewProfile(int32_t)
{
    ProfileSlot& scratch = GetProfileSlot(ScratchSlot());
    ProfileSlot& slot = GetProfileSlot(gCreation.mPort);
    slot.mProfile.Reset();
    slot.mProfile = scratch.mProfile;
    slot.mState = eSlotState::Playing;
    slot.mGuest = false;
    CopySavedText(slot.mProfile.mName, gCreation.mName);
    slot.mProfile.mFlags = 0;
    StrFormat(slot.mSavePath, "save(noassert)|Player %s", gCreation.mName);
    LoadProfile(gCreation.mPort, &NewProfileWritten, nullptr);
}

void ConfirmNewProfile(void*)
{
    ProfileSlot& scratch = GetProfileSlot(ScratchSlot());
    CopySavedText(scratch.mProfile.mName, gCreation.mName);
    if (gCreation.mTemplate > 0)
        scratch.mProfile.mRider.Init(gCreation.mName);
    const AlertText message = NamedText(TextId::kCreatingProfile, gCreation.mName);
    ShowSaveWarning(message, &CreateNewProfile, 0);
}

void LoadProfileTemplate(sScreenData&, int32_t result)
{
    if (result < 0)
        return;
    ResetLocalPlayers(nullptr, nullptr);
    const int32_t choice = std::clamp(gCreation.mTemplate, 0, gCreation.mChoiceCount - 1);
    if (choice == 0)
    {
        ConfirmNewProfile(nullptr);
        return;
    }
    ProfileSlot& scratch = GetProfileSlot(ScratchSlot());
    scratch.mState = eSlotState::Playing;
    StrFormat(scratch.mSavePath, "save(noassert)|Player %s", gCreation.mChoices[size_t(choice)].mText);
    LoadProfile(ScratchSlot(), &ConfirmNewProfile, nullptr);
}

void ChooseProfileTemplate()
{
    gCreation.mChoiceCount = 0;
    gCreation.mTemplate = 0;
    gCreation.mChoices[size_t(gCreation.mChoiceCount++)] = sEnumChoice{TextId::kNoProfileTemplate, nullptr, true, 0};
    for (int32_t i = 0; i < gProfiles.mCount; ++i)
        if (gProfiles.mEntries[i].mSaved)
            gCreation.mChoices[size_t(gCreation.mChoiceCount++)] =
                sEnumChoice{-1, gProfiles.mEntries[i].mName, true, gCreation.mChoiceCount};
    sScreenData none;
    if (gCreation.mChoiceCount == 1)
    {
        LoadProfileTemplate(none, 0);
        return;
    }
    gCreation.mTemplateValue = std::make_unique<EnumValue>(
        TextId::kProfileTemplate, &gCreation.mTemplate,
        std::span<const sEnumChoice>(gCreation.mChoices.data(), size_t(gCreation.mChoiceCount)), 0);
    gCreation.mTemplateValue->mTitleId = TextId::kProfileTemplate;
    OpenEnumValueEditor(*gCreation.mTemplateValue, &LoadProfileTemplate, 0);
}

void NewProfileNameCallback(sScreenData& data, int32_t result)
{
    // The entry stands on the popup layer; what follows it takes that layer's place.
    if (result < 0)
    {
        CloseScreenLayer(ScreenLayer::kPopup, false);
        return;
    }
    const std::string& name = static_cast<const sNameEntryData&>(data).mText;
    if (!IsValidProfileName(name.c_str()))
    {
        DebugPrintf("Sign-on: refused the profile name \"%s\"\n", name.c_str());
        ShowMessageNoCallback(AlertText(TextId::kProfileNameRefused), -1);
        return;
    }
    CopySavedText(gCreation.mName, name.c_str());
    char path[kSavePathLength + 16];
    StrFormat(path, "save(noassert)|Player %s/profile", gCreation.mName);
    if (VesProbe(path))
    {
        const AlertText message = NamedText(TextId::kProfileExists, gCreation.mName);
        ShowMessageNoCallback(message, -1);
        gSignon.mSelectPort = gCreation.mPort;
        CopySavedText(gSignon.mSelectName, gCreation.mName);
        gSignon.mRefresh = true;
        return;
    }
    if (DataFiles::SavingOn())
        ChooseProfileTemplate();
}

void StartNewProfile(int32_t port)
{
    // The creation uses the profile slots; what the signed-in players changed is written first.
    SaveChangedProfiles(nullptr, nullptr);
    gCreation.mPort = port;
    const char* base = LanguageTable::GetString(TextId::kDefaultProfileName);
    char name[kSavedNameLength];
    CopySavedText(name, base ? base : "");
    for (int32_t number = 2;; ++number)
    {
        bool used = false;
        for (int32_t i = 0; i < gProfiles.mCount && !used; ++i)
            used = Utf8CompareNoCase(gProfiles.mEntries[i].mName, name) == 0;
        if (!used || number > kProfileListSize + 1)
            break;
        StrFormat(name, "%s%d", base ? base : "", number);
    }
    sNameEntryData entry;
    entry.mTitle = MenuText(TextId::kEnterYourName);
    entry.mText = name;
    entry.mMaxChars = 16;
    entry.mFlags = NameEntryFlags::kCursorOnDone;
    entry.mClearOnNext = true;
    ShowNameEntry(entry, &NewProfileNameCallback);
}

void DeleteProfileCallback(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    if (!IsValidProfileName(gDeleteName))
        return;
    char path[kSavePathLength];
    StrFormat(path, "save(noassert)|Player %s", gDeleteName);
    const std::string native = VesNativePath(path);
    if (native.empty())
        return;
    if (Platform::Files::RemoveTree(native) != Platform::Files::eError::None)
        DebugPrintf("%s: the profile could not be deleted entirely\n", native.c_str());
    else
        DebugPrintf("Sign-on: deleted the profile %s\n", gDeleteName);
    gSignon.mRefresh = true;
}

void AskDeleteProfile(const char* name)
{
    CopySavedText(gDeleteName, name);
    const AlertText message = NamedText(TextId::kDeleteProfileQuestion, gDeleteName);
    AlertAnswers answers;
    answers.mAnswers[0] = LanguageTable::GetString(TextId::kYes);
    answers.mAnswers[1] = LanguageTable::GetString(TextId::kNo);
    answers.mFlags = AlertFlags::kBackCancels | 1u;
    ShowAlert(message, answers, &DeleteProfileCallback, -1);
}

void SignonScreen::BuildProfileList()
{
    gSignon.mRefresh = false;
    ListSavedProfiles(gProfiles.mEntries);
    gProfiles.mCount = 0;
    while (gProfiles.mCount < kProfileListSize && gProfiles.mEntries[gProfiles.mCount].mName[0])
        ++gProfiles.mCount;
    std::sort(gProfiles.mEntries, gProfiles.mEntries + gProfiles.mCount,
              [](const ProfileListEntry& a, const ProfileListEntry& b) {
                  if (a.mSaved != b.mSaved)
                      return a.mSaved > b.mSaved;
                  return std::strcmp(a.mName, b.mName) < 0;
              });
    const uint32_t newFlags = DataFiles::SavingOn() ? 0u : MenuItemFlags::kLocked | MenuItemFlags::kDisabled;
    for (sSignonColumn& column : mColumns)
    {
        for (int32_t i = 0; i < gProfiles.mCount; ++i)
            column.mItems[size_t(i)] = MenuItem::FromText(gProfiles.mEntries[i].mName);
        column.mItems[size_t(gProfiles.mCount)] = MenuItem::FromTextId(TextId::kGuestProfile, MenuItemFlags::kTextId);
        column.mItems[size_t(gProfiles.mCount + 1)] =
            MenuItem::FromTextId(TextId::kNewProfile, MenuItemFlags::kTextId | newFlags);
        column.mCount = gProfiles.mCount + 2;
    }
}

// Every column keeps the profile (or the guest or new-profile item) it was on; a created profile takes
// its creating column's selection.
void SignonScreen::RefreshProfileList()
{
    std::array<std::string, kMaxLocalPlayers> names;
    std::array<int32_t, kMaxLocalPlayers> fromEnd{};
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const sSignonColumn& column = mColumns[size_t(port)];
        fromEnd[size_t(port)] = column.FromEnd();
        if (column.OnProfile())
            names[size_t(port)] = gProfiles.mEntries[column.mSelection].mName;
    }
    if (gSignon.mSelectPort >= 0 && gSignon.mSelectPort < kMaxLocalPlayers)
    {
        names[size_t(gSignon.mSelectPort)] = gSignon.mSelectName;
        fromEnd[size_t(gSignon.mSelectPort)] = kGuestFromEnd + 1;
    }
    gSignon.mSelectPort = -1;
    BuildProfileList();
    DebugPrintf("Sign-on: the profile list holds %d\n", gProfiles.mCount);
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        sSignonColumn& column = mColumns[size_t(port)];
        if (fromEnd[size_t(port)] > kGuestFromEnd)
        {
            const int32_t found = FindProfile(names[size_t(port)].c_str());
            column.mSelection = found >= 0 ? found : gProfiles.mCount;
        }
        else
            column.mSelection = column.mCount - std::max(fromEnd[size_t(port)], 1);
        column.mScroll = float(column.mSelection);
    }
}

int32_t SignonScreen::FindColumnChoice(int32_t port, const sSignonData& block) const
{
    const int32_t fromEnd = block.mFromEnd[size_t(port)];
    if (!PortConnected(port) || fromEnd <= 0)
        return -1;
    if (fromEnd <= kGuestFromEnd)
        return mColumns[size_t(port)].mCount - fromEnd;
    return FindProfile(block.mNames[size_t(port)].c_str());
}

void SignonScreen::Enter(sScreenData& data)
{
    sSignonData& block = static_cast<sSignonData&>(data);
    BuildProfileList();
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        sSignonColumn& column = mColumns[size_t(port)];
        const int32_t found = FindColumnChoice(port, block);
        column.mJoined = found >= 0;
        column.mReady = false;
        column.mSelection = found >= 0 ? found : column.StartSelection();
        UpdateMenuScroll(column.Items(), column.mSelection, column.mScroll);
        column.mScroll = float(column.mSelection);
    }
    mReset = false;
}

void SignonScreen::Update(sScreenData&)
{
    for (sSignonColumn& column : mColumns)
        UpdateMenuScroll(column.Items(), column.mSelection, column.mScroll);
}

// A profile that a signed-in player is using (the choice form) stays.
bool SignonScreen::CanDelete(const sSignonColumn& column) const
{
    if (!Joined(column) || !column.OnProfile())
        return false;
    const char* name = gProfiles.mEntries[column.mSelection].mName;
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
        if (gSignon.mRecorded.mJoined[size_t(port)] && gSignon.mRecorded.mNames[size_t(port)] == name)
            return false;
    return true;
}

// True when the port opened another screen (the name entry or the deletion question).
bool SignonScreen::HandlePort(int32_t port, uint32_t buttons, bool& becameReady, bool& left)
{
    sSignonColumn& column = mColumns[size_t(port)];
    if (!PortConnected(port))
    {
        column.mJoined = false;
        column.mReady = false;
        return false;
    }
    if (column.mReady)
    {
        if (buttons & MenuButton::kBack)
        {
            column.mReady = false;
            PlayMenuSound(eMenuSound::Accept);
        }
        return false;
    }
    if (!column.mJoined)
    {
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        {
            column.mJoined = true;
            DebugPrintf("Sign-on: port %d joined\n", port);
            PlayMenuSound(eMenuSound::Accept);
        }
        column.mSelection = column.StartSelection();
        column.mScroll = float(column.mSelection);
        return false;
    }
    MoveMenuSelection(column.Items(), column.mSelection, column.mScroll, buttons, true);
    column.mSelection = std::clamp(column.mSelection, 0, column.mCount - 1);
    const MenuItem& item = column.mItems[size_t(column.mSelection)];
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && !(item.mFlags & MenuItemFlags::kLocked))
    {
        if (column.FromEnd() == kNewProfileFromEnd)
        {
            PlayMenuSound(eMenuSound::Accept);
            StartNewProfile(port);
            gSignon.mRefresh = true;
            return true;
        }
        column.mReady = true;
        becameReady = true;
        DebugPrintf("Sign-on: port %d ready\n", port);
    }
    else if (buttons & MenuButton::kBack)
    {
        column.mJoined = false;
        left = true;
        PlayMenuSound(eMenuSound::Accept);
    }
    else if ((buttons & MenuButton::kDelete) && CanDelete(column))
    {
        PlayMenuSound(eMenuSound::Accept);
        AskDeleteProfile(gProfiles.mEntries[column.mSelection].mName);
        gSignon.mRefresh = true;
        return true;
    }
    return false;
}

// What another ready panel has picked cannot be picked again, the guest included.
void SignonScreen::MarkTaken(int32_t port)
{
    sSignonColumn& column = mColumns[size_t(port)];
    for (int32_t i = 0; i < column.mCount; ++i)
        column.mItems[size_t(i)].mFlags &= ~MenuItemFlags::kDisabled;
    if (!DataFiles::SavingOn())
        column.mItems[size_t(column.mCount - 1)].mFlags |= MenuItemFlags::kDisabled;
    for (int32_t other = 0; other < kMaxLocalPlayers; ++other)
        if (other != port && mColumns[size_t(other)].mReady)
            column.mItems[size_t(mColumns[size_t(other)].mSelection)].mFlags |= MenuItemFlags::kDisabled;
    UpdateMenuScroll(column.Items(), column.mSelection, column.mScroll);
}

void SignonScreen::FillResult(sSignonData& data) const
{
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const sSignonColumn& column = mColumns[size_t(port)];
        data.mNames[size_t(port)] = column.OnProfile() ? gProfiles.mEntries[column.mSelection].mName : "";
        data.mJoined[size_t(port)] = column.mJoined;
        data.mFromEnd[size_t(port)] = column.mJoined ? column.FromEnd() : 0;
    }
}

int32_t SignonScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sSignonData& block = static_cast<sSignonData&>(data);
    if (mReset || gSignon.mRefresh)
        RefreshProfileList();
    if (mReset)
    {
        for (sSignonColumn& column : mColumns)
            column.mReady = false;
        mReset = false;
    }
    bool becameReady = false;
    bool left = false;
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        if (HandlePort(port, ReadMenuButtons(port, this), becameReady, left))
            return ScreenResult::kNothing;
        MarkTaken(port);
    }
    const bool anyJoined =
        std::any_of(mColumns.begin(), mColumns.end(), [](const sSignonColumn& c) { return c.mJoined; });
    if ((buttons & MenuButton::kBack) && !anyJoined && !left)
        return ScreenResult::kBack;
    FillResult(block);
    const int32_t ready =
        int32_t(std::count_if(mColumns.begin(), mColumns.end(), [](const sSignonColumn& c) { return c.mReady; }));
    const bool undecided =
        std::any_of(mColumns.begin(), mColumns.end(), [](const sSignonColumn& c) { return Joined(c); });
    if (ready > 0 && !undecided)
    {
        mReset = true;
        PlayMenuSound(eMenuSound::Accept);
        return ready;
    }
    if (becameReady)
        PlayMenuSound(eMenuSound::Accept);
    return ScreenResult::kNothing;
}

void SignonScreen::DrawColumn(int32_t port, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    const sSignonColumn& column = mColumns[size_t(port)];
    DrawWhitePanel(topLeft, bottomRight, alpha);
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const MenuPoint inner{topLeft.x + gLayout.mMenuX.Value(), topLeft.y + gLayout.mMenuY.Value()};
    if (column.mReady)
    {
        const TextStyle style = TextStyle::Init(20.0f, Colour{20, 20, 20, a});
        const char* name =
            column.OnProfile() ? gProfiles.mEntries[column.mSelection].mName : MenuText(TextId::kGuestProfile);
        DrawTextInBox(topLeft, bottomRight, style, name, TextFlags::kMiddleCentre);
        return;
    }
    if (!column.mJoined)
    {
        const TextStyle style = TextStyle::Init(gLayout.mFontSize.Value(), Colour{60, 60, 60, a});
        const int32_t text = PortConnected(port) ? TextId::kPressToJoin : TextId::kConnectController;
        DrawTextInBox(topLeft, bottomRight, style, MenuText(text), TextFlags::kMiddleCentre | TextFlags::kWrap);
        return;
    }
    const float size = gLayout.mFontSize.Value();
    const sMenuCounts counts{-1, 0, -1, -1, true, true};
    const sMenuWidths widths{0.0f, 0.1f, bottomRight.x - inner.x - 0.02f, true};
    MenuStyleMainMenu style(column.Items(), column.mSelection, column.mScroll, inner, counts, sMenuHeights{}, widths,
                            sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, 0u, 1.0f - alpha, nullptr);
    style.mParams.SetPreset(0);
    style.Refresh();
    DrawMenuStyle(style);
}

void SignonScreen::Draw(sScreenData& data, float position, bool focused)
{
    const sSignonData& block = static_cast<const sSignonData&>(data);
    const int32_t title = block.mTitleId >= 0 ? block.mTitleId : TextId::kProfilesTitle;
    DrawScreenTitle(this, MenuText(title), position);
    const bool anyJoined =
        std::any_of(mColumns.begin(), mColumns.end(), [](const sSignonColumn& c) { return c.mJoined; });
    const bool anyDeletable =
        std::any_of(mColumns.begin(), mColumns.end(), [this](const sSignonColumn& c) { return CanDelete(c); });
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        if (anyJoined)
        {
            ButtonBar::Add(MenuText(TextId::kMoveLegend), 'u', 1.0f);
            ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        }
        else
            ButtonBar::Add(MenuText(block.mTitleId >= 0 ? TextId::kBack : TextId::kQuitLegend), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kJoinChooseLegend), 'A', 1.0f);
        if (anyDeletable)
            ButtonBar::Add(MenuText(TextId::kDeleteLegend), ButtonGlyph::kDelete, 1.0f);
        ButtonBar::Draw();
    }
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    const float left = SafeAreaLeft(true) + gLayout.mBorder.Value();
    const float right = SafeAreaRight(true) - gLayout.mBorder.Value();
    const float gap = gLayout.mGap.Value();
    const float top = gLayout.mTop.Value();
    const float bottom = gLayout.mBottom.Value();
    const float width = (right - left - gap) * 0.5f;
    const float height = (bottom - top - gap) * 0.5f;
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const float x = left + float(port % 2) * (width + gap);
        const float y = top + float(port / 2) * (height + gap);
        DrawColumn(port, {x, y}, {x + width, y + height}, alpha);
    }
}

} // namespace

void ShowSignonScreen(const sSignonData& data, bool firstSignOn)
{
    gSignon.mFirstSignOn = firstSignOn;
    if (!data.mKeep)
        gSignon.mRecorded = {};
    ShowScreen(gSignonScreen.Get(), &SignonCallback, data, -1, ScreenLayer::kOwn, true, false);
}

bool IsSignonShown()
{
    return gSignonScreen.Get() && IsScreenShown(gSignonScreen.Get());
}

void RememberSignIn()
{
    sSignonData record;
    record.mKeep = true;
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const sLocalPlayer& slot = LocalPlayers::Slot(port);
        if (slot.mState != eLocalSlot::Playing)
            continue;
        record.mJoined[size_t(port)] = true;
        record.mNames[size_t(port)] = slot.mGuest ? std::string() : slot.mName;
        record.mFromEnd[size_t(port)] = slot.mGuest ? kGuestFromEnd : kGuestFromEnd + 1;
    }
    gSignon.mRecorded = record;
}

sSignonData RecordedSignonData()
{
    return gSignon.mRecorded;
}

void ChoosePlayersThen(void (*continuation)(), eSignonChoice kind)
{
    int32_t playing = LocalPlayers::PlayingCount();
    if (kind == eSignonChoice::OnePlayer && playing == 1)
    {
        continuation();
        return;
    }
    gSignon.mContinuation = continuation;
    gSignon.mKind = kind;
    RememberSignIn();
    sSignonData data = gSignon.mRecorded;
    data.mTitleId = kind == eSignonChoice::OnePlayer   ? TextId::kWhoWillRideTitle
                    : kind == eSignonChoice::TwoOrMore ? TextId::kSignInTwoTitle
                                                       : TextId::kSignInTitle;
    ShowScreen(gSignonScreen.Get(), &SignonChoiceCallback, data, -1, ScreenLayer::kOwn, true, false);
}
