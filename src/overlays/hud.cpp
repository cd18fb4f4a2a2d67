#include "overlays/hud.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"
#include "frontend/text/text_style.h"
#include "overlays/arcade_points.h"
#include "overlays/cockpit_display.h"
#include "overlays/countdown.h"
#include "overlays/debug_overlays.h"
#include "overlays/hud_overlays.h"
#include "overlays/info_boxes.h"
#include "overlays/overlay.h"
#include "overlays/player_assist.h"
#include "overlays/rider_icons.h"
#include "overlays/speedometer.h"
#include "overlays/time_overlays.h"
#include "overlays/track_map.h"
#include "race/race_bike.h"
#include "render/legacy/legacy_texture.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{
BoolTweakVariable gRender{true, "overlays/render"};
FloatTweakVariable gSplitX{0.01f, "overlays/multi_split_x", 0.0f, 1.0f};
FloatTweakVariable gSplitY{0.038f, "overlays/multi_split_y", 0.0f, 1.0f};
FloatTweakVariable gFadeIn{30.0f, "overlays/start_race_fadein_duration", 0.0f, 120.0f};
BoolTweakVariable gShowMiniMap{true, "challenge/show_mini_map"};
BoolTweakVariable gSafeShow{false, "debug/safe_area/show"};
FloatTweakVariable gSafeAlpha{0.5f, "debug/safe_area/alpha", 0.0f, 1.0f};

struct sHudState
{
    OverlayList views[kMaxHudViews];
    OverlayList global;
    cTextureRequestList textures;
    std::unique_ptr<cTrackMap> map;
};
std::unique_ptr<sHudState> gHud;

// The challenge owns its target speed; without challenges there is none.
float TargetSpeedGold()
{
    const auto* gold = dynamic_cast<const FloatTweakVariable*>(FindTweakVariable("challenge/target_speed/gold"));
    return gold ? gold->Value() : 0.0f;
}

void BuildSingleView(OverlayList& list, bool speedTest, bool countdown)
{
    list.Add(MakeSinglePlayerSpeedo(0));
    list.Add(MakeLapCounter(false));
    list.Add(MakeLapTimes(false));
    list.Add(MakePosTester());
    list.Add(MakeRiderDiff());
    list.Add(MakeDebugPanel());
    list.Add(MakeArcadePoints(0));
    list.Add(MakeDemoLapName());
    list.Add(MakeTagTimes());
    list.Add(MakeTimeRemainingOnly());
    list.Add(MakeCrashIndicator());
    list.Add(MakePlayerAssist());
    list.Add(MakeHelmets());
    list.Add(MakeTrackAchievementIcon());
    list.Add(MakeCountdown(countdown));
    if (speedTest)
        list.Add(MakeSpeedTestTarget());
}

void BuildSplitView(OverlayList& list, int view, bool bigSpeedo, bool countdown)
{
    list.Add(bigSpeedo ? MakeSinglePlayerSpeedo(view) : MakeMultiPlayerSpeedo(view));
    list.Add(MakeLapCounter(true));
    list.Add(MakeArcadePoints(view));
    list.Add(MakeLapTimes(true));
    list.Add(MakeTimeRemainingMulti());
    list.Add(MakePlayerAssist());
    list.Add(MakeTrackAchievementIcon());
    list.Add(MakeTagTimes());
    list.Add(MakeCountdown(countdown));
}

void DrawList(const OverlayList& list, const sHudView* view, MenuPoint tl, MenuPoint br, float factor, bool late)
{
    sHudShared& hud = Hud();
    UIBatch& batch = UIBatch::Get();
    const float entry = batch.globalAlpha;
    for (const auto& overlay : list.items)
    {
        const float f = overlay->mUsesPlayerOpacity ? factor : 1.0f;
        // A player who chose no HUD sees none of it.
        if (f <= 0.0f)
            continue;
        float alpha = entry * f;
        if (hud.frame.leaving)
            alpha *= hud.frame.fadeLevel;
        batch.globalAlpha = std::clamp(alpha, 0.0f, 1.0f);
        SetMarkedHudExtent(&overlay->mExtent);
        if (late)
            overlay->DrawLate(view, tl, br);
        else
            overlay->Draw(view, tl, br);
        SetMarkedHudExtent(nullptr);
        batch.globalAlpha = entry;
    }
}

void DrawViewOverlays(bool late)
{
    sHudShared& hud = Hud();
    const sHudFrame& f = hud.frame;
    if (f.viewCount < 1 || f.viewCount > kMaxHudViews)
        return;
    for (int v = 0; v < f.viewCount; ++v)
    {
        MenuPoint tl, br;
        if (!HudViewRect(f.viewCount, f.sideBySide, v, hud.safeTl, hud.safeBr, gSplitX.Value(), gSplitY.Value(), tl,
                         br))
            continue;
        const sHudView& view = f.views[v];
        // A split-screen rider who has finished sees nothing of their own HUD.
        if (f.viewCount > 1 && view.bike && view.bike->HasFinishedRace())
        {
            hud.finishedView[v] = true;
            continue;
        }
        // Each view's info-box columns start at its own top.
        StartInfoBoxColumns(tl.y);
        hud.speedoShown = false;
        DrawList(gHud->views[v], &view, tl, br, std::clamp(view.opacity, 0.0f, 1.0f), late);
    }
    // One view: the whole-screen overlays follow its player's opacity; with several, they are opaque.
    const float factor = f.viewCount == 1 ? std::clamp(f.views[0].opacity, 0.0f, 1.0f) : 1.0f;
    DrawList(gHud->global, f.viewCount == 1 ? &f.views[0] : nullptr, hud.safeTl, hud.safeBr, factor, late);
}

void DrawSafeAreaFrame()
{
    if (!gSafeShow.Value())
        return;
    const sHudShared& hud = Hud();
    UIBatch& batch = UIBatch::Get();
    const float saved = batch.globalAlpha;
    batch.globalAlpha = 1.0f;
    const Colour red(255, 0, 0, uint8_t(gSafeAlpha.Value() * 255.0f));
    const MenuPoint s0 = hud.screenTl, s1 = hud.screenBr, a = hud.safeTl, b = hud.safeBr;
    DrawRect(s0, {s1.x, a.y}, red);
    DrawRect({s0.x, b.y}, s1, red);
    DrawRect({s0.x, a.y}, {a.x, b.y}, red);
    DrawRect({b.x, a.y}, {s1.x, b.y}, red);
    batch.globalAlpha = saved;
}

} // namespace

void LoadHud(const sHudLoad& load)
{
    gHud = std::make_unique<sHudState>();
    Hud() = sHudShared{};
    Hud().assistHidden = load.training && load.ignoreSpline;
    if (!CurrentFont().Valid())
        LoadMenuFont();
    if (!load.demo)
    {
        if (load.viewCount == 1)
            BuildSingleView(gHud->views[0], load.training && TargetSpeedGold() > 0.0f, load.countdown);
        else if (load.viewCount >= 2 && load.viewCount <= 4)
            for (int v = 0; v < load.viewCount; ++v)
                BuildSplitView(gHud->views[v], v, load.viewCount == 2, load.countdown);
        if (load.viewCount >= 1 && load.viewCount <= 4)
        {
            gHud->global.Add(MakeStartLights(load.startLightsPath, load.street, load.startLights));
            gHud->global.Add(MakeMessages());
            if (!(load.training && !gShowMiniMap.Value()))
            {
                gHud->map = cTrackMap::Load(load.mapPath.c_str());
                if (gHud->map)
                    gHud->global.Add(MakeMap(gHud->map.get(), load.splitPieces));
            }
        }
    }
    RegisterInfoBoxTextures(gHud->textures);
    if (!load.demo)
    {
        gHud->textures.AddPage("root_archive|overlays/arrows.tpage", &Hud().arrows);
        gHud->textures.Add("root_archive|overlays/overlay_alpha_helmet.tex", &Hud().helmet);
        RegisterCockpitDisplayTextures(gHud->textures);
    }
    for (OverlayList& list : gHud->views)
        for (auto& overlay : list.items)
            overlay->RegisterTextures(gHud->textures);
    for (auto& overlay : gHud->global.items)
        overlay->RegisterTextures(gHud->textures);
    if (load.pictures)
        gHud->textures.Process();
    else
        gHud->textures.Release();
    ResetHud();
}

void ResetHud()
{
    if (!gHud)
        return;
    for (OverlayList& list : gHud->views)
        for (auto& overlay : list.items)
            overlay->Reset();
    for (auto& overlay : gHud->global.items)
        overlay->Reset();
}

void UpdateHud(const sHudFrame& frame)
{
    if (!gHud)
        return;
    Hud().frame = frame;
    const int views = std::clamp(frame.viewCount, 0, kMaxHudViews);
    for (int v = 0; v < views; ++v)
        for (auto& overlay : gHud->views[v].items)
            overlay->Update(&Hud().frame.views[v]);
    for (auto& overlay : gHud->global.items)
        overlay->Update(nullptr);
}

void DrawHud(const sHudFrame& frame)
{
    if (!gHud || !gRender.Value())
        return;
    sHudShared& hud = Hud();
    hud.frame = frame;
    hud.blink.Step();
    for (bool& finished : hud.finishedView)
        finished = false;
    for (OverlayList& list : gHud->views)
        for (auto& overlay : list.items)
            overlay->mExtent = {};
    for (auto& overlay : gHud->global.items)
        overlay->mExtent = {};
    UIBatch::Begin2DBlended();
    SafeAreaRect(true, hud.safeTl, hud.safeBr);
    ScreenRect(true, hud.screenTl, hud.screenBr);
    for (int v = 0; v < std::clamp(frame.viewCount, 0, kMaxHudViews); ++v)
        HudViewRect(frame.viewCount, frame.sideBySide, v, hud.safeTl, hud.safeBr, gSplitX.Value(), gSplitY.Value(),
                    hud.viewTl[v], hud.viewBr[v]);
    // The HUD is hidden until the start and fades in after it; a fade time of 0 shows it at once.
    const float fadeIn = gFadeIn.Value();
    hud.startFade = frame.raceFrame < 0 ? 0.0f
                    : fadeIn > 0.0f     ? std::clamp(float(frame.raceFrame) / fadeIn, 0.0f, 1.0f)
                                        : 1.0f;
    UIBatch& batch = UIBatch::Get();
    const float saved = batch.globalAlpha;
    batch.globalAlpha = frame.demoLap ? 1.0f : std::clamp(frame.fadeLevel * hud.startFade, 0.0f, 1.0f);
    ResetButtonIconQueue();
    UIBatch::SetModeLocked(eUIMode::Untextured);
    DrawViewOverlays(false);
    DrawSafeAreaFrame();
    UIBatch::SetModeLocked(eUIMode::Sprite);
    DrawViewOverlays(false);
    UIBatch::Get().locked = false;
    UIBatch::End();
    DrawViewOverlays(true);
    UIBatch::End();
    FlushButtonIcons();
    batch.globalAlpha = saved;
}

void DrawCockpitDisplays(const sHudFrame& frame)
{
    if (!gHud)
        return;
    UIBatch::Begin2DBlended();
    UIBatch& batch = UIBatch::Get();
    const float saved = batch.globalAlpha;
    // Part of the bike rather than of the HUD: shown from the grid on, whatever the player's HUD opacity.
    batch.globalAlpha = 1.0f;
    MenuPoint tl, br;
    ScreenRect(true, tl, br);
    DrawCockpitDisplaysOnScreen(frame, tl, br);
    UIBatch::End();
    batch.globalAlpha = saved;
}

std::vector<sHudExtent> HudExtents(int list)
{
    std::vector<sHudExtent> out;
    if (!gHud || list < 0 || list > kMaxHudViews)
        return out;
    for (const auto& overlay : (list < kMaxHudViews ? gHud->views[list] : gHud->global).items)
        out.push_back(overlay->mExtent);
    return out;
}

void ReleaseHud()
{
    gHud.reset();
    Hud() = sHudShared{};
}
