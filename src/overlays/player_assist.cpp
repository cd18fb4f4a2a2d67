#include "overlays/player_assist.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"
#include "frontend/text/font_sprites.h"
#include "race/race_bike.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace
{

IntTweakVariable gLookAhead{20, "overlays/arrows/look_ahead"};
IntTweakVariable gFadeIn{8, "overlays/arrows/fade_in", 0, 255};
IntTweakVariable gFadeOut{8, "overlays/arrows/fade_out", 0, 255};
IntTweakVariable gMaxRed{110, "overlays/arrows/maxred", 0, 255};
IntTweakVariable gWrongWayFade{16, "overlays/arrows/wrong_way_fade", 0, 255};
FloatTweakVariable gMinSpeed{0.1f, "overlays/wrongway/minspeed", 0.0f, 0.4f}; ///< World units per step
BoolTweakVariable gOverride{false, "overlays/arrows/override"};
FloatTweakVariable gOneYOff{0.0197f, "overlays/arrows/1_split_yoff", -0.25f, 0.25f};
FloatTweakVariable gVertXOff{0.1983f, "overlays/arrows/2_split_vert_xoff", 0.0f, 0.5f};
FloatTweakVariable gVertYOff{0.08f, "overlays/arrows/2_split_vert_yoff", -0.25f, 0.25f};
FloatTweakVariable gHorizYOff{0.0197f, "overlays/arrows/2_split_horiz_yoff", -0.25f, 0.25f};
FloatTweakVariable gFourYOff{0.0f, "overlays/arrows/4_split_yoff", -0.25f, 0.25f};
FloatTweakVariable gMultiScale{0.66f, "overlays/arrows/multiplayer_scale", 0.0f, 1.0f};
BoolTweakVariable gWhiteArrows{true, "overlays/arrows/white_arrows_on_this_track"};
FloatTweakVariable gOutlineAlpha{0.6f, "Overlays/PlayerAssist/01: Outline Alpha", 0.0f, 1.0f};
float gArrowStart[3] = {0.349f, 0.349f, 0.349f};
float gArrowEnd[3] = {1.0f, 0.0f, 0.0f};
float gOutlineStart[3] = {1.0f, 1.0f, 1.0f};
float gOutlineEnd[3] = {1.0f, 1.0f, 1.0f};
float gSlipColour[3] = {0.349f, 0.349f, 0.349f};
ColourTweakVariable gArrowStartVar{"Overlays/PlayerAssist/colour/Arrow Start Colour", gArrowStart};
ColourTweakVariable gArrowEndVar{"Overlays/PlayerAssist/colour/Arrow End Colour", gArrowEnd};
ColourTweakVariable gOutlineStartVar{"Overlays/PlayerAssist/colour/Outline Colour Start", gOutlineStart};
ColourTweakVariable gOutlineEndVar{"Overlays/PlayerAssist/colour/Outline Colour End", gOutlineEnd};
ColourTweakVariable gSlipColourVar{"Overlays/PlayerAssist/colour/Slipstream Colour", gSlipColour};
FloatTweakVariable gSlipSens1{0.0f, "bike/code/slipstream/speedsens1", -1000000.0f, 1000000.0f};
FloatTweakVariable gSlipSens2{1.0f, "bike/code/slipstream/speedsens2", -1000000.0f, 1000000.0f};
FloatTweakVariable gSlipMinSpeed{100.0f, "bike/code/slipstream/min_speed", -1000000.0f, 1000000.0f}; ///< mph

int Wrap(int node, int count)
{
    node %= count;
    return node < 0 ? node + count : node;
}

Vector3 Side(const sBikePose& pose)
{
    Vector3 side = pose.mUp;
    side.Cross(pose.mForward);
    return side.Normalise();
}

// The corner's speed, mph: lower than the bike's when the nodes ahead lie well to its side.
float CornerSpeed(const cRaceBike& bike, float speed)
{
    const TrackSpline& spline = bike.mTracker.Spline();
    const int count = spline.Count();
    const Vector3 side = Side(bike.mPose);
    float s = 0.0f;
    for (int i = 25; i < 35; ++i)
    {
        Vector3 offset;
        Vec3Sub(offset, spline.Point(Wrap(bike.mTracker.Node() + i * bike.mDirection, count)).mPosition,
                bike.mPose.mPosition);
        offset.Normalise();
        s += std::fabs(Vector3Dot(offset, side));
    }
    const float metresPerSecond = Vector3Length(bike.mPose.mVelocity) * 60.0f;
    const float g = (metresPerSecond * 0.013333334f * 2.8f + 0.75f) * s * 0.2f;
    if (g >= 1.0f && speed > 30.0f)
        return std::max(30.0f, speed - (g - 1.0f) * 10.0f);
    return speed;
}

bool IsWrongWay(const cRaceBike& bike)
{
    const TrackSpline& spline = bike.mTracker.Spline();
    const sSplinePoint& p = spline.Point(Wrap(bike.mTracker.Node(), spline.Count()));
    const float along = Vector3Dot(bike.mPose.mForward, p.mForward) * float(bike.mDirection);
    return along < 0.0f && Vector3Length(bike.mPose.mVelocity) > gMinSpeed.Value() && !bike.mCrash.mCrashed;
}

Colour Blend(const float* a, const float* b, float r, float scale, float alpha)
{
    auto channel = [&](int i) { return uint8_t(std::clamp(((1.0f - r) * a[i] + r * b[i]) * scale, 0.0f, 255.0f)); };
    return Colour(channel(0), channel(1), channel(2), uint8_t(std::clamp(alpha, 0.0f, 255.0f)));
}

MenuPoint CellHalfExtent(const Font& page, int32_t cell, float scale)
{
    if (cell < 0 || uint32_t(cell) >= page.glyphCount)
        return {0.0f, 0.0f};
    const FontGlyph& g = page.glyphs[size_t(cell)];
    return {float(page.textureWidth) * (g.uRight - g.uLeft) / 640.0f * scale,
            float(page.textureHeight) * (g.vBottom - g.vTop) / 640.0f * scale};
}

class cPlayerAssist : public Overlay
{
public:
    void Reset() override { mAlpha = 0.0f, mCell = -1, mTargetRed = 0, mBlinkDown = false, mShown = false, mRed = 0; }

    void Update(const sHudView* view) override
    {
        if (!view || !view->bike || view->bike->mTracker.Spline().Count() == 0)
            return;
        const cRaceBike& bike = *view->bike;
        const int32_t maxRed = gMaxRed.Value();
        int32_t wanted = -1;
        if (IsWrongWay(bike))
            wanted = ArrowCells::kWrongWay, mTargetRed = maxRed;
        else
        {
            if (view->assist)
            {
                const float corner = CornerSpeed(bike, bike.mPose.mSpeedMph);
                mTargetRed = corner > 0.0f ? AssistRedness(bike.mPose.mSpeedMph / corner, maxRed) : 0;
                const TrackSpline& spline = bike.mTracker.Spline();
                const int ahead = Wrap(bike.mTracker.Node() + gLookAhead.Value() * bike.mDirection, spline.Count());
                const int32_t turn = spline.Point(ahead).mTurnId;
                const uint32_t cells = Hud().arrows ? Hud().arrows->glyphCount : 0;
                if (Vector3Length(bike.mPose.mVelocity) > gMinSpeed.Value() && turn >= 0 &&
                    size_t(turn) < spline.Turns().size())
                    wanted = AssistTurnCell(spline.Turns()[size_t(turn)].mType, cells);
            }
            if (view->slipstream > 0.0f && !bike.mCrash.mCrashed && bike.mPose.mSpeedMph > gSlipMinSpeed.Value())
            {
                wanted = ArrowCells::kSlipstream;
                mTargetRed = SlipstreamRedness(view->slipstream, gSlipSens1.Value(), gSlipSens2.Value(), maxRed);
            }
        }
        if (bike.mWheels.mInPitLane || bike.mProgress.mFinished || bike.HasFinishedRace())
            wanted = -1;
        // A new symbol waits until the old one has faded out.
        if (wanted != mCell && mAlpha <= 0.0f)
            mCell = wanted;
        const bool showing = wanted >= 0 && wanted == mCell;
        if (showing && mCell == ArrowCells::kWrongWay)
        {
            const float step = float(gWrongWayFade.Value());
            mAlpha += mBlinkDown ? -step : step;
            if (mAlpha >= 255.0f)
                mAlpha = 255.0f, mBlinkDown = true;
            else if (mAlpha <= 0.0f)
                mAlpha = 0.0f, mBlinkDown = false;
        }
        else if (showing)
            mAlpha = std::min(255.0f, mAlpha + float(gFadeIn.Value()));
        else
            mAlpha = std::max(0.0f, mAlpha - float(gFadeOut.Value()));
        mShown = mAlpha > 0.0f;
        if (mRed < mTargetRed)
            mRed = std::min(mTargetRed, mRed + 4);
        else if (mRed > mTargetRed)
            mRed = std::max(mTargetRed, mRed - 2);
    }

    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const Font* page = Hud().arrows;
        const bool force = gOverride.Value();
        if (Hud().assistHidden || !view || !view->bike || !page || (!force && (!mShown || mCell < 0)))
            return;
        const sHudFrame& f = Hud().frame;
        // One view's start lights stand where its arrow does; the arrow waits until they have faded.
        if (f.viewCount == 1 && Hud().startLightsShown && !force)
            return;
        const float scale = f.viewCount > 1 ? gMultiScale.Value() : 1.0f;
        float cx = (tl.x + br.x) * 0.5f;
        float yOff = gFourYOff.Value();
        const int v = int(view - f.views);
        if (f.viewCount == 1)
            yOff = gOneYOff.Value();
        else if (f.viewCount == 2 && f.sideBySide)
        {
            yOff = gVertYOff.Value();
            cx = v == 0 ? SafeAreaLeft(true) + gVertXOff.Value() : SafeAreaRight(true) - gVertXOff.Value();
        }
        else if (f.viewCount == 2)
            yOff = gHorizYOff.Value();
        if (force && UIBatch::IsUntextured())
        {
            MenuPoint frame{0.0f, 0.0f};
            for (uint32_t c = 0; c < page->glyphCount; ++c)
            {
                const MenuPoint e = CellHalfExtent(*page, int32_t(c), 0.5f * scale);
                frame = {std::max(frame.x, e.x), std::max(frame.y, e.y)};
            }
            const float cy = tl.y + yOff + frame.y;
            DrawRect({cx - frame.x, cy - frame.y}, {cx + frame.x, cy + frame.y}, Colour(255, 0, 0, 190));
        }
        if (mCell < 0)
            return;
        const MenuPoint e = CellHalfExtent(*page, mCell, 0.25f * scale);
        // Placed by the ring drawn over the symbol at twice its size, so that the ring stays in the view.
        const float cy = tl.y + yOff + 2.0f * e.y;
        const float r = float(mRed) / 128.0f;
        const Colour arrow = mCell == ArrowCells::kSlipstream ? Blend(gSlipColour, gSlipColour, 0.0f, 128.0f, mAlpha)
                                                              : Blend(gArrowStart, gArrowEnd, r, 128.0f, mAlpha);
        const Colour outline = Blend(gOutlineStart, gOutlineEnd, r, 255.0f, mAlpha * gOutlineAlpha.Value());
        const bool fixed = mCell >= 15 && mCell <= ArrowCells::kLastTurn;
        const uint32_t flags = f.reverseArrows && !fixed ? SpriteFlags::kMirrorU : 0u;
        MarkHudExtent({cx - 2.0f * e.x, cy - 2.0f * e.y}, {cx + 2.0f * e.x, cy + 2.0f * e.y});
        DrawSpriteFromAtlas({cx - e.x, cy - e.y}, {cx + e.x, cy + e.y}, *page, uint32_t(mCell), arrow, flags);
        DrawSpriteFromAtlas({cx - e.x, cy - e.y}, {cx + e.x, cy + e.y}, *page,
                            uint32_t(mCell + ArrowCells::kOutlineOffset), outline, flags);
        DrawSpriteFromAtlas({cx - 2.0f * e.x, cy - 2.0f * e.y}, {cx + 2.0f * e.x, cy + 2.0f * e.y}, *page,
                            uint32_t(ArrowCells::kBase), arrow, flags);
    }

private:
    float mAlpha = 0.0f; ///< 0..255
    int32_t mCell = -1;
    int32_t mTargetRed = 0;
    bool mBlinkDown = false;
    bool mShown = false;
    int32_t mRed = 0;
};

} // namespace

int32_t AssistTurnCell(int32_t turnType, uint32_t pageCells)
{
    if (turnType < ArrowCells::kFirstTurn || turnType > ArrowCells::kLastTurn || uint32_t(turnType) >= pageCells)
        return -1;
    return turnType;
}

int32_t AssistRedness(float speedRatio, int32_t maxRed)
{
    if (!(speedRatio >= 1.1f))
        return 0;
    if (speedRatio > 1.3f)
        return maxRed;
    return std::clamp(int32_t((speedRatio - 1.1f) * float(maxRed) * 5.0f), 0, maxRed);
}

int32_t SlipstreamRedness(float strength, float offset, float divisor, int32_t maxRed)
{
    const float over = strength - offset;
    if (divisor == 0.0f)
        return over > 0.0f ? maxRed : 0;
    const float red = over / divisor * float(maxRed);
    return std::isfinite(red) ? int32_t(std::clamp(red, 0.0f, float(maxRed))) : 0;
}

std::unique_ptr<Overlay> MakePlayerAssist()
{
    return std::make_unique<cPlayerAssist>();
}
