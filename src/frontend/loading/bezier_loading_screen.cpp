#include "frontend/loading/bezier_loading_screen.h"

#include "frontend/loading/loading_ticker.h"
#include "frontend/loading/telemetry_loading_screen.h"
#include "frontend/loading/ui_textures.h"

#include "frontend/draw/ui_batch.h"
#include "render/legacy/legacy_device.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Pigmo2
{
namespace
{

constexpr int kMaxStepsPerFrame = 120; // a frame after a long stall does not replay the whole stall

struct sLogoSettings
{
    FloatTweakVariable mLeft{254.0f, "newfrontend/loading/01: Logo TL X", 0.0f, 640.0f};
    FloatTweakVariable mTop{221.0f, "newfrontend/loading/02: Logo TL Y", 0.0f, 640.0f};
    FloatTweakVariable mRight{384.0f, "newfrontend/loading/03: Logo BR X", 0.0f, 640.0f};
    FloatTweakVariable mStiffness{31.72f, "newfrontend/loading/05: Spring Stiffness", 0.0f, 100.0f};
    FloatTweakVariable mBounciness{0.96055f, "newfrontend/loading/06: Bouncieness", 0.95f, 1.0f};
    FloatTweakVariable mDampedSeconds{3.5f, "newfrontend/loading/07: Initial Velocity", 0.0f, 5.0f};
    BoolTweakVariable mReset{false, "newfrontend/loading/07: Reset Simulation"};
    FloatTweakVariable mPulseRate{10.0f, "newfrontend/loading/pulse/01: Pulse Rate", 0.0f, 10.0f};
    FloatTweakVariable mMinAlpha{0.3f, "newfrontend/loading/pulse/02: Min Alpha", 0.0f, 1.0f};
    FloatTweakVariable mMaxAlpha{0.9f, "newfrontend/loading/pulse/03: Max Alpha", 0.0f, 1.0f};
};
sLogoSettings gLogo;

/// Where the coming track's map sits on this screen, menu units.
struct sMapPlace
{
    FloatTweakVariable mX{0.2f, "loading_screens/bezier/map x", -0.125f, 1.125f};
    FloatTweakVariable mY{0.3f, "loading_screens/bezier/map y", 0.0f, 0.75f};
};
sMapPlace gMapPlace;

cBezierLoadingScreen gBezierScreen;

constexpr float kMapSize = 0.3f; ///< Menu units, the larger side of the map

} // namespace

// The fade is shorter than the half second the screen once had, so that showing it does not delay the
// race it leads into by more than a few steps.
constexpr float kBezierFadeSeconds = 0.3f;

cBezierLoadingScreen::cBezierLoadingScreen() : cLoadingScreen(eLoadingScreen::Bezier, kBezierFadeSeconds, ColourBlack)
{
    ResetLogo();
}

cBezierLoadingScreen& cBezierLoadingScreen::Get()
{
    return gBezierScreen;
}

void cBezierLoadingScreen::Start()
{
    mTime = 0.0f;
    ResetLogo();
    mCaptionColour = ColourBlack;
    cLoadingScreen::Start();
    ResetLoadingTicker();
}

void cBezierLoadingScreen::ResetLogo()
{
    mTime = 0.0f;
    mStepCredit = 0.0f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
        {
            sCorner& corner = mCorners[2 * i + j];
            corner = sCorner{};
            corner.mRestX = float(i);
            corner.mRestY = float(j);
        }
}

void cBezierLoadingScreen::StepLogo()
{
    const float stiffness = gLogo.mStiffness.Value();
    const bool damped = mTime < gLogo.mDampedSeconds.Value();
    for (sCorner& corner : mCorners)
    {
        float dx = corner.mRestX - corner.mX, dy = corner.mRestY - corner.mY;
        const float n = std::sqrt(dx * dx + dy * dy);
        if (n > 0.0f && std::isfinite(1.0f / n))
            dx /= n, dy /= n;
        corner.mVelocityX += dx * n * stiffness / 600.0f;
        corner.mVelocityY += dy * n * stiffness / 600.0f;
        if (damped)
        {
            corner.mVelocityX *= gLogo.mBounciness.Value();
            corner.mVelocityY *= gLogo.mBounciness.Value();
        }
        corner.mX += corner.mVelocityX / 60.0f;
        corner.mY += corner.mVelocityY / 60.0f;
    }
}

float cBezierLoadingScreen::LogoOpacity() const
{
    const sCorner& c = mCorners[0];
    const float dx = c.mRestX - c.mX, dy = c.mRestY - c.mY;
    const float h = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    const float rate = gLogo.mPulseRate.Value();
    const float p = rate > 0.0f ? (std::cos(2.0f * std::numbers::pi_v<float> * mTime / rate) + 1.0f) / 2.0f : 1.0f;
    const float a = h * ((1.0f - p) * gLogo.mMinAlpha.Value() + p * gLogo.mMaxAlpha.Value()) * Alpha();
    return std::clamp(a, 0.0f, 1.0f);
}

void cBezierLoadingScreen::UpdateAndDrawLogo(float frameTicks)
{
    // The springs step at 60 a second whatever the frame rate.
    mStepCredit += std::max(0.0f, frameTicks);
    const int steps = std::min(int(mStepCredit), kMaxStepsPerFrame);
    mStepCredit = std::min(mStepCredit - float(steps), 1.0f);
    for (int s = 0; s < steps; ++s)
        StepLogo();
    if (gLogo.mReset.Value())
        ResetLogo();
    const float k = kUnits640;
    const float left = gLogo.mLeft.Value(), top = gLogo.mTop.Value();
    const float w = gLogo.mRight.Value() - left, h = w * 0.25f;
    const sCorner& a = mCorners[0];
    const sCorner& b = mCorners[3];
    Colour grey = ColourMidGrey;
    grey.a = uint8_t(LogoOpacity() * 255.0f);
    if (const Texture* logo = UITexture(eUITexture::GameLogo))
        DrawSprite({(left + w * a.mX) * k, (top + h * a.mY) * k}, {(left + w * b.mX) * k, (top + h * b.mY) * k}, logo,
                   grey);
}

void BezierLoadingDrawBody()
{
    cBezierLoadingScreen& screen = gBezierScreen;
    screen.Tick();
    ClearBackBuffer();
    BeginLoading2D();
    screen.UpdateAndDrawLogo(screen.FrameTicks());
    screen.AdvanceTime(screen.FrameTicks());
    screen.mCaptionColour = ColourBlack;
}

void BezierLoadingDraw()
{
    BezierLoadingDrawBody();
    cBezierLoadingScreen& screen = gBezierScreen;
    const float w = kMapSize, h = kMapSize;
    const MenuPoint centre{gMapPlace.mX.Value(), gMapPlace.mY.Value()};
    DrawComingTrackMap({centre.x - w / 2, centre.y - h / 2}, {centre.x + w / 2, centre.y + h / 2}, nullptr,
                       screen.Alpha());
    DrawLoadingSpinner(screen);
    ScrollAndDrawLoadingTicker();
    UIBatch::End();
}

} // namespace Pigmo2
