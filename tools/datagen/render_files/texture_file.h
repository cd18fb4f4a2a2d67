#pragma once
// Texture files ("%s.textures"): a tag, version 8, and one record per texture with its whole mip chain,
// stored as 32-bit colour or as DXT1 / DXT5 blocks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RenderFiles
{

/// Pixels as red, green, blue, alpha bytes, rows top to bottom.
struct sRgbaImage
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::vector<uint8_t> mRgba;

    sRgbaImage() = default;
    sRgbaImage(uint32_t width, uint32_t height) : mWidth(width), mHeight(height), mRgba(size_t(width) * height * 4) {}
    uint8_t* At(uint32_t x, uint32_t y) { return &mRgba[(size_t(y) * mWidth + x) * 4]; }
    const uint8_t* At(uint32_t x, uint32_t y) const { return &mRgba[(size_t(y) * mWidth + x) * 4]; }
    /// True when no texel has alpha under 255.
    bool AlphaWhole() const
    {
        for (size_t i = 3; i < mRgba.size(); i += 4)
            if (mRgba[i] != 255)
                return false;
        return true;
    }
};

enum class eTextureStore : uint32_t
{
    Argb = 2,  ///< File code of A8R8G8B8
    Dxt1 = 33, ///< Opaque or one-bit alpha
    Dxt5 = 37, ///< Smooth alpha
};

struct sTextureSource
{
    std::string mName;
    uint32_t mId = 0;
    eTextureStore mStore = eTextureStore::Dxt1;
    sRgbaImage mImage; ///< Both sides powers of two
    /// DXT1 only: keep one-bit alpha (texels under 128 become transparent). Opaque textures leave it off, so
    /// that no block takes the three-colour mode whose fourth colour is transparent black.
    bool mCutOut = false;
};

/// The id that materials name a texture by: the CRC of its name, as shader names are keyed.
uint32_t TextureIdOf(const std::string& name);

/// The image halved by averaging 2x2 texels (a side of 1 stays 1).
sRgbaImage HalveImage(const sRgbaImage& image);

/// One level in the stored form: tight rows (of 4x4 blocks for DXT).
std::vector<uint8_t> EncodeLevel(const sRgbaImage& level, eTextureStore store, bool cutOut = false);

/// One record: 2D, every level from the largest down to 1x1. Empty when a side is not a power of two.
std::vector<uint8_t> WriteTextureRecord(const sTextureSource& texture);

/// One cube record: six square faces of one edge (a power of two) in the order +x, -x, +y, -y, +z, -z, each
/// seen from inside with the graphics API's own face orientation, every level down to 1x1. Empty for faces
/// of unequal or wrong sizes.
std::vector<uint8_t> WriteCubeTextureRecord(const std::string& name, eTextureStore store,
                                            const std::array<sRgbaImage, 6>& faces);

/// Six faces of edge texels in the order of WriteCubeTextureRecord, painted along world directions as the
/// graphics API reads each face: colour gets a unit direction (x, y, z) and gives red, green, blue and alpha
/// from 0 to 1. Each texel is the mean of samples x samples directions spread evenly over it.
std::array<sRgbaImage, 6> PaintCubeFaces(uint32_t edge, uint32_t samples,
                                         const std::function<void(const float dir[3], float rgba[4])>& colour);

/// The file around records made by WriteTextureRecord.
std::vector<uint8_t> WriteTextureFile(const std::vector<std::vector<uint8_t>>& records);

bool IsPowerOfTwo(uint32_t value);

} // namespace RenderFiles
