// Texture boxes and box arrays read from hand-made bytes: kinds, sizes on the virtual screen, anchors,
// shared groups, and damaged files refused.

#include "../model/model_test_support.h"

#include "render/texture_box/box_arrays.h"
#include "render/texture_box/texture_box.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>

namespace
{
using namespace Pigmo;

struct sBoxBytes
{
    std::vector<std::pair<float, float>> mPoints;
    std::string mName;
    int16_t mAnchor = -1;
};

class cBytes
{
public:
    void U16(uint32_t v) { mData.insert(mData.end(), {uint8_t(v), uint8_t(v >> 8)}); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Text(const std::string& text) { mData.insert(mData.end(), text.c_str(), text.c_str() + text.size() + 1); }
    void Fixed(const std::string& text, size_t width)
    {
        std::vector<uint8_t> field(width, 0);
        std::copy_n(text.begin(), std::min(text.size(), width), field.begin());
        mData.insert(mData.end(), field.begin(), field.end());
    }
    std::vector<uint8_t> mData;
};

std::vector<uint8_t> BedFile(uint32_t width, uint32_t height, const std::vector<sBoxBytes>& boxes)
{
    cBytes out;
    out.U16(0);
    out.Text("hud boxes");
    out.U16(width);
    out.U16(height);
    out.U16(uint32_t(boxes.size()));
    for (const sBoxBytes& box : boxes)
    {
        out.U16(uint32_t(box.mPoints.size()));
        for (const auto& [x, y] : box.mPoints)
        {
            out.U32(uint32_t(std::lround(x / 0.00001)));
            out.U32(uint32_t(std::lround(y / 0.00001)));
        }
        out.Text(box.mName);
        out.U16(uint16_t(box.mAnchor));
    }
    return out.mData;
}

const std::vector<sBoxBytes> kBoxes = {
    {{{0.1f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.4f}, {0.1f, 0.4f}}, "panel", 2},
    {{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.3f, 0.2f}, {0.1f, 0.4f}}, "shape", -1},
    {{{0.15f, 0.25f}}, "pin", 0},
};

TEST(TextureBoxes, BoxesKnowTheirKindSizeAndAnchor)
{
    cTextureBoxGroup group;
    ASSERT_TRUE(group.Parse(BedFile(320, 160, kBoxes), "boxes.bed"));
    ASSERT_EQ(group.Count(), 3u);
    EXPECT_EQ(group.TextureWidth(), 320u);
    const TextureBox& panel = *group.Find("panel");
    EXPECT_EQ(panel.mKind, eTextureBoxKind::Rectangle);
    EXPECT_EQ(group.Find("shape")->mKind, eTextureBoxKind::Polygon) << "the same points in another order";
    EXPECT_EQ(group.Find("pin")->mKind, eTextureBoxKind::Point);
    // 64 x 32 texture pixels: twice their share of a 640 x 480 screen.
    EXPECT_FLOAT_EQ(panel.mWidth, 64.0f / 320.0f);
    EXPECT_FLOAT_EQ(panel.mHeight, 32.0f / 240.0f);
    // The pin lies a quarter across and a quarter down the panel: (-0.5, 0.5) with y up.
    EXPECT_NEAR(panel.mAnchorX, -0.5f, 1e-4f);
    EXPECT_NEAR(panel.mAnchorY, 0.5f, 1e-4f);
    const TextureBox& pin = *group.Find("pin");
    EXPECT_EQ(pin.mAnchorX, 0.0f) << "a box without extent anchors at its middle";
    EXPECT_EQ(pin.mAnchorY, 0.0f);
    EXPECT_EQ(group.Find("none"), nullptr);
}

TEST(TextureBoxes, DamagedOrEmptyFilesGiveNoGroup)
{
    cTextureBoxGroup group;
    EXPECT_FALSE(group.Parse(BedFile(64, 64, {}), "empty.bed")) << "no boxes";
    std::vector<sBoxBytes> badAnchor = kBoxes;
    badAnchor[1].mAnchor = 3;
    EXPECT_FALSE(group.Parse(BedFile(64, 64, badAnchor), "anchor.bed"));
    const std::vector<uint8_t> whole = BedFile(64, 64, kBoxes);
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(group.Parse({whole.data(), length}, "cut.bed")) << "cut at " << length;
    // The first box's point count made huge: its points would run far past the end.
    std::vector<uint8_t> huge = whole;
    const size_t firstCount = 2 + 10 + 6;
    huge[firstCount] = 0xFF, huge[firstCount + 1] = 0xFF;
    EXPECT_FALSE(group.Parse(huge, "huge.bed"));
}

TEST(TextureBoxes, GroupsAreSharedByNameUntilTheLastRelease)
{
    ModelTest::ModelFolder();
    {
        std::ofstream out(ModelTest::ModelFolder() / "hud.bed", std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = BedFile(320, 160, kBoxes);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    cTextureBoxResourceManager manager;
    cTextureBoxGroup* group = manager.Get("rmodel|hud");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(manager.Get("rmodel|hud"), group);
    EXPECT_EQ(manager.References(group), 2);
    EXPECT_EQ(manager.Get("rmodel|missing"), nullptr);
    EXPECT_EQ(manager.Release(group), 1);
    EXPECT_EQ(manager.Release(group), 0);
    EXPECT_EQ(manager.Release(group), -1) << "gone with its last reference";
}

std::vector<uint8_t> BoxArray(const char* magic, uint32_t count, bool pairs)
{
    cBytes out;
    out.Fixed(magic, 12);
    out.U32(count);
    for (uint32_t r = 0; r < count; ++r)
    {
        if (pairs)
        {
            out.Fixed("gate", 32);
            out.Fixed("gate_far", 32);
        }
        else
            out.Fixed(r == 0 ? "gate" : "wall", 64);
        for (int v = 0; v < 15; ++v)
            out.F32(float(r * 100 + uint32_t(v)));
        if (pairs)
            out.U32(77);
    }
    return out.mData;
}

TEST(BoxArrays, RecordsReadBackAndForeignOrShortFilesAreRefused)
{
    std::vector<sOrientedBoxRecord> boxes;
    ASSERT_TRUE(ParseBoxArray(BoxArray("BOX 1.00", 2, false), eBoxArrayKind::Boxes, boxes));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].mName, "wall");
    EXPECT_FLOAT_EQ(boxes[1].mExtents.x, 103.0f);
    EXPECT_FLOAT_EQ(boxes[1].mOrientation[2].z, 114.0f);
    EXPECT_EQ(boxes[1].mOrientation[2].w, 0.0f);
    EXPECT_EQ(FindBox(boxes, "wall"), &boxes[1]);
    EXPECT_EQ(FindBox(boxes, "gate", 1), nullptr);

    ASSERT_TRUE(ParseBoxArray(BoxArray("LOO 1.00", 1, true), eBoxArrayKind::Pairs, boxes));
    EXPECT_EQ(boxes[0].mSecondName, "gate_far");
    EXPECT_EQ(boxes[0].mExtra, 77u);

    EXPECT_FALSE(ParseBoxArray(BoxArray("BOX 1.01", 1, false), eBoxArrayKind::Boxes, boxes));
    EXPECT_FALSE(ParseBoxArray(BoxArray("LOO 1.00", 1, true), eBoxArrayKind::Boxes, boxes));
    EXPECT_FALSE(ParseBoxArray(BoxArray("BOX 1.00", 0, false), eBoxArrayKind::Boxes, boxes));
    std::vector<uint8_t> cut = BoxArray("BOX 1.00", 2, false);
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(ParseBoxArray(cut, eBoxArrayKind::Boxes, boxes)) << "a record short";

    cBytes points;
    points.Fixed("", 16);
    points.U32(1);
    points.Fixed("start", 32);
    for (int v = 0; v < 12; ++v)
        points.F32(float(v));
    std::vector<sPointRecord> read;
    ASSERT_TRUE(ParsePointArray(points.mData, read));
    ASSERT_TRUE(ParsePointArray(points.mData, read)) << "a second array is appended";
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FLOAT_EQ(read[1].mOrientation[0].x, 3.0f);
    EXPECT_EQ(FindPoint(read, "start", 1), &read[1]);
}

} // namespace
