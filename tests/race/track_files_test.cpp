#include "race/track_files.h"
#include "track_test_files.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

TEST_F(TrackFiles, SplineReadsEveryFieldOfItsPoints)
{
    Write("oval.spline", CircleSpline(20));
    TrackSpline spline;
    ASSERT_TRUE(LoadTrackSplineFile("oval", spline));
    ASSERT_EQ(spline.Count(), 20);
    const sSplinePoint& p = spline.Point(5);
    EXPECT_NEAR(p.mPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.mPosition.z, 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.mLapFraction, 0.25f);
    EXPECT_NEAR(p.mForward.x, -1.0f, 1e-5f);
    EXPECT_EQ(p.mLeftExtent, -6.0f);
    EXPECT_EQ(p.mRightExtent, 6.0f);
    EXPECT_EQ(p.mRacingLine, 0.25f);
    EXPECT_EQ(p.mTurnId, -1);
    EXPECT_EQ(spline.Point(2).mTurnId, 0);
    EXPECT_EQ(p.Frame().Translation(), p.mPosition);
    // Segments of a 20-gon of radius 100 are 31.3 m: longer than 10 m, so they count as gaps.
    EXPECT_EQ(spline.SegmentLength(0), 0.0f);
    EXPECT_TRUE(gReports.empty());
}

TEST_F(TrackFiles, DamagedOrMissingSplinesAreReportedWithTheirPath)
{
    TrackSpline spline;
    EXPECT_FALSE(LoadTrackSplineFile("oval", spline)); // missing
    std::vector<uint8_t> cut = CircleSpline(3);
    cut.pop_back();
    Write("oval.spline", cut);
    EXPECT_FALSE(LoadTrackSplineFile("oval", spline));
    Write("oval.spline", {});
    EXPECT_FALSE(LoadTrackSplineFile("oval", spline));
    EXPECT_EQ(spline.Count(), 0);
    ASSERT_EQ(gReports.size(), 3u);
    for (const sReport& report : gReports)
        EXPECT_EQ(report.mPath, "track_archive|oval/oval.spline");
    EXPECT_EQ(gReports[0].mCode, VesError::FILE_NOT_FOUND);
}

TEST_F(TrackFiles, TurnsAreCheckedAgainstTheSpline)
{
    Write("oval.spline", CircleSpline(20));
    TrackSpline spline;
    ASSERT_TRUE(LoadTrackSplineFile("oval", spline));
    std::vector<uint8_t> turns;
    PutU32(turns, 1);
    for (uint32_t v : {2u, 4u, 6u, 18u})
        PutU32(turns, v);
    Write("oval.spline_turns", turns);
    ASSERT_TRUE(LoadTrackTurnsFile("oval", spline));
    ASSERT_EQ(spline.Turns().size(), 1u);
    EXPECT_EQ(spline.Turns()[0].mApex, 4);

    turns[4] = 20; // a start point beyond the spline
    Write("oval.spline_turns", turns);
    EXPECT_FALSE(LoadTrackTurnsFile("oval", spline));
    Write("oval.spline_turns", Splits({}, 1000000)); // a count far beyond the bytes
    EXPECT_FALSE(LoadTrackTurnsFile("oval", spline));
    EXPECT_TRUE(spline.Turns().empty());
    EXPECT_EQ(gReports.size(), 2u);
}

TEST_F(TrackFiles, SplitsAreSegmentsFromTheStartLine)
{
    Write("oval.spline", CircleSpline(20));
    TrackSpline spline;
    ASSERT_TRUE(LoadTrackSplineFile("oval", spline));
    spline.SetStartSegment(10);
    sSplitTable table;

    // An index equal to the point count selects point 0; a point before the start line wraps round.
    Write("oval.spline_splits", Splits({12, 20, 3}));
    ASSERT_TRUE(LoadTrackSplitsFile("oval", spline, table));
    ASSERT_EQ(table.mCount, 3);
    EXPECT_EQ(table.mEntry[0], 2);
    EXPECT_EQ(table.mEntry[1], static_cast<uint16_t>(65526));
    EXPECT_EQ(table.mEntry[2], 65529);

    Write("oval.spline_splits", Splits({}));
    ASSERT_TRUE(LoadTrackSplitsFile("oval", spline, table));
    EXPECT_EQ(table.mCount, 0);
    EXPECT_EQ(table.mEntry[2], 65529); // entries are left as they were
    EXPECT_TRUE(gReports.empty());
}

TEST_F(TrackFiles, DamagedSplitFilesAreRefused)
{
    Write("oval.spline", CircleSpline(20));
    TrackSpline spline;
    ASSERT_TRUE(LoadTrackSplineFile("oval", spline));
    TrackSpline empty;
    sSplitTable table;
    struct sCase
    {
        std::vector<uint8_t> mBytes;
        const TrackSpline* mSpline;
    };
    const sCase cases[] = {
        {Splits({1, 2, 3, 4, 5}), &spline}, // more than four split points
        {Splits({1, 2}, 3), &spline},       // shorter than its count
        {Splits({1, -4}), &spline},         // a negative index
        {Splits({1}), &empty},              // no spline to take the points from
        {Splits({}, -1000), &spline},       // a negative count
    };
    for (const sCase& c : cases)
    {
        Write("oval.spline_splits", c.mBytes);
        SCOPED_TRACE(&c - cases);
        table.mCount = 2;
        EXPECT_FALSE(LoadTrackSplitsFile("oval", *c.mSpline, table));
        EXPECT_EQ(table.mCount, 0);
    }
    ASSERT_EQ(gReports.size(), std::size(cases));
    EXPECT_EQ(gReports[0].mPath, "track_archive|oval/oval.spline_splits");
}

} // namespace
