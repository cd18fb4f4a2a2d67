// Lap and position, lap and split times, gaps and the demo lap's name.

#include "core/format.h"
#include "core/language_table.h"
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
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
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
        // A ghost replays a lap and is nobody's rival: the gaps are to the nearest riders around it.
        const auto rival = [](const cRaceBike* bike) { return bike->Type() != eBikeType::Ghost; };
        const auto before = std::find_if(std::make_reverse_iterator(it), order.rend(), rival);
        const auto after = std::find_if(std::next(it), order.end(), rival);
        const cRaceBike* ahead = before != order.rend() ? *before : nullptr;
        const cRaceBike* behind = after != order.end() ? *after : nullptr;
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
std::unique_ptr<Overlay> MakeDemoLapName()
{
    return std::make_unique<cDemoLapName>();
}
