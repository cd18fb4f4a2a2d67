// Scene managers: culling against a view into the update half, the draw of the other half with deferred
// objects last and farthest first, the draw's filters, the object kinds, the directory, and a scene loaded
// and unloaded many times without leaving graphics objects behind.

#include "../model/model_test_support.h"

#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"

#include "platform/gfx/null/null_device.h"

namespace
{
using namespace ModelTest;
using BucketTest::cCountingRenderable;

class SceneManagers : public ::testing::Test
{
protected:
    cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
    Pigmo2::cNonSortedRenderableBucket mBucket{"scene_test", 2, 6000};
    Scene::cSceneManagerBasic mManager{"main"};
    Pigmo2::cView mView = ViewAt();
    std::vector<std::unique_ptr<cCountingRenderable>> mRenderables;
    std::vector<std::unique_ptr<cRenderItem>> mItems;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;

    Scene::cSceneObjectBucketEntry* Add(const Vector3& centre, bool deferred = false, float radius = 1.0f)
    {
        mRenderables.push_back(std::make_unique<cCountingRenderable>(int(mRenderables.size())));
        cCountingRenderable& r = *mRenderables.back();
        r.mSphere.mCentre[0] = centre.x;
        r.mSphere.mCentre[1] = centre.y;
        r.mSphere.mCentre[2] = centre.z;
        r.mSphere.mRadius = radius;
        r.mIndex = int32_t(mRenderables.size()) - 1;
        mItems.push_back(std::make_unique<cRenderItem>(&r));
        auto object =
            std::make_unique<Scene::cSceneObjectBucketEntry>(&mManager, &mBucket, mItems.back().get(), nullptr);
        object->mDeferred = deferred;
        mManager.Add(object.get());
        mObjects.push_back(std::move(object));
        return static_cast<Scene::cSceneObjectBucketEntry*>(mObjects.back().get());
    }
    /// Renderable ids in the order they reached the bucket.
    std::vector<int> Drawn() const
    {
        std::vector<int> ids;
        for (size_t i = 0; i < mBucket.Count(); ++i)
            ids.push_back(static_cast<const cCountingRenderable*>(mBucket.Entry(i).mItem->mRenderable)->mId);
        return ids;
    }
    void CullAndDraw(uint32_t flags, const Scene::cVisibilityFilter* filter = nullptr)
    {
        mBucket.Clear();
        mManager.Cull(0, mView, flags);
        mManager.Flip();
        mManager.AddVisible(0, mView, 0, filter);
    }
};

TEST_F(SceneManagers, ObjectsOutsideTheFrustumAreNotBucketed)
{
    Add({0, 0, 10});   // 0: ahead
    Add({0, 0, -10});  // 1: behind
    Add({500, 0, 10}); // 2: far to the side
    Add({0, 0, 5000}); // 3: beyond the far plane
    Add({0, 0, 0.5f}); // 4: reaching across the near plane
    Add({0, 0, 30})->mEnabled = false;
    CullAndDraw(0);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 4}));
    EXPECT_EQ(mManager.SubmitCount(), 2u);
}

TEST_F(SceneManagers, CullWritesTheUpdateHalfWhichIsDrawnAfterTheFlip)
{
    Add({0, 0, 10});
    mManager.Cull(0, mView, 0);
    mManager.Cull(0, mView, 0);
    EXPECT_EQ(mManager.Visible(0, false).size(), 1u) << "culling twice overwrites the same half";
    mManager.AddVisible(0, mView, 0, nullptr);
    EXPECT_EQ(mBucket.Count(), 0u) << "nothing drawn before the flip";
    mManager.Flip();
    mManager.AddVisible(0, mView, 0, nullptr);
    EXPECT_EQ(mBucket.Count(), 1u);
    EXPECT_TRUE(mManager.Visible(1, true).empty());
    mManager.Cull(7, mView, 0); // outside the four views: refused
}

TEST_F(SceneManagers, DeferredObjectsComeLastAndFarthestFirst)
{
    Add({0, 0, 50});       // 0
    Add({0, 0, 10}, true); // 1: near, see-through
    Add({0, 0, 5});        // 2
    Add({0, 0, 40}, true); // 3: far, see-through
    // Flags 6: see-through objects apart, sorted, and added farthest first after the rest, which keep list
    // order (their buckets sort them).
    CullAndDraw(Scene::kCullSortSecond | Scene::kCullDeferApart);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 2, 3, 1}));
    // Flags 0: the table keeps list order; the draw still adds see-through objects last, in reverse.
    CullAndDraw(0);
    std::vector<int> table;
    // Serials count up in creation order.
    for (const Scene::cSceneObject* object : mManager.Visible(0, true))
        table.push_back(int(object->Serial() - mObjects.front()->Serial()));
    EXPECT_EQ(table, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 2, 3, 1}));
    // Sorting without keeping them apart orders everything by distance.
    CullAndDraw(Scene::kCullSortFirst);
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 0, 3, 1}));
}

TEST_F(SceneManagers, FilterTestsScreenAreaAndSections)
{
    auto* small = Add({0, 0, 10}); // 0: 9 x 11 pixels
    auto* large = Add({0, 0, 11}); // 1: 10 x 10
    auto* flat = Add({0, 0, 12});  // 2: no area at all
    small->mScreenRect.Set(0, 9, 0, 11, 0, 0);
    large->mScreenRect.Set(0, 10, 0, 10, 0, 0);
    flat->mScreenRect.Set(5, 5, 0, 10, 0, 0);
    Scene::cVisibilityFilter filter;
    filter.mMinimumArea = 100;
    CullAndDraw(0, &filter);
    EXPECT_EQ(Drawn(), (std::vector<int>{1}));
    filter.mMinimumArea = 0;
    CullAndDraw(0, &filter);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2}));

    // Sections are the renderables' indices 0, 1, 2; index 1 is cleared, and renderable 2 has none.
    for (auto* object : {small, large, flat})
        object->mFilterable = true;
    mRenderables[2]->mIndex = -1;
    const uint32_t bits[1] = {0b001};
    filter = {};
    filter.mApply = true;
    filter.mSections = bits;
    CullAndDraw(0, &filter);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 2}));
    large->mFilterable = false;
    CullAndDraw(0, &filter);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2}));

    uint32_t marked[2] = {~0u, ~0u};
    mRenderables[0]->mShadowFlag = 1;
    mManager.MarkVisibleSections(0, marked);
    EXPECT_EQ(marked[0], 0b001u) << "only shadow-receiving sections are collected";
    EXPECT_EQ(marked[1], 0u);
}

TEST_F(SceneManagers, VegetationAtItsCullDistanceIsNotVisible)
{
    mRenderables.push_back(std::make_unique<cCountingRenderable>(0));
    mRenderables.back()->mSphere.mCentre[2] = 20.0f;
    mRenderables.back()->mSphere.mRadius = 1.0f;
    cRenderItem item(mRenderables.back().get());
    Scene::cSceneObjectRenderableVeggie atLimit(&mManager, &mBucket, &item, nullptr, 20.0f);
    Scene::cSceneObjectRenderableVeggie inside(&mManager, &mBucket, &item, nullptr, 20.001f);
    EXPECT_FALSE(atLimit.IsVisible(mView));
    EXPECT_TRUE(inside.IsVisible(mView));
    Scene::cSceneObjectBucketEntryShadow shadow(&mManager, &mBucket, &item, nullptr);
    mBucket.mActive = 0;
    EXPECT_FALSE(shadow.CullAndAdd(mView, 0)) << "an inactive bucket takes nothing";
    mBucket.mActive = 1;
    EXPECT_TRUE(shadow.CullAndAdd(mView, 0));
    EXPECT_EQ(mBucket.Count(), 1u);
}

TEST_F(SceneManagers, WorldItemsShareAnEnvironmentThatFollowsEachView)
{
    mRenderables.push_back(std::make_unique<cCountingRenderable>(0));
    mRenderables.back()->mSphere.mCentre[2] = 10.0f;
    mRenderables.back()->mSphere.mRadius = 1.0f;
    cRenderItem item(mRenderables.back().get());
    Pigmo2::cLocalRenderEnv world;
    Scene::cSceneObjectBucketEntry entry(&mManager, &mBucket, &item, &world);
    using Slot = Pigmo2::cLocalRenderEnv::eSlot;
    // Two views in turn: the environment's drawn transform is each view's own, the world frame being the
    // identity that a static track keeps.
    Pigmo2::cView moved = ViewAt();
    moved.mCamera.mPosition = Vector3(3, 0, 0);
    moved.mCamera.mDirty = true;
    moved.Update();
    for (Pigmo2::cView* view : {&mView, &moved, &mView})
    {
        entry.AddToBuckets(*view, 0);
        Pigmo2::cShaderRegisterDataFloat expected(4);
        expected.SetMatrix(view->mCamera.mViewProjection);
        const float* drawn = world.Drawn(Slot::kTransViewProj).Values();
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(drawn[i], expected.Values()[i]) << i;
        EXPECT_FLOAT_EQ(world.Drawn(Slot::kObjectCameraPos).Values()[0], view->mCamera.mPosition.x);
    }
    EXPECT_EQ(mBucket.Count(), 3u);
}

TEST_F(SceneManagers, DeleteAllObjectsEmptiesEveryTableAndKeepsTheBufferIndex)
{
    for (int i = 0; i < 3; ++i)
    {
        auto* object = new Scene::cSceneObjectFixed(&mManager, nullptr, 1, {Vector3(0, 0, 10), 1.0f}, Box3());
        mManager.Add(object);
    }
    mManager.Cull(0, mView, 0);
    mManager.Flip();
    mManager.Cull(0, mView, 0);
    EXPECT_EQ(mManager.Visible(0, true).size(), 3u);
    mManager.DeleteAllObjects();
    EXPECT_EQ(mManager.Objects().Count(), 0);
    EXPECT_TRUE(mManager.Visible(0, true).empty());
    EXPECT_TRUE(mManager.Visible(0, false).empty());
    EXPECT_EQ(mManager.BufferIndex(), 1u);
}

TEST_F(SceneManagers, AnObjectRemovedAfterTheCullIsNotDrawnFromEitherHalf)
{
    Scene::cSceneObjectBucketEntry* gone = Add({0, 0, 10});
    Add({0, 0, 20});
    mManager.Cull(0, mView, 0);
    mManager.Flip();
    mManager.Cull(0, mView, 0);
    mManager.Remove(gone);
    EXPECT_EQ(mManager.Visible(0, true).size(), 1u);
    EXPECT_EQ(mManager.Visible(0, false).size(), 1u);
    mBucket.Clear();
    mManager.AddVisible(0, mView, 0, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<int>{1}));
}

TEST_F(SceneManagers, FixedObjectsRefusePairsBeyondTheirCapacity)
{
    BucketTest::cCountingRenderable owner(0);
    owner.mIndex = 6;
    cRenderItem item(&owner);
    Scene::cSceneObjectFixed fixed(&mManager, nullptr, 2, {Vector3(0, 0, 10), 1.0f}, Box3());
    EXPECT_TRUE(fixed.AddPair(&mBucket, &item));
    EXPECT_TRUE(fixed.AddPair(&mBucket, &item));
    EXPECT_FALSE(fixed.AddPair(&mBucket, &item));
    EXPECT_EQ(fixed.GetSection(false), -1) << "no owner yet";
    fixed.SetOwner(&owner);
    EXPECT_EQ(fixed.GetSection(false), 6);
    EXPECT_EQ(fixed.GetSection(true), -1) << "no item receives shadows";
    EXPECT_TRUE(fixed.CullAndAdd(mView, 0));
    EXPECT_EQ(mBucket.Count(), 2u);
}

TEST_F(SceneManagers, ModelInstanceObjectsRecordVisibilityAndSubmitTheirModel)
{
    WriteModel("scene_small", Model::WriteModelFile(SmallModel()));
    Model::cModelInstanceFile ahead("rmodel|scene_small", nullptr, mWorld.mMaterials.get(), false, false);
    Model::cModelInstanceFile behind("rmodel|scene_small", nullptr, mWorld.mMaterials.get(), false, false);
    Matrix43 frame;
    frame.mTranslation = Vector3(0, 0, 20);
    ahead.SetWorldMatrix(frame);
    frame.mTranslation = Vector3(0, 0, -20);
    behind.SetWorldMatrix(frame);
    ahead.SetTransform(0.0f);
    behind.SetTransform(0.0f);
    Scene::cSceneObjectModelInstance a(&mManager, &ahead), b(&mManager, &behind);
    mManager.Add(&a);
    mManager.Add(&b);
    mManager.Cull(0, mView, 0);
    EXPECT_EQ(ahead.Env()->mFrames[0].mVisible[0], 1u);
    EXPECT_EQ(behind.Env()->mFrames[0].mVisible[0], 0u);
    mManager.Flip();
    ahead.FlipBuffers();
    behind.FlipBuffers();
    mManager.AddVisible(0, mView, 0, nullptr);
    EXPECT_EQ(BucketCount(mWorld.Bucket("opaque")), 2u) << "levels -1 and 0 of the visible instance";
    EXPECT_EQ(mWorld.mRegistries->mModels.Count(), 1u);

    // The shadow kind draws at level 0 with nothing excluded, and lets the shadow pass update the view; the
    // level the views chose stays for the main view.
    mWorld.mSetup->Manager().ClearAll();
    ahead.Env()->mLevelOfDetail = 2;
    Scene::cSceneObjectModelInstanceShadow shadow(&mManager, &ahead);
    shadow.AddToBuckets(mView, Model::kShadowPass);
    EXPECT_EQ(ahead.Env()->mLevelOfDetail, 2);
    EXPECT_TRUE(ahead.ShadowPassRequested());
    EXPECT_EQ(BucketCount(mWorld.Bucket("opaque")), 2u) << "levels -1 and 0";
    shadow.UpdateForView(mView, Model::kShadowPass);
    EXPECT_FALSE(ahead.ShadowPassRequested());
}

TEST_F(SceneManagers, ScreenRectangleOfAnObjectAheadIsCentred)
{
    auto* object = new Scene::cSceneObjectFixed(&mManager, nullptr, 1, {Vector3(0, 0, 10), 2.0f}, Box3());
    Box3 box;
    box.Set(-1, 1, -1, 1, 9, 11);
    delete object;
    Scene::cSceneObjectFixed fixed(&mManager, nullptr, 1, {Vector3(0, 0, 10), 2.0f}, box);
    mManager.Add(&fixed);
    mManager.Cull(0, mView, Scene::kCullScreenRects);
    const float width = float(mWorld.mDevice->BackBuffer()->Width());
    const float height = float(mWorld.mDevice->BackBuffer()->Height());
    EXPECT_NEAR(fixed.mScreenRect.mMin.x + fixed.mScreenRect.mMax.x, width, 0.01f);
    EXPECT_NEAR(fixed.mScreenRect.mMin.y + fixed.mScreenRect.mMax.y, height, 0.01f);
    EXPECT_GT(fixed.mScreenRect.mMax.x - fixed.mScreenRect.mMin.x, 1.0f);
    mManager.Flip();
    Box3 rect;
    EXPECT_TRUE(mManager.GetScreenRect(mView, 0, rect));
    EXPECT_EQ(rect.mMin.x, fixed.mScreenRect.mMin.x);
    EXPECT_FALSE(mManager.GetScreenRect(mView, 1, rect));
}

TEST(SceneDirectory, ForwardsOnlyToRegisteredNamesAndRefusesANinthManager)
{
    Scene::cSceneManagerDirectory directory;
    EXPECT_EQ(Scene::cSceneManagerDirectory::Get(), &directory);
    Scene::cSceneManager* main = directory.Register(std::make_unique<Scene::cSceneManagerBasic>("main"));
    directory.Register(std::make_unique<Scene::cSceneManagerShadowCaster>("shadowcaster"));
    EXPECT_EQ(directory.Find("main"), main);
    EXPECT_EQ(directory.Find("Main"), nullptr);
    Pigmo2::cView view = ViewAt();
    Box3 rect;
    uint32_t bits[1] = {};
    directory.Cull("missing", 0, view, 0);
    directory.AddVisible("missing", 0, view, 0, nullptr);
    directory.CullAndAddAll("missing", view, 0);
    directory.ObjectMoved("missing", nullptr);
    directory.AddObject("missing", nullptr);
    directory.Flip("missing");
    directory.MarkVisibleSections("missing", 0, bits);
    EXPECT_FALSE(directory.GetScreenRect("missing", view, 0, rect));
    EXPECT_EQ(directory.GetSubmitCount("missing"), 0u);
    EXPECT_EQ(directory.GetSubmitCount("main"), 1u);
    directory.AddVisible("main", 0, view, 0, nullptr);
    directory.CullAndAddAll("main", view, 0);
    EXPECT_EQ(directory.GetSubmitCount("main"), 3u);

    static const char* const kNames[] = {"m2", "m3", "m4", "m5", "m6", "m7", "m8"};
    for (const char* name : kNames)
        directory.Register(std::make_unique<Scene::cSceneManagerBasic>(name));
    EXPECT_EQ(directory.Count(), Scene::cSceneManagerDirectory::kCapacity);
    EXPECT_EQ(directory.Find("m8"), nullptr);
}

TEST(SceneLoading, FiftyLoadsAndUnloadsLeaveNoGraphicsObjectBehind)
{
    cModelWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    WriteModel("scene_cycle", Model::WriteModelFile(SmallModel()));
    Scene::cSceneManagerDirectory directory;
    directory.Register(std::make_unique<Scene::cSceneManagerBasic>("main"));
    Pigmo2::cView view = ViewAt();
    const size_t before = world.mDevice->LiveResources();
    for (int round = 0; round < 50; ++round)
    {
        std::vector<std::unique_ptr<Model::cModelInstanceFile>> instances;
        for (int i = 0; i < 4; ++i)
        {
            const bool privateCopy = i == 3;
            instances.push_back(std::make_unique<Model::cModelInstanceFile>(
                "rmodel|scene_cycle", nullptr, world.mMaterials.get(), false, privateCopy));
            Matrix43 frame;
            frame.mTranslation = Vector3(float(i), 0, 10);
            instances.back()->SetWorldMatrix(frame);
            instances.back()->SetTransform(0.0f);
            directory.AddObject("main",
                                new Scene::cSceneObjectModelInstance(directory.Find("main"), instances.back().get()));
        }
        ASSERT_GT(world.mDevice->LiveResources(), before);
        directory.Cull("main", 0, view, 6);
        directory.Flip("main");
        directory.AddVisible("main", 0, view, 0, nullptr);
        world.mSetup->Manager().RenderPass(kPassMain);
        directory.Find("main")->DeleteAllObjects();
        instances.clear();
        world.mRegistries->DeleteAll();
        // The shared declaration cache keeps its declarations for the program's life.
        ASSERT_EQ(world.mDevice->LiveResources(), before + world.mDeclarations->Count()) << "round " << round;
    }
}

} // namespace
