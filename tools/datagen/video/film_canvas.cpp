#include "video/film_canvas.h"

#include <algorithm>

double FilmSmooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double FilmTime(const sLogoFilm& film, int frame)
{
    return static_cast<double>(frame) / std::max(1, static_cast<int>(film.mSeconds * film.mFps) - 1);
}

sFilmCanvas::sFilmCanvas(const sLogoFilm& film)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, film.mWidth, film.mHeight)),
      mCairo(cairo_create(mSurface)), mWidth(film.mWidth), mHeight(film.mHeight)
{
    cairo_set_source_rgb(mCairo, ((film.mBackground >> 16) & 255) / 255.0, ((film.mBackground >> 8) & 255) / 255.0,
                         (film.mBackground & 255) / 255.0);
    cairo_paint(mCairo);
}

sFilmCanvas::~sFilmCanvas()
{
    if (mCairo)
        cairo_destroy(mCairo);
    cairo_surface_destroy(mSurface);
}

void sFilmCanvas::PaintSvg(RsvgHandle* svg, const RsvgRectangle& box, double alpha)
{
    cairo_push_group(mCairo);
    rsvg_handle_render_document(svg, mCairo, &box, nullptr);
    cairo_pop_group_to_source(mCairo);
    cairo_paint_with_alpha(mCairo, alpha);
}

void sFilmCanvas::CopyTo(sPicture& picture)
{
    if (mCairo)
        cairo_destroy(mCairo);
    mCairo = nullptr;
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            // Opaque, so the premultiplied channels are the colour itself.
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
            uint8_t* rgb = &picture.mRgb[(static_cast<size_t>(y) * mWidth + x) * 3];
            rgb[0] = static_cast<uint8_t>(pixel >> 16);
            rgb[1] = static_cast<uint8_t>(pixel >> 8);
            rgb[2] = static_cast<uint8_t>(pixel);
        }
}
