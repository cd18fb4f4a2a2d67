#include "screens/framework/value_editors.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "game/flow/game_flags.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

struct sIntEditorTweaks
{
    FloatTweakVariable mValueX{0.0953f, "ui/int_popup/value_x", 0.0f, 1.0f};
    FloatTweakVariable mValueXInRace{0.1156f, "ui/int_popup/value_x ingame", 0.0f, 1.0f};
    FloatTweakVariable mValueHeight{0.0519f, "ui/int_popup/value_height", 0.0f, 0.5f};
    FloatTweakVariable mValueWidth{0.3766f, "ui/int_popup/value_width", 0.0f, 1.0f};
    IntTweakVariable mAverageMax{16, "ui/int_popup/average_max", 1, 100};
};
sIntEditorTweaks gSlider;

tRegisteredScreen<ValueEnumScreen> gEnumEditor{ScreenContext::kRace | ScreenContext::kFrontEnd};
tRegisteredScreen<ValueIntScreen> gIntEditor{ScreenContext::kRace | ScreenContext::kFrontEnd};

constexpr int32_t kMaxChoices = 128;
// The slider stands this far below the number editor's prompt.
constexpr float kSliderGap = 0.01f;
constexpr uint32_t kEditorScreenFlags = ScreenFlags::kPausesRace | ScreenFlags::kDimsRace;

int32_t EditorLayer()
{
    return GameFlags == kGameFlagLoading ? ScreenLayer::kPopup : ScreenLayer::kMenu;
}

// The editor closes itself: on the popup layer by closing, on the menu layer by going back.
void CloseEditor(const Screen* screen)
{
    int32_t layer = -1;
    FindScreenEntry(screen, &layer, false);
    if (layer == ScreenLayer::kPopup)
        CloseScreen(screen);
    else
        GoBackScreen(ScreenLayer::kMenu);
}

int32_t BuildChoiceItems(const EnumValue* value, MenuItem* items)
{
    if (!value)
        return 0;
    const int32_t count = std::min(int32_t(value->mChoices.size()), kMaxChoices);
    for (int32_t i = 0; i < count; ++i)
    {
        const sEnumChoice& choice = value->mChoices[size_t(i)];
        const char* text = choice.mText ? choice.mText : LanguageTable::GetString(choice.mTextId);
        items[i] = MenuItem::FromText(text ? text : "", choice.mAvailable ? 0u : MenuItemFlags::kLocked, choice.mId);
    }
    return count;
}

bool ChoiceAvailable(const EnumValue* value, int32_t index)
{
    return value && index >= 0 && index < int32_t(value->mChoices.size()) && value->mChoices[size_t(index)].mAvailable;
}

} // namespace

ValueEnumScreen::ValueEnumScreen() : MenuScreen(kEditorScreenFlags)
{
    mDefaultLayer = EditorLayer();
}

std::unique_ptr<sScreenData> ValueEnumScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sEnumEditorData>(given);
}

void ValueEnumScreen::Enter(sScreenData& data)
{
    sEnumEditorData& editor = static_cast<sEnumEditorData&>(data);
    MenuItem items[kMaxChoices];
    const int32_t count = BuildChoiceItems(editor.mValue, items);
    editor.mItems = {};
    const int32_t index = editor.mValue && editor.mValue->mValue ? *editor.mValue->mValue + editor.mValue->mOffset : 0;
    editor.mSelection = std::clamp(index, 0, std::max(count - 1, 0));
    editor.mScroll = float(editor.mSelection);
    mHorizontal = count > 0 && MenuFitsHorizontally(MenuItems(items, size_t(count)), SmallFontSize());
}

void ValueEnumScreen::Update(sScreenData& data)
{
    sEnumEditorData& editor = static_cast<sEnumEditorData&>(data);
    MenuItem items[kMaxChoices];
    const int32_t count = BuildChoiceItems(editor.mValue, items);
    UpdateMenuScroll(MenuItems(items, size_t(count)), editor.mSelection, editor.mScroll);
}

int32_t ValueEnumScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sEnumEditorData& editor = static_cast<sEnumEditorData&>(data);
    MenuItem items[kMaxChoices];
    const int32_t count = BuildChoiceItems(editor.mValue, items);
    const int32_t before = editor.mSelection;
    MoveMenuSelection(MenuItems(items, size_t(count)), editor.mSelection, editor.mScroll, buttons, !mHorizontal);
    if (editor.mSelection != before && editor.mValue && editor.mValue->mChanged)
        editor.mValue->mChanged(*editor.mValue, editor.mSelection);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && ChoiceAvailable(editor.mValue, editor.mSelection))
    {
        PlayMenuSound(eMenuSound::Accept);
        if (editor.mValue->mValue)
            *editor.mValue->mValue = editor.mSelection - editor.mValue->mOffset;
        CloseEditor(this);
        return 0;
    }
    if ((buttons & MenuButton::kBack) && !(editor.mFlags & EnumEditorFlags::kBackDisabled))
    {
        PlayMenuSound(eMenuSound::Back);
        CloseEditor(this);
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void ValueEnumScreen::Draw(sScreenData& data, float position, bool)
{
    sEnumEditorData& editor = static_cast<sEnumEditorData&>(data);
    MenuItem items[kMaxChoices];
    const int32_t count = BuildChoiceItems(editor.mValue, items);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(MenuText(TextId::kMoveLegend), mHorizontal ? 'l' : 'u', 1.0f);
    if (!(editor.mFlags & EnumEditorFlags::kBackDisabled))
        ButtonBar::Add(MenuText(TextId::kCancel), 'B', 1.0f);
    ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
    ButtonBar::Draw();
    const PopupMenuSpec menu(MenuItems(items, size_t(count)), editor.mSelection, editor.mScroll,
                             mHorizontal ? PopupMenuKind::kHorizontal : PopupMenuKind::kVertical);
    DrawPopupFull(editor.mValue ? editor.mValue->Label() : nullptr, editor.mPrompt, SmallFontSize(), menu,
                  1.0f - std::fabs(position), position, PopupFlags::kNoLegend | PopupFlags::kWideHorizontal);
}

ValueIntScreen::ValueIntScreen() : MenuScreen(kEditorScreenFlags)
{
    mDefaultLayer = EditorLayer();
}

std::unique_ptr<sScreenData> ValueIntScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sIntEditorData>(given);
}

void ValueIntScreen::Enter(sScreenData& data)
{
    sIntEditorData& editor = static_cast<sIntEditorData&>(data);
    editor.mItems = {};
    const int32_t stored = editor.mValue && editor.mValue->mValue ? *editor.mValue->mValue : 0;
    editor.mNumber = editor.mNumberOnEntry = stored;
}

int32_t ValueIntScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sIntEditorData& editor = static_cast<sIntEditorData&>(data);
    IntValue* value = editor.mValue;
    if (!value || !value->mValue)
        return ScreenResult::kNothing;
    int32_t number = editor.mNumber;
    if (buttons & MenuButton::kRight)
        number = std::min(number + value->mStep, value->mMaximum);
    else if (buttons & MenuButton::kLeft)
        number = std::max(number - value->mStep, value->mMinimum);
    if (number != editor.mNumber)
    {
        editor.mNumber = number;
        PlayMenuSound(eMenuSound::Step);
        if (value->mChanged)
            value->mChanged(*value, number);
    }
    // The setting follows every step, so the change can be seen at once.
    *value->mValue = editor.mNumber;
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        PlayMenuSound(eMenuSound::Accept);
        CloseEditor(this);
        return 0;
    }
    if (buttons & MenuButton::kBack)
    {
        *value->mValue = editor.mNumberOnEntry;
        PlayMenuSound(eMenuSound::Back);
        CloseEditor(this);
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void ValueIntScreen::Draw(sScreenData& data, float position, bool)
{
    sIntEditorData& editor = static_cast<sIntEditorData&>(data);
    IntValue* value = editor.mValue;
    if (!value)
        return;
    char title[kMenuItemTextSize];
    title[0] = 0;
    value->FormatValue(title, sizeof title, value->DisplayNumber(editor.mNumber));
    const float alpha = 1.0f - std::fabs(position);
    // The slider: one division per step of the range, below the prompt and inside the popup's panel.
    const int32_t step = std::max(value->mStep, 1);
    const int32_t positions = std::max(value->mMaximum / step, 1);
    float width = gSlider.mValueWidth.Value();
    if (positions < gSlider.mAverageMax.Value())
        width *= float(positions) / float(gSlider.mAverageMax.Value());
    const float x = (GameFlags & kGameFlagFrontEnd) ? gSlider.mValueX.Value() : gSlider.mValueXInRace.Value();
    sPopupContent content;
    content.mTitle = title;
    content.mMessage = editor.mPrompt;
    content.mAlpha = alpha;
    content.mPosition = position;
    content.mExtraHeight = kSliderGap + gSlider.mValueHeight.Value();
    content.mExtraLeft = x;
    content.mExtraRight = x + width;
    content.mFlags = PopupFlags::kNoLegend;
    PopupBox box(content);
    box.Draw();
    const float y = box.ReachedY();
    const float fraction = std::clamp(float(editor.mNumber / step) / float(positions), 0.0f, 1.0f);
    const uint8_t a = uint8_t(alpha * 255.0f);
    const MenuPoint tl{x, y + kSliderGap}, br{x + width, y + kSliderGap + gSlider.mValueHeight.Value()};
    DrawRect(tl, br, Colour{60, 60, 60, a});
    DrawRect(tl, {tl.x + width * fraction, br.y}, Colour{255, 198, 40, a});
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(MenuText(TextId::kMoveLegend), 'l', 1.0f);
    ButtonBar::Add(MenuText(TextId::kCancel), 'B', 1.0f);
    ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
    ButtonBar::Draw();
}

void OpenEnumValueEditor(EnumValue& value, ScreenCallback callback, int32_t type)
{
    uint32_t flags = 0;
    switch (type)
    {
    case 0: break;
    case 1: flags = 0x02; break;
    case 2: flags = 0x08; break;
    case 4: flags = 0x04; break;
    default: return;
    }
    sEnumEditorData data;
    data.mValue = &value;
    data.mPrompt = LanguageTable::GetString(value.mTitleId);
    data.mFlags = flags;
    ShowScreen(gEnumEditor.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void OpenIntValueEditor(IntValue& value, ScreenCallback callback)
{
    sIntEditorData data;
    data.mValue = &value;
    data.mPrompt = LanguageTable::GetString(value.mTitleId);
    ShowScreen(gIntEditor.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

ValueEnumScreen* ShownEnumEditor()
{
    ValueEnumScreen* editor = gEnumEditor.Get();
    return editor && IsScreenShown(editor) ? editor : nullptr;
}
