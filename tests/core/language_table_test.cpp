#include "core/language_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A block as the loader hands it over: count, offsets from the first offset, texts.
std::vector<uint8_t> MakeBlock(const std::vector<const char*>& texts)
{
    std::vector<uint8_t> block;
    auto put32 = [&block](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(texts.size()));
    uint32_t offset = static_cast<uint32_t>(texts.size()) * 4;
    for (const char* text : texts)
    {
        put32(offset);
        offset += static_cast<uint32_t>(std::strlen(text)) + 1;
    }
    for (const char* text : texts)
        block.insert(block.end(), text, text + std::strlen(text) + 1);
    return block;
}
} // namespace

TEST(LanguageTable, LooksUpRegisteredTexts)
{
    const std::vector<uint8_t> block = MakeBlock({"Start", "Options", "Quit", "Lap %1 of %2"});
    ASSERT_TRUE(LanguageTable::RegisterTable(block, 1));
    EXPECT_STREQ(LanguageTable::GetString((1 << 16) | 3), "Lap %1 of %2");
    EXPECT_STREQ(LanguageTable::GetString((1 << 16) | 0), "Start");
    EXPECT_EQ(LanguageTable::GetString(-1), nullptr);
    // Ids that name no entry or no table give the empty text.
    EXPECT_STREQ(LanguageTable::GetString((1 << 16) | 4), "");
    EXPECT_STREQ(LanguageTable::GetString(2 << 16), "");
    EXPECT_STREQ(LanguageTable::GetString(7 << 16), "");
    EXPECT_STREQ(LanguageTable::GetString(-5), "");
}

TEST(LanguageTable, RefusesBlocksThatPointOutsideThemselves)
{
    const std::vector<uint8_t> good = MakeBlock({"one", "two"});

    std::vector<uint8_t> badCount = good;
    badCount[0] = 200;
    std::vector<uint8_t> badOffset = good;
    badOffset[8] = 0xF0;
    std::vector<uint8_t> unterminated = good;
    unterminated.pop_back();

    EXPECT_FALSE(LanguageTable::RegisterTable(badCount, 2));
    EXPECT_FALSE(LanguageTable::RegisterTable(badOffset, 2));
    EXPECT_FALSE(LanguageTable::RegisterTable(unterminated, 2));
    EXPECT_FALSE(LanguageTable::RegisterTable(std::vector<uint8_t>{1, 0}, 2));
    EXPECT_FALSE(LanguageTable::RegisterTable(good, 3));
    EXPECT_FALSE(LanguageTable::IsRegistered(2));
    EXPECT_TRUE(LanguageTable::RegisterTable(good, 2));
    EXPECT_STREQ(LanguageTable::GetString((2 << 16) | 1), "two");
}
