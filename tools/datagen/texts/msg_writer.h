#pragma once
// The ".msg" string file of a language (little-endian): u32 count n, n u32 offsets measured from byte 4,
// then the NUL-terminated UTF-8 texts in id order.

#include "texts/text_table.h"

#include <cstdint>
#include <vector>

std::vector<uint8_t> WriteStringFile(const sTextTable& table);
