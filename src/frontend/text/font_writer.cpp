#include "frontend/text/font_writer.h"

#include "render/legacy/legacy_texture.h"

#include <cstring>

namespace
{
void U8(std::vector<uint8_t>& out, uint8_t v)
{
    out.push_back(v);
}

void U16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void F32(std::vector<uint8_t>& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(out, v);
}
} // namespace

std::vector<uint8_t> WriteFontFile(const sFontPage& page)
{
    std::vector<uint8_t> out;
    U32(out, 0);
    // The legacy texture stream: flags, type, level count, width, height, then the texels of each level.
    U16(out, 0);
    U8(out, uint8_t(eTextureType::RGBA32));
    U8(out, 1);
    U16(out, uint16_t(page.width));
    U16(out, uint16_t(page.height));
    for (uint32_t texel : page.argb)
        U32(out, texel);
    U32(out, uint32_t(page.glyphs.size()));
    for (const FontGlyph& g : page.glyphs)
        for (float f : {g.uLeft, g.uRight, g.vTop, g.vBottom, g.padLeft, g.padRight, g.padTop, g.padBottom})
            F32(out, f);
    return out;
}

std::vector<uint8_t> WriteZonesFile(const std::vector<FontZone>& zones)
{
    std::vector<uint8_t> out;
    for (const FontZone& z : zones)
    {
        U32(out, uint32_t(z.first));
        U32(out, uint32_t(z.last));
        U32(out, uint32_t(z.firstGlyph));
        U32(out, uint32_t(z.firstGlyph - z.first));
    }
    return out;
}
