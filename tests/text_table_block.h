#pragma once
// Builds a language table block in the layout the game's text files use, so that a test can register a
// table of its own texts: a count, an offset per entry from the block's start, then the zero-ended texts.
#include <cstdint>
#include <string>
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

} // namespace KorvanTest
