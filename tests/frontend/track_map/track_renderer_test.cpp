// The menus' track map on one track: fitting into a box, the marker's lap round a highlighted stretch and the
// flags' limit; the film panel's labels typing in.

#include "outline_files.h"

#include "frontend/track_map/track_renderer.h"

#include "data/game_tables.h"

#include <cstring>
#include <string>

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

TEST_F(TrackRenderer, FilmPanelTypesItsLabelsOneAfterAnotherByWholeCharacters)
{
    mRenderer.SetFramesPerLap(100.0f);
    mRenderer.StartVideo(kTrack);
    ASSERT_TRUE(mRenderer.VideoActive());
    EXPECT_EQ(mRenderer.FramesPerLap(), cUITrackRenderer::kDefaultFramesPerLap) << "no film: a minute's lap";
    ASSERT_TRUE(mRenderer.AddLabel("L\xc3\xa4nge", {0.0f, 0.0f}, 12.0f)); // five characters, six bytes
    ASSERT_TRUE(mRenderer.AddLabel("ab", {0.0f, 0.03f}, 12.0f));
    int waited = 0;
    while (mRenderer.LabelRevealed(0) == 0 && waited < 100)
    {
        mRenderer.DrawVideoPanel({0.5f, 0.1f}, {0.9f, 0.4f});
        ++waited;
    }
    EXPECT_NEAR(waited, 61, 1) << "a second before the first character";
    for (int shown = 1; shown <= 5; ++shown)
    {
        EXPECT_EQ(mRenderer.LabelRevealed(0), shown);
        EXPECT_EQ(mRenderer.LabelRevealed(1), 0) << "the second label waits for the first";
        mRenderer.DrawVideoPanel({0.5f, 0.1f}, {0.9f, 0.4f});
    }
    EXPECT_EQ(mRenderer.LabelRevealed(0), 5);
    EXPECT_EQ(mRenderer.LabelRevealed(1), 1);

    // A long label is cut at a whole character; a thirteenth is refused.
    std::string longText;
    for (int i = 0; i < 100; ++i)
        longText += "\xc3\xa9";
    ASSERT_TRUE(mRenderer.AddLabel(longText.c_str(), {}, 12.0f));
    const size_t cut = std::strlen(mRenderer.LabelText(2));
    EXPECT_LT(cut, size_t(cUITrackRenderer::kLabelBytes));
    EXPECT_EQ(cut % 2, 0u) << "no half character at the end";
    while (mRenderer.LabelCount() < cUITrackRenderer::kMaxLabels)
        ASSERT_TRUE(mRenderer.AddLabel("x", {}, 12.0f));
    EXPECT_FALSE(mRenderer.AddLabel("x", {}, 12.0f));

    // A new film clears the labels; a stopped panel draws and types nothing.
    mRenderer.StartVideo(kTrack);
    EXPECT_EQ(mRenderer.LabelCount(), 0);
    ASSERT_TRUE(mRenderer.AddLabel("ab", {}, 12.0f));
    mRenderer.StopVideo();
    for (int i = 0; i < 100; ++i)
        mRenderer.DrawVideoPanel({0.5f, 0.1f}, {0.9f, 0.4f});
    EXPECT_EQ(mRenderer.LabelRevealed(0), 0);
}
} // namespace
