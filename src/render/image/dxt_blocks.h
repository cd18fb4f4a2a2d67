#pragma once
// Single 4x4 blocks of the DXT formats: 8-byte colour halves (the whole of a DXT1 block), 8-byte explicit
// (DXT2, DXT3) and interpolated (DXT4, DXT5) alpha halves. Pixels are 16 x 4 bytes red, green, blue, alpha,
// row-major from the top-left.

#include <cstdint>

namespace Dxt
{

constexpr int kBlockPixels = 16;
using BlockPixels = uint8_t[kBlockPixels][4];

/// Decodes a colour half into every pixel's red, green, blue and alpha. With fourColourOnly clear (DXT1), a
/// block whose colour 0 is not above colour 1 uses the three-colour mode, index 3 being transparent black.
void DecodeColour(const uint8_t* block, bool fourColourOnly, BlockPixels& out);
/// Sets each pixel's alpha from an explicit half (4 bits a pixel).
void DecodeExplicitAlpha(const uint8_t* block, BlockPixels& out);
/// Sets each pixel's alpha from an interpolated half.
void DecodeInterpolatedAlpha(const uint8_t* block, BlockPixels& out);
/// The eight alpha values of endpoints a0 and a1 (six-value mode, with 0 and 255, when a0 <= a1).
void AlphaTable(int a0, int a1, int table[8]);

/// Encodes the colour half. allowThreeColour (DXT1) picks the transparent three-colour mode for a block with
/// any alpha below 128. The endpoints are tried among every pair of the block's own colours.
void EncodeColour(const BlockPixels& pixels, bool allowThreeColour, uint8_t* block);
void EncodeExplicitAlpha(const BlockPixels& pixels, uint8_t* block);
void EncodeInterpolatedAlpha(const BlockPixels& pixels, uint8_t* block);

/// R5 G6 B5 of an 8-bit colour (low bits dropped).
inline uint16_t Pack565(int r, int g, int b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

} // namespace Dxt
