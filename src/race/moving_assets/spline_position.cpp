#include "race/moving_assets/spline_position.h"

#include "race/moving_assets/node_tree.h"

#include <cmath>

namespace
{

/// Metres either side of the position over which the heading is measured, so that it turns smoothly through
/// the corners of the path's polygon.
constexpr double kHeadingReach = 2.5;

} // namespace

cNodeSplineInstancePosition::cNodeSplineInstancePosition(const cAnimatedNodeSpline& node, double start)
    : mNode(node), mStart(start)
{
}

void cNodeSplineInstancePosition::Advance(float seconds)
{
    if (seconds > 0.0f)
        mDriven += double(mNode.Speed()) * double(seconds);
}

void cNodeSplineInstancePosition::Reset()
{
    mDriven = 0.0;
}

double cNodeSplineInstancePosition::Distance() const
{
    const double length = mNode.Length();
    if (mNode.Closed() || length <= 0.0)
        return mNode.OnPath(mStart + mDriven);
    // There and back is one round of twice the length.
    double round = std::fmod(mNode.OnPath(mStart) + mDriven, 2.0 * length);
    if (round < 0.0)
        round += 2.0 * length;
    return round <= length ? round : 2.0 * length - round;
}

bool cNodeSplineInstancePosition::Backwards() const
{
    const double length = mNode.Length();
    if (mNode.Closed() || length <= 0.0)
        return false;
    const double round = std::fmod(mNode.OnPath(mStart) + mDriven, 2.0 * length);
    return round > length;
}

Matrix43 cNodeSplineInstancePosition::Transform() const
{
    const double at = Distance();
    const double sign = Backwards() ? -1.0 : 1.0;
    const Vector3 position = mNode.PositionAt(at);
    const Vector3 ahead = mNode.PositionAt(at + sign * kHeadingReach);
    const Vector3 behind = mNode.PositionAt(at - sign * kHeadingReach);
    Vector3 forward = ahead - behind;
    if (Vector3Length(forward) < 1e-4f)
        forward = mNode.Transform().Row(2);
    forward.NormaliseSafe();
    const Vector3 sky(0.0f, 1.0f, 0.0f);
    Vector3 right;
    Vector3Cross(right, sky, forward);
    if (Vector3Length(right) < 1e-4f)
        right = Vector3(1.0f, 0.0f, 0.0f);
    right.NormaliseSafe();
    Vector3 up;
    Vector3Cross(up, forward, right);
    Matrix43 frame;
    frame.Row(0) = right;
    frame.Row(1) = up;
    frame.Row(2) = forward;
    frame.Translation() = position;
    return frame;
}
