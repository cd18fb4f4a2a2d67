#include "video/background_film.h"

#include "video/film_canvas.h"
#include "video/film_encoder.h"

#include <cmath>

namespace
{

// Drawn over the whole screen, 16:9, stretched on other shapes. Small: the glows are soft, so that the
// filtering's enlargement loses nothing, and each frame is a quarter of the decoding and upload work.
constexpr int kWidth = 256, kHeight = 144;
constexpr int kFps = 15;
constexpr float kSeconds = 12.0f;
// The background screen's own fill, top and bottom.
constexpr double kTop[3] = {136 / 255.0, 146 / 255.0, 162 / 255.0};
constexpr double kBottom[3] = {34 / 255.0, 40 / 255.0, 52 / 255.0};
constexpr double kKvGlow[3] = {0.42, 0.58, 0.86};
constexpr double kStreetGlow[3] = {1.0, 0.478, 0.102};

struct sGlow
{
    double mX, mY;             ///< Middle of its path, of the frame's width and height
    double mRadiusX, mRadiusY; ///< Of its path
    double mSize;              ///< Of the frame's width
    int mTurns;                ///< Round its path in the film's length; negative turns the other way
    double mPhase;             ///< Radians
    double mAlpha;
};
constexpr sGlow kGlows[] = {
    {0.25, 0.35, 0.12, 0.10, 0.45, 1, 0.0, 0.22},
    {0.75, 0.55, 0.10, 0.14, 0.55, -1, 2.0, 0.18},
    {0.55, 0.20, 0.20, 0.06, 0.35, 2, 4.0, 0.12},
};

void DrawFrame(bool street, double t, sPicture& picture)
{
    sLogoFilm film;
    film.mWidth = kWidth;
    film.mHeight = kHeight;
    sFilmCanvas canvas(film);
    cairo_t* cr = canvas.mCairo;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(fill, 0, kTop[0], kTop[1], kTop[2]);
    cairo_pattern_add_color_stop_rgb(fill, 1, kBottom[0], kBottom[1], kBottom[2]);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    const double* tint = street ? kStreetGlow : kKvGlow;
    for (const sGlow& g : kGlows)
    {
        const double a = g.mPhase + 2.0 * M_PI * g.mTurns * t;
        const double x = (g.mX + g.mRadiusX * std::cos(a)) * kWidth;
        const double y = (g.mY + g.mRadiusY * std::sin(a)) * kHeight;
        const double r = g.mSize * kWidth;
        // A little breathing of its strength, also whole turns.
        const double alpha = g.mAlpha * (0.8 + 0.2 * std::sin(a * 2.0));
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, tint[0], tint[1], tint[2], alpha);
        cairo_pattern_add_color_stop_rgba(glow, 1, tint[0], tint[1], tint[2], 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    canvas.CopyTo(picture);
}

} // namespace

std::vector<uint8_t> MakeBackgroundFilm(bool streetTheme)
{
    const int frames = int(kSeconds * float(kFps) + 0.5f);
    // t runs 0 up to just short of 1, so the last frame leads into the first.
    return EncodeFilm(
        kWidth, kHeight, kFps, frames,
        [streetTheme, frames](int frame, sPicture& picture) {
            DrawFrame(streetTheme, double(frame) / double(frames), picture);
        },
        FilmSilence(kSeconds));
}
