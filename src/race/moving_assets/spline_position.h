#pragma once
// Where one asset is on its path: a distance that advances by the path's speed as race time passes. A
// closed path is driven round and round; an open one to its end, then back, turning round at each end.
// The frame stands upright: forward along the path (with its slope), up towards the sky.
#include "core/maths/matrix43.h"

class cAnimatedNodeSpline;

class cNodeSplineInstancePosition
{
public:
    /// At `start` metres along the node's path.
    explicit cNodeSplineInstancePosition(const cAnimatedNodeSpline& node, double start = 0.0);

    /// Moves on by the node's speed for that many seconds (not negative).
    void Advance(float seconds);
    /// Back to where it started.
    void Reset();

    /// Metres driven since the start or the last reset.
    double Driven() const { return mDriven; }
    /// Metres along the path, and whether it drives against the path's direction (open paths only).
    double Distance() const;
    bool Backwards() const;
    /// Rows right, up, forward, then the position on the path.
    Matrix43 Transform() const;
    const cAnimatedNodeSpline& Node() const { return mNode; }

private:
    const cAnimatedNodeSpline& mNode;
    double mStart;
    double mDriven = 0.0;
};
