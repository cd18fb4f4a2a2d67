// The carousel's off-screen pictures on Mesa's software renderer, read back: what a pass drew into its
// target (colour without alpha, as the materials write it) shows in the menu at the pass's alpha, the right
// way up, mirrored when asked, and where nothing was drawn the menu under it shows through.

#include "../menu_pixel_test.h"

#include "frontend/carousel/carousel_targets.h"

#include <initializer_list>
#include <list>
#include <utility>

namespace
{
using namespace RenderTest;

constexpr uint32_t kMenuBlue = 0xFF0000FFu;

class CarouselTargetPixels : public tMenuPixelTest<128, 96>
{
protected:
    CarouselTargetPixels() : tMenuPixelTest(kMenuBlue) {}

    /// Into the pass's tile as the bikes' materials draw: red without alpha, and a depth nearer than the far
    /// plane, over one half of it (the top, or the left).
    void DrawHalf(cCarouselTargets& targets, uint32_t pass, bool top)
    {
        const sRenderTargetSetup* tile = targets.Pass(pass);
        ASSERT_NE(tile, nullptr);
        // The device keeps the setup it is given as its current one until the next: each half lives as
        // long as the test.
        sRenderTargetSetup& half = mHalves.emplace_back(*tile);
        (top ? half.mViewHeight : half.mViewWidth) *= 0.5f;
        cRenderDevice* device = cRenderDevice::Current();
        device->SetRenderTargetSetup(&half);
        sClearParams red;
        red.mFlags = kClearTarget | kClearZBuffer;
        red.mColour[0] = 1.0f;
        red.mDepth = 0.5f;
        device->Clear(red);
    }
    /// Clears the target, draws the halves and covers what they drew.
    void DrawTiles(cCarouselTargets& targets, std::initializer_list<std::pair<uint32_t, bool>> halves)
    {
        UIBatch::End();
        FlushPrimitiveBatch();
        ASSERT_TRUE(targets.Begin());
        for (const auto& [pass, top] : halves)
            DrawHalf(targets, pass, top);
        cRenderDevice::Current()->SetRenderTargetSetup(nullptr);
        targets.CoverDrawn();
        UIBatch::Begin2D();
        SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift,
                            0xFFFFFFFFu);
    }
    void ClearMenu()
    {
        UIBatch::End();
        FlushPrimitiveBatch();
        mDevice->Clear(Gfx::kClearColour | Gfx::kClearDepth, kMenuBlue, 1.0f, 0);
        UIBatch::Begin2D();
    }
    static int Red(uint32_t pixel) { return int(pixel >> 16 & 0xFF); }
    static int Blue(uint32_t pixel) { return int(pixel & 0xFF); }

    std::list<sRenderTargetSetup> mHalves;
};

// Two frames of a bike fading in: the drawn half goes from mostly menu to mostly picture, the undrawn half
// stays the menu's own, and the picture's top is the menu's top.
TEST_F(CarouselTargetPixels, APictureFadesInOverTheMenuTheRightWayUp)
{
    cCarouselTargets targets(4);
    ASSERT_TRUE(targets.Fit(128, 96));
    DrawTiles(targets, {{2, true}});
    const struct
    {
        float mAlpha;
        const char* mPicture;
    } frames[] = {{0.25f, "carousel_fade_early"}, {0.75f, "carousel_fade_late"}};
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.mPicture);
        ClearMenu();
        targets.Composite(2, {0.0f, 0.0f}, {1.0f, 0.75f}, frame.mAlpha);
        const sPixels pixels = DrawnPixels(frame.mPicture);
        const uint32_t drawn = At(pixels, 0.5f, 0.15f), empty = At(pixels, 0.5f, 0.6f);
        EXPECT_NEAR(Red(drawn), 255 * frame.mAlpha, 6);
        EXPECT_NEAR(Blue(drawn), 255 * (1.0f - frame.mAlpha), 6);
        EXPECT_EQ(empty & 0xFFFFFFu, kMenuBlue & 0xFFFFFFu);
    }
}

// A reflection that runs on below its box: whole down to where its fade begins, then fainter and fainter,
// nearly gone at the box's bottom instead of ending there in a hard line.
TEST_F(CarouselTargetPixels, AFadingPictureEndsSoftlyAtTheBottomOfItsBox)
{
    cCarouselTargets targets(1);
    ASSERT_TRUE(targets.Fit(128, 96));
    DrawTiles(targets, {{0, false}});
    targets.CompositeFading(0, {0.0f, 0.0f}, {1.0f, 0.75f}, 1.0f, 0.5f);
    const sPixels pixels = DrawnPixels("carousel_fading");
    const int whole = Red(At(pixels, 0.25f, 0.3f)), middle = Red(At(pixels, 0.25f, 0.5625f)),
              bottom = Red(At(pixels, 0.25f, 0.745f));
    EXPECT_EQ(whole, 255);
    EXPECT_NEAR(middle, 128, 20);
    EXPECT_LT(bottom, 25);
    EXPECT_EQ(Blue(At(pixels, 0.75f, 0.745f)), 255) << "the undrawn half stays the menu's";
}

TEST_F(CarouselTargetPixels, APictureFadingAtItsSidesIsWholeBetweenThem)
{
    cCarouselTargets targets(1);
    ASSERT_TRUE(targets.Fit(128, 96));
    DrawTiles(targets, {{0, true}});
    targets.CompositeFading(0, {0.0f, 0.0f}, {1.0f, 0.75f}, 1.0f, 1.0f, 0.25f);
    const sPixels pixels = DrawnPixels("carousel_side_fading");
    EXPECT_EQ(Red(At(pixels, 0.5f, 0.2f)), 255);
    EXPECT_NEAR(Red(At(pixels, 0.125f, 0.2f)), 128, 20);
    EXPECT_NEAR(Red(At(pixels, 0.875f, 0.2f)), 128, 20);
    EXPECT_LT(Red(At(pixels, 0.005f, 0.2f)), 25);
    EXPECT_LT(Red(At(pixels, 0.995f, 0.2f)), 25);
    EXPECT_EQ(Blue(At(pixels, 0.5f, 0.6f)), 255) << "the undrawn half stays the menu's";
}

TEST_F(CarouselTargetPixels, EachPassKeepsItsOwnPictureAndAMirrorSwapsItsSides)
{
    cCarouselTargets targets(2);
    ASSERT_TRUE(targets.Fit(64, 48));
    DrawTiles(targets, {{0, false}, {1, true}});
    targets.Composite(0, {0.0f, 0.0f}, {0.5f, 0.75f}, 1.0f, true);
    targets.Composite(1, {0.5f, 0.0f}, {1.0f, 0.75f}, 0.0f); // an alpha of 0 draws nothing
    const sPixels pixels = DrawnPixels("carousel_mirrored");
    EXPECT_EQ(Blue(At(pixels, 0.1f, 0.4f)), 255) << "the drawn left half shows on the right";
    EXPECT_EQ(Red(At(pixels, 0.4f, 0.4f)), 255);
    EXPECT_EQ(Blue(At(pixels, 0.75f, 0.1f)), 255);
}

TEST_F(CarouselTargetPixels, NoPictureIsMadeForAnEmptyBoxOrAPassItDoesNotHave)
{
    cCarouselTargets targets(1);
    EXPECT_FALSE(targets.Fit(0, 48));
    EXPECT_FALSE(targets.Begin());
    EXPECT_EQ(targets.Pass(0), nullptr);
    ASSERT_TRUE(targets.Fit(16, 16));
    EXPECT_NE(targets.Pass(0), nullptr);
    EXPECT_EQ(targets.Pass(1), nullptr);
}

// A pass drawn at half size fills its whole box when laid in, keeps to its own tile, and leaves the full
// pass beside it untouched.
TEST_F(CarouselTargetPixels, AHalvedPassIsStretchedOverItsBoxAndKeepsToItsTile)
{
    cCarouselTargets targets(2, 1);
    ASSERT_TRUE(targets.Fit(64, 48));
    ASSERT_NE(targets.Pass(1), nullptr);
    EXPECT_LT(targets.Pass(1)->mViewWidth, targets.Pass(0)->mViewWidth);
    DrawTiles(targets, {{0, false}, {1, true}});
    targets.Composite(0, {0.0f, 0.0f}, {0.5f, 0.75f}, 1.0f);
    targets.Composite(1, {0.5f, 0.0f}, {1.0f, 0.75f}, 1.0f);
    const sPixels pixels = DrawnPixels("carousel_halved");
    EXPECT_EQ(Red(At(pixels, 0.1f, 0.4f)), 255) << "the full pass's drawn left half";
    EXPECT_EQ(Blue(At(pixels, 0.4f, 0.4f)), 255);
    EXPECT_EQ(Red(At(pixels, 0.75f, 0.1f)), 255) << "the halved pass's drawn top half";
    EXPECT_EQ(Blue(At(pixels, 0.75f, 0.6f)), 255);
}
} // namespace

namespace
{
// A picture stretched over a box larger than its tile takes nothing from the tile beside it: the halved pass's
// tile lies against the full pass's edge in the target.
TEST_F(CarouselTargetPixels, AStretchedPictureTakesInNoLineOfTheTileBesideIt)
{
    cCarouselTargets targets(2, 1);
    ASSERT_TRUE(targets.Fit(32, 24));
    DrawTiles(targets, {{1, true}, {1, false}});
    targets.Composite(0, {0.0f, 0.0f}, {1.0f, 0.75f}, 1.0f);
    const sPixels pixels = DrawnPixels("carousel_edges");
    for (const float y : {0.002f, 0.01f, 0.74f, 0.748f})
        for (const float x : {0.1f, 0.5f, 0.9f})
            EXPECT_EQ(Red(At(pixels, x, y)), 0) << "at " << x << ", " << y;
}
} // namespace
