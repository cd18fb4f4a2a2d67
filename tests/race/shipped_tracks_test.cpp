// Every track the data builder makes, read through the game's own archive mount: the race's files load
// forward, reversed and in rain, the grid stands on the ground inside the track, and the put-back
// points lie on the ground too; a bike that crashed or was lost off the road anywhere goes back on the
// tarmac, clear of its edges and facing the race's way.
#include "data/game_tables.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/reposition.h"
#include "storage/files/archive/ark_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

class ShippedTracks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        if (!std::filesystem::exists(data / "tracks"))
            GTEST_SKIP() << "no game data built in " << data;
        VesClearFactories();
        mData.SetFolder(data.string() + "/");
        mScripts.SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        for (VesFactory* factory : {static_cast<VesFactory*>(&mData), static_cast<VesFactory*>(&mTracks),
                                    static_cast<VesFactory*>(&mScripts)})
            ASSERT_TRUE(VesRegisterFactory(factory));
        Scripting::SetScriptLookupHook([](const char* name) {
            const std::string path = std::string("scripts|") + name + ".lua";
            return std::make_unique<Scripting::LuaScript>(path.c_str());
        });
        ASSERT_TRUE(LoadTracks());
        if (!VesProbe("track_archive|ashford/ashford.start"))
            GTEST_SKIP() << "the game data was built without the tracks' start points";
        mPrevious =
            VesSetErrorCallback([](VesError, const char*, const char* path) { ADD_FAILURE() << "reported: " << path; });
        ResetPhysicsWorld();
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
        VesClearFactories();
        ResetPhysicsWorld();
    }

    WinFileFactory mData{"data", 65536};
    ArkFactory mTracks{"track_archive", "data|tracks\\"};
    WinFileFactory mScripts{"scripts", 4096};
    VesErrorCallback mPrevious = nullptr;
};

TEST_F(ShippedTracks, EveryTrackLoadsWithItsGridOnTheGroundInsideTheTrack)
{
    ASSERT_EQ(GameTables().mTracks.size(), 35u);
    int rainFolders = 0;
    for (const auto& record : GameTables().mTracks)
    {
        const bool circuit = record->mTrackType == GameType::Kv;
        for (int variant = 0; variant < 3; ++variant)
        {
            SCOPED_TRACE(std::string(record->mFileName.Text()) + " variant " + std::to_string(variant));
            sTrackLoadRequest request;
            request.mFileName = record->mFileName.Text();
            request.mCircuit = circuit;
            request.mReversed = variant == 1;
            request.mRainy = variant == 2;
            request.mRegisterCollision = false;
            cLoadedTrack track;
            ASSERT_TRUE(LoadTrackFiles(request, track));
            if (variant == 2 && track.Folder() != request.mFileName)
                ++rainFolders;
            const TrackSpline& spline = track.Spline();
            EXPECT_GT(spline.Length(), 1000.0f);
            EXPECT_GT(track.Sections().Count(), 1);
            EXPECT_EQ(track.RaceRules(3).mSplitCount, 3);
            ASSERT_GE(track.Grid().size(), circuit ? 20u : 16u);
            for (const sStartPoint& slot : track.Grid())
            {
                const int node = spline.NearestPoint(slot.mPosition);
                const sSplinePoint& at = spline.Point(node);
                const float lateral = spline.Lateral(node, slot.mPosition);
                EXPECT_GT(lateral, at.mLeftExtent);
                EXPECT_LT(lateral, at.mRightExtent);
                EXPECT_NEAR(track.FindGroundHeight(slot.mPosition).y, slot.mPosition.y, 0.05f);
                // Facing the race's way round the lap.
                EXPECT_GT(Vector3Dot(slot.mForward, at.mForward) * static_cast<float>(track.Direction()), 0.9f);
            }
            // Every tenth node, a bike put back stands on the ground there.
            for (int node = 0; node < spline.Count(); node += 10)
            {
                const sRepositionPoint point = RepositionPointAt(spline, node, 1.0f);
                const Vector3 ground = track.FindGroundHeight(point.mPosition);
                EXPECT_NE(ground.y, point.mPosition.y) << "no ground at node " << node;
                EXPECT_LT(std::fabs(ground.y - spline.Point(node).mPosition.y), 2.0f) << node;
            }
        }
    }
    EXPECT_EQ(rainFolders, 4); // four circuits have wet folders
}

TEST_F(ShippedTracks, ABikeOffTheRoadAnywhereGoesBackOnTheTarmacFacingTheRaceWay)
{
    constexpr int kPoints = 1000;
    for (const auto& record : GameTables().mTracks)
        for (const bool reversed : {false, true})
        {
            SCOPED_TRACE(std::string(record->mFileName.Text()) + (reversed ? " reversed" : ""));
            sTrackLoadRequest request;
            request.mFileName = record->mFileName.Text();
            request.mCircuit = record->mTrackType == GameType::Kv;
            request.mReversed = reversed;
            request.mRegisterCollision = false;
            cLoadedTrack track;
            ASSERT_TRUE(LoadTrackFiles(request, track));
            const TrackSpline& spline = track.Spline();
            int failures = 0;
            for (int i = 0; i < kPoints && failures < 5; ++i)
            {
                // Spread round the lap, on either side: on the run-off, in the wall, far beyond it (lost),
                // and under the ground.
                const int node = static_cast<int>(static_cast<int64_t>(i) * spline.Count() / kPoints);
                const sSplinePoint& at = spline.Point(node);
                const float side = i % 2 == 0 ? 1.0f : -1.0f;
                const float extent = side > 0.0f ? at.mRightExtent : -at.mLeftExtent;
                const float beyond[] = {-0.5f * extent, 0.0f, 0.5f, 35.0f};
                Vector3 crash = at.mPosition + at.mSide * (side * (extent + beyond[(i / 2) % 4]));
                if (i % 16 == 15)
                    crash.y -= 25.0f;
                const int from = spline.NearestPoint(crash);
                const sRepositionPoint point =
                    FindRepositionPoint(track, from, spline.Lateral(from, crash), track.Direction(), {});
                const Vector3 ground = track.FindGroundHeight(point.mPosition, true);
                const sSplinePoint& there = spline.Point(spline.NearestPoint(ground));
                bool onRoad = true;
                for (const float across : {0.0f, -1.49f, 1.49f})
                    onRoad &= IsRoadSurface(track.GroundSurfaceAt(ground + there.mSide * across, 1.0f));
                // The bike faces the node's forward times the direction, as does the race there.
                const float facing = Vector3Dot(point.mForward, there.mForward);
                if (!onRoad || std::fabs(ground.y - point.mPosition.y) > 1.0f || facing < 0.95f)
                {
                    ++failures;
                    ADD_FAILURE() << "from node " << node << " lateral " << spline.Lateral(node, crash) << ": on road "
                                  << onRoad << ", drop " << point.mPosition.y - ground.y << ", facing " << facing
                                  << " span " << RoadSpanAt(track, point.mNode).mLeft << " "
                                  << RoadSpanAt(track, point.mNode).mRight << " at "
                                  << spline.Lateral(point.mNode, point.mPosition) << " surface "
                                  << track.GroundSurfaceAt(ground, 1.0f) << " "
                                  << track.GroundSurfaceAt(ground - there.mSide * 1.49f, 1.0f) << " "
                                  << track.GroundSurfaceAt(ground + there.mSide * 1.49f, 1.0f);
                }
            }
        }
}

TEST_F(ShippedTracks, ABikePutBackKeepsClearOfTheBikesStandingThere)
{
    sTrackLoadRequest request;
    request.mFileName = "ashford";
    request.mRegisterCollision = false;
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrackFiles(request, track));
    const int node = 40;
    const sRepositionPoint alone = FindRepositionPoint(track, node, 30.0f, 1, {});
    // Bikes on the place it would take, then across the whole road there.
    std::vector<Vector3> others = {alone.mPosition};
    const sRepositionPoint beside = FindRepositionPoint(track, node, 30.0f, 1, others);
    EXPECT_EQ(beside.mNode, node);
    EXPECT_GE(std::hypot(beside.mPosition.x - alone.mPosition.x, beside.mPosition.z - alone.mPosition.z),
              kBikeClearance);
    const sSplinePoint& at = track.Spline().Point(node);
    for (float across = -8.0f; across <= 8.0f; across += 1.0f)
        others.push_back(at.mPosition + at.mSide * across);
    const sRepositionPoint ahead = FindRepositionPoint(track, node, 30.0f, 1, others);
    EXPECT_GT(ahead.mNode, node);
    for (const Vector3& other : others)
        EXPECT_GE(std::hypot(other.x - ahead.mPosition.x, other.z - ahead.mPosition.z), kBikeClearance);
    EXPECT_TRUE(IsRoadSurface(track.GroundSurfaceAt(track.FindGroundHeight(ahead.mPosition, true), 1.0f)));
}

} // namespace
