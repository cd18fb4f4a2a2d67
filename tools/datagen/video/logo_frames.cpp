#include "video/logo_frames.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <librsvg/rsvg.h>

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
    GError* error = nullptr;
    mState->mHandle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!mState->mHandle)
    {
        reason = std::string("the SVG does not load: ") + (error ? error->message : "unknown fault");
        if (error)
            g_error_free(error);
        return false;
    }
    gdouble width = 0.0;
    gdouble height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(mState->mHandle, &width, &height) || width <= 0.0 || height <= 0.0)
    {
        reason = "the SVG needs a width and a height";
        return false;
    }
    mState->mWidth = width;
    mState->mHeight = height;
    return true;
}

namespace
{

double Smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

void cLogoFrames::Draw(const sLogoFilm& film, int frame, sPicture& picture) const
{
    const int w = film.mWidth;
    const int h = film.mHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const double r = ((film.mBackground >> 16) & 255) / 255.0;
    const double g = ((film.mBackground >> 8) & 255) / 255.0;
    const double b = (film.mBackground & 255) / 255.0;
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);

    // The film's time from 0 to 1: in over the first quarter, the light at the middle, out over the last fifth.
    const double t = static_cast<double>(frame) / std::max(1, static_cast<int>(film.mSeconds * film.mFps) - 1);
    const double fadeIn = Smooth(0.0, 0.28, t);
    const double fadeOut = 1.0 - Smooth(0.8, 1.0, t);
    const double scale = 0.92 + 0.08 * Smooth(0.0, 0.45, t);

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
    const double sweep = Smooth(0.35, 0.75, t);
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
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Opaque, so the premultiplied channels are the colour itself.
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
            uint8_t* rgb = &picture.mRgb[(static_cast<size_t>(y) * w + x) * 3];
            rgb[0] = static_cast<uint8_t>(pixel >> 16);
            rgb[1] = static_cast<uint8_t>(pixel >> 8);
            rgb[2] = static_cast<uint8_t>(pixel);
        }
    cairo_surface_destroy(surface);
}
