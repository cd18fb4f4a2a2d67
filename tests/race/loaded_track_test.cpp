#include "race/loaded_track.h"

#include "physics/bike/bike_motion_effects.h"
#include "physics/coll_triangle.h"
#include "physics/track_tree.h"
#include "physics/world.h"
#include "track_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

class LoadedTrack : public OvalTrack
{
protected:
    static sTrackLoadRequest Request(bool reversed = false) { return OvalRequest(reversed); }
};

TEST_F(LoadedTrack, LoadsEveryFileRegistersTheMeshAndGivesItsRules)
{
    WriteOval();
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(Request(), track));
    EXPECT_TRUE(gReports.empty());
    EXPECT_EQ(track.Folder(), "oval");
    EXPECT_EQ(track.Spline().Count(), 400);
    ASSERT_NE(track.Collision(), nullptr);
    const auto statics = PhysList(ePhysList::Static);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(static_cast<const cCollSkin*>(statics[0]->mSkin), track.Collision());

    // The grid was written 3 m up: the load has dropped every slot onto the ground.
    ASSERT_EQ(track.Grid().size(), 4u);
    for (const sStartPoint& slot : track.Grid())
        EXPECT_NEAR(slot.mPosition.y, 0.0f, 1e-4f);
    EXPECT_NEAR(track.PitStart().mPosition.y, 0.0f, 1e-4f);
    EXPECT_EQ(track.TrackStartPoint(), track.Grid()[0].mPosition);
    EXPECT_NEAR(track.Bounds().SizeX(), 300.0f, 0.1f);

    const sRaceRules rules = track.RaceRules(3);
    EXPECT_EQ(rules.mLapTarget, 3);
    EXPECT_NEAR(rules.mTrackLength, 628.3f, 0.5f);
    ASSERT_EQ(rules.mSplitCount, 3);
    EXPECT_NEAR(rules.mSplit[0], 16384, 2); // a quarter of the lap after the line
    EXPECT_NEAR(rules.mSplit[2], 49152, 2);

    // The surface feedback is marked point by point and becomes the bikes' while the track is current.
    ASSERT_NE(track.SurfaceFeedback(), nullptr);
    EXPECT_EQ(track.SurfaceFeedback()->mMaxSet.size(), 400u);
    SetCurrentTrack(&track);
    EXPECT_EQ(TrackSurfaceFeedback(), track.SurfaceFeedback());
    SetCurrentTrack(nullptr);
    EXPECT_EQ(TrackSurfaceFeedback(), nullptr);
}

TEST_F(LoadedTrack, ReversedRidesTheSplineBackwardsFromTheSameLine)
{
    WriteOval();
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(Request(true), track));
    EXPECT_EQ(track.Direction(), -1);
    // The reversed grid, pole first, stands behind the line in the other direction.
    ASSERT_EQ(track.Grid().size(), 4u);
    EXPECT_GT(track.Grid()[0].mPosition.z, 0.0f);
    EXPECT_LT(track.Grid()[0].mForward.z, 0.0f);
    EXPECT_EQ(track.PitStart().mForward.z, -1.0f);

    // A quarter lap in node order is three quarters from the line when riding backwards.
    EXPECT_EQ(track.FromLine(16384), 49152);
    EXPECT_EQ(track.FromLine(0), 0);
    const sRaceRules rules = track.RaceRules(3);
    ASSERT_EQ(rules.mSplitCount, 3);
    // The split met first is the file's last one, a quarter lap after the line.
    EXPECT_NEAR(rules.mSplit[0], 16384, 2);
    EXPECT_NEAR(rules.mSplit[2], 49152, 2);
}

TEST_F(LoadedTrack, AMissingOrDamagedFileIsReportedByItsPathAndLeavesNoTrack)
{
    struct sCase
    {
        const char* mFile;
        std::vector<uint8_t> mBytes; ///< Empty: the file is removed
    };
    std::vector<uint8_t> shortStart(20, 0);
    std::vector<uint8_t> badStart = StartFile({{{0, 0, 0}, {0, 0, 0}}}, {}, {{{}, {0, 0, 1}}, {{}, {0, 0, 1}}});
    std::vector<uint8_t> tooManySlots;
    PutU32(tooManySlots, 21);
    std::vector<uint8_t> badCollision = CollisionFile(FlatGround(0.0f, 150.0f));
    badCollision[12] = 0xFF; // a triangle count beyond the file
    const sCase cases[] = {
        {"oval.spline_turns", {}},        {"oval.start", {}},           {"oval.start", shortStart},
        {"oval.start", badStart},         {"oval.start", tooManySlots}, {"oval.collision", {}},
        {"oval.collision", badCollision},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        WriteOval();
        if (c.mBytes.empty())
            std::remove((mRoot / "oval" / c.mFile).c_str());
        else
            Write(c.mFile, c.mBytes);
        gReports.clear();
        cLoadedTrack track;
        EXPECT_FALSE(LoadTrackFiles(Request(), track));
        ASSERT_FALSE(gReports.empty());
        EXPECT_EQ(gReports.back().mPath, std::string("track_archive|oval/") + c.mFile);
        EXPECT_EQ(track.Spline().Count(), 0);
        EXPECT_EQ(track.Collision(), nullptr);
        EXPECT_TRUE(track.Grid().empty());
        EXPECT_TRUE(PhysList(ePhysList::Static).empty());
    }
}

TEST_F(LoadedTrack, AChallengeStartFileTakesThePlaceOfTheTracksOwn)
{
    WriteOval();
    const std::pair<Vector3, Vector3> pit[2] = {{{}, {0, 0, 1}}, {{}, {0, 0, 1}}};
    Write("start.clg", StartFile({{{5.0f, 0.0f, 7.0f}, {1.0f, 0.0f, 0.0f}}}, {}, pit), "lesson");
    sTrackLoadRequest request = Request();
    request.mStartPointFile = "track_archive|lesson/start.clg";
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(request, track));
    ASSERT_EQ(track.Grid().size(), 1u);
    EXPECT_EQ(track.Grid()[0].mPosition, Vector3(5.0f, 0.0f, 7.0f));
}

TEST_F(LoadedTrack, RainUsesACircuitsWetFolderWhereItExists)
{
    WriteOval();
    EXPECT_EQ(TrackFolderName("oval", true, true), "oval");
    WriteOval("oval_rainy");
    EXPECT_EQ(TrackFolderName("oval", true, true), "oval_rainy");
    EXPECT_EQ(TrackFolderName("oval", true, false), "oval");
    EXPECT_EQ(TrackFolderName("oval", false, true), "oval"); // street courses are always dry
    sTrackLoadRequest request = Request();
    request.mRainy = true;
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(request, track));
    EXPECT_EQ(track.Folder(), "oval_rainy");
    EXPECT_TRUE(track.Rainy());
    EXPECT_TRUE(gReports.empty());
}

TEST_F(LoadedTrack, GroundQueriesMeetTheMesh)
{
    // A ramp rising 1 m in 10 along x over the square, and the oval's spline at height 4.
    std::vector<sCollTriangle> ramp(2);
    ASSERT_TRUE(MakeCollTriangle({-150, -15, -150}, {-150, -15, 150}, {150, 15, 150}, 0, ramp[0]));
    ASSERT_TRUE(MakeCollTriangle({-150, -15, -150}, {150, 15, 150}, {150, 15, -150}, 0, ramp[1]));
    WriteOval();
    Write("oval.spline", CircleSpline(400, 4.0f));
    Write("oval.collision", CollisionFile(ramp));
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(Request(), track));

    const Vector3 ground = track.FindGroundHeight({20.0f, 50.0f, 3.0f});
    EXPECT_FLOAT_EQ(ground.x, 20.0f);
    EXPECT_NEAR(ground.y, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ground.z, 3.0f);
    // Along the diagonal edge between the two triangles the retries still find the ground.
    EXPECT_NEAR(track.FindGroundHeight({10.0f, 0.0f, 10.0f}).y, 1.0f, 1e-2f);
    // Off the mesh: unchanged, or the nearest spline node's height when forced.
    const Vector3 outside(400.0f, 7.0f, 0.0f);
    EXPECT_EQ(track.FindGroundHeight(outside), outside);
    EXPECT_FLOAT_EQ(track.FindGroundHeight(outside, true).y, 4.0f);

    Matrix43 m;
    ASSERT_TRUE(track.SnapToGroundAligned({0.0f, 5.0f, -30.0f}, {0.0f, 0.0f, 1.0f}, m));
    EXPECT_NEAR(m.Translation().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3Dot(m.Row(1), ramp[0].mPlane.mNormal), 1.0f, 1e-4f); // up along the ramp's normal
    EXPECT_NEAR(Vector3Dot(m.Row(1), m.Row(2)), 0.0f, 1e-5f);
    EXPECT_GT(m.Row(2).z, 0.99f);
    EXPECT_FALSE(track.SnapToGroundAligned({0.0f, 40.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, m));
}

} // namespace
