// The course files read from hand-made bytes: what a good file holds, and a damaged one refused whole.
#include "game/challenge/challenge_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

struct cBytes
{
    std::vector<uint8_t> mData;
    cBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    cBytes& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    cBytes& Text(const std::string& text)
    {
        mData.insert(mData.end(), text.begin(), text.end());
        mData.push_back(0);
        return *this;
    }
    cBytes& Vector(float x, float y, float z) { return F32(x).F32(y).F32(z).F32(99.0f); }
};

cBytes Box(const std::string& kind, std::vector<std::pair<std::string, std::string>> properties)
{
    cBytes b;
    b.Text(kind).U32(uint32_t(properties.size()));
    for (const auto& [k, v] : properties)
        b.Text(k).Text(v);
    b.Vector(1.0f, 2.0f, 3.0f).Vector(5.0f, 3.0f, 4.0f).Vector(0.0f, 0.0f, 1.0f).U32(7);
    return b;
}

std::vector<uint8_t> BoxFile(std::vector<cBytes> boxes, uint32_t count)
{
    cBytes file;
    file.U32(11).U32(22).U32(count);
    for (const cBytes& box : boxes)
        file.mData.insert(file.mData.end(), box.mData.begin(), box.mData.end());
    return file.mData;
}

TEST(ChallengeFiles, ReadsBoxesWithTheirPropertiesAndGeometry)
{
    const std::vector<uint8_t> bytes =
        BoxFile({Box("speed", {{"speed", "90"}, {"arrow", "1"}}), Box("start_timer", {{"when", "entering"}})}, 2);
    std::vector<sBoxRecord> boxes;
    std::string reason;
    ASSERT_TRUE(ParseBoxFile(bytes, boxes, reason)) << reason;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mKind, eBoxKind::Speed);
    EXPECT_EQ(boxes[0].Property("speed"), "90");
    EXPECT_EQ(boxes[0].Property("arrow"), "1");
    EXPECT_EQ(boxes[0].Property("missing"), "");
    EXPECT_FLOAT_EQ(boxes[0].mCentre.z, 3.0f);
    EXPECT_FLOAT_EQ(boxes[0].mHalfSize.x, 5.0f); // the half-width comes first
    EXPECT_FLOAT_EQ(boxes[0].mHalfSize.z, 4.0f);
    EXPECT_FLOAT_EQ(boxes[0].mDirection.z, 1.0f);
    EXPECT_EQ(boxes[1].mKind, eBoxKind::StartTimer);
}

TEST(ChallengeFiles, RefusesDamagedBoxFiles)
{
    const std::vector<uint8_t> good = BoxFile({Box("enter", {})}, 1);
    std::vector<uint8_t> truncated = good;
    truncated.resize(truncated.size() - 3);
    std::vector<std::pair<std::string, std::string>> seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.emplace_back("k" + std::to_string(i), "v");
    struct sCase
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        const char* mReasonPart;
    };
    const sCase cases[] = {
        {"truncated", truncated, "stops short"},
        {"no header", {1, 2, 3}, "header"},
        {"unknown kind", BoxFile({Box("teleport", {})}, 1), "unknown kind"},
        {"long value", BoxFile({Box("enter", {{"arrow", "1234567890123456"}})}, 1), "15 characters"},
        {"long key", BoxFile({Box("enter", {{"a_key_that_is_too_long", "1"}})}, 1), "15 characters"},
        {"seventeen properties", BoxFile({Box("enter", seventeen)}, 1), "more than 16"},
        {"count beyond the file", BoxFile({Box("enter", {})}, 1000), "cannot hold"},
        {"huge count", BoxFile({}, 0xFFFFFFFFu), "cannot hold"},
    };
    for (const sCase& c : cases)
    {
        std::vector<sBoxRecord> boxes;
        std::string reason;
        EXPECT_FALSE(ParseBoxFile(c.mBytes, boxes, reason)) << c.mName;
        EXPECT_NE(reason.find(c.mReasonPart), std::string::npos) << c.mName << ": " << reason;
    }
}

TEST(ChallengeFiles, ReadsArrowsAndRefusesAPictureNameWithoutItsEnd)
{
    cBytes file;
    file.U32(2).Vector(1.0f, 2.0f, 3.0f).Text("uturn").U32(5).Vector(4.0f, 5.0f, 6.0f).Text("sign").U32(6);
    std::vector<sArrowRecord> arrows;
    std::string reason;
    ASSERT_TRUE(ParseArrowFile(file.mData, arrows, reason)) << reason;
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].mPicture, eArrowPicture::UTurn);
    EXPECT_EQ(arrows[0].mId, 5u);
    EXPECT_EQ(arrows[1].mPicture, eArrowPicture::None);
    EXPECT_FLOAT_EQ(arrows[1].mPosition.y, 5.0f);

    cBytes open;
    open.U32(1).Vector(0.0f, 0.0f, 0.0f);
    open.mData.insert(open.mData.end(), {'d', 'o', 'w', 'n', 'd', 'o', 'w', 'n'});
    EXPECT_FALSE(ParseArrowFile(open.mData, arrows, reason));
}

} // namespace
