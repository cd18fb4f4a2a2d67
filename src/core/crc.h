#pragma once

// Table-driven checksums. There is no inversion inside: callers pass the start value and take the result as
// it comes (start 0xFFFFFFFF without a final inversion is the form the game keys names with).

#include <cstdint>

/// CCITT polynomial 0x1021, most significant bit first, not reflected.
uint16_t Crc16(const void* data, uint64_t length, uint16_t start);
/// The standard reflected CRC-32 table (0xEDB88320).
uint32_t Crc32(const void* data, uint64_t length, uint32_t start);
/// Crc32 over a NUL-terminated text whose bytes are first lower-cased (ASCII and Latin-1 capitals).
uint32_t Crc32Lower(const char* text, uint32_t start);
/// Crc32 over the bytes before the first one equal to terminator.
uint32_t Crc32UpdateUntil(const void* data, uint8_t terminator, uint32_t start);
/// Crc32 over a NUL-terminated text, without case mapping.
uint32_t Crc32UpdateText(const char* text, uint32_t start);
