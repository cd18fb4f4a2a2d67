// The drawn logo on Mesa's software renderer, read back: its strokes, the strokes its flags leave out or
// outline, and the stripe groups in their own colours.

#include "../menu_pixel_test.h"

#include "frontend/logo/drawn_logo.h"

namespace
{
using namespace RenderTest;

constexpr uint32_t kClear = 0xFF000040u;
constexpr MenuPoint kTopLeft{0.1f, 0.2f};
constexpr float kRight = 0.9f, kBottom = 0.4f;

const LogoColours kColours = {Colour(255, 0, 0, 255),   Colour(0, 255, 0, 255),   Colour(0, 0, 255, 255),
                              Colour(255, 255, 0, 255), Colour(0, 255, 255, 255), Colour(255, 255, 255, 255)};

uint32_t Pixel(Colour c)
{
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

class LogoPixels : public tMenuPixelTest<256, 192>
{
protected:
    LogoPixels() : tMenuPixelTest(kClear) {}
    sPixels Draw(uint32_t flags, const char* picture)
    {
        DrawLogo(kTopLeft, kRight, kBottom, kColours, flags, 1.0f);
        return DrawnPixels(picture);
    }
    /// The pixel at a point of the logo box (0..1 across and down).
    static uint32_t InBox(const sPixels& pixels, float u, float v)
    {
        return At(pixels, kTopLeft.x + u * (kRight - kTopLeft.x), kTopLeft.y + v * (kBottom - kTopLeft.y));
    }
};

// The stem's middle, the inner arm's, the outer leg's; the gap between the chevrons; a stripe of each group.
constexpr MenuPoint kStem{0.075f, 0.5f}, kArm{0.21f, 0.26f}, kOuterLeg{0.32f, 0.75f}, kGap{0.30f, 0.9f};

TEST_F(LogoPixels, StrokesAndStripesLandInTheirColoursTheRightWayUp)
{
    const sPixels pixels = Draw(LogoFlags::kAllStripes, "drawn_logo.png");
    EXPECT_EQ(InBox(pixels, kStem.x, kStem.y), Pixel(kColours[0]));
    EXPECT_EQ(InBox(pixels, kArm.x, kArm.y), Pixel(kColours[0]));
    EXPECT_EQ(InBox(pixels, kOuterLeg.x, kOuterLeg.y), Pixel(kColours[0]));
    EXPECT_EQ(InBox(pixels, kGap.x, kGap.y), kClear);
    // The stem slants: at its top it lies further right than at its foot.
    EXPECT_EQ(InBox(pixels, 0.12f, 0.05f), Pixel(kColours[0]));
    EXPECT_EQ(InBox(pixels, 0.12f, 0.95f), kClear);
    EXPECT_EQ(InBox(pixels, 0.02f, 0.95f), Pixel(kColours[0]));
    for (int32_t group = 0; group < 4; ++group)
    {
        const float u = 0.47f + 0.13f * float(group) + 0.035f;
        EXPECT_EQ(InBox(pixels, u, 0.91f), Pixel(kColours[size_t(1 + group)])) << group;
    }
    EXPECT_EQ(InBox(pixels, 0.7f, 0.4f), kClear); // the name's place, not asked for
}

TEST_F(LogoPixels, FlagsLeaveOutStrokesAndStripeGroupsOrOutlineTheStrokes)
{
    {
        const sPixels pixels = Draw(LogoFlags::kNoStem | (LogoFlags::kStripes1 << 2), "drawn_logo_flags.png");
        EXPECT_EQ(InBox(pixels, kStem.x, kStem.y), kClear);
        EXPECT_EQ(InBox(pixels, kArm.x, kArm.y), Pixel(kColours[0]));
        EXPECT_EQ(InBox(pixels, 0.47f + 0.035f, 0.91f), kClear);
        EXPECT_EQ(InBox(pixels, 0.47f + 0.26f + 0.035f, 0.91f), Pixel(kColours[3]));
    }
    mDevice->Clear(Gfx::kClearColour | Gfx::kClearDepth, mClearColour, 1.0f, 0);
    {
        const sPixels pixels = Draw(LogoFlags::kNoStrokes, "drawn_logo_none.png");
        EXPECT_EQ(InBox(pixels, kArm.x, kArm.y), kClear);
    }
}

TEST_F(LogoPixels, OutlinedStrokesAreHollow)
{
    const sPixels pixels = Draw(LogoFlags::kOutlined, "drawn_logo_outlined.png");
    EXPECT_EQ(InBox(pixels, kStem.x, kStem.y), kClear);
    // Along the stem's left edge, from (0.07, 0) to (0, 1), the outline's colour.
    int32_t lit = 0;
    for (float v = 0.2f; v < 0.8f; v += 0.1f)
        for (float du = -0.004f; du <= 0.004f; du += 0.002f)
            if (InBox(pixels, 0.07f * (1.0f - v) + du, v) == Pixel(kColours[5]))
            {
                ++lit;
                break;
            }
    EXPECT_GE(lit, 5);
}

} // namespace
