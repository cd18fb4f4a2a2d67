#include "render/image/image.h"
#include "render/image/image_header.h"
#include "render/image/image_pal.h"
#include "render/image/image_rgb5a3.h"
#include "render/image/image_rgba.h"
#include "render/image/palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

std::unique_ptr<Image> Make(eTextureType type, int w = 4, int h = 4)
{
    std::unique_ptr<Image> image(CreateImageOfType(type));
    if (image != nullptr)
    {
        EXPECT_TRUE(image->Create(w, h, 0, nullptr));
    }
    return image;
}

struct sFormatCase
{
    eTextureType mType;
    int mBytesPerPixel;
    uint8_t mIn[4];   ///< Channels given to MakePixel
    uint32_t mNative; ///< Worked out by hand from the layout
    uint8_t mOut[4];  ///< Channels read back
};

const sFormatCase kFormatCases[] = {
    {eTextureType::Alpha, 1, {10, 20, 30, 77}, 77, {255, 255, 255, 77}},
    {eTextureType::RGB16, 2, {255, 255, 255, 0}, 0xFFFF, {255, 255, 255, 255}},
    // 200 -> 200 x 32 / 256 = 25, 100 -> 100 x 64 / 256 = 25, 50 -> 6: back as 25 x 255 / 31 = 205 ...
    {eTextureType::RGB16, 2, {200, 100, 50, 9}, 25u << 11 | 25u << 5 | 6u, {205, 101, 49, 255}},
    {eTextureType::RGB24, 3, {0x12, 0x34, 0x56, 0}, 0x123456, {0x12, 0x34, 0x56, 255}},
    {eTextureType::RGB32, 4, {1, 2, 3, 200}, 0x010203, {1, 2, 3, 255}},
    {eTextureType::RGBA4444, 2, {17, 34, 51, 255}, 0xF123, {17, 34, 51, 255}},
    {eTextureType::RGBA4444, 2, {255, 0, 128, 64}, 0x4F08, {255, 0, 136, 68}},
    {eTextureType::RGBA16, 2, {255, 0, 0, 127}, 0x7C00, {255, 0, 0, 0}},
    {eTextureType::RGBA16, 2, {255, 0, 0, 128}, 0xFC00, {255, 0, 0, 255}},
    {eTextureType::RGBA16, 2, {8, 16, 248, 255}, 0x8000 | 1u << 10 | 2u << 5 | 31u, {8, 16, 255, 255}},
    {eTextureType::RGBA32, 4, {1, 2, 3, 4}, 0x04010203, {1, 2, 3, 4}},
};

} // namespace

TEST(PixelFormats, EachLoadFormatPacksAndReadsItsChannels)
{
    for (const sFormatCase& c : kFormatCases)
    {
        SCOPED_TRACE(kTextureTypeNames[int(c.mType)]);
        auto image = Make(c.mType);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetStride(), 4 * c.mBytesPerPixel);
        const uint32_t v = image->MakePixel(c.mIn[0], c.mIn[1], c.mIn[2], c.mIn[3]);
        EXPECT_EQ(v, c.mNative);
        image->SetPixel(1, 2, v);
        EXPECT_EQ(image->GetPixel(1, 2), v);
        uint8_t out[4];
        image->GetRGBA(out, v);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], c.mOut[k]) << "channel " << k;
    }
}

TEST(PixelFormats, CanvasBytesFollowTheLayout)
{
    auto rgb24 = Make(eTextureType::RGB24, 2, 1);
    rgb24->SetPixelRGBA(1, 0, 0x12, 0x34, 0x56, 255);
    int32_t size = 0;
    const uint8_t* bytes = rgb24->GetCanvas(&size);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(bytes[3], 0x56);
    EXPECT_EQ(bytes[4], 0x34);
    EXPECT_EQ(bytes[5], 0x12);

    auto rgb32 = Make(eTextureType::RGB32, 1, 1);
    rgb32->SetPixelRGBA(0, 0, 1, 2, 3, 200);
    EXPECT_EQ(rgb32->GetCanvas(nullptr)[3], 0) << "the X byte is written as 0";

    // An adopted buffer with a wider pitch: rows land one pitch apart and the buffer stays the caller's.
    uint8_t locked[2 * 8] = {};
    auto rgba16 = std::unique_ptr<Image>(CreateImageOfType(eTextureType::RGBA4444));
    ASSERT_TRUE(rgba16->Create(2, 2, 8, locked));
    rgba16->SetPixel(1, 1, 0xF123);
    EXPECT_EQ(locked[8 + 2], 0x23);
    EXPECT_EQ(locked[8 + 3], 0xF1);
}

TEST(PixelFormats, FactoryMakesNothingForTypesWithoutAnImage)
{
    EXPECT_EQ(CreateImageOfType(eTextureType::None), nullptr);
    EXPECT_EQ(CreateImageOfType(eTextureType::YUV), nullptr);
    EXPECT_EQ(CreateImageOfType(eTextureType(12)), nullptr);
    const std::pair<eTextureType, eImageClass> kinds[] = {
        {eTextureType::DXT1, eImageClass::DXTn},     {eTextureType::DXT5, eImageClass::DXTn},
        {eTextureType::Alpha, eImageClass::RGBA_8},  {eTextureType::Pal, eImageClass::PAL_8},
        {eTextureType::RGB24, eImageClass::RGBA_24}, {eTextureType::RGBA32, eImageClass::RGBA_32}};
    for (auto [type, kind] : kinds)
        EXPECT_EQ(std::unique_ptr<Image>(CreateImageOfType(type))->GetType(), kind);
}

TEST(PixelFormats, Rgb5a3HasAnOpaqueAndATranslucentForm)
{
    Image_RGB5A3 image;
    ASSERT_TRUE(image.Create(1, 1, 0, nullptr));
    EXPECT_EQ(image.MakePixel(0, 255, 0, 255), 0x83E0u);
    const uint32_t translucent = image.MakePixel(0, 255, 0, 100);
    EXPECT_EQ(translucent, 0x30F0u);
    EXPECT_EQ(image.GetG(translucent), 255);
    EXPECT_EQ(image.GetA(translucent), 109);
    EXPECT_EQ(image.GetR(0x83E0 | 16u << 10), 131); // 16 x 255 / 31, rounded down
    EXPECT_EQ(image.GetA(0x83E0), 255);
}

TEST(PixelFormats, WrappedReadsWrapOrClampPerAxis)
{
    auto image = Make(eTextureType::RGBA32, 5, 2);
    for (int x = 0; x < 5; ++x)
        image->SetPixel(x, 0, uint32_t(x + 1));
    EXPECT_EQ(image->GetPixelWrapped(-1, 0), 1u);
    EXPECT_EQ(image->GetPixelWrapped(5 + 3, 0), 5u);
    image->SetWrap(true);
    EXPECT_EQ(image->GetPixelWrapped(-1, 0), 5u);
    EXPECT_EQ(image->GetPixelWrapped(5 + 3, 0), 4u);
    EXPECT_EQ(image->GetPixelWrapped(-11, -4), 5u);

    Image_RGBA_32 empty(16, 8, 0, 24, 255, 255, 255, 255);
    EXPECT_EQ(empty.GetPixelWrapped(3, 3), 0u) << "an image without pixels reads 0";
}

TEST(PixelFormats, PaletteImagesReadTheirEntries)
{
    auto image = Make(eTextureType::Pal, 2, 2);
    Palette* palette = new Palette();
    palette->AddRef();
    palette->Entry(0) = {10, 20, 30, 255};
    palette->Entry(1) = {200, 0, 0, 0};
    image->SetPalette(palette);
    EXPECT_EQ(palette->RefCount(), 2);
    palette->Release();

    EXPECT_EQ(image->MakePixel(12, 21, 29, 255), 0u);
    EXPECT_EQ(image->GetR(1), 200);
    // An index past the end grows the palette with transparent black.
    EXPECT_EQ(image->GetR(9), 0);
    EXPECT_EQ(image->GetA(9), 0);
    EXPECT_EQ(palette->Count(), 10);
    image.reset(); // the last reference goes with the image (asan checks the palette is freed)
}

TEST(ImageHeaders, SaveThenLoadRestoresTheLayout)
{
    Image_RGBA_16 saved(8, 4, 0, 12, 15, 15, 15, 15);
    ASSERT_TRUE(saved.Create(7, 3, 20, nullptr));
    saved.SetWrapY(true);
    std::vector<uint8_t> bytes = {0xEE}; // something before the header stays unread
    saved.Save(bytes);

    Image_RGBA_16 loaded(0, 0, 0, 0, 0, 0, 0, 0);
    cImageHeaderReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(reader.Left(), 1u);
    EXPECT_EQ(loaded.GetWidth(), 7);
    EXPECT_EQ(loaded.GetHeight(), 3);
    EXPECT_EQ(loaded.GetStride(), 20);
    EXPECT_FALSE(loaded.GetWrapX());
    EXPECT_TRUE(loaded.GetWrapY());
    EXPECT_EQ(loaded.Shift(3), 12);
    EXPECT_EQ(loaded.Mask(0), 15);
    EXPECT_EQ(loaded.BytesPerPixel(), 2);
    EXPECT_TRUE(loaded.CanvasAllocated());
    EXPECT_EQ(loaded.MakePixel(17, 34, 51, 255), 0xF123u);
}

TEST(ImageHeaders, PaletteImageHeaderCarriesItsEntries)
{
    auto saved = Make(eTextureType::Pal, 3, 2);
    Palette* palette = new Palette();
    for (int i = 0; i < 256; ++i)
        palette->Entry(i) = {uint8_t(i), 1, 2, 3};
    saved->SetPalette(palette);
    std::vector<uint8_t> bytes;
    saved->Save(bytes);

    Image_PAL_8 loaded;
    cImageHeaderReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(reader));
    ASSERT_NE(loaded.GetPalette(), nullptr);
    EXPECT_EQ(loaded.GetPalette()->Count(), 256);
    EXPECT_EQ(loaded.GetPalette()->RefCount(), 1);
    EXPECT_EQ(loaded.GetPalette()->Entry(200)[0], 200);
    EXPECT_EQ(loaded.GetWidth(), 3);
}

TEST(ImageHeaders, TruncatedOrImpossibleHeadersAreRefused)
{
    Image_RGBA_32 saved(16, 8, 0, 24, 255, 255, 255, 255);
    ASSERT_TRUE(saved.Create(4, 4, 0, nullptr));
    std::vector<uint8_t> bytes;
    saved.Save(bytes);
    for (size_t cut = 1; cut < bytes.size(); ++cut)
    {
        std::vector<uint8_t> part(bytes.begin() + long(cut), bytes.end());
        Image_RGBA_32 loaded(16, 8, 0, 24, 255, 255, 255, 255);
        cImageHeaderReader reader(part.data(), part.size());
        EXPECT_FALSE(loaded.Load(reader)) << "cut " << cut;
        EXPECT_EQ(loaded.GetCanvas(nullptr), nullptr);
    }
    auto header = [](std::vector<uint8_t> bytes, int32_t w, int32_t h, int32_t stride) {
        AppendHeaderU32(bytes, uint32_t(w));
        AppendHeaderU32(bytes, uint32_t(h));
        AppendHeaderU32(bytes, uint32_t(stride));
        bytes.push_back(0);
        return bytes;
    };
    auto load = [](Image& image, const std::vector<uint8_t>& bytes) {
        cImageHeaderReader reader(bytes.data(), bytes.size());
        return image.Load(reader);
    };
    Image_PAL_8 pal;
    EXPECT_FALSE(load(pal, header({1, 200, 1, 2, 3, 4, 200}, 2, 2, 0))) << "200 entries, one present";
    EXPECT_TRUE(load(pal, header({1, 1, 1, 2, 3, 4, 1}, 2, 2, 0)));
    Image_RGBA_16 rgba(0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(load(rgba, header({2, 20, 0, 0, 0, 255, 0, 0, 0}, 2, 2, 0))) << "red beyond 16 bits";
    EXPECT_FALSE(load(rgba, header({5, 0, 0, 0, 0, 255, 0, 0, 0}, 2, 2, 0))) << "5 bytes a pixel";
    EXPECT_FALSE(load(rgba, header({2, 0, 0, 0, 0, 255, 0, 0, 0}, 0x10000, 0x10000, 0))) << "4 GB of pixels";
    EXPECT_FALSE(load(rgba, header({2, 0, 0, 0, 0, 255, 0, 0, 0}, 4, 4, 6))) << "stride below a row";
    EXPECT_FALSE(load(rgba, header({2, 0, 0, 0, 0, 255, 0, 0, 0}, -4, 4, 0)));
    EXPECT_TRUE(load(rgba, header({2, 0, 0, 0, 0, 255, 0, 0, 0}, 4, 4, 0)));
}
