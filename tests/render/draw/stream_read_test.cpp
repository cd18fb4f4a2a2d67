// The shared stream readers against hand-made bytes.

#include "../texture/texture_file_writer.h"

#include "render/renderable/stream_read.h"

#include "storage/files/handles.h"

#include <gtest/gtest.h>

namespace
{
using namespace RenderTest;

TEST(StreamRead, SizedStringsPadByTheLowBitsOfTheirLength)
{
    TextureFolder();
    cBytes bytes;
    bytes.U32(5).Text(std::string("road\0", 5)).U8(0xAA);     // 5 bytes, 1 pad
    bytes.U32(6).Text(std::string("kerbs\0", 6)).U16(0xBBBB); // 6 bytes, 2 pad
    bytes.U32(8).Text(std::string("gravel!\0", 8));           // 8 bytes, none
    bytes.U32(9).Text(std::string("too long\0", 9)).U8(0);    // does not fit 8: skipped with its pad
    bytes.U32(0x7FFFFFF0);                                    // runs past the end
    WriteFile("strings.bin", bytes.mData);
    Loader loader("rtex|strings.bin");
    char text[8];
    ASSERT_TRUE(ReadSizedString(loader, text, sizeof(text)));
    EXPECT_STREQ(text, "road");
    ASSERT_TRUE(ReadSizedString(loader, text, sizeof(text)));
    EXPECT_STREQ(text, "kerbs");
    std::string object;
    ASSERT_TRUE(ReadSizedStringObject(loader, object, 16));
    EXPECT_EQ(object, "gravel!");
    ASSERT_TRUE(ReadSizedString(loader, text, sizeof(text)));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(ReadSizedString(loader, text, sizeof(text)));
}

TEST(StreamRead, BoundsTagsAndVersions)
{
    TextureFolder();
    cBytes bytes;
    bytes.U32(0);
    for (float f : {-1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f, 0.5f, 0.25f, 0.125f, 4.0f})
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        bytes.U32(bits);
    }
    bytes.U32(0).U32(0x4C444F4D).U32(3).U32(0x4C444F4D).U32(4);
    WriteFile("bounds.bin", bytes.mData);
    Loader loader("rtex|bounds.bin");
    sRenderableBox box;
    sRenderableSphere sphere;
    ASSERT_TRUE(ReadRenderableBounds(loader, box, sphere));
    EXPECT_EQ(box.mMin[1], -2.0f);
    EXPECT_EQ(box.mMax[2], 3.0f);
    EXPECT_EQ(box.mMin[3], 0.0f);
    EXPECT_EQ(sphere.mRadius, 4.0f);
    EXPECT_TRUE(CheckTagAndVersion(loader, 0x4C444F4D, 3));
    EXPECT_FALSE(CheckTagAndVersion(loader, 0x4C444F4D, 3));
    EXPECT_FALSE(ReadRenderableBounds(loader, box, sphere)) << "nothing left";
}

} // namespace
