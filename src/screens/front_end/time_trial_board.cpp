#include "screens/front_end/time_trial_board.h"

#include "data/player_profile.h"
#include "data/settings_block.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "tweak/tweak.h"

#include "core/language_table.h"
#include "core/utf8.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

struct sBoardLayout
{
    IntTweakVariable mScores{9, "frontend/options_screen/scoreboards/num_scores", 1, kBestTimesPerTrack};
    IntTweakVariable mHold{180, "frontend/options_screen/scoreboards/unlockable_hold", 0, 6000};
    FloatTweakVariable mSpeed{0.02f, "frontend/options_screen/scoreboards/unlockable_speed", 0.0f, 1.0f};
    // The panel, measured from the right safe edge (x) and from the top of the screen (y).
    FloatTweakVariable mLeft{0.3f, "newfrontend/GameMode/03: Track TL X", 0.0f, 1.0f};
    FloatTweakVariable mTop{0.2016f, "newfrontend/GameMode/04: Track TL Y", 0.0f, 0.75f};
    FloatTweakVariable mRight{0.0f, "newfrontend/GameMode/05: Track BR X", 0.0f, 1.0f};
    FloatTweakVariable mBottom{0.63f, "newfrontend/GameMode/06: Track BR Y", 0.0f, 0.75f};
    FloatTweakVariable mTickerHeight{0.07f, "newfrontend/MiniScoreboard/01: Menu Entry Spacing", 0.0f, 0.3f};
    FloatTweakVariable mMargin{0.015f, "frontend/options_screen/scoreboards/left_margin", 0.0f, 0.1f};
    FloatTweakVariable mTopMargin{0.012f, "frontend/options_screen/scoreboards/top_margin", 0.0f, 0.1f};
};
sBoardLayout gBoard;

uint8_t Alpha(float alpha)
{
    return uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}

} // namespace

void cTimeTrialBoard::Update(int32_t port, int32_t track, int32_t flips)
{
    if (track != mTrack || port != mPort)
    {
        mHold = 0;
        mScroll = 0.0f;
    }
    mPort = port;
    mTrack = track;
    mFlips = flips;
    mCount = track >= 0 ? BuildOpenGoalList(mGoals.data(), int(mGoals.size()), GetPlayerProfile(port), track,
                                            eGameMode::TimeTrial)
                        : 0;
    if (mCount == 0)
    {
        mSelection = 0;
        return;
    }
    mSelection = ((mSelection % mCount) + mCount) % mCount;
    if (mCount == 1)
        return;
    // Each goal is held, then the next slides in; a speed of 0 holds the current goal for good.
    if (mHold < gBoard.mHold.Value())
    {
        ++mHold;
        return;
    }
    mScroll += gBoard.mSpeed.Value();
    if (mScroll >= 1.0f)
    {
        mScroll = 0.0f;
        mHold = 0;
        mSelection = (mSelection + 1) % mCount;
    }
}

void cTimeTrialBoard::Step(int32_t direction)
{
    if (mCount == 0)
        return;
    mSelection = ((mSelection + direction) % mCount + mCount) % mCount;
    mHold = 0;
    mScroll = 0.0f;
}

int32_t cTimeTrialBoard::BuildLines(std::array<sLine, kBestTimesPerTrack>& lines) const
{
    if (mTrack < 0 || mTrack >= kBestTimeTracks)
        return 0;
    const char* player = GetPlayerProfile(mPort).mName;
    const sBestTimeEntry* table = GetGameSettingsBlock().mBestTimes[mTrack];
    const int32_t wanted = gBoard.mScores.Value();
    const auto isPlayer = [player](const sBestTimeEntry& entry) {
        return player[0] && Utf8CompareNoCaseN(entry.mHolder, player, int32_t(sizeof entry.mHolder)) == 0;
    };
    int32_t count = 0;
    bool listed = false;
    int32_t i = 0;
    for (; i < kBestTimesPerTrack && count < wanted; ++i)
    {
        if (!table[i].mHolder[0])
            continue;
        const bool mine = !listed && isPlayer(table[i]);
        listed = listed || mine;
        lines[size_t(count++)] = {table[i].mHolder, table[i].mTime, mine};
    }
    if (count == 0 || listed || !player[0])
        return count;
    // A player below the listed places still sees their own line: their time, or their name with none.
    sLine mine{player, 0, true};
    for (; i < kBestTimesPerTrack; ++i)
        if (table[i].mHolder[0] && isPlayer(table[i]))
        {
            mine.mTime = table[i].mTime;
            break;
        }
    lines[size_t(count < wanted ? count++ : count - 1)] = mine;
    return count;
}

int32_t cTimeTrialBoard::PlayerTime() const
{
    std::array<sLine, kBestTimesPerTrack> lines;
    const int32_t count = BuildLines(lines);
    for (int32_t n = 0; n < count; ++n)
        if (lines[size_t(n)].mPlayer)
            return lines[size_t(n)].mTime;
    return -1;
}

void cTimeTrialBoard::Draw(float alpha) const
{
    const MenuPoint topLeft{SafeAreaRight(true) - gBoard.mLeft.Value(), gBoard.mTop.Value()};
    const MenuPoint bottomRight{SafeAreaRight(true) - gBoard.mRight.Value(), gBoard.mBottom.Value()};
    DrawWhitePanel(topLeft, bottomRight, alpha);
    if (mTrack < 0)
        return;
    const float tickerTop = bottomRight.y - gBoard.mTickerHeight.Value();
    DrawTimes(topLeft, {bottomRight.x, tickerTop}, alpha);
    DrawTicker({topLeft.x, tickerTop}, bottomRight, alpha);
}

void cTimeTrialBoard::DrawTimes(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    const float margin = gBoard.mMargin.Value();
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{30, 30, 30, Alpha(alpha)});
    const TextStyle own = TextStyle::Init(SmallFontSize(), Colour{170, 30, 20, Alpha(alpha)});
    const MenuPoint inner{topLeft.x + margin, topLeft.y + gBoard.mTopMargin.Value()};
    const MenuPoint innerEnd{bottomRight.x - margin, bottomRight.y};
    if (mFlips & 2)
    {
        DrawTextInBox(inner, innerEnd, style, LanguageTable::GetString(TextId::kReversedKeepsNoRecords),
                      TextFlags::kWrap | TextFlags::kTopCentre);
        return;
    }
    std::array<sLine, kBestTimesPerTrack> lines;
    const int32_t count = BuildLines(lines);
    if (count == 0)
    {
        DrawTextInBox(inner, innerEnd, style, LanguageTable::GetString(TextId::kNoTimesYet), TextFlags::kTopCentre);
        return;
    }
    const float height = style.LineHeight() * 1.15f;
    float y = inner.y;
    for (int32_t n = 0; n < count && y + height <= innerEnd.y; ++n, y += height)
    {
        const sLine& line = lines[size_t(n)];
        const TextStyle& s = line.mPlayer ? own : style;
        char number[12];
        std::snprintf(number, sizeof number, "%d", n + 1);
        char time[32];
        FormatRaceTime(time, sizeof time, line.mTime, 2, line.mTime < 1 ? TimeFormatFlags::kNoTime : 0);
        const float numberWidth = 0.035f;
        DrawTextInBox({inner.x, y}, {inner.x + numberWidth, y + height}, s, number, TextFlags::kMiddleLeft);
        DrawTextInBox({inner.x + numberWidth, y}, {innerEnd.x - 0.12f, y + height}, s, line.mName,
                      TextFlags::kMiddleLeft);
        DrawTextInBox({innerEnd.x - 0.12f, y}, {innerEnd.x, y + height}, s, time, TextFlags::kMiddleRight);
    }
}

void cTimeTrialBoard::DrawTicker(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    if (mCount == 0)
        return;
    const float margin = gBoard.mMargin.Value();
    const TextStyle style = TextStyle::Init(SmallFontSize() * 0.85f, Colour{60, 60, 60, Alpha(alpha)});
    DrawRect({topLeft.x + margin, topLeft.y}, {bottomRight.x - margin, topLeft.y + 0.002f},
             Colour{150, 150, 150, Alpha(alpha)});
    // The held goal moves up and out as the next one comes in from below.
    const float height = bottomRight.y - topLeft.y;
    const MenuPoint from{topLeft.x + margin, topLeft.y};
    const MenuPoint to{bottomRight.x - margin, bottomRight.y};
    for (int32_t k = 0; k < 2; ++k)
    {
        const int32_t goal = (mSelection + k) % mCount;
        const float offset = (float(k) - mScroll) * height;
        if (std::fabs(offset) >= height)
            continue;
        char text[kGoalTextSize];
        mGoals[size_t(goal)]->Text(text);
        const float fade = 1.0f - std::fabs(offset) / height;
        const TextStyle faded = TextStyle::InitFrom(style, Colour{60, 60, 60, Alpha(alpha * fade)});
        DrawTextInBoxClipped({from.x, from.y + offset}, {to.x, to.y + offset}, faded, text, from, to,
                             TextFlags::kWrap | TextFlags::kMiddleLeft);
    }
}
