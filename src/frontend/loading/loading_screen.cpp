#include "frontend/loading/loading_screen.h"

#include "frontend/loading/ui_textures.h"

#include "frontend/loading/bezier_loading_screen.h"
#include "frontend/loading/chopper_loading_screen.h"
#include "frontend/loading/loading_spinner.h"
#include "frontend/loading/screen_fade.h"
#include "frontend/loading/telemetry_loading_screen.h"

#include "core/language_table.h"
#include "core/thread/performance_timer.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "render/device/render_device.h"
#include "tweak/numeric_tweak_variable.h"

#include <cmath>

namespace Pigmo2
{
namespace
{

constexpr float kTicksPerSecond = 59.999996f;

struct sCaptionSettings
{
    FloatTweakVariable mX{580.0f, "HelicopterLoadingScreen/LoadingText/01: Position X", 0.0f, 640.0f};
    FloatTweakVariable mY{422.0f, "HelicopterLoadingScreen/LoadingText/02: Position Y", 0.0f, 480.0f};
    FloatTweakVariable mSize{9171.0f, "HelicopterLoadingScreen/LoadingText/03: Font Size", 0.0f, 20000.0f};
    FloatTweakVariable mWait{1.0f, "HelicopterLoadingScreen/LoadingText/Transition/01: Wait Phase", 0.0f, 10.0f};
    FloatTweakVariable mAlpha{1.0f, "HelicopterLoadingScreen/LoadingText/Transition/02: Alpha Phase", 0.0f, 10.0f};
};
sCaptionSettings gCaption;

/// Where the busy ring turns on the loading screens, and its size against the menus' ring.
struct sSpinnerPlace
{
    FloatTweakVariable mX{0.9f, "loading_screens/spinner/x", -0.125f, 1.125f};
    FloatTweakVariable mY{0.5f, "loading_screens/spinner/y", 0.0f, 0.75f};
    FloatTweakVariable mScale{0.5f, "loading_screens/spinner/scale", 0.1f, 2.0f};
};
sSpinnerPlace gSpinnerPlace;

void StartScreen(eLoadingScreen kind)
{
    ShownLoadingScreen(kind).Start();
}

GameStateFn DrawOf(eLoadingScreen kind)
{
    switch (ShownLoadingScreen(kind).Kind())
    {
    case eLoadingScreen::Telemetry: return &TelemetryLoadingDraw;
    case eLoadingScreen::Chopper: return &ChopperLoadingDraw;
    default: return &BezierLoadingDraw;
    }
}

void SetActiveScreens(eLoadingScreen kind)
{
    const cLoadingScreen* shown = &ShownLoadingScreen(kind);
    for (eLoadingScreen k : {eLoadingScreen::Chopper, eLoadingScreen::Bezier, eLoadingScreen::Telemetry})
        if (cLoadingScreen* screen = RegisteredLoadingScreen(k))
            screen->SetActive(screen == shown);
    // The white flash laid over every frame fades out under the screen.
    StartScreenFadeIn();
    // From here the loading screen draws: neither the start-up screen nor the title shows again until the
    // title comes back.
    ReleaseStartUpPicture();
}

void ScreenClosed(eLoadingScreen kind)
{
    ShownLoadingScreen(kind).Closed();
}

void WorkDone()
{
    ShownLoadingScreen(CurrentLoadingScreen()).RestartFrameTiming(GameClock().NowSeconds());
}

float FadeSecondsOf(eLoadingScreen kind)
{
    return ShownLoadingScreen(kind).FadeSeconds();
}

} // namespace

cLoadingScreen::cLoadingScreen(eLoadingScreen kind, float fadeSeconds, Colour captionColour)
    : mCaptionColour(captionColour), mKind(kind), mFadeSeconds(fadeSeconds)
{
}

void cLoadingScreen::Start()
{
    mElapsed = 0.0f;
    mPreviousTime = 0.0f;
    mFrameDelta = 0.0f;
    mLastFrameTime = 0.0f;
    mFrameTicks = 0.0f;
}

void cLoadingScreen::Tick(float now)
{
    mFrameTicks = mLastFrameTime > 0.0f ? (now - mLastFrameTime) * kTicksPerSecond : 0.0f;
    if (mFrameTicks < 0.0f)
        mFrameTicks = 0.0f;
    mLastFrameTime = now;
    UIBatch::Reset();
    if (mPreviousTime > 0.0f)
        mFrameDelta = now - mPreviousTime;
    mPreviousTime = now;
    mElapsed += mFrameDelta;
}

void cLoadingScreen::Tick()
{
    Tick(GameClock().NowSeconds());
}

void cLoadingScreen::RestartFrameTiming(float now)
{
    mLastFrameTime = now;
    mPreviousTime = now;
}

float cLoadingScreen::Alpha() const
{
    return CurrentLoadingStep() == eLoadingStep::Idle ? 1.0f : LoadingScreenFade();
}

float LoadingCaptionOpacity(float elapsed, float waitPhase, float alphaPhase)
{
    const float period = 2.0f * alphaPhase + waitPhase;
    if (!(period > 0.0f))
        return 1.0f;
    const float d = elapsed - std::floor(elapsed / period) * period;
    // A phase of 0 is passed at once.
    if (d < alphaPhase)
        return d / alphaPhase;
    if (d < alphaPhase + waitPhase)
        return 1.0f;
    return alphaPhase > 0.0f ? std::fmax(0.0f, 1.0f - (d - waitPhase - alphaPhase) / alphaPhase) : 0.0f;
}

void DrawLoadingCaption(const cLoadingScreen& screen)
{
    const float size = gCaption.mSize.Value() / kLoadingFontUnits;
    Colour colour = screen.mCaptionColour;
    const float opacity = LoadingCaptionOpacity(screen.Elapsed(), gCaption.mWait.Value(), gCaption.mAlpha.Value());
    colour.a = uint8_t(std::fmin(1.0f, std::fmax(0.0f, opacity * screen.Alpha())) * 255.0f);
    const char* text = LanguageTable::GetString(TextId::kLoading);
    DrawText({gCaption.mX.Value() * kUnits640, gCaption.mY.Value() * kUnits640}, TextStyle::Init(size, colour),
             text ? text : "", TextFlags::kTopRight);
}

void BeginLoading2D()
{
    UIBatch::Begin2DBlended();
}

void DrawLoadingSpinner(const cLoadingScreen& screen)
{
    LoadingSpinner.Advance(screen.FrameTicks());
    LoadingSpinner.SetScale(gSpinnerPlace.mScale.Value());
    LoadingSpinner.Draw(gSpinnerPlace.mX.Value(), gSpinnerPlace.mY.Value(), screen.Alpha());
    LoadingSpinner.SetScale(1.0f);
}

float RoundX()
{
    const cRenderDevice* device = cRenderDevice::Current();
    if (!device || device->Width() == 0 || device->Height() == 0)
        return 1.0f;
    const float span = ScreenRightWide(true) - ScreenLeftWide(true);
    return (float(device->Height()) / ScreenBottom()) / (float(device->Width()) / span);
}

cLoadingScreen* RegisteredLoadingScreen(eLoadingScreen kind)
{
    switch (kind)
    {
    case eLoadingScreen::Bezier: return &cBezierLoadingScreen::Get();
    case eLoadingScreen::Telemetry: return &cTelemetryLoadingScreen::Get();
    case eLoadingScreen::Chopper: return &cChopperLoadingScreen::Get();
    default: return nullptr;
    }
}

cLoadingScreen& ShownLoadingScreen(eLoadingScreen kind)
{
    cLoadingScreen* screen = RegisteredLoadingScreen(kind);
    return screen ? *screen : cBezierLoadingScreen::Get();
}

void InstallLoadingScreens(void (*pumpEvents)())
{
    for (eLoadingScreen k : {eLoadingScreen::Chopper, eLoadingScreen::Bezier, eLoadingScreen::Telemetry})
        if (cLoadingScreen* screen = RegisteredLoadingScreen(k))
            screen->LoadResources();
    sLoadingScreens screens;
    screens.mStart = &StartScreen;
    screens.mDraw = &DrawOf;
    screens.mSetActive = &SetActiveScreens;
    screens.mClosed = &ScreenClosed;
    screens.mWorkDone = &WorkDone;
    screens.mPumpEvents = pumpEvents;
    screens.mTelemetryReady = &TakeRaceTelemetry;
    screens.mFadeSecondsOf = &FadeSecondsOf;
    // Five steps before the transition, as many before the load work.
    screens.mOpeningSteps = 4;
    SetLoadingScreens(screens);
}

} // namespace Pigmo2
