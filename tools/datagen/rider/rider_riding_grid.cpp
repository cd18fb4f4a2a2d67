#include "rider/rider_riding_grid.h"

#include "race/race_rider_postures.h"
#include "rider_anim/rider_poses.h"

namespace RiderAnim
{

namespace
{
/// The seated posture changed by both a's and b's changes to it.
sPosture Added(const sPosture& seated, const sPosture& a, const sPosture& b)
{
    // Halfway between the two, then twice as far from the seated posture: seated + (a - seated) + (b - seated).
    return Mix(seated, Mix(a, b, 0.5f), 2.0f);
}

sPosture RowPosture(eRiderPostureRow row)
{
    const sPosture seated = NeutralPosture();
    switch (row)
    {
    case eRiderPostureRow::Braking: return BrakingPosture();
    case eRiderPostureRow::HalfTuck: return Mix(seated, TuckPosture(), 0.5f);
    case eRiderPostureRow::FullTuck: return TuckPosture();
    case eRiderPostureRow::Seated:
    case eRiderPostureRow::Count: break;
    }
    return seated;
}
} // namespace

std::vector<RiderFrame> RidingGrid()
{
    const sPosture seated = NeutralPosture();
    const sPosture left = HangOffPosture(), right = Mirrored(left);
    std::vector<RiderFrame> frames;
    for (int32_t row = 0; row < kPostureRows; ++row)
        for (int32_t column = 0; column < kLeanColumns; ++column)
        {
            // Columns above the centre lean to the rider's left.
            const float lean = float(column - kLeanCentre) / float(kLeanCentre);
            const sPosture hang = lean >= 0.0f ? Mix(seated, left, lean) : Mix(seated, right, -lean);
            frames.push_back(PoseOf(Added(seated, hang, RowPosture(eRiderPostureRow(row)))));
        }
    return frames;
}

} // namespace RiderAnim
