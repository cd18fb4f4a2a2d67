#include "overlays/time_overlays.h"

#include "core/format.h"
#include "core/language_table.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "overlays/info_boxes.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "race/track_sections.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{

FloatTweakVariable gMoveRate{0.01f, "overlays/time_remaining/movement_multiplier", 0.0f, 0.1f};
FloatTweakVariable gSizeRate{0.02f, "overlays/time_remaining/size_multiplier", 0.0f, 0.1f};
FloatTweakVariable gAlphaRate{0.01f, "overlays/time_remaining/alpha_multiplier", 0.0f, 0.1f};
FloatTweakVariable gStartSize{20.0f, "overlays/time_remaining/start_size", 10.0f, 50.0f};
FloatTweakVariable gMaxSize{100.0f, "overlays/time_remaining/max_size", 10.0f, 200.0f};
// The range reaches down to the default, so that saving and reading the settings keeps the picture.
FloatTweakVariable gStartAlpha{1.0f, "overlays/time_remaining/start_alpha", 1.0f, 50.0f};
FloatTweakVariable gMaxAlpha{0.0f, "overlays/time_remaining/max_alpha", -1.0f, 1.0f};
FloatTweakVariable gMaxTime{1.0f, "overlays/time_remaining/max_time", 0.0f, 5.0f}; ///< Seconds
FloatTweakVariable gStartX{0.2f, "overlays/time_remaining/start_x", 0.0f, 1.0f};
FloatTweakVariable gStartY{0.1f, "overlays/time_remaining/start_y", 0.0f, 1.0f};
FloatTweakVariable gTargetX{0.5f, "overlays/time_remaining/target_x", 0.0f, 1.0f};
FloatTweakVariable gTargetY{0.5f, "overlays/time_remaining/target_y", 0.0f, 1.0f};
BoolTweakVariable gForceStartPos{false, "overlays/time_remaining/force_start_pos"};
BoolTweakVariable gForceEndPos{false, "overlays/time_remaining/force_end_pos"};
BoolTweakVariable gForceOn{false, "overlays/time_remaining/force_on"};
BoolTweakVariable gForceStartAlpha{false, "overlays/time_remaining/force_start_apha"};
BoolTweakVariable gTestTrigger{false, "overlays/time_remaining/test_trigger"};
FloatTweakVariable gMultiWidth{0.1f, "overlays/time_remaining_multi/width", 0.0f, 1.0f};
FloatTweakVariable gBoxAlpha{0.7f, "overlays/box_alpha", 0.0f, 1.0f};

FloatTweakVariable gTagNameWidth{0.3f, "overlays/tag_times/max_name_width", 0.0f, 0.5f};
FloatTweakVariable gTagGap{0.01f, "overlays/tag_times/gap", 0.0f, 0.1f};
IntTweakVariable gTagFont{14, "overlays/tag_times/font_size", 5, 20};
IntTweakVariable gTagMpFont{10, "overlays/tag_times/mp_font_size", 5, 20};
FloatTweakVariable gTagVGap{0.0026f, "overlays/tag_times/vertical_gap", 0.0f, 1.0f};
FloatTweakVariable gTag2HLeft{0.375f, "overlays/tag_times/mp2_h_left_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag2HRight{0.625f, "overlays/tag_times/mp2_h_right_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag2HY{0.02f, "overlays/tag_times/mp2_offset_h_y", -0.7f, 0.7f};
FloatTweakVariable gTag2VLeft{0.8266f, "overlays/tag_times/mp2_v_left_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag2VRight{0.1719f, "overlays/tag_times/mp2_v_right_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag2VY{-0.532f, "overlays/tag_times/mp2_v_offset_y", -0.7f, 0.7f};
FloatTweakVariable gTag3Left{0.8f, "overlays/tag_times/mp3_left_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag3Right{0.2f, "overlays/tag_times/mp3_right_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag3Y{-0.0258f, "overlays/tag_times/mp3_offset_y", -0.5f, 0.5f};
FloatTweakVariable gTag4Left{0.1406f, "overlays/tag_times/mp4_left_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag4Right{0.8555f, "overlays/tag_times/mp4_right_percentage", 0.0f, 1.0f};
FloatTweakVariable gTag4Y{-0.0258f, "overlays/tag_times/mp4_offset_y", -0.5f, 0.5f};

constexpr Colour kYellow{255, 255, 0, 255};

const IHudChallengeTimer* gChallengeTimer = nullptr;
class cTimeRemainingOnly;
cTimeRemainingOnly* gTimeRemaining = nullptr;

const char* Text(int32_t id)
{
    const char* s = LanguageTable::GetString(id);
    return s ? s : "";
}

class cTimeRemainingOnly : public Overlay
{
public:
    cTimeRemainingOnly() { gTimeRemaining = this; }
    ~cTimeRemainingOnly() override
    {
        if (gTimeRemaining == this)
            gTimeRemaining = nullptr;
    }
    void RegisterTextures(cTextureRequestList&) override
    {
        WidenLeftCaptionColumn(Text(TextId::kTimeCaption));
        Reset();
    }
    void Reset() override { mAge = gMaxTime.Value(); }
    void Update(const sHudView*) override
    {
        mAge += 1.0f / 60.0f;
        if (gTestTrigger.Value())
        {
            gTestTrigger.Set(false);
            Penalty(1.0f);
        }
    }
    void Penalty(float seconds)
    {
        mValue = -int32_t(seconds);
        mPosition = {gStartX.Value(), gStartY.Value()};
        mSize = gStartSize.Value();
        mAlpha = gStartAlpha.Value();
        mAge = 0.0f;
    }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint) override
    {
        if (!gChallengeTimer)
            return;
        const char* caption = Text(TextId::kTimeCaption);
        char value[32];
        FormatTimeLeft(value, sizeof value, gChallengeTimer->TicksLeft());
        const char* values[1] = {value};
        const float widths[1] = {MeasureInfoBoxText("8:88")};
        const Colour colours[1] = {gChallengeTimer->TimeColour(Hud().frame.raceFrame)};
        // Below whatever the view's left column already holds.
        MenuPoint at{tl.x, std::max(tl.y, InfoBoxes().leftColumn.nextY)}, br;
        DrawInfoBoxes(&caption, values, widths, colours, 1, at, br, 0);
        // The flying number animates once per drawing pass, as every HUD animation does.
        mPosition.x += (gTargetX.Value() - mPosition.x) * gMoveRate.Value();
        mPosition.y += (gTargetY.Value() - mPosition.y) * gMoveRate.Value();
        mSize += (gMaxSize.Value() - mSize) * gSizeRate.Value();
        mAlpha += (gMaxAlpha.Value() - mAlpha) * gAlphaRate.Value();
        if (gForceStartPos.Value())
            mPosition = {gStartX.Value(), gStartY.Value()};
        if (gForceEndPos.Value())
            mPosition = {gTargetX.Value(), gTargetY.Value()};
        if (gForceOn.Value())
            mAge = gMaxTime.Value() * 0.5f;
        if (gForceStartAlpha.Value())
            mAlpha = gStartAlpha.Value();
        if (mAge > gMaxTime.Value())
            return;
        char number[16];
        StrFormat(number, "%d", mValue);
        const uint8_t a = uint8_t(std::clamp(mAlpha, 0.0f, 1.0f) * 255.0f);
        const TextStyle style = TextStyle::Init(mSize, Colour(255, 255, 255, a));
        DrawText(mPosition, style, number, TextFlags::kMiddleCentre);
        MenuPoint n0, n1;
        TextExtentAt(mPosition, MeasureTextWidth(style, number), style.LineHeight(), TextFlags::kMiddleCentre, n0, n1);
        MarkHudExtent(n0, n1);
    }

private:
    MenuPoint mPosition{0.0f, 0.0f};
    float mSize = 20.0f;
    float mAlpha = 0.0f;
    int32_t mValue = 0;
    float mAge = 1.0f; ///< Seconds since the last penalty
};

class cTimeRemainingMulti : public Overlay
{
public:
    void Draw(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (f.scoring != eHudScoring::Stunt || f.raceEndFrame < 0)
            return;
        char text[32];
        FormatTimeLeft(text, sizeof text, f.raceEndFrame - f.raceFrame);
        const TextStyle style = TextStyle::InitFrom(TextStyle::InitDefault(), kYellow);
        const float w = MeasureTextWidth(style, text) + 0.001f + 0.01f, h = style.LineHeight();
        // At the bottom of the view, clear of the speedometer in its corner.
        const MenuPoint c{(tl.x + br.x) * 0.5f, br.y - h};
        const MenuPoint b0{c.x - w * 0.5f, c.y - h * 0.5f}, b1{c.x + w * 0.5f, c.y + h * 0.5f};
        MarkHudExtent(b0, b1);
        if (UIBatch::IsUntextured())
            DrawRect(b0, b1, Colour(0, 0, 0, uint8_t(gBoxAlpha.Value() * 255.0f)));
        DrawText(c, style, text, TextFlags::kMiddleCentre);
    }
};

// The rider's name and time of one line, both fitted: a long name is shrunk to its column.
struct sTagLine
{
    const char* name = "";
    char time[32] = {};
};

class cTagTimes : public Overlay
{
public:
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (f.scoring != eHudScoring::Tag || !view || !view->bike || !f.sections || f.sections->Count() == 0 ||
            !f.bikes)
            return;
        const cRaceBike& bike = *view->bike;
        const cTrackSections& sections = *f.sections;
        int32_t h = bike.mSections.mCurrent;
        int32_t held = f.raceFrame - bike.mSections.mEnterFrame;
        // In the first second of a section the one just left stays up, with the time it was held.
        if (held < 60 && f.raceFrame > 60 && h >= 0)
        {
            h -= 1;
            const int32_t prev = h >= 0 ? h : sections.Count() - 1;
            held = prev < kMaxTrackSections ? bike.mSections.mLap.mSectionTime[prev] : 0;
        }
        if (h < 0 && bike.mSections.mCurrent < 0)
            return;
        const int32_t index = ((h % sections.Count()) + sections.Count()) % sections.Count();
        const sTagSection& section = sections.Section(index);
        const int32_t me = bike.mProgress.mGridIndex;
        const bool taken = section.mOwner == me;
        const float size = float(f.viewCount == 1 ? gTagFont.Value() : gTagMpFont.Value());
        TextStyle white = TextStyle::Init(size, ColourWhite);
        const float lineH = white.LineHeight();
        const cRaceBike* owner = nullptr;
        for (int i = 0; i < f.bikes->Count() && section.mOwner >= 0; ++i)
            if (f.bikes->Bike(i).mProgress.mGridIndex == section.mOwner)
                owner = &f.bikes->Bike(i);
        sTagLine own, top;
        own.name = ShortName(bike.GameData());
        FormatSeconds(own.time, sizeof own.time, std::max(0, held), 2);
        if (owner)
        {
            top.name = ShortName(owner->GameData());
            FormatSeconds(top.time, sizeof top.time, std::max(0, section.mBestTime), 2);
        }
        const float maxName = gTagNameWidth.Value();
        const float nameW = std::min(
            maxName, std::max(MeasureTextWidth(white, own.name), owner ? MeasureTextWidth(white, top.name) : 0.0f));
        const float timeW = std::max(MeasureTextWidth(white, own.time), owner ? MeasureTextWidth(white, top.time) : 0);
        const float g = nameW + gTagGap.Value() + timeW;
        MenuPoint at = Place(f, tl, br, g, lineH);
        // The lines stay inside the view, above the speedometer where they would run into it.
        const sHudShared& hud = Hud();
        float bottom = br.y - lineH;
        if (hud.speedoShown && at.x + g > hud.speedoTl.x)
            bottom = std::min(bottom, hud.speedoTl.y - lineH);
        const float highest = tl.y + (owner ? lineH + gTagVGap.Value() : 0.0f);
        at.y = std::clamp(at.y, highest, std::max(highest, bottom));
        at.x = std::clamp(at.x, tl.x, std::max(tl.x, br.x - g));
        if (owner)
        {
            DrawLine(at, top, white, nameW, maxName, ColourWhite);
            at.y -= lineH + gTagVGap.Value();
        }
        DrawLine(at, own, white, nameW, maxName, taken ? kYellow : ColourWhite);
    }

private:
    static MenuPoint Place(const sHudFrame& f, MenuPoint tl, MenuPoint br, float g, float lineH)
    {
        float p = 0.0f, dy = 0.0f;
        const bool left = br.x < 0.5f;
        switch (f.viewCount)
        {
        case 1:
            // Above the speedometer's corner is taken; the lines sit at the bottom-left, clear of the map.
            return {tl.x, br.y - lineH};
        case 2:
            p = f.sideBySide ? (left ? gTag2VLeft.Value() : gTag2VRight.Value())
                             : (left ? gTag2HLeft.Value() : gTag2HRight.Value());
            dy = f.sideBySide ? gTag2VY.Value() : gTag2HY.Value();
            break;
        case 3: p = left ? gTag3Left.Value() : gTag3Right.Value(), dy = gTag3Y.Value(); break;
        default: p = left ? gTag4Left.Value() : gTag4Right.Value(), dy = gTag4Y.Value(); break;
        }
        return {tl.x + (br.x - tl.x) * p - g * 0.5f, br.y - lineH + dy};
    }
    static void DrawLine(MenuPoint at, const sTagLine& line, const TextStyle& base, float nameW, float maxName,
                         Colour timeColour)
    {
        TextStyle name = base;
        name.FitWidth(line.name, maxName, true);
        MarkHudExtent(at,
                      {at.x + nameW + gTagGap.Value() + MeasureTextWidth(base, line.time), at.y + base.LineHeight()});
        DrawText({at.x, at.y + base.LineHeight()}, name, line.name, TextFlags::kBottomLeft | TextFlags::kShadow);
        DrawText({at.x + nameW + gTagGap.Value(), at.y + base.LineHeight()}, TextStyle::InitFrom(base, timeColour),
                 line.time, TextFlags::kBottomLeft | TextFlags::kShadow);
    }
};

} // namespace

const IHudChallengeTimer* HudChallengeTimer()
{
    return gChallengeTimer;
}

void SetHudChallengeTimer(const IHudChallengeTimer* timer)
{
    gChallengeTimer = timer;
}

void ShowChallengeTimePenalty(float seconds)
{
    if (gTimeRemaining && seconds > 0.0f)
        gTimeRemaining->Penalty(seconds);
}

float HudBoxAlpha()
{
    return std::clamp(gBoxAlpha.Value(), 0.0f, 1.0f);
}

void FormatTimeLeft(char* out, size_t outSize, int32_t ticks)
{
    // Whole seconds, rounded up: one tick left still reads one second, none reads 0:00.
    const int32_t seconds = ticks > 0 ? int32_t((int64_t(ticks) + 59) / 60) : 0;
    FormatRaceTime(out, outSize, seconds * 60, 0, 0);
}

std::unique_ptr<Overlay> MakeTimeRemainingOnly()
{
    return std::make_unique<cTimeRemainingOnly>();
}
std::unique_ptr<Overlay> MakeTimeRemainingMulti()
{
    return std::make_unique<cTimeRemainingMulti>();
}
std::unique_ptr<Overlay> MakeTagTimes()
{
    return std::make_unique<cTagTimes>();
}
