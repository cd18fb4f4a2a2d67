#include "race/custom_livery/livery_texture.h"

#include "platform/gfx/resources.h"
#include "render/shader/shader_key.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
uint32_t LevelsOf(int width, int height)
{
    uint32_t levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

/// The next level down: each texel the mean of four.
sLiveryImage HalfOf(const sLiveryImage& image)
{
    sLiveryImage half(std::max(1, image.mWidth / 2), std::max(1, image.mHeight / 2));
    for (int y = 0; y < half.mHeight; ++y)
        for (int x = 0; x < half.mWidth; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                        sum +=
                            image.At(std::min(2 * x + i, image.mWidth - 1), std::min(2 * y + j, image.mHeight - 1))[c];
                half.At(x, y)[c] = uint8_t((sum + 2) / 4);
            }
    return half;
}

bool EveryTexelWhole(const sLiveryImage& image)
{
    for (size_t i = 3; i < image.mRgba.size(); i += 4)
        if (image.mRgba[i] != 255)
            return false;
    return true;
}
} // namespace

cLiveryTexture::cLiveryTexture(const std::string& name)
{
    mName = name;
    mId = ShaderNameHash(name);
}

bool cLiveryTexture::Upload(const sLiveryImage& image)
{
    if (image.mWidth <= 0 || image.mHeight <= 0)
        return false;
    const uint32_t levels = LevelsOf(image.mWidth, image.mHeight);
    // A texture whose levels only the device holds cannot be locked: it is made anew.
    if (!DeviceTexture() || !DeviceTexture()->HoldsCopy() || mWidth != uint32_t(image.mWidth) ||
        mHeight != uint32_t(image.mHeight))
    {
        if (!Create(uint32_t(image.mWidth), uint32_t(image.mHeight), Gfx::eFormat::A8R8G8B8, levels))
            return false;
        mWidth = uint32_t(image.mWidth);
        mHeight = uint32_t(image.mHeight);
    }
    Gfx::cTexture* device = DeviceTexture();
    sLiveryImage level = image;
    for (uint32_t l = 0; l < levels; ++l)
    {
        if (l > 0)
            level = HalfOf(level);
        const Gfx::sMappedLevel map = device->Lock(l);
        if (map.mBits)
            for (int y = 0; y < level.mHeight; ++y)
            {
                uint8_t* row = map.mBits + size_t(y) * map.mPitch;
                // The device's order is B, G, R, A.
                for (int x = 0; x < level.mWidth; ++x)
                {
                    const uint8_t* p = level.At(x, y);
                    row[4 * x] = p[2], row[4 * x + 1] = p[1], row[4 * x + 2] = p[0], row[4 * x + 3] = p[3];
                }
            }
        device->Unlock(l);
    }
    // The smaller levels are means of whole texels, so whole too.
    SetAlphaWhole(EveryTexelWhole(image));
    ++mUploads;
    return true;
}

cLiveryTextureSet::cLiveryTextureSet(Pigmo2::cTextureManager* parent)
    : cLocalTextureManager("custom_livery", parent, false)
{
}

cLiveryTexture* cLiveryTextureSet::Texture(const std::string& name)
{
    if (Pigmo2::cTexture* own = cTextureManager::FindByName(name))
        return static_cast<cLiveryTexture*>(own);
    auto texture = std::make_unique<cLiveryTexture>(name);
    cLiveryTexture* raw = texture.get();
    std::unique_ptr<Pigmo2::cTexture> base = std::move(texture);
    return Insert(base) ? raw : nullptr;
}
