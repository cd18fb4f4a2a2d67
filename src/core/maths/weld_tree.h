#pragma once

#include "core/maths/vector3.h"

/// Merges nearly equal points: each point added is matched against the stored ones within a tolerance
/// per coordinate, and stored only when none matches. A ternary tree splits on one coordinate at a time;
/// its equal links continue with the next coordinate.
class WeldTree
{
public:
    struct sNode
    {
        int mPoint = 0; ///< Index into the point array
        sNode* mLower = nullptr;
        sNode* mHigher = nullptr;
        sNode* mEqual = nullptr;
    };

    explicit WeldTree(float tolerance, int initialCapacity = 16);
    WeldTree(const WeldTree&) = delete;
    WeldTree& operator=(const WeldTree&) = delete;
    ~WeldTree();

    /// The node holding a point within the tolerance of p, searching below link on the given axis (0 x,
    /// 1 y, 2 z); p is added in a new node when none matches. Null only when memory ran out.
    sNode* FindOrAdd(sNode*& link, const Vector3& p, int axis);
    /// FindOrAdd from the root on axis 0.
    sNode* FindOrAdd(const Vector3& p) { return FindOrAdd(mRoot, p, 0); }

    const Vector3Slot& Point(int i) const { return mPoints[i]; }
    int Count() const { return mCount; }
    sNode*& Root() { return mRoot; }

private:
    bool Within(float a, float b) const;
    sNode* Add(sNode*& link, const Vector3& p);

    Vector3Slot* mPoints = nullptr;
    int mCount = 0;
    int mCapacity = 0;
    float mTolerance;
    sNode* mRoot = nullptr;
};
