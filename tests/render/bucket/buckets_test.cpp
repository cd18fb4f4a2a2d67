#include "bucket_test_support.h"

#include "render/bucket/render_item.h"
#include "render/shader/shader_instance.h"

#include "core/debug_output.h"
#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BucketTest;

namespace
{
std::string& Captured()
{
    static std::string text;
    return text;
}

class Buckets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Captured().clear();
        mPrevious = SetDebugSink([](const char* text) { Captured() += text; });
        mWorld = std::make_unique<cBucketWorld>(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    }
    void TearDown() override
    {
        mWorld.reset();
        SetDebugSink(mPrevious);
    }
    cRenderableBucketManager& Manager() { return mWorld->mSetup->Manager(); }

    std::unique_ptr<cBucketWorld> mWorld;
    DebugSinkFn mPrevious = nullptr;
};
} // namespace

TEST_F(Buckets, TheMainPassDrawsItsBucketsInRegistrationOrder)
{
    std::vector<int> order;
    const char* const names[] = {
        "alpha", "sky", "opaque", "bike", "KV_Real_time_shadow_caster_Z", "KV_ReflectionCaster_O_Track"};
    std::vector<std::unique_ptr<cCountingRenderable>> renderables;
    std::vector<cRenderItem> items;
    items.reserve(std::size(names));
    for (int i = 0; i < int(std::size(names)); ++i)
    {
        renderables.push_back(std::make_unique<cCountingRenderable>(i, &order));
        items.push_back(mWorld->Item(*renderables.back(), 1));
        ASSERT_NE(mWorld->Bucket(names[i]), nullptr) << names[i];
        EXPECT_EQ(mWorld->Bucket(names[i])->Add(&items.back(), nullptr), 1u) << names[i];
    }
    Manager().RenderPass(kPassMain);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0})) << "bike, opaque, sky, alpha; no caster";
    EXPECT_TRUE(Captured().empty()) << Captured();
    EXPECT_EQ(Manager().FindBucket("veggie_opaque"), nullptr);

    // The pass emptied what it drew; the inactive casters kept their entries.
    order.clear();
    Manager().ActivateOnly(kPassShadow | kPassOffscreen, true);
    Manager().RenderPass(~0u);
    EXPECT_EQ(order, (std::vector<int>{4}));
}

TEST_F(Buckets, ADisabledBucketTakesNothingAndDrawsNothing)
{
    cCountingRenderable renderable(0);
    cRenderItem item = mWorld->Item(renderable, 1);
    Pigmo2::cRenderableBucket* opaque = mWorld->Bucket("opaque");
    opaque->Add(&item, nullptr);
    opaque->SetEnabled(false);
    EXPECT_EQ(opaque->Add(&item, nullptr), 0u);
    Manager().RenderPass(kPassMain);
    EXPECT_EQ(renderable.mDraws, 0);
    opaque->SetEnabled(true);
    opaque->Clear();

    // A full bucket refuses further entries, once with a line.
    Pigmo2::cRenderableBucket* particles = mWorld->Bucket("particles");
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(particles->Add(&item, nullptr), uint32_t(i + 1));
    EXPECT_EQ(particles->Add(&item, nullptr), 0u);
    EXPECT_EQ(particles->Add(&item, nullptr), 0u);
    EXPECT_EQ(Captured(), "bucket 'particles' full (256 entries); entries dropped\n");
    Manager().RenderPass(kPassMain);
    EXPECT_EQ(renderable.mDraws, 256);
}

TEST_F(Buckets, EnvironmentsApplyOncePerRunAndItemsWithoutMaterialsAreSkipped)
{
    cCountingEnv a, b;
    a.Drawn(Pigmo2::cLocalRenderEnv::kTrans).SetVector4({7, 0, 0, 0});
    std::vector<int> order;
    cCountingRenderable r0(0, &order), r1(1, &order), r2(2, &order), r3(3, &order);
    cRenderItem items[] = {mWorld->Item(r0, 1), mWorld->Item(r1, 2), mWorld->Item(r2, 1), mWorld->Item(r3, 1)};
    items[3].SetShaderInstance(nullptr);
    Pigmo2::cRenderableBucket* track = mWorld->Bucket("track");
    track->Add(&items[0], &a);
    track->Add(&items[1], &a);
    track->Add(&items[2], &b);
    track->Add(&items[3], &b);
    Manager().RenderPass(kPassMain);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.mApplied, 1);
    EXPECT_EQ(b.mApplied, 1);
    EXPECT_EQ(mWorld->mGlobals->FindConstant("Trans")->Values()[0], 0.0f) << "b's drawn frame is in force";
    EXPECT_EQ(Pigmo2::CurrentRenderEnv(), &b);
}

TEST_F(Buckets, SortedBucketsGroupByEnvironmentAndShaderOnlyWhenAsked)
{
    std::vector<int> order;
    cCountingEnv a, b;
    std::vector<std::unique_ptr<cCountingRenderable>> renderables;
    std::vector<cRenderItem> items;
    items.reserve(6);
    Pigmo2::cLocalRenderEnv* envs[] = {&b, &a, &b, &a, &b, &a};
    const uint32_t materials[] = {2, 1, 1, 2, 2, 1};
    for (int i = 0; i < 6; ++i)
    {
        renderables.push_back(std::make_unique<cCountingRenderable>(i, &order));
        items.push_back(mWorld->Item(*renderables.back(), materials[i]));
    }
    for (const char* name : {"opaque", "bike"})
    {
        order.clear();
        for (int i = 0; i < 6; ++i)
            mWorld->Bucket(name)->Add(&items[i], envs[i]);
        Manager().RenderPass(kPassMain);
        if (std::string(name) == "opaque")
        {
            // a was made first; within an environment the materials follow their creation order.
            EXPECT_EQ(order, (std::vector<int>{1, 5, 3, 2, 0, 4})) << name;
        }
        else
        {
            EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5})) << name;
        }
    }
}

TEST_F(Buckets, BatchedRenderablesFlushWhenTheMaterialChangesAndAtTheEnd)
{
    cCountingRenderable r0(0), r1(1), r2(2);
    for (cCountingRenderable* r : {&r0, &r1, &r2})
        r->mFlags = Pigmo2::kRenderableBatched;
    cRenderItem items[] = {mWorld->Item(r0, 1), mWorld->Item(r1, 1), mWorld->Item(r2, 2)};
    for (cRenderItem& item : items)
        mWorld->Bucket("sky")->Add(&item, nullptr);
    Manager().RenderPass(kPassMain);
    EXPECT_EQ(r0.mFlushes, 0) << "the same material continues the batch";
    EXPECT_EQ(r1.mFlushes, 1) << "the next material ends it";
    EXPECT_EQ(r2.mFlushes, 1) << "the last entry ends its batch";
}

TEST_F(Buckets, SavedActiveFlagsComeBack)
{
    std::vector<uint32_t> before;
    for (size_t i = 0; i < Manager().Count(); ++i)
        before.push_back(Manager().Bucket(i).mActive);
    EXPECT_EQ(before[0], 0u) << "casters start inactive";
    EXPECT_EQ(before[8], 1u);
    Manager().SaveActive();
    Manager().SetAllActive(false);
    Manager().SetActiveByMask(true, kPassReflection, false);
    EXPECT_EQ(mWorld->Bucket("KV_ReflectionCaster_O_Sky")->mActive, 1u);
    EXPECT_EQ(mWorld->Bucket("opaque")->mActive, 0u);
    Manager().RestoreActive();
    for (size_t i = 0; i < Manager().Count(); ++i)
        EXPECT_EQ(Manager().Bucket(i).mActive, before[i]) << Manager().Bucket(i).Name();
    Manager().RestoreActive();
    EXPECT_NE(Captured().find("no saved bucket active flags"), std::string::npos);
}

TEST_F(Buckets, StateBlocksHoldTheTableStates)
{
    const cRenderStateBlock& particles = mWorld->Bucket("particles")->StateBlock();
    auto has = [&](Gfx::eRenderState state, uint32_t value) {
        for (const sRenderStatePair& p : particles)
            if (p.mState == state)
                return p.mValue == value;
        return false;
    };
    EXPECT_TRUE(has(Gfx::eRenderState::DstBlend, uint32_t(Gfx::eBlend::One)));
    EXPECT_TRUE(has(Gfx::eRenderState::DepthWrite, 0));
    EXPECT_TRUE(has(Gfx::eRenderState::Cull, uint32_t(Gfx::eCull::None)));

    // Drawing a bucket leaves the device's states as they were.
    cCountingRenderable r(0);
    cRenderItem item = mWorld->Item(r, 1);
    const uint32_t blend = mWorld->mDevice->RenderState(Gfx::eRenderState::Blend);
    mWorld->Bucket("particles")->Add(&item, nullptr);
    Manager().RenderPass(kPassMain);
    mWorld->mStack->Flush();
    EXPECT_EQ(mWorld->mDevice->RenderState(Gfx::eRenderState::Blend), blend);
}

TEST_F(Buckets, EnvironmentsPublishTheDrawnBufferAndGrowForReservations)
{
    constexpr uint32_t kFixed = Pigmo2::cLocalRenderEnv::kSlots;
    Pigmo2::cLocalRenderEnv env(kFixed, 5);
    env.Value(Pigmo2::cLocalRenderEnv::kObjectCameraPos, 0).SetVector4({1, 0, 0, 1});
    env.Value(Pigmo2::cLocalRenderEnv::kObjectCameraPos, 1).SetVector4({2, 0, 0, 1});
    env.Apply(1);
    EXPECT_EQ(mWorld->mGlobals->FindConstant("ObjectCameraPos")->Values()[0], 2.0f);
    env.Apply(0);
    EXPECT_EQ(mWorld->mGlobals->FindConstant("ObjectCameraPos")->Values()[0], 1.0f);

    EXPECT_EQ(env.ReserveSlots(5), kFixed);
    EXPECT_TRUE(Captured().empty());
    EXPECT_EQ(env.ReserveSlots(5), kFixed + 5);
    const std::string size = std::to_string(kFixed + 5);
    EXPECT_EQ(Captured(), "first unused: " + size + "\ncount: 5\nsize: " + size + "\n");
    EXPECT_EQ(env.FloatSlots(), kFixed + 10) << "the environment grew to hold them";

    Pigmo2::cLocalRenderEnv copy;
    copy = env;
    EXPECT_EQ(copy.FloatSlots(), kFixed + 10);
    EXPECT_EQ(copy.Value(Pigmo2::cLocalRenderEnv::kObjectCameraPos, 1).Values()[0], 2.0f);
    EXPECT_NE(copy.Serial(), env.Serial());
}

TEST_F(Buckets, ViewsDeriveTheirMatricesAndPublishThem)
{
    Pigmo2::cView view;
    view.Update();
    const Matrix44& p = view.mCamera.mProjection;
    EXPECT_FLOAT_EQ(p[0].x, 2.0f);
    EXPECT_FLOAT_EQ(p[1].y, 2.0f / 0.75f);
    EXPECT_FLOAT_EQ(p[2].z, 1.0f);
    EXPECT_FLOAT_EQ(p[2].w, 1.0f);
    EXPECT_FLOAT_EQ(p[3].z, -1000.0f / 999.0f);
    EXPECT_FLOAT_EQ(p[3].w, 0.0f);
    EXPECT_NEAR(view.mCamera.GetFovY(), 2.0f * std::atan(0.375f), 1e-6f);

    // A camera at (10, 2, 3) turned a quarter about y: front is +x, right is -z.
    view.mCamera.mPosition = Vector3(10, 2, 3);
    view.mCamera.mOrientation.Set(0, 0, -1, 0, 1, 0, 1, 0, 0);
    view.mCamera.mDirty = true;
    view.Update();
    const Matrix44 worldToView = view.mCamera.mView;
    // The point one metre in front of the camera lies on the view axis.
    const Vector4 ahead(11, 2, 3, 1);
    Vector4 inView;
    for (int c = 0; c < 4; ++c)
        inView[c] = ahead.x * worldToView[0][c] + ahead.y * worldToView[1][c] + ahead.z * worldToView[2][c] +
                    ahead.w * worldToView[3][c];
    EXPECT_NEAR(inView.x, 0.0f, 1e-5f);
    EXPECT_NEAR(inView.y, 0.0f, 1e-5f);
    EXPECT_NEAR(inView.z, 1.0f, 1e-5f);

    // The same view given explicitly yields the same camera.
    Pigmo2::cView explicitView;
    explicitView.mCamera.SetExplicitView(worldToView);
    explicitView.Update();
    EXPECT_NEAR(explicitView.mCamera.mPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(explicitView.mCamera.mPosition.z, 3.0f, 1e-5f);
    EXPECT_NEAR(explicitView.mCamera.mOrientation[0].z, -1.0f, 1e-6f);

    view.Apply();
    const float* published = mWorld->mGlobals->FindConstant("WorldCameraPos")->Values();
    EXPECT_EQ(published[0], 10.0f);
    EXPECT_EQ(published[3], 1.0f);
    const float* viewRows = mWorld->mGlobals->FindConstant("View")->Values();
    EXPECT_FLOAT_EQ(viewRows[3], worldToView[3].x) << "translation in the fourth column";
}

TEST_F(Buckets, TheViewStackReappliesTheViewBelow)
{
    Pigmo2::cView a, b;
    a.mCamera.mPosition = Vector3(1, 0, 0);
    b.mCamera.mPosition = Vector3(2, 0, 0);
    const float* position = mWorld->mGlobals->FindConstant("WorldCameraPos")->Values();
    PushView(&a);
    PushView(&b);
    EXPECT_EQ(GetCurrentView(), &b);
    EXPECT_EQ(position[0], 2.0f);
    PopView();
    EXPECT_EQ(GetCurrentView(), &a);
    EXPECT_EQ(position[0], 1.0f);
    PopView();
    EXPECT_EQ(GetCurrentView(), nullptr);
    PopView();

    // Pushes past the stack are refused and their pops undo nothing else.
    std::vector<Pigmo2::cView> views(17);
    for (Pigmo2::cView& v : views)
        PushView(&v);
    EXPECT_EQ(GetCurrentView(), &views[15]);
    EXPECT_NE(Captured().find("view stack full"), std::string::npos);
    PopView();
    EXPECT_EQ(GetCurrentView(), &views[15]);
    for (int i = 0; i < 16; ++i)
        PopView();
    EXPECT_EQ(GetCurrentView(), nullptr);
}

TEST_F(Buckets, AFrameCountsEachMaterialItDrawsOnce)
{
    cCountingRenderable r0(0), r1(1), r2(2);
    cRenderItem items[] = {mWorld->Item(r0, 1), mWorld->Item(r1, 2), mWorld->Item(r2, 1)};
    Pigmo2::cRenderableBucket* track = mWorld->Bucket("track");
    StartDrawnMaterialCount();
    for (cRenderItem& item : items)
        track->Add(&item, nullptr);
    Manager().RenderPass(kPassMain);
    EndDrawnMaterialCount();
    EXPECT_EQ(DrawnMaterialsLastFrame(), 2);

    // What is drawn outside a frame's count changes nothing; a frame drawing nothing counts none.
    track->Add(&items[1], nullptr);
    Manager().RenderPass(kPassMain);
    EndDrawnMaterialCount();
    EXPECT_EQ(DrawnMaterialsLastFrame(), 2);
    StartDrawnMaterialCount();
    EndDrawnMaterialCount();
    EXPECT_EQ(DrawnMaterialsLastFrame(), 0);
}
