#include "screens/framework/alert_screen.h"

#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_style.h"
#include "game/flow/game_flags.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <cmath>
#include <span>

namespace
{

FloatTweakVariable gAlertTextSize{16.8f, "ui/alert_screen/textfontsize", 6.0f, 40.0f};

tRegisteredScreen<AlertScreen> gAlertScreen{ScreenContext::kRace | ScreenContext::kFrontEnd};

constexpr size_t kMessageSize = 1024;

bool IsPointerTarget(const sFormatArg& argument)
{
    using eType = sFormatArg::eType;
    return argument.mType == eType::Count8 || argument.mType == eType::Count16 || argument.mType == eType::Count32;
}

sAlertDescription& Alert(sScreenData& data)
{
    return static_cast<sAlertDescription&>(data);
}

} // namespace

AlertText::AlertText(int32_t textId) : mFormat(LanguageTable::GetString(textId)) {}

sAlertDescription::sAlertDescription(const AlertText& message, const AlertAnswers& answers, AlertAction action,
                                     int32_t actionArgument)
    : mAction(action), mActionArgument(actionArgument), mFlags(answers.mFlags)
{
    if (message.mFormat)
    {
        // The alert keeps its own formatted copy; an argument that would be written through is dropped.
        sFormatArg arguments[AlertText::kArgumentCount];
        for (int32_t i = 0; i < AlertText::kArgumentCount; ++i)
            arguments[i] = IsPointerTarget(message.mArguments[i]) ? sFormatArg{} : message.mArguments[i];
        char text[kMessageSize];
        StrFormatV(text, sizeof text, message.mFormat, std::span<const sFormatArg>(arguments));
        mMessage = text;
    }
    for (const char* answer : answers.mAnswers)
    {
        if (!answer || !*answer)
            break;
        mAnswers[mAnswerCount++] = answer;
    }
    mSelected = int32_t(mFlags & AlertFlags::kDefaultAnswerMask);
    mScroll = float(mSelected);
}

int32_t sAlertDescription::AnswerItems(MenuItem* items) const
{
    for (int32_t i = 0; i < mAnswerCount; ++i)
        items[i] = MenuItem::FromText(mAnswers[i].c_str());
    return mAnswerCount;
}

AlertScreen::AlertScreen()
    : Screen(ScreenLayer::kPopup,
             GameFlags == kGameFlagFrontEnd ? ScreenFlags::kPausesRace
                                            : ScreenFlags::kPausesRace | ScreenFlags::kDimsRace,
             ScreenTransitionFrames(kAlertTransitionBase), ScreenTransitionFrames(kAlertTransitionBase))
{
}

std::unique_ptr<sScreenData> AlertScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sAlertDescription>(given);
}

void AlertScreen::Enter(sScreenData& data)
{
    const sAlertDescription& alert = Alert(data);
    MenuItem items[sAlertDescription::kMaxAnswers];
    const int32_t count = alert.AnswerItems(items);
    mHorizontal = count > 0 && MenuFitsHorizontally(MenuItems(items, size_t(count)), SmallFontSize());
}

void AlertScreen::Update(sScreenData& data)
{
    sAlertDescription& alert = Alert(data);
    MenuItem items[sAlertDescription::kMaxAnswers];
    const int32_t count = alert.AnswerItems(items);
    if (count > 0)
        UpdateMenuScroll(MenuItems(items, size_t(count)), alert.mSelected, alert.mScroll);
}

void AlertScreen::Close()
{
    if (GameFlags & kGameFlagReplay)
        CloseScreen(this);
    else
        GoBackScreen(MenusInFrontEnd() ? ScreenLayer::kPopup : ScreenLayer::kMenu);
}

int32_t AlertScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sAlertDescription& alert = Alert(data);
    MenuItem items[sAlertDescription::kMaxAnswers];
    const int32_t count = alert.AnswerItems(items);
    if (count > 0)
        MoveMenuSelection(MenuItems(items, size_t(count)), alert.mSelected, alert.mScroll, buttons, !mHorizontal);
    const bool backCancels = (alert.mFlags & AlertFlags::kBackCancels) != 0;
    if (backCancels && (buttons & MenuButton::kBack))
    {
        Close();
        return alert.CancelResult();
    }
    const bool acceptAllowed =
        count > 0 || !backCancels ||
        (alert.mFlags & (AlertFlags::kAcceptWithoutAnswers | AlertFlags::kAcceptWithoutAnswersOk));
    if (acceptAllowed && (buttons & (MenuButton::kAccept | MenuButton::kStart)))
    {
        Close();
        return alert.mSelected;
    }
    return ScreenResult::kNothing;
}

void AlertScreen::Draw(sScreenData& data, float position, bool)
{
    sAlertDescription& alert = Alert(data);
    MenuItem items[sAlertDescription::kMaxAnswers];
    const int32_t count = alert.AnswerItems(items);
    const float alpha = 1.0f - std::fabs(position);
    const PopupMenuSpec menu(MenuItems(items, size_t(count)), alert.mSelected, alert.mScroll,
                             mHorizontal ? PopupMenuKind::kHorizontal : PopupMenuKind::kVertical);
    const char* title = (alert.mFlags & AlertFlags::kTitle) ? alert.mTitle.c_str() : nullptr;
    DrawPopupFull(title, alert.mMessage.c_str(), gAlertTextSize.Value(), menu, alpha, position,
                  PopupFlags::kNoLegend | PopupFlags::kCentreMessage);

    ButtonBar::Begin(0.0f);
    if (alert.mFlags & AlertFlags::kBackCancels)
        ButtonBar::Add(MenuText(TextId::kCancel), 'B', 1.0f);
    if (count > 0)
    {
        ButtonBar::Add(MenuText(TextId::kMoveLegend), mHorizontal ? 'l' : 'u', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
    }
    else if (alert.mFlags & AlertFlags::kAcceptWithoutAnswers)
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
    else if (alert.mFlags & AlertFlags::kAcceptWithoutAnswersOk)
        ButtonBar::Add(MenuText(TextId::kOkLegend), 'A', 1.0f);
    else if (!(alert.mFlags & AlertFlags::kBackCancels))
        ButtonBar::Add(MenuText(TextId::kContinue), 'A', 1.0f);
    ButtonBar::Draw();
}

AlertScreen* SharedAlertScreen()
{
    return gAlertScreen.Get();
}

namespace
{

void ShowAlertBlock(const sAlertDescription& alert, ScreenCallback callback, int32_t player, bool immediate)
{
    AlertScreen* screen = SharedAlertScreen();
    if (!screen)
        return;
    const int32_t layer =
        (GameFlags & (kGameFlagFrontEnd | kGameFlagReplay)) ? ScreenLayer::kPopup : ScreenLayer::kMenu;
    ShowScreen(screen, callback, alert, player, layer, true, immediate);
}

} // namespace

void ShowAlert(const AlertText& message, const AlertAnswers& answers, ScreenCallback callback, int32_t player,
               AlertAction action, int32_t actionArgument, bool immediate)
{
    ShowAlertBlock(sAlertDescription(message, answers, action, actionArgument), callback, player, immediate);
}

void ShowMessage(const AlertText& message, ScreenCallback callback, int32_t player, bool immediate)
{
    ShowAlert(message, AlertAnswers{}, callback, player, nullptr, 0, immediate);
}

void ShowMessageNoCallback(const AlertText& message, int32_t player, bool immediate)
{
    ShowAlert(message, AlertAnswers{}, nullptr, player, nullptr, 0, immediate);
}

void ShowAlertWithTitle(const AlertText& message, const char* title, const AlertAnswers& answers,
                        ScreenCallback callback, int32_t player, bool immediate)
{
    AlertAnswers withTitle = answers;
    withTitle.mFlags |= AlertFlags::kTitle;
    sAlertDescription alert(message, withTitle);
    alert.mTitle = title ? title : "";
    ShowAlertBlock(alert, callback, player, immediate);
}
