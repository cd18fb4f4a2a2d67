#include "frontend/loading/loading_spinner.h"

#include "frontend/loading/loading_screen.h"
#include "frontend/loading/ui_textures.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

cGenericLoadingDialogSmall LoadingSpinner;

namespace
{

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int32_t kMaxTessellation = 20;

struct sSpinnerSettings
{
    FloatTweakVariable mDuration{0.1f, "newfrontend/GenericLoading/01: Transition Duration", 0.1f, 10.0f};
    FloatTweakVariable mRadius{0.0445f, "newfrontend/GenericLoading/02: Radius", 0.0f, 1.0f};
    FloatTweakVariable mItemWidth{0.006f, "newfrontend/GenericLoading/03: Item Width", 0.0f, 0.1f};
    IntTweakVariable mItems{16, "newfrontend/GenericLoading/04: Items", 0, 50};
    FloatTweakVariable mApproach{0.9f, "newfrontend/GenericLoading/05: Approach Cut Off", 0.0f, 2.0f};
    FloatTweakVariable mBehind{3.0f, "newfrontend/GenericLoading/06: Behind Cut Off", 0.0f, 7.0f};
    FloatTweakVariable mAlphaMax{0.8f, "newfrontend/GenericLoading/07: Alpha Max", 0.0f, 1.0f};
    FloatTweakVariable mAlphaMin{0.2f, "newfrontend/GenericLoading/08: Alpha Min", 0.0f, 1.0f};
    FloatTweakVariable mCentreY{0.0f, "newfrontend/GenericLoading/09: Center of Rotation Y", -0.1f, 0.1f};
    IntTweakVariable mTessellation{8, "newfrontend/GenericLoading/10: Level of Tessellation", 2, kMaxTessellation};
    FloatTweakVariable mErrorCorrect{0.002f, "newfrontend/GenericLoading/11: Error Correct", 0.0f, 0.01f};
    IntTweakVariable mDrawAhead{0, "newfrontend/GenericLoading/12: Draw Ahead", 0, 20};
    FloatTweakVariable mCircleWidth{0.0645f, "newfrontend/GenericLoading/13: Background Circle Width (relative)", 0.0f,
                                    0.5f};
    FloatTweakVariable mOffX{0.0414f, "newfrontend/GenericLoading/SmallDlg/OffScreen/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mOffY{0.0f, "newfrontend/GenericLoading/SmallDlg/OffScreen/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mOnX{-0.2141f, "newfrontend/GenericLoading/SmallDlg/OnScreen/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mOnY{0.0f, "newfrontend/GenericLoading/SmallDlg/OnScreen/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mSlideSpeed{
        4.0f, "newfrontend/GenericLoading/SmallDlg/OnScreen/14: On Off Screen Transition Speed", 0.1f, 10.0f};
    FloatTweakVariable mPanelX{-0.0719f, "newfrontend/GenericLoading/SmallDlg/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mPanelY{0.0f, "newfrontend/GenericLoading/SmallDlg/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mPanelHeight{0.158f, "newfrontend/GenericLoading/SmallDlg/03: Height", 0.0f, 0.5f};
};
sSpinnerSettings gSpinner;

// A local point (px along the wedge's width, py along its axis) turned by the angle and moved to (x, y).
MenuPoint Turn(float px, float py, float angle, float x, float y)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {x + (px * c + py * s) * Pigmo2::RoundX(), y - px * s + py * c};
}

void EmitTriangle(MenuPoint a, MenuPoint b, MenuPoint c, Colour colour)
{
    const sUIQuadCorner q[4] = {
        {a.x, a.y, 0, 0, colour}, {b.x, b.y, 0, 0, colour}, {c.x, c.y, 0, 0, colour}, {c.x, c.y, 0, 0, colour}};
    EmitUIQuad(q);
}

// A thin capsule along the item's axis from c to c + radius: a half disc bulging out of each end, then
// the quad between them, its outer corners pushed out a little so that no seam shows.
void DrawWedge(float x, float y, float angle, float scale, Colour colour)
{
    const float w = gSpinner.mItemWidth.Value() * scale;
    const float inner = gSpinner.mCentreY.Value() * scale, outer = inner + gSpinner.mRadius.Value() * scale;
    const int32_t n = std::clamp(gSpinner.mTessellation.Value(), 2, kMaxTessellation);
    for (int end = 0; end < 2; ++end)
    {
        const float along = end == 0 ? inner : outer;
        const float bulge = end == 0 ? -1.0f : 1.0f;
        const MenuPoint centre = Turn(0.0f, along, angle, x, y);
        for (int32_t i = 0; i < n; ++i)
        {
            const float a0 = std::numbers::pi_v<float> * float(i) / float(n);
            const float a1 = std::numbers::pi_v<float> * float(i + 1) / float(n);
            const MenuPoint p0 = Turn(w * std::cos(a0), along + bulge * w * std::sin(a0), angle, x, y);
            const MenuPoint p1 = Turn(w * std::cos(a1), along + bulge * w * std::sin(a1), angle, x, y);
            EmitTriangle(centre, p0, p1, colour);
        }
    }
    const float grow = gSpinner.mErrorCorrect.Value() * scale;
    const MenuPoint a = Turn(-w, inner, angle, x, y), b = Turn(w, inner, angle, x, y);
    const MenuPoint c = Turn(w, outer + grow, angle, x, y), d = Turn(-w, outer + grow, angle, x, y);
    const sUIQuadCorner q[4] = {
        {a.x, a.y, 0, 0, colour}, {b.x, b.y, 0, 0, colour}, {c.x, c.y, 0, 0, colour}, {d.x, d.y, 0, 0, colour}};
    EmitUIQuad(q);
}

} // namespace

void cGenericLoadingDialog::Advance(float ticks)
{
    const float duration = gSpinner.mDuration.Value();
    if (!(duration > 0.0f) || !(ticks > 0.0f))
        return;
    mAngle = std::fmod(mAngle + ticks / (duration * 60.0f), kTwoPi);
}

float cGenericLoadingDialog::ItemBrightness(float t) const
{
    const float approach = gSpinner.mApproach.Value(), behind = gSpinner.mBehind.Value();
    float d = t - mAngle;
    if (d < 0.0f && d + kTwoPi < approach)
        d += kTwoPi;
    float result = 0.0f;
    if (d > 0.0f)
    {
        if (d <= approach)
            return (std::cos(d / approach * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
        d -= kTwoPi;
    }
    // A cut-off of 0 lights nothing on that side.
    if (d < 0.0f && d > -behind)
        result = (std::cos(-d / behind * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
    return result;
}

void cGenericLoadingDialog::DrawWheel(float x, float y, float opacity) const
{
    const int32_t n = gSpinner.mItems.Value();
    if (n <= 0 || !UIBatch::EnterUntextured())
        return;
    Colour colour;
    GetThemeHighlightColour(colour, false);
    const float low = gSpinner.mAlphaMin.Value(), high = std::max(low, gSpinner.mAlphaMax.Value());
    const float step = std::floor(mAngle / kTwoPi * float(n));
    for (int32_t i = 0; i < n; ++i)
    {
        float angle = kTwoPi * step / float(n) + kTwoPi * float(i) / float(n) + float(gSpinner.mDrawAhead.Value());
        if (angle > kTwoPi)
            angle -= kTwoPi;
        const float brightness = std::clamp(ItemBrightness(angle), low, high) * std::clamp(opacity, 0.0f, 1.0f);
        colour.a = UIBatch::VertexAlpha(uint8_t(brightness * 255.0f));
        DrawWedge(x, y, angle, mScale, colour);
    }
}

void cGenericLoadingDialog::Draw(float x, float y, float opacity)
{
    const float s = (gSpinner.mRadius.Value() + gSpinner.mCircleWidth.Value()) * mScale;
    Colour grey = ColourMidGrey;
    grey.a = uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    const float sx = s * Pigmo2::RoundX();
    if (const Texture* disc = UITexture(eUITexture::SpinnerDisc))
        DrawSprite({x - sx, y - s}, {x + sx, y + s}, disc, grey);
    UIBatch::End();
    DrawWheel(x, y, opacity);
}

void cGenericLoadingDialogSmall::AdvanceSliding(float ticks)
{
    if (mState == eState::Hidden)
        return;
    mPosition += gSpinner.mSlideSpeed.Value() / 60.0f * ticks;
    if (mPosition >= 1.0f)
    {
        if (mState == eState::Appearing)
            mState = eState::Shown;
        else if (mState == eState::Disappearing)
            mState = eState::Hidden;
        mPosition = 0.0f;
    }
    Advance(ticks);
}

void cGenericLoadingDialogSmall::Show()
{
    if (mState == eState::Disappearing || mState == eState::Hidden)
    {
        mState = eState::Appearing;
        mPosition = 0.0f;
    }
}

void cGenericLoadingDialogSmall::Hide()
{
    if (mState == eState::Appearing)
        mPosition = 1.0f - mPosition;
    else if (mState == eState::Shown)
        mPosition = 0.0f;
    else
        return;
    mState = eState::Disappearing;
}

void cGenericLoadingDialogSmall::DrawSliding()
{
    if (mState == eState::Hidden)
        return;
    const MenuPoint off{ScreenRightWide(true) + gSpinner.mOffX.Value(), ScreenBottom() / 2 + gSpinner.mOffY.Value()};
    const MenuPoint on{ScreenRightWide(true) + gSpinner.mOnX.Value(), ScreenBottom() / 2 + gSpinner.mOnY.Value()};
    const float t = mState == eState::Shown ? 1.0f : mState == eState::Appearing ? mPosition : 1.0f - mPosition;
    const MenuPoint p{on.x * t + off.x * (1.0f - t), on.y * t + off.y * (1.0f - t)};
    const float h = gSpinner.mPanelHeight.Value();
    const float px = p.x + gSpinner.mPanelX.Value(), py = p.y + gSpinner.mPanelY.Value();
    Colour grey = ColourMidGrey;
    grey.a = uint8_t(std::clamp(t, 0.0f, 1.0f) * 255.0f);
    if (const Texture* panel = UITexture(eUITexture::SpinnerPanel))
        DrawSprite({px, py - h}, {px + 2.0f * h, py + h}, panel, grey);
    Draw(p.x, p.y, t);
}
