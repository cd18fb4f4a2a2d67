#include "net/lib/matchmaking/match_wire.h"

namespace Net::Match
{
namespace
{
uint64_t Rotl(uint64_t x, int b)
{
    return (x << b) | (x >> (64 - b));
}

uint64_t Load64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}

void Round(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3)
{
    v0 += v1;
    v1 = Rotl(v1, 13);
    v1 ^= v0;
    v0 = Rotl(v0, 32);
    v2 += v3;
    v3 = Rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotl(v1, 17);
    v1 ^= v2;
    v2 = Rotl(v2, 32);
}
} // namespace

uint64_t KeyedHash(const uint8_t (&key)[16], const uint8_t* data, int32_t size)
{
    const uint64_t k0 = Load64(key), k1 = Load64(key + 8);
    uint64_t v0 = 0x736f6d6570736575ull ^ k0, v1 = 0x646f72616e646f6dull ^ k1;
    uint64_t v2 = 0x6c7967656e657261ull ^ k0, v3 = 0x7465646279746573ull ^ k1;
    const int32_t whole = size - size % 8;
    for (int32_t i = 0; i < whole; i += 8)
    {
        const uint64_t m = Load64(data + i);
        v3 ^= m;
        Round(v0, v1, v2, v3);
        Round(v0, v1, v2, v3);
        v0 ^= m;
    }
    uint64_t last = uint64_t(size & 0xFF) << 56;
    for (int32_t i = whole; i < size; ++i)
        last |= uint64_t(data[i]) << (8 * (i - whole));
    v3 ^= last;
    Round(v0, v1, v2, v3);
    Round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        Round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

void KeyFromText(const char* text, uint8_t (&key)[16])
{
    static const uint8_t kZero[16] = {};
    const int32_t n = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    const uint64_t a = KeyedHash(kZero, reinterpret_cast<const uint8_t*>(text ? text : ""), n);
    uint8_t salted[64];
    const int32_t m = n < 63 ? n : 63;
    std::memcpy(salted, text ? text : "", static_cast<size_t>(m));
    salted[m] = 0x5A;
    const uint64_t b = KeyedHash(kZero, salted, m + 1);
    for (int i = 0; i < 8; ++i)
    {
        key[i] = static_cast<uint8_t>(a >> (8 * i));
        key[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
}

uint32_t RequestTag(const char* secret, const uint8_t* data, int32_t size)
{
    uint8_t key[16];
    KeyFromText(secret, key);
    return static_cast<uint32_t>(KeyedHash(key, data, size));
}
} // namespace Net::Match
