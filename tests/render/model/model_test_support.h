#pragma once
// Shared by the model and scene tests and the culling benchmark: a folder mount "rmodel" for model files, a
// bucket world with the declaration cache, the registries and the renderable classes, and a small model.

#include "../../scratch_folder.h"
#include "../bucket/bucket_test_support.h"
#include "../texture/texture_file_writer.h"

#include <gtest/gtest.h>

#include "render/bucket/view.h"
#include "render/model/model_file.h"
#include "render/model/model_file_format.h"
#include "render/model/model_file_writer.h"
#include "render/model/model_registries.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ModelTest
{

/// View 0 at position, looking down +z, brought up to date.
inline Pigmo2::cView ViewAt(const Vector3& position = Vector3(0, 0, 0))
{
    Pigmo2::cView view;
    view.mCamera.mPosition = position;
    view.mCamera.mViewIndex = 0;
    view.mCamera.mDirty = true;
    view.Update();
    return view;
}

inline const std::filesystem::path& ModelFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = MakeScratchFolder("render_model_files");
        static WinFileFactory factory("rmodel", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}

inline void WriteModel(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(ModelFolder() / (name + ".caff"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A renderable of the geometry layout whose body is one word: how many further records it stands for.
class cPieceRenderable : public Pigmo2::cRenderable
{
public:
    bool Load(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
              std::span<Pigmo2::cGeometry* const>) override
    {
        if (loader.Remaining() < 4)
            return false;
        mExtra = loader.ReadU32();
        return true;
    }
    uint32_t GetExtraRecordCount() const override { return mExtra; }
    void Draw() override {}
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }

    uint32_t mExtra = 0;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// The bucket world of the bucket tests, with what models need beside it.
class cModelWorld : public BucketTest::cBucketWorld
{
public:
    explicit cModelWorld(std::unique_ptr<Gfx::IDevice> device) : cBucketWorld(std::move(device))
    {
        ModelFolder();
        auto& factory = Pigmo2::cRenderableFactory::Instance();
        factory.Register("cRenderableGeom", []() -> Pigmo2::cRenderable* { return new Pigmo2::cRenderableGeom; });
        factory.Register("cPiece", []() -> Pigmo2::cRenderable* { return new cPieceRenderable; });
        factory.Register("cPiece7", []() -> Pigmo2::cRenderable* { return new cPieceRenderable; });
    }
    ~cModelWorld()
    {
        mRegistries.reset();
        mDeclarations.reset();
    }

    std::unique_ptr<cVertexDeclarationCache> mDeclarations = std::make_unique<cVertexDeclarationCache>(64);
    std::unique_ptr<Model::cModelRegistries> mRegistries = std::make_unique<Model::cModelRegistries>();
};

inline Model::sModelItemRecord Item(const char* bucket, int32_t level, uint32_t material)
{
    Model::sModelItemRecord item;
    item.mBucket = bucket;
    item.mLevel = level;
    item.mElements = {{0, 0, 3, 0, 0}};
    item.mStrides[0] = 16;
    item.mShaderName = "flat";
    item.mMaterialKey = material;
    return item;
}

/// One quad of vertex data and two renderables: the first casts shadows and has items at every level and at
/// level 2, the second is seen in the track reflection and draws at level 0.
inline Model::sModelFileRecord SmallModel()
{
    Model::sModelFileRecord model;
    model.mFlags = 0x1234;
    model.mParameters = {1.5f, 2.5f, 3.5f};
    Model::sModelVertexDataRecord data;
    data.mStride = 16;
    const float quad[16] = {-1, -1, 0.5f, 1, 1, -1, 0.5f, 1, -1, 1, 0.5f, 1, 1, 1, 0.5f, 1};
    data.mVertices.resize(sizeof(quad));
    std::memcpy(data.mVertices.data(), quad, sizeof(quad));
    data.mIndices = {0, 1, 2, 3};
    model.mVertexData.push_back(data);
    for (uint32_t i = 0; i < 2; ++i)
    {
        Model::sModelRenderableRecord r;
        r.mFlags = i == 0 ? Model::kCastsShadows : Model::kReflectedInTrack;
        r.mVertexCount = 4;
        r.mIndexCount = 4;
        r.mBox.Set(-1, 1, -1, 1, 0, 1);
        r.mRadius = 1.5f;
        if (i == 0)
            r.mItems = {Item("opaque", -1, 1), Item("alpha", 2, 2)};
        else
            r.mItems = {Item("opaque", 0, 3)};
        model.mRenderables.push_back(r);
    }
    model.mBox.Set(-1, 1, -2, 2, -3, 3);
    model.mCentre = Vector3(0.25f, 0.5f, 0.75f);
    model.mRadius = 4.0f;
    return model;
}

/// A 2 x 2 quad at the origin facing the camera (normal towards -z), drawn as a strip through "opaque" with
/// material 1: position and normal as four floats each, then with texCoords two texture coordinates, u
/// running from left to right.
inline Model::sModelFileRecord FacingQuad(bool texCoords)
{
    Model::sModelFileRecord model;
    Model::sModelVertexDataRecord data;
    data.mStride = texCoords ? 40 : 32;
    const float corners[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}}; ///< x, y, u, v
    for (const auto& c : corners)
    {
        std::vector<float> vertex = {c[0], c[1], 0, 1, 0, 0, -1, 0};
        if (texCoords)
            vertex.insert(vertex.end(), {c[2], c[3]});
        const size_t at = data.mVertices.size();
        data.mVertices.resize(at + vertex.size() * sizeof(float));
        std::memcpy(data.mVertices.data() + at, vertex.data(), vertex.size() * sizeof(float));
    }
    data.mIndices = {0, 1, 2, 3};
    model.mVertexData.push_back(data);
    Model::sModelRenderableRecord quad;
    quad.mFlags = 1; // double-sided: the tests do not depend on the winding convention
    quad.mVertexCount = 4;
    quad.mIndexCount = 4;
    quad.mBox.Set(-1, 1, -1, 1, 0, 0);
    quad.mRadius = 1.5f;
    Model::sModelItemRecord item = Item("opaque", -1, 1);
    item.mElements = {{0, 0, 3, 0, 0}, {0, 16, 3, 3, 0}};
    if (texCoords)
        item.mElements.push_back({0, 32, 1, 5, 0});
    item.mStrides[0] = data.mStride;
    quad.mItems = {item};
    model.mRenderables.push_back(quad);
    model.mBox.Set(-1, 1, -1, 1, 0, 0);
    model.mRadius = 1.5f;
    return model;
}

inline size_t BucketCount(Pigmo2::cRenderableBucket* bucket)
{
    return static_cast<Pigmo2::cNonSortedRenderableBucket*>(bucket)->Count();
}

} // namespace ModelTest
