#include "render_files/texture_file.h"

#include "render_files/file_bytes.h"

#include "render/image/dxt_blocks.h"
#include "render/shader/shader_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RenderFiles
{

namespace
{
constexpr uint32_t kTextureFileTag = 0x54455853; ///< "SXET"
constexpr uint32_t kTextureFileVersion = 8;
constexpr uint32_t kTypeTwoD = 1;
constexpr uint32_t kTypeCube = 6;

void GatherBlock(const sRgbaImage& level, uint32_t bx, uint32_t by, Dxt::BlockPixels& pixels)
{
    // Blocks past a side shorter than 4 repeat its last texel.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            const uint32_t sx = std::min(bx * 4 + x, level.mWidth - 1);
            const uint32_t sy = std::min(by * 4 + y, level.mHeight - 1);
            std::memcpy(pixels[y * 4 + x], level.At(sx, sy), 4);
        }
}
} // namespace

uint32_t TextureIdOf(const std::string& name)
{
    return ShaderNameHash(name);
}

bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

sRgbaImage HalveImage(const sRgbaImage& image)
{
    const uint32_t w = std::max(1u, image.mWidth / 2);
    const uint32_t h = std::max(1u, image.mHeight / 2);
    sRgbaImage out(w, h);
    const uint32_t sx = image.mWidth > 1 ? 2 : 1;
    const uint32_t sy = image.mHeight > 1 ? 2 : 1;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t dy = 0; dy < sy; ++dy)
                for (uint32_t dx = 0; dx < sx; ++dx)
                {
                    const uint8_t* p = image.At(x * sx + dx, y * sy + dy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            const uint32_t n = sx * sy;
            for (int c = 0; c < 4; ++c)
                out.At(x, y)[c] = uint8_t((sum[c] + n / 2) / n);
        }
    return out;
}

std::vector<uint8_t> EncodeLevel(const sRgbaImage& level, eTextureStore store, bool cutOut)
{
    std::vector<uint8_t> out;
    if (store == eTextureStore::Argb)
    {
        out.resize(level.mRgba.size());
        for (size_t i = 0; i < level.mRgba.size(); i += 4)
        {
            // A8R8G8B8 lies in memory as blue, green, red, alpha.
            out[i + 0] = level.mRgba[i + 2];
            out[i + 1] = level.mRgba[i + 1];
            out[i + 2] = level.mRgba[i + 0];
            out[i + 3] = level.mRgba[i + 3];
        }
        return out;
    }
    const uint32_t blocksX = (level.mWidth + 3) / 4;
    const uint32_t blocksY = (level.mHeight + 3) / 4;
    const size_t blockBytes = store == eTextureStore::Dxt1 ? 8 : 16;
    out.resize(size_t(blocksX) * blocksY * blockBytes);
    Dxt::BlockPixels pixels;
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            GatherBlock(level, bx, by, pixels);
            uint8_t* block = &out[(size_t(by) * blocksX + bx) * blockBytes];
            if (store == eTextureStore::Dxt1)
                Dxt::EncodeColour(pixels, cutOut, block);
            else
            {
                Dxt::EncodeInterpolatedAlpha(pixels, block);
                Dxt::EncodeColour(pixels, false, block + 8);
            }
        }
    return out;
}

std::vector<uint8_t> WriteTextureRecord(const sTextureSource& texture)
{
    const sRgbaImage& image = texture.mImage;
    if (!IsPowerOfTwo(image.mWidth) || !IsPowerOfTwo(image.mHeight) ||
        image.mRgba.size() != size_t(image.mWidth) * image.mHeight * 4)
        return {};
    std::vector<std::vector<uint8_t>> levels;
    sRgbaImage level = image;
    for (;;)
    {
        levels.push_back(EncodeLevel(level, texture.mStore, texture.mCutOut));
        if (level.mWidth == 1 && level.mHeight == 1)
            break;
        level = HalveImage(level);
    }
    cFileBytes out;
    out.U32(0);
    out.U32(uint32_t(texture.mName.size()));
    out.Bytes(texture.mName.data(), texture.mName.size());
    out.U32(texture.mId);
    out.U32(uint32_t(texture.mStore));
    out.U32(kTypeTwoD);
    out.U32(uint32_t(levels.size()));
    out.U32(image.mWidth);
    out.U32(image.mHeight);
    for (const std::vector<uint8_t>& bytes : levels)
    {
        out.U32(uint32_t(bytes.size()));
        out.Bytes(bytes);
    }
    out.U32(0);
    return std::move(out.mData);
}

std::vector<uint8_t> WriteCubeTextureRecord(const std::string& name, eTextureStore store,
                                            const std::array<sRgbaImage, 6>& faces)
{
    const uint32_t edge = faces[0].mWidth;
    for (const sRgbaImage& face : faces)
        if (!IsPowerOfTwo(edge) || face.mWidth != edge || face.mHeight != edge ||
            face.mRgba.size() != size_t(edge) * edge * 4)
            return {};
    // Face by face, each face's levels from the largest down to 1x1.
    std::vector<std::vector<uint8_t>> levels;
    for (const sRgbaImage& face : faces)
        for (sRgbaImage level = face;; level = HalveImage(level))
        {
            levels.push_back(EncodeLevel(level, store));
            if (level.mWidth == 1)
                break;
        }
    cFileBytes out;
    out.U32(0);
    out.U32(uint32_t(name.size()));
    out.Bytes(name.data(), name.size());
    out.U32(TextureIdOf(name));
    out.U32(uint32_t(store));
    out.U32(kTypeCube);
    out.U32(uint32_t(levels.size() / 6));
    out.U32(edge);
    out.U32(edge);
    for (const std::vector<uint8_t>& bytes : levels)
    {
        out.U32(uint32_t(bytes.size()));
        out.Bytes(bytes);
    }
    out.U32(0);
    return std::move(out.mData);
}

std::array<sRgbaImage, 6> PaintCubeFaces(uint32_t edge, uint32_t samples,
                                         const std::function<void(const float dir[3], float rgba[4])>& colour)
{
    samples = std::max(samples, 1u);
    std::array<sRgbaImage, 6> faces;
    for (uint32_t face = 0; face < 6; ++face)
    {
        faces[face] = sRgbaImage(edge, edge);
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x)
            {
                float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (uint32_t j = 0; j < samples; ++j)
                    for (uint32_t i = 0; i < samples; ++i)
                    {
                        const float s = (float(x) + (float(i) + 0.5f) / float(samples)) / float(edge);
                        const float t = (float(y) + (float(j) + 0.5f) / float(samples)) / float(edge);
                        const float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
                        const float dirs[6][3] = {{1.0f, -tc, -sc}, {-1.0f, -tc, sc}, {sc, 1.0f, tc},
                                                  {sc, -1.0f, -tc}, {sc, -tc, 1.0f},  {-sc, -tc, -1.0f}};
                        const float* d = dirs[face];
                        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                        const float unit[3] = {d[0] / length, d[1] / length, d[2] / length};
                        float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                        colour(unit, rgba);
                        for (int c = 0; c < 4; ++c)
                            sum[c] += rgba[c];
                    }
                uint8_t* p = faces[face].At(x, y);
                const float n = float(samples * samples);
                for (int c = 0; c < 4; ++c)
                    p[c] = uint8_t(std::lround(std::clamp(sum[c] / n, 0.0f, 1.0f) * 255.0f));
            }
    }
    return faces;
}

std::vector<uint8_t> WriteTextureFile(const std::vector<std::vector<uint8_t>>& records)
{
    cFileBytes out;
    out.U32(kTextureFileTag);
    out.U32(kTextureFileVersion);
    out.U32(uint32_t(records.size()));
    for (const std::vector<uint8_t>& record : records)
        out.Bytes(record);
    out.U32(0);
    return std::move(out.mData);
}

} // namespace RenderFiles
