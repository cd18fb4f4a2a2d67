#include "race/custom_livery/shipped_paint.h"

#include "data/game_tables.h"
#include "race/custom_livery/paint_pattern.h"
#include "render/image/dxt_blocks.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"
#include "storage/files/handles.h"

#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kLargestPaint = 1024;

/// Level 0 of one flat record's bytes into the image.
bool DecodeLevel(Gfx::eFormat format, uint32_t width, uint32_t height, const std::vector<uint8_t>& bytes,
                 sLiveryImage& paint)
{
    paint = sLiveryImage(int(width), int(height));
    if (format == Gfx::eFormat::A8R8G8B8)
    {
        if (bytes.size() != size_t(width) * height * 4)
            return false;
        // Blue, green, red, alpha in memory.
        for (size_t i = 0; i < bytes.size(); i += 4)
        {
            uint8_t* p = paint.mRgba.data() + i;
            p[0] = bytes[i + 2], p[1] = bytes[i + 1], p[2] = bytes[i], p[3] = bytes[i + 3];
        }
        return true;
    }
    const uint32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    if (format != Gfx::eFormat::DXT1 || bytes.size() != size_t(blocksX) * blocksY * 8)
        return false;
    Dxt::BlockPixels pixels;
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            Dxt::DecodeColour(&bytes[(size_t(by) * blocksX + bx) * 8], false, pixels);
            for (uint32_t j = 0; j < 4; ++j)
                for (uint32_t i = 0; i < 4; ++i)
                    if (bx * 4 + i < width && by * 4 + j < height)
                        std::memcpy(paint.At(int(bx * 4 + i), int(by * 4 + j)), pixels[j * 4 + i], 4);
        }
    return true;
}
} // namespace

int ShippedLiveryNumber(std::string_view livery)
{
    if (livery.empty())
        return 0;
    for (const auto& rider : GameTables().mRiders)
    {
        const TeamData* team = rider ? GetTeamData(rider->mTeam.mIndex) : nullptr;
        if (!team || !rider->mSave)
            continue;
        const std::string key = std::string(team->mKey.Text()) + "_" + rider->mBikeMesh.Text();
        if (key == livery)
            return rider->mSave->mNumber;
    }
    return 0;
}

bool ReadPaintTexture(const std::string& file, sLiveryImage& paint)
{
    Loader loader;
    if (!loader.OpenQuiet((file + ".textures").c_str()))
        return false;
    if (loader.Remaining() < 12 || loader.ReadU32() != Pigmo2::kTextureFileMagic ||
        loader.ReadU32() != Pigmo2::kTextureFileVersion)
        return false;
    const uint32_t count = loader.ReadU32();
    for (uint32_t r = 0; r < count; ++r)
    {
        loader.ReadU32();
        const uint32_t nameBytes = loader.ReadU32();
        if (nameBytes > 256 || nameBytes > loader.Remaining())
            return false;
        std::string name(nameBytes, '\0');
        if (nameBytes && loader.Read(name.data(), nameBytes) != nameBytes)
            return false;
        if (loader.Remaining() < 6 * 4)
            return false;
        loader.ReadU32();
        const Gfx::eFormat format = TextureFormatFromFileCode(loader.ReadU32());
        const uint32_t type = loader.ReadU32(), levels = loader.ReadU32();
        const uint32_t width = loader.ReadU32(), height = loader.ReadU32();
        const bool flat = type == uint32_t(Pigmo2::eTextureRecordType::Flat);
        if (levels == 0 || levels > 64 || (!flat && type != uint32_t(Pigmo2::eTextureRecordType::Cube)))
            return false;
        // A cube record holds every level of each of its six faces.
        const uint32_t stored = flat ? levels : 6 * levels;
        for (uint32_t level = 0; level < stored; ++level)
        {
            const uint32_t n = loader.ReadU32();
            if (n > loader.Remaining())
                return false;
            const bool wanted = level == 0 && flat && name.c_str() == std::string_view("paint") && width > 0 &&
                                height > 0 && width <= kLargestPaint && height <= kLargestPaint;
            if (!wanted)
            {
                loader.Seek(n, true);
                continue;
            }
            std::vector<uint8_t> bytes(n);
            if (n && loader.Read(bytes.data(), n) != n)
                return false;
            return DecodeLevel(format, width, height, bytes, paint);
        }
        loader.ReadU32();
    }
    return false;
}

bool RenumberedPaint(const std::string& file, int number, sLiveryImage& paint)
{
    if (!ReadPaintTexture(file, paint))
        return false;
    PaintNumberPanels(paint, number);
    return true;
}
