// The credits film's description and pictures: the roll's lines taken in order, faults named at their
// line, and a frame that shows the roll over the logo on the film's background.

#include "video/credits_film.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

std::string ShippedFile(const char* path)
{
    std::ifstream in(std::string(KORVAN_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CreditsFilm, TheRollsLinesAreKeptInOrderAndFaultsKeepTheirLineNumbers)
{
    sCreditsFilm film;
    sFilmError error;
    ASSERT_TRUE(ParseCreditsFilm("size 64 32\nheading Design\n  line The team & co\ngap\nseconds 2\n", film, error))
        << error.mReason;
    ASSERT_EQ(film.mLines.size(), 3u);
    EXPECT_TRUE(film.mLines[0].mHeading);
    EXPECT_EQ(film.mLines[0].mText, "Design");
    EXPECT_EQ(film.mLines[1].mText, "The team & co");
    EXPECT_TRUE(film.mLines[2].mText.empty());
    EXPECT_EQ(film.mFilm.mWidth, 64);
    EXPECT_EQ(film.mFilm.mSeconds, 2.0f);

    EXPECT_FALSE(ParseCreditsFilm("line A\nline B\nsize 60 32\n", film, error));
    EXPECT_EQ(error.mLine, 3);
    EXPECT_FALSE(ParseCreditsFilm("size 64 32\n", film, error)) << "a film without lines";
    EXPECT_NE(error.mReason.find("no lines"), std::string::npos);
}

TEST(CreditsFilm, AFrameShowsTheRollOverTheLogoAndTheFirstIsTheBackground)
{
    sCreditsFilm film;
    sFilmError error;
    ASSERT_TRUE(ParseCreditsFilm(ShippedFile("video/credits.film"), film, error)) << error.mReason;
    cCreditsFrames frames;
    std::string reason;
    ASSERT_TRUE(frames.Load(ShippedFile("art/loading/game_logo.svg"), film, reason)) << reason;

    const int count = int(film.mFilm.mSeconds * float(film.mFilm.mFps));
    sPicture picture{film.mFilm.mWidth, film.mFilm.mHeight, {}};
    picture.mRgb.resize(size_t(picture.mWidth) * size_t(picture.mHeight) * 3);
    auto countPixels = [&](auto test) {
        int n = 0;
        for (size_t i = 0; i < picture.mRgb.size(); i += 3)
            n += test(picture.mRgb[i], picture.mRgb[i + 1], picture.mRgb[i + 2]) ? 1 : 0;
        return n;
    };
    const uint8_t r = uint8_t(film.mFilm.mBackground >> 16);
    const uint8_t g = uint8_t(film.mFilm.mBackground >> 8);
    const uint8_t b = uint8_t(film.mFilm.mBackground);
    auto background = [&](uint8_t pr, uint8_t pg, uint8_t pb) { return pr == r && pg == g && pb == b; };
    auto white = [](uint8_t pr, uint8_t pg, uint8_t pb) { return pr > 230 && pg > 230 && pb > 230; };

    frames.Draw(film, 0, picture);
    EXPECT_EQ(countPixels(background), picture.mWidth * picture.mHeight) << "the film opens faded out";

    frames.Draw(film, count / 2, picture);
    const int total = picture.mWidth * picture.mHeight;
    EXPECT_GT(countPixels(white), total / 200) << "the roll's white lines show";
    EXPECT_GT(total - countPixels(background) - countPixels(white), total / 20) << "the logo shows behind them";
}

} // namespace
