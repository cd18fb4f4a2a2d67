#include "race/drawn/drawn_track.h"

#include "../../render/model/model_test_support.h"
#include "../../render/texture/texture_file_writer.h"
#include "../track_test_files.h"
#include "platform/gfx/null/null_device.h"
#include "race/loaded_track.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/texture/texture.h"

#include <algorithm>

namespace
{

/// A renderable of the big model: its flags and the buckets of its items.
struct sPiece
{
    uint32_t mFlags;
    std::vector<const char*> mBuckets;
};

Model::sModelFileRecord TrackModel(const std::vector<sPiece>& pieces)
{
    Model::sModelFileRecord model = ModelTest::SmallModel();
    model.mRenderables.clear();
    for (const sPiece& piece : pieces)
    {
        Model::sModelRenderableRecord r;
        r.mFlags = piece.mFlags;
        r.mVertexCount = 4;
        r.mIndexCount = 4;
        r.mBox.Set(-1, 1, -1, 1, 0, 1);
        r.mRadius = 1.5f;
        for (const char* bucket : piece.mBuckets)
            r.mItems.push_back(ModelTest::Item(bucket, -1, 1));
        model.mRenderables.push_back(r);
    }
    return model;
}

class DrawnTrack : public TrackFiles
{
protected:
    void SetUp() override
    {
        TrackFiles::SetUp();
        for (const char* name : {"main", "reflection_track", "reflection_other"})
            mDirectory.Register(std::make_unique<Scene::cSceneManagerBasic>(name));
        mDirectory.Register(std::make_unique<Scene::cSceneManagerShadowCaster>("shadowcaster"));
        WriteOval();
        sTrackLoadRequest request;
        request.mFileName = "oval";
        request.mRegisterCollision = false;
        ASSERT_TRUE(LoadTrackFiles(request, mTrack));
    }
    int32_t Objects(const char* list) const
    {
        return static_cast<Scene::cSceneManagerBasic*>(mDirectory.Find(list))->Objects().Count();
    }

    ModelTest::cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
    Scene::cSceneManagerDirectory mDirectory;
    cLoadedTrack mTrack;
};

TEST_F(DrawnTrack, EveryRenderItemOfTheBigModelBecomesASceneObjectOfItsLists)
{
    Write("oval.caff", Model::WriteModelFile(TrackModel({
                           {0x02 | 0x10, {"opaque", "track"}}, // shadow caster, seen in the track's reflection
                           {0x40, {"alpha"}},                  // vegetation, see-through
                           {0x20, {"opaque"}},                 // seen in other reflections
                       })));
    Write("oval_sky.caff", Model::WriteModelFile(TrackModel({{0x02 | 0x20, {"sky"}}})));
    {
        cDrawnTrack drawn;
        std::string error;
        ASSERT_TRUE(drawn.Load(mTrack, error)) << error;
        ASSERT_NE(drawn.Track(), nullptr);
        EXPECT_EQ(drawn.Track()->ModelFile()->RenderableCount(), 3u);
        ASSERT_NE(drawn.Sky(), nullptr);
        // Four items in the main list; only the alpha bucket's item is drawn after the others.
        EXPECT_EQ(drawn.ObjectCount(eTrackSceneList::Main), 4u);
        EXPECT_EQ(drawn.DeferredCount(), 1u);
        EXPECT_EQ(drawn.ObjectCount(eTrackSceneList::ShadowCaster), 2u);
        EXPECT_EQ(drawn.ObjectCount(eTrackSceneList::ReflectionTrack), 2u);
        EXPECT_EQ(drawn.ObjectCount(eTrackSceneList::ReflectionOther), 1u);
        // The sky, a whole model instance, casts shadows and is seen in other reflections.
        EXPECT_EQ(drawn.Sky()->Lists(), (std::vector<std::string>{"main", "shadowcaster", "reflection_other"}));
        EXPECT_EQ(Objects("main"), 5);
        EXPECT_EQ(Objects("shadowcaster"), 3);
        EXPECT_EQ(Objects("reflection_track"), 2);
        EXPECT_EQ(Objects("reflection_other"), 2);
        size_t filterable = 0;
        for (const char* bucket : {"opaque", "track", "alpha", "opaque"})
            filterable += (mWorld.Bucket(bucket)->mPassMask & 0x02) != 0 ? 1 : 0;
        EXPECT_EQ(drawn.FilterableCount(), filterable);

        drawn.PlaceSky(Vector3(5.0f, 6.0f, 7.0f));
        EXPECT_EQ(drawn.Sky()->Instance().WorldMatrix().Translation(), Vector3(5.0f, 6.0f, 7.0f));
    }
    // Gone with the track: the managers hold nothing of it.
    for (const char* list : {"main", "shadowcaster", "reflection_track", "reflection_other"})
        EXPECT_EQ(Objects(list), 0) << list;
}

// The big model paints both directions' grids; a race draws only its own.
TEST_F(DrawnTrack, ARaceLeavesOutTheOtherDirectionsGrid)
{
    constexpr uint32_t kForwardOnly = 0x1000, kReversedOnly = 0x2000;
    Write("oval.caff", Model::WriteModelFile(TrackModel({
                           {0, {"track"}},
                           {kForwardOnly, {"track"}},
                           {kReversedOnly, {"track"}},
                           {kReversedOnly | 0x02, {"track"}},
                       })));
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        cLoadedTrack track;
        sTrackLoadRequest request;
        request.mFileName = "oval";
        request.mRegisterCollision = false;
        request.mReversed = reversed;
        ASSERT_TRUE(LoadTrackFiles(request, track));
        cDrawnTrack drawn;
        std::string error;
        ASSERT_TRUE(drawn.Load(track, error)) << error;
        // The objects by their renderable's place in the model.
        std::vector<int32_t> shown;
        const auto* main = static_cast<Scene::cSceneManagerBasic*>(mDirectory.Find("main"));
        for (const Scene::cSceneObject* object = main->Objects().Front(); object; object = object->Next())
            shown.push_back(object->GetSection(false));
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, reversed ? (std::vector<int32_t>{0, 2, 3}) : (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(drawn.ObjectCount(eTrackSceneList::ShadowCaster), reversed ? 1u : 0u);
    }
}

TEST_F(DrawnTrack, RainPicksTheWetModelsAndAMissingModelIsNamed)
{
    EXPECT_EQ(TrackModelName("oval", "", true), "track_archive|oval/oval");
    Write("oval_rainy.caff", Model::WriteModelFile(TrackModel({{0, {"opaque"}}})));
    EXPECT_EQ(TrackModelName("oval", "", true), "track_archive|oval/oval_rainy");
    EXPECT_EQ(TrackModelName("oval", "", false), "track_archive|oval/oval");
    EXPECT_EQ(TrackModelName("oval_rainy", "_sky", true), "track_archive|oval_rainy/oval_rainy_sky");

    cDrawnTrack drawn;
    std::string error;
    EXPECT_FALSE(drawn.Load(mTrack, error)); // dry, and the dry model is missing
    EXPECT_NE(error.find("track_archive|oval/oval.caff"), std::string::npos) << error;
    std::vector<uint8_t> damaged = Model::WriteModelFile(TrackModel({{0, {"opaque"}}}));
    damaged.resize(damaged.size() / 2);
    Write("oval.caff", damaged);
    cDrawnTrack again;
    EXPECT_FALSE(again.Load(mTrack, error));
    EXPECT_EQ(again.ObjectCount(eTrackSceneList::Main), 0u);
}

// The big model's texture set holds the cube of the track's surroundings, which the race gives the bikes'
// paint to mirror.
TEST_F(DrawnTrack, TheTracksOwnCubeIsWhatItsBikesMirror)
{
    RenderTest::cBytes records;
    const std::vector<std::vector<uint8_t>> faces(6, std::vector<uint8_t>{90, 120, 200, 255});
    RenderTest::AppendTextureRecord(records, "surroundings_cube", 0x5C0BE, 1, 1, faces, 2, 6);
    Write("oval.textures", RenderTest::TextureFile(records.mData, 1));
    Write("oval.caff", Model::WriteModelFile(TrackModel({{0, {"opaque"}}})));
    cDrawnTrack drawn;
    std::string error;
    ASSERT_TRUE(drawn.Load(mTrack, error)) << error;
    const Pigmo2::cTexture* cube = drawn.SurroundingsCube();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsCube());
}

} // namespace
