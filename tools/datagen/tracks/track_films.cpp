#include "tracks/track_films.h"

#include "art/svg_handle.h"
#include "frame/build_context.h"
#include "tracks/track_posters.h"
#include "tracks/track_rules.h"
#include "video/film_canvas.h"
#include "video/film_encoder.h"

#include <algorithm>

namespace
{

constexpr int kWidth = 256, kHeight = 144; // the panel's film box is near 16:9
constexpr int kFps = 15;
constexpr float kSeconds = 8.0f;
constexpr double kDrawnBy = 0.6; // of the film: the ribbon is whole from here on
constexpr double kZoom = 1.12;   // the poster's size over the frame's at the start of the drift

bool MakeTrackFilm(cBuildContext& context, const std::string& folder, std::vector<uint8_t>& bytes)
{
    const sTrackBuild* built = TrackSet().Build(context, folder);
    if (!built)
        return false;
    sLogoFilm film;
    film.mWidth = kWidth;
    film.mHeight = kHeight;
    film.mFps = kFps;
    film.mSeconds = kSeconds;
    const int frames = int(kSeconds * float(kFps) + 0.5f);
    std::string reason;
    bool drew = true;
    const auto draw = [&](int frame, sPicture& picture) {
        const double t = FilmTime(film, frame);
        sFilmCanvas canvas(film);
        // The poster's lap drawn to the frame's share, the view drifting down and to the left while it
        // slowly pulls back.
        const float drawn = float(std::min(1.0, FilmSmooth(0.0, kDrawnBy, t)));
        RsvgHandle* svg = LoadSvgHandle(TrackPosterSvg(*built, false, drawn), reason);
        if (svg)
        {
            const double zoom = kZoom - (kZoom - 1.04) * t;
            const double w = kWidth * zoom, h = kHeight * zoom;
            const RsvgRectangle box{-(w - kWidth) * (1.0 - t), -(h - kHeight) * t, w, h};
            canvas.PaintSvg(svg, box, 1.0);
            g_object_unref(svg);
        }
        else
            drew = false;
        canvas.CopyTo(picture);
    };
    bytes = EncodeFilm(kWidth, kHeight, kFps, frames, draw, FilmSilence(kSeconds));
    if (!drew)
        context.Report("The film of " + folder + " does not draw: " + reason);
    return drew && !bytes.empty();
}

} // namespace

void AddTrackFilmProducts(std::vector<sProduct>& products)
{
    for (const sTrackEntry& entry : TrackSet().Tracks())
        products.push_back({"video/tracks/" + entry.mFolder + ".vid",
                            {entry.Source()},
                            [folder = entry.mFolder](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                return MakeTrackFilm(context, folder, bytes);
                            }});
}
