// The training lessons' diagram films: every shipped lesson reads, faults name their line, and the bike
// rides the course from its first point to its last, lighting up the boxes it has passed.

#include "video/lesson_film.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

std::string ShippedFile(const std::string& path)
{
    std::ifstream in(std::string(KORVAN_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LessonFilm, EveryLessonReadsAndFaultsNameTheirLine)
{
    for (int lesson = 1; lesson <= 5; ++lesson)
    {
        sLessonFilm film;
        sFilmError error;
        EXPECT_TRUE(ParseLessonFilm(ShippedFile("video/training_" + std::to_string(lesson) + ".film"), film, error))
            << lesson << ": " << error.mLine << " " << error.mReason;
        EXPECT_FALSE(film.mBoxes.empty()) << lesson;
    }
    const struct
    {
        const char* mSource;
        int mLine;
    } faults[] = {
        {"size 64 32\nline A\ncourse 0 0 1.5 1\n", 3},      // a point outside the square
        {"size 64 32\nline A\ncourse 0 0 1\n", 3},          // half a point
        {"size 64 32\nline A\ncourse 0 0\n", 3},            // one point is no course
        {"size 64 32\nline A\ncourse 0 0 1 1\nbox x\n", 4}, // a box without its point
        {"size 64 32\nline A\ncourse 0 0 1 1\nbox 2 end\n", 0},
        {"size 64 32\nline A\n", 0},
    };
    for (const auto& fault : faults)
    {
        sLessonFilm film;
        sFilmError error;
        EXPECT_FALSE(ParseLessonFilm(fault.mSource, film, error)) << fault.mSource;
        EXPECT_EQ(error.mLine, fault.mLine) << fault.mSource << error.mReason;
    }
}

TEST(LessonFilm, TheBikeRidesTheCourseAndTheBoxesItPassesTurnGreen)
{
    sLessonFilm film;
    sFilmError error;
    // Left to right along the bottom of the diagram.
    ASSERT_TRUE(ParseLessonFilm("size 320 176\nfps 10\nseconds 4\nheading Test\ncourse 0 0.8 1 0.8\nbox 0 a\nbox 1 b\n",
                                film, error))
        << error.mReason;
    cLessonFrames frames;
    std::string reason;
    ASSERT_TRUE(frames.Load(film, reason)) << reason;
    sPicture picture{320, 176, {}};
    picture.mRgb.resize(size_t(320 * 176 * 3));
    struct sSeen
    {
        int mGreen = 0;
        double mBikeX = 0.0;
    };
    auto look = [&](int frame) {
        frames.Draw(film, frame, picture);
        sSeen seen;
        int bike = 0;
        // Below the lines, whose heading shares the bike's amber.
        for (int i = 320 * 70; i < 320 * 176; ++i)
        {
            const uint8_t* p = &picture.mRgb[size_t(i) * 3];
            if (p[1] > 150 && p[0] < 120 && p[2] < 140)
                ++seen.mGreen;
            if (p[0] > 200 && p[1] > 195 && p[1] < 225 && p[2] < 110)
            {
                ++bike;
                seen.mBikeX += i % 320;
            }
        }
        seen.mBikeX = bike ? seen.mBikeX / bike : -1.0;
        return seen;
    };
    const sSeen early = look(6), late = look(36);
    EXPECT_GT(late.mBikeX, early.mBikeX + 60.0) << "the bike rides left to right";
    EXPECT_GT(late.mGreen, early.mGreen) << "the last box lights up once the bike is there";
}

} // namespace
