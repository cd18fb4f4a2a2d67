#include "physics/vehicle/wheel_track_contacts.h"

#include "core/maths/box3.h"
#include "physics/body.h"
#include "physics/narrow_phase.h"
#include "physics/track_tree.h"
#include "physics/wheel.h"
#include "physics/world.h"

#include <algorithm>

int CollideWheelsTrackTree(cBody& body, std::span<cWheel* const> wheels, const cCollSkinKDTree& tree)
{
    Box3 box;
    for (const cWheel* w : wheels)
        for (const Vector3& c : {w->mPrevCentre, w->mCentre})
        {
            box.mMin = Vector3(std::min(box.mMin.x, c.x - w->mRadius), std::min(box.mMin.y, c.y - w->mRadius),
                               std::min(box.mMin.z, c.z - w->mRadius));
            box.mMax = Vector3(std::max(box.mMax.x, c.x + w->mRadius), std::max(box.mMax.y, c.y + w->mRadius),
                               std::max(box.mMax.z, c.z + w->mRadius));
        }
    int made = 0;
    for (const sTreeNode* leaf : tree.LeavesInBox(box))
    {
        for (int32_t t = 0; t < leaf->mTriangleCount; ++t)
        {
            const sCollTriangle& triangle = tree.Triangle(leaf->mFirstTriangle + t);
            for (size_t i = 0; i < wheels.size(); ++i)
            {
                cWheel& wheel = *wheels[i];
                const float minor = wheel.mWidth * 0.5f;
                sTriangleHit hit;
                Vector3 offset;
                if (!TorusTriangleTest(triangle, body.mRotation, wheel.mPrevCentre, wheel.mCentre,
                                       wheel.mRadius - minor, minor, hit, offset))
                    continue;
                cWheelCollInfo* c = AllocWheelCollInfo(&body, static_cast<int32_t>(i), &wheel, nullptr);
                if (c == nullptr)
                    continue;
                c->SetTrackContact(offset + wheel.mCentre - body.mPosition, hit, triangle);
                c->Commit();
                ++made;
            }
        }
    }
    return made;
}
