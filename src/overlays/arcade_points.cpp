#include "overlays/arcade_points.h"

#include "core/format.h"
#include "core/language_table.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "overlays/hud_overlays.h"
#include "overlays/hud_sounds.h"
#include "overlays/info_boxes.h"
#include "race/race_bike.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace
{

FloatTweakVariable gBoxSizeX{0.2f, "overlays/arcadepoints/box_size_x", 0.0f, 1.0f};
FloatTweakVariable gBoxSizeY{0.024f, "overlays/arcadepoints/box_size_y", 0.0f, 1.0f};
FloatTweakVariable gMBoxSizeX{0.1977f, "overlays/arcadepoints/mbox_size_x", 0.0f, 1.0f};
FloatTweakVariable gMBoxSizeY{0.024f, "overlays/arcadepoints/mbox_size_y", 0.0f, 1.0f};
FloatTweakVariable gMultiSplitY{0.005f, "overlays/arcadepoints/muti_split_y", 0.0f, 1.0f};
FloatTweakVariable gHorizSplitY{0.0307f, "overlays/arcadepoints/2horiz_split_y", 0.0f, 1.0f};
FloatTweakVariable gInter{0.05f, "arcade/display/inter", 0.0f, 1.0f};
IntTweakVariable gSpecialTime{120, "arcade/display/special_time"};
FloatTweakVariable gTextGap{0.006f, "arcade/display/text_gap", 0.0f, 0.01f};

const char* const* gStuntNames = nullptr;

enum class eEntry : int32_t
{
    Free,
    Running,
    Closed,
    Banking,
    Flying,
};

struct sPointEntry
{
    eEntry state = eEntry::Free;
    int32_t timer = 0;
    int32_t startFrame = 0;
    int32_t holdFrame = 0;
    int32_t type = 0;
    int32_t order = 0;
    int32_t points = 0;
    Colour colour{255, 255, 255, 0};
    Colour target{255, 255, 255, 0};
    float scale = -1.0f, targetScale = -1.0f; ///< Text sizes; -1 for none
    float position = -1.0f, targetPosition = -1.0f;
};

uint8_t BlendByte(uint8_t a, uint8_t b, float t)
{
    return uint8_t(std::clamp(float(a) + (float(b) - float(a)) * t, 0.0f, 255.0f));
}

float Towards(float value, float target, float t)
{
    if (target < 0.0f)
        return value;
    if (value < 0.0f)
        return target;
    return value + (target - value) * t;
}

class cArcadePoints;
std::array<cArcadePoints*, kMaxHudViews> gViews{};

class cArcadePoints : public Overlay, public IArcadePoints
{
public:
    explicit cArcadePoints(int view)
    {
        if (view >= 0 && view < kMaxHudViews)
            gViews[size_t(view)] = this;
    }
    ~cArcadePoints() override
    {
        for (auto*& v : gViews)
            if (v == this)
                v = nullptr;
    }
    void Reset() override
    {
        mEntries = {};
        mBike = nullptr, mShown = 0, mReal = 0, mOrder = 0, mLastCue = kNoCue;
    }
    void Update(const sHudView* view) override
    {
        const sHudFrame& f = Hud().frame;
        if (f.scoring != eHudScoring::Stunt || !view)
            return;
        mFrame = f.raceFrame;
        if (view->bike != mBike)
            mBike = view->bike, mShown = 0, mReal = 0;
        const int32_t step = ArcadeCountStep(std::abs(mReal - mShown));
        if (mShown < mReal)
            mShown = std::min(mReal, mShown + step);
        else if (mShown > mReal)
            mShown = std::max(0, mShown - 20 * step);
        bool flying = false;
        const float t = gInter.Value();
        for (sPointEntry& e : mEntries)
        {
            if (e.state == eEntry::Free)
                continue;
            e.colour = {BlendByte(e.colour.r, e.target.r, t), BlendByte(e.colour.g, e.target.g, t),
                        BlendByte(e.colour.b, e.target.b, t), BlendByte(e.colour.a, e.target.a, t)};
            e.scale = Towards(e.scale, e.targetScale, t);
            e.position = Towards(e.position, e.targetPosition, t);
            const bool faded = e.colour.a <= 2 && e.target.a == 0;
            if ((e.state == eEntry::Flying || e.state == eEntry::Closed) && faded)
                e = sPointEntry{};
            flying |= e.state == eEntry::Flying;
            if (e.timer > 0 && --e.timer == 0 && e.type == kSpecialStunt && e.state == eEntry::Running)
            {
                e.state = eEntry::Banking, e.scale = InfoBoxFontSize(), e.startFrame = mFrame,
                e.holdFrame = mFrame + 30;
                mReal = 0;
            }
        }
        if (!flying)
            for (sPointEntry& e : mEntries)
                if (e.state == eEntry::Banking && (e.type != kSpecialStunt || mFrame >= e.holdFrame))
                {
                    e.state = eEntry::Flying, e.target = {255, 255, 255, 0};
                    if (e.type == kSpecialStunt)
                        mReal = 0;
                    else
                        mReal += e.points;
                }
        Sort();
    }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        if (f.scoring != eHudScoring::Stunt || !view)
            return;
        const float size = f.viewCount < 2 ? 14.0f : 12.0f;
        char total[32];
        StrFormat(total, "%d", mShown);
        const TextStyle style = TextStyle::Init(size, ColourWhite);
        const float lineH = style.LineHeight();
        MenuPoint anchor{br.x, tl.y};
        uint32_t flags = TextFlags::kBottomRight;
        if (f.viewCount == 1)
        {
            // Below whatever the right column already holds.
            const char* caption = LanguageTable::GetString(TextId::kModeScore);
            const char* values[1] = {total};
            const float widths[1] = {MeasureInfoBoxText(total)};
            MenuPoint at{br.x, std::max(tl.y, InfoBoxes().rightColumn.nextY)}, end;
            DrawInfoBoxes(&caption, values, widths, nullptr, 1, at, end, InfoBoxFlags::kRightColumn);
            anchor = {br.x, end.y};
        }
        else
        {
            // The total goes below the view's lap counter, at its edge of the view; the lower of two views has
            // its counter near its bottom, so the total goes above it there.
            const int32_t v = int32_t(view - f.views);
            const float counterY = InfoBoxes().leftColumn.nextY;
            const bool right = SplitCounterOnRight(f, v);
            anchor = {right ? br.x : tl.x + gMBoxSizeX.Value(),
                      SplitCounterFromBelow(f, v) ? counterY - gMultiSplitY.Value() - gMBoxSizeY.Value()
                                                  : counterY + gMultiSplitY.Value()};
            flags = right ? TextFlags::kBottomRight : TextFlags::kBottomLeft;
            const MenuPoint b1{anchor.x - gTextGap.Value(), anchor.y + gMBoxSizeY.Value()};
            const float x0 =
                right ? b1.x - MeasureTextWidth(style, total) : b1.x - (gMBoxSizeX.Value() - gTextGap.Value());
            MarkHudExtent({x0, anchor.y}, {x0 + MeasureTextWidth(style, total), b1.y});
            DrawTextInBox({b1.x - (gMBoxSizeX.Value() - gTextGap.Value()), anchor.y}, b1, style, total,
                          flags | TextFlags::kShadow);
        }
        if (!gStuntNames)
            return;
        const float start = anchor.y + gBoxSizeY.Value() - lineH;
        for (const sPointEntry& e : mEntries)
        {
            if (e.state == eEntry::Free || e.type < 0 || e.type >= kStuntTypes || !gStuntNames[e.type])
                continue;
            char text[96];
            if (f.viewCount <= 2)
                StrFormat(text, "%s: %d", gStuntNames[e.type], e.points);
            else
                StrFormat(text, "%d", e.points);
            const TextStyle es = TextStyle::Init(e.scale > 0.0f ? e.scale : size, e.colour);
            const float y = start + std::max(0.0f, e.position) * lineH;
            if (e.type == kSpecialStunt && e.state == eEntry::Running)
                DrawTextInBox(tl, br, es, gStuntNames[e.type], TextFlags::kMiddleCentre | TextFlags::kShadow);
            else
                DrawTextInBox({tl.x, y}, {br.x - gTextGap.Value(), y + lineH}, es, text, flags | TextFlags::kShadow);
        }
    }

    void AddStuntPoints(int32_t type, int32_t points) override
    {
        if (points == 0)
            return;
        sPointEntry* e = Find(type, eEntry::Running);
        if (!e && (e = Free()) != nullptr)
        {
            *e = sPointEntry{};
            e->state = eEntry::Running, e->type = type, e->order = ++mOrder;
            e->target = {255, 255, 255, 255};
            e->targetScale = 3.0f * InfoBoxFontSize();
            if (type == kSpecialStunt)
                e->scale = InfoBoxFontSize(), e->timer = gSpecialTime.Value();
        }
        if (e)
            e->points += points;
        Sort();
        if (type != 1)
            Cue(Audio::eFrontEndSound::PointsTick);
    }
    void CloseStunt(int32_t type) override
    {
        if (sPointEntry* e = Find(type, eEntry::Running))
            e->state = eEntry::Closed, e->scale = 20.0f, e->target = {255, 255, 255, 0},
            e->targetScale = 3.0f * InfoBoxFontSize();
        Cue(Audio::eFrontEndSound::PointsDrop);
    }
    void BankStunt(int32_t type) override
    {
        if (type == kSpecialStunt)
            return;
        if (sPointEntry* e = Find(type, eEntry::Running))
            e->state = eEntry::Banking;
        Cue(Audio::eFrontEndSound::PointsBank);
    }
    int32_t ShownTotal() const override { return mShown; }
    int32_t RealTotal() const override { return mReal; }

private:
    // Stunts score in bursts: a cue closer than kCueSpacing steps to the last one is dropped.
    void Cue(Audio::eFrontEndSound cue)
    {
        const sHudFrame& f = Hud().frame;
        if (f.quietPoints || (mLastCue != kNoCue && f.raceFrame - mLastCue < kCueSpacing))
            return;
        mLastCue = f.raceFrame;
        PlayHudSound(cue);
    }

    sPointEntry* Find(int32_t type, eEntry state)
    {
        for (sPointEntry& e : mEntries)
            if (e.state == state && e.type == type)
                return &e;
        return nullptr;
    }
    sPointEntry* Free()
    {
        for (sPointEntry& e : mEntries)
            if (e.state == eEntry::Free)
                return &e;
        return nullptr;
    }
    // Running entries take places 1, 2, 3 ... by type and age; closed ones twice their place; the special
    // stunt none.
    void Sort()
    {
        std::array<sPointEntry*, kEntries> order{};
        int n = 0;
        for (sPointEntry& e : mEntries)
            if (e.state != eEntry::Free)
                order[size_t(n++)] = &e;
        std::stable_sort(order.begin(), order.begin() + n, [](const sPointEntry* a, const sPointEntry* b) {
            return a->type != b->type ? a->type < b->type : a->order < b->order;
        });
        int place = 1;
        for (int i = 0; i < n; ++i)
        {
            sPointEntry& e = *order[size_t(i)];
            if (e.type == kSpecialStunt)
                continue;
            e.targetPosition = float(e.state == eEntry::Closed ? 2 * place : place);
            ++place;
        }
    }

    static constexpr int kEntries = 30;
    std::array<sPointEntry, kEntries> mEntries{};
    const cRaceBike* mBike = nullptr;
    int32_t mShown = 0;
    int32_t mReal = 0;
    int32_t mOrder = 0;
    int32_t mFrame = 0;
    static constexpr int32_t kNoCue = INT32_MIN;
    static constexpr int32_t kCueSpacing = 4; ///< Race steps
    int32_t mLastCue = kNoCue;                ///< The step of the last cue played
};

} // namespace

void SetStuntNames(const char* const names[kStuntTypes])
{
    gStuntNames = names;
}

int32_t ArcadeCountStep(int32_t difference)
{
    if (difference <= 10)
        return 1;
    if (difference <= 100)
        return 11;
    if (difference <= 1000)
        return 14;
    if (difference <= 10000)
        return 201;
    return 301;
}

IArcadePoints* HudArcadePoints(int view)
{
    return view >= 0 && view < kMaxHudViews ? gViews[size_t(view)] : nullptr;
}

std::unique_ptr<Overlay> MakeArcadePoints(int view)
{
    return std::make_unique<cArcadePoints>(view);
}
