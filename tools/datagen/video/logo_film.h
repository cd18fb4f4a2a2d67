#pragma once
// The company logo film: an SVG logo that grows out of the dark, catches a sweep of light and fades, over
// a sound of its own. The film NAME.film draws the logo NAME.svg and plays the tune NAME.tune (see
// music/tune.h) once under its pictures. Its description:
//
//     size 640 360           pixels, multiples of 16
//     fps 25
//     seconds 3.2
//     background #05070c
//     # a comment (whole lines only)

#include <cstdint>
#include <string>

struct sLogoFilm
{
    int mWidth = 640;
    int mHeight = 360;
    int mFps = 25;
    float mSeconds = 3.0f;
    uint32_t mBackground = 0x000000; ///< 0xRRGGBB
};

struct sFilmError
{
    int mLine = 0;
    std::string mReason;
};

bool ParseLogoFilm(const std::string& source, sLogoFilm& film, sFilmError& error);
