#include "race/reposition.h"

#include <algorithm>

sRepositionPoint RepositionPointAt(const TrackSpline& spline, int node, float lateral)
{
    sRepositionPoint point;
    if (spline.Count() == 0)
        return point;
    node = std::clamp(node, 0, spline.Count() - 1);
    const sSplinePoint& at = spline.Point(node);
    // Metres from the centre, kept off both edges; a track narrower than two margins keeps the centre.
    const float left = std::min(0.0f, at.mLeftExtent + kWallMargin);
    const float right = std::max(0.0f, at.mRightExtent - kWallMargin);
    const float metres = lateral < 0.0f ? -lateral * at.mLeftExtent : lateral * at.mRightExtent;
    const float offset = std::clamp(metres, left, right);
    point.mPosition = at.mPosition + at.mSide * offset + at.mUp * kRepositionLift;
    point.mForward = at.mForward;
    point.mNode = node;
    return point;
}
