#include "trackart/paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

namespace TrackArt
{

namespace
{
uint8_t Byte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

sColour Mix(const sColour& a, const sColour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

sColour Scale(const sColour& c, float s)
{
    return {c.r * s, c.g * s, c.b * s};
}

sColour Rgb(uint32_t rrggbb)
{
    return {float((rrggbb >> 16) & 255) / 255.0f, float((rrggbb >> 8) & 255) / 255.0f, float(rrggbb & 255) / 255.0f};
}

uint32_t Argb(const sColour& c, float alpha)
{
    return uint32_t(Byte(alpha)) << 24 | uint32_t(Byte(c.r)) << 16 | uint32_t(Byte(c.g)) << 8 | Byte(c.b);
}

float Smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void Put(uint8_t* rgba, const sColour& c, float alpha)
{
    rgba[0] = Byte(c.r);
    rgba[1] = Byte(c.g);
    rgba[2] = Byte(c.b);
    rgba[3] = Byte(alpha);
}

void Shade(sRgbaImage& image, const std::function<void(float, float, uint8_t*)>& shader)
{
    for (uint32_t y = 0; y < image.mHeight; ++y)
        for (uint32_t x = 0; x < image.mWidth; ++x)
            shader((float(x) + 0.5f) / float(image.mWidth), (float(y) + 0.5f) / float(image.mHeight), image.At(x, y));
}

struct cCanvas::sState
{
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCairo = nullptr;
    uint32_t mWidth = 0, mHeight = 0;
};

cCanvas::cCanvas(uint32_t width, uint32_t height) : mState(std::make_unique<sState>())
{
    mState->mWidth = width;
    mState->mHeight = height;
    mState->mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    mState->mCairo = cairo_create(mState->mSurface);
}

cCanvas::~cCanvas()
{
    cairo_destroy(mState->mCairo);
    cairo_surface_destroy(mState->mSurface);
}

namespace
{
void Source(cairo_t* cr, const sColour& c, float alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
} // namespace

void cCanvas::Rect(float x, float y, float w, float h, const sColour& c, float alpha)
{
    Source(mState->mCairo, c, alpha);
    cairo_rectangle(mState->mCairo, x, y, w, h);
    cairo_fill(mState->mCairo);
}

void cCanvas::RoundRect(float x, float y, float w, float h, float r, const sColour& c, float alpha)
{
    cairo_t* cr = mState->mCairo;
    Source(cr, c, alpha);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void cCanvas::Circle(float x, float y, float radius, const sColour& c, float alpha)
{
    Source(mState->mCairo, c, alpha);
    cairo_new_sub_path(mState->mCairo);
    cairo_arc(mState->mCairo, x, y, radius, 0, 2 * M_PI);
    cairo_fill(mState->mCairo);
}

void cCanvas::Ring(float x, float y, float radius, float width, const sColour& c, float alpha)
{
    Source(mState->mCairo, c, alpha);
    cairo_new_sub_path(mState->mCairo);
    cairo_arc(mState->mCairo, x, y, radius, 0, 2 * M_PI);
    cairo_set_line_width(mState->mCairo, width);
    cairo_stroke(mState->mCairo);
}

void cCanvas::Line(float x0, float y0, float x1, float y1, float width, const sColour& c, float alpha)
{
    Source(mState->mCairo, c, alpha);
    cairo_move_to(mState->mCairo, x0, y0);
    cairo_line_to(mState->mCairo, x1, y1);
    cairo_set_line_width(mState->mCairo, width);
    cairo_set_line_cap(mState->mCairo, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(mState->mCairo);
}

void cCanvas::Polygon(const std::vector<std::pair<float, float>>& points, const sColour& c, float alpha)
{
    if (points.empty())
        return;
    Source(mState->mCairo, c, alpha);
    cairo_move_to(mState->mCairo, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(mState->mCairo, points[i].first, points[i].second);
    cairo_close_path(mState->mCairo);
    cairo_fill(mState->mCairo);
}

void cCanvas::Text(const std::string& text, float x, float y, float size, float maxWidth, const sColour& c, bool bold,
                   bool italic)
{
    cairo_t* cr = mState->mCairo;
    cairo_select_font_face(cr, "DejaVu Sans", italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    if (extents.width > maxWidth && extents.width > 0)
    {
        cairo_set_font_size(cr, size * maxWidth / extents.width);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    Source(cr, c, 1.0f);
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

sRgbaImage cCanvas::Image() const
{
    cairo_surface_flush(mState->mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mState->mSurface);
    const int stride = cairo_image_surface_get_stride(mState->mSurface);
    sRgbaImage out(mState->mWidth, mState->mHeight);
    for (uint32_t y = 0; y < mState->mHeight; ++y)
        for (uint32_t x = 0; x < mState->mWidth; ++x)
        {
            const uint8_t* p = data + size_t(y) * stride + x * 4;
            uint32_t argb;
            std::memcpy(&argb, p, 4);
            const uint32_t a = argb >> 24;
            uint8_t* o = out.At(x, y);
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t premultiplied = (argb >> (16 - 8 * c)) & 255;
                o[c] = a ? uint8_t(std::min(255u, (premultiplied * 255 + a / 2) / a)) : 0;
            }
            o[3] = uint8_t(a);
        }
    return out;
}

void cCanvas::Over(sRgbaImage& image) const
{
    const sRgbaImage top = Image();
    for (size_t i = 0; i < image.mRgba.size(); i += 4)
    {
        const float a = top.mRgba[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c)
            image.mRgba[i + c] = uint8_t(image.mRgba[i + c] * (1.0f - a) + top.mRgba[i + c] * a + 0.5f);
        image.mRgba[i + 3] = uint8_t(std::max<float>(image.mRgba[i + 3], top.mRgba[i + 3]));
    }
}

} // namespace TrackArt
