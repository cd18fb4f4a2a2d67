#pragma once
// Textures of the legacy drawing layer, read from the compact stream embedded in meshes, fonts, HUD and menu
// pictures: fitted to the size limits, converted to the load format of their type, made in the managed pool.

#include "render/image/texture_type.h"
#include "render/legacy/losable_resources.h"

#include "core/heap/newable.h"
#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>
#include <vector>

class Loader;

/// "NONE", "DXT1", ...; printed as "TEX_%s".
const char* TextureTypeName(eTextureType type);
/// Unknown for types without a device format (NONE, YUV).
Gfx::eFormat TextureTypeFormat(eTextureType type);
uint32_t TextureTypeBitsPerPixel(eTextureType type);
/// The type a texture stored as `stored` is loaded as.
eTextureType TextureLoadFormat(eTextureType stored);
void SetTextureLoadFormat(eTextureType stored, eTextureType load);
/// Moves the load formats away from types the device cannot make (once, after the device exists).
void CheckTextureLoadFormats();

namespace LegacyTextureFlags
{
constexpr uint32_t kLevelMask = 0xFF;
constexpr uint32_t kWrapU = 1u << 8;
constexpr uint32_t kWrapV = 1u << 9;
constexpr uint32_t kDetail = 1u << 10;
constexpr uint32_t kCube = 1u << 12;
constexpr uint32_t kExtraFloat = 1u << 15;
} // namespace LegacyTextureFlags

class Texture : public LosableResource, public DeclareNewable
{
public:
    /// Wraps a device texture owned elsewhere (a render target shown in 2D).
    Texture(Gfx::cTexture* texture, uint32_t flags);
    /// Reads one stream. A damaged stream leaves the texture without a device texture and Failed() true.
    Texture(Loader& loader, bool grow, bool freeable = false);
    ~Texture() override;

    void Release() override {}
    void Restore() override {}

    /// 0 without a device texture; the stored size when cached and known, else level 0's.
    int GetWidth(bool cached = true) const;
    int GetHeight(bool cached = true) const;
    /// Sets this texture at a stage with the sampler states its flags and the settings ask for.
    void BindToStage(uint32_t stage, uint32_t renderFlags, uint32_t modeByte, int32_t filter) const;
    void PreLoad() const {}
    /// A texture page (fonts, HUD pictures): a texture with its layout boxes; null when the stream is damaged.
    static std::unique_ptr<struct LayoutBox> CreateFromLoader(Loader& loader, bool grow);

    Gfx::cTexture* DeviceTexture() const { return mDevice; }
    uint32_t Flags() const { return mFlags; }
    float Extra() const { return mExtra; }
    bool Failed() const { return mFailed; }

private:
    uint32_t mFlags = 0;
    float mExtra = 0.0f;
    std::unique_ptr<Gfx::cTexture> mOwned;
    Gfx::cTexture* mDevice = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mFailed = false;
};

/// A picture that menus load and free again; deleting it releases its device texture.
class FreeableTexture : public Texture
{
public:
    FreeableTexture(Loader& loader, bool grow) : Texture(loader, grow, true) {}
};

/// A texture with a table of layout boxes (fonts, HUD pictures).
struct sLayoutBox
{
    float mLeft, mRight, mTop, mBottom; ///< Texture rectangle as fractions
    float mExtra[4];                    ///< Screen offsets and sizes, read by the HUD and the fonts
};

struct LayoutBox
{
    std::unique_ptr<Texture> mTexture;
    std::vector<sLayoutBox> mBoxes;
};

/// Null when the stream is damaged.
std::unique_ptr<LayoutBox> CreateLayoutBoxFromLoader(Loader& loader, bool grow);

struct sLegacyClamp
{
    uint32_t mWidth, mHeight, mLevels;
    uint32_t mTopSkip = 0, mBottomSkip = 0;
    bool mResample = false;
};
sLegacyClamp ClampLegacyTextureSize(uint32_t storedWidth, uint32_t storedHeight, uint32_t levels, bool grow);

/// Bytes of one stored level (all faces); 0 for sizes that overflow.
uint64_t LegacyLevelBytes(uint32_t flags, eTextureType type, uint32_t width, uint32_t height);
/// Passes over one texture stream; false when it does not fit the bytes left.
bool SkipLegacyTexture(Loader& loader);
/// Refills a texture from raw levels of a known type and size. False when the data is not all there.
bool CopyLegacyTextureLevels(Loader& loader, Gfx::cTexture* texture, eTextureType stored, eTextureType target,
                             uint32_t flags, uint32_t width, uint32_t height, uint32_t levels, uint32_t topSkip,
                             uint32_t bottomSkip);
/// Usage bits of the legacy mesh buffers.
uint32_t LegacyBufferUsage(bool dynamic, bool points);
