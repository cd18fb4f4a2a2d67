// The telemetry screen's list of laps and its key's cycle.
#include "screens/race_end/race_info_screens.h"
#include "test_texts.h"

#include "screens/framework/screen_stack.h"

#include "core/language_table.h"
#include "gen/text_ids.h"
#include "race/track_sections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

sTelemetryLap Lap(int32_t time)
{
    sTelemetryLap lap;
    lap.mLapTime = time;
    return lap;
}

TEST(TelemetryScreen, LapsReadTheirTimesOrIncompleteAndTheBestIsMarked)
{
    RegisterTexts({{TextId::kTelemetryLap, "Lap"},
                   {TextId::kIncomplete, "incomplete"},
                   {TextId::kTelemetryBest, "Best"},
                   {TextId::kInvalid, "Invalid"}});
    sSectionProgress progress;
    progress.mLaps = {Lap(3600), Lap(-1), Lap(3500)};
    TelemetryScreen screen;
    screen.BuildLapList(progress, 4);
    ASSERT_EQ(screen.LapItems().size(), 4u);
    const char* expected[] = {"Lap 1 (1:00.00) ", "Lap 2 (incomplete) Invalid", "Lap 3 (0:58.33) Best",
                              "Lap 4 (incomplete) "};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(screen.LapText(i), expected[i]) << i;

    screen.BuildLapList(progress, 3);
    EXPECT_EQ(screen.LapItems().size(), 3u) << "a finished rider has no lap in progress";

    progress.mLaps.assign(40, Lap(4000));
    screen.BuildLapList(progress, 41);
    EXPECT_EQ(screen.LapItems().size(), size_t(TelemetryScreen::kMaxLaps)) << "the list holds 29 laps at most";
}

TEST(TelemetryScreen, EachKeyEntryShowsAloneThenFadesIntoTheNext)
{
    InitScreenStack();
    TelemetryScreen screen;
    sTelemetryData data;
    std::vector<int32_t> changes; // input calls at which the key moved on
    for (int32_t call = 1; call <= 4 * 182; ++call)
    {
        const int32_t before = data.mKeyIndex;
        const bool shownBefore = data.mKeyShown;
        screen.HandleInput(data, 0);
        if (data.mKeyIndex != before || data.mKeyShown != shownBefore)
            changes.push_back(call);
    }
    // 161 calls alone, 21 fading: four entries take 4 x 182 calls and end where they began.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], 161);
    EXPECT_EQ(changes[1], 182);
    EXPECT_EQ(data.mKeyIndex, 0);
    EXPECT_TRUE(data.mKeyShown);
    EXPECT_EQ(screen.HandleInput(data, MenuButton::kBack), ScreenResult::kBack);
}

} // namespace
