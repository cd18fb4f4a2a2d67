#include "platform/gfx/gl/gl_formats.h"

#include <array>
#include <cstring>

namespace Gfx::Gl
{
namespace
{

std::array<sGlFormat, size_t(eFormat::Count)> MakeTable()
{
    std::array<sGlFormat, size_t(eFormat::Count)> t{};
    auto set = [&t](eFormat f, GLenum internal, GLenum format, GLenum type) -> sGlFormat& {
        sGlFormat& g = t[size_t(f)];
        g.mInternal = internal;
        g.mFormat = format;
        g.mType = type;
        return g;
    };
    auto swizzle = [](sGlFormat& g, GLint r, GLint gr, GLint b, GLint a) {
        g.mSwizzle[0] = r;
        g.mSwizzle[1] = gr;
        g.mSwizzle[2] = b;
        g.mSwizzle[3] = a;
    };
    set(eFormat::A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
    // An internal format without alpha: sampling and blending both read alpha as 1.
    set(eFormat::X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE);
    set(eFormat::R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    swizzle(set(eFormat::X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV), GL_RED, GL_GREEN, GL_BLUE,
            GL_ONE);
    set(eFormat::A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
    set(eFormat::A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
    swizzle(set(eFormat::X4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV), GL_RED, GL_GREEN, GL_BLUE,
            GL_ONE);
    swizzle(set(eFormat::A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE), GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
    swizzle(set(eFormat::V8U8, GL_RG8_SNORM, GL_RG, GL_BYTE), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
    set(eFormat::Q8W8V8U8, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE);
    swizzle(set(eFormat::V16U16, GL_RG16_SNORM, GL_RG, GL_SHORT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
    set(eFormat::A2W10V10U10, GL_RGBA16_SNORM, GL_RGBA, GL_SHORT).mConverted = true;
    set(eFormat::Q16W16V16U16, GL_RGBA16_SNORM, GL_RGBA, GL_SHORT);
    set(eFormat::A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV);
    set(eFormat::A16B16G16R16, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT);
    swizzle(set(eFormat::G16R16, GL_RG16, GL_RG, GL_UNSIGNED_SHORT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
    swizzle(set(eFormat::R16F, GL_R16F, GL_RED, GL_HALF_FLOAT), GL_RED, GL_ONE, GL_ONE, GL_ONE);
    swizzle(set(eFormat::G16R16F, GL_RG16F, GL_RG, GL_HALF_FLOAT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
    set(eFormat::A16B16G16R16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    swizzle(set(eFormat::R32F, GL_R32F, GL_RED, GL_FLOAT), GL_RED, GL_ONE, GL_ONE, GL_ONE);
    swizzle(set(eFormat::G32R32F, GL_RG32F, GL_RG, GL_FLOAT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
    set(eFormat::A32B32G32R32F, GL_RGBA32F, GL_RGBA, GL_FLOAT);
    // DXT1 may carry one-bit alpha in any block, so always the variant with alpha.
    set(eFormat::DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0).mCompressed = true;
    set(eFormat::DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0).mCompressed = true;
    set(eFormat::DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0).mCompressed = true;
    set(eFormat::DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0).mCompressed = true;
    set(eFormat::DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0).mCompressed = true;
    set(eFormat::D16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
    set(eFormat::D24S8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    set(eFormat::D24X8, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    set(eFormat::D24FS8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    set(eFormat::D32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    return t;
}

const std::array<sGlFormat, size_t(eFormat::Count)> kTable = MakeTable();

int16_t SignedTen(uint32_t v)
{
    // Ten bits in two's complement, widened to a 16-bit normalised value.
    int32_t s = int32_t(v & 0x3FF);
    if (s & 0x200)
        s -= 0x400;
    if (s < -511)
        s = -511;
    return int16_t(s * 32767 / 511);
}

} // namespace

const sGlFormat& GlFormat(eFormat format)
{
    const size_t i = size_t(format);
    return kTable[i < kTable.size() ? i : 0];
}

void ConvertLevel(eFormat format, const uint8_t* bits, size_t bytes, std::vector<uint8_t>& out)
{
    if (format != eFormat::A2W10V10U10)
    {
        out.assign(bits, bits + bytes);
        return;
    }
    const size_t pixels = bytes / 4;
    out.resize(pixels * 8);
    for (size_t i = 0; i < pixels; ++i)
    {
        uint32_t v;
        std::memcpy(&v, bits + i * 4, 4);
        const int16_t c[4] = {SignedTen(v), SignedTen(v >> 10), SignedTen(v >> 20), int16_t((v >> 30) * 32767 / 3)};
        std::memcpy(out.data() + i * 8, c, 8);
    }
}

} // namespace Gfx::Gl
