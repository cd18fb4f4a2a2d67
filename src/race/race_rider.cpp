#include "race/race_rider.h"

#include <cmath>

void RaceRider::Update()
{
    const Vector3 difference = mBodyPoint - mSmoothBodyPoint;
    if (difference.LengthSq() > kSnapDistanceSquared)
        mSmoothBodyPoint = mBodyPoint;
    else
        mSmoothBodyPoint = mSmoothBodyPoint * 0.8f + mBodyPoint * 0.2f;
    if (mKnockTimer > 0 && --mKnockTimer == 0)
        mKnockedBy = nullptr;
}

void RaceRider::NoteKnock(cRaceBike& other, const Vector3& impulse)
{
    if (std::fabs(Vector3Dot(impulse, mKnockAxis)) > 0.5f)
    {
        mKnockedBy = &other;
        mKnockTimer = kKnockMemorySteps;
    }
}
