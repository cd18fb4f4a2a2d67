#pragma once
// A bike shown in the menus: where its axles, steering head, pegs and seat lie (its shape's pivots file,
// "frontend/<shape>.pivots"), and the frame that turns it on its stand about the middle of its wheelbase.
// The race's bike frame has its origin on the ground under the front axle, so a bike turned about its
// origin would swing its tail round the stand.
#include "core/maths/matrix43.h"

#include <array>
#include <cstdint>

/// The records of a pivots file, in order.
enum class eBikePivot : int32_t
{
    FrontAxle, ///< The fourth value is the wheel's radius
    RearAxle,  ///< The fourth value is the wheel's radius
    SteeringHead,
    SwingArmPivot,
    LeftPeg,
    RightPeg,
    Seat,   ///< The seat pad's top, where the rider sits
    BarEnd, ///< The right one; the left is its mirror
    Tail,
    Count
};
constexpr int32_t kMaxBikePivots = int32_t(eBikePivot::Count);

struct sBikePivot
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

struct sMenuBikePivots
{
    std::array<sBikePivot, kMaxBikePivots> mRecords{};
    int32_t mCount = 0;

    bool Has(eBikePivot pivot) const { return int32_t(pivot) < mCount; }
    const sBikePivot& operator[](eBikePivot pivot) const { return mRecords[size_t(pivot)]; }
};

/// Reads a pivots file: a 32-bit count, then that many records of four floats. A file that is missing, cut
/// short, longer than its count, counts more records than there are pivots or holds a value that is not
/// finite gives one line naming it and false, and leaves the pivots as they were.
bool ReadBikePivots(const char* path, sMenuBikePivots& pivots);

/// The pivots of a shape ("kv", "ex") from the front end's archive, read at the first call and kept; a
/// shape without a readable file has none (said once).
const sMenuBikePivots& MenuBikePivots(const char* shape);

/// 0 for a category that starts with "kv", 1 for "ex", 2 for any other.
int32_t MenuBikeCategory(const char* category);

/// A model turned by yaw about the vertical axis (yaw 0 faces +z), then by pitch about its own right axis
/// (positive lifts the front), standing at position: rows right, up, forward.
Matrix43 MenuModelTransform(const Vector3& position, float yaw, float pitch);

/// The bike-space point a preview turns about: the axles' middle, the render offset's height above the
/// ground. A bike without both axles in its pivots turns about the point the render offset names.
Vector3 MenuBikeTurningPoint(const sMenuBikePivots& pivots);

/// Bike space to world for a preview whose turning point stands at position, turned by yaw and pitch.
Matrix43 MenuBikeFrame(const sMenuBikePivots& pivots, const Vector3& position, float yaw, float pitch);

/// Radians the wheels of the menus' bikes have turned by drawn frame n: 0 unless their debug spin is on.
float MenuBikeWheelAngle(int64_t drawnFrame);
