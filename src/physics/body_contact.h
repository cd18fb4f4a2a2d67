#pragma once
// One contact of a body during one physics sub-step, from a fixed pool emptied at the start of every
// sub-step. A body keeps its contacts in an intrusive list, oldest first.
#include "core/heap/newable.h"
#include "core/maths/vector3.h"

#include <cstdint>

class cBody;

struct cBodyCollInfo : DeclareNewable
{
    /// Clears what a test fills; links, bodies and kind are left as they are.
    void Init();
    /// Adds the record to its body's list and, with a partner, the mirrored record to the partner's.
    void Commit();
    /// Relative velocity, normal speed and up alignment from the bodies' current velocities.
    void UpdateRelativeVelocity();

    cBodyCollInfo* mNext = nullptr;           ///< Newer neighbour in the body's list
    cBodyCollInfo* mPrev = nullptr;           ///< Older neighbour
    cBody* mBody = nullptr;                   ///< Owner of the contact
    cBody* mPartner = nullptr;                ///< The other body; null for the track and anything without a body
    Vector3 mPoint = Vector3(0, 0, 0);        ///< Contact point minus the body's position, world axes
    Vector3 mPartnerPoint = Vector3(0, 0, 0); ///< Contact point minus the partner's position
    Vector3 mNormal = Vector3(0, 1, 0);       ///< Unit; moving the body along it separates the two
    float mPlaneValue = 0.0f;                 ///< normal . x + planeValue = 0 on the contact plane
    float mDepth = 0.0f;                      ///< Metres of penetration now
    float mPrevDepth = 0.0f;                  ///< Penetration at the start of the sub-step's motion
    int32_t mSurface = 0;                     ///< Surface number of the triangle touched
    int32_t mSurfaceAttribute = 0;            ///< Bump-table index (wheel contacts only)
    float mFriction = 0.0f;
    float mRestitution = 0.0f;
    int32_t mKind = 0; ///< 0 body contact; 1 marks the wheel contacts of the wheel-against-track test
    float mFactor = 1.0f;
    Vector3 mRelativeVelocity = Vector3(0, 0, 0); ///< Body's point minus partner's point
    float mNormalSpeed = 0.0f;                    ///< Negative when closing
    float mUpAlignment = 0.0f;                    ///< normal . the body's own y axis
    float mAccumulatedImpulse = 0.0f;             ///< Sum of the impulses of this sub-step
};

/// A record for a new contact of body (with partner, or null), or null when the pool is used up. A
/// contact with a partner always leaves room for its mirror.
cBodyCollInfo* AllocBodyCollInfo(cBody* body, cBody* partner);
void ResetBodyCollInfoPool();
/// Resizes the pool (from the current heap level) and empties it; false when the allocation failed.
bool SetBodyCollInfoPoolSize(int32_t n);
int32_t BodyCollInfoPoolCapacity();
