#include "frontend/logo/game_mode_display.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/ui_textures.h"

#include "tweak/tweak.h"

#include <algorithm>

namespace
{
struct sLogoTweaks
{
    FloatTweakVariable mX{0.0508f, "newfrontend/GameModeDisplay/Logo/01: Position X", 0.0f, 1.0f};
    FloatTweakVariable mY{0.0103f, "newfrontend/GameModeDisplay/Logo/02: Position Y Offset", -0.2f, 0.2f};
    FloatTweakVariable mW{0.1749f, "newfrontend/GameModeDisplay/Logo/03: Position W", 0.0f, 1.0f};
    FloatTweakVariable mH{0.0438f, "newfrontend/GameModeDisplay/Logo/04: Position H", 0.0f, 1.0f};
    FloatTweakVariable mExtremeY{-0.0109f, "newfrontend/GameModeDisplay/Logo/05: EXTREME LOGO Position Y Offset", -0.2f,
                                 0.2f};
    FloatTweakVariable mExtremeScale{1.3f, "newfrontend/GameModeDisplay/Logo/06: EXTREME Scale", 1.0f, 2.0f};
    FloatTweakVariable mTransition{0.175f, "newfrontend/GameModeDisplay/01: Transition Time", 0.0f, 1.0f};
};
sLogoTweaks gLogo;

using eStep = cGameModeDisplay::eStep;

bool IsKvStep(eStep step)
{
    return step == eStep::KvIn || step == eStep::KvOut || step == eStep::KvHold;
}

/// A fading-out step heads for grey; the others for their look's colour.
void TargetColour(eStep step, float out[3])
{
    if (step == eStep::KvOut || step == eStep::ExtremeOut)
    {
        out[0] = out[1] = out[2] = 0.5f;
        return;
    }
    const Colour c = IsKvStep(step) ? KvHighlightColour() : ExtremeHighlightColour();
    out[0] = c.r / 255.0f, out[1] = c.g / 255.0f, out[2] = c.b / 255.0f;
}
} // namespace

cGameModeDisplay& GameModeDisplay()
{
    static cGameModeDisplay display;
    return display;
}

void cGameModeDisplay::Queue(eStep step)
{
    // A full ring keeps the steps it has: overwriting one not yet played would skip a logo.
    const int32_t next = (mWrite + 1) % kRing;
    if (next == mRead)
        return;
    mSteps[mWrite] = step;
    mWrite = next;
}

void cGameModeDisplay::SetMode(int32_t mode)
{
    if (mode == mMode)
        return;
    if (mode == GameModeLogo::kExtreme)
    {
        if (mMode == GameModeLogo::kKv)
            Queue(eStep::KvOut);
        Queue(eStep::ExtremeIn);
        Queue(eStep::ExtremeHold);
    }
    else if (mode == GameModeLogo::kKv)
    {
        if (mMode == GameModeLogo::kExtreme)
            Queue(eStep::ExtremeOut);
        Queue(eStep::KvIn);
        Queue(eStep::KvHold);
    }
    mMode = mode;
}

float cGameModeDisplay::LogoAlpha() const
{
    switch (CurrentStep())
    {
    case eStep::KvIn:
    case eStep::ExtremeIn: return mProgress;
    case eStep::KvOut:
    case eStep::ExtremeOut: return 1.0f - mProgress;
    default: return 1.0f;
    }
}

void cGameModeDisplay::Draw()
{
    if (mRead == mWrite && mMode == GameModeLogo::kNone)
        return;
    const float transition = gLogo.mTransition.Value();
    mProgress = transition > 0.0f ? std::min(mProgress + (1.0f / 60.0f) / transition, 1.0f) : 1.0f;
    const eStep step = CurrentStep();
    if (step == eStep::KvHold || step == eStep::ExtremeHold)
        mProgress = 1.0f;

    const float left = SafeAreaLeft(true) + gLogo.mX.Value();
    const float w = gLogo.mW.Value(), h = gLogo.mH.Value();
    Colour grey;
    grey.SetFaded(Colour{128, 128, 128, 255}, LogoAlpha());
    if (IsKvStep(step))
    {
        const float top = SafeAreaTop() + gLogo.mY.Value();
        if (const Texture* logo = UITexture(eUITexture::GameLogo))
            DrawSprite({left, top}, {left + w, top + h}, logo, grey);
    }
    else
    {
        const float top = SafeAreaTop() + gLogo.mExtremeY.Value();
        const float dx = (gLogo.mExtremeScale.Value() - 1.0f) * w / 2,
                    dy = (gLogo.mExtremeScale.Value() - 1.0f) * h / 2;
        if (const Texture* logo = UITexture(eUITexture::StreetLogo))
            DrawSprite({left - dx, top - dy}, {left + w + dx, top + 2 * h + dy}, logo, grey);
    }
    TargetColour(step, mTo);
    for (int32_t i = 0; i < 3; ++i)
        mColour[i] = mFrom[i] * (1.0f - mProgress) + mTo[i] * mProgress;
    const int32_t next = (mRead + 1) % kRing;
    if (mProgress >= 1.0f && next != mWrite)
    {
        mRead = next;
        std::copy(std::begin(mTo), std::end(mTo), mFrom);
        mProgress = 0.0f;
    }
}

Colour cGameModeDisplay::GetColourBytes() const
{
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return Colour{byte(mColour[0]), byte(mColour[1]), byte(mColour[2]), 255};
}
