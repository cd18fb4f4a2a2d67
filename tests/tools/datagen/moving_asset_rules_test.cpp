// The moving assets of the shipped tracks: their paths keep clear of every barrier, the service road goes
// round the lap, the mowing loop lies inside it, and the file the builder writes reads back through the
// game's reader with the assets the race expects.

#include "datagen_run.h"
#include "shipped_track.h"

#include "race/moving_assets/moving_assets.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_error.h"
#include "tracks/moving_asset_models.h"
#include "tracks/moving_asset_rules.h"
#include "tracks/track_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

/// The builder's file of a track, read by the game from a scratch "track_archive" mount.
struct sReadBack
{
    bool mOk = false;
    std::string mError;
};
sReadBack ReadBack(const std::string& folder, const std::vector<uint8_t>& bytes, bool raceSession,
                   cMovingAssetsManager& assets)
{
    const fs::path root = fs::temp_directory_path() / ("korvan_movers_" + std::to_string(::getpid()));
    fs::create_directories(root / folder);
    std::ofstream(root / folder / (folder + ".movers"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The mount lives as long as the process and takes the place of any earlier one of its name: the
    // other tests of this program keep their own mounts (the model readers' among them) whatever order
    // they run in.
    static WinFileFactory mount("track_archive", 4096);
    mount.SetFolder(root.string() + "/");
    VesRegisterFactory(&mount);
    sReadBack result;
    result.mOk = assets.Load(folder, raceSession, nullptr, result.mError);
    fs::remove_all(root);
    return result;
}

// Samples every metre of a path against the barriers of the whole lap.
float LeastClearance(const cTrackGeometry& track, const cAnimatedNodeSpline& path)
{
    float least = 1e9f;
    for (double d = 0.0; d < path.Length(); d += 1.0)
    {
        const Vector3 p = path.PositionAt(d);
        least = std::min(least, BarrierClearance(track, p.x, p.z));
    }
    return least;
}

TEST(MovingAssets, CircuitsOfEveryThemeHaveTrucksOnTheServiceRoadAndATractorInTheInfield)
{
    for (const char* folder : {"ashford", "brenmoor", "caldera", "dunmere", "elvaston"})
    {
        SCOPED_TRACE(folder);
        const sTrackBuild track = ShippedTrack(folder);
        const cTrackGeometry& g = track.mGeometry;
        cMovingAssetsManager assets;
        const sReadBack read = ReadBack(folder, WriteMovingAssetFile(track), true, assets);
        ASSERT_TRUE(read.mOk) << read.mError;
        ASSERT_EQ(assets.Count(), 3u);
        EXPECT_EQ(assets.ActiveCount(), 3u);

        const cAnimatedNodeSpline* road = assets.Nodes().FindSpline("service_road");
        const cAnimatedNodeSpline* mowing = assets.Nodes().FindSpline("mowing");
        ASSERT_TRUE(road && mowing);
        // Round the whole lap, behind the barriers and never back over them.
        EXPECT_GT(road->Length(), 0.8 * g.Length());
        EXPECT_GE(LeastClearance(g, *road), kPathClearance - 0.3f);
        EXPECT_GE(LeastClearance(g, *mowing), 25.0f);
        // The tractor's loop is inside the lap: the nearest road lies on its inside's side.
        const Vector3 field = mowing->PositionAt(0.0);
        float lateral = 0.0f;
        g.NearestNode(field.x, field.z, &lateral);
        EXPECT_EQ(lateral > 0.0f, g.Description().mClockwise);
        // Both stand on the ground.
        for (const cAnimatedNodeSpline* path : {road, mowing})
            for (double d = 0.0; d < path->Length(); d += 25.0)
            {
                const Vector3 p = path->PositionAt(d);
                EXPECT_NEAR(p.y, g.TerrainHeight(p.x, p.z), 0.3f) << d;
            }

        // The models and sounds the race asks for; the second truck is left out of a practice.
        const sMovingAsset& first = assets.Assets()[size_t(assets.Instance(0).AssetIndex())];
        const sMovingAsset& tractor = assets.Assets()[size_t(assets.Instance(2).AssetIndex())];
        EXPECT_EQ(first.mModel, "recovery_truck");
        EXPECT_EQ(first.mSound, "RecoveryTruck");
        EXPECT_EQ(tractor.mModel, "tractor");
        EXPECT_EQ(tractor.mSound, "Tractor");
        cMovingAssetsManager practice;
        ASSERT_TRUE(ReadBack(folder, WriteMovingAssetFile(track), false, practice).mOk);
        EXPECT_EQ(practice.ActiveCount(), 2u);
        EXPECT_FALSE(practice.Instance(1).Active());
    }
}

TEST(MovingAssets, StreetCoursesHaveNone)
{
    const sTrackBuild track = ShippedTrack("s_alder");
    cMovingAssetsManager assets;
    const sReadBack read = ReadBack("s_alder", WriteMovingAssetFile(track), true, assets);
    ASSERT_TRUE(read.mOk) << read.mError;
    EXPECT_EQ(assets.Count(), 0u);
}

TEST(MovingAssets, TheModelsAreMadeForEveryKind)
{
    for (const sMoverModel& model : MoverModels())
    {
        EXPECT_GT(WriteMoverModel(model.mName).size(), 1000u) << model.mName;
        EXPECT_FALSE(WriteMoverTextures(model.mName).empty());
        EXPECT_FALSE(WriteMoverMaterials(model.mName).empty());
    }
}

} // namespace
