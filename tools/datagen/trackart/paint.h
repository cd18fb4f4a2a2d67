#pragma once
// Painting the procedural textures: colour arithmetic, per-texel noise passes over an image, and a vector
// canvas (shapes and lettering) whose result is composed over or into an image.

#include "render_files/texture_file.h"
#include "trackart/theme.h"

#include <functional>
#include <memory>
#include <string>

namespace TrackArt
{

using RenderFiles::sRgbaImage;

sColour Mix(const sColour& a, const sColour& b, float t);
sColour Scale(const sColour& c, float s);
sColour Rgb(uint32_t rrggbb);
/// 0xAARRGGBB of a colour, for vertex colours.
uint32_t Argb(const sColour& c, float alpha = 1.0f);
/// 0 below e0, 1 above e1 (either way round), smooth between.
float Smoothstep(float e0, float e1, float x);

/// Fills every texel from its coordinates in [0, 1) (u right, v down).
void Shade(sRgbaImage& image, const std::function<void(float u, float v, uint8_t* rgba)>& shader);
void Put(uint8_t* rgba, const sColour& c, float alpha = 1.0f);

/// A vector canvas the size of an image; draws in texel units.
class cCanvas
{
public:
    cCanvas(uint32_t width, uint32_t height);
    ~cCanvas();
    cCanvas(const cCanvas&) = delete;
    cCanvas& operator=(const cCanvas&) = delete;

    void Rect(float x, float y, float w, float h, const sColour& c, float alpha = 1.0f);
    void RoundRect(float x, float y, float w, float h, float r, const sColour& c, float alpha = 1.0f);
    void Circle(float x, float y, float radius, const sColour& c, float alpha = 1.0f);
    void Ring(float x, float y, float radius, float width, const sColour& c, float alpha = 1.0f);
    void Line(float x0, float y0, float x1, float y1, float width, const sColour& c, float alpha = 1.0f);
    void Polygon(const std::vector<std::pair<float, float>>& points, const sColour& c, float alpha = 1.0f);
    /// Text centred on (x, y), scaled down to fit maxWidth.
    void Text(const std::string& text, float x, float y, float size, float maxWidth, const sColour& c, bool bold = true,
              bool italic = false);
    /// Composes the canvas over the image (source over).
    void Over(sRgbaImage& image) const;
    /// The canvas alone, straight (not premultiplied) alpha.
    sRgbaImage Image() const;

private:
    struct sState;
    std::unique_ptr<sState> mState;
};

} // namespace TrackArt
