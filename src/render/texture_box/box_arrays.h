#pragma once
// Arrays of named oriented boxes ("BOX 1.00"), of box pairs with two names ("LOO 1.00") and of named
// points with an orientation, read whole from their files.

#include "core/maths/vector4.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo
{

struct sOrientedBoxRecord
{
    std::string mName;
    std::string mSecondName;               ///< Pair arrays only
    Vector4 mPosition;                     ///< w 0
    Vector4 mExtents;                      ///< w 0
    std::array<Vector4, 3> mOrientation{}; ///< Rows, w 0
    uint32_t mExtra = 0;                   ///< Pair arrays only
};

struct sPointRecord
{
    std::string mName;
    Vector4 mPosition;
    std::array<Vector4, 3> mOrientation{};
};

enum class eBoxArrayKind
{
    Boxes, ///< "BOX 1.00", 124-byte records
    Pairs, ///< "LOO 1.00", 128-byte records
};

/// The records of a box or pair array; false when the magic text differs, the count is 0 or the records
/// do not fit the bytes.
bool ParseBoxArray(std::span<const uint8_t> bytes, eBoxArrayKind kind, std::vector<sOrientedBoxRecord>& out);
/// Appends the records of a point array; false when the count is 0 or the records do not fit.
bool ParsePointArray(std::span<const uint8_t> bytes, std::vector<sPointRecord>& out);
/// Whole-file readers of the same.
bool ReadBoxArray(const char* path, eBoxArrayKind kind, std::vector<sOrientedBoxRecord>& out);
bool ReadPointArray(const char* path, std::vector<sPointRecord>& out);

/// The n-th record of that name (0 the first), or null.
const sOrientedBoxRecord* FindBox(std::span<const sOrientedBoxRecord> boxes, std::string_view name, uint32_t n = 0);
const sPointRecord* FindPoint(std::span<const sPointRecord> points, std::string_view name, uint32_t n = 0);

} // namespace Pigmo
