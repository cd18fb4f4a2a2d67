// The track ribbon drawn through the 2D batch on Mesa's software renderer and read back: the band in the track
// colour, its highlighted stretch in the championship colour, the shadow below it and nothing inside the lap.

#include "../../render/video_environment.h"
#include "../menu_pixel_test.h"

#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/track_map/spline_ribbon.h"

#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/primitive_batch.h"

namespace
{
using namespace RenderTest;

class RibbonPixels : public tMenuPixelTest<256, 192>
{
protected:
    RibbonPixels() : tMenuPixelTest(0xFF000040) {}
};

/// A square lap of side 2 tilted well back, so that it is seen from above; the first side highlighted.
struct sSquareRibbon
{
    MenuPoint points[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    TrackOutline outline;
    c3DSpline ribbon;
    sSquareRibbon(bool shadow)
    {
        outline.points = points, outline.normals = points, outline.count = 4;
        ribbon.layout.Set(0.5f, 0.375f, 1.2f, 0.3f, 1.6f, 0.3f);
        ribbon.ClearHighlight();
        if (!shadow)
            ribbon.SetHighlight(0.0f, 0.3f);
        ribbon.BuildMesh(&outline);
        if (shadow)
            ribbon.ProjectShadow();
        else
            ribbon.ProjectRibbon();
    }
    /// The middle of a side's band: the mean of its four inner corners.
    MenuPoint BandMiddle(int32_t point) const
    {
        float x = 0, y = 0;
        for (int32_t corner : {0, 1, 2, 5})
            x += ribbon.ScreenVertexAt(point * 18 + corner).x / 4,
                y += ribbon.ScreenVertexAt(point * 18 + corner).y / 4;
        return {x, y};
    }
};

TEST_F(RibbonPixels, BandAndHighlightLandWhereProjectedTheRightWayUp)
{
    static sSquareRibbon square(false);
    square.ribbon.Draw();
    const sPixels pixels = DrawnPixels("track_ribbon.png");

    const Colour kv = KvHighlightColour();
    const uint32_t kvPixel = 0xFF000000u | uint32_t(kv.r) << 16 | uint32_t(kv.g) << 8 | kv.b;
    const MenuPoint first = square.BandMiddle(0);
    EXPECT_LE(ChannelDistance(At(pixels, first.x, first.y), kvPixel), 3) << std::hex << At(pixels, first.x, first.y);
    for (int32_t side = 1; side < 4; ++side)
    {
        const MenuPoint m = square.BandMiddle(side);
        EXPECT_LE(ChannelDistance(At(pixels, m.x, m.y), 0xFFA0A0A0u), 3)
            << "side " << side << ": " << std::hex << At(pixels, m.x, m.y);
    }
    // Inside the lap only the clear colour; the near side (z = -1.6) lies lower on screen than the far one.
    MenuPoint centre{0, 0};
    for (int32_t side = 0; side < 4; ++side)
        centre = {centre.x + square.BandMiddle(side).x / 4, centre.y + square.BandMiddle(side).y / 4};
    EXPECT_EQ(At(pixels, centre.x, centre.y), 0xFF000040u);
    EXPECT_GT(square.BandMiddle(0).y, square.BandMiddle(2).y);
}

TEST_F(RibbonPixels, ShadowDarkensWhatIsBelowByItsAlpha)
{
    static sSquareRibbon square(true);
    square.ribbon.Draw();
    const sPixels pixels = DrawnPixels("track_ribbon_shadow.png");
    // Black at half strength over the clear blue 0x40.
    for (int32_t side = 0; side < 4; ++side)
    {
        const MenuPoint m = square.BandMiddle(side);
        EXPECT_LE(ChannelDistance(At(pixels, m.x, m.y), 0xFF000020u), 2)
            << side << std::hex << " " << At(pixels, m.x, m.y);
    }
}
} // namespace
