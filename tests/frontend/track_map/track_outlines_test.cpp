// Reading and thinning the menus' track outlines from hand-made spline files.

#include "outline_files.h"

#include "frontend/track_map/track_outlines.h"

#include "data/game_tables.h"

#include <limits>

namespace
{
class TrackOutlines : public OutlineFolder
{
};

TEST_F(TrackOutlines, StraightsKeepAPointEveryFifteenthOfTheTrackAndCornersAtOnce)
{
    // 160 m sides, a node a metre: spacing 10.7 m keeps every 11th node, 15 a side, and each corner turns 90
    // degrees.
    const std::string path = Write("square", SplineBytes(SquareLap(160.0f, 1.0f, 500.0f, -40.0f)));
    cLoadedOutline loaded;
    ASSERT_TRUE(loaded.LoadOptimised(path.c_str(), kOutlineCosThreshold));
    const TrackOutline& o = loaded.Outline();
    EXPECT_EQ(o.count, 60);
    // Centred on the middle of its ranges, the first point is the corner (-80, -80).
    EXPECT_NEAR(o.points[0].x, -80.0f, 1e-3f);
    EXPECT_NEAR(o.points[0].y, -80.0f, 1e-3f);
    EXPECT_NEAR(o.points[15].x, 80.0f, 1e-3f) << "the next corner is kept at once";
    EXPECT_NEAR(o.centreX, 500.0f, 1e-3f);
    EXPECT_NEAR(o.centreZ, -40.0f, 1e-3f);
    // The normal is the direction (+x) turned a quarter to the left: (-dz, dx) = (0, 1).
    EXPECT_NEAR(o.normals[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(o.normals[0].y, 1.0f, 1e-6f);
    // A flat track: scale and aspect come from the two plan extents, not the height range.
    EXPECT_NEAR(o.scale, 1.0f / 160.0f, 1e-6f);
    EXPECT_NEAR(o.aspect, 1.0f, 1e-5f);
    ASSERT_NE(o.heights, nullptr);
    EXPECT_EQ(o.heights[0], 0.0f);
}

TEST_F(TrackOutlines, EveryNthKeepsOneRecordInStepPlusOne)
{
    const std::string path = Write("every", SplineBytes(SquareLap(100.0f, 1.0f)));
    cLoadedOutline loaded;
    ASSERT_TRUE(loaded.LoadEveryNth(path.c_str(), 3));
    EXPECT_EQ(loaded.Outline().count, 100);
    EXPECT_NEAR(loaded.Outline().points[1].x - loaded.Outline().points[0].x, 4.0f, 1e-3f);
}

TEST_F(TrackOutlines, DamagedFilesGiveNoOutline)
{
    std::vector<uint8_t> good = SplineBytes(SquareLap(40.0f, 10.0f));
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    std::vector<sSplineNode> nan = SquareLap(40.0f, 10.0f);
    nan[3].z = std::numeric_limits<float>::quiet_NaN();
    std::vector<sSplineNode> infinite = SquareLap(40.0f, 10.0f);
    infinite[0].dx = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* key;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"cut", cut}, {"nan", SplineBytes(nan)}, {"infinite", SplineBytes(infinite)}};
    for (const auto& c : cases)
    {
        cLoadedOutline loaded;
        EXPECT_FALSE(loaded.LoadOptimised(Write(c.key, c.bytes).c_str(), kOutlineCosThreshold)) << c.key;
        EXPECT_EQ(loaded.Outline().count, 0) << c.key;
    }
    cLoadedOutline missing;
    EXPECT_FALSE(missing.LoadOptimised("root_archive|frontend/nowhere.spline", kOutlineCosThreshold));
}

TEST_F(TrackOutlines, TableLoadsEveryTrackByKeyOnceAndLeavesMissingOnesEmpty)
{
    Write("ashford", SplineBytes(SquareLap(200.0f, 2.0f)));
    Write("s_quayside", SplineBytes(SquareLap(80.0f, 2.0f)));
    Write(TrackKey(kWideLapTrack), SplineBytes(WideLap()));
    LoadTrackOutlines();
    const TrackOutline* first = GetTrackOutline(0);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->count, 0);
    EXPECT_NE(GetTrackOutline(34), nullptr);
    EXPECT_EQ(GetTrackOutline(1), nullptr);
    EXPECT_EQ(GetTrackOutline(35), nullptr);
    EXPECT_EQ(GetTrackOutline(-1), nullptr);
    // A second load neither reloads nor moves what screens point at.
    Write("brenmoor", SplineBytes(SquareLap(80.0f, 2.0f)));
    LoadTrackOutlines();
    EXPECT_EQ(GetTrackOutline(0), first);
    EXPECT_EQ(GetOrLoadTrackOutline(1), nullptr);
}
} // namespace
