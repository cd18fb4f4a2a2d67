#include "render/texture/texture.h"

#include "render/resources/current_device.h"
#include "render/texture/texture_detail.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "platform/gfx/format_info.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Levels of a record beyond this cannot exist for textures of at most 2^15 texels a side.
constexpr uint32_t kMaxRecordLevels = 16;
constexpr uint32_t kMaxRecordExtent = 1u << 15;
constexpr uint32_t kMaxNameBytes = 4096;

bool IsPowerOfTwo(uint32_t v)
{
    return v && (v & (v - 1)) == 0;
}

bool IsDxt(Gfx::eFormat f)
{
    return Gfx::FormatInfo(f).mCompressed;
}

std::unique_ptr<Pigmo2::cTexture> gDefault, gDefaultCube, gBlack;
Pigmo2::TextureGoneListener gGoneListener = nullptr;
} // namespace

namespace Pigmo2
{

cTexture::~cTexture()
{
    if (gGoneListener)
        gGoneListener(this);
}

void SetTextureGoneListener(TextureGoneListener listener)
{
    gGoneListener = listener;
}

void cTexture::Own(std::unique_ptr<Gfx::cTexture> texture)
{
    mOwned = std::move(texture);
    mDevice = mOwned.get();
}

void cTexture::Borrow(Gfx::cTexture* texture)
{
    mOwned.reset();
    mDevice = texture;
}

void cTexture::DropDeviceTexture()
{
    mOwned.reset();
    mDevice = nullptr;
}

bool cTexture::Create(uint32_t width, uint32_t height, Gfx::eFormat format, uint32_t levels, Gfx::ePool pool)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return false;
    Gfx::sTextureDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mLevels = levels;
    desc.mFormat = format;
    desc.mPool = pool;
    Own(device->CreateTexture(desc));
    mCreated = mDevice != nullptr;
    return mCreated;
}

void cTexture::SwapPicture(cTexture& other)
{
    std::swap(mOwned, other.mOwned);
    std::swap(mDevice, other.mDevice);
    std::swap(mWidth, other.mWidth);
    std::swap(mHeight, other.mHeight);
    std::swap(mCreated, other.mCreated);
    std::swap(mCube, other.mCube);
    std::swap(mAlphaWhole, other.mAlphaWhole);
}

void cTexture::Bind(uint32_t stage) const
{
    if (mDevice)
        if (Gfx::IDevice* device = CurrentGfxDevice())
            device->SetTexture(stage, mDevice);
}

void cTexture::Unbind(uint32_t stage) const
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetTexture(stage, nullptr);
}

bool cTexture::ReadName(Loader& loader)
{
    const uint32_t n = loader.ReadU32();
    if (n > loader.Remaining() || n > kMaxNameBytes)
        return false;
    std::string bytes(n, '\0');
    if (n && loader.Read(bytes.data(), n) != n)
        return false;
    mName.assign(bytes.c_str());
    return true;
}

bool cTexture::Load(Loader& loader)
{
    loader.ReadU32();
    if (!ReadName(loader))
        return false;
    if (loader.Remaining() < 6 * 4)
        return false;
    mId = loader.ReadU32();
    const Gfx::eFormat format = TextureFormatFromFileCode(loader.ReadU32());
    const uint32_t type = loader.ReadU32();
    const uint32_t levels = loader.ReadU32();
    mWidth = loader.ReadU32();
    mHeight = loader.ReadU32();
    bool ok = true;
    if (type == uint32_t(eTextureRecordType::Flat) || type == uint32_t(eTextureRecordType::Cube))
    {
        if (levels == 0 || levels > kMaxRecordLevels || mWidth > kMaxRecordExtent || mHeight > kMaxRecordExtent)
            return false;
        ok = type == uint32_t(eTextureRecordType::Flat) ? Load2D(loader, format, levels, mWidth, mHeight)
                                                        : LoadCube(loader, format, levels, mWidth);
    }
    if (!ok || loader.Remaining() < 4)
        return false;
    loader.ReadU32();
    // A texture read from a file is only ever sampled.
    if (mDevice)
        mDevice->KeepOnlyOnDevice();
    return true;
}

bool cTexture::Load2D(Loader& loader, Gfx::eFormat format, uint32_t levels, uint32_t width, uint32_t height)
{
    const sClampedSize size = ClampTextureSize(width, height, levels);
    AddTextureMemoryStats(TextureBytesPerPixel(format), size.mWidth, size.mHeight);
    if (format != Gfx::eFormat::Unknown)
        Create(size.mWidth, size.mHeight, format,
               std::min(levels - size.mDropped, Gfx::FullChainLevels(size.mWidth, size.mHeight)));
    const bool fill = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    if (mDevice && !fill)
    {
        // A size that is not a power of two leaves every level unfilled: show it cleared instead.
        DebugPrintf("Texture '%s' is %ux%u, not a power of two: left clear\n", mName.c_str(), width, height);
        for (uint32_t level = 0; level < mDevice->Levels(); ++level)
        {
            const Gfx::sMappedLevel map = mDevice->Lock(level);
            if (map.mBits)
                std::memset(map.mBits, 0, size_t(map.mPitch) * Gfx::FormatRows(format, mDevice->Height(level)));
            mDevice->Unlock(level);
        }
    }
    std::vector<uint8_t> row;
    for (uint32_t i = 0; i < levels; ++i)
    {
        const uint32_t n = loader.ReadU32();
        if (n > loader.Remaining())
            return false;
        const bool skip = i < size.mDropped || !mDevice || !fill || i - size.mDropped >= mDevice->Levels();
        if (skip)
        {
            loader.Seek(n, true);
            continue;
        }
        const uint32_t level = i - size.mDropped;
        const Gfx::sMappedLevel map = mDevice->Lock(level);
        if (!map.mBits)
        {
            loader.Seek(n, true);
        }
        else
        {
            const uint32_t rows = Gfx::FormatRows(format, mDevice->Height(level));
            const size_t holds = size_t(rows) * map.mPitch;
            if (n == holds)
            {
                loader.Read(map.mBits, n);
            }
            else
            {
                std::memset(map.mBits, 0, holds);
                row.resize(n);
                if (n)
                    loader.Read(row.data(), n);
                CopyTextureRows(row.data(), n, int32_t(rows), Gfx::eFormat::Unknown, map.mBits, map.mPitch);
            }
        }
        mDevice->Unlock(level);
    }
    return true;
}

bool cTexture::LoadCube(Loader& loader, Gfx::eFormat format, uint32_t levels, uint32_t edge)
{
    mCube = true;
    if (Gfx::IDevice* device = CurrentGfxDevice(); device && format != Gfx::eFormat::Unknown)
    {
        Gfx::sTextureDesc desc;
        desc.mShape = Gfx::eTextureShape::Cube;
        desc.mWidth = edge;
        desc.mHeight = edge;
        desc.mLevels = std::min(levels, Gfx::FullChainLevels(edge, edge));
        desc.mFormat = format;
        Own(device->CreateTexture(desc));
    }
    std::vector<uint8_t> bytes;
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < levels; ++level)
        {
            const uint32_t n = loader.ReadU32();
            if (n > loader.Remaining())
                return false;
            bytes.resize(n);
            if (n)
                loader.Read(bytes.data(), n);
            if (!mDevice || level >= mDevice->Levels())
                continue;
            const Gfx::eCubeFace f = Gfx::eCubeFace(face);
            const Gfx::sMappedLevel map = mDevice->Lock(level, f);
            if (map.mBits && n)
            {
                // Copy no more than the face's level holds.
                const size_t holds = size_t(map.mPitch) * Gfx::FormatRows(format, mDevice->Height(level));
                std::memcpy(map.mBits, bytes.data(), std::min<size_t>(n, holds));
            }
            mDevice->Unlock(level, f);
        }
    return true;
}

bool cTexture::CreateSolid(uint32_t colour)
{
    if (!Create(1, 1, Gfx::eFormat::A8R8G8B8, 1))
        return false;
    const Gfx::sMappedLevel map = mDevice->Lock(0);
    if (map.mBits)
        std::memcpy(map.mBits, &colour, 4);
    mDevice->Unlock(0);
    mWidth = mHeight = 1;
    return true;
}

bool cTexture::CreateSolidCube(uint32_t colour)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return false;
    Gfx::sTextureDesc desc;
    desc.mShape = Gfx::eTextureShape::Cube;
    Own(device->CreateTexture(desc));
    mCube = true;
    mCreated = mDevice != nullptr;
    if (!mDevice)
        return false;
    for (uint32_t face = 0; face < 6; ++face)
    {
        const Gfx::sMappedLevel map = mDevice->Lock(0, Gfx::eCubeFace(face));
        if (map.mBits)
            std::memcpy(map.mBits, &colour, 4);
        mDevice->Unlock(0, Gfx::eCubeFace(face));
    }
    mWidth = mHeight = 1;
    return true;
}

cTexture* DefaultTexture()
{
    return gDefault.get();
}

cTexture* DefaultCubeTexture()
{
    return gDefaultCube.get();
}

cTexture* BlackTexture()
{
    return gBlack.get();
}

void CreateDefaultTextures()
{
    if (!gDefault)
    {
        gDefault = std::make_unique<cTexture>();
        gDefault->CreateSolid(0x00000000);
    }
    if (!gDefaultCube)
    {
        gDefaultCube = std::make_unique<cTexture>();
        gDefaultCube->CreateSolidCube(0x00000000);
    }
    if (!gBlack)
    {
        gBlack = std::make_unique<cTexture>();
        gBlack->CreateSolid(0xFF000000);
    }
}

void DestroyDefaultTextures()
{
    gDefault.reset();
    gDefaultCube.reset();
    gBlack.reset();
}

} // namespace Pigmo2

Gfx::eFormat TextureFormatFromFileCode(uint32_t code)
{
    using Gfx::eFormat;
    switch (code)
    {
    case 2: return eFormat::A8R8G8B8;
    case 9: return eFormat::A8;
    case 23: return eFormat::V8U8;
    case 26: return eFormat::Q8W8V8U8;
    case 27: return eFormat::V16U16;
    case 28: return eFormat::A2W10V10U10;
    case 33: return eFormat::DXT1;
    case 34: return eFormat::DXT2;
    case 35: return eFormat::DXT3;
    case 36: return eFormat::DXT4;
    case 37: return eFormat::DXT5;
    case 51: return eFormat::Q16W16V16U16;
    default: return eFormat::Unknown;
    }
}

const char* TextureFormatName(Gfx::eFormat format)
{
    using Gfx::eFormat;
    switch (format)
    {
    case eFormat::Unknown: return "FMT_UNKNOWN";
    case eFormat::A8R8G8B8: return "FMT_A8R8G8B8";
    case eFormat::A8: return "FMT_A8";
    case eFormat::V8U8: return "FMT_V8U8";
    case eFormat::Q8W8V8U8: return "FMT_Q8W8V8U8";
    case eFormat::V16U16: return "FMT_V16U16";
    case eFormat::A2W10V10U10: return "FMT_A2W10V10U10";
    case eFormat::D24S8: return "FMT_D24S8";
    case eFormat::D24FS8: return "FMT_D24FS8";
    case eFormat::Q16W16V16U16: return "FMT_Q16W16V16U16";
    case eFormat::R32F: return "FMT_R32F";
    case eFormat::DXT1: return "FMT_DXT1";
    case eFormat::DXT2: return "FMT_DXT2";
    case eFormat::DXT4: return "FMT_DXT4";
    default: return "unknown";
    }
}

void CopyTextureRows(const uint8_t* source, uint32_t n, int32_t rows, Gfx::eFormat format, uint8_t* dest,
                     uint32_t pitch)
{
    if (rows <= 0)
        return;
    if (IsDxt(format))
        rows = (rows + 3) / 4;
    const uint32_t rowBytes = n / uint32_t(rows);
    const uint32_t copy = std::min(rowBytes, pitch);
    if (copy == 0 || !source || !dest)
        return;
    for (int32_t j = 0; j < rows; ++j)
        std::memcpy(dest + size_t(j) * pitch, source + size_t(j) * rowBytes, copy);
}
