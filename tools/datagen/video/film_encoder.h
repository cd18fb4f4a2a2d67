#pragma once
// Pictures and sound into one Ogg file with a Theora and a Vorbis stream, their pages in time order.

#include "music/synth.h"

#include <cstdint>
#include <functional>
#include <vector>

struct sPicture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgb; ///< Three bytes a pixel, rows top down
};

/// draw(frame, picture) fills each of the frames in turn; sound plays from the first frame. quick: the
/// encoder's fastest search, for the small films made by the dozen; a little larger for the same quality.
std::vector<uint8_t> EncodeFilm(int width, int height, int fps, int frames,
                                const std::function<void(int, sPicture&)>& draw, const sStereo& sound,
                                bool quick = false);

/// Silence of that length, for a silent film: its time is then its pictures'.
sStereo FilmSilence(float seconds);
