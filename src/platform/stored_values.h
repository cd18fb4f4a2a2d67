#pragma once

#include <cstdint>

namespace Platform
{

/// A few named 32-bit values kept between runs in one small text file ("name = value" lines). Reads that
/// find no file or no such name fail quietly; a write replaces the file through a temporary beside it.
bool ReadStoredValue(const char* path, const char* name, int32_t& value);
bool WriteStoredValue(const char* path, const char* name, int32_t value);

} // namespace Platform
