#pragma once
// The film of each track that the track picker's panel plays: a slow drift over the track's poster while
// the lap's ribbon is drawn in from the start line, then held whole, silent, looping.

#include "frame/product.h"
#include "tracks/track_file_writers.h"
#include "video/film_encoder.h"

#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

/// A track film's pictures. The poster is drawn twice, once without its lap and once whole; each frame lays
/// them down at the drift's place, the whole one only along the share of the lap drawn so far.
class cTrackFilmFrames
{
public:
    cTrackFilmFrames() = default;
    ~cTrackFilmFrames();
    cTrackFilmFrames(const cTrackFilmFrames&) = delete;
    cTrackFilmFrames& operator=(const cTrackFilmFrames&) = delete;

    /// False with a reason when the poster does not draw.
    bool Load(const sTrackBuild& track, std::string& reason);
    /// The frame into the picture, which has the film's size.
    void Draw(int frame, sPicture& picture) const;

    static constexpr int kWidth = 256, kHeight = 144; // the panel's film box is near 16:9
    static constexpr int kFps = 15;
    static constexpr float kSeconds = 8.0f;
    static constexpr int kFrames = int(kSeconds * float(kFps) + 0.5f);

private:
    cairo_surface_t* mGround = nullptr;
    cairo_surface_t* mWhole = nullptr;
    std::vector<std::pair<float, float>> mLap;
};

/// "video/tracks/<folder>.vid" for every track.
void AddTrackFilmProducts(std::vector<sProduct>& products);
