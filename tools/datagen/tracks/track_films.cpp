#include "tracks/track_films.h"

#include "art/svg_handle.h"
#include "frame/build_context.h"
#include "tracks/track_posters.h"
#include "tracks/track_rules.h"
#include "video/film_canvas.h"

#include <algorithm>

namespace
{

constexpr double kDrawnBy = 0.6; // of the film: the ribbon is whole from here on
constexpr double kZoom = 1.12;   // the poster's size over the frame's at the start of the drift
constexpr int kPosterWidth = 512, kPosterHeight = 256;
// The drawn posters' size: the drift's largest view of them, so that laying them down shrinks them a
// little at most, which bilinear filtering does well.
constexpr int kLayerWidth = 287, kLayerHeight = 162;
// The band along the lap through which the whole poster shows: the ribbon is 11 wide on the line and its
// shadow 13 wide, 3 below it.
constexpr double kBandWidth = 17.0, kBandDrop = 1.5;

sLogoFilm FilmShape()
{
    sLogoFilm film;
    film.mWidth = cTrackFilmFrames::kWidth;
    film.mHeight = cTrackFilmFrames::kHeight;
    film.mFps = cTrackFilmFrames::kFps;
    film.mSeconds = cTrackFilmFrames::kSeconds;
    return film;
}

cairo_surface_t* DrawPoster(const std::string& svg, std::string& reason)
{
    RsvgHandle* handle = LoadSvgHandle(svg, reason);
    if (!handle)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLayerWidth, kLayerHeight);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, double(kLayerWidth), double(kLayerHeight)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn)
    {
        reason = "the poster does not draw";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

/// The drawn poster as the source, in the poster's own units.
void PaintPoster(cairo_t* cr, cairo_surface_t* poster)
{
    cairo_pattern_t* source = cairo_pattern_create_for_surface(poster);
    cairo_matrix_t toLayer;
    cairo_matrix_init_scale(&toLayer, double(kLayerWidth) / kPosterWidth, double(kLayerHeight) / kPosterHeight);
    cairo_pattern_set_matrix(source, &toLayer);
    cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
}

bool MakeTrackFilm(cBuildContext& context, const std::string& folder, std::vector<uint8_t>& bytes)
{
    const sTrackBuild* built = TrackSet().Build(context, folder);
    if (!built)
        return false;
    cTrackFilmFrames frames;
    std::string reason;
    if (!frames.Load(*built, reason))
    {
        context.Report("The film of " + folder + " does not draw: " + reason);
        return false;
    }
    bytes = EncodeFilm(
        cTrackFilmFrames::kWidth, cTrackFilmFrames::kHeight, cTrackFilmFrames::kFps, cTrackFilmFrames::kFrames,
        [&frames](int frame, sPicture& picture) { frames.Draw(frame, picture); },
        FilmSilence(cTrackFilmFrames::kSeconds), true);
    return !bytes.empty();
}

} // namespace

cTrackFilmFrames::~cTrackFilmFrames()
{
    if (mGround)
        cairo_surface_destroy(mGround);
    if (mWhole)
        cairo_surface_destroy(mWhole);
}

bool cTrackFilmFrames::Load(const sTrackBuild& track, std::string& reason)
{
    mGround = DrawPoster(TrackPosterSvg(track, false, false), reason);
    mWhole = mGround ? DrawPoster(TrackPosterSvg(track, false, true), reason) : nullptr;
    mLap = TrackPosterLap(track);
    return mGround && mWhole;
}

void cTrackFilmFrames::Draw(int frame, sPicture& picture) const
{
    const sLogoFilm film = FilmShape();
    const double t = FilmTime(film, frame);
    sFilmCanvas canvas(film);
    cairo_t* cr = canvas.mCairo;
    // The view drifts down and to the left while it slowly pulls back.
    const double zoom = kZoom - (kZoom - 1.04) * t;
    const double w = kWidth * zoom, h = kHeight * zoom;
    cairo_translate(cr, -(w - kWidth) * (1.0 - t), -(h - kHeight) * t);
    cairo_scale(cr, w / kPosterWidth, h / kPosterHeight);
    const double drawn = std::min(1.0, FilmSmooth(0.0, kDrawnBy, t));
    PaintPoster(cr, drawn >= 1.0 ? mWhole : mGround);
    cairo_paint(cr);
    const size_t shown = std::min(mLap.size(), size_t(drawn * double(mLap.size())));
    if (drawn < 1.0 && shown >= 2)
    {
        cairo_push_group(cr);
        cairo_set_line_width(cr, kBandWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, mLap[0].first, mLap[0].second + kBandDrop);
        for (size_t i = 1; i < shown; ++i)
            cairo_line_to(cr, mLap[i].first, mLap[i].second + kBandDrop);
        cairo_stroke(cr);
        cairo_pattern_t* band = cairo_pop_group(cr);
        PaintPoster(cr, mWhole);
        cairo_mask(cr, band);
        cairo_pattern_destroy(band);
    }
    canvas.CopyTo(picture);
}

void AddTrackFilmProducts(std::vector<sProduct>& products)
{
    for (const sTrackEntry& entry : TrackSet().Tracks())
        products.push_back({"video/tracks/" + entry.mFolder + ".vid",
                            {entry.Source()},
                            [folder = entry.mFolder](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                return MakeTrackFilm(context, folder, bytes);
                            }});
}
