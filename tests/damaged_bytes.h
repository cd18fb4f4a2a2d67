#pragma once
// Damage for the file readers' robustness tests: a copy of a whole file with one to six places changed,
// each a random byte or, as counts and sizes matter most, a word set to all ones or all zeros.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> DamagedCopy(const std::vector<uint8_t>& whole, std::mt19937& random)
{
    std::vector<uint8_t> bytes = whole;
    if (bytes.empty())
        return bytes;
    const int changes = 1 + int(random() % 6);
    for (int i = 0; i < changes; ++i)
    {
        const size_t at = random() % bytes.size();
        const uint32_t kind = random() % 3;
        if (kind == 0)
            bytes[at] = uint8_t(random());
        else
            for (size_t j = at; j < std::min(at + 4, bytes.size()); ++j)
                bytes[j] = kind == 1 ? 0xFF : 0x00;
    }
    return bytes;
}
