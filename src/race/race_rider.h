#pragma once
// The rider of a race bike: where its body is, whether it sits on the bike or has been thrown off, and
// what it last touched. The drawn rider and the physics rider read and fill it.
#include "core/maths/vector3.h"

#include <cstdint>

class cRaceBike;

enum class eRidingState : int32_t
{
    Riding = 0,
    Tucked = 1,
    Braking = 2,
    Thrown = 3,  ///< Off the bike and flying; the crash camera stops turning
    Sliding = 4, ///< Off the bike on the ground
    AtRest = 5,
};

class RaceRider
{
public:
    explicit RaceRider(cRaceBike& bike) : mBike(&bike) {}

    /// One race step: eases the smoothed body point towards the body point.
    void Update();

    cRaceBike& Bike() const { return *mBike; }

    Vector3 mPosition;
    Vector3 mPreviousPosition;
    Vector3 mBodyPoint;
    Vector3 mSmoothBodyPoint; ///< 0.8 old + 0.2 new each step; snaps beyond kSnapDistance
    Vector3 mMovement;        ///< Over the last step
    eRidingState mState = eRidingState::Riding;
    bool mMoving = true;  ///< Becomes false once a thrown rider has come to rest
    int32_t mSurface = 0; ///< Surface kind under the rider
    int32_t mContactMaterial = -1;
    Vector3 mContactNormal{0.0f, 1.0f, 0.0f};
    int32_t mBestSortIndex = -1; ///< Over all views; -1 when seen by none
    int32_t mCameraDistance = 0; ///< Whole metres, smallest over the views
    /// The other bike that last knocked this rider, and the steps it is still remembered for.
    cRaceBike* mKnockedBy = nullptr;
    int32_t mKnockTimer = 0;
    Vector3 mKnockAxis{1.0f, 0.0f, 0.0f};

    static constexpr float kSnapDistanceSquared = 50.0f;
    static constexpr int32_t kKnockMemorySteps = 120;

    /// Remembers the other bike when the impulse lies along the stored axis.
    void NoteKnock(cRaceBike& other, const Vector3& impulse);

private:
    cRaceBike* mBike;
};
