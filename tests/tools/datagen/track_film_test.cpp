// The track picker's films: the poster drifts while its lap is drawn in from the start line, whole from
// a little past the middle of the film on.

#include "shipped_track.h"

#include "tracks/track_films.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

/// The pixels of the ribbon's grey road in the frame.
int RoadPixels(const cTrackFilmFrames& frames, int frame)
{
    sPicture picture{cTrackFilmFrames::kWidth, cTrackFilmFrames::kHeight, {}};
    picture.mRgb.resize(size_t(picture.mWidth * picture.mHeight * 3));
    frames.Draw(frame, picture);
    int road = 0;
    for (size_t i = 0; i < picture.mRgb.size(); i += 3)
    {
        const int r = picture.mRgb[i], g = picture.mRgb[i + 1], b = picture.mRgb[i + 2];
        road += std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 40 && r < 110 ? 1 : 0;
    }
    return road;
}

TEST(TrackFilm, TheLapDrawsInFromTheStartLineAndStaysWhole)
{
    const sTrackBuild track = ShippedTrack("ashford");
    cTrackFilmFrames frames;
    std::string reason;
    ASSERT_TRUE(frames.Load(track, reason)) << reason;
    const int last = cTrackFilmFrames::kFrames - 1;
    const int whole = RoadPixels(frames, last);
    EXPECT_GT(whole, 400);
    EXPECT_LT(RoadPixels(frames, 0), whole / 50) << "the first frame shows the ground only";
    // Growing with the share drawn, never more than the whole lap shows.
    int before = 0;
    for (const int frame : {12, 30, 48})
    {
        const int road = RoadPixels(frames, frame);
        EXPECT_GT(road, before + whole / 20) << frame;
        EXPECT_LT(road, whole * 19 / 20) << frame;
        before = road;
    }
    // From 60 % of the film on the lap is whole; only the drift's pulling back changes its size a little.
    EXPECT_NEAR(RoadPixels(frames, int(0.6 * last) + 1), whole, whole / 10);
}

} // namespace
