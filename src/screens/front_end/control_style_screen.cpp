#include "screens/front_end/control_style_screen.h"

#include "data/player_profile.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/flow/port_rumble.h"
#include "pc/pad_input.h"
#include "platform/pads.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/front_end/local_players.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace
{

constexpr int32_t kControlCount = PlayerControlSettings::kControls;
constexpr int32_t kOptionRows = 3;

/// Which actions suit a control.
enum class eControlKind : int32_t
{
    XAxis,
    YAxis,
    Button,
    StickPress,
};

/// What makes a control present: an axis the pad reports, or one of its buttons.
enum class eCapability : int32_t
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Button,
};

/// One control of the screen's list.
struct sControlRow
{
    eCapability mCapability;
    uint16_t mButton; ///< With eCapability::Button: the pad's button bit
    int32_t mTitleId;
    int32_t mColumnId; ///< -1: no column text
    char mGlyph;
    eControlKind mKind;
    eControl mDefault;
    int32_t mProfileIndex; ///< Where the control's word lies in the profile's (and the pad's) order
};

using enum eCapability;
const std::array<sControlRow, kControlCount> kRows = {{
    {LeftX, 0, TextId::kLeftStickHorizontal, TextId::kLeftStickHorizontalColumn, 'T', eControlKind::XAxis,
     eControl::Turn, 0},
    {LeftY, 0, TextId::kLeftStickVertical, TextId::kLeftStickVerticalColumn, 'T', eControlKind::YAxis, eControl::Rider,
     1},
    {RightX, 0, TextId::kRightStickHorizontal, TextId::kRightStickHorizontalColumn, 'T', eControlKind::XAxis,
     eControl::Clutch, 2},
    {RightY, 0, TextId::kRightStickVertical, TextId::kRightStickVerticalColumn, 'T', eControlKind::YAxis,
     eControl::AccelBrake, 3},
    {Button, Platform::kPadA, TextId::kAButton, -1, 'A', eControlKind::Button, eControl::DigiAccel, 6},
    {Button, Platform::kPadB, TextId::kBButton, -1, 'B', eControlKind::Button, eControl::RearView, 7},
    {Button, Platform::kPadX, TextId::kXButton, -1, 'X', eControlKind::Button, eControl::DigiBrake, 8},
    {Button, Platform::kPadY, TextId::kYButton, -1, 'Y', eControlKind::Button, eControl::ChangeView, 9},
    {Button, Platform::kPadLeftShoulder, TextId::kLeftShoulder, TextId::kLeftShoulderColumn, 'w', eControlKind::Button,
     eControl::GearDown, 10},
    {Button, Platform::kPadRightShoulder, TextId::kRightShoulder, TextId::kRightShoulderColumn, 'b',
     eControlKind::Button, eControl::GearUp, 11},
    {LeftTrigger, 0, TextId::kLeftTrigger, TextId::kLeftTriggerColumn, '<', eControlKind::Button, eControl::RearBrake,
     12},
    {RightTrigger, 0, TextId::kRightTrigger, TextId::kRightTriggerColumn, '>', eControlKind::Button,
     eControl::FrontBrake, 13},
    {Button, Platform::kPadUp, TextId::kDpadUp, TextId::kDpadUpColumn, 'D', eControlKind::Button,
     eControl::RiderForward, 16},
    {Button, Platform::kPadDown, TextId::kDpadDown, TextId::kDpadDownColumn, 'D', eControlKind::Button,
     eControl::RiderBackward, 17},
    {Button, Platform::kPadLeft, TextId::kDpadLeft, TextId::kDpadLeftColumn, 'D', eControlKind::Button,
     eControl::TurnLeft, 14},
    {Button, Platform::kPadRight, TextId::kDpadRight, TextId::kDpadRightColumn, 'D', eControlKind::Button,
     eControl::TurnRight, 15},
    {Button, Platform::kPadLeftThumb, TextId::kLeftStickPress, TextId::kLeftStickPressColumn, 'T',
     eControlKind::StickPress, eControl::GearDown, 4},
    {Button, Platform::kPadRightThumb, TextId::kRightStickPress, TextId::kRightStickPressColumn, 'T',
     eControlKind::StickPress, eControl::GearUp, 5},
}};

/// The action texts, by action number; accel_rear_brake is never offered and has none.
constexpr std::array<int32_t, 17> kActionText = {TextId::kActionNone,
                                                 TextId::kActionGearUp,
                                                 TextId::kActionGearDown,
                                                 TextId::kActionChangeView,
                                                 TextId::kActionLookBehind,
                                                 TextId::kActionSteer,
                                                 TextId::kActionRiderLean,
                                                 TextId::kActionAccelerate,
                                                 TextId::kActionBrake,
                                                 TextId::kActionAccelBrake,
                                                 -1,
                                                 TextId::kActionFrontBrake,
                                                 TextId::kActionRearBrake,
                                                 TextId::kActionSteerLeft,
                                                 TextId::kActionSteerRight,
                                                 TextId::kActionLeanForward,
                                                 TextId::kActionLeanBack};

using enum eControl;
constexpr std::array<eControl, 2> kXAxisChoices = {Clutch, Turn};
constexpr std::array<eControl, 3> kYAxisChoices = {Clutch, Rider, AccelBrake};
constexpr std::array<eControl, 5> kStickPressChoices = {Clutch, GearUp, GearDown, RearView, ChangeView};
constexpr std::array<eControl, 13> kButtonChoices = {Clutch,    DigiAccel,  DigiBrake,    GearUp,        GearDown,
                                                     RearView,  ChangeView, RiderForward, RiderBackward, TurnLeft,
                                                     TurnRight, RearBrake,  FrontBrake};

std::span<const eControl> ChoicesOf(eControlKind kind)
{
    switch (kind)
    {
    case eControlKind::XAxis: return kXAxisChoices;
    case eControlKind::YAxis: return kYAxisChoices;
    case eControlKind::StickPress: return kStickPressChoices;
    case eControlKind::Button: break;
    }
    return kButtonChoices;
}

const char* ActionText(eControl action)
{
    const int32_t n = int32_t(action);
    const int32_t id = n >= 0 && n < int32_t(kActionText.size()) ? kActionText[size_t(n)] : TextId::kActionNone;
    return LanguageTable::GetString(id >= 0 ? id : TextId::kActionNone);
}

/// The reset's option values.
constexpr int32_t kDefaultAutomaticGears = 0;
constexpr int32_t kDefaultSensitivity = 7;
constexpr int32_t kDefaultRumble = 2;

const std::array<sEnumChoice, 2> kOnOffChoices = {{{TextId::kOptionOn}, {TextId::kOptionOff}}};

struct sLayoutSettings
{
    FloatTweakVariable mMenuY{0.1929f, "newfrontend/controllersetup/01: Menu Y", 0.0f, 1.0f};
    FloatTweakVariable mMenuYOffset{0.0166f, "newfrontend/controllersetup/02: Menu Y Offset", -1.0f, 1.0f};
    FloatTweakVariable mListY{0.1453f, "ui/controlstylescreen/menu_y", 0.0f, 1.0f};
    FloatTweakVariable mIconX{0.0f, "ui/controlstylescreen/menu_control_icon_x", -1.0f, 1.0f};
    FloatTweakVariable mIconScale{0.8362f, "ui/controlstylescreen/menu_icon_scale", 0.0f, 4.0f};
    FloatTweakVariable mNameX{0.05f, "ui/controlstylescreen/menu_control_name_x", -1.0f, 1.0f};
    FloatTweakVariable mNameWidth{0.2085f, "ui/controlstylescreen/menu_control_name_width", 0.0f, 1.0f};
    FloatTweakVariable mMappingX{0.28f, "ui/controlstylescreen/menu_control_mapping_x", 0.0f, 1.0f};
};
sLayoutSettings gLayoutSettings;

/// What the screen edits, kept outside it: the registry builds the screen anew at each entry to the menus.
struct sControlStyle
{
    std::array<eControl, kControlCount> mLayout{};
    std::array<bool, kControlCount> mPresent{};
    bool mPadRead = false;
    int32_t mPadSlot = -1;
    Platform::sPadCapabilities mCapabilities;
    int32_t mPlayer = 0;
    int32_t mSavedActing = -1;
    int32_t mRumblePlayer = 0;

    int32_t mAutomaticGears = 0;
    int32_t mSensitivity = 5;
    int32_t mRumble = 5;
    EnumValue mGearsValue{TextId::kAutomaticGears, &mAutomaticGears, kOnOffChoices, 0};
    IntValue mSensitivityValue{TextId::kPowerslideSensitivity, &mSensitivity, 0, 10, 1, IntValueFormat::kPlain};
    IntValue mRumbleValue{TextId::kRumbleStrength, &mRumble, 0, 10, 1, IntValueFormat::kPlain};
    std::array<std::array<char, kMenuItemTextSize>, kOptionRows> mOptionTexts{};
    std::array<MenuItem, kOptionRows> mOptionItems;
    /// One placeholder per selectable row: the options, then each present control.
    std::array<MenuItem, kOptionRows + kControlCount> mRows;
    int32_t mRowCount = kOptionRows;

    // The action editor of the control being changed.
    std::array<sEnumChoice, kButtonChoices.size()> mChoices{};
    std::span<const eControl> mChoiceValues;
    int32_t mChoiceIndex = -1;
    int32_t mEditedControl = -1;
    char mEditorTitle[kMenuItemTextSize] = {};
    EnumValue mActionValue{-1, &mChoiceIndex, {}, 0};
};
sControlStyle gStyle;

struct sControlStyleData : tScreenData<sControlStyleData>
{
    int32_t mSelection = 0;
    int32_t mPlayer = 0;
    bool mAskForPad = true; ///< Cleared when the player's pad cannot be read
    float mScroll = 0.0f;
};

bool IsPresent(const sControlRow& row, const Platform::sPadCapabilities& caps)
{
    switch (row.mCapability)
    {
    case LeftX: return caps.mLeftX;
    case LeftY: return caps.mLeftY;
    case RightX: return caps.mRightX;
    case RightY: return caps.mRightY;
    case LeftTrigger: return caps.mLeftTrigger;
    case RightTrigger: return caps.mRightTrigger;
    case Button: break;
    }
    return (caps.mButtons & row.mButton) != 0;
}

bool SameCapabilities(const Platform::sPadCapabilities& a, const Platform::sPadCapabilities& b)
{
    return a.mButtons == b.mButtons && a.mLeftX == b.mLeftX && a.mLeftY == b.mLeftY && a.mRightX == b.mRightX &&
           a.mRightY == b.mRightY && a.mLeftTrigger == b.mLeftTrigger && a.mRightTrigger == b.mRightTrigger;
}

/// The player's pad as it is now; false when the player has none that can be read.
bool ReadPad(int32_t player, int32_t& slot, Platform::sPadCapabilities& caps)
{
    caps = {};
    slot = FrontEndPortPadSlot(player);
    return slot >= 0 && Platform::GetPadCapabilities(slot, caps);
}

void BuildRows()
{
    gStyle.mRowCount = kOptionRows;
    for (int32_t i = 0; i < kControlCount; ++i)
    {
        gStyle.mPresent[size_t(i)] = gStyle.mPadRead && IsPresent(kRows[size_t(i)], gStyle.mCapabilities);
        if (gStyle.mPresent[size_t(i)])
            ++gStyle.mRowCount;
    }
    for (int32_t i = 0; i < gStyle.mRowCount; ++i)
        gStyle.mRows[size_t(i)] = MenuItem::FromText("", 0, i);
}

void ReadLayout(int32_t player)
{
    const PlayerProfile& profile = GetPlayerProfile(player);
    for (int32_t i = 0; i < kControlCount; ++i)
        gStyle.mLayout[size_t(i)] = profile.mControls[kRows[size_t(i)].mProfileIndex];
}

void LogLayout(const char* what)
{
    std::string line;
    for (int32_t i = 0; i < kControlCount; ++i)
    {
        line += ' ';
        line += std::to_string(int32_t(gStyle.mLayout[size_t(i)]));
    }
    DebugPrintf("Controller layout of player %d %s:%s\n", gStyle.mPlayer, what, line.c_str());
}

void WriteLayout()
{
    PlayerProfile& profile = GetPlayerProfile(gStyle.mPlayer);
    for (int32_t i = 0; i < kControlCount; ++i)
        profile.mControls[kRows[size_t(i)].mProfileIndex] = gStyle.mLayout[size_t(i)];
    ApplyProfilePadLayout(gStyle.mPlayer);
    LogLayout("written");
}

void ReadOptions(int32_t player)
{
    const PlayerProfile& profile = GetPlayerProfile(player);
    gStyle.mAutomaticGears = std::clamp(profile.mControllerOption, 0, 1);
    gStyle.mSensitivity = std::clamp(profile.mSensitivity, 0, 10);
    gStyle.mRumble = std::clamp(profile.mRumbleStrength, 0, 10);
}

void WriteOptions(int32_t player)
{
    PlayerProfile& profile = GetPlayerProfile(player);
    profile.mControllerOption = std::clamp(gStyle.mAutomaticGears, 0, 1);
    profile.mSensitivity = std::clamp(gStyle.mSensitivity, 0, 10);
    profile.mRumbleStrength = std::clamp(gStyle.mRumble, 0, 10);
}

void RefreshOptionTexts()
{
    const MenuValue* values[kOptionRows] = {&gStyle.mGearsValue, &gStyle.mSensitivityValue, &gStyle.mRumbleValue};
    for (int32_t i = 0; i < kOptionRows; ++i)
    {
        auto& text = gStyle.mOptionTexts[size_t(i)];
        values[i]->GetText(text.data(), text.size());
        gStyle.mOptionItems[size_t(i)] = MenuItem::FromValue(const_cast<MenuValue*>(values[i]), 0, i);
    }
}

void RumblePreview(IntValue&, int32_t number)
{
    SetPortRumble(gStyle.mRumblePlayer, float(number) * 0.1f, 0.0f);
}

/// The (index)-th present control, or -1.
int32_t PresentControl(int32_t index)
{
    for (int32_t i = 0; i < kControlCount; ++i)
        if (gStyle.mPresent[size_t(i)] && index-- == 0)
            return i;
    return -1;
}

void MappingChosen(sScreenData&, int32_t)
{
    const int32_t control = gStyle.mEditedControl;
    if (control < 0 || control >= kControlCount)
        return;
    if (gStyle.mChoiceIndex >= 0 && gStyle.mChoiceIndex < int32_t(gStyle.mChoiceValues.size()))
        gStyle.mLayout[size_t(control)] = gStyle.mChoiceValues[size_t(gStyle.mChoiceIndex)];
    WriteLayout();
}

void OpenActionEditor(int32_t control)
{
    const sControlRow& row = kRows[size_t(control)];
    gStyle.mEditedControl = control;
    gStyle.mChoiceValues = ChoicesOf(row.mKind);
    const size_t count = gStyle.mChoiceValues.size();
    for (size_t i = 0; i < count; ++i)
        gStyle.mChoices[i] = sEnumChoice{kActionText[size_t(gStyle.mChoiceValues[i])], nullptr, true, -1};
    const auto found =
        std::find(gStyle.mChoiceValues.begin(), gStyle.mChoiceValues.end(), gStyle.mLayout[size_t(control)]);
    gStyle.mChoiceIndex = found == gStyle.mChoiceValues.end() ? -1 : int32_t(found - gStyle.mChoiceValues.begin());
    StrFormat(gStyle.mEditorTitle, "%(%s)s", LanguageTable::GetString(row.mTitleId),
              LanguageTable::GetString(TextId::kActionForControl));
    gStyle.mActionValue.mLabelText = gStyle.mEditorTitle;
    gStyle.mActionValue.mChoices = std::span<const sEnumChoice>(gStyle.mChoices.data(), count);
    gStyle.mActionValue.mChanged = nullptr;
    gStyle.mActionValue.mValue = &gStyle.mChoiceIndex;
    OpenMenuItemEditor(MenuItem::FromValue(&gStyle.mActionValue), &MappingChosen, 0);
    if (auto* editor = ShownEnumEditor())
        editor->mHorizontal = false;
}

void ResetControlsCallback(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    PlayerProfile& profile = GetPlayerProfile(gStyle.mPlayer);
    profile.mControllerOption = kDefaultAutomaticGears;
    profile.mSensitivity = kDefaultSensitivity;
    profile.mRumbleStrength = kDefaultRumble;
    ReadOptions(gStyle.mPlayer);
    for (int32_t i = 0; i < kControlCount; ++i)
        gStyle.mLayout[size_t(i)] = kRows[size_t(i)].mDefault;
    RefreshOptionTexts();
    LogLayout("reset");
}

class ControlStyleScreen : public Screen
{
public:
    ControlStyleScreen()
        : Screen(ScreenLayer::kMenu, 0x3, ScreenTransitionFrames(kScreenTransitionBase),
                 ScreenTransitionFrames(kScreenTransitionBase))
    {
    }

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sControlStyleData>(given);
    }
    void Enter(sScreenData& data) override;
    void Leave(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
    void DrawBegin(sScreenData&, float) override {}
    void DrawEnd(sScreenData&, float) override {}

private:
    void ReadPadAndLayout(sControlStyleData& data);
    void DrawControlRows(const sControlStyleData& data, float alpha);

    cMenuBackgroundPopup mPanel;
};

tRegisteredScreen<ControlStyleScreen> gControlStyle{ScreenContext::kFrontEnd};

void ControlStyleScreen::ReadPadAndLayout(sControlStyleData& data)
{
    gStyle.mPadRead = false;
    if (!data.mAskForPad || !ReadPad(data.mPlayer, gStyle.mPadSlot, gStyle.mCapabilities))
    {
        gStyle.mPadSlot = -1;
        gStyle.mCapabilities = {};
        data.mAskForPad = false;
    }
    else
    {
        gStyle.mPadRead = true;
        ReadLayout(data.mPlayer);
    }
    ReadOptions(data.mPlayer);
    BuildRows();
}

void ControlStyleScreen::Enter(sScreenData& block)
{
    auto& data = static_cast<sControlStyleData&>(block);
    data.mPlayer = std::clamp(data.mPlayer, 0, kMaxLocalPlayers - 1);
    gStyle.mPlayer = data.mPlayer;
    ReadPadAndLayout(data);
    RefreshOptionTexts();
    gStyle.mRumbleValue.mChanged = &RumblePreview;
    gStyle.mSavedActing = ActingPlayer();
    SetActingPlayer(data.mPlayer);
    DebugPrintf("Controller layout of player %d: %d control rows\n", data.mPlayer, gStyle.mRowCount - kOptionRows);
}

void ControlStyleScreen::Leave(sScreenData&)
{
    SetActingPlayer(gStyle.mSavedActing);
}

void ControlStyleScreen::Update(sScreenData& block)
{
    auto& data = static_cast<sControlStyleData&>(block);
    // A pad plugged, pulled or replaced while the screen is up brings its rows or takes them away.
    int32_t slot = -1;
    Platform::sPadCapabilities caps;
    const bool readable = ReadPad(data.mPlayer, slot, caps);
    if (readable != gStyle.mPadRead || slot != gStyle.mPadSlot || !SameCapabilities(caps, gStyle.mCapabilities))
    {
        if (gStyle.mPadRead)
            WriteLayout();
        data.mAskForPad = true;
        ReadPadAndLayout(data);
        DebugPrintf("Controller layout of player %d: %d control rows\n", data.mPlayer, gStyle.mRowCount - kOptionRows);
    }
    WriteOptions(data.mPlayer);
    const MenuItems rows(gStyle.mRows.data(), size_t(gStyle.mRowCount));
    UpdateMenuScroll(rows, data.mSelection, data.mScroll);
    data.mSelection = std::clamp(data.mSelection, 0, gStyle.mRowCount - 1);
    data.mScroll = float(data.mSelection);
}

/// The first signed-in player, in port order, who pressed accept or start in this update; -1 for none.
int32_t AcceptingPlayer()
{
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        if (LocalPlayers::Slot(port).mState == eLocalSlot::Unused)
            continue;
        sMenuInput input;
        if (ReadMenuInput(port, input) && (input.mPressed & (MenuButton::kAccept | MenuButton::kStart)))
            return port;
    }
    return -1;
}

int32_t ControlStyleScreen::HandleInput(sScreenData& block, uint32_t buttons)
{
    auto& data = static_cast<sControlStyleData&>(block);
    const MenuItems rows(gStyle.mRows.data(), size_t(gStyle.mRowCount));
    MoveMenuSelection(rows, data.mSelection, data.mScroll, buttons, true);
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        const bool allowed = LocalPlayers::SignedInCount() <= 1 || AcceptingPlayer() == data.mPlayer;
        if (allowed && data.mSelection < kOptionRows)
        {
            if (data.mSelection == 2)
                gStyle.mRumblePlayer = data.mPlayer;
            OpenMenuItemEditor(gStyle.mOptionItems[size_t(data.mSelection)], &NoScreenCallback, 0);
        }
        else if (allowed)
        {
            const int32_t control = PresentControl(data.mSelection - kOptionRows);
            if (control >= 0)
                OpenActionEditor(control);
        }
    }
    else if (buttons & MenuButton::kBack)
    {
        if (data.mAskForPad)
            WriteLayout();
        WriteOptions(data.mPlayer);
        SetActingPlayer(gStyle.mSavedActing);
        GoBackScreen(ScreenLayer::kMenu);
    }
    else if (buttons & MenuButton::kExtra)
    {
        PlayMenuSound(eMenuSound::Accept);
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
        ShowAlert(AlertText(TextId::kResetControlsQuestion), answers, &ResetControlsCallback, -1);
    }
    RefreshOptionTexts();
    return ScreenResult::kNothing;
}

void ControlStyleScreen::Draw(sScreenData& block, float position, bool)
{
    auto& data = static_cast<sControlStyleData&>(block);
    const float alpha = 1.0f - std::fabs(position);
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kControllerLayoutTitle), position);
    if (LocalPlayers::SignedInCount() > 1)
        DrawTitleCornerText(this, GetPlayerProfile(data.mPlayer).mName, position);
    if (!data.mAskForPad)
    {
        const PopupMenuSpec menu(MenuItems(gStyle.mOptionItems), data.mSelection, data.mScroll,
                                 PopupMenuKind::kVertical);
        DrawPopupMenu(menu, alpha, position, PopupFlags::kCentreMenu);
        return;
    }
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kMoveLegend), ButtonGlyph::kUpDown, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kChangeLegend), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kDefaultsLegend), ButtonGlyph::kExtra, 1.0f);
    ButtonBar::Draw();
    DrawControlRows(data, alpha);
}

void ControlStyleScreen::DrawControlRows(const sControlStyleData& data, float alpha)
{
    MenuPoint panelTopLeft;
    MenuPoint panelBottomRight;
    PopupRect(panelTopLeft, panelBottomRight);
    mPanel.SetRect(panelTopLeft, panelBottomRight);
    mPanel.SetAlpha(alpha);
    mPanel.Draw();

    const float left = SafeAreaLeft(false) + 0.05f;
    const float right = SafeAreaRight(false);
    const Colour plain{200, 200, 200, uint8_t(alpha * 255.0f)};
    const Colour selected{255, 210, 60, uint8_t(alpha * 255.0f)};
    const float rowHeight = TextStyle::Init(SmallFontSize(), plain).LineHeight() * 1.15f;
    const float top = panelTopLeft.y + 0.02f;
    const int32_t visible = std::max(1, int32_t((panelBottomRight.y - top - 0.02f) / rowHeight));
    // The list scrolls so that the selection stays in view.
    const int32_t first = std::clamp(data.mSelection - visible + 1, 0, std::max(0, gStyle.mRowCount - visible));
    for (int32_t row = first; row < gStyle.mRowCount && row < first + visible; ++row)
    {
        const float y = top + float(row - first) * rowHeight;
        const bool chosen = row == data.mSelection;
        const TextStyle style =
            TextStyle::Init(SmallFontSize() - (row < kOptionRows ? 0.0f : 1.0f), chosen ? selected : plain);
        if (row < kOptionRows)
        {
            DrawTextInBox({left + 0.1641f, y}, {right, y + rowHeight}, style, gStyle.mOptionTexts[size_t(row)].data(),
                          TextFlags::kMiddleLeft);
            continue;
        }
        const int32_t control = PresentControl(row - kOptionRows);
        if (control < 0)
            continue;
        const sControlRow& c = kRows[size_t(control)];
        const float half = rowHeight * 0.5f * (0.6f + (chosen ? 0.2f : 0.0f)) * gLayoutSettings.mIconScale.Value();
        const float iconX = left + gLayoutSettings.mIconX.Value() + rowHeight * 0.5f;
        if (const Texture* icon = ButtonIconTexture(int8_t(c.mGlyph)))
            DrawSprite({iconX - half, y + rowHeight * 0.5f - half}, {iconX + half, y + rowHeight * 0.5f + half}, icon,
                       Colour{128, 128, 128, uint8_t(alpha * 255.0f)});
        const float nameX = left + gLayoutSettings.mNameX.Value();
        const TextStyle nameStyle = TextStyle::Init(SmallFontSize() - 3.0f, chosen ? selected : plain);
        const char* name = LanguageTable::GetString(c.mColumnId >= 0 ? c.mColumnId : c.mTitleId);
        DrawTextInBox({nameX, y}, {nameX + gLayoutSettings.mNameWidth.Value(), y + rowHeight}, nameStyle, name,
                      TextFlags::kMiddleLeft);
        DrawTextInBox({left + gLayoutSettings.mMappingX.Value(), y}, {right, y + rowHeight}, style,
                      ActionText(gStyle.mLayout[size_t(control)]), TextFlags::kMiddleLeft);
    }
}

} // namespace

void ShowControlStyleScreen(int32_t player, bool askForPad)
{
    sControlStyleData data;
    data.mPlayer = std::clamp(player, 0, kMaxLocalPlayers - 1);
    data.mAskForPad = askForPad;
    ShowScreen(gControlStyle.Get(), &NoScreenCallback, data, data.mPlayer, ScreenLayer::kOwn, true, false);
}

void ApplyProfilePadLayout(int32_t player)
{
    if (player < 0 || player >= kMaxLocalPlayers)
        return;
    const PlayerProfile& profile = GetPlayerProfile(player);
    // The pad's controls lie in the profile's order; "none" leaves a control unassigned, as the clutch does.
    int32_t actions[kControlCount];
    for (int32_t i = 0; i < kControlCount; ++i)
        actions[i] = std::max(int32_t(profile.mControls[i]), 0);
    sPadControls& pad = gPadControls[player];
    int32_t* const fields[kControlCount] = {
        &pad.mLeftX,    &pad.mLeftY,     &pad.mRightX, &pad.mRightY, &pad.mLeftPress, &pad.mRightPress,
        &pad.mA,        &pad.mB,         &pad.mX,      &pad.mY,      &pad.mWhite,     &pad.mBlack,
        &pad.mLeftTrig, &pad.mRightTrig, &pad.mDl,     &pad.mDr,     &pad.mDu,        &pad.mDd};
    for (int32_t i = 0; i < kControlCount; ++i)
        *fields[i] = actions[i];
}
