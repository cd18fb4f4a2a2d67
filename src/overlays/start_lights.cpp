// The start lights: the gantry over the grid, its lamps lit one by one and its halos, wobbling in its
// window, and the scoring mode's announcement under it.

#include "core/language_table.h"
#include "core/maths/random.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "overlays/hud_overlays.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace
{

constexpr Colour kGrey128{128, 128, 128, 255};

IntTweakVariable gLightSeconds{5, "overlays/startlights/count", 1, 8}; ///< Lamps
IntTweakVariable gLightFadeTicks{60, "overlays/startlights/fade_out", 0, 600};
FloatTweakVariable gScoringSize{20.0f, "overlays/scoringmode/size", 0.0f, 100.0f};

// The halos' settings; a setting keeps its path by pointer, so the paths are literals.
const char* const kHaloPaths[kStartLightHalos][2] = {
    {"/Zozar/Track/Startlights/0/Pos X", "/Zozar/Track/Startlights/0/Pos Y"},
    {"/Zozar/Track/Startlights/1/Pos X", "/Zozar/Track/Startlights/1/Pos Y"},
    {"/Zozar/Track/Startlights/2/Pos X", "/Zozar/Track/Startlights/2/Pos Y"},
    {"/Zozar/Track/Startlights/3/Pos X", "/Zozar/Track/Startlights/3/Pos Y"},
    {"/Zozar/Track/Startlights/4/Pos X", "/Zozar/Track/Startlights/4/Pos Y"},
    {"/Zozar/Track/Startlights/5/Pos X", "/Zozar/Track/Startlights/5/Pos Y"},
    {"/Zozar/Track/Startlights/6/Pos X", "/Zozar/Track/Startlights/6/Pos Y"},
    {"/Zozar/Track/Startlights/7/Pos X", "/Zozar/Track/Startlights/7/Pos Y"},
    {"/Zozar/Track/Startlights/8/Pos X", "/Zozar/Track/Startlights/8/Pos Y"},
    {"/Zozar/Track/Startlights/9/Pos X", "/Zozar/Track/Startlights/9/Pos Y"}};

// The track's own values for its gantry, set from its ".params" file with the track.
struct sStartLightSettings
{
    FloatTweakVariable mSizeX{0.36f, "/Zozar/Track/Startlights/Size X", 0.0f, 1.0f};
    FloatTweakVariable mSizeY{0.18f, "/Zozar/Track/Startlights/Size Y", 0.0f, 1.0f};
    FloatTweakVariable mTwoPlayerY{0.12f, "/Zozar/Track/Startlights/2 player y-offset", -1.0f, 1.0f};
    FloatTweakVariable mBorderX{0.0f, "/Zozar/Track/Startlights/Border X", -1.0f, 1.0f};
    FloatTweakVariable mBorderY{0.0f, "/Zozar/Track/Startlights/Border Y", -1.0f, 1.0f};
    FloatTweakVariable mCentering{6.0f, "/Zozar/Track/Startlights/Centering Force", 0.0f, 1000.0f};
    FloatTweakVariable mWobble{0.1f, "/Zozar/Track/Startlights/Wobble Force", 0.0f, 1000.0f};
    IntTweakVariable mFadeStart{30, "/Zozar/Track/Startlights/Fade-out Start", -100000, 100000};
    IntTweakVariable mFadeTicks{60, "/Zozar/Track/Startlights/Fade-out Duration", 0, 100000};
    IntTweakVariable mHaloCount{5, "/Zozar/Track/Startlights/Halo Count", 0, kStartLightHalos};
    BoolTweakVariable mHaloOverride{false, "/Zozar/Track/Startlights/Halo Override"};
    FloatTweakVariable mHaloSizeX{0.13f, "/Zozar/Track/Startlights/Halo Size X", 0.0f, 10.0f};
    FloatTweakVariable mHaloSizeY{0.26f, "/Zozar/Track/Startlights/Halo Size Y", 0.0f, 10.0f};
    /// u, v of each halo in turn; the defaults are a circuit's five lamps.
    FloatTweakVariable mHalo[kStartLightHalos][2] = {
        {{0.276f, kHaloPaths[0][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[0][1], -1.0f, 2.0f}},
        {{0.388f, kHaloPaths[1][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[1][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[2][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[2][1], -1.0f, 2.0f}},
        {{0.612f, kHaloPaths[3][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[3][1], -1.0f, 2.0f}},
        {{0.724f, kHaloPaths[4][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[4][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[5][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[5][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[6][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[6][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[7][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[7][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[8][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[8][1], -1.0f, 2.0f}},
        {{0.5f, kHaloPaths[9][0], -1.0f, 2.0f}, {0.43f, kHaloPaths[9][1], -1.0f, 2.0f}}};
};
// Registered at start-up like every setting, so that a track's tuning finds them when it is read.
sStartLightSettings gStartLights;

// The frame's eight pieces, clockwise from the top-left corner; street courses have a striped set.
const char* const kLightFrame[2][8] = {{"root_archive|frontend/HUD_TrafficLights_TopLeft_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_TopSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_TopRight_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_RightSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_BottomRight_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_BottomSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_BottomLeft_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_LeftSpacer_01.tex"},
                                       {"root_archive|frontend/HUD_TrafficLights_X_TopLeft_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_TopSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_TopRight_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_RightSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_BottomRight_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_BottomSpacer_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_BottomLeft_01.tex",
                                        "root_archive|frontend/HUD_TrafficLights_X_LeftSpacer_01.tex"}};

FloatTweakVariable gFrameTlX{-0.0191f, "newfrontend/startlight/01: TL X", -0.2f, 0.2f};
FloatTweakVariable gFrameTlY{-0.0191f, "newfrontend/startlight/02: TL Y", -0.2f, 0.2f};
FloatTweakVariable gFrameBrX{0.0191f, "newfrontend/startlight/03: BR X", -0.2f, 0.2f};
FloatTweakVariable gFrameBrY{0.0191f, "newfrontend/startlight/04: BR Y", -0.2f, 0.2f};
FloatTweakVariable gFrameSize{0.0688f, "newfrontend/startlight/05: Size", 0.0f, 1.0f};

// The gantry's size in split views against one view.
constexpr float kSideBySideScale = 0.5f, kSplitScale = 0.3f;

class cStartLights : public Overlay
{
public:
    cStartLights(std::string gantry, bool street, bool pictures)
        : mGantryPath(std::move(gantry)), mStreet(street), mPictures(pictures)
    {
        mUsesPlayerOpacity = false;
    }
    void RegisterTextures(cTextureRequestList& list) override
    {
        mWindow = sStartLightWindow{};
        // The halo override shows the gantry whatever the race's phases.
        if (!mPictures && !gStartLights.mHaloOverride.Value())
            return;
        list.Add("root_archive|overlays/halo.tex", &mHalo);
        if (!mGantryPath.empty())
            list.Add(mGantryPath.c_str(), &mGantry);
        for (int i = 0; i < 8; ++i)
            list.Add(kLightFrame[mStreet ? 1 : 0][i], &mFrame[i]);
        list.Add("root_archive|overlays/light_off.tex", &mOff);
        list.Add("root_archive|overlays/light_red.tex", &mRed);
        list.Add("root_archive|overlays/light_green.tex", &mGreen);
    }
    void Reset() override { mWindow = sStartLightWindow{}; }
    // The wobble runs on the overlay's own generator: the race's never sees the HUD.
    void Update(const sHudView*) override
    {
        const sStartLightSettings& s = gStartLights;
        const auto random = [this] { return float(RandomNext(&mRandom)) * 2.0f / 2147483648.0f - 1.0f; };
        const float rx = random(), ry = random();
        StepStartLightWindow(mWindow, s.mCentering.Value(), s.mWobble.Value(), rx, ry);
    }
    // Drawn in the late pass only, with its own alpha: the start fade hides the rest of the HUD until then.
    void DrawLate(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        sHudShared& hud = Hud();
        const sHudFrame& f = hud.frame;
        const sStartLightSettings& s = gStartLights;
        hud.startLightsShown = false;
        const float alpha = StartLightsAlpha(f, s.mFadeStart.Value(), s.mFadeTicks.Value(), s.mHaloOverride.Value());
        if (alpha <= 0.0f)
            return;
        hud.startLightsShown = true;
        UIBatch& batch = UIBatch::Get();
        const float saved = batch.globalAlpha;
        batch.globalAlpha = std::clamp(alpha, 0.0f, 1.0f);
        if (mGantry)
            DrawGantry(f, s, tl, br);
        else
            DrawLampBox(f, tl, br);
        batch.globalAlpha = saved;
    }

private:
    // The track's gantry: its picture through the swaying window, a halo on each lamp lit so far, the frame
    // round it and the scoring under it.
    void DrawGantry(const sHudFrame& f, const sStartLightSettings& s, MenuPoint tl, MenuPoint br)
    {
        // Split views keep their own boxes at their tops and sides: there the gantry is smaller, and it
        // stands where the views meet.
        const float k = f.viewCount == 1 ? 1.0f : (f.viewCount == 2 && f.sideBySide ? kSideBySideScale : kSplitScale);
        const float w = s.mSizeX.Value() * k, h = s.mSizeY.Value() * k;
        const float cx = (tl.x + br.x) / 2;
        float top = (tl.y + br.y - h) / 2;
        if (f.viewCount == 1)
            top = tl.y;
        else if (f.viewCount == 2 && f.sideBySide)
            top = tl.y + s.mTwoPlayerY.Value();
        const MenuPoint p0{cx - w / 2, top}, p1{cx + w / 2, top + h};
        const sStartLightWindow& win = mWindow;
        DrawSpriteRotated(p0, p1, p0, 0.0f, mGantry, {win.a[0], win.a[1]}, {win.b[0], win.b[1]}, kGrey128);
        if (f.startLights || s.mHaloOverride.Value())
        {
            const int32_t lit = s.mHaloOverride.Value()
                                    ? s.mHaloCount.Value()
                                    : std::min(s.mHaloCount.Value(), StartLightsLit(f.raceFrame, f.startInterval));
            const float spanU = std::max(win.b[0] - win.a[0], 1e-4f), spanV = std::max(win.b[1] - win.a[1], 1e-4f);
            const float hw = s.mHaloSizeX.Value() / spanU * w / 2, hh = s.mHaloSizeY.Value() / spanV * h / 2;
            for (int32_t i = 0; i < lit && mHalo; ++i)
            {
                const float u = s.mHalo[i][0].Value(), v = s.mHalo[i][1].Value();
                const MenuPoint at{p0.x + (u - win.a[0]) / spanU * w, p0.y + (v - win.a[1]) / spanV * h};
                DrawSpriteRotated({at.x - hw, at.y - hh}, {at.x + hw, at.y + hh}, at, 0.0f, mHalo, {0.0f, 0.0f},
                                  {1.0f, 1.0f}, kGrey128);
            }
        }
        DrawScoringAnnouncement(f, {cx, p1.y + 0.025f});
        const MenuPoint f0{p0.x + gFrameTlX.Value() * k, p0.y + gFrameTlY.Value() * k};
        const MenuPoint f1{p1.x + gFrameBrX.Value() * k, p1.y + gFrameBrY.Value() * k};
        DrawFrame(f0, f1, gFrameSize.Value() * k);
        MarkHudExtent({std::min(f0.x, p0.x), std::min(f0.y, p0.y)}, {std::max(f1.x, p1.x), std::max(f1.y, p1.y)});
    }

    void DrawFrame(MenuPoint a, MenuPoint b, float z) const
    {
        const float L = a.x, T = a.y, R = b.x, B = b.y;
        const MenuPoint pieces[8][2] = {{{L, T}, {L + z, T + z}}, {{L + z, T}, {R - z, T + z}},
                                        {{R - z, T}, {R, T + z}}, {{R - z, T + z}, {R, B - z}},
                                        {{R - z, B - z}, {R, B}}, {{L + z, B - z}, {R - z, B}},
                                        {{L, B - z}, {L + z, B}}, {{L, T + z}, {L + z, B - z}}};
        for (int i = 0; i < 8; ++i)
            if (mFrame[i])
                DrawSpriteRotated(pieces[i][0], pieces[i][1], pieces[i][0], 0.0f, mFrame[i], {0.0f, 0.0f}, {1.0f, 1.0f},
                                  kGrey128);
    }

    // A track without its own picture: a box of lamps that light one by one and all turn green at the start.
    void DrawLampBox(const sHudFrame& f, MenuPoint tl, MenuPoint br)
    {
        const int32_t count = gLightSeconds.Value();
        const int32_t lit = StartLightsLit(f.raceFrame, f.startInterval);
        const bool go = f.raceFrame >= 0;
        // One view has them at its top centre. Split views fill the top with their own boxes, so the lamps,
        // at half size, stand where the views meet, in the gap between them or beside their middles.
        const float k = f.viewCount > 1 ? 0.5f : 1.0f;
        const float lamp = 0.06f * k, gap = 0.012f * k;
        const float w = count * lamp + (count + 1) * gap, h = lamp + 2 * gap;
        const float cx = (tl.x + br.x) / 2;
        const float top = f.viewCount > 1 ? (tl.y + br.y) / 2 - h / 2 : tl.y + 0.01f;
        const MenuPoint p0{cx - w / 2, top}, p1{cx + w / 2, top + h};
        DrawRoundBox(p0, p1, Colour(14, 14, 18, 220), 0);
        MarkHudExtent(p0, p1);
        for (int32_t i = 0; i < count; ++i)
        {
            const MenuPoint l0{p0.x + gap + i * (lamp + gap), p0.y + gap}, l1{l0.x + lamp, l0.y + lamp};
            const Texture* t = go ? mGreen : (i < lit ? mRed : mOff);
            if (t)
                DrawSprite(l0, l1, t, kGrey128);
            else
                DrawRoundBox(l0, l1, go ? Colour(40, 220, 80, 255) : (i < lit ? ColourRed : ColourGrey20), 0);
        }
        DrawScoringAnnouncement(f, {cx, p1.y + 0.025f});
    }

    // The scoring of a race of several players, under the lights: it grows in from three seconds before
    // the start, holds, and swells away over the first half second.
    static void DrawScoringAnnouncement(const sHudFrame& f, MenuPoint at)
    {
        const char* text = f.scoringText >= 0 ? LanguageTable::GetString(f.scoringText) : nullptr;
        const int32_t frame = f.raceFrame;
        if (!text || !*text || frame < -180 || frame > 29)
            return;
        float size = 1.0f, alpha = 1.0f, below = 0.0f;
        if (frame <= -121)
        {
            const float d = float(-frame - 120) / 60.0f;
            size = 1.0f - d * d, alpha = 1.0f - d, below = 0.15f * d;
        }
        else if (frame >= 0)
        {
            const float d = float(frame) / 15.0f;
            size = d * d / 2.0f + 1.0f, alpha = 1.0f - d / 2.0f, below = -0.075f * d / 2.0f;
        }
        if (size <= 0.0f || alpha <= 0.0f)
            return;
        DrawHudText({at.x, at.y + below}, size * gScoringSize.Value(), text, TextFlags::kMiddleCentre,
                    std::clamp(alpha, 0.0f, 1.0f));
    }

    std::string mGantryPath;
    bool mStreet = false;
    bool mPictures = true;
    const Texture* mGantry = nullptr;
    const Texture* mHalo = nullptr;
    const Texture* mFrame[8] = {};
    const Texture* mOff = nullptr;
    const Texture* mRed = nullptr;
    const Texture* mGreen = nullptr;
    sStartLightWindow mWindow;
    uint64_t mRandom = 925475;
};

} // namespace

std::unique_ptr<Overlay> MakeStartLights(const std::string& gantry, bool street, bool pictures)
{
    return std::make_unique<cStartLights>(gantry, street, pictures);
}

void StepStartLightWindow(sStartLightWindow& w, float centering, float wobble, float rx, float ry)
{
    const float r[2] = {rx, ry};
    for (int axis = 0; axis < 2; ++axis)
    {
        float& a = w.a[axis];
        float& b = w.b[axis];
        float& v = w.v[axis];
        a += v;
        b += v;
        v += (0.5f - (5.0f * v + (a + b) / 2.0f)) * centering * 0.0001f;
        v += r[axis] * wobble * 0.0001f;
        if (a > b)
            std::swap(a, b);
    }
}

float StartLightsAlpha(const sHudFrame& f, int32_t fadeStart, int32_t fadeTicks, bool haloOverride)
{
    if (haloOverride)
        return 1.0f;
    if (f.pitLaneStart || !f.startLightsOn || f.raceFrame > fadeStart + fadeTicks)
        return 0.0f;
    if (!f.startLights && f.raceFrame < 0)
        return 0.0f; // the lights' phase has not begun
    if (f.raceFrame <= fadeStart)
        return f.fadeLevel;
    return fadeTicks > 0 ? f.fadeLevel * (1.0f - float(f.raceFrame - fadeStart) / float(fadeTicks)) : 0.0f;
}

int32_t StartLightsLit(int32_t raceFrame, int32_t interval)
{
    const int32_t count = gLightSeconds.Value();
    if (raceFrame >= 0 || interval <= 0)
        return count;
    return std::clamp(int32_t(int64_t(count) * (int64_t(interval) + raceFrame) / interval) + 1, 0, count);
}
