#include "race/drawn/track_visibility_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

/// A map of 40 renderables (two words a record) with two records: the first hundredth of the lap in node
/// order has record 1, every other hundredth record 0; the reversed lap's last hundredth has none.
std::vector<uint8_t> SmallMap()
{
    std::vector<uint8_t> bytes;
    U32(bytes, 0x5349564B);
    U32(bytes, 1);
    U32(bytes, 40);
    U32(bytes, 2);
    for (int i = 0; i < 100; ++i)
        U32(bytes, i == 0 ? 1u : 0u);
    for (int i = 0; i < 100; ++i)
        U32(bytes, i == 99 ? 0xFFFFFFFFu : 1u);
    // Each record: maximum renderables, maximum and minimum projected area, two words of bits.
    for (uint32_t word : {7u, 0xFFFFFFFFu, 0x11u, 0x22u, 0u})
        U32(bytes, word);
    for (uint32_t word : {0x80u, 0u, 0u, 3u, 0u})
        U32(bytes, word);
    return bytes;
}

TEST(TrackVisibilityMap, EachHundredthOfTheLapGivesItsRecordInItsDirection)
{
    std::string error;
    cTrackVisiblilityMap forward(false), reverse(true);
    ASSERT_TRUE(forward.Read(SmallMap(), error)) << error;
    ASSERT_TRUE(reverse.Read(SmallMap(), error)) << error;
    EXPECT_EQ(forward.Renderables(), 40u);
    EXPECT_EQ(forward.RecordCount(), 2u);

    const sTrackVisibilityRecord* first = forward.RecordAt(0.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mMaxRenderables, 0x80);
    EXPECT_EQ(first->mBits, (std::vector<uint32_t>{3u, 0u}));
    // Just short of a hundredth still counts as the next one, as the lookup rounds.
    EXPECT_EQ(forward.RecordAt(0.0099999f), forward.RecordAt(0.5f));
    EXPECT_EQ(forward.RecordAt(0.5f)->mMaxRenderables, 7);
    EXPECT_EQ(forward.RecordAt(0.5f)->mMinProjectedArea, 0x11);
    EXPECT_EQ(forward.RecordAt(0.5f)->mMaxProjectedArea, -1);
    EXPECT_EQ(forward.RecordAt(1.0f), forward.RecordAt(0.995f));

    EXPECT_EQ(reverse.RecordAt(0.0f)->mMaxRenderables, 0x80);
    EXPECT_EQ(reverse.RecordAt(0.995f), nullptr);
}

TEST(TrackVisibilityMap, ADamagedFileLeavesTheMapEmpty)
{
    struct sCase
    {
        const char* mName;
        std::function<void(std::vector<uint8_t>&)> mDamage;
    };
    const sCase cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"another tag", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
        {"another version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
        {"a byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"more records than bytes", [](std::vector<uint8_t>& b) { b[12] = 0xFF; }},
        {"a huge renderable count", [](std::vector<uint8_t>& b) { b[11] = 0x7F; }},
        {"a hundredth past the records", [](std::vector<uint8_t>& b) { b[16 + 4 * 7] = 2; }},
        {"a hundredth below none", [](std::vector<uint8_t>& b) { std::fill_n(b.begin() + 16 + 4 * 7, 4, 0xFE); }},
    };
    for (const sCase& c : cases)
    {
        std::vector<uint8_t> bytes = SmallMap();
        c.mDamage(bytes);
        cTrackVisiblilityMap map(false);
        std::string error;
        EXPECT_FALSE(map.Read(bytes, error)) << c.mName;
        EXPECT_FALSE(error.empty()) << c.mName;
        EXPECT_FALSE(map.Loaded()) << c.mName;
        EXPECT_EQ(map.RecordAt(0.5f), nullptr) << c.mName;
    }
}

} // namespace
