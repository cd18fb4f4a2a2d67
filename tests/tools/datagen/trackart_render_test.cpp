// A track's big model and sky drawn by the real renderer on the OpenGL device (Mesa's software renderer)
// through the models' material shaders, with the track's own textures and materials. The pictures land in
// render_pictures/ for looking at; the test checks that the road, the land and the sky all reach the screen
// with the cull state the game sets, which only the right winding survives.

#include "../../render/model/model_test_support.h"
#include "../../render/render_test_support.h"
#include "../../render/shader/catalogue/catalogue_files.h"
#include "../../render/shader/gl_test_device.h"
#include "../../render/texture/texture_file_writer.h"

#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "trackart/shapes.h"
#include "trackart/textures.h"
#include "trackart/track_art.h"

#include "render/bucket/view.h"
#include "render/geometry/draw_primitive.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

namespace
{
using namespace RenderFiles;

constexpr uint32_t kWidth = 480, kHeight = 270;

std::vector<uint8_t> TextureFileOf(const TrackArt::sTheme& theme)
{
    std::vector<std::vector<uint8_t>> records;
    for (const TrackArt::sTextureRecord& r : TrackArt::ThemeTextureRecords(theme))
        records.push_back(r.mBytes);
    return WriteTextureFile(records);
}

Matrix33 Looking(const Vector3& forward)
{
    const Vector3 f = TrackArt::Unit(forward);
    const Vector3 right = TrackArt::Unit(TrackArt::Cross3(Vector3(0, 1, 0), f));
    Matrix33 m;
    m.Row(0) = right;
    m.Row(1) = TrackArt::Cross3(f, right);
    m.Row(2) = f;
    return m;
}

/// Draws three views of a track; checks the chase view of the first.
void DrawTrack(const std::string& folder, bool check)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(kWidth, kHeight, device);
    if (!device)
        return;
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    const std::string source = "tracks/" + folder + ".track";
    const std::string* text = context.Read(source);
    ASSERT_NE(text, nullptr);
    cTrackGeometry track;
    sTrackFault fault;
    ASSERT_TRUE(MakeTrackGeometry(source, *text, track, fault)) << fault.mReason;
    const TrackArt::sTheme* theme = TrackArt::FindTheme(context, track.Description().mTheme);
    ASSERT_NE(theme, nullptr);
    TrackArt::sTrackArt art;
    // Trees and grass as plain cards: this picture is about the track and its sky, and the engine's own
    // vegetation needs the render set-up's vegetation manager, which this small world has not.
    TrackArt::sTrackArtOptions plain;
    plain.mEngineVegetation = false;
    TrackArt::BuildTrackArt(track, *theme, art, plain);

    ModelTest::cModelWorld world(std::move(device));
    // As the game's device set-up leaves it: counter-clockwise faces culled, clockwise ones drawn.
    world.mStack->SetCullMode(Gfx::eCull::CounterClockwise);
    world.mStack->Flush();
    Pigmo2::cDrawPrimitive draw;
    auto files = CatalogueTest::CatalogueFiles();
    ASSERT_NO_FATAL_FAILURE(CatalogueTest::UseCatalogueShaders(world, files, {"Models"}));
    cEnvironmentLighting lighting;
    lighting.BeginTrackLoad();
    RenderTest::TextureFolder();
    RenderTest::WriteFile("trackart.textures", TextureFileOf(*theme));
    Pigmo2::cGenericTextureManager textures("rtex|trackart");
    Pigmo2::cMaterialComboManager materials("trackart", WriteMaterialSet(art.mMaterials), &textures);
    Pigmo2::cMaterialComboManager skyMaterials("trackart_sky", WriteMaterialSet(art.mSkyMaterials), &textures);
    lighting.EndTrackLoad();
    ModelTest::WriteModel("trackart", WriteModel(art.mModel));
    ModelTest::WriteModel("trackart_sky", WriteModel(art.mSky));

    Scene::cSceneManagerBasic manager("main");
    Model::cModelInstanceFile instance("rmodel|trackart", &textures, &materials, false, false);
    Model::cModelInstanceFile sky("rmodel|trackart_sky", &textures, &skyMaterials, false, false);
    ASSERT_GT(instance.ModelFile()->RenderableCount(), 100u);

    const struct
    {
        const char* mName;
        int mNode;
        float mBack, mUp, mSide;
    } views[] = {{"chase", 6, 7.0f, 2.4f, 0.0f},
                 {"grid", track.Count() - 14, 12.0f, 3.0f, -2.0f},
                 {"trackside", track.Count() / 3, -25.0f, 4.0f, 20.0f}};
    Gfx::IDevice& gfx = *world.mDevice;
    for (const auto& v : views)
    {
        const sTrackNode& n = track.Node(v.mNode);
        Pigmo2::cView view;
        view.mCamera.mPosition = n.mPosition - n.mForward * v.mBack + Vector3(0, v.mUp, 0) + n.mRight * v.mSide;
        view.mCamera.mOrientation =
            Looking(track.Node(v.mNode + 8).mPosition + Vector3(0, 1.0f, 0) - view.mCamera.mPosition);
        view.mCamera.SetWidthFromAngle(1.2f);
        view.mCamera.mHeight = view.mCamera.mWidth * float(kHeight) / float(kWidth);
        view.mCamera.mNear = 0.5f;
        view.mCamera.mFar = 8000.0f;
        view.mCamera.mViewIndex = 0;
        view.mCamera.mDirty = true;
        view.Update();

        for (Model::cModelInstanceFile* model : {&instance, &sky})
        {
            Matrix43 frame;
            if (model == &sky)
                frame.mTranslation = view.mCamera.mPosition;
            model->SetWorldMatrix(frame);
            model->SetTransform(0.0f);
            model->FlipBuffers();
        }
        Scene::cSceneObjectModelInstance trackObject(&manager, &instance);
        Scene::cSceneObjectModelInstance skyObject(&manager, &sky);
        manager.Add(&trackObject);
        manager.Add(&skyObject);
        manager.Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
        manager.Flip();
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFFFF00FF, 1.0f, 0);
        PushView(&view);
        manager.AddVisible(0, view, 0, nullptr);
        world.mSetup->Manager().RenderPass(kPassMain);
        PopView();
        manager.Remove(&trackObject);
        manager.Remove(&skyObject);
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, ("trackart_" + folder + "_" + v.mName + ".png").c_str());
        if (!check || std::string(v.mName) != "chase")
            continue;
        // Nothing left of the clear colour: the sky covers the top, the road and land the bottom.
        size_t cleared = 0;
        for (uint32_t y = 0; y < kHeight; y += 3)
            for (uint32_t x = 0; x < kWidth; x += 3)
                cleared += (pixels.At(x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_LT(cleared, size_t(kWidth * kHeight / 9 / 100)) << "under one percent unpainted";
        const uint32_t top = pixels.At(kWidth / 2, 4), road = pixels.At(kWidth / 2, kHeight - 6);
        EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << "the sky is blue above";
        const int r = (road >> 16) & 0xFF, g = (road >> 8) & 0xFF, b = road & 0xFF;
        EXPECT_LT(std::abs(r - g) + std::abs(g - b), 40) << "the road below is grey";
    }
}

TEST(TrackArtRender, TheTrackAndItsSkyReachTheScreen)
{
    DrawTrack("ashford", true);
    // A street course and a mountain one, for looking at.
    DrawTrack("s_alder", false);
    DrawTrack("elvaston", false);
}

} // namespace
