#include "render/legacy/legacy_texture.h"

#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_texture_stages.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "platform/gfx/format_info.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

using namespace Gfx;
using namespace LegacyTextureFlags;

namespace
{
constexpr uint32_t kTypes = uint32_t(eTextureType::Count);
constexpr uint32_t kMaxStreamLevels = 16;
const char* const kTypeNames[] = {"NONE",  "DXT1",     "DXT5",   "ALPHA",  "PAL", "RGB16", "RGB24",
                                  "RGB32", "RGBA4444", "RGBA16", "RGBA32", "YUV", nullptr};

struct sLoadFormats
{
    std::array<std::unique_ptr<Kv2EnumTweakVariable<eTextureType>>, kTypes> mSettings;
    sLoadFormats()
    {
        static const char* const kPaths[kTypes] = {
            nullptr,
            "display/texture/type/dxt1",
            "display/texture/type/dxt5",
            "display/texture/type/alpha",
            "display/texture/type/pal",
            "display/texture/type/rgb16",
            "display/texture/type/rgb24",
            "display/texture/type/rgb32",
            "display/texture/type/rgba4444",
            "display/texture/type/rgba16",
            "display/texture/type/rgba32",
            "display/texture/type/yuv",
        };
        for (uint32_t t = 1; t < kTypes; ++t)
        {
            const eTextureType initial =
                eTextureType(t) == eTextureType::Alpha ? eTextureType::RGBA4444 : eTextureType(t);
            mSettings[t] = std::make_unique<Kv2EnumTweakVariable<eTextureType>>(initial, kPaths[t], kTypeNames);
        }
    }
};
sLoadFormats& LoadFormats()
{
    static sLoadFormats formats;
    return formats;
}
[[maybe_unused]] const bool gLoadFormatsRegistered = (LoadFormats(), true);

const std::vector<eTextureType>& Preferences(eTextureType stored)
{
    using T = eTextureType;
    static const std::array<std::vector<T>, kTypes> kLists = {{
        {},
        {T::DXT1, T::DXT5, T::RGBA16, T::RGBA32},
        {T::DXT5, T::RGBA4444, T::RGBA32, T::RGBA16},
        {T::RGBA4444, T::RGBA32, T::RGBA16},
        {T::Pal, T::RGB16, T::RGBA16, T::RGB32, T::RGBA32},
        {T::RGB16, T::RGBA16, T::RGB24, T::RGB32, T::RGBA32},
        {T::RGB24, T::RGB32, T::RGBA32, T::RGB16, T::RGBA16},
        {T::RGB32, T::RGB24, T::RGBA32, T::RGB16, T::RGBA16},
        {T::RGBA4444, T::RGBA32, T::RGBA16},
        {T::RGBA16, T::RGBA32, T::RGBA4444},
        {T::RGBA32, T::RGBA4444, T::RGBA16},
        {T::YUV, T::RGB16, T::RGBA16, T::RGB32, T::RGBA32},
    }};
    return kLists[uint32_t(stored)];
}

bool IsDxt(eTextureType t)
{
    return t == eTextureType::DXT1 || t == eTextureType::DXT5;
}

uint32_t MinExtent(eTextureType t)
{
    return IsDxt(t) ? 4 : 1;
}

/// A pixel of an uncompressed stored type as 0xAARRGGBB.
uint32_t DecodePixel(eTextureType type, const uint8_t* p)
{
    auto expand = [](uint32_t v, uint32_t bits) {
        return bits ? (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1) : 255;
    };
    if (type == eTextureType::Alpha)
        return uint32_t(p[0]) << 24 | 0xFFFFFF;
    // Every other type has at least two bytes a pixel.
    const uint32_t v16 = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    switch (type)
    {
    case eTextureType::RGB16:
        return 0xFF000000 | expand(v16 >> 11, 5) << 16 | expand((v16 >> 5) & 63, 6) << 8 | expand(v16 & 31, 5);
    case eTextureType::RGB24: return 0xFF000000 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case eTextureType::RGB32: return 0xFF000000 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case eTextureType::RGBA4444:
        return expand(v16 >> 12, 4) << 24 | expand((v16 >> 8) & 15, 4) << 16 | expand((v16 >> 4) & 15, 4) << 8 |
               expand(v16 & 15, 4);
    case eTextureType::RGBA16:
        return ((v16 & 0x8000) ? 0xFF000000u : 0u) | expand((v16 >> 10) & 31, 5) << 16 |
               expand((v16 >> 5) & 31, 5) << 8 | expand(v16 & 31, 5);
    case eTextureType::RGBA32: return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    default: return 0;
    }
}

void EncodePixel(eTextureType type, uint32_t argb, uint8_t* p)
{
    const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    uint32_t v16 = 0;
    switch (type)
    {
    case eTextureType::Alpha: p[0] = uint8_t(a); return;
    case eTextureType::RGB16: v16 = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); break;
    case eTextureType::RGB32:
    case eTextureType::RGBA32:
        p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r), p[3] = uint8_t(type == eTextureType::RGB32 ? 0 : a);
        return;
    case eTextureType::RGBA4444: v16 = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4); break;
    case eTextureType::RGBA16: v16 = (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); break;
    default: return;
    }
    p[0] = uint8_t(v16), p[1] = uint8_t(v16 >> 8);
}

bool Convertible(eTextureType t)
{
    return t == eTextureType::Alpha || t == eTextureType::RGB16 || t == eTextureType::RGB24 ||
           t == eTextureType::RGB32 || t == eTextureType::RGBA4444 || t == eTextureType::RGBA16 ||
           t == eTextureType::RGBA32;
}

/// Reads and skips the palette of a stored PAL texture; false when it is not all there.
bool SkipPalette(Loader& loader)
{
    if (loader.Remaining() < 1)
        return false;
    uint32_t count = loader.ReadU8();
    if (count == 0)
        count = 256;
    if (loader.Remaining() < count * 4)
        return false;
    return loader.Seek(count * 4, true);
}

} // namespace

const char* TextureTypeName(eTextureType type)
{
    return uint32_t(type) < kTypes ? kTypeNames[uint32_t(type)] : "?";
}

Gfx::eFormat TextureTypeFormat(eTextureType type)
{
    switch (type)
    {
    case eTextureType::DXT1: return eFormat::DXT1;
    case eTextureType::DXT5: return eFormat::DXT5;
    case eTextureType::Alpha: return eFormat::A8;
    case eTextureType::Pal: return eFormat::P8;
    case eTextureType::RGB16: return eFormat::R5G6B5;
    case eTextureType::RGB24: return eFormat::R8G8B8;
    case eTextureType::RGB32: return eFormat::X8R8G8B8;
    case eTextureType::RGBA4444: return eFormat::A4R4G4B4;
    case eTextureType::RGBA16: return eFormat::A1R5G5B5;
    case eTextureType::RGBA32: return eFormat::A8R8G8B8;
    default: return eFormat::Unknown;
    }
}

uint32_t TextureTypeBitsPerPixel(eTextureType type)
{
    static constexpr uint32_t kBits[kTypes] = {0, 4, 8, 8, 8, 16, 24, 32, 16, 16, 32, 16};
    return uint32_t(type) < kTypes ? kBits[uint32_t(type)] : 0;
}

eTextureType TextureLoadFormat(eTextureType stored)
{
    if (stored == eTextureType::None || uint32_t(stored) >= kTypes)
        return stored;
    return LoadFormats().mSettings[uint32_t(stored)]->Get();
}

void SetTextureLoadFormat(eTextureType stored, eTextureType load)
{
    if (stored != eTextureType::None && uint32_t(stored) < kTypes)
        LoadFormats().mSettings[uint32_t(stored)]->Set(int(load));
}

void CheckTextureLoadFormats()
{
    IDevice* device = LegacyDevice();
    auto& settings = LoadFormats().mSettings;
    std::array<int, kTypes> before{};
    for (uint32_t t = 1; t < kTypes; ++t)
        before[t] = settings[t]->Value();
    const uint32_t pal = 1u << uint32_t(eTextureType::Pal);
    for (uint32_t t = 1; t < kTypes; ++t)
        if (t != uint32_t(eTextureType::Pal))
        {
            settings[t]->SetAllowed(settings[t]->Allowed() & ~pal);
            settings[t]->Set(settings[t]->NextAllowed(settings[t]->Value()));
        }
    for (uint32_t t = 1; t < kTypes; ++t)
    {
        const eFormat format = TextureTypeFormat(eTextureType(t));
        if (device && format != eFormat::Unknown && device->IsFormatSupported(format, eFormatUse::Texture))
            continue;
        for (uint32_t s = 1; s < kTypes; ++s)
        {
            settings[s]->SetAllowed(settings[s]->Allowed() & ~(1u << t));
            settings[s]->Set(settings[s]->NextAllowed(settings[s]->Value()));
        }
    }
    for (uint32_t t = 1; t < kTypes; ++t)
    {
        if (settings[t]->Value() == before[t])
            continue;
        for (eTextureType candidate : Preferences(eTextureType(t)))
        {
            settings[t]->Set(settings[t]->NextAllowed(int(candidate)));
            if (settings[t]->Allowed() & (1u << uint32_t(candidate)))
            {
                DebugPrintf("Changing TEX_%s load format from TEX_%s to TEX_%s\n", kTypeNames[t], kTypeNames[before[t]],
                            kTypeNames[uint32_t(candidate)]);
                break;
            }
        }
    }
}

sLegacyClamp ClampLegacyTextureSize(uint32_t W, uint32_t H, uint32_t levels, bool grow)
{
    const sLegacyTextureSizeSettings& s = LegacyTextureSizeSettings();
    const uint32_t maxSize = uint32_t(s.mMaxSize.Value()), minSize = uint32_t(s.mMinSize.Value());
    const uint32_t aspect = uint32_t(std::max(s.mMaxAspect.Value(), 1));
    const uint32_t minMip = uint32_t(s.mMinMipmap.Value());
    sLegacyClamp c{W, H, levels};
    while (c.mWidth > maxSize || c.mHeight > maxSize)
        c.mWidth = std::max(c.mWidth / 2, 1u), c.mHeight = std::max(c.mHeight / 2, 1u);
    c.mWidth = std::max(c.mWidth, minSize);
    c.mHeight = std::max(c.mHeight, minSize);
    if (!grow)
    {
        while (c.mHeight < c.mWidth / aspect)
            c.mWidth /= 2;
        while (c.mWidth < c.mHeight / aspect)
            c.mHeight /= 2;
    }
    else
    {
        while (c.mHeight < c.mWidth / aspect)
            c.mHeight *= 2;
        while (c.mWidth < c.mHeight / aspect)
            c.mWidth *= 2;
    }
    while (c.mLevels > 1 && (W >> c.mTopSkip) >= 2 * c.mWidth && (H >> c.mTopSkip) >= 2 * c.mHeight)
        ++c.mTopSkip, --c.mLevels;
    while (c.mLevels > 1 && (c.mWidth >> (c.mLevels - 1)) < minMip && (c.mHeight >> (c.mLevels - 1)) < minMip)
        ++c.mBottomSkip, --c.mLevels;
    c.mResample = !((W >> c.mTopSkip) == c.mWidth && (H >> c.mTopSkip) == c.mHeight);
    return c;
}

uint64_t LegacyLevelBytes(uint32_t flags, eTextureType type, uint32_t width, uint32_t height)
{
    const uint64_t bytes = uint64_t(TextureTypeBitsPerPixel(type)) * width * height / 8;
    return (flags & kCube) ? bytes * 6 : bytes;
}

namespace
{
struct sStreamHeader
{
    uint32_t mFlags = 0;
    eTextureType mType = eTextureType::None;
    uint32_t mLevels = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mExtra = 0.0f;
};

/// Reads the header and checks that the palette and every stored level lie within the bytes left.
bool ReadHeader(Loader& loader, sStreamHeader& h)
{
    if (loader.Remaining() < 8)
        return false;
    h.mFlags = loader.ReadU16();
    h.mType = eTextureType(loader.ReadU8());
    h.mLevels = loader.ReadU8();
    h.mWidth = loader.ReadU16();
    h.mHeight = loader.ReadU16();
    if (uint32_t(h.mType) >= kTypes || h.mLevels == 0 || h.mLevels > kMaxStreamLevels || h.mWidth == 0 ||
        h.mHeight == 0)
        return false;
    if (h.mFlags & kExtraFloat)
    {
        if (loader.Remaining() < 4)
            return false;
        h.mExtra = loader.ReadFloat();
    }
    uint64_t bytes = 0;
    if (h.mType == eTextureType::Pal)
        bytes += 1; // checked precisely when read
    uint32_t w = h.mWidth, hh = h.mHeight;
    for (uint32_t i = 0; i < h.mLevels; ++i)
    {
        bytes += LegacyLevelBytes(h.mFlags, h.mType, w, hh);
        w = std::max(w / 2, MinExtent(h.mType));
        hh = std::max(hh / 2, MinExtent(h.mType));
    }
    return bytes <= loader.Remaining();
}

bool SkipLevels(Loader& loader, uint32_t flags, eTextureType type, uint32_t& w, uint32_t& h, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint64_t bytes = LegacyLevelBytes(flags, type, w, h);
        if (bytes > loader.Remaining() || !loader.Seek(int64_t(bytes), true))
            return false;
        w = std::max(w / 2, MinExtent(type));
        h = std::max(h / 2, MinExtent(type));
    }
    return true;
}
} // namespace

bool SkipLegacyTexture(Loader& loader)
{
    sStreamHeader h;
    if (!ReadHeader(loader, h))
        return false;
    if (h.mType == eTextureType::Pal && !SkipPalette(loader))
        return false;
    uint32_t w = h.mWidth, hh = h.mHeight;
    return SkipLevels(loader, h.mFlags, h.mType, w, hh, h.mLevels);
}

bool CopyLegacyTextureLevels(Loader& loader, Gfx::cTexture* texture, eTextureType stored, eTextureType target,
                             uint32_t flags, uint32_t width, uint32_t height, uint32_t levels, uint32_t topSkip,
                             uint32_t bottomSkip)
{
    // Every level is measured and read by the stored type, whether or not a texture receives it.
    if (stored == eTextureType::Pal && !SkipPalette(loader))
        return false;
    uint32_t w = width, h = height;
    if (!SkipLevels(loader, flags, stored, w, h, topSkip))
        return false;
    const uint32_t faces = (flags & kCube) ? 6 : 1;
    const bool blocks = IsDxt(stored);
    const uint32_t inRowBytes = blocks ? 0 : TextureTypeBitsPerPixel(stored) / 8;
    const bool convert = stored != target && !blocks;
    std::vector<uint8_t> row;
    for (uint32_t level = 0; level < levels; ++level)
    {
        const uint32_t rows = blocks ? (h + 3) / 4 : h;
        const uint32_t rowBytes = blocks ? ((w + 3) / 4) * (stored == eTextureType::DXT1 ? 8 : 16) : w * inRowBytes;
        for (uint32_t face = 0; face < faces; ++face)
        {
            const bool usable = texture && level < texture->Levels();
            sMappedLevel map = usable ? texture->Lock(level, eCubeFace(face)) : sMappedLevel{};
            const uint32_t rowsHeld = usable ? FormatRows(texture->Format(), texture->Height(level)) : 0;
            row.resize(rowBytes);
            for (uint32_t y = 0; y < rows; ++y)
            {
                if (loader.Read(row.data(), rowBytes) != rowBytes)
                {
                    if (usable)
                        texture->Unlock(level, eCubeFace(face));
                    return false;
                }
                if (!map.mBits || y >= rowsHeld)
                    continue;
                uint8_t* out = map.mBits + size_t(y) * map.mPitch;
                if (convert)
                {
                    const uint32_t outBpp = TextureTypeBitsPerPixel(target) / 8;
                    for (uint32_t x = 0; x < w && (x + 1) * outBpp <= map.mPitch; ++x)
                        EncodePixel(target, DecodePixel(stored, row.data() + size_t(x) * inRowBytes),
                                    out + size_t(x) * outBpp);
                }
                else
                {
                    std::memcpy(out, row.data(), std::min(rowBytes, map.mPitch));
                }
            }
            if (usable)
                texture->Unlock(level, eCubeFace(face));
        }
        w = std::max(w / 2, MinExtent(stored));
        h = std::max(h / 2, MinExtent(stored));
    }
    return SkipLevels(loader, flags, stored, w, h, bottomSkip);
}

Texture::Texture(Gfx::cTexture* texture, uint32_t flags) : mFlags(flags), mDevice(texture) {}

Texture::Texture(Loader& loader, bool grow, bool)
{
    sStreamHeader h;
    if (!ReadHeader(loader, h))
    {
        DebugPrintf("Legacy texture stream is damaged\n");
        mFailed = true;
        return;
    }
    mFlags = h.mFlags;
    mExtra = h.mExtra;
    mWidth = h.mWidth;
    mHeight = h.mHeight;
    eTextureType target = TextureLoadFormat(h.mType);
    sLegacyClamp clamp = ClampLegacyTextureSize(h.mWidth, h.mHeight, h.mLevels, grow);
    if (clamp.mResample && target == eTextureType::Pal)
        target = TextureLoadFormat(eTextureType::RGB16);
    const bool cube = (h.mFlags & kCube) != 0;
    if (cube && !LegacyDeviceSettings().mCubeMipmap.Value())
    {
        clamp.mBottomSkip += clamp.mLevels - 1;
        clamp.mLevels = 1;
    }
    mFlags |= clamp.mLevels - 1;
    const bool sameLayout = target == h.mType || (h.mType == eTextureType::RGB24 && target == eTextureType::RGB32);
    const bool convertible = sameLayout || (Convertible(h.mType) && Convertible(target));
    if (clamp.mResample || !convertible)
    {
        // Resampling and block compression belong to the image library; until then the texture is kept
        // cleared at its size and the stream passes over it.
        DebugPrintf("Legacy texture %ux%u TEX_%s as TEX_%s cannot be converted here: left clear\n", h.mWidth, h.mHeight,
                    TextureTypeName(h.mType), TextureTypeName(target));
    }
    // A stream may store levels below 1 x 1 (blocks stop at 4 x 4); the texture holds only real ones.
    const uint32_t createLevels = std::min(clamp.mLevels, FullChainLevels(clamp.mWidth, clamp.mHeight));
    if (target != eTextureType::Pal && TextureTypeFormat(target) != eFormat::Unknown)
        mOwned = cube ? CreateCubeTextureChecked(int(clamp.mWidth), int(createLevels), target)
                      : CreateTextureChecked(int(clamp.mWidth), int(clamp.mHeight), int(createLevels), target,
                                             ePool::Managed, kUsageNone);
    mDevice = mOwned.get();
    Gfx::cTexture* fill = (clamp.mResample || !convertible) ? nullptr : mDevice;
    if (!CopyLegacyTextureLevels(loader, fill, h.mType, target, h.mFlags, h.mWidth, h.mHeight, clamp.mLevels,
                                 clamp.mTopSkip, clamp.mBottomSkip))
    {
        DebugPrintf("Legacy texture stream ends inside its levels\n");
        mFailed = true;
    }
    else if (fill)
        fill->KeepOnlyOnDevice(); // Read from a stream, then only sampled
}

Texture::~Texture()
{
    UnregisterLosableResource(this);
    for (uint32_t stage = 0; stage < 4; ++stage)
        if (LegacyBoundTexture(stage) == this)
            SetLegacyBoundTexture(stage, nullptr);
}

int Texture::GetWidth(bool cached) const
{
    if (!mDevice)
        return 0;
    return cached && mWidth ? int(mWidth) : int(mDevice->Width());
}

int Texture::GetHeight(bool cached) const
{
    if (!mDevice)
        return 0;
    return cached && mHeight ? int(mHeight) : int(mDevice->Height());
}

void Texture::BindToStage(uint32_t stage, uint32_t renderFlags, uint32_t modeByte, int32_t filter) const
{
    if (LegacyBoundTexture(stage) == this)
        return;
    if (IDevice* device = LegacyDevice())
        device->SetTexture(stage, mDevice);
    const sTextureFilterSettings& f = TextureFilterSettings();
    const sLegacyDeviceSettings& d = LegacyDeviceSettings();
    const bool detail = (mFlags & kDetail) != 0;
    if (detail && !d.mDetailAnisotropy.Value())
        filter = int32_t(eFilter::Linear);
    if (filter > 0)
    {
        SetLegacySamplerState(stage, eSamplerState::MagFilter, uint32_t(filter));
        SetLegacySamplerState(stage, eSamplerState::MinFilter, uint32_t(filter));
    }
    else
    {
        SetLegacySamplerState(stage, eSamplerState::MagFilter, uint32_t(f.mMagFilter.Get()));
        SetLegacySamplerState(stage, eSamplerState::MinFilter, uint32_t(f.mMinFilter.Get()));
        const int32_t level =
            filter < 0 ? -filter
                       : int32_t((GetRenderStateFlags() & LegacyFlags::kAnisoMask) >> LegacyFlags::kAnisoShift) + 1;
        SetLegacySamplerState(stage, eSamplerState::MaxAnisotropy, uint32_t(std::min(f.mAnisotropy.Value(), level)));
    }
    const uint32_t L = mFlags & kLevelMask;
    uint32_t mip = uint32_t(eFilter::None);
    if (L)
    {
        mip = uint32_t(f.mMipFilter.Get());
        if (!(renderFlags & LegacyFlags::kMipFilter) && mip > uint32_t(eFilter::Point))
            mip = uint32_t(eFilter::Point);
    }
    SetLegacySamplerState(stage, eSamplerState::MipFilter, mip);
    const float bias = std::min(detail ? LegacyDetailMipBias() : LegacyNormalMipBias(), float(L ? L - 1 : 0));
    SetLegacySamplerState(stage, eSamplerState::MipLodBias, std::bit_cast<uint32_t>(bias));
    SetLegacySamplerState(stage, eSamplerState::MaxMipLevel,
                          d.mCheatToon.Value() && L && (modeByte & 0x1F) <= 12 ? L - 1 : 0);
    SetLegacySamplerState(stage, eSamplerState::AddressU,
                          uint32_t((mFlags & kWrapU) ? eAddress::Wrap : eAddress::Clamp));
    SetLegacySamplerState(stage, eSamplerState::AddressV,
                          uint32_t((mFlags & kWrapV) ? eAddress::Wrap : eAddress::Clamp));
    SetLegacyTextureStageState(stage, eStageState::Projected, (modeByte & 0x1F) == 14 ? 1 : 0);
    SetLegacyBoundTexture(stage, this);
}

std::unique_ptr<LayoutBox> CreateLayoutBoxFromLoader(Loader& loader, bool grow)
{
    if (loader.Remaining() < 4)
        return nullptr;
    loader.ReadU32();
    auto box = std::make_unique<LayoutBox>();
    box->mTexture = std::make_unique<Texture>(loader, grow);
    if (box->mTexture->Failed() || loader.Remaining() < 4)
        return nullptr;
    const uint32_t count = loader.ReadU32();
    if (count > loader.Remaining() / 32)
    {
        DebugPrintf("Layout boxes: %u boxes do not fit the %u bytes left\n", count, loader.Remaining());
        return nullptr;
    }
    box->mBoxes.resize(count);
    for (sLayoutBox& b : box->mBoxes)
    {
        b.mLeft = loader.ReadFloat();
        b.mRight = loader.ReadFloat();
        b.mTop = loader.ReadFloat();
        b.mBottom = loader.ReadFloat();
        for (float& e : b.mExtra)
            e = loader.ReadFloat();
    }
    return box;
}

std::unique_ptr<LayoutBox> Texture::CreateFromLoader(Loader& loader, bool grow)
{
    return CreateLayoutBoxFromLoader(loader, grow);
}

uint32_t LegacyBufferUsage(bool dynamic, bool points)
{
    uint32_t usage = LegacyDeviceSettings().mModulate2x.Value() ? uint32_t(kUsageWriteOnly) : 0u;
    if (dynamic)
        usage |= kUsageDynamic;
    if (points)
        usage |= kUsagePoints;
    return usage;
}
