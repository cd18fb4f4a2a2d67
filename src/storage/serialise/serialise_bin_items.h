#pragma once
// Names and texts shared by the two halves of the binary back end.

#include <cstdint>

namespace Pemm::BinItems
{
constexpr const char* kObjectName = "_OBJECT_NAME_"; ///< The value that holds a named object's name
constexpr const char* kUnderParent = "Couldn't find '%s' under parent node";
constexpr const char* kMissing = "Couldn't find '%s'";

/// Items of the aligned form take whole words.
constexpr uint32_t RoundUp4(uint32_t n)
{
    return (n + 3u) & ~3u;
}
} // namespace Pemm::BinItems
