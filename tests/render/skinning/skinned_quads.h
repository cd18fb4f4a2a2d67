#pragma once
// The skinning pictures' scene: square quads stored at the origin in one skinned renderable, each moved by
// its own bones, drawn at depth 5 in front of the test view into a 64-pixel square and read back.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../texture/texture_file_writer.h"

#include "render/bucket/view.h"
#include "render/scene/scene_manager.h"
#include "render/skinning/renderable_anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace SkinningTest
{

constexpr uint32_t kSize = 64;
constexpr float kHalf = 0.25f;           ///< Half the side of each quad
constexpr uint32_t kClear = 0xFF0000FFu; ///< The background

/// Quads at the origin facing the camera, one per entry; corner(entry, x, y) makes each corner's vertex.
/// Drawn double-sided through one opaque item of the given vertex elements.
template <class Vertex, class Entry, class Corner>
Model::sModelFileRecord SkinnedQuads(const std::vector<Entry>& entries, Corner corner,
                                     std::vector<sVertexElementDesc> elements)
{
    Model::sModelFileRecord model;
    Model::sModelVertexDataRecord data;
    data.mStride = sizeof(Vertex);
    const float corners[4][2] = {{-kHalf, kHalf}, {-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}};
    for (const Entry& entry : entries)
    {
        const uint16_t first = uint16_t(data.mVertices.size() / sizeof(Vertex));
        for (const auto& c : corners)
        {
            const Vertex v = corner(entry, c[0], c[1]);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
            data.mVertices.insert(data.mVertices.end(), bytes, bytes + sizeof v);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            data.mIndices.push_back(uint16_t(first + i));
    }
    model.mVertexData.push_back(data);
    Model::sModelRenderableRecord quads;
    quads.mClass = "cRenderableAnim";
    quads.mFlags = 1; // double-sided
    quads.mPrimitiveCode = 3;
    quads.mVertexCount = uint32_t(entries.size() * 4);
    quads.mIndexCount = uint32_t(entries.size() * 6);
    quads.mBox.Set(-kHalf, kHalf, -kHalf, kHalf, 0, 0);
    quads.mRadius = 0.5f;
    Model::sModelItemRecord item = ModelTest::Item("opaque", -1, 1);
    item.mElements = std::move(elements);
    item.mStrides[0] = sizeof(Vertex);
    quads.mItems = {item};
    model.mRenderables.push_back(quads);
    model.mBox.Set(-3, 3, -3, 3, -1, 1);
    model.mRadius = 4.0f;
    return model;
}

/// The OpenGL world with skinned renderables, the catalogue's shader set of that name and the texture
/// folder, or null when there is no device (the test is then skipped). Call it inside ASSERT_NO_FATAL_FAILURE.
inline void MakeSkinningWorld(const char* shaderSet, std::unique_ptr<ModelTest::sGlModelWorld>& gl)
{
    gl = ModelTest::MakeGlModelWorld(kSize, kSize);
    if (!gl)
        return;
    ASSERT_TRUE(SkinnedModel::RegisterRenderableAnim(Pigmo2::cRenderableFactory::Instance()));
    const auto files = CatalogueTest::CatalogueFiles();
    ASSERT_NO_FATAL_FAILURE(CatalogueTest::UseCatalogueShaders(gl->mWorld, files, {shaderSet}));
    RenderTest::TextureFolder();
}

/// The pixel of a point at depth 5 in front of the test view: 12.8 pixels a unit across and 4/3 of that
/// down, the centre at (32, 32).
inline uint32_t Column(float x)
{
    return uint32_t(std::lround(32.0f + 12.8f * x));
}
inline uint32_t Row(float y)
{
    return uint32_t(std::lround(32.0f - 12.8f * 4.0f / 3.0f * y));
}

/// One frame of the scene's objects: culled, every environment applied afresh, drawn over the background
/// and saved under the picture's name.
inline RenderTest::sPixels DrawFrame(ModelTest::cModelWorld& world, Scene::cSceneManagerBasic& manager,
                                     Pigmo2::cView& view, const char* picture)
{
    manager.Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
    manager.Flip();
    Gfx::IDevice& gfx = *world.mDevice;
    gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, kClear, 1.0f, 0);
    Pigmo2::SetCurrentRenderEnv(nullptr);
    PushView(&view);
    manager.AddVisible(0, view, 0, nullptr);
    world.mSetup->Manager().RenderPass(kPassMain);
    PopView();
    RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
    RenderTest::SavePicture(pixels, picture);
    return pixels;
}

} // namespace SkinningTest
