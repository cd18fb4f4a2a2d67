#include "core/maths/weld_tree.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

WeldTree::WeldTree(float tolerance, int initialCapacity) : mTolerance(tolerance)
{
    if (initialCapacity > 0)
    {
        mPoints = new (std::nothrow) Vector3Slot[initialCapacity];
        mCapacity = mPoints ? initialCapacity : 0;
    }
}

WeldTree::~WeldTree()
{
    // With an explicit stack, so that a long chain cannot exhaust the call stack.
    std::vector<sNode*> pending;
    if (mRoot)
        pending.push_back(mRoot);
    while (!pending.empty())
    {
        sNode* node = pending.back();
        pending.pop_back();
        for (sNode* child : {node->mLower, node->mHigher, node->mEqual})
            if (child)
                pending.push_back(child);
        delete node;
    }
    delete[] mPoints;
}

bool WeldTree::Within(float a, float b) const
{
    return std::fabs(a - b) < mTolerance;
}

WeldTree::sNode* WeldTree::Add(sNode*& link, const Vector3& p)
{
    if (mCount == mCapacity)
    {
        const int capacity = mCapacity > 0 ? mCapacity * 2 : 16;
        Vector3Slot* points = new (std::nothrow) Vector3Slot[capacity];
        if (!points)
            return nullptr;
        for (int i = 0; i < mCount; ++i)
            points[i] = mPoints[i];
        delete[] mPoints;
        mPoints = points;
        mCapacity = capacity;
    }
    sNode* node = new (std::nothrow) sNode;
    if (!node)
        return nullptr;
    node->mPoint = mCount;
    mPoints[mCount++] = p;
    link = node;
    return node;
}

WeldTree::sNode* WeldTree::FindOrAdd(sNode*& link, const Vector3& p, int axis)
{
    sNode** current = &link;
    while (*current)
    {
        sNode* node = *current;
        const Vector3& q = mPoints[node->mPoint];
        if (!Within(q[axis], p[axis]))
        {
            current = q[axis] > p[axis] ? &node->mLower : &node->mHigher;
            continue;
        }
        bool match = true;
        for (int k = axis + 1; k < 3 && match; ++k)
            match = Within(q[k], p[k]);
        if (match)
            return node;
        // Within on this axis but not on a later one: axis 2 always matches, so axis < 2 here.
        current = &node->mEqual;
        ++axis;
    }
    return Add(*current, p);
}
