// Lap and position, lap and split times, gaps, start lights and race messages.

#include "core/format.h"
#include "core/language_table.h"
#include "core/maths/random.h"
#include "data/player_game_data.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/text/text_layout.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/hud_overlays.h"
#include "overlays/info_boxes.h"
#include "overlays/time_overlays.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr Colour kGrey128{128, 128, 128, 255};

FloatTweakVariable gTextSize{26.0f, "overlays/text/size", 5.0f, 80.0f};
IntTweakVariable gSplitShowTicks{240, "overlays/laptimes/split_show", 0, 1200};
FloatTweakVariable gLapFreezeSeconds{3.0f, "overlays/lap_times/current_lap_freeze_seconds", 0.0f, 10.0f};
FloatTweakVariable gBestLapFlashSeconds{6.0f, "overlays/lap_times/best_lap_flash_duration", 0.0f, 15.0f};
IntTweakVariable gLightSeconds{5, "overlays/startlights/count", 1, 8}; ///< Lamps
IntTweakVariable gLightFadeTicks{60, "overlays/startlights/fade_out", 0, 600};
FloatTweakVariable gScoringSize{20.0f, "overlays/scoringmode/size", 0.0f, 100.0f};
FloatTweakVariable gDemoNameY{0.597f, "overlays/demolap/small_name_y_offset", 0.0f, 1.0f};
FloatTweakVariable gDemoNameWidth{0.45f, "overlays/demolap/small_name_width", 0.0f, 1.0f};
FloatTweakVariable gDemoNameHeight{0.045f, "overlays/demolap/small_name_height", 0.0f, 0.3f};
IntTweakVariable gDemoFontSize{18, "overlays/demolap/small_font_size", 8, 28};

// The last-lap banner below the one-view lap counter, and the chequered flag of the split-screen one.
struct sLastLapSettings
{
    FloatTweakVariable mHeight{0.0572f, "overlays/lastlap/01: Height", 0.0f, 0.1f};
    FloatTweakVariable mSpacer1{0.052f, "overlays/lastlap/02: Spacer 1", 0.0f, 1.0f};
    FloatTweakVariable mSpacer2{0.0133f, "overlays/lastlap/03: Spacer 2", 0.0f, 1.0f};
    FloatTweakVariable mHeight43{0.0581f, "overlays/lastlap/04: Height 4by3", 0.0f, 0.1f};
    FloatTweakVariable mSpacer1For43{0.1688f, "overlays/lastlap/05: Spacer 1 4by3", 0.0f, 1.0f};
    FloatTweakVariable mSpacer2For43{0.0133f, "overlays/lastlap/06: Spacer 2 4by3", 0.0f, 1.0f};
    FloatTweakVariable mTextX{0.0075f, "overlays/lastlap/07: Text Offset X", -0.2f, 0.2f};
    FloatTweakVariable mTextY{0.0156f, "overlays/lastlap/08: Text Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mFontSize{14.3f, "overlays/lastlap/09: Font Size", 10.0f, 26.0f};
    FloatTweakVariable mFlagYGap{0.004f, "overlays/multiplayer_lap_counter/flag_ygap", 0.0f, 0.05f};
    FloatTweakVariable mFlagWidth{0.075f, "overlays/multiplayer_lap_counter/flag_width", 0.0f, 0.2f};
    FloatTweakVariable mFlagHeight{0.03f, "overlays/multiplayer_lap_counter/flag_height", 0.0f, 0.2f};
};
sLastLapSettings gLastLap;

const char* const kBannerPieces[6] = {
    "root_archive|overlays/HUD_LastLap_Bkg_Left_01.tex",  "root_archive|overlays/HUD_LastLap_Bkg_Center_01.tex",
    "root_archive|overlays/HUD_LastLap_SpacerBkg_02.tex", "root_archive|overlays/HUD_LastLap_CenterBkg_02.tex",
    "root_archive|overlays/HUD_LastLap_Bkg_Flag_01.tex",  "root_archive|overlays/HUD_LastLap_Bkg_Right_01.tex"};
// Shared by the lap counters of every view.
const Texture* gBanner[6] = {};
const Texture* gChequer = nullptr;

float ViewScale(MenuPoint tl, MenuPoint br)
{
    // Elements shrink with the view, but less than the view does, so that split-screen text stays readable.
    const float w = (br.x - tl.x) / 0.93f, h = (br.y - tl.y) / 0.68f;
    const float share = std::min(w, h);
    return share > 0.0f ? std::clamp(std::pow(share, 0.6f), 0.3f, 1.0f) : 0.3f;
}

const char* Text(int32_t id)
{
    const char* s = LanguageTable::GetString(id);
    return s ? s : "";
}

// -- lap and position ---------------------------------------------------------------------------------------

} // namespace

void FormatLapCount(char* out, size_t size, int32_t lap, int32_t laps, bool finished)
{
    if (finished)
        StrFormat(out, size, "-");
    else
        StrFormat(out, size, "%d/%d", std::clamp(lap, 0, std::max(laps, 0)), laps);
}

namespace
{

FloatTweakVariable gMultiLeftInset{0.01f, "overlays/multiplayer_lap_counter/text_left_inset", 0.0f, 0.2f};
FloatTweakVariable gMultiRightInset{0.01f, "overlays/multiplayer_lap_counter/text_right_inset", 0.0f, 0.2f};

constexpr Colour kCounterValue{255, 255, 0, 255};

int32_t RacePlace(const cRaceBike& bike)
{
    return bike.mProgress.mClassified ? bike.mProgress.mClassification : bike.mProgress.mPosition;
}

int32_t RacerCount()
{
    return Hud().frame.bikes ? Hud().frame.bikes->Count() : 1;
}

// A split-screen player who has finished: their own view goes dark, and every view drops its lap.
bool AnySplitViewFinished(const sHudFrame& f)
{
    const sHudShared& hud = Hud();
    for (int v = 0; v < std::clamp(f.viewCount, 0, kMaxHudViews); ++v)
        if (hud.finishedView[v] || (f.views[v].bike && f.views[v].bike->HasFinishedRace()))
            return true;
    return false;
}

// A championship race that is not run over a fixed number of laps: the counters show no lap.
bool OpenChampionship()
{
    return gGameSettings.mScoringMode.Get() == eScoringMode::Championship;
}

// A part second left counts as a whole one.
void FormatCounterTimeLeft(char* out, size_t size, const sHudFrame& f)
{
    FormatTimeLeft(out, size, f.raceEndFrame - std::max(0, f.raceFrame));
}

// -- one view: a stack of info boxes, and the last-lap banner below them --------------------------------

class cLapCounter : public Overlay
{
public:
    cLapCounter() { mFadeGroup = 2; }
    void RegisterTextures(cTextureRequestList& list) override
    {
        list.Add("root_archive|overlays/overlay_chequer.tex", &gChequer);
        for (int i = 0; i < 6; ++i)
            list.Add(kBannerPieces[i], &gBanner[i]);
        // The captions this counter may show set the columns' widths for every element that stacks there.
        const eScoringMode scoring = gGameSettings.mScoringMode.Get();
        WidenLeftCaptionColumn(Text(TextId::kPositionCaption));
        if (gGameSettings.mRaceEnd.Get() == eRaceEnd::TimeLimit || scoring == eScoringMode::Stunt)
            WidenLeftCaptionColumn(Text(TextId::kTimeCaption));
        if (!OpenChampionship())
            WidenLeftCaptionColumn(Text(TextId::kLapCaption));
        WidenRightCaptionColumn(Text(TextId::kPenalty));
        if (gGameSettings.Mode() == eGameMode::Training)
            WidenLeftCaptionColumn(Text(TextId::kTrainingCaption));
    }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint) override
    {
        const sHudFrame& f = Hud().frame;
        if (!view || !view->bike || !f.rules)
            return;
        // No places in a session without them, nor over the cockpit's own clocks.
        if (f.practiceLike || view->cameraMode == 3 || view->cameraMode == 4)
            return;
        const cRaceBike& bike = *view->bike;
        const int32_t laps = f.rules->mLapTarget;
        const char* captions[3];
        char values[3][32];
        const char* shown[3];
        float widths[3];
        int32_t rows = 0;
        captions[rows] = Text(TextId::kPositionCaption);
        if (bike.GameData().mGhosted.Value())
            StrFormat(values[rows], "-");
        else
            StrFormat(values[rows], "%d/%d", RacePlace(bike) + 1, RacerCount());
        widths[rows++] = MeasureInfoBoxText("88/88");
        // A race against the clock (a time limit, or any stunt race) shows the time left.
        if (f.raceEndFrame >= 0)
        {
            captions[rows] = Text(TextId::kTimeCaption);
            FormatCounterTimeLeft(values[rows], sizeof values[rows], f);
            widths[rows++] = MeasureInfoBoxText("8:88");
        }
        if (!OpenChampionship())
        {
            captions[rows] = Text(TextId::kLapCaption);
            FormatLapCount(values[rows], sizeof values[rows], bike.mProgress.mLap, laps, bike.HasFinishedRace());
            widths[rows++] = MeasureInfoBoxText("88/88");
        }
        for (int32_t i = 0; i < rows; ++i)
            shown[i] = values[i];
        MenuPoint at{tl.x, tl.y}, end;
        DrawInfoBoxes(captions, shown, widths, nullptr, rows, at, end, 0);
        if (bike.mProgress.mLap == laps && gGameSettings.mRaceEnd.Get() == eRaceEnd::LapCount)
            DrawBanner(InfoBoxes().leftColumn.nextY);
    }

private:
    // A strip of six pieces from the screen's left edge: the left piece, a centre piece, the text's piece, a
    // second centre piece, the flag and the right end.
    static void DrawBanner(float top)
    {
        const sLastLapSettings& s = gLastLap;
        const bool wide = IsWideAspect();
        const float h = wide ? s.mHeight.Value() : s.mHeight43.Value();
        const float spacer1 = wide ? s.mSpacer1.Value() : s.mSpacer1For43.Value();
        const float spacer2 = wide ? s.mSpacer2.Value() : s.mSpacer2For43.Value();
        char text[64];
        HudUpper(text, sizeof text, Text(TextId::kLastLap));
        const TextStyle style = TextStyle::Init(s.mFontSize.Value(), ColourWhite);
        const float left = ScreenLeftWide(true);
        const float widths[6] = {std::max(0.0f, spacer1 - InfoBoxExtraIndent() - 0.1f - left),
                                 h * 0.25f,
                                 MeasureTextWidth(style, text) + spacer2,
                                 h * 0.25f,
                                 h * 0.5f,
                                 h * 0.25f};
        float x = left, textX = left;
        for (int i = 0; i < 6; ++i)
        {
            if (i == 2)
                textX = x;
            if (gBanner[i] && widths[i] > 0.0f)
                DrawSprite({x, top}, {x + widths[i], top + h}, gBanner[i], kGrey128);
            x += widths[i];
        }
        const MenuPoint at{textX + s.mTextX.Value(), top + s.mTextY.Value()};
        DrawText(at, style, text, 0);
        MenuPoint t0, t1;
        TextExtentAt(at, MeasureTextWidth(style, text), style.LineHeight(), 0, t0, t1);
        MarkHudExtent(t0, t1);
        MarkHudExtent({left, top}, {x, top + h});
        // The left column goes on below the banner.
        const sInfoBoxAnchor boxes = InfoBoxes().leftColumn;
        SetInfoBoxAnchor(false, boxes.left, std::max(boxes.right, x), top + h + 0.006f);
    }
};

// -- split screen: one line of caption and value pairs at the top of each view ---------------------------

class cMultiPlayerLapCounter : public Overlay
{
public:
    void RegisterTextures(cTextureRequestList& list) override
    {
        list.Add("root_archive|overlays/overlay_chequer.tex", &gChequer);
        for (bool& finished : Hud().finishedView)
            finished = false;
    }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (!view || !view->bike || !f.rules || view < f.views || view >= f.views + kMaxHudViews)
            return;
        sCounterLine line;
        BuildCounterLine(*view->bike, f, int32_t(view - f.views), line);
        const TextStyle caption = TextStyle::InitDefault();
        const TextStyle value = TextStyle::InitFrom(caption, kCounterValue);
        const float lineH = caption.LineHeight();
        const int32_t v = int32_t(view - f.views);
        // Two views one above the other: the lower one has its line near its bottom, clear of the other.
        const bool lower = SplitCounterFromBelow(f, v);
        const bool right = line.rightAligned;
        const MenuPoint anchor = lower ? MenuPoint{tl.x, br.y - 2.0f * lineH} : right ? MenuPoint{br.x, tl.y} : tl;
        float total = 0.0f;
        for (int32_t i = 0; i < line.count; ++i)
            total += line.pairs[i].width;
        // The rectangle's outer edge stands at the anchor, the text within it by the insets.
        const float inL = gMultiLeftInset.Value(), inR = gMultiRightInset.Value();
        const float r0 = right ? anchor.x - total - inL - inR : anchor.x;
        const MenuPoint rect0{r0, anchor.y}, rect1{r0 + inL + total + inR, anchor.y + lineH};
        if (UIBatch::IsUntextured())
            DrawRect(rect0, rect1, Colour(0, 0, 0, 179));
        MarkHudExtent(rect0, rect1);
        float x = r0 + inL;
        for (int32_t i = 0; i < line.count; ++i)
        {
            const float w = line.pairs[i].width;
            DrawTextInBox({x, anchor.y}, {x + w, rect1.y}, caption, line.pairs[i].caption, 0);
            DrawTextInBox({x, anchor.y}, {x + w - 0.005f, rect1.y}, value, line.pairs[i].value, TextFlags::kTopRight);
            x += w;
        }
        // The line's far edge from the view's middle, for the arcade points; the flag goes on past it.
        float edge = lower ? rect0.y : rect1.y;
        const cRaceBike& bike = *view->bike;
        if (bike.mProgress.mLap == f.rules->mLapTarget || AnySplitViewFinished(f))
        {
            const sLastLapSettings& s = gLastLap;
            const float gap = s.mFlagYGap.Value(), fw = s.mFlagWidth.Value(), fh = s.mFlagHeight.Value();
            const float fx = right ? rect1.x - fw : rect0.x;
            const float fy = lower ? rect0.y - gap - fh : rect1.y + gap;
            const MenuPoint f0{fx, fy}, f1{fx + fw, fy + fh};
            if (gChequer)
                DrawSprite(f0, f1, gChequer, kGrey128);
            MarkHudExtent(f0, f1);
            edge = lower ? edge - gap - fh : edge + gap + fh;
        }
        SetInfoBoxAnchor(false, rect0.x, rect1.x, edge);
    }
};

} // namespace

bool SplitCounterOnRight(const sHudFrame& f, int32_t view)
{
    return (f.viewCount == 2 && f.sideBySide && view == 1) || (f.viewCount >= 3 && (view == 1 || view == 3));
}

bool SplitCounterFromBelow(const sHudFrame& f, int32_t view)
{
    return f.viewCount == 2 && !f.sideBySide && view == 1;
}

void BuildCounterLine(const cRaceBike& bike, const sHudFrame& f, int32_t view, sCounterLine& line)
{
    line = sCounterLine{};
    const bool wide = f.viewCount >= 3;
    line.rightAligned = SplitCounterOnRight(f, view);
    const int32_t count = f.bikes ? f.bikes->Count() : 1;
    const int32_t laps = f.rules ? f.rules->mLapTarget : 0;
    const bool showLap = !OpenChampionship() && !AnySplitViewFinished(f);
    const float pad = 0.01f;
    auto add = [&](int32_t textId, const char* templ) -> char* {
        sCounterLine::sPair& p = line.pairs[line.count++];
        HudUpper(p.caption, sizeof p.caption, Text(textId));
        p.width = MeasureTextWidth(TextStyle::InitDefault(), p.caption) +
                  MeasureTextWidth(TextStyle::InitDefault(), templ) + pad;
        return p.value;
    };
    auto addPosition = [&] {
        char* out = add(TextId::kPositionCaption, wide ? (count < 10 ? "8" : "88") : (count < 10 ? "8/8" : "88/88"));
        if (wide)
            StrFormat(out, sizeof line.pairs[0].value, "%d", RacePlace(bike) + 1);
        else
            StrFormat(out, sizeof line.pairs[0].value, "%d/%d", RacePlace(bike) + 1, count);
    };
    auto addLap = [&] {
        char* out = add(TextId::kLapCaption, laps < 10 ? "8/8" : "88/88");
        FormatLapCount(out, sizeof line.pairs[0].value, bike.mProgress.mLap, laps, false);
    };
    if (showLap && line.rightAligned && wide)
        addLap();
    addPosition();
    if (showLap && !(line.rightAligned && wide))
        addLap();
    // A championship race against the clock tells the time left in place of the lap.
    if (OpenChampionship() && f.raceEndFrame >= 0)
        FormatCounterTimeLeft(add(TextId::kTimeCaption, "8:88"), sizeof line.pairs[0].value, f);
    if (wide)
    {
        // Three or four views: every pair takes one width, so that the views' lines match.
        const TextStyle style = TextStyle::InitDefault();
        char lap[16], pos[16];
        HudUpper(lap, sizeof lap, Text(TextId::kLapCaption));
        HudUpper(pos, sizeof pos, Text(TextId::kPositionCaption));
        float fixed = std::max(MeasureTextWidth(style, lap), MeasureTextWidth(style, pos)) +
                      MeasureTextWidth(style, "88") + (showLap ? MeasureTextWidth(style, "/88") : 0.0f);
        for (int32_t i = 0; i < line.count; ++i)
            fixed = std::max(fixed, line.pairs[i].width);
        for (int32_t i = 0; i < line.count; ++i)
            line.pairs[i].width = fixed;
    }
}

std::unique_ptr<Overlay> MakeLapCounter(bool multi)
{
    if (multi)
        return std::make_unique<cMultiPlayerLapCounter>();
    return std::make_unique<cLapCounter>();
}

namespace
{

// -- lap and split times ------------------------------------------------------------------------------------

} // namespace

int32_t SplitToBeat(const sSplitProgress& splits, const sSplitTimes* targets, int32_t split)
{
    if (split < 0 || split >= kMaxSplitPoints)
        return kNoTime;
    if (targets && split < targets->mCount && targets->mSplit[split] >= 0)
        return targets->mSplit[split];
    return splits.mBest[split];
}

namespace
{

constexpr float kTagBoxWidth = 0.075f;

class cLapTimes : public Overlay
{
public:
    explicit cLapTimes(bool multi) : mMulti(multi) {}
    void Reset() override { mSplitShown = -1, mSplitFrame = 0, mSplitDiff = 0, mSplitBest = false; }
    void Update(const sHudView* view) override
    {
        if (!view || !view->bike)
            return;
        const sRaceProgress& p = view->bike->mProgress;
        const int32_t passed = p.mSplits.mLastPassed;
        if (passed >= 0 && passed < kMaxSplitPoints && passed != mSplitShown && p.mSplits.mTime[passed] >= 0)
        {
            // The new split against the session's target where it has one, else against the rider's own
            // best before it; the first pass has nothing to beat.
            mSplitShown = passed;
            mSplitFrame = Hud().frame.raceFrame;
            const int32_t best = SplitToBeat(p.mSplits, Hud().frame.splitTargets, passed);
            mSplitDiff = best >= 0 ? p.mSplits.mTime[passed] - best : 0;
            mSplitBest = mSplitDiff <= 0;
        }
        if (passed < 0)
            mSplitShown = -1;
    }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        if (!view || !view->bike)
            return;
        // A tag race shows the rider's tag score in place of the times.
        if (Hud().frame.scoring == eHudScoring::Tag && !mMulti)
        {
            char score[32];
            StrFormat(score, "%d", view->tagScore);
            const char* caption = Text(TextId::kModeScore);
            const char* values[1] = {score};
            const float widths[1] = {kTagBoxWidth};
            MenuPoint at{br.x, tl.y}, end;
            DrawInfoBoxes(&caption, values, widths, nullptr, 1, at, end, InfoBoxFlags::kRightColumn);
            return;
        }
        const sRaceProgress& p = view->bike->mProgress;
        const float k = ViewScale(tl, br);
        const float ts = gTextSize.Value() * k;
        const float w = 0.25f * k, h = (mMulti ? 0.05f : 0.11f) * k;
        // A split view whose lap counter stands at its right edge has its lap times at the left.
        const sHudFrame& f = Hud().frame;
        const bool left = mMulti && view >= f.views && view < f.views + kMaxHudViews &&
                          SplitCounterOnRight(f, int32_t(view - f.views));
        const MenuPoint p0{left ? tl.x : br.x - w, tl.y}, p1{p0.x + w, tl.y + h};
        if (UIBatch::IsUntextured())
            DrawHudPanel(p0, p1);
        // The right column continues below the place the split box takes when it shows.
        SetInfoBoxAnchor(true, p0.x, p1.x, p1.y + 0.057f * k);
        if (f.scoring == eHudScoring::Tag)
        {
            char score[32];
            StrFormat(score, "%d", view->tagScore);
            const float rowH = h;
            DrawHudText({p0.x + w * 0.05f, p0.y + rowH * 0.5f}, ts * 0.5f, Text(TextId::kModeScore),
                        TextFlags::kMiddleLeft);
            DrawHudText({p1.x - w * 0.05f, p0.y + rowH * 0.5f}, ts * 0.8f, score, TextFlags::kMiddleRight);
            return;
        }
        const int32_t frame = Hud().frame.raceFrame;
        int32_t running = p.mFinished || !p.mLaps.mTimingActive || frame < p.mLaps.mLapStartFrame
                              ? (p.mFinished ? p.mLaps.mLastLap : 0)
                              : frame - p.mLaps.mLapStartFrame;
        // At the line the lap just finished stays up for a moment; in red when it did not count.
        Colour runningColour = ColourWhite;
        if (!p.mFinished && IsLapFrozen(p, frame))
        {
            running = p.mLaps.mLastLap != kNoTime ? p.mLaps.mLastLap : p.mLaps.mRawLastLap;
            if (p.mLaps.mLastLap == kNoTime)
                runningColour = Colour(255, 32, 32, 255);
        }
        char time[32], caption[48];
        FormatRaceTime(time, sizeof time, running, 2, running < 0 ? TimeFormatFlags::kNoTime : 0);
        HudUpper(caption, sizeof caption, Text(TextId::kLapTime));
        const float rowH = mMulti ? h : h / 2.0f;
        DrawHudText({p0.x + w * 0.05f, p0.y + rowH * 0.5f}, ts * 0.5f, caption, TextFlags::kMiddleLeft);
        DrawHudText({p1.x - w * 0.05f, p0.y + rowH * 0.5f}, ts * 0.8f, time, TextFlags::kMiddleRight, 1.0f,
                    runningColour);
        if (!mMulti)
        {
            // A new best lap blinks, caption and time together.
            sHudBlink& blink = Hud().blink;
            bool hidden = false;
            if (IsNewBestLapFlashing(p, frame))
            {
                ++blink.requests;
                hidden = blink.on;
            }
            if (!hidden)
            {
                FormatRaceTime(time, sizeof time, p.mLaps.mBestLap, 2,
                               p.mLaps.mBestLap < 0 ? TimeFormatFlags::kNoTime : 0);
                HudUpper(caption, sizeof caption, Text(TextId::kBestLap));
                DrawHudText({p0.x + w * 0.05f, p0.y + rowH * 1.5f}, ts * 0.5f, caption, TextFlags::kMiddleLeft);
                DrawHudText({p1.x - w * 0.05f, p0.y + rowH * 1.5f}, ts * 0.8f, time, TextFlags::kMiddleRight);
            }
        }
        // The split just passed, for a few seconds: green when as good as the best, red when slower.
        if (mSplitShown >= 0 && frame - mSplitFrame >= 0 && frame - mSplitFrame < gSplitShowTicks.Value())
        {
            const MenuPoint s0{p0.x, p1.y + 0.006f * k}, s1{p1.x, p1.y + 0.006f * k + 0.045f * k};
            MarkHudExtent(s0, s1);
            if (UIBatch::IsUntextured())
                DrawRoundBox(s0, s1, mSplitBest ? Colour(20, 140, 60, 170) : Colour(170, 30, 30, 170), 0);
            FormatTimeDifference(time, sizeof time, mSplitDiff, 2, TimeFormatFlags::kMinusAtZero);
            char label[48];
            HudUpper(label, sizeof label, Text(TextId::kSplit));
            char line[96];
            StrFormat(line, "%s %d", label, mSplitShown + 1);
            DrawHudText({s0.x + w * 0.05f, (s0.y + s1.y) / 2}, ts * 0.5f, line, TextFlags::kMiddleLeft);
            DrawHudText({s1.x - w * 0.05f, (s0.y + s1.y) / 2}, ts * 0.8f, time, TextFlags::kMiddleRight);
        }
    }

private:
    bool mMulti;
    int32_t mSplitShown = -1;
    int32_t mSplitFrame = 0;
    int32_t mSplitDiff = 0;
    bool mSplitBest = false;
};

// -- gaps to the riders ahead and behind -----------------------------------------------------------------

class cRiderDiff : public Overlay
{
public:
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        // Gaps are measured at timing points, so there are none until the rider has crossed the line.
        if (!view || !view->bike || !f.bikes || f.raceFrame <= 0 || view->bike->mProgress.mFinished ||
            view->bike->mProgress.mLap < 1)
            return;
        const std::vector<cRaceBike*>& order = f.bikes->CurrentRaceOrder();
        const auto it = std::find(order.begin(), order.end(), view->bike);
        if (it == order.end())
            return;
        const size_t place = size_t(it - order.begin());
        const cRaceBike* ahead = place > 0 ? order[place - 1] : nullptr;
        const cRaceBike* behind = place + 1 < order.size() ? order[place + 1] : nullptr;
        // A rider alone on the track, as in a time trial, has no gaps to show.
        if (!ahead && !behind)
            return;
        const float k = ViewScale(tl, br);
        const float ts = gTextSize.Value() * k;
        const float w = 0.25f * k, rowH = 0.04f * k;
        const float top = tl.y + 0.11f * k + 0.06f * k;
        const MenuPoint p0{br.x - w, top}, p1{br.x, top + rowH * 2};
        if (UIBatch::IsUntextured())
            DrawHudPanel(p0, p1);
        SetInfoBoxAnchor(true, p0.x, p1.x, p1.y + 0.006f * k);
        DrawRow(p0, w, rowH, 0, ts, ahead, ahead ? -GapToBike(ahead->mProgress, view->bike->mProgress) : 0,
                ahead ? LapsBehind(ahead->mProgress, view->bike->mProgress) : 0);
        DrawRow(p0, w, rowH, 1, ts, behind, behind ? GapToBike(view->bike->mProgress, behind->mProgress) : 0,
                behind ? LapsBehind(view->bike->mProgress, behind->mProgress) : 0);
    }

private:
    static void DrawRow(MenuPoint p0, float w, float rowH, int row, float ts, const cRaceBike* other, int32_t gap,
                        int32_t laps)
    {
        if (!other)
            return;
        const float y = p0.y + rowH * (row + 0.5f);
        char name[64];
        HudUpper(name, sizeof name, ShortName(other->GameData()));
        TextStyle style = TextStyle::Init(ts * 0.5f, ColourWhite);
        const float maxName = w * 0.55f;
        // A long name is cut to its box.
        while (name[0] && MeasureTextWidth(style, name) > maxName)
        {
            size_t n = std::strlen(name);
            do
                --n;
            while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80);
            name[n] = 0;
        }
        DrawHudText({p0.x + w * 0.05f, y}, ts * 0.5f, name, TextFlags::kMiddleLeft);
        char text[48];
        if (laps > 0)
            StrFormat(text, "%c%d L", row == 0 ? '-' : '+', laps);
        else
            FormatTimeDifference(text, sizeof text, gap, 2, row == 0 ? TimeFormatFlags::kMinusAtZero : 0);
        DrawHudText({p0.x + w * 0.95f, y}, ts * 0.7f, text, TextFlags::kMiddleRight);
    }
};

// -- start lights -----------------------------------------------------------------------------------------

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
    cStartLights(std::string gantry, bool street) : mGantryPath(std::move(gantry)), mStreet(street)
    {
        mUsesPlayerOpacity = false;
    }
    void RegisterTextures(cTextureRequestList& list) override
    {
        list.Add("root_archive|overlays/halo.tex", &mHalo);
        if (!mGantryPath.empty())
            list.Add(mGantryPath.c_str(), &mGantry);
        for (int i = 0; i < 8; ++i)
            list.Add(kLightFrame[mStreet ? 1 : 0][i], &mFrame[i]);
        list.Add("root_archive|overlays/light_off.tex", &mOff);
        list.Add("root_archive|overlays/light_red.tex", &mRed);
        list.Add("root_archive|overlays/light_green.tex", &mGreen);
        mWindow = sStartLightWindow{};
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
    const Texture* mGantry = nullptr;
    const Texture* mHalo = nullptr;
    const Texture* mFrame[8] = {};
    const Texture* mOff = nullptr;
    const Texture* mRed = nullptr;
    const Texture* mGreen = nullptr;
    sStartLightWindow mWindow;
    uint64_t mRandom = 925475;
};

class cDemoLapName : public Overlay
{
public:
    cDemoLapName() { mUsesPlayerOpacity = false; }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (!f.demoLap || !f.trackName || !*f.trackName)
            return;
        UIBatch& batch = UIBatch::Get();
        const float saved = batch.globalAlpha;
        batch.globalAlpha = 1.0f;
        const float cx = (tl.x + br.x) * 0.5f, w = gDemoNameWidth.Value();
        const MenuPoint a{cx - w * 0.5f, tl.y + gDemoNameY.Value()};
        const MenuPoint b{cx + w * 0.5f, a.y + gDemoNameHeight.Value()};
        DrawRect(a, b, Colour(0, 0, 0, 200));
        DrawTextInBox(a, b, TextStyle::Init(float(gDemoFontSize.Value()), ColourWhite), f.trackName,
                      TextFlags::kShrinkToFit | TextFlags::kMiddleCentre);
        MarkHudExtent(a, b);
        batch.globalAlpha = saved;
    }
};

} // namespace

bool IsLapFrozen(const sRaceProgress& p, int32_t frame)
{
    const int32_t running = frame - p.mLaps.mLapStartFrame - p.mLaps.mPenaltySteps;
    return p.mLap > 1 && running < int32_t(gLapFreezeSeconds.Value() * 60.0f) && !p.mLaps.mLapInvalid;
}

bool IsNewBestLapFlashing(const sRaceProgress& p, int32_t frame)
{
    return p.mLaps.mBestLap >= 0 && p.mLaps.mBestLap == p.mLaps.mLastLap &&
           frame - p.mLaps.mLapStartFrame < int32_t(gBestLapFlashSeconds.Value() * 60.0f) && !p.mLaps.mLapInvalid;
}

std::unique_ptr<Overlay> MakeLapTimes(bool multi)
{
    return std::make_unique<cLapTimes>(multi);
}
std::unique_ptr<Overlay> MakeRiderDiff()
{
    return std::make_unique<cRiderDiff>();
}
std::unique_ptr<Overlay> MakeStartLights(const std::string& gantry, bool street)
{
    return std::make_unique<cStartLights>(gantry, street);
}
std::unique_ptr<Overlay> MakeDemoLapName()
{
    return std::make_unique<cDemoLapName>();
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
