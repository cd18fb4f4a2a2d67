#pragma once
// Builds a language table block in the layout the game's text files use, so that a test can register a
// table of its own texts: a count, an offset per entry from the block's start, then the zero-ended texts.
#include "core/language_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvanTest
{

inline std::vector<uint8_t> TextTableBlock(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> block;
    auto put = [&block](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block.push_back(uint8_t(v >> (8 * i)));
    };
    put(uint32_t(texts.size()));
    uint32_t offset = uint32_t(texts.size()) * 4;
    for (const std::string& t : texts)
    {
        put(offset);
        offset += uint32_t(t.size() + 1);
    }
    for (const std::string& t : texts)
        block.insert(block.end(), t.c_str(), t.c_str() + t.size() + 1);
    return block;
}

/// Registers table 0 with the texts at their ids, every other id empty; false when the table is refused.
inline bool RegisterTestTexts(const std::vector<std::pair<int32_t, const char*>>& entries)
{
    int32_t count = 0;
    for (const auto& [id, text] : entries)
        count = std::max(count, id + 1);
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (const auto& [id, text] : entries)
        texts[size_t(id)] = text;
    return LanguageTable::RegisterTable(TextTableBlock(texts), 0, "test texts");
}

} // namespace KorvanTest
