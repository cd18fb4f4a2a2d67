// The menus' track map on one track: fitting into a box, the marker's lap round a highlighted stretch and the
// flags' limit.

#include "outline_files.h"

#include "frontend/track_map/track_renderer.h"

#include "data/game_tables.h"

namespace
{
class TrackRenderer : public OutlineFolder
{
protected:
    static constexpr int32_t kTrack = kWideLapTrack;
    void SetUp() override
    {
        OutlineFolder::SetUp();
        Write(TrackKey(kTrack), SplineBytes(WideLap()));
        mRenderer.SetTrack(kTrack, true);
    }
    /// Draws frames until the state is reached or the frames run out; false when it was not reached.
    bool RunUntil(cUITrackRenderer::eMarker state, int frames, bool reverse = false)
    {
        for (int i = 0; i < frames; ++i)
        {
            mRenderer.Draw(reverse);
            if (mRenderer.MarkerState() == state)
                return true;
        }
        return false;
    }
    cUITrackRenderer mRenderer;
};

TEST_F(TrackRenderer, FitsTheRibbonIntoItsBoxByEachAlignment)
{
    ASSERT_GT(mRenderer.Ribbon().VertexCount(), 0);
    const MenuPoint tl{0.1f, 0.2f}, br{0.5f, 0.6f};
    for (int32_t align : {MapAlign::kTopLeft, MapAlign::kBottomRight, MapAlign::kCentred})
    {
        mRenderer.SetTrack(kTrack, true);
        mRenderer.FitToRect(tl, br, align);
        mRenderer.Draw(false);
        MenuPoint min, max;
        ASSERT_TRUE(mRenderer.GetScreenBounds(min, max));
        // One measured rescale under perspective, with a band of constant width: close to the box, not exact.
        EXPECT_LE(max.x - min.x, br.x - tl.x + 1e-3f) << align;
        EXPECT_GE(max.x - min.x, 0.85f * (br.x - tl.x)) << align << ": the width binds";
        EXPECT_LE(max.y - min.y, br.y - tl.y + 1e-3f) << align;
        EXPECT_GE(min.y, tl.y - 1e-3f) << align;
        EXPECT_LE(max.y, br.y + 1e-3f) << align;
        const float expected = align == MapAlign::kTopLeft       ? tl.y - min.y
                               : align == MapAlign::kBottomRight ? br.y - max.y
                                                                 : (tl.y + br.y) / 2 - (min.y + max.y) / 2;
        EXPECT_NEAR(expected, 0.0f, 1e-3f) << align;
        // The shadow follows the ribbon.
        MenuPoint shadowMin, shadowMax;
        ASSERT_TRUE(mRenderer.Shadow().ScreenBounds(shadowMin, shadowMax));
        EXPECT_NEAR(shadowMin.x, min.x, 0.02f);
    }
}

TEST_F(TrackRenderer, MarkerLeavesAStretchOverTheLineAndComesBackAtItsStart)
{
    mRenderer.SetFramesPerLap(100.0f);
    mRenderer.SetHighlightRange(0.9f, 0.1f);
    EXPECT_FLOAT_EQ(mRenderer.MarkerPosition(), 0.9f);
    ASSERT_TRUE(RunUntil(cUITrackRenderer::eMarker::Running, 30));
    EXPECT_FLOAT_EQ(mRenderer.MarkerAlpha(), 1.0f);
    int running = 0;
    while (mRenderer.MarkerState() == cUITrackRenderer::eMarker::Running && running < 200)
    {
        const float p = mRenderer.MarkerPosition();
        EXPECT_FALSE(p > 0.11f && p < 0.9f) << "the marker runs only on the stretch, at " << p;
        mRenderer.Draw(false);
        ++running;
    }
    EXPECT_NEAR(running, 20, 2) << "a fifth of a lap at a hundredth a frame";
    ASSERT_EQ(mRenderer.MarkerState(), cUITrackRenderer::eMarker::FadingOut);
    ASSERT_TRUE(RunUntil(cUITrackRenderer::eMarker::FadingIn, 30));
    EXPECT_FLOAT_EQ(mRenderer.MarkerPosition(), 0.9f);
    EXPECT_EQ(mRenderer.MarkerAlpha(), 0.0f);
}

TEST_F(TrackRenderer, WithoutAStretchTheMarkerLapsAtFullStrengthEitherWay)
{
    mRenderer.SetFramesPerLap(4.0f);
    mRenderer.Draw(true);
    EXPECT_FLOAT_EQ(mRenderer.MarkerPosition(), 0.75f) << "backwards from the line wraps below 1";
    EXPECT_EQ(mRenderer.MarkerAlpha(), 1.0f);
    mRenderer.Draw(false);
    mRenderer.Draw(false);
    EXPECT_FLOAT_EQ(mRenderer.MarkerPosition(), 0.25f);
    // No film gives no lap time: the marker keeps its pace.
    mRenderer.SetFramesPerLap(0.0f);
    mRenderer.Draw(false);
    EXPECT_NEAR(mRenderer.MarkerPosition(), 0.25f + 1.0f / cUITrackRenderer::kDefaultFramesPerLap, 1e-6f);
}

TEST_F(TrackRenderer, FourFlagsAtMostAndANewTrackClearsThem)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mRenderer.AddFlag(0.2f * float(i)), i + 1);
    EXPECT_EQ(mRenderer.AddFlag(0.9f), 4) << "a fifth flag is refused";
    mRenderer.Draw(false);
    mRenderer.SetTrack(kTrack, false);
    EXPECT_EQ(mRenderer.FlagCount(), 0);
}
} // namespace
