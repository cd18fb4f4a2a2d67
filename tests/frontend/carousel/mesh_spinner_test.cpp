#include "frontend/carousel/mesh_spinner.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

void Frames(cMeshSpinner& spinner, int32_t count, std::span<const sSpinnerControls> input = {}, bool zoom = true)
{
    for (int32_t i = 0; i < count; ++i)
    {
        spinner.HandleInput(input, zoom);
        spinner.Advance();
    }
}

TEST(MeshSpinner, AFreshSpinnerStartsSpinningAfterThirtyFramesAndReachesFullSpeedNinetyLater)
{
    cMeshSpinner spinner;
    Frames(spinner, 31);
    EXPECT_EQ(spinner.YawSpeed(), 0.0f);
    Frames(spinner, 1);
    EXPECT_GT(spinner.YawSpeed(), 0.0f);
    EXPECT_LT(spinner.YawSpeed(), cMeshSpinner::kAutoSpin / 10.0f);
    Frames(spinner, 89);
    EXPECT_FLOAT_EQ(spinner.YawSpeed(), cMeshSpinner::kAutoSpin);
    EXPECT_GT(spinner.Yaw(), 0.0f);
}

TEST(MeshSpinner, AfterATouchTheSpeedDecaysAndTheSpinWaitsNinetySeconds)
{
    cMeshSpinner spinner;
    const sSpinnerControls push{.mRightX = 100};
    Frames(spinner, 1, {&push, 1});
    const float pushed = spinner.YawSpeed();
    EXPECT_NEAR(pushed, 100.0f * 10.0f / 16384.0f * cMeshSpinner::kDamping, 1e-7f);
    Frames(spinner, 1);
    EXPECT_NEAR(spinner.YawSpeed(), pushed * cMeshSpinner::kDamping, 1e-7f);
    // The touch set the idle count to -5400; the spin starts once it has passed the 30-step delay.
    Frames(spinner, 5400 + 29);
    EXPECT_LT(spinner.YawSpeed(), 1e-6f);
    Frames(spinner, 3);
    EXPECT_GT(spinner.YawSpeed(), 0.0f);
}

TEST(MeshSpinner, ZoomAndPanStayInRangeWhateverIsHeld)
{
    struct sCase
    {
        const char* mName;
        bool mFullControl;
        sSpinnerControls mControls;
        float mZoom; ///< After two seconds held, from 0.1
    };
    const sCase cases[] = {
        {"right stick half up without full control", false, {.mRightY = 64}, 0.1f},
        {"right stick up", false, {.mRightY = 127}, cMeshSpinner::kMaxZoom},
        {"right trigger", true, {.mLeftX = 127, .mLeftY = -127, .mRightTrigger = 255}, cMeshSpinner::kMaxZoom},
        {"both triggers: the right wins", true, {.mLeftTrigger = 255, .mRightTrigger = 255}, cMeshSpinner::kMaxZoom},
        {"left trigger", true, {.mLeftX = -127, .mLeftY = 127, .mLeftTrigger = 255}, 0.0f},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        cMeshSpinner spinner;
        spinner.Init(0.0f, 0.1f);
        spinner.SetFullControl(c.mFullControl);
        for (int32_t i = 0; i < 120; ++i)
        {
            Frames(spinner, 1, {&c.mControls, 1});
            ASSERT_GE(spinner.Zoom(), 0.0f);
            ASSERT_LE(spinner.Zoom(), cMeshSpinner::kMaxZoom);
            ASSERT_GE(spinner.Position().x, -1.0f);
            ASSERT_LE(spinner.Position().x, 1.0f);
            ASSERT_GE(spinner.Position().y, -1.0f);
            ASSERT_LE(spinner.Position().y, 1.0f);
        }
        EXPECT_NEAR(spinner.Zoom(), c.mZoom, 0.02f);
    }
}

TEST(MeshSpinner, TheLastPlayerThatMovesAStickSetsTheSpeed)
{
    cMeshSpinner spinner;
    const std::vector<sSpinnerControls> players = {{.mRightX = 120}, {}, {.mRightX = -40}, {}};
    Frames(spinner, 1, players);
    EXPECT_LT(spinner.YawSpeed(), 0.0f);
}

} // namespace
