#include "race/race_rider_postures.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHalfTuckMph = 70.0f;
constexpr float kFullTuckMph = 110.0f;
/// Lean beyond which the rider is too busy in the bend to tuck, degrees.
constexpr float kTuckLeanLimit = 15.0f;
/// Brake from which the rider sits up and forward.
constexpr float kBrakingFrom = 0.35f;
} // namespace

sRiderPostureTarget RiderPostureTarget(const sRiderPostureInput& input)
{
    sRiderPostureTarget target;
    const float lean = std::clamp(input.mLeanDegrees / kMaxHangOffLean, -1.0f, 1.0f);
    target.mColumn =
        std::clamp(kLeanCentre + static_cast<int32_t>(std::lround(lean * float(kLeanCentre))), 0, kLeanColumns - 1);
    if (input.mBrake >= kBrakingFrom)
        target.mRow = eRiderPostureRow::Braking;
    else if (std::fabs(input.mLeanDegrees) > kTuckLeanLimit)
        target.mRow = eRiderPostureRow::Seated;
    else if (input.mSpeedMph >= kFullTuckMph)
        target.mRow = eRiderPostureRow::FullTuck;
    else if (input.mSpeedMph >= kHalfTuckMph)
        target.mRow = eRiderPostureRow::HalfTuck;
    return target;
}
