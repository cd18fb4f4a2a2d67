#pragma once
// A string table of table 0 holding only the texts a test needs; every other id reads as the empty text.
#include "core/language_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

inline void RegisterTexts(const std::map<int32_t, std::string>& texts)
{
    const uint32_t count = uint32_t(texts.rbegin()->first) + 1;
    std::vector<uint8_t> block(4 + 4 * count + 1);
    std::memcpy(block.data(), &count, 4);
    // Offsets count from the first offset; an id without a text points at the empty text after them.
    std::vector<uint32_t> offsets(count, 4 * count);
    for (const auto& [id, text] : texts)
    {
        offsets[size_t(id)] = uint32_t(block.size() - 4);
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
    }
    std::memcpy(block.data() + 4, offsets.data(), 4 * count);
    ASSERT_TRUE(LanguageTable::RegisterTable(block, 0));
}
