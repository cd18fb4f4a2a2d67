#include "overlays/speedometer.h"

#include "overlays/time_overlays.h"

#include "core/format.h"
#include "core/language_table.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "physics/bike/bike_readback.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"
#include "race/race_bike.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/float_tweak_list.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Colour kGrey128{128, 128, 128, 255};

struct sSpeedoLayout
{
    FloatTweakVariable mOffsetX{-0.059f, "overlays/speedo_singleplayer/offset_x", -1.0f, 1.0f};
    FloatTweakVariable mOffsetY{-0.02f, "overlays/speedo_singleplayer/offset_y", -1.0f, 1.0f};
    FloatTweakVariable mSingleSizeX{0.42f, "overlays/speedo_singleplayer/sp_size_x", 0.0f, 1.0f};
    FloatTweakVariable mSingleSizeY{0.21f, "overlays/speedo_singleplayer/sp_size_y", 0.0f, 1.0f};
    FloatTweakVariable mMultiSizeX{0.4273f, "overlays/speedo_singleplayer/mp_size_x", 0.0f, 1.0f};
    FloatTweakVariable mMultiSizeY{0.1984f, "overlays/speedo_singleplayer/mp_size_y", 0.0f, 1.0f};
    FloatTweakVariable mShadowX{0.00099f, "newfrontend/SinglePlayerSpeedo/01: Shadow Offset X", -0.01f, 0.01f};
    FloatTweakVariable mShadowY{0.0015f, "newfrontend/SinglePlayerSpeedo/02: Shadow Offset Y", -0.01f, 0.01f};
    FloatTweakVariable mBackAlpha{0.25f, "newfrontend/SinglePlayerSpeedo/03: Back Alpha", 0.0f, 1.0f};
    FloatTweakVariable mScale{0.93f, "newfrontend/SinglePlayerSpeedo/04: Scale", 0.0f, 3.0f};
    FloatTweakVariable mInnerX{0.0719f, "newfrontend/SinglePlayerSpeedo/05: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mInnerY{0.0729f, "newfrontend/SinglePlayerSpeedo/06: Offset Y", -0.5f, 0.5f};
    float mBackColour[3] = {0.7569f, 0.7569f, 0.7569f};
    ColourTweakVariable mBackColourVar{"newfrontend/SinglePlayerSpeedo/Colour/01: Back Colour", mBackColour};
    FloatTweakVariable mRpmX{0.0f, "newfrontend/SinglePlayerSpeedo/RPM/01: Offset X", 0.0f, 0.5f};
    FloatTweakVariable mRpmY{0.0f, "newfrontend/SinglePlayerSpeedo/RPM/02: Offset Y", 0.0f, 0.5f};
    FloatTweakVariable mRpmSize{0.3f, "newfrontend/SinglePlayerSpeedo/RPM/03: Size", 0.0f, 0.5f};
    FloatTweakVariable mLightsX{0.0344f, "newfrontend/SinglePlayerSpeedo/RevLights/01: Offset X", 0.0f, 0.5f};
    FloatTweakVariable mLightsY{0.033f, "newfrontend/SinglePlayerSpeedo/RevLights/02: Offset Y", 0.0f, 0.5f};
    FloatTweakVariable mLightsSize{0.3f, "newfrontend/SinglePlayerSpeedo/RevLights/03: Size", 0.0f, 0.5f};
    FloatTweakVariable mMphX{0.073f, "newfrontend/SinglePlayerSpeedo/SpeedType/01: MPH Offset X", -1.0f, 1.0f};
    FloatTweakVariable mMphY{0.0633f, "newfrontend/SinglePlayerSpeedo/SpeedType/02: MPH Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mKmhX{0.0633f, "newfrontend/SinglePlayerSpeedo/SpeedType/03: KMH Offset X", -1.0f, 1.0f};
    FloatTweakVariable mKmhY{0.0898f, "newfrontend/SinglePlayerSpeedo/SpeedType/04: KMH Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mUnitSize{0.04f, "newfrontend/SinglePlayerSpeedo/SpeedType/05: Size", 0.0f, 0.5f};
    FloatTweakVariable mBarX{0.0879f, "newfrontend/SinglePlayerSpeedo/RevCurve/01: Offset X", 0.0f, 0.5f};
    FloatTweakVariable mBarY{0.0245f, "newfrontend/SinglePlayerSpeedo/RevCurve/02: Offset Y", 0.0f, 0.5f};
    FloatTweakVariable mBarWidth{0.12f, "newfrontend/SinglePlayerSpeedo/RevCurve/03: Width", 0.0f, 0.5f};
    FloatTweakVariable mBarHeight{0.0445f, "newfrontend/SinglePlayerSpeedo/RevCurve/04: Height", 0.0f, 0.5f};
    BoolTweakVariable mFullOn{false, "newfrontend/SinglePlayerSpeedo/RevCurve/05: Full On"};
    FloatTweakVariable mGearX{0.2062f, "newfrontend/SinglePlayerSpeedo/Gear/01: Offset X", 0.0f, 0.5f};
    FloatTweakVariable mGearY{0.0f, "newfrontend/SinglePlayerSpeedo/Gear/02: Offset Y", 0.0f, 0.5f};
    FloatTweakVariable mGearSize{0.1398f, "newfrontend/SinglePlayerSpeedo/Gear/04: Texture Size", 0.0f, 1.0f};
    FloatTweakVariable mSpeedX{0.1176f, "newfrontend/SinglePlayerSpeedo/Speed/01: Offset X", 0.0f, 0.5f};
    FloatTweakVariable mSpeedY{0.0555f, "newfrontend/SinglePlayerSpeedo/Speed/02: Offset Y", 0.0f, 0.5f};
    FloatTweakVariable mSpeedSize{0.0586f, "newfrontend/SinglePlayerSpeedo/Speed/03: Texture Size", 0.0f, 0.5f};
    FloatTweakVariable mSpeedSpacing{-0.0313f, "newfrontend/SinglePlayerSpeedo/Speed/04: Spacing X", -0.1f, 0.1f};
    float mGroup[3][3] = {{0.4196f, 0.4048f, 0.0f}, {0.498f, 0.3047f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    ColourTweakVariable mGroup0{"overlays/RevCount/colours/Group0", mGroup[0]};
    ColourTweakVariable mGroup1{"overlays/RevCount/colours/Group1", mGroup[1]};
    ColourTweakVariable mGroup2{"overlays/RevCount/colours/Group2", mGroup[2]};
};
sSpeedoLayout gLayout;

struct sCurveSettings
{
    FloatTweakVariable mX{0.0135f, "newfrontend/speedocurve/01: Position X", 0.0f, 1.0f};
    FloatTweakVariable mX43{0.0145f, "newfrontend/speedocurve/01: Position X (4:3)", 0.0f, 1.0f};
    FloatTweakVariable mY{-0.082f, "newfrontend/speedocurve/02: Position Y", -1.0f, 1.0f};
    FloatTweakVariable mLineWidth{0.0104f, "newfrontend/speedocurve/04: Width of Line", 0.0f, 1.0f};
    FloatTweakVariable mFringe{0.0012f, "newfrontend/speedocurve/09: Width of AA Line", 0.0f, 0.01f};
    FloatTweakVariable mControlX[4] = {{0.0f, "newfrontend/speedocurve/CP/01: Control Point 1 in X", 0.0f, 1.0f},
                                       {0.0f, "newfrontend/speedocurve/CP/02: Control Point 2 in X", 0.0f, 1.0f},
                                       {0.0578f, "newfrontend/speedocurve/CP/03: Control Point 3 in X", 0.0f, 1.0f},
                                       {0.075f, "newfrontend/speedocurve/CP/04: Control Point 4 in X", 0.0f, 1.0f}};
    FloatTweakVariable mControlY[4] = {{0.182f, "newfrontend/speedocurve/CP/05: Control Point 1 in Y", 0.0f, 1.0f},
                                       {0.1172f, "newfrontend/speedocurve/CP/06: Control Point 2 in Y", 0.0f, 1.0f},
                                       {0.0955f, "newfrontend/speedocurve/CP/07: Control Point 3 in Y", 0.0f, 1.0f},
                                       {0.0955f, "newfrontend/speedocurve/CP/08: Control Point 4 in Y", 0.0f, 1.0f}};
    FloatTweakVariable mEdgeSize{0.0f, "newfrontend/speedocurve/edge/01: Image Size", 0.0f, 0.1f};
    FloatTweakVariable mEdgeAlignment{0.000035f, "newfrontend/speedocurve/edge/02: Alignment Hack", 0.0f, 0.2f};
    FloatTweakVariable mEdgeStart{0.0215f, "newfrontend/speedocurve/edge/03: Start Image Offset", 0.0f, 0.2f};
    FloatTweakVariable mStart{0.012f, "newfrontend/speedocurve/curves/06: Line Start 3", 0.0f, 1.0f};
    FloatTweakVariable mEnd{1.0f, "newfrontend/speedocurve/curves/09: Line End 3", 0.0f, 1.0f};
    FloatTweakVariable mBackTlX{-0.006f, "newfrontend/speedocurve/background/01: TL X", -1.0f, 1.0f};
    FloatTweakVariable mBackTlY{-0.028f, "newfrontend/speedocurve/background/02: TL Y", -1.0f, 1.0f};
    FloatTweakVariable mBackBrX{0.016f, "newfrontend/speedocurve/background/03: BR X", -1.0f, 1.0f};
    FloatTweakVariable mBackBrY{-0.012f, "newfrontend/speedocurve/background/04: BR Y", -1.0f, 1.0f};
    FloatTweakVariable mBackAlpha{0.8f, "newfrontend/speedocurve/background/05: Alpha", 0.0f, 1.0f};
    float mBackColour[3] = {0.0f, 0.0f, 0.0f};
    ColourTweakVariable mBackColourVar{"newfrontend/speedocurve/background/colour/01: Colour", mBackColour};
    IntTweakVariable mPeakHold{100, "newfrontend/speedocurve/peak/01: Peak Stay Time", 0, 200};
    IntTweakVariable mPeakFall{300, "newfrontend/speedocurve/peak/03: Peak Stay Transition", 0, 400};
};
sCurveSettings gCurve;

// Set at every registration; read by nothing here, but the tuning tree shows it.
PhysBikeTweakVars::FloatTweakListBinCurve<4> gRevCountCurve{"overlays/RevCount/BinCurve/Curve", 0.0f, 15000.0f};

struct sSmallSpeedoLayout
{
    FloatTweakVariable mWidth{0.1406f, "overlays/speedo_multi/width", 0.0f, 0.5f};
    FloatTweakVariable mHeight{0.0369f, "overlays/speedo_multi/height", 0.0f, 0.5f};
    FloatTweakVariable mMargin{0.01f, "overlays/speedo_multi/margin", 0.0f, 0.1f};
    FloatTweakVariable mUnitsY{0.016f, "overlays/speedo_multi/units_y_offset", -1.0f, 1.0f};
    FloatTweakVariable mUnitsWidth{0.0422f, "overlays/speedo_multi/units_width", 0.0f, 1.0f};
};
sSmallSpeedoLayout gSmall;

struct sRevHistory
{
    static constexpr int kLength = 200;
    float ring[kLength] = {};
    int32_t next = 0;
    float peak = 0.0f;
    int32_t held = 0; ///< Evaluations since the peak was set
};
sRevHistory gRevs;

Colour Scaled(const float rgb[3], float factor, float alpha)
{
    auto channel = [](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return Colour(channel(rgb[0] * factor), channel(rgb[1] * factor), channel(rgb[2] * factor), channel(alpha));
}

MenuPoint Add(MenuPoint a, MenuPoint b)
{
    return {a.x + b.x, a.y + b.y};
}

MenuPoint Scaled(float k, float x, float y)
{
    return {k * x, k * y};
}

/// The part of a picture its art covers, as fractions of the picture: the HUD's extents follow what shows,
/// not the empty rest of a cell that may lie past the screen's edge.
struct sArtBox
{
    float left, top, right, bottom;
};
constexpr sArtBox kFigureArt{22.0f / 128, 14.0f / 128, 69.0f / 128, 114.0f / 128}; ///< Digits and gears
constexpr sArtBox kRevLightArt{30.0f / 256, 2.0f / 64, 170.0f / 256, 20.0f / 64};
constexpr sArtBox kUnitArt{0.15f, 0.2f, 0.85f, 0.75f};

void MarkArt(MenuPoint tl, MenuPoint br, const sArtBox& art, MenuPoint shadow = {0.0f, 0.0f})
{
    const float w = br.x - tl.x, h = br.y - tl.y;
    MarkHudExtent({tl.x + w * art.left, tl.y + h * art.top},
                  {tl.x + w * art.right + std::max(0.0f, shadow.x), tl.y + h * art.bottom + std::max(0.0f, shadow.y)});
}

/// A sprite with a drop shadow: black offset by the shadow, then the colour.
void DrawShadowed(MenuPoint tl, MenuPoint br, const Texture* texture, Colour colour, MenuPoint shadow,
                  const sArtBox& art)
{
    if (!texture)
        return;
    DrawSprite(Add(tl, shadow), Add(br, shadow), texture, ColourBlack);
    DrawSprite(tl, br, texture, colour);
    MarkArt(tl, br, art, shadow);
}

/// Untextured drawing among the sprites: the HUD's sprite pass is locked to sprites, so the batch is
/// switched for the call and locked again after it, which keeps the drawing order.
template <typename Fn>
void DrawUntexturedHere(Fn&& draw)
{
    UIBatch& batch = UIBatch::Get();
    const bool locked = batch.locked;
    const eUIMode mode = batch.mode;
    batch.locked = false;
    draw();
    if (locked)
        UIBatch::SetModeLocked(mode);
}

} // namespace

sSpeedoEngine SpeedoEngineOf(const cRaceBike& bike)
{
    sSpeedoEngine e;
    // The pose carries the revs and the gear through replays; the engine's range and the gear count are the
    // bike's own.
    e.revs = bike.mPose.mEngineSpeed;
    e.gearIndex = bike.mPose.mGear;
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        e.idleRevs = body->mEngine.mMinRevs;
        e.maxRevs = body->mEngine.MaxRevs();
        e.gearCount = body->mGearbox.mGearCount;
    }
    e.revFraction = e.maxRevs > 0.0f ? std::clamp(e.revs / e.maxRevs, 0.0f, 1.0f) : 0.0f;
    return e;
}

int32_t LitRevSegments(float fraction, float window)
{
    if (!(window > 0.0f))
        return 0;
    // A hair of slack, so that full revs light the last segment despite rounding.
    const float lit = (fraction - (1.0f - window / 2.0f)) / window * 18.0f + 1e-4f;
    if (!std::isfinite(lit))
        return 0;
    return std::clamp(int32_t(std::trunc(std::clamp(lit, -1.0f, 100.0f))), 0, kRevSegments);
}

float RevLightWindow(const sSpeedoEngine& engine)
{
    // A box of one gear has no gear positions to spread over.
    const float position = engine.gearCount > 1 ? float(engine.gearIndex) / float(engine.gearCount - 1) : 0.0f;
    return gPhysBikeTweakVars.mGearbox.mRevLightsGraph.Evaluate(std::clamp(position, 0.0f, 1.0f));
}

void ClearRevHistory()
{
    gRevs = sRevHistory{};
}

float PeakRevs()
{
    const int32_t a = ++gRevs.held;
    const int32_t hold = gCurve.mPeakHold.Value(), fall = gCurve.mPeakFall.Value();
    if (a < hold)
        return gRevs.peak;
    // A fall of no length drops the peak at once.
    if (fall <= 0 || a - hold > fall)
        return 0.0f;
    return gRevs.peak * std::cos(float(a - hold) / float(fall) * 1.5707963f);
}

void RecordRevs(float fraction)
{
    gRevs.ring[gRevs.next] = fraction;
    gRevs.next = (gRevs.next + 1) % sRevHistory::kLength;
    if (fraction > PeakRevs())
    {
        gRevs.peak = fraction;
        gRevs.held = 0;
    }
}

void ComputeRevPositions(const sSpeedoEngine& engine, float& peak, float& current)
{
    const float range = engine.maxRevs - engine.idleRevs;
    const float c = range > 0.0f ? std::max(0.0f, (engine.revs - engine.idleRevs) / range) : 0.0f;
    RecordRevs(c);
    const float p = PeakRevs();
    PeakRevs();
    const float s = gCurve.mStart.Value(), e = gCurve.mEnd.Value();
    current = std::min(1.0f, s + (e - s) * c);
    peak = std::max(current, std::min(1.0f, s + (e - s) * p));
}

void SpeedDigits(float speed, int32_t digits[3])
{
    const int32_t v = std::isfinite(speed) ? int32_t(std::clamp(std::trunc(speed), 0.0f, 999.0f)) : 0;
    digits[0] = v / 100;
    digits[1] = v / 10 % 10;
    digits[2] = v % 10;
}

int32_t GearPicture(int32_t gear)
{
    return gear >= 1 && gear <= 6 ? gear : 0;
}

MenuPoint BezierPoint(const sSpeedoArc& arc, float t)
{
    const float u = 1.0f - t;
    const float w[4] = {u * u * u, 3.0f * t * u * u, 3.0f * t * t * u, t * t * t};
    MenuPoint p = arc.origin;
    for (int i = 0; i < 4; ++i)
        p.x += w[i] * arc.control[i].x, p.y += w[i] * arc.control[i].y;
    return p;
}

namespace
{
MenuPoint BezierTangent(const sSpeedoArc& arc, float t)
{
    const float u = 1.0f - t;
    const MenuPoint* c = arc.control;
    const float a = 3.0f * u * u, b = 6.0f * u * t, d = 3.0f * t * t;
    MenuPoint v{a * (c[1].x - c[0].x) + b * (c[2].x - c[1].x) + d * (c[3].x - c[2].x),
                a * (c[1].y - c[0].y) + b * (c[2].y - c[1].y) + d * (c[3].y - c[2].y)};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 0.0f ? MenuPoint{v.x / len, v.y / len} : MenuPoint{1.0f, 0.0f};
}
} // namespace

int32_t SpeedoCurveSteps(float start, float fill, float out[32])
{
    int32_t n = 0;
    bool first = true;
    for (int32_t k = 0; k < 64 && n < 32; k += 2)
    {
        const float here = float(k) / 64.0f, next = float(k + 2) / 64.0f;
        if (next < start)
            continue;
        if (first)
        {
            first = false;
            out[n++] = here < start ? start : float(k) / 62.0f;
            continue;
        }
        if (here > fill || next >= fill)
        {
            out[n++] = fill;
            break;
        }
        out[n++] = float(k) / 62.0f;
    }
    return n;
}

void DrawSpeedoCurve(const sSpeedoCurve& curve, const sSpeedoArc& arc, const Texture* edge)
{
    float steps[32];
    const int32_t count = SpeedoCurveSteps(curve.start, curve.fill, steps);
    if (count < 2 || !UIBatch::EnterUntextured())
        return;
    const UIBatch& batch = UIBatch::Get();
    const float alpha = std::clamp(batch.globalAlpha * curve.alpha, 0.0f, 1.0f) * 255.0f;
    const Colour solid(curve.colour.r, curve.colour.g, curve.colour.b, uint8_t(alpha));
    const Colour clear(curve.colour.r, curve.colour.g, curve.colour.b, 0);
    const float w = curve.lineWidth, a = curve.fringe;
    auto at = [&](float t, float d) {
        const MenuPoint b = BezierPoint(arc, t), f = BezierTangent(arc, t);
        return MenuPoint{b.x + f.y * d, b.y - f.x * d};
    };
    auto band = [&](float t0, float t1, float d0, float d1, Colour c0, Colour c1) {
        const MenuPoint a0 = at(t0, d0), a1 = at(t0, d1), b0 = at(t1, d0), b1 = at(t1, d1);
        const sUIQuadCorner q[4] = {
            {a0.x, a0.y, 0, 0, c0}, {b0.x, b0.y, 0, 0, c0}, {b1.x, b1.y, 0, 0, c1}, {a1.x, a1.y, 0, 0, c1}};
        EmitUIQuad(q);
    };
    // The core first, then the fringes that fade from it.
    for (int32_t i = 0; i + 1 < count; ++i)
        band(steps[i], steps[i + 1], -w, w, solid, solid);
    for (int32_t i = 0; i + 1 < count; ++i)
        band(steps[i], steps[i + 1], w, w + a, solid, clear);
    for (int32_t i = 0; i + 1 < count; ++i)
        band(steps[i], steps[i + 1], -w, -w - a, solid, clear);
    const float s = curve.endImageSize;
    if (s == 0.0f || !edge || !UIBatch::EnterSprite(edge))
        return;
    const Colour tint(uint8_t(curve.colour.r / 2), uint8_t(curve.colour.g / 2), uint8_t(curve.colour.b / 2),
                      uint8_t(alpha));
    auto cap = [&](float t, bool mirrored) {
        const MenuPoint b = BezierPoint(arc, t), f = BezierTangent(arc, t), n{f.y, -f.x};
        const float u0 = mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
        const sUIQuadCorner q[4] = {{b.x - s * n.x, b.y - s * n.y, u0, 0, tint},
                                    {b.x + s * f.x - s * n.x, b.y + s * f.y - s * n.y, u1, 0, tint},
                                    {b.x + s * f.x + s * n.x, b.y + s * f.y + s * n.y, u1, 1, tint},
                                    {b.x + s * n.x, b.y + s * n.y, u0, 1, tint}};
        EmitUIQuad(q);
    };
    cap(curve.fill - curve.endAlignment, false);
    cap(curve.start - curve.startImageOffset, true);
}

MenuPoint SpeedoBottomRight(MenuPoint tl, MenuPoint br, MenuPoint size, MenuPoint offset, bool leftOfPair)
{
    if (leftOfPair)
        return {tl.x + offset.x + size.x, br.y - offset.y};
    return {br.x - offset.x, br.y - offset.y};
}

bool SmallSpeedoOnRight(int32_t viewCount, bool sideBySide, int32_t view)
{
    if (viewCount == 2)
        return sideBySide && view == 1;
    return viewCount >= 3 && (view == 1 || view == 3);
}

float SmallSpeedoHeight()
{
    return gSmall.mHeight.Value();
}

namespace
{

const char* const kGearPaths[7] = {
    "root_archive|overlays/speedo_gears_neutral.tex", "root_archive|overlays/speedo_gears_1st.tex",
    "root_archive|overlays/speedo_gears_2nd.tex",     "root_archive|overlays/speedo_gears_3rd.tex",
    "root_archive|overlays/speedo_gears_4th.tex",     "root_archive|overlays/speedo_gears_5th.tex",
    "root_archive|overlays/speedo_gears_6th.tex"};

// Shared by every large speedometer.
const Font* gSpeedoPage = nullptr;
const Texture* gSpeedoEdge = nullptr;

class cSinglePlayerSpeedo : public Overlay
{
public:
    explicit cSinglePlayerSpeedo(int32_t view) : mView(view) {}

    void RegisterTextures(cTextureRequestList& list) override
    {
        list.AddPage("root_archive|overlays/speedo.tpage", &gSpeedoPage);
        list.Add("root_archive|overlays/speedo_edge.tex", &gSpeedoEdge);
        list.Add("root_archive|overlays/speedo_backplate.tex", &mBackplate);
        for (int i = 0; i < 7; ++i)
            list.Add(kGearPaths[i], &mGears[i]);
        list.Add("root_archive|overlays/speedo_kmh.tex", &mKmh);
        list.Add("root_archive|overlays/speedo_mph.tex", &mMph);
        char path[64];
        for (int i = 0; i < kRevSegments; ++i)
        {
            StrFormat(path, "root_archive|overlays/speedo_revs_%d.tex", i + 1);
            list.Add(path, &mRevs[i]);
        }
        for (int i = 0; i < 10; ++i)
        {
            StrFormat(path, "root_archive|overlays/speedo_speed_%d.tex", i);
            list.Add(path, &mDigits[i]);
        }
        list.Add("root_archive|overlays/speedo_speed_bar.tex", &mPlate);
        list.Add("root_archive|overlays/speedo_background.tex", &mBackdrop);
        const float revCount[4] = {6500.0f, 10000.0f, 11300.0f, 12000.0f};
        gRevCountCurve.SetValues(4, revCount);
        ClearRevHistory();
    }

    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (!view || !view->bike || !Shown(f, *view))
            return;
        const cRaceBike& bike = *view->bike;
        const sSpeedoLayout& l = gLayout;
        const MenuPoint size = f.viewCount == 1 ? MenuPoint{l.mSingleSizeX.Value(), l.mSingleSizeY.Value()}
                                                : MenuPoint{l.mMultiSizeX.Value(), l.mMultiSizeY.Value()};
        const MenuPoint b = SpeedoBottomRight(tl, br, size, {l.mOffsetX.Value(), l.mOffsetY.Value()},
                                              f.viewCount == 2 && f.sideBySide && mView == 0);
        const MenuPoint o{b.x - size.x + l.mInnerX.Value(), b.y - size.y + l.mInnerY.Value()};
        const float k = l.mScale.Value();
        const MenuPoint shadow{l.mShadowX.Value(), l.mShadowY.Value()};
        const Colour back = Scaled(l.mBackColour, 0.5f, l.mBackAlpha.Value());
        const sSpeedoEngine engine = SpeedoEngineOf(bike);

        // The rev plate and its backdrop.
        const MenuPoint p = Add(o, Scaled(k, l.mRpmX.Value(), l.mRpmY.Value()));
        const float z = k * l.mRpmSize.Value();
        const MenuPoint backTl = Add(p, {gCurve.mBackTlX.Value(), gCurve.mBackTlY.Value()});
        const MenuPoint backBr = Add(p, {z + gCurve.mBackBrX.Value(), z / 2 + gCurve.mBackBrY.Value()});
        if (mBackdrop)
            DrawSprite(backTl, backBr, mBackdrop, Scaled(gCurve.mBackColour, 0.5f, gCurve.mBackAlpha.Value()));
        if (mPlate)
            DrawSprite(p, Add(p, {z, z / 2}), mPlate, back);
        MarkHudExtent(backTl, backBr);
        Hud().speedoShown = true;
        Hud().speedoTl = {std::min(backTl.x, o.x), std::min(backTl.y, o.y)};

        DrawRevLights(o, k, engine, back, shadow);
        DrawUnits(o, k, view->kmh, back, shadow);
        DrawRevCurve(o, engine);
        DrawGear(o, bike.mPose.mGear, back, shadow);
        DrawSpeed(o, DisplaySpeed(bike.mPose.mSpeedMph, view->kmh), back, shadow);
    }

private:
    static bool Shown(const sHudFrame& f, const sHudView& view)
    {
        if (!f.speedometer || f.demoLap)
            return false;
        const bool cockpit = view.cameraMode == 3 || view.cameraMode == 4;
        const bool crashFromCockpit = view.cameraMode == 5 && (view.returnMode == 3 || view.returnMode == 4);
        return !cockpit && !crashFromCockpit;
    }

    void DrawRevLights(MenuPoint o, float k, const sSpeedoEngine& engine, Colour back, MenuPoint shadow) const
    {
        const sSpeedoLayout& l = gLayout;
        const MenuPoint tl = Add(o, Scaled(k, l.mLightsX.Value(), l.mLightsY.Value()));
        const float width = k * l.mLightsSize.Value();
        const MenuPoint br{tl.x + width, tl.y + width / 4};
        for (const Texture* segment : mRevs)
            if (segment)
                DrawSprite(tl, br, segment, back);
        MarkArt(tl, br, kRevLightArt);
        const int32_t lit = LitRevSegments(engine.revFraction, RevLightWindow(engine));
        for (int32_t i = 0; i < lit; ++i)
            DrawShadowed(tl, br, mRevs[i], Scaled(l.mGroup[i / 3], 1.0f, 1.0f), shadow, kRevLightArt);
    }

    void DrawUnits(MenuPoint o, float k, bool kmh, Colour back, MenuPoint shadow) const
    {
        const sSpeedoLayout& l = gLayout;
        const float w = k * l.mUnitSize.Value();
        const MenuPoint mph = Add(o, Scaled(k, l.mMphX.Value(), l.mMphY.Value()));
        const MenuPoint kmhAt = Add(o, Scaled(k, l.mKmhX.Value(), l.mKmhY.Value()));
        const MenuPoint bright = kmh ? kmhAt : mph, faint = kmh ? mph : kmhAt;
        const Texture* brightTexture = kmh ? mKmh : mMph;
        const Texture* faintTexture = kmh ? mMph : mKmh;
        if (faintTexture)
        {
            DrawSprite(faint, {faint.x + w, faint.y + w / 2}, faintTexture, back);
            MarkArt(faint, {faint.x + w, faint.y + w / 2}, kUnitArt);
        }
        DrawShadowed(bright, {bright.x + w, bright.y + w / 2}, brightTexture, kGrey128, shadow, kUnitArt);
    }

    void DrawRevCurve(MenuPoint o, const sSpeedoEngine& engine) const
    {
        const sSpeedoLayout& l = gLayout;
        float peak = 0.0f, current = 0.0f;
        ComputeRevPositions(engine, peak, current);
        if (!UIBatch::IsSprite())
            return; // Drawn once, above the plate, in the sprite pass.
        const float t = l.mFullOn.Value() ? 1.0f : current;
        sSpeedoCurve curve;
        curve.lineWidth = gCurve.mLineWidth.Value();
        curve.fringe = gCurve.mFringe.Value();
        curve.endImageSize = gCurve.mEdgeSize.Value();
        curve.endAlignment = gCurve.mEdgeAlignment.Value();
        curve.startImageOffset = gCurve.mEdgeStart.Value();
        curve.start = gCurve.mStart.Value();
        curve.fill = std::clamp(2.0f * t, 0.01f, 1.0f);
        sSpeedoArc arc;
        arc.origin = {o.x + (IsWideAspect() ? gCurve.mX.Value() : gCurve.mX43.Value()), o.y + gCurve.mY.Value()};
        for (int i = 0; i < 4; ++i)
            arc.control[i] = {gCurve.mControlX[i].Value(), gCurve.mControlY[i].Value()};
        const MenuPoint shadow{gLayout.mShadowX.Value(), gLayout.mShadowY.Value()};
        sSpeedoArc shadowArc = arc;
        shadowArc.origin = Add(arc.origin, shadow);
        const float barFill = std::min(2.0f * t - 1.0f, 1.0f);
        const MenuPoint bar0{o.x + l.mBarX.Value(), o.y + l.mBarY.Value() - l.mBarHeight.Value() / 2};
        const MenuPoint bar1{bar0.x + barFill * l.mBarWidth.Value(), o.y + l.mBarY.Value()};
        DrawUntexturedHere([&] {
            curve.colour = ColourBlack;
            DrawSpeedoCurve(curve, shadowArc, gSpeedoEdge);
            curve.colour = ColourWhite;
            DrawSpeedoCurve(curve, arc, gSpeedoEdge);
            if (barFill > 0.0f)
            {
                DrawRect(Add(bar0, shadow), Add(bar1, shadow), ColourBlack);
                DrawRect(bar0, bar1, ColourWhite);
            }
        });
    }

    void DrawGear(MenuPoint o, int32_t gear, Colour back, MenuPoint shadow) const
    {
        const sSpeedoLayout& l = gLayout;
        const float s = l.mGearSize.Value();
        const MenuPoint tl = Add(o, {l.mGearX.Value(), l.mGearY.Value()}), br{tl.x + s, tl.y + s};
        if (mDigits[8])
            DrawSprite(tl, br, mDigits[8], back);
        DrawShadowed(tl, br, mGears[GearPicture(gear)], ColourWhite, shadow, kFigureArt);
    }

    void DrawSpeed(MenuPoint o, float speed, Colour back, MenuPoint shadow) const
    {
        const sSpeedoLayout& l = gLayout;
        const float s = l.mSpeedSize.Value(), step = s + l.mSpeedSpacing.Value();
        int32_t digits[3];
        SpeedDigits(speed, digits);
        for (int i = 0; i < 3; ++i)
        {
            const MenuPoint tl = Add(o, {l.mSpeedX.Value() + step * float(i), l.mSpeedY.Value()});
            const MenuPoint br{tl.x + s, tl.y + s};
            if (mDigits[8])
                DrawSprite(tl, br, mDigits[8], back);
            DrawShadowed(tl, br, mDigits[digits[i]], ColourWhite, shadow, kFigureArt);
        }
    }

    int32_t mView;
    const Texture* mBackplate = nullptr; ///< Loaded with the set; not drawn
    const Texture* mGears[7] = {};
    const Texture* mKmh = nullptr;
    const Texture* mMph = nullptr;
    const Texture* mRevs[kRevSegments] = {};
    const Texture* mDigits[10] = {};
    const Texture* mPlate = nullptr;
    const Texture* mBackdrop = nullptr;
};

class cMultiPlayerSpeedo : public Overlay
{
public:
    explicit cMultiPlayerSpeedo(int32_t view) : mView(view) {}

    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (!view || !view->bike)
            return;
        const float w = gSmall.mWidth.Value(), h = gSmall.mHeight.Value(), m = gSmall.mMargin.Value();
        const bool right = SmallSpeedoOnRight(f.viewCount, f.sideBySide, mView);
        const MenuPoint b0{right ? br.x - w : tl.x, br.y - h}, b1{b0.x + w, br.y};
        const Colour box(0, 0, 0, uint8_t(HudBoxAlpha() * 255.0f));
        DrawRect(b0, b1, box);
        MarkHudExtent(b0, b1);
        Hud().speedoShown = true;
        Hud().speedoTl = b0;
        const TextStyle style = TextStyle::InitFrom(TextStyle::InitDefault(), Colour(255, 255, 0, 255));
        char plain[16], shown[64];
        const float speed = DisplaySpeed(view->bike->mPose.mSpeedMph, view->kmh);
        StrFormat(plain, "%d", std::isfinite(speed) ? int32_t(std::clamp(std::trunc(speed), -999.0f, 9999.0f)) : 0);
        OffsetCodePoints(plain, TextChars::kSegmentDigitOffset, shown, sizeof shown);
        // The speed stands right, clear of the unit caption; the gear at the left.
        const float unitsW = gSmall.mUnitsWidth.Value();
        DrawTextInBox({b0.x + m, b0.y}, {b1.x - m - unitsW, b1.y}, style, shown, TextFlags::kMiddleRight);
        StrFormat(plain, "%d", view->bike->mPose.mGear);
        OffsetCodePoints(plain, TextChars::kSegmentDigitOffset, shown, sizeof shown);
        DrawTextInBox({b0.x + m, b0.y}, {b1.x - m, b1.y}, style, shown, TextFlags::kMiddleLeft);
        const char* unit = LanguageTable::GetString(view->kmh ? TextId::kUnitKmh : TextId::kUnitMph);
        const MenuPoint u0{b1.x - unitsW, b1.y - gSmall.mUnitsY.Value()};
        DrawRect(u0, b1, box);
        DrawTextInBox(u0, b1, TextStyle::Init(10.0f, Colour(255, 255, 0, 255)), unit ? unit : "",
                      TextFlags::kBottomCentre);
    }

private:
    int32_t mView;
};

} // namespace

std::unique_ptr<Overlay> MakeSinglePlayerSpeedo(int32_t view)
{
    return std::make_unique<cSinglePlayerSpeedo>(view);
}

std::unique_ptr<Overlay> MakeMultiPlayerSpeedo(int32_t view)
{
    return std::make_unique<cMultiPlayerSpeedo>(view);
}
