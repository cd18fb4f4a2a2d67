#pragma once
// How a rider sits on the bike, and the files that hold it. The riding postures are one pose table, a grid
// of lean across and posture down: column c leans (c - kLeanCentre) / kLeanCentre x kMaxHangOffLean
// degrees to the rider's left (hanging off to the inside of the bend), and the rows run from braking hard
// (body forward and up off the tank) through seated to a full tuck behind the screen. A rider eases
// towards what the bike does through the grid, blending the frames round the lean and posture it has reached.
//
// Files in "rider_anims|": the skeleton, the riding grid and three clips played frame by frame: the look
// back over the left shoulder, the tumble of a rider thrown off (a somersault that lands it on its back,
// feet first along the rider's forward) and the slide on the back that follows, which loops; and the
// celebrations on a podium step (a fist punching the air, standing on the pegs to wave), which loop too.
// The collision file holds the spheres of the rider's body, each on one joint of the skeleton.
#include <cstdint>

namespace RiderFiles
{
constexpr const char* kSkeleton = "rider_anims|rider.skeleton";
constexpr const char* kRidingGrid = "rider_anims|rider_riding.animclip";
constexpr const char* kLookBack = "rider_anims|look_back.animclipz";
constexpr const char* kTumble = "rider_anims|crash_tumble.animclipz";
constexpr const char* kSlide = "rider_anims|crash_slide.animclipz";
constexpr const char* kCelebrations[] = {"rider_anims|celebrate.animclipz", "rider_anims|celebrate_wave.animclipz"};
/// The spheres on the rider's joints that meet the track once it is thrown off.
constexpr const char* kCollision = "rider_anims|rider.animcoll";
} // namespace RiderFiles

enum class eRiderPostureRow : int32_t
{
    Braking,
    Seated,
    HalfTuck,
    FullTuck,
    Count
};

constexpr int32_t kLeanColumns = 11;
constexpr int32_t kLeanCentre = kLeanColumns / 2;
constexpr int32_t kPostureRows = static_cast<int32_t>(eRiderPostureRow::Count);
constexpr float kMaxHangOffLean = 50.0f; ///< Degrees of the bike's lean at which the rider hangs off fully

/// The grid's frame of a column and row.
constexpr int32_t RidingFrame(int32_t column, eRiderPostureRow row)
{
    return static_cast<int32_t>(row) * kLeanColumns + column;
}

/// What the bike does that the posture follows.
struct sRiderPostureInput
{
    float mLeanDegrees = 0.0f; ///< The bike's lean, positive to the rider's left
    float mSpeedMph = 0.0f;
    float mBrake = 0.0f; ///< 0..1, the stronger of the brake controls
};

/// The grid cell a rider is drawn towards: the lean's column, and a row that tucks with speed unless the
/// rider brakes or leans far over.
struct sRiderPostureTarget
{
    int32_t mColumn = kLeanCentre;
    eRiderPostureRow mRow = eRiderPostureRow::Seated;
};
sRiderPostureTarget RiderPostureTarget(const sRiderPostureInput& input);
