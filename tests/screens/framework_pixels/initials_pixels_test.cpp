// The initials entry drawn through the 2D batch on Mesa's software renderer and read back: three boxes
// side by side, the current one in the theme's highlight colour, and nothing drawn outside them.

#include "../../frontend/menu_pixel_test.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/theme.h"
#include "screens/framework/initials_entry.h"
#include "screens/framework/screen_data.h"

namespace
{
using namespace RenderTest;

constexpr uint32_t kClear = 0xFF000040u;

class InitialsPixels : public tMenuPixelTest<256, 192>
{
protected:
    InitialsPixels() : tMenuPixelTest(kClear) {}
    sPixels DrawEntry(const cInitialsEntry& entry, const char* picture)
    {
        entry.Draw({0.1f, 0.2f}, 0.6f, 1.0f);
        return DrawnPixels(picture);
    }
};

// The box colour at 80 % over the clear colour.
uint32_t Over(Colour c)
{
    const auto mix = [](uint32_t top, uint32_t under) { return (top * 204 + under * 51 + 127) / 255; };
    return 0xFF000000u | mix(c.r, 0) << 16 | mix(c.g, 0) << 8 | mix(c.b, 0x40);
}

TEST_F(InitialsPixels, TheCurrentBoxIsHighlightedAndTheCursorMovesIt)
{
    cInitialsEntry entry;
    entry.HandleInput(MenuButton::kRight);
    const sPixels pixels = DrawEntry(entry, "initials_entry.png");
    Colour highlight;
    GetThemeHighlightColour(highlight, false);
    // Boxes are 0.2 wide (0.184 drawn) and 0.6 x 0.4604 = 0.276 high; sample near a corner, clear of letters.
    const float y = 0.21f;
    EXPECT_LE(ChannelDistance(At(pixels, 0.11f, y), Over(ColourGrey40)), 3) << std::hex << At(pixels, 0.11f, y);
    EXPECT_LE(ChannelDistance(At(pixels, 0.31f, y), Over(highlight)), 3) << std::hex << At(pixels, 0.31f, y);
    EXPECT_LE(ChannelDistance(At(pixels, 0.51f, y), Over(ColourGrey40)), 3) << std::hex << At(pixels, 0.51f, y);
    // Between the boxes, above and below them: only the clear colour.
    EXPECT_EQ(At(pixels, 0.297f, 0.3f), kClear);
    EXPECT_EQ(At(pixels, 0.4f, 0.19f), kClear);
    EXPECT_EQ(At(pixels, 0.4f, 0.2f + 0.6f * 0.4604f + 0.01f), kClear);
}

TEST_F(InitialsPixels, ARollingLetterStaysInsideItsBox)
{
    cInitialsEntry entry;
    entry.HandleInput(MenuButton::kDown);
    entry.Update();
    entry.Update();
    const sPixels pixels = DrawEntry(entry, "initials_entry_rolling.png");
    for (float x = 0.1f; x < 0.3f; x += 0.01f)
    {
        EXPECT_EQ(At(pixels, x, 0.19f), kClear) << x;
        EXPECT_EQ(At(pixels, x, 0.2f + 0.6f * 0.4604f + 0.01f), kClear) << x;
    }
}

} // namespace
