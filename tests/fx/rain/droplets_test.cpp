#include "fx/rain/droplets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Numbers of the race camera modes the tests use.
constexpr int32_t kChase = 0;
constexpr int32_t kCockpit = 3;
constexpr int32_t kTrackCam = 6;
constexpr int32_t kHelicopter = 7;

sDropletCamera Camera(int32_t mode, const Vector3& position = Vector3())
{
    sDropletCamera camera;
    camera.mMode = mode;
    camera.mPosition = position;
    return camera;
}

/// Every block spawns on every free slot each tick, and nothing fades out.
DropletParamTable Downpour()
{
    DropletParamTable table{};
    for (sDropletParams& p : table)
    {
        p.mGravity = 0.001f;
        p.mFreq = 1.0f;
        p.mSize = 0.05f;
        p.mAlpha = 1.0f;
        p.mStretch = 20.0f;
        p.mSprayFocus = 1.0f;
    }
    return table;
}

TEST(DropletDirection, IsTheUnitVelocityOrStraightDownWithoutOne)
{
    const struct
    {
        float mVx, mVy, mX, mY;
    } cases[] = {{3.0f, 4.0f, 0.6f, 0.8f}, {0.0f, -2.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        float x = -9.0f, y = -9.0f;
        DropletDirection(c.mVx, c.mVy, x, y);
        EXPECT_FLOAT_EQ(x, c.mX) << c.mVx << "," << c.mVy;
        EXPECT_FLOAT_EQ(y, c.mY) << c.mVx << "," << c.mVy;
    }
}

TEST(DropletBlocks, FollowTheCameraModes)
{
    const struct
    {
        int32_t mMode;
        eDropletBlock mBlock;
    } cases[] = {{-1, eDropletBlock::Frontend}, {0, eDropletBlock::Normal},    {2, eDropletBlock::Normal},
                 {20, eDropletBlock::Normal},   {3, eDropletBlock::Cockpit},   {4, eDropletBlock::Cockpit},
                 {6, eDropletBlock::Trackcam},  {9, eDropletBlock::Trackcam},  {11, eDropletBlock::Bikecam},
                 {16, eDropletBlock::Bikecam},  {17, eDropletBlock::Wheelcam}, {18, eDropletBlock::Wheelcam},
                 {5, eDropletBlock::None},      {7, eDropletBlock::None},      {8, eDropletBlock::None},
                 {10, eDropletBlock::None},     {19, eDropletBlock::None},     {22, eDropletBlock::None}};
    for (const auto& c : cases)
        EXPECT_EQ(DropletBlockForMode(c.mMode), c.mBlock) << c.mMode;
}

TEST(DropletField, ANewDropIsDrawnRunningDownWithoutNaN)
{
    cDropletField field;
    const std::vector<sDropletCamera> cameras = {Camera(kCockpit)};
    field.SetUp(true, cameras);
    field.Update(cameras, Downpour());
    ASSERT_GT(field.LiveCount(), 0u);
    std::vector<sDropletVertex> vertices(kMaxDroplets * 4);
    const size_t drawn = field.BuildVertices(0, cameras[0], 0, Downpour(), vertices);
    ASSERT_EQ(drawn, field.LiveCount());
    for (size_t i = 0; i < drawn * 4; ++i)
    {
        // Spawned this tick: no velocity yet, so the quad points down the screen, unstretched.
        EXPECT_EQ(vertices[i].mDirX, 0.0f);
        EXPECT_EQ(vertices[i].mDirY, 1.0f);
        EXPECT_EQ(vertices[i].mStretch, 1.0f);
        EXPECT_FALSE(std::isnan(vertices[i].mAlpha));
    }
    EXPECT_EQ(vertices[0].mCornerU, -0.5f);
    EXPECT_EQ(vertices[0].mCornerV, 0.5f);
    EXPECT_EQ(vertices[2].mCornerU, 0.5f);
    EXPECT_EQ(vertices[2].mCornerV, -0.5f);
}

TEST(DropletField, MakesNothingWhenInactiveOrInAModeWithoutDrops)
{
    {
        // In the dry, or with the drops switched off, the set-up leaves the field inactive.
        cDropletField field;
        const std::vector<sDropletCamera> cameras = {Camera(kChase)};
        field.SetUp(false, cameras);
        for (int tick = 0; tick < 50; ++tick)
            field.Update(cameras, Downpour());
        EXPECT_EQ(field.LiveCount(), 0u);
        std::vector<sDropletVertex> vertices(kMaxDroplets * 4);
        EXPECT_EQ(field.BuildVertices(0, cameras[0], 0, Downpour(), vertices), 0u);
    }
    {
        // The helicopter shows no drops, even in the rain.
        cDropletField field;
        const std::vector<sDropletCamera> cameras = {Camera(kHelicopter)};
        field.SetUp(true, cameras);
        for (int tick = 0; tick < 50; ++tick)
            field.Update(cameras, Downpour());
        EXPECT_EQ(field.LiveCount(), 0u);
    }
}

TEST(DropletField, ACameraLookingDownWithTiltOffGetsNoNewDrops)
{
    cDropletField field;
    std::vector<sDropletCamera> cameras = {Camera(kTrackCam)};
    cameras[0].mForward = Vector3(0.0f, -0.3f, 0.954f);
    DropletParamTable params = Downpour();
    params[size_t(eDropletBlock::Trackcam)].mTiltOff = 5.0f;
    field.SetUp(true, cameras);
    for (int tick = 0; tick < 20; ++tick)
        field.Update(cameras, params);
    EXPECT_EQ(field.LiveCount(), 0u);
    // Level again, it rains on the lens.
    cameras[0].mForward = Vector3(0.0f, 0.0f, 1.0f);
    field.Update(cameras, params);
    EXPECT_GT(field.LiveCount(), 0u);
}

TEST(DropletField, ACutFreesEveryDropOfThatViewOnly)
{
    const struct
    {
        const char* mWhat;
        int32_t mMode;
        Vector3 mPosition;
    } cuts[] = {{"mode switch", kCockpit, Vector3()}, {"jump of 2 m", kChase, Vector3(2.0f, 0.0f, 0.0f)}};
    for (const auto& cut : cuts)
    {
        cDropletField field;
        std::vector<sDropletCamera> cameras = {Camera(kChase), Camera(kChase, Vector3(50.0f, 0.0f, 0.0f))};
        DropletParamTable params = Downpour();
        field.SetUp(true, cameras);
        field.Update(cameras, params);
        ASSERT_EQ(field.LiveCount(), kMaxDroplets) << cut.mWhat;
        // No new drops from here on: what is left after the cut is what survived it.
        for (sDropletParams& p : params)
            p.mFreq = 0.0f;
        cameras[0].mMode = cut.mMode;
        cameras[0].mPosition = cut.mPosition;
        field.Update(cameras, params);
        size_t first = 0, second = 0;
        for (const sDroplet& d : field.Droplets())
        {
            first += d.mView == 0 ? 1 : 0;
            second += d.mView == 1 ? 1 : 0;
        }
        EXPECT_EQ(first, 0u) << cut.mWhat;
        EXPECT_GT(second, 0u) << cut.mWhat;
    }
}

TEST(DropletField, AFullTableSpawnsOnlyIntoFreedSlots)
{
    cDropletField field;
    const std::vector<sDropletCamera> cameras = {Camera(kChase)};
    DropletParamTable params = Downpour();
    field.SetUp(true, cameras);
    field.Update(cameras, params);
    ASSERT_EQ(field.LiveCount(), kMaxDroplets);
    const std::array<sDroplet, kMaxDroplets> before = field.Droplets();
    field.Update(cameras, params);
    // Every slot still holds the drop it had, moved on by a tick.
    size_t same = 0;
    for (size_t i = 0; i < kMaxDroplets; ++i)
        same += field.Droplets()[i].mSize == before[i].mSize && field.Droplets()[i].mX == before[i].mX + before[i].mVx
                    ? 1
                    : 0;
    EXPECT_EQ(same, kMaxDroplets);
}

TEST(DropletField, DrainingDropsDieAndAClearEmptiesTheTable)
{
    cDropletField field;
    const std::vector<sDropletCamera> cameras = {Camera(kChase)};
    DropletParamTable params = Downpour();
    field.SetUp(true, cameras);
    field.Update(cameras, params);
    ASSERT_GT(field.LiveCount(), 0u);
    for (sDropletParams& p : params)
    {
        p.mFreq = 0.0f;
        p.mFadeout = 1.0f;
        p.mFadeSpeed = 0.5f;
    }
    for (int tick = 0; tick < 4; ++tick)
        field.Update(cameras, params);
    EXPECT_EQ(field.LiveCount(), 0u);

    field.Update(cameras, Downpour());
    ASSERT_GT(field.LiveCount(), 0u);
    field.Clear();
    EXPECT_EQ(field.LiveCount(), 0u);
}

} // namespace

namespace
{
// The chase camera's own tuning, a still camera: the drops that land run down the lens, each drawn as a
// streak along its way, and none climbs.
TEST(DropletField, DropsRunDownTheLensUnderTheChaseCamerasTuning)
{
    DropletParamTable params = CurrentDropletParams();
    sDropletParams& chase = params[size_t(DropletBlockForMode(kChase))];
    chase.mFadeout = 0.0f; // every drop lives through the test
    cDropletField field;
    const std::vector<sDropletCamera> cameras = {Camera(kChase)};
    field.SetUp(true, cameras);
    while (field.LiveCount() == 0)
        field.Update(cameras, params);
    const std::array<sDroplet, kMaxDroplets> landed = field.Droplets();
    for (int tick = 0; tick < 180; ++tick)
        field.Update(cameras, params);
    int compared = 0;
    for (size_t i = 0; i < kMaxDroplets; ++i)
    {
        if (landed[i].mView < 0 || field.Droplets()[i].mView < 0)
            continue;
        // A slot freed and taken again in between holds another drop.
        if (field.Droplets()[i].mSize != landed[i].mSize)
            continue;
        EXPECT_GT(field.Droplets()[i].mY - landed[i].mY, 0.1f) << "three seconds move a drop a tenth of the view";
        ++compared;
    }
    EXPECT_GT(compared, 0);
    std::vector<sDropletVertex> vertices(kMaxDroplets * 4);
    const size_t drawn = field.BuildVertices(0, cameras[0], 0, params, vertices);
    size_t streaks = 0;
    for (size_t i = 0; i < drawn * 4; i += 4)
        streaks += vertices[i].mStretch > 1.5f && vertices[i].mDirY > 0.99f ? 1 : 0;
    EXPECT_GE(streaks, size_t(compared)) << "a running drop is drawn as a streak down the view";
}
} // namespace
