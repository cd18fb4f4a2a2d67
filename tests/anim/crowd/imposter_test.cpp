// The imposter manager's layout and quads, without a graphics device: the tile table, the tile camera,
// the facing choice, the clears and blobs of the atlas, and the three quad sets.

#include "anim/crowd/character_imposter_manager.h"

#include "core/maths/half_float.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using SkinnedModel::cCharacterImposterManager;
using SkinnedModel::sTexelRect;

constexpr float kDegree = 3.14159265f / 180.0f;

class Imposters : public ::testing::Test
{
protected:
    void TearDown() override
    {
        mManager.Shutdown();
        mManager.mEnabled = false;
        mManager.mFacingCamera = nullptr;
        mManager.mGpuFaceMe = true;
    }

    /// A 1024 atlas of 64-texel tiles, four facing angles, 64 slots.
    void Start(int32_t capacity = 6000, int32_t angles = 4, int32_t tile = 64)
    {
        SkinnedModel::sImposterSetup setup;
        setup.mTileWidth = setup.mTileHeight = tile;
        setup.mFacingAngleCount = angles;
        setup.mFacingAngles = {0.0f, 0.5759587f, -0.5759587f, 3.1415927f};
        setup.mSlotCount = 64;
        setup.mRefreshCount = 32;
        setup.mQuadCapacity = capacity;
        mManager.mEnabled = true;
        ASSERT_TRUE(mManager.Init(setup));
    }

    cCharacterImposterManager& mManager = cCharacterImposterManager::Get();
};

TEST_F(Imposters, TilesOfASlotAndAngleInTheTableAndTheirProjection)
{
    Start();
    EXPECT_EQ(mManager.TileRect(6), (sTexelRect{384, 0, 64, 64}));
    EXPECT_EQ(mManager.TileRect(17), (sTexelRect{64, 64, 64, 64}));
    // Slot 1 at angle 2 is tile 6; the table holds its corners in half floats, inset but at the bottom.
    float uv[8];
    HalvesToFloats(mManager.UvEntry(1, 2), uv);
    const float expected[8] = {6 * 0.0625f + 0.005f, 0.005f,  7 * 0.0625f - 0.005f, 0.005f,
                               7 * 0.0625f - 0.005f, 0.0625f, 6 * 0.0625f + 0.005f, 0.0625f};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(uv[i], expected[i], 0.0005f) << "corner value " << i;

    const Matrix44 p = mManager.TileProjection(6);
    EXPECT_FLOAT_EQ(p[0].x, 0.0625f);
    EXPECT_FLOAT_EQ(p[1].y, 0.0625f);
    EXPECT_FLOAT_EQ(p[3].x, -0.1875f);
    EXPECT_FLOAT_EQ(p[3].y, 0.9375f);
    // The centre of the view lands in the middle of tile 6, counted from the atlas's top row.
    const Vector4 centre(0, 0, 0.5f, 1);
    const float x = centre.x * p[0].x + p[3].x, y = centre.y * p[1].y + p[3].y;
    EXPECT_FLOAT_EQ((x + 1.0f) / 2.0f * 1024.0f, 384.0f + 32.0f);
    EXPECT_FLOAT_EQ((1.0f - y) / 2.0f * 1024.0f, 32.0f);
}

TEST_F(Imposters, ANewAngleCountRebuildsTheTableAtOnce)
{
    Start(6000, 1, 128);
    float before[8];
    HalvesToFloats(mManager.UvEntry(1, 0), before);
    EXPECT_NEAR(before[0], 0.125f + 0.005f, 0.0005f) << "slot 1 is tile 1 with one angle";
    mManager.SetTileSize(64, 64);
    mManager.SetFacingAngles(32, 4, nullptr);
    EXPECT_TRUE(mManager.UvTableDirty());
    float after[8];
    HalvesToFloats(mManager.UvEntry(1, 0), after);
    EXPECT_NEAR(after[0], 4 * 0.0625f + 0.005f, 0.0005f) << "and tile 4 with four";
    EXPECT_EQ(mManager.FacingAngleCount(), 4);
}

TEST_F(Imposters, TheFacingAngleThatBestShowsThePersonToTheCamera)
{
    Start();
    cCameraView camera;
    mManager.mFacingCamera = &camera;
    const float s = std::sin(33.0f * kDegree), c = std::cos(33.0f * kDegree);
    struct sCase
    {
        Vector3 mCamera;
        int32_t mAngle;
    };
    // A person at the origin facing +z; ties keep the earlier angle.
    for (const sCase& t :
         {sCase{{0, 5, 10}, 0}, sCase{{0, 5, -10}, 3}, sCase{{-s * 10, 1, c * 10}, 1}, sCase{{s * 10, 1, c * 10}, 2}})
    {
        camera.mPosition = t.mCamera;
        Matrix43 frame;
        frame.SetIdentity();
        EXPECT_EQ(mManager.ChooseFacingAngle(frame), t.mAngle) << t.mCamera.x << ", " << t.mCamera.z;
        // The frame now faces the camera about its up axis.
        const float l = std::sqrt(t.mCamera.x * t.mCamera.x + t.mCamera.z * t.mCamera.z);
        EXPECT_NEAR(frame.mRow[2].x, t.mCamera.x / l, 1e-5f);
        EXPECT_NEAR(frame.mRow[2].z, t.mCamera.z / l, 1e-5f);
        EXPECT_NEAR(frame.mRow[1].y, 1.0f, 1e-5f);
    }
    // A person turned half round sees the camera behind it from the front.
    camera.mPosition = Vector3(0, 5, -10);
    Matrix43 turned;
    turned.SetIdentity();
    turned.mRow[0] = Vector3(-1, 0, 0);
    turned.mRow[2] = Vector3(0, 0, -1);
    EXPECT_EQ(mManager.ChooseFacingAngle(turned), 0);

    mManager.mFacingCamera = nullptr;
    Matrix43 frame;
    frame.SetIdentity();
    frame.mRow[2] = Vector3(0, 0, -1);
    EXPECT_EQ(mManager.ChooseFacingAngle(frame), 0);
    EXPECT_EQ(frame.mRow[2].z, -1.0f) << "without a camera the frame is not turned";
}

TEST_F(Imposters, QuadsStandOnTheirPointAndASetTakesOneLessThanItHolds)
{
    Start(6);
    Matrix43 frame;
    frame.SetIdentity();
    frame.mTranslation = Vector3(10, 2, -30);
    for (int i = 0; i < 8; ++i)
        mManager.AddQuad(frame, i == 0 ? -3 : 5, 0.75f, 1.0f);
    const int32_t set = mManager.CurrentBuffer();
    EXPECT_EQ(mManager.QuadCount(set), 5);
    const auto v = mManager.Vertices(set);
    const float corners[4][2] = {{-1.4f, 2.8f}, {1.4f, 2.8f}, {1.4f, 0.0f}, {-1.4f, 0.0f}};
    float slot0[8];
    HalvesToFloats(mManager.UvEntry(0, 0), slot0);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(v[k].mPosition[0], 10.0f);
        EXPECT_EQ(v[k].mPosition[1], 2.0f);
        EXPECT_EQ(v[k].mPosition[2], -30.0f);
        EXPECT_FLOAT_EQ(v[k].mCorner[0], corners[k][0]);
        EXPECT_FLOAT_EQ(v[k].mCorner[1], corners[k][1]);
        EXPECT_EQ(v[k].mAlpha, 0.75f);
        EXPECT_EQ(v[k].mUv[0], slot0[k * 2]) << "a negative slot draws slot 0's tiles";
        EXPECT_EQ(v[k].mUv[1], slot0[k * 2 + 1]);
    }

    // Turned on the processor, the corners are placed at three quarters of the quad's size.
    mManager.mGpuFaceMe = false;
    mManager.Rotate();
    mManager.AddQuad(frame, 1, 1.0f, 1.0f);
    const auto turned = mManager.Vertices(mManager.CurrentBuffer());
    ASSERT_EQ(turned.size(), 4u);
    EXPECT_FLOAT_EQ(turned[0].mPosition[0], 10.0f - 1.4f * 0.75f);
    EXPECT_FLOAT_EQ(turned[0].mPosition[1], 2.0f + 2.8f * 0.75f);
    EXPECT_EQ(turned[0].mCorner[0], 0.0f);

    mManager.mEnabled = false;
    mManager.AddQuad(frame, 1, 1.0f, 1.0f);
    EXPECT_EQ(mManager.QuadCount(mManager.CurrentBuffer()), 1) << "nothing is added while disabled";
}

TEST_F(Imposters, RotateMovesTheSetsAndTheRing)
{
    Start();
    EXPECT_EQ(mManager.RingStart(), 0);
    const int32_t first = mManager.CurrentBuffer();
    Matrix43 frame;
    frame.SetIdentity();
    mManager.AddQuad(frame, 0, 1.0f, 1.0f);
    mManager.Rotate();
    EXPECT_EQ(mManager.CurrentBuffer(), (first + 1) % 3);
    EXPECT_EQ(mManager.QuadCount(mManager.CurrentBuffer()), 0);
    EXPECT_EQ(mManager.RingStart(), 32);
    mManager.SetFacingAngles(16, 4, nullptr);
    mManager.Rotate();
    EXPECT_EQ(mManager.RingStart(), 48);
    mManager.SetFacingAngles(32, 4, nullptr);
    mManager.Rotate();
    EXPECT_EQ(mManager.RingStart(), 16);
}

TEST_F(Imposters, RectanglesOfARowMergeAndClearsCoverWholeTexels)
{
    Start();
    std::vector<sTexelRect> in;
    for (int32_t t : {4, 5, 6, 7, 15, 16, 40})
        in.push_back(mManager.TileRect(t));
    std::array<sTexelRect, 8> out;
    const int32_t n = cCharacterImposterManager::MergeRects(out, in);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0], (sTexelRect{256, 0, 256, 64}));
    EXPECT_EQ(out[1], (sTexelRect{960, 0, 64, 64})) << "the end of row 0";
    EXPECT_EQ(out[2], (sTexelRect{0, 64, 64, 64})) << "the start of row 1 stays apart";
    EXPECT_EQ(out[3], (sTexelRect{512, 128, 64, 64}));

    const Gfx::sRect r = cCharacterImposterManager::ClearPixels({64.0f - 3e-6f, 0.0f, 64.0f, 64.0f});
    EXPECT_EQ(r.mLeft, 64);
    EXPECT_EQ(r.mRight, 128);
    EXPECT_EQ(r.mTop, 0);
    EXPECT_EQ(r.mBottom, 64);
}

TEST_F(Imposters, SmallMipLevelsHoldBlobs)
{
    Start();
    EXPECT_EQ(mManager.MipCount(), 11);
    EXPECT_EQ(mManager.MipsToGenerate(), 2) << "tiles of 32 and 16 texels are reduced";
    struct sCase
    {
        int32_t mLevel;
        std::array<int32_t, 4> mBlob;
    };
    // Levels 7 to 10 have tiles below one texel and take the table's last row.
    for (const sCase& c : {sCase{3, {3, 3, 2, 4}}, sCase{4, {1, 1, 1, 3}}, sCase{5, {0, 0, 1, 1}},
                           sCase{6, {0, 0, 1, 1}}, sCase{7, {0, 0, 1, 1}}, sCase{10, {0, 0, 1, 1}}})
        EXPECT_EQ(mManager.BlobAt(c.mLevel), c.mBlob) << "level " << c.mLevel;
    EXPECT_EQ(cCharacterImposterManager::BlobColour(9), (std::array<float, 4>{0.0f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(cCharacterImposterManager::BlobColour(4), (std::array<float, 4>{0.25f, 0.125f, 0.0f, 1.0f}));
}

TEST_F(Imposters, TheTileCameraFramesTheSphere)
{
    Start();
    mManager.SetupCamera(20.0f * kDegree, Vector4(0, 1, 0, 1));
    const cCameraView& camera = mManager.TileCamera();
    EXPECT_FLOAT_EQ(camera.mPosition.x, 0.3f);
    EXPECT_FLOAT_EQ(camera.mPosition.y, 1.2f);
    EXPECT_NEAR(camera.mPosition.z, 5.79f, 0.01f);
    EXPECT_FLOAT_EQ(camera.mOrientation.mRow[0].x, 1.0f) << "the right row negated";
    EXPECT_FLOAT_EQ(camera.mOrientation.mRow[2].z, -1.0f);
    EXPECT_FLOAT_EQ(camera.mWidth, camera.mHeight) << "a square atlas";
}

TEST_F(Imposters, SetUpsTheAtlasCannotHoldAreRefused)
{
    SkinnedModel::sImposterSetup setup;
    setup.mSlotCount = 65; // 64 tiles of 128 texels with one angle
    mManager.mEnabled = true;
    EXPECT_FALSE(mManager.Init(setup));
    setup.mSlotCount = 64;
    setup.mFacingAngleCount = 5;
    EXPECT_FALSE(mManager.Init(setup));
    setup.mFacingAngleCount = 1;
    setup.mQuadCapacity = 10923;
    EXPECT_FALSE(mManager.Init(setup));
    setup.mQuadCapacity = 6000;
    setup.mTileWidth = 0;
    EXPECT_FALSE(mManager.Init(setup));
    EXPECT_FALSE(mManager.IsReady());
}

} // namespace
