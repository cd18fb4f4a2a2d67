#pragma once

// The localised texts of the current language: up to three registered string tables, looked up by text id.
// A text id holds the table number in its upper 16 bits and the entry in its lower 16; -1 means no text.

#include <cstddef>
#include <cstdint>
#include <span>

namespace LanguageTable
{
constexpr int32_t kTableCount = 3;
constexpr int32_t kNoText = -1;

/// Registers a string table block: a 32-bit little-endian count, that many 32-bit offsets measured from the
/// first offset, then the NUL-terminated UTF-8 texts. The bytes are copied. A block whose count, offsets or
/// terminators lie outside it is refused with a debug line naming source; so is a table number out of range.
bool RegisterTable(std::span<const uint8_t> block, int32_t number, const char* source = "string table");

bool IsRegistered(int32_t number);

/// The text of id: null for -1, the empty text for an id whose table or entry does not exist.
const char* GetString(int32_t id);
} // namespace LanguageTable
