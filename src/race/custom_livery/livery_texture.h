#pragma once
// Composed liveries on the device: a texture written from an image, and a texture set that hands out
// such textures under the names the models ask for ("paint", "leathers") and its parent's for the rest.
#include "race/custom_livery/livery_image.h"
#include "render/texture/texture_manager.h"

#include <string>

class cLiveryTexture : public Pigmo2::cTexture
{
public:
    explicit cLiveryTexture(const std::string& name);
    /// Writes the image and its smaller levels; the device texture is made on the first call and again
    /// when the size changes. False without a device or for an empty image.
    bool Upload(const sLiveryImage& image);
    /// Counts uploads, for the tests and the benchmarks.
    uint32_t Uploads() const { return mUploads; }

private:
    uint32_t mUploads = 0;
};

class cLiveryTextureSet : public Pigmo2::cLocalTextureManager
{
public:
    explicit cLiveryTextureSet(Pigmo2::cTextureManager* parent);
    /// The texture of that name, made empty on first use; it answers for the name's id from then on.
    cLiveryTexture* Texture(const std::string& name);
};
