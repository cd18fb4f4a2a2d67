// The texture-box system's pixel-format numbering against device formats and bit depths, and the vertex
// layout it draws with.

#include "render/texture_box/box_pixel_formats.h"

#include <gtest/gtest.h>

namespace
{
using Gfx::eFormat;

TEST(BoxPixelFormats, EachNumberHasItsDeviceFormatAndSize)
{
    struct sCase
    {
        uint32_t mNumber;
        eFormat mDevice;
        uint32_t mBits;
    };
    const sCase cases[] = {
        {1, eFormat::A4R4G4B4, 16}, {2, eFormat::R5G6B5, 16},   {3, eFormat::A1R5G5B5, 16},
        {4, eFormat::R8G8B8, 24},   {5, eFormat::A8R8G8B8, 32}, {6, eFormat::P8, 8},
        {7, eFormat::Unknown, 4},   {8, eFormat::DXT1, 4},      {9, eFormat::DXT5, 8},
        {10, eFormat::YUY2, 0},     {11, eFormat::Unknown, 0},  {12, eFormat::A8, 8},
        {0, eFormat::Unknown, 0},   {13, eFormat::Unknown, 0},  {0xFFFFFFFF, eFormat::Unknown, 0},
    };
    for (const sCase& c : cases)
    {
        EXPECT_EQ(BoxPixelFormatToDevice(eBoxPixelFormat(c.mNumber)), c.mDevice) << c.mNumber;
        EXPECT_EQ(BoxPixelFormatBits(eBoxPixelFormat(c.mNumber)), c.mBits) << c.mNumber;
    }
}

TEST(BoxPixelFormats, BitDepthsChooseFormats)
{
    EXPECT_EQ(BoxPixelFormatForBits(4, false), eBoxPixelFormat::P4);
    EXPECT_EQ(BoxPixelFormatForBits(8, true), eBoxPixelFormat::P8);
    EXPECT_EQ(BoxPixelFormatForBits(16, true), eBoxPixelFormat::A1R5G5B5);
    EXPECT_EQ(BoxPixelFormatForBits(16, false), eBoxPixelFormat::R5G6B5);
    EXPECT_EQ(BoxPixelFormatForBits(24, true), eBoxPixelFormat::R8G8B8);
    EXPECT_EQ(BoxPixelFormatForBits(32, false), eBoxPixelFormat::A8R8G8B8);
    EXPECT_EQ(BoxPixelFormatForBits(12, false), eBoxPixelFormat::None);

    struct sColour
    {
        uint32_t mColour, mAlpha;
        eFormat mFormat;
    };
    for (const sColour& c :
         {sColour{12, 0, eFormat::X4R4G4B4}, sColour{12, 4, eFormat::A4R4G4B4}, sColour{15, 1, eFormat::A1R5G5B5},
          sColour{16, 0, eFormat::R5G6B5}, sColour{16, 8, eFormat::R5G6B5}, sColour{24, 0, eFormat::R8G8B8},
          sColour{24, 8, eFormat::A8R8G8B8}, sColour{32, 8, eFormat::X8R8G8B8}, sColour{15, 0, eFormat::Unknown},
          sColour{24, 4, eFormat::Unknown}})
        EXPECT_EQ(DeviceFormatForColourBits(c.mColour, c.mAlpha), c.mFormat) << c.mColour << "+" << c.mAlpha;

    EXPECT_EQ(DeviceFormatForBits(16, true), eFormat::A1R5G5B5);
    EXPECT_EQ(DeviceFormatForBits(16, false), eFormat::R5G6B5);
    EXPECT_EQ(DeviceFormatForBits(24, true), eFormat::R8G8B8);
    EXPECT_EQ(DeviceFormatForBits(32, true), eFormat::A8R8G8B8);
    EXPECT_EQ(DeviceFormatForBits(32, false), eFormat::X8R8G8B8);
    EXPECT_EQ(DeviceFormatForBits(8, false), eFormat::Unknown);

    struct sDepth
    {
        uint32_t mDepth, mStencil;
        eFormat mFormat;
    };
    for (const sDepth& d : {sDepth{32, 8, eFormat::D32}, sDepth{24, 0, eFormat::D24X8}, sDepth{24, 4, eFormat::D24X4S4},
                            sDepth{24, 8, eFormat::D24S8}, sDepth{15, 1, eFormat::D15S1}, sDepth{16, 0, eFormat::D16},
                            sDepth{24, 2, eFormat::D16}, sDepth{0, 0, eFormat::D16}})
        EXPECT_EQ(DepthFormatForBits(d.mDepth, d.mStencil), d.mFormat) << d.mDepth << "+" << d.mStencil;
}

TEST(BoxPixelFormats, TheVertexIsPositionColourAndCoordinatesInStreamZero)
{
    ASSERT_EQ(kBoxVertexElements.size(), 3u);
    EXPECT_EQ(kBoxVertexElements[0].mOffset, 0u);
    EXPECT_EQ(kBoxVertexElements[1].mOffset, 12u);
    EXPECT_EQ(kBoxVertexElements[1].mType, Gfx::eElementType::Colour);
    EXPECT_EQ(kBoxVertexElements[2].mOffset, 16u);
    EXPECT_EQ(kBoxVertexElements[2].mType, Gfx::eElementType::Float2);
    for (const Gfx::sVertexElement& e : kBoxVertexElements)
        EXPECT_EQ(e.mStream, 0u);
}

} // namespace
