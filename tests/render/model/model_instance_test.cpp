// Model instances: the registers the update publishes, the double-buffered halves, view updates of the
// shadow pass, world bounds, sharing of model files by name, the big model's item culling and the list.

#include "model_test_support.h"

#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/model/model_instance_list.h"
#include "render/model/shared_models.h"
#include "render/shader/material_combo_manager.h"

#include "platform/gfx/null/null_device.h"

#include <utility>

namespace
{
using namespace ModelTest;
using Slot = Pigmo2::cLocalRenderEnv::eSlot;

class ModelInstances : public ::testing::Test
{
protected:
    cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
};

class cTestInstance : public Model::cModelInstanceBase
{
public:
    void Submit(uint32_t mask) override { mSubmitted.push_back({Env()->mLevelOfDetail, mask}); }
    std::vector<std::pair<int32_t, uint32_t>> mSubmitted; ///< Level of detail and exclusion mask of each
};

std::vector<float> Values(Pigmo2::cLocalRenderEnv& env, uint32_t slot, uint32_t half)
{
    const Pigmo2::cShaderRegisterDataFloat& v = env.Value(slot, half);
    return std::vector<float>(v.Values(), v.Values() + v.Count() * 4);
}

TEST_F(ModelInstances, UpdatePublishesFrameAndLightIntoTheUpdateHalfOnly)
{
    cTestInstance instance;
    Pigmo2::cLocalRenderEnv& env = *instance.Env();
    instance.SetTransform(0.0f);
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Values(env, Slot::kTrans, 0), identity);
    EXPECT_EQ(Values(env, Slot::kWorldLightDir, 0), (std::vector<float>{0, -1, 0, 1}));

    // A quarter turn about z, moved to (5, 6, 7): the light seen from the object turns the other way.
    Matrix43 frame;
    frame.mRow[0] = Vector3(0, 1, 0);
    frame.mRow[1] = Vector3(-1, 0, 0);
    frame.mTranslation = Vector3(5, 6, 7);
    instance.SetWorldMatrix(frame);
    instance.FlipBuffers();
    instance.SetTransform(0.0f);
    const std::vector<float> objectLight = Values(env, Slot::kObjectLightDir, 1);
    EXPECT_NEAR(objectLight[0], -1.0f, 1e-6f);
    EXPECT_NEAR(objectLight[1], 0.0f, 1e-6f);
    EXPECT_EQ(objectLight[3], 1.0f);
    EXPECT_EQ(Values(env, Slot::kTrans, 1)[3], 5.0f) << "translation in the fourth column";
    EXPECT_EQ(Values(env, Slot::kTrans, 0), identity) << "the other half keeps the last frame";
    EXPECT_EQ(env.mFrames[1].mFrame, frame);
    instance.FlipBuffers();
    EXPECT_EQ(env.BufferIndex(), 0u) << "two flips return to the first half";
}

TEST_F(ModelInstances, ViewUpdateWritesTheDrawHalfAndSkipsTheShadowPassUnlessAsked)
{
    cTestInstance instance;
    Pigmo2::cLocalRenderEnv& env = *instance.Env();
    Matrix43 frame;
    frame.mTranslation = Vector3(0, 0, 10);
    instance.SetWorldMatrix(frame);
    instance.SetTransform(0.0f);
    instance.FlipBuffers();
    Pigmo2::cView view = ViewAt();

    instance.UpdateForView(view, Model::kShadowPass);
    EXPECT_EQ(Values(env, Slot::kObjectCameraPos, 0), (std::vector<float>{0, 0, 0, 0})) << "pass 1 not asked for";
    instance.RequestShadowPass();
    instance.UpdateForView(view, Model::kShadowPass);
    EXPECT_EQ(Values(env, Slot::kObjectCameraPos, 0), (std::vector<float>{0, 0, -10, 1}));
    EXPECT_FALSE(instance.ShadowPassRequested());
    view.mCamera.mPosition = Vector3(0, 0, 4);
    instance.UpdateForView(view, Model::kShadowPass);
    EXPECT_EQ(Values(env, Slot::kObjectCameraPos, 0)[2], -10.0f) << "a second pass-1 update does nothing";
    instance.UpdateForView(view, 0);
    EXPECT_EQ(Values(env, Slot::kObjectCameraPos, 0)[2], -6.0f);
}

// The maps are drawn before the main view, which must still submit at the level its distance chose.
TEST_F(ModelInstances, ShadowCasterSubmitsTheLevelAskedForAndKeepsTheChosenOne)
{
    cTestInstance instance;
    instance.Env()->mLevelOfDetail = 2;
    instance.SubmitShadowCaster();
    EXPECT_TRUE(instance.ShadowPassRequested());
    EXPECT_EQ(instance.Env()->mLevelOfDetail, 2);
    instance.SubmitShadowCaster(1);
    EXPECT_EQ(instance.ChosenLevel(), 2);
    instance.Submit(0);
    EXPECT_EQ(instance.mSubmitted, (std::vector<std::pair<int32_t, uint32_t>>{{0, 0u}, {1, 0u}, {2, 0u}}));
}

TEST_F(ModelInstances, WorldBoundsFollowTheFrameWithoutScalingTheRadius)
{
    WriteModel("bounds", Model::WriteModelFile(SmallModel()));
    Model::cModelInstanceFile instance("rmodel|bounds", nullptr, mWorld.mMaterials.get(), false, false);
    Matrix43 frame;
    frame.mRow[0] = Vector3(0, 2, 0);
    frame.mRow[1] = Vector3(-2, 0, 0);
    frame.mRow[2] = Vector3(0, 0, 2);
    frame.mTranslation = Vector3(10, 0, 0);
    instance.SetWorldMatrix(frame);
    instance.SetTransform(0.0f);
    const Model::sSphere sphere = instance.GetWorldSphere();
    EXPECT_EQ(sphere.mRadius, 4.0f);
    EXPECT_FLOAT_EQ(sphere.mCentre.x, 10.0f - 1.0f); // local (0.25, 0.5, 0.75) times the frame
    EXPECT_FLOAT_EQ(sphere.mCentre.y, 0.5f);
    // Local box x in [-1, 1], y in [-2, 2]: the turn swaps the axes and the frame doubles them.
    const Box3 box = instance.GetWorldBox();
    EXPECT_FLOAT_EQ(box.mMin.x, 10.0f - 4.0f);
    EXPECT_FLOAT_EQ(box.mMax.y, 2.0f);
    EXPECT_FLOAT_EQ(box.mMax.z, 6.0f);

    // An in-memory model's instance keeps the unbounded box where culling reads it.
    Model::cModelBase particles("particles");
    Model::cModelInstance loose(&particles);
    loose.SetTransform(0.0f);
    EXPECT_EQ(loose.GetWorldBox().mMax.x, Model::kUnbounded);
    EXPECT_EQ(loose.GetWorldSphere().mRadius, Model::kUnbounded);
    EXPECT_GE(loose.GetModelWorldBox().mMax.x, Model::kUnbounded);
}

TEST_F(ModelInstances, ModelsAreSharedByNameUntilTheRegistryIsEmptied)
{
    WriteModel("shared", Model::WriteModelFile(SmallModel()));
    auto& models = mWorld.mRegistries->mModels;
    Model::cModelInstanceFile a("rmodel|shared", nullptr, nullptr, false, false);
    Model::cModelInstanceFile b("rmodel|shared", nullptr, nullptr, false, false);
    Model::cModelInstanceFile copy("rmodel|shared", nullptr, nullptr, false, true);
    EXPECT_EQ(a.ModelFile(), b.ModelFile());
    EXPECT_NE(copy.ModelFile(), a.ModelFile());
    EXPECT_EQ(models.Count(), 1u);
    EXPECT_EQ(models.FindValue("rmodel|shared"), a.ModelFile());
    // Same name, same managers, though each model has its own file.
    EXPECT_EQ(copy.ModelFile()->Materials(), a.ModelFile()->Materials());
    EXPECT_EQ(copy.ModelFile()->Textures(), a.ModelFile()->Textures());
    EXPECT_EQ(mWorld.mRegistries->mTextureManagers.Count(), 1u);

    mWorld.mRegistries->DeleteAll();
    Model::cModelInstanceFile again("rmodel|shared", nullptr, nullptr, false, false);
    EXPECT_EQ(models.Count(), 1u);
    EXPECT_EQ(again.ModelFile()->RenderableCount(), 2u);
}

// A field of riders in their liveries draws one model's vertices: each copy keeps only its items.
TEST_F(ModelInstances, CopiesInOtherMaterialsShareTheGeometryAndOutliveTheirSource)
{
    WriteModel("livery", Model::WriteModelFile(SmallModel()));
    auto source = std::make_unique<Model::cModelFile>("rmodel|livery", nullptr, mWorld.mMaterials.get(), false, false);
    ASSERT_EQ(source->RenderableCount(), 2u);
    // The livery's table lacks key 3: that item draws nothing rather than the source's material.
    Pigmo2::cMaterialComboManager livery(
        "livery",
        WriteShaderInstanceFile({{1, "red", ShaderKey("Flat"), {}, {}}, {2, "blue", ShaderKey("Flat"), {}, {}}}),
        nullptr);
    Model::cModelInstanceFile instance(*source, nullptr, nullptr, &livery);
    const Model::cModelFile& copy = *instance.ModelFile();
    EXPECT_NE(&copy, source.get());
    EXPECT_TRUE(source->SharesGeometry());
    EXPECT_EQ(&copy.Renderable(1), &source->Renderable(1));
    EXPECT_EQ(copy.Materials(), &livery);
    EXPECT_EQ(copy.Flags(), source->Flags());
    EXPECT_EQ(copy.GetBoundingSphere().mRadius, 4.0f);
    ASSERT_EQ(copy.EntryCount(), source->EntryCount());
    const std::vector<std::pair<int32_t, cShaderInstance*>> expected = {
        {-1, livery.Find(1)}, {0, nullptr}, {2, livery.Find(2)}};
    for (size_t e = 0; e < copy.EntryCount(); ++e)
    {
        ASSERT_EQ(copy.Entry(e).mItems.size(), 1u);
        EXPECT_EQ(copy.Entry(e).mLevel, expected[e].first);
        EXPECT_EQ(copy.Entry(e).mBucket, source->Entry(e).mBucket);
        EXPECT_EQ(copy.Entry(e).mItems[0]->mRenderable, source->Entry(e).mItems[0]->mRenderable);
        EXPECT_EQ(copy.Entry(e).mItems[0]->mInstance, expected[e].second) << "entry " << e;
    }
    // Reading the source again gives it new parts and leaves the copy's alone.
    Pigmo2::cRenderable* shared = &copy.Renderable(0);
    source->Load("rmodel|livery");
    EXPECT_NE(&source->Renderable(0), shared);
    EXPECT_FALSE(copy.SharesGeometry());

    source.reset();
    instance.Env()->mLevelOfDetail = 0;
    instance.Submit(0);
    EXPECT_EQ(BucketCount(mWorld.Bucket("opaque")), 2u);
    mWorld.mSetup->Manager().ClearAll();
}

TEST_F(ModelInstances, SharedModelsReadEachFileOnceAndRefuseAnEmptyOne)
{
    WriteModel("part", Model::WriteModelFile(SmallModel()));
    WriteModel("hollow", Model::WriteModelFile(Model::sModelFileRecord{}));
    Model::cSharedModels shared;
    const Model::cModelFile* part = shared.Model("rmodel|part", "rmodel|part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(shared.Model("rmodel|part", "rmodel|part"), part);
    EXPECT_EQ(part->Textures(), shared.Textures("rmodel|part"));
    EXPECT_EQ(shared.Model("rmodel|hollow", "rmodel|part"), nullptr);
    EXPECT_EQ(shared.Model("rmodel|missing", "rmodel|part"), nullptr);
    EXPECT_EQ(mWorld.mRegistries->mModels.Count(), 0u) << "the set owns its models";
    shared.Clear();
    EXPECT_EQ(shared.ModelCount(), 0u);
}

TEST_F(ModelInstances, BigModelSubmitsOnlyItemsInsideTheLastFrustum)
{
    Model::sModelFileRecord record = SmallModel();
    record.mRenderables[0].mCentre = Vector3(0, 0, 20);  // in front
    record.mRenderables[1].mCentre = Vector3(0, 0, -20); // behind
    WriteModel("track", Model::WriteModelFile(record));
    Model::cBigModelInstanceFile track("rmodel|track", nullptr, mWorld.mMaterials.get(), nullptr, false);
    ASSERT_EQ(track.ModelFile()->RenderableCount(), 2u);
    EXPECT_EQ(mWorld.mRegistries->mBigModels.Count(), 1u);
    Pigmo2::cView view = ViewAt();
    track.UpdateForView(view, Model::kShadowPass);
    track.Submit(0);
    // Levels are not applied: renderable 0's two items (levels -1 and 2) both go.
    EXPECT_EQ(BucketCount(mWorld.Bucket("opaque")), 1u);
    EXPECT_EQ(BucketCount(mWorld.Bucket("alpha")), 1u);
}

TEST_F(ModelInstances, ListUpdatesAndFlipsInOrderAndRefusesWhenFull)
{
    cModelInstanceList list(2);
    EXPECT_EQ(cModelInstanceList::Get(), &list);
    cTestInstance a, b, c;
    EXPECT_TRUE(list.Add(&a));
    EXPECT_TRUE(list.Add(&b));
    EXPECT_FALSE(list.Add(&c));
    list.ForEachFlip();
    EXPECT_EQ(a.Env()->BufferIndex(), 1u);
    EXPECT_EQ(c.Env()->BufferIndex(), 0u);
    list.Remove(&a);
    list.ForEachFlip();
    EXPECT_EQ(a.Env()->BufferIndex(), 1u);
    EXPECT_EQ(b.Env()->BufferIndex(), 0u);
    list.Free();
    EXPECT_EQ(cModelInstanceList::Get(), nullptr);
}

} // namespace
