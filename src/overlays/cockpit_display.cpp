#include "overlays/cockpit_display.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"
#include "frontend/text/font_sprites.h"
#include "overlays/hud.h"
#include "overlays/overlay.h"
#include "overlays/speedometer.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Colour kGrey128{128, 128, 128, 255};

struct sNeedleSettings
{
    FloatTweakVariable mPivotX{0.0f, "overlays/speedo_singleplayer/needle/pivot_xpos", -0.5f, 0.5f};
    FloatTweakVariable mPivotY{0.0f, "overlays/speedo_singleplayer/needle/pivot_ypos", -0.5f, 0.5f};
    FloatTweakVariable mPivotOffset{0.14f, "overlays/speedo_singleplayer/needle/pivot_offset", -1.0f, 1.0f};
    FloatTweakVariable mStartAngle{-2.8644f, "overlays/speedo_singleplayer/needle/start_angle", -6.0f, 6.0f};
    FloatTweakVariable mTravel{4.6172f, "overlays/speedo_singleplayer/needle/travel_2s", -12.0f, 12.0f};
    FloatTweakVariable mMax{1.721f, "overlays/speedo_singleplayer/needle/max", -12.0f, 12.0f};
    IntTweakVariable mMinRpm{6000, "overlays/speedo_singleplayer/needle/min_rpm", 0, 32000};
    IntTweakVariable mMaxRpm{16000, "overlays/speedo_singleplayer/needle/max_rpm", 0, 32000};
    FloatTweakVariable mLength{0.45f, "overlays/speedo_singleplayer/needle/length", 0.0f, 1.0f};
    FloatTweakVariable mWidth{0.02f, "overlays/speedo_singleplayer/needle/width", 0.0f, 1.0f};
};
sNeedleSettings gNeedle;

// Where the display stands in each cockpit camera. The race's picture keeps its horizontal angle, and its
// height follows the view's width as on a 4:3 screen, stretched on a wider one: positions are measured
// from the view's centre in fractions of the view's width, across and, scaled by that stretch, down. The
// dial, being round, is sized by the down unit.
struct sCockpitPlacement
{
    FloatTweakVariable mDialX;
    FloatTweakVariable mDialY;
    FloatTweakVariable mDialSize;
    FloatTweakVariable mLightsX;
    FloatTweakVariable mLightsY;
    FloatTweakVariable mLightsScale;
};
sCockpitPlacement gPlacement[2] = {
    {
        {-0.0361f, "overlays/cockpit/Cam1/01: Dial X", -0.5f, 0.5f},
        {0.2421f, "overlays/cockpit/Cam1/02: Dial Y", -0.5f, 0.5f},
        {0.0953f, "overlays/cockpit/Cam1/03: Dial Size", 0.0f, 0.5f},
        {-0.0918f, "overlays/cockpit/Cam1/04: Lights X", -0.5f, 0.5f},
        {0.1855f, "overlays/cockpit/Cam1/05: Lights Y", -0.5f, 0.5f},
        {1.0f, "overlays/cockpit/Cam1/06: Lights Scale", 0.0f, 4.0f},
    },
    {
        {-0.0303f, "overlays/cockpit/Cam2/01: Dial X", -0.5f, 0.5f},
        {0.2354f, "overlays/cockpit/Cam2/02: Dial Y", -0.5f, 0.5f},
        {0.075f, "overlays/cockpit/Cam2/03: Dial Size", 0.0f, 0.5f},
        {-0.083f, "overlays/cockpit/Cam2/04: Lights X", -0.5f, 0.5f},
        {0.188f, "overlays/cockpit/Cam2/05: Lights Y", -0.5f, 0.5f},
        {0.95f, "overlays/cockpit/Cam2/06: Lights Scale", 0.0f, 4.0f},
    },
};

struct sCockpitLightSettings
{
    FloatTweakVariable mFirstX[3] = {{0.0f, "overlays/cockpit/lights/Group0/01: First X", -0.5f, 0.5f},
                                     {0.0859f, "overlays/cockpit/lights/Group1/01: First X", -0.5f, 0.5f},
                                     {0.1445f, "overlays/cockpit/lights/Group2/01: First X", -0.5f, 0.5f}};
    FloatTweakVariable mFirstY[3] = {{0.0f, "overlays/cockpit/lights/Group0/02: First Y", -0.5f, 0.5f},
                                     {0.0f, "overlays/cockpit/lights/Group1/02: First Y", -0.5f, 0.5f},
                                     {0.0f, "overlays/cockpit/lights/Group2/02: First Y", -0.5f, 0.5f}};
    FloatTweakVariable mStepX[3] = {{0.0137f, "overlays/cockpit/lights/Group0/03: Step X", -0.1f, 0.1f},
                                    {0.0137f, "overlays/cockpit/lights/Group1/03: Step X", -0.1f, 0.1f},
                                    {0.0137f, "overlays/cockpit/lights/Group2/03: Step X", -0.1f, 0.1f}};
    FloatTweakVariable mStepY[3] = {{0.0f, "overlays/cockpit/lights/Group0/04: Step Y", -0.1f, 0.1f},
                                    {0.0f, "overlays/cockpit/lights/Group1/04: Step Y", -0.1f, 0.1f},
                                    {0.0f, "overlays/cockpit/lights/Group2/04: Step Y", -0.1f, 0.1f}};
    FloatTweakVariable mSize{0.0088f, "overlays/cockpit/lights/05: Size", 0.0f, 0.1f};
    float mUnlit[3] = {0.22f, 0.24f, 0.27f};
    float mLit[3] = {1.0f, 0.27f, 0.1f};
    ColourTweakVariable mUnlitVar{"overlays/cockpit/lights/06: Unlit Colour", mUnlit};
    ColourTweakVariable mLitVar{"overlays/cockpit/lights/07: Lit Colour", mLit};
};
sCockpitLightSettings gLights;

Colour FromRgb(const float rgb[3])
{
    auto channel = [](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return Colour(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

bool Inside(MenuPoint a, MenuPoint b, MenuPoint tl, MenuPoint br)
{
    return a.x >= tl.x && a.y >= tl.y && b.x <= br.x && b.y <= br.y;
}

void DrawDisplay(const sHudView& view, MenuPoint tl, MenuPoint br, float stretch)
{
    const sCockpitPlacement& p = gPlacement[view.cameraMode == 4 ? 1 : 0];
    const float w = br.x - tl.x, h = w * stretch;
    const MenuPoint centre{(tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f};
    const sSpeedoEngine engine = SpeedoEngineOf(*view.bike);
    const float half = 0.5f * p.mDialSize.Value() * h;
    const MenuPoint dial{centre.x + p.mDialX.Value() * w, centre.y + p.mDialY.Value() * h};
    const MenuPoint d0{dial.x - half, dial.y - half}, d1{dial.x + half, dial.y + half};
    // A view whose picture leaves the clocks below its edge (a wide split view) shows no dial.
    if (Inside(d0, d1, tl, br))
    {
        if (Hud().cockpitDial)
            DrawSprite(d0, d1, Hud().cockpitDial, kGrey128);
        DrawCockpitRevNeedle(engine, d0, d1);
    }

    sCockpitLights lights;
    // The row's places follow the view's width and height as the cockpit does; the lights stay square.
    const float kx = p.mLightsScale.Value() * w, ky = p.mLightsScale.Value() * h;
    for (int g = 0; g < 3; ++g)
        lights.groups[g] = {{gLights.mFirstX[g].Value() * kx, gLights.mFirstY[g].Value() * ky},
                            {gLights.mStepX[g].Value() * kx, gLights.mStepY[g].Value() * ky}};
    lights.unlit = FromRgb(gLights.mUnlit);
    lights.lit = FromRgb(gLights.mLit);
    lights.size = {gLights.mSize.Value() * ky, gLights.mSize.Value() * ky};
    lights.origin = {centre.x + p.mLightsX.Value() * w, centre.y + p.mLightsY.Value() * h};
    if (Inside(lights.origin, {lights.origin.x + lights.size.x, lights.origin.y + lights.size.y}, tl, br))
        DrawCockpitRevLights(engine, lights);
}

} // namespace

bool CockpitRevLightLit(int32_t light, float fraction, float window)
{
    // As the speedometer's nine segments do, the 13 lights share the top half of the window between them,
    // so that the last one lights just below full revs.
    return window * float(light) / float(2 * kCockpitRevLights) < fraction - (1.0f - window / 2.0f);
}

int32_t CockpitRevLightGroup(int32_t light)
{
    return light < 6 ? 0 : light < 10 ? 1 : 2;
}

void DrawCockpitRevLights(const sSpeedoEngine& engine, const sCockpitLights& lights)
{
    const float window = RevLightWindow(engine);
    int32_t inGroup = 0;
    for (int32_t i = 0; i < kCockpitRevLights; ++i)
    {
        const int32_t g = CockpitRevLightGroup(i);
        if (i > 0 && g != CockpitRevLightGroup(i - 1))
            inGroup = 0;
        const sCockpitLightGroup& group = lights.groups[g];
        const MenuPoint at{lights.origin.x + group.first.x + group.step.x * float(inGroup),
                           lights.origin.y + group.first.y + group.step.y * float(inGroup)};
        DrawRect(at, {at.x + lights.size.x, at.y + lights.size.y},
                 CockpitRevLightLit(i, engine.revFraction, window) ? lights.lit : lights.unlit);
        ++inGroup;
    }
}

float CockpitNeedleAngle(float revs)
{
    const sNeedleSettings& n = gNeedle;
    const float low = float(n.mMinRpm.Value()), high = float(n.mMaxRpm.Value());
    const float r = std::isfinite(revs) ? std::trunc(revs) : 0.0f;
    // A range of no width moves the needle straight from its start to its end.
    const float c = high > low ? std::clamp((r - low) / (high - low), 0.0f, 1.0f) : (r >= high ? 1.0f : 0.0f);
    return std::min(c * n.mTravel.Value() + n.mStartAngle.Value(), n.mMax.Value());
}

void DrawCockpitRevNeedle(const sSpeedoEngine& engine, MenuPoint topLeft, MenuPoint bottomRight)
{
    const Font* page = Hud().cockpitPage;
    if (!page)
        return;
    const sNeedleSettings& n = gNeedle;
    const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
    const MenuPoint pivot{(topLeft.x + bottomRight.x) * 0.5f + n.mPivotX.Value() * w,
                          (topLeft.y + bottomRight.y) * 0.5f + n.mPivotY.Value() * h};
    const float length = n.mLength.Value() * w, width = n.mWidth.Value() * h;
    const float behind = n.mPivotOffset.Value() * length;
    // Cell 0 is the needle, pointing right from its pivot end; cell 1 the cap over the pivot.
    DrawFontCellRotated({pivot.x - behind, pivot.y - width * 0.5f}, {pivot.x - behind + length, pivot.y + width * 0.5f},
                        pivot, CockpitNeedleAngle(engine.revs), *page, 0, kGrey128);
    const float cap = 0.06f * w;
    DrawSpriteFromAtlas({pivot.x - cap, pivot.y - cap}, {pivot.x + cap, pivot.y + cap}, *page, 1, kGrey128, 0);
}

void RegisterCockpitDisplayTextures(cTextureRequestList& list)
{
    list.Add("root_archive|overlays/speedo_dial.tex", &Hud().cockpitDial);
    list.AddPage("root_archive|overlays/speedo.tpage", &Hud().cockpitPage);
}

void DrawCockpitDisplaysOnScreen(const sHudFrame& frame, MenuPoint screenTl, MenuPoint screenBr)
{
    for (int v = 0; v < std::clamp(frame.viewCount, 0, kMaxHudViews); ++v)
    {
        const sHudView& view = frame.views[v];
        if (!view.bike || (view.cameraMode != 3 && view.cameraMode != 4))
            continue;
        MenuPoint tl, br;
        const float width = screenBr.x - screenTl.x, height = screenBr.y - screenTl.y;
        const float stretch = width > 0.0f ? 4.0f / 3.0f * height / width : 1.0f;
        if (HudViewRect(frame.viewCount, frame.sideBySide, v, screenTl, screenBr, 0.0f, 0.0f, tl, br))
            DrawDisplay(view, tl, br, stretch);
    }
}
