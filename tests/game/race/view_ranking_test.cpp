#include "game/race/race_name_labels.h"
#include "game/race/view_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

TEST(ViewRanking, TheFollowedBikeComesFirstAndOthersByDistanceOverZoomAndAngle)
{
    sViewCamera camera;
    camera.mZoom = 2.0f;
    camera.mFov = 1.2f;
    camera.mFollowed = 3;
    camera.mFollowsFirst = true;
    EXPECT_FLOAT_EQ(ViewPriority(camera, 3, Vector3(0, 0, 500)), 0.1f);
    EXPECT_FLOAT_EQ(ViewPriority(camera, 1, Vector3(0, 0, 20)), 10.0f);
    // Off the axis counts once the race runs: at the edge of the view it adds 2.
    camera.mRacing = true;
    const float edge = 0.6f;
    EXPECT_FLOAT_EQ(ViewPriority(camera, 1, Vector3(0, 0, 20)), 10.0f);
    EXPECT_NEAR(ViewPriority(camera, 1, Vector3(20 * std::sin(edge), 0, 20 * std::cos(edge))), 12.0f, 1e-3f);
    camera.mFollowsFirst = false; // a trackside camera ranks its bike like the others
    EXPECT_FLOAT_EQ(ViewPriority(camera, 3, Vector3(0, 0, 4)), 2.0f);
}

TEST(ViewRanking, SortedEntriesGetFractionalPlacesBetweenTheirSeenNeighbours)
{
    std::vector<sViewEntry> list = {{0, 30.0f}, {1, 10.0f}, {2, 20.0f, 0.0f, false}, {3, 10.0f}, {4, 40.0f}};
    SortViewList(list);
    const int32_t order[] = {1, 3, 2, 0, 4};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].mBike, order[i]) << i;
    EXPECT_FLOAT_EQ(list[0].mFractionalPlace, 0.0f + 10.0f / 10.0f); // from 0 towards the next, 10
    EXPECT_FLOAT_EQ(list[1].mFractionalPlace, 1.0f);                 // 10 after 10, towards 30
    EXPECT_FLOAT_EQ(list[2].mFractionalPlace, 0.0f);                 // not seen: no place
    EXPECT_FLOAT_EQ(list[3].mFractionalPlace, 2.0f + 20.0f / 30.0f); // from 10 towards 40
    EXPECT_NEAR(list[4].mFractionalPlace, 3.0f, 1e-6f);              // the last, towards 2^32
}

TEST(NameLabels, FadeInHoldAndFadeOutOverTheirLife)
{
    const struct
    {
        int32_t mTimer;
        float mAlpha;
    } cases[] = {{-1, 0.0f},  {0, 0.0f},   {8, 0.5f},           {16, 1.0f},
                 {284, 1.0f}, {292, 0.5f}, {299, 1.0f / 16.0f}, {300, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(NameLabelAlpha(c.mTimer), c.mAlpha) << c.mTimer;
}

TEST(NameLabels, AtMostTwoStartAFrameAndEachEndsAfterItsLife)
{
    // Five wanted riders near the camera, in priority order, and a sixth too far for a new label.
    std::vector<sLabelCandidate> seen = {{4, 10.0f, true}, {1, 12.0f, true}, {3, 20.0f, true},
                                         {0, 25.0f, true}, {2, 30.0f, true}, {5, 70.0f, true}};
    std::vector<int32_t> timers(8, -1);
    EXPECT_EQ(ChooseNameLabels(seen, timers), (std::vector<int>{4, 1}));
    EXPECT_EQ(ChooseNameLabels(seen, timers), (std::vector<int>{4, 1, 3, 0}));
    EXPECT_EQ(ChooseNameLabels(seen, timers), (std::vector<int>{4, 1, 3, 0, 2}));
    EXPECT_EQ(timers[5], -1) << "beyond the start priority no label begins";

    // A label already shown stays while its rider drifts back, as far as the most priority.
    timers[2] = 100;
    seen[4].mPriority = 85.0f;
    EXPECT_EQ(ChooseNameLabels(seen, timers).back(), 2);
    seen[4].mPriority = 95.0f;
    ChooseNameLabels(seen, timers);
    EXPECT_EQ(timers[2], -1);

    // Past its life a label no longer shows and does not begin again while its rider stays in view.
    timers[4] = kNameLabelSteps;
    const std::vector<int> shown = ChooseNameLabels(seen, timers);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 4), 0);
    EXPECT_EQ(timers[4], kNameLabelSteps);

    // A rider who crashes or whose name the player switched off loses the label at once.
    seen[1].mWanted = false;
    ChooseNameLabels(seen, timers);
    EXPECT_EQ(timers[1], -1);
}

} // namespace
