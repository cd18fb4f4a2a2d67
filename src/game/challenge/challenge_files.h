#pragma once
// The course files of a challenge, read from "challenges|<folder>/" (little-endian):
//   "arrows.clg": u32 count, then per arrow: f32 x, y, z, f32 unused, the picture name (NUL-terminated:
//     "uturn", "down", "360" or anything else for none), u32 arrow id.
//   "boxes.clg": 2 x u32 unused, u32 count, then per box: the kind name (NUL-terminated), u32 property
//     count (<= 16), that many key and value texts (NUL-terminated, <= 15 characters each), f32 centre
//     x, y, z, w, f32 half-width, half-height, half-length, w, f32 direction x, y, z, w, u32 unused.
// A file that stops short, holds a count it cannot hold, an unknown kind or an overlong text is refused
// whole, with the reason.
#include "core/maths/vector3.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kMaxBoxProperties = 16;
inline constexpr size_t kMaxBoxPropertyLength = 15;
/// More than any course needs, and far fewer than a damaged count would ask for.
inline constexpr uint32_t kMaxCourseBoxes = 256;
inline constexpr uint32_t kMaxCourseArrows = 256;

enum class eArrowPicture : int32_t
{
    None,
    UTurn,
    Down,
    Turn360,
};

struct sArrowRecord
{
    Vector3 mPosition;
    eArrowPicture mPicture = eArrowPicture::None;
    uint32_t mId = 0;
};

enum class eBoxKind : int32_t
{
    Enter,
    Direction,
    RumbleStrip,
    Powerslide,
    StartTimer,
    Wheelie,
    Speed,
    Follow,
    AnyBikeEnter,
    Endo,
    Burnout,
    Brake,
};

struct sBoxRecord
{
    eBoxKind mKind = eBoxKind::Enter;
    std::vector<std::pair<std::string, std::string>> mProperties;
    Vector3 mCentre;
    Vector3 mHalfSize; ///< Half-width, half-height, half-length
    Vector3 mDirection;

    /// The value of a key; empty when the box has none.
    const std::string& Property(const char* key) const;
};

/// The kind of a name in the file, false for a name no kind has.
bool BoxKindFromName(const std::string& name, eBoxKind& kind);
const char* BoxKindName(eBoxKind kind);

bool ParseArrowFile(std::span<const uint8_t> bytes, std::vector<sArrowRecord>& arrows, std::string& reason);
bool ParseBoxFile(std::span<const uint8_t> bytes, std::vector<sBoxRecord>& boxes, std::string& reason);
