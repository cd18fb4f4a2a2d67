#include "screens/framework/busy_screens.h"

#include "audio/manager/sound_manager.h"
#include "core/thread/performance_timer.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/loading_spinner.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>

namespace
{

FloatTweakVariable gUpdateMarginX{0.05f, "ui/update_entries/margin_x", 0.0f, 0.5f};
FloatTweakVariable gUpdateTop{0.25f, "ui/update_entries/top", 0.0f, 0.75f};
FloatTweakVariable gUpdateBottom{0.45f, "ui/update_entries/bottom", 0.0f, 0.75f};

constexpr uint32_t kAlertContexts = ScreenContext::kRace | ScreenContext::kFrontEnd;
tRegisteredScreen<SaveWarningScreen> gSaveWarning{kAlertContexts};
tRegisteredScreen<UpdateEntriesScreen> gUpdateEntries{kAlertContexts};
tRegisteredScreen<GoAwayScreen> gGoAway{ScreenContext::kFrontEnd};
tRegisteredScreen<GoBusyScreen> gGoBusy{ScreenContext::kFrontEnd};

sBusyScreenHooks gHooks;
float gFrontEndFade = 1.0f;

/// The stream slot of the front end's music.
constexpr int kMenuMusicStream = 1;

bool Ask(bool (*hook)())
{
    return hook && hook();
}

void Run(void (*hook)())
{
    if (hook)
        hook();
}

int64_t NowMs()
{
    if (gHooks.mNowMs)
        return gHooks.mNowMs();
    return int64_t(GameClock().NowSeconds() * 1000.0f);
}

constexpr uint32_t kWaitingScreenFlags = ScreenFlags::kNoHistory;

} // namespace

void SetBusyScreenHooks(const sBusyScreenHooks& hooks)
{
    gHooks = hooks;
}

float FrontEndFade()
{
    return gFrontEndFade;
}

void SetFrontEndFade(float fade)
{
    gFrontEndFade = std::clamp(fade, 0.0f, 1.0f);
}

// -- timed notices ------------------------------------------------------------------------------------------

void TimedNoticeScreen::Enter(sScreenData& data)
{
    mFirstInput = true;
    AlertScreen::Enter(data);
}

int32_t TimedNoticeScreen::HandleInput(sScreenData& data, uint32_t)
{
    if (!Ready())
        return ScreenResult::kNothing;
    if (mFirstInput)
    {
        mStartMs = NowMs();
        mFirstInput = false;
        StartWork(static_cast<const sAlertDescription&>(data));
        return ScreenResult::kNothing;
    }
    if (NowMs() - mStartMs > CloseAfterMs())
        CloseScreen(this);
    return ScreenResult::kNothing;
}

// -- save warning ------------------------------------------------------------------------------------------

void SaveWarningScreen::Enter(sScreenData& data)
{
    mShownFrames = 0;
    TimedNoticeScreen::Enter(data);
}

void SaveWarningScreen::StartWork(const sAlertDescription& alert)
{
    if (alert.mAction)
        alert.mAction(alert.mActionArgument);
}

void SaveWarningScreen::Draw(sScreenData& data, float position, bool)
{
    const sAlertDescription& alert = static_cast<const sAlertDescription&>(data);
    const float alpha = 1.0f - std::fabs(position);
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour(210, 210, 210, uint8_t(alpha * 255.0f)));
    TextLayout layout;
    layout.LayoutWrapped(alert.mMessage.c_str(), style, 1.0f, 0.75f);
    float width = 0.0f;
    for (int32_t i = 0; i < layout.lineCount; ++i)
        width = std::max(width, layout.lineWidth[i]);
    const float height = float(std::max(layout.lineCount, 1)) * style.LineHeight();
    const float middleY = (SafeAreaTop() + SafeAreaBottom()) * 0.5f;
    constexpr float kMargin = 0.007f;
    const MenuPoint tl{0.5f - width * 0.5f - kMargin, middleY - height * 0.5f - kMargin};
    const MenuPoint br{0.5f + width * 0.5f + kMargin, middleY + height * 0.5f + kMargin};
    DrawRect(tl, br, Colour(0, 0, 0, uint8_t(alpha * 0.7f * 255.0f)));
    DrawTextInBox({0.0f, tl.y + kMargin}, {1.0f, br.y - kMargin}, style, alert.mMessage.c_str(),
                  TextFlags::kWrap | TextFlags::kMiddleCentre);
    if (position == 0.0f)
        ++mShownFrames;
}

// -- replay list refresh -----------------------------------------------------------------------------------

void UpdateEntriesScreen::StartWork(const sAlertDescription&)
{
    Run(gHooks.mRefreshReplayList);
}

void UpdateEntriesScreen::Draw(sScreenData& data, float position, bool)
{
    const sAlertDescription& alert = static_cast<const sAlertDescription&>(data);
    const float alpha = 1.0f - std::fabs(position);
    const MenuPoint tl{ScreenLeftWide(true) + gUpdateMarginX.Value(), gUpdateTop.Value()};
    const MenuPoint br{ScreenRightWide(true) - gUpdateMarginX.Value(), std::max(gUpdateBottom.Value(), tl.y)};
    const float top = DrawFramedWindow(tl, br, nullptr, alpha, alpha, FramedWindowFlags::kNoLegendBar);
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour(255, 255, 255, uint8_t(alpha * 255.0f)));
    DrawTextInBox({tl.x, top}, br, style, alert.mMessage.c_str(), TextFlags::kWrap | TextFlags::kMiddleCentre);
}

// -- leaving the menus -------------------------------------------------------------------------------------

GoAwayScreen::GoAwayScreen()
    : Screen(ScreenLayer::kMenu, kWaitingScreenFlags, ScreenTransitionFrames(kScreenTransitionBase), 0)
{
}

std::unique_ptr<sScreenData> GoAwayScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sGoAwayData>(given);
}

void GoAwayScreen::Enter(sScreenData&)
{
    CloseScreenLayer(ScreenLayer::kBackground, false);
    Run(gHooks.mSaveChangedProfiles);
}

void GoAwayScreen::Update(sScreenData&)
{
    const int32_t frames = EntryFrames();
    SetFrontEndFade(frames > 0 ? gFrontEndFade - 1.0f / float(frames) : 0.0f);
}

int32_t GoAwayScreen::HandleInput(sScreenData& data, uint32_t)
{
    if (Ask(gHooks.mSoakTestRunning))
        return ScreenResult::kCloseReport;
    if (Ask(gHooks.mBikeLoaderBusy) || Ask(gHooks.mLoaderScreenShown))
        return ScreenResult::kNothing;
    if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
        sound->StopStream(kMenuMusicStream);
    if (Ask(gHooks.mRiderLoaderBusy))
        return ScreenResult::kNothing;
    if (gHooks.mBikeSlotsIdle && !gHooks.mBikeSlotsIdle())
        return ScreenResult::kNothing;
    if (!static_cast<const sGoAwayData&>(data).mFadeOut)
        return ScreenResult::kCloseReport;
    Run(gHooks.mRequestFade);
    const float fade = gHooks.mFadeValue ? gHooks.mFadeValue() : 1.0f;
    return fade >= 1.0f ? ScreenResult::kCloseReport : ScreenResult::kNothing;
}

void GoAwayScreen::Hidden(sScreenData& data)
{
    SetFrontEndFade(1.0f);
    if (!static_cast<const sGoAwayData&>(data).mKeepBackgroundAway)
        Run(gHooks.mShowBackgroundScreen);
}

// -- waiting for the bike loader ---------------------------------------------------------------------------

GoBusyScreen::GoBusyScreen()
    : Screen(ScreenLayer::kMenu, kWaitingScreenFlags, ScreenTransitionFrames(kScreenTransitionBase), 0)
{
}

void GoBusyScreen::Enter(sScreenData&)
{
    LoadingSpinner.Show();
    PlayMenuSound(eMenuSound::BusyShown);
}

int32_t GoBusyScreen::HandleInput(sScreenData&, uint32_t)
{
    if (Ask(gHooks.mBikeLoaderBusy))
        return ScreenResult::kNothing;
    LoadingSpinner.Hide();
    PlayMenuSound(eMenuSound::BusyHidden);
    return ScreenResult::kCloseReport;
}

// -- access ------------------------------------------------------------------------------------------------

SaveWarningScreen* SharedSaveWarningScreen()
{
    return gSaveWarning.Get();
}

UpdateEntriesScreen* SharedUpdateEntriesScreen()
{
    return gUpdateEntries.Get();
}

GoAwayScreen* SharedGoAwayScreen()
{
    return gGoAway.Get();
}

GoBusyScreen* SharedGoBusyScreen()
{
    return gGoBusy.Get();
}

void ShowSaveWarning(const AlertText& message, AlertAction action, int32_t argument)
{
    if (SaveWarningScreen* screen = SharedSaveWarningScreen())
        ShowScreen(screen, nullptr, sAlertDescription(message, AlertAnswers{}, action, argument), -1, ScreenLayer::kOwn,
                   true, false);
}

void ShowUpdateEntries(const AlertText& message)
{
    if (UpdateEntriesScreen* screen = SharedUpdateEntriesScreen())
        ShowScreen(screen, nullptr, sAlertDescription(message, AlertAnswers{}), -1, ScreenLayer::kOwn, true, false);
}
