#include "screens/front_end/signon_screen.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/front_end/local_players.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// Saved profiles are listed once profiles are kept; until then a column holds the guest and the
// new-profile item, which stays disabled as with saving off.
constexpr int32_t kGuestFromEnd = 2;
constexpr int32_t kNewProfileFromEnd = 1;
constexpr int32_t kColumnItems = 2;

struct sSignonColumn
{
    bool mJoined = false;
    bool mReady = false;
    int32_t mSelection = 0;
    float mScroll = 0.0f;
    std::array<MenuItem, kColumnItems> mItems;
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
    void BuildItems();
    int32_t HandlePort(int32_t port, uint32_t buttons, bool& becameReady, bool& left);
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
};
sSignonState gSignon;

bool PortConnected(int32_t port)
{
    return FrontEndPortConnected(port);
}

bool Joined(const sSignonColumn& column)
{
    return column.mJoined && !column.mReady;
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

void SignonScreen::BuildItems()
{
    for (sSignonColumn& column : mColumns)
    {
        column.mItems[0] = MenuItem::FromTextId(TextId::kGuestProfile, MenuItemFlags::kTextId);
        column.mItems[1] = MenuItem::FromTextId(TextId::kNewProfile, MenuItemFlags::kTextId | 0x60);
    }
}

void SignonScreen::Enter(sScreenData& data)
{
    sSignonData& block = static_cast<sSignonData&>(data);
    BuildItems();
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        sSignonColumn& column = mColumns[size_t(port)];
        const int32_t fromEnd = block.mFromEnd[size_t(port)];
        const bool found = PortConnected(port) && (fromEnd == kGuestFromEnd || fromEnd == kNewProfileFromEnd);
        column.mJoined = found;
        column.mReady = false;
        column.mSelection = found ? kColumnItems - fromEnd : 0;
        UpdateMenuScroll(MenuItems(column.mItems), column.mSelection, column.mScroll);
        column.mScroll = float(column.mSelection);
    }
    mReset = false;
}

void SignonScreen::Update(sScreenData&)
{
    for (sSignonColumn& column : mColumns)
        UpdateMenuScroll(MenuItems(column.mItems), column.mSelection, column.mScroll);
}

int32_t SignonScreen::HandlePort(int32_t port, uint32_t buttons, bool& becameReady, bool& left)
{
    sSignonColumn& column = mColumns[size_t(port)];
    if (!PortConnected(port))
    {
        column.mJoined = false;
        column.mReady = false;
        return ScreenResult::kNothing;
    }
    if (column.mReady)
    {
        if (buttons & MenuButton::kBack)
        {
            column.mReady = false;
            PlayMenuSound(eMenuSound::Accept);
        }
        return ScreenResult::kNothing;
    }
    if (!column.mJoined)
    {
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        {
            column.mJoined = true;
            DebugPrintf("Sign-on: port %d joined\n", port);
            PlayMenuSound(eMenuSound::Accept);
        }
        column.mSelection = 0;
        column.mScroll = 0.0f;
        return ScreenResult::kNothing;
    }
    MoveMenuSelection(MenuItems(column.mItems), column.mSelection, column.mScroll, buttons, true);
    const MenuItem& item = column.mItems[size_t(std::clamp(column.mSelection, 0, kColumnItems - 1))];
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && !(item.mFlags & MenuItemFlags::kLocked))
    {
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
    return ScreenResult::kNothing;
}

// An item another ready panel has picked cannot be picked again; the guest may ride on one port only.
void SignonScreen::MarkTaken(int32_t port)
{
    sSignonColumn& column = mColumns[size_t(port)];
    for (MenuItem& item : column.mItems)
        item.mFlags &= ~MenuItemFlags::kDisabled;
    column.mItems[1].mFlags |= MenuItemFlags::kDisabled;
    for (int32_t other = 0; other < kMaxLocalPlayers; ++other)
        if (other != port && mColumns[size_t(other)].mReady)
            column.mItems[size_t(mColumns[size_t(other)].mSelection)].mFlags |= MenuItemFlags::kDisabled;
    UpdateMenuScroll(MenuItems(column.mItems), column.mSelection, column.mScroll);
}

void SignonScreen::FillResult(sSignonData& data) const
{
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const sSignonColumn& column = mColumns[size_t(port)];
        data.mNames[size_t(port)].clear();
        data.mJoined[size_t(port)] = column.mJoined;
        data.mFromEnd[size_t(port)] = column.mJoined ? kColumnItems - column.mSelection : 0;
    }
}

int32_t SignonScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sSignonData& block = static_cast<sSignonData&>(data);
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
        HandlePort(port, ReadMenuButtons(port, this), becameReady, left);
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
        DrawTextInBox(topLeft, bottomRight, style, MenuText(TextId::kGuestProfile), TextFlags::kMiddleCentre);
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
    MenuStyleMainMenu style(MenuItems(column.mItems), column.mSelection, column.mScroll, inner, counts, sMenuHeights{},
                            widths, sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, 0u, 1.0f - alpha, nullptr);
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
        record.mFromEnd[size_t(port)] = kGuestFromEnd;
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
