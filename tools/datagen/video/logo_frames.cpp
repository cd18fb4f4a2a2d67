#include "video/logo_frames.h"

#include "video/film_canvas.h"

#include <algorithm>

struct cLogoFrames::sState
{
    RsvgHandle* mHandle = nullptr;
    double mWidth = 0.0;
    double mHeight = 0.0;
};

cLogoFrames::cLogoFrames() : mState(std::make_unique<sState>()) {}

cLogoFrames::~cLogoFrames()
{
    if (mState->mHandle)
        g_object_unref(mState->mHandle);
}

bool cLogoFrames::Load(const std::string& svg, std::string& reason)
{
    mState->mHandle = LoadSizedSvgHandle(svg, mState->mWidth, mState->mHeight, reason);
    return mState->mHandle != nullptr;
}

void cLogoFrames::Draw(const sLogoFilm& film, int frame, sPicture& picture) const
{
    const int w = film.mWidth;
    const int h = film.mHeight;
    sFilmCanvas canvas(film);
    cairo_t* cr = canvas.mCairo;

    // The film's time from 0 to 1: in over the first quarter, the light at the middle, out over the last fifth.
    const double t = FilmTime(film, frame);
    const double fadeIn = FilmSmooth(0.0, 0.28, t);
    const double fadeOut = 1.0 - FilmSmooth(0.8, 1.0, t);
    const double scale = 0.92 + 0.08 * FilmSmooth(0.0, 0.45, t);

    // The logo fits the picture's height less a margin, centred.
    const double fit = std::min(w * 0.8 / mState->mWidth, h * 0.8 / mState->mHeight) * scale;
    const double lw = mState->mWidth * fit;
    const double lh = mState->mHeight * fit;
    RsvgRectangle viewport{(w - lw) / 2.0, (h - lh) / 2.0, lw, lh};

    cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lc = cairo_create(logo);
    rsvg_handle_render_document(mState->mHandle, lc, &viewport, nullptr);
    cairo_destroy(lc);

    cairo_set_source_surface(cr, logo, 0, 0);
    cairo_paint_with_alpha(cr, fadeIn * fadeOut);

    // A slanted band of light crosses the logo once, drawn only where the logo is.
    const double sweep = FilmSmooth(0.35, 0.75, t);
    if (sweep > 0.0 && sweep < 1.0)
    {
        const double centre = -0.3 * w + sweep * 1.6 * w;
        cairo_pattern_t* band = cairo_pattern_create_linear(centre - 0.12 * w, 0, centre + 0.12 * w, 0.2 * h);
        cairo_pattern_add_color_stop_rgba(band, 0.0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 0.97, 0.9, 0.55 * fadeOut);
        cairo_pattern_add_color_stop_rgba(band, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(cr, band);
        cairo_mask_surface(cr, logo, 0, 0);
        cairo_pattern_destroy(band);
    }
    cairo_surface_destroy(logo);
    canvas.CopyTo(picture);
}
