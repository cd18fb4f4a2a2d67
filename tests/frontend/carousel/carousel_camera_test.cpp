#include "frontend/carousel/carousel.h"
#include "frontend/carousel/carousel_camera.h"
#include "frontend/carousel/picker_carousel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{

constexpr uint32_t kViewButton = 0x80000, kBackButton = 0x400;

std::vector<int32_t> gCalls;
void Record(int32_t state)
{
    gCalls.push_back(state);
}

class CarouselCameraStates : public ::testing::Test
{
protected:
    cCarouselCameraStateMachine mMachine;

    void SetUp() override
    {
        gCalls.clear();
        mMachine.SetStateDirections(0, true, true, true);
        mMachine.SetStateDirections(1, true, false, false);
        mMachine.SetStateCallback(0, &Record);
        mMachine.SetStateCallback(1, &Record);
        mMachine.AddLink(0, 1, kViewButton, false);
        mMachine.AddLink(1, 0, kBackButton, false);
        mMachine.GoToState(0, true);
    }
};

TEST_F(CarouselCameraStates, ALinkBlendsTheValuesInTwentyFiveTicks)
{
    EXPECT_EQ(gCalls, std::vector<int32_t>{0});
    EXPECT_EQ(mMachine.Values()[1], 1.0f);
    mMachine.HandleInput(kViewButton);
    EXPECT_EQ(mMachine.CurrentIndex(), 1);
    EXPECT_EQ(gCalls, (std::vector<int32_t>{0, 1}));
    for (int32_t tick = 0; tick < 24; ++tick)
        mMachine.HandleInput(0);
    EXPECT_GT(mMachine.Values()[1], 0.0f);
    mMachine.HandleInput(0);
    EXPECT_NEAR(mMachine.Values()[1], 0.0f, 1e-5f);
    EXPECT_EQ(mMachine.Values()[0], 1.0f);
}

TEST_F(CarouselCameraStates, APressMidBlendFollowsTheLinkFromTheValuesReached)
{
    mMachine.HandleInput(kViewButton);
    for (int32_t tick = 0; tick < 10; ++tick)
        mMachine.HandleInput(0);
    const float reached = mMachine.Values()[1];
    ASSERT_GT(reached, 0.5f);
    ASSERT_LT(reached, 0.7f);
    mMachine.HandleInput(kBackButton);
    EXPECT_EQ(mMachine.CurrentIndex(), 0);
    mMachine.HandleInput(0);
    EXPECT_NEAR(mMachine.Values()[1], reached + 0.04f * (1.0f - reached), 1e-5f);
}

TEST_F(CarouselCameraStates, UnmatchedMasksAndFullTablesAreRefused)
{
    // The back button has no link from the ring, and a link with mask 0 is never followed.
    EXPECT_TRUE(mMachine.AddLink(0, 2, 0, false));
    mMachine.HandleInput(kBackButton);
    mMachine.HandleInput(0xFFFFFFFFu & ~kViewButton);
    EXPECT_EQ(mMachine.CurrentIndex(), 0);

    EXPECT_FALSE(mMachine.AddLink(0, 16, kBackButton, false));
    EXPECT_FALSE(mMachine.AddLink(-1, 0, kBackButton, false));
    for (int32_t i = 2; i < cCarouselCameraStateMachine::kLinks; ++i)
        EXPECT_TRUE(mMachine.AddLink(0, 3, 1u << i, false));
    EXPECT_FALSE(mMachine.AddLink(0, 3, 1, false));
    mMachine.HandleInput(1);
    EXPECT_EQ(mMachine.CurrentIndex(), 0);
}

TEST(CarouselCameraStateMachine, BothWayLinksToggleAndADisabledStateRunsNoCallback)
{
    gCalls.clear();
    cCarouselCameraStateMachine machine;
    machine.SetStateDirections(3, true, true, false);
    machine.SetStateDirections(4, true, false, false);
    machine.SetStateCallback(3, &Record);
    machine.SetStateCallback(4, &Record);
    machine.SetStateCallback(5, &Record);
    machine.AddLink(3, 4, kViewButton, true);
    machine.AddLink(3, 5, kBackButton, false);
    machine.HandleInput(kViewButton); // no state yet: nothing
    EXPECT_EQ(machine.CurrentIndex(), -1);
    machine.GoToState(3, true);
    machine.HandleInput(kViewButton);
    machine.HandleInput(kViewButton);
    EXPECT_EQ(machine.CurrentIndex(), 3);
    EXPECT_EQ(gCalls, (std::vector<int32_t>{3, 4, 3}));
    machine.HandleInput(kBackButton);
    EXPECT_EQ(machine.CurrentIndex(), 5);
    EXPECT_EQ(gCalls.size(), 3u);
}

TEST(CarouselCamera, EasesByTheViewsSpeedAndNeverJumpsWhenRetargeted)
{
    const sCarouselView a{{0.0f, 1.0f, 5.0f}, 0.1f, 0.0f, 0.0f, 0.8f};
    const sCarouselView b{{2.0f, 1.0f, 3.0f}, 0.1f, 6.0f, 0.2f, 0.6f};
    cCarouselCamera camera;
    camera.MoveTo(a, false); // the first move takes the view at once
    EXPECT_FALSE(camera.IsMoving());
    EXPECT_EQ(camera.Current().mPosition.z, 5.0f);

    camera.MoveTo(b, false);
    EXPECT_TRUE(camera.IsMoving());
    std::vector<float> xs;
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        camera.Update();
        xs.push_back(camera.Current().mPosition.x);
    }
    // The yaw takes the short way: 6 rad is about -0.28 from 0.
    EXPECT_LT(camera.Current().mYaw, 0.0f);
    const float x = camera.Current().mPosition.x;
    camera.MoveTo(a, false);
    // One frame of the ease at most: 2 m at speed 0.1 moves up to pi / 2 x 0.2 m a frame.
    EXPECT_NEAR(camera.Current().mPosition.x, x, 0.32f);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_GT(xs[i], xs[i - 1]);
    for (int32_t frame = 0; frame < 20; ++frame)
        camera.Update();
    EXPECT_FALSE(camera.IsMoving());
    EXPECT_EQ(camera.Current().mPosition.x, 0.0f);

    // A view of speed 0 arrives at the next update instead of never.
    const sCarouselView still{{9.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.8f};
    camera.MoveTo(still, false);
    camera.Update();
    camera.Update();
    EXPECT_FALSE(camera.IsMoving());
    EXPECT_EQ(camera.Current().mPosition.x, 9.0f);
}

// The orbit view under the right stick and trigger: round and over by the sensitivity a stick step, both
// angles kept within a turn, the pitch held between level and straight down when it starts there.
TEST(CarouselOrbit, TheRightStickTurnsItAndTheTriggerBringsItIn)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    const struct
    {
        const char* mWhat;
        sCarouselOrbit mStart;
        sSpinnerControls mPad;
        float mYaw, mPitch, mRadius;
    } cases[] = {
        {"still", {1.0f, 0.5f, 1.5f}, {}, 1.0f, 0.5f, 1.5f},
        {"right turns it back", {1.0f, 0.5f, 1.5f}, {0, 0, 100, 0, 0, 0}, 0.97f, 0.5f, 1.5f},
        {"up looks further down", {1.0f, 0.5f, 1.5f}, {0, 0, 0, 100, 0, 0}, 1.0f, 0.53f, 1.5f},
        {"yaw wraps below 0", {0.01f, 0.5f, 1.5f}, {0, 0, 100, 0, 0, 0}, 2.0f * kPi - 0.02f, 0.5f, 1.5f},
        {"pitch held at straight down", {1.0f, kPi / 2.0f - 0.01f, 1.5f}, {0, 0, 0, 127, 0, 0}, 1.0f, kPi / 2.0f, 1.5f},
        {"pitch held at level", {1.0f, 0.01f, 1.5f}, {0, 0, 0, -127, 0, 0}, 1.0f, 0.0f, 1.5f},
        {"pitch outside the quarter wraps", {1.0f, 2.0f * kPi - 0.01f, 1.5f}, {0, 0, 0, 100, 0, 0}, 1.0f, 0.02f, 1.5f},
        {"full trigger", {1.0f, 0.5f, 1.5f}, {0, 0, 0, 0, 0, 255}, 1.0f, 0.5f, 1.5f - 255.0f / 256.0f},
        {"the left stick does nothing", {1.0f, 0.5f, 1.5f}, {127, -127, 0, 0, 255, 0}, 1.0f, 0.5f, 1.5f},
    };
    for (const auto& c : cases)
    {
        sCarouselOrbit orbit = c.mStart;
        StepCarouselOrbit(orbit, c.mPad, 0.0003f);
        EXPECT_NEAR(orbit.mYaw, c.mYaw, 1e-4f) << c.mWhat;
        EXPECT_NEAR(orbit.mPitch, c.mPitch, 1e-4f) << c.mWhat;
        EXPECT_NEAR(orbit.mRadius, c.mRadius, 1e-5f) << c.mWhat;
    }
}

} // namespace

namespace
{

// The menus' stand's foot reaches 1.2 m out from its middle, and a bike stands about 1.25 m tall on it; turned to face
// the camera, its screen stands 1.1 m high about 0.9 m nearer than the stand's middle.
constexpr float kStandFootRadius = 1.2f, kBikeTop = 1.25f, kScreenTop = 1.1f, kScreenAhead = 0.9f;

TEST(CarouselViews, TheCloseAndFarViewsShowTheWholeBikeAndStandInTheirBox)
{
    CreateCarousel();
    const cCarousel& carousel = *cCarousel::Get();
    for (cCarousel::eView which : {cCarousel::eView::Close, cCarousel::eView::Far})
    {
        const sCarouselView& view = carousel.View(which);
        SCOPED_TRACE(int(which));
        EXPECT_LT(CarouselPictureRow(view, 0.0f, kStandFootRadius), 1.0f) << "the stand's front is cut";
        EXPECT_GT(CarouselPictureRow(view, kBikeTop, 0.0f), 0.0f) << "the bike's top is cut";
        EXPECT_GT(CarouselPictureRow(view, kScreenTop, kScreenAhead), 0.0f) << "the bike's screen is cut";
    }
    ReleaseCarousel();
}

} // namespace
