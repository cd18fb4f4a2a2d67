#include "core/crc.h"

#include <array>

#include "core/utf8.h"

namespace
{
constexpr std::array<uint16_t, 256> MakeCrc16Table()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) ? (crc << 1) ^ 0x1021u : crc << 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrc16Table = MakeCrc16Table();
constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

uint32_t Step(uint32_t crc, uint8_t byte)
{
    return kCrc32Table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}
} // namespace

uint16_t Crc16(const void* data, uint64_t length, uint16_t start)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint16_t crc = start;
    for (uint64_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kCrc16Table[((crc >> 8) ^ bytes[i]) & 0xFFu]);
    return crc;
}

uint32_t Crc32(const void* data, uint64_t length, uint32_t start)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t crc = start;
    for (uint64_t i = 0; i < length; ++i)
        crc = Step(crc, bytes[i]);
    return crc;
}

uint32_t Crc32Lower(const char* text, uint32_t start)
{
    uint32_t crc = start;
    for (const char* p = text ? text : ""; *p; ++p)
        crc = Step(crc, static_cast<uint8_t>(Utf8ToLower(static_cast<uint8_t>(*p))));
    return crc;
}

uint32_t Crc32UpdateUntil(const void* data, uint8_t terminator, uint32_t start)
{
    uint32_t crc = start;
    for (const auto* p = static_cast<const uint8_t*>(data); p && *p != terminator; ++p)
        crc = Step(crc, *p);
    return crc;
}

uint32_t Crc32UpdateText(const char* text, uint32_t start)
{
    return Crc32UpdateUntil(text, 0, start);
}
