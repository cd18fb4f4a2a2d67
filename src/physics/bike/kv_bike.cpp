#include "physics/bike/kv_bike.h"

KvBike::KvBike()
{
    mFrontWheel.SetBike(this);
    mBackWheel.SetBike(this);
    mFrontWheel.mSteered = 1;
    mBackWheel.mDriven = 1;
}

void KvBike::ClearContacts()
{
    cVehicle::ClearContacts();
    mFrontWheel.ClearContacts();
    mBackWheel.ClearContacts();
    mContactCount = 0;
    mFrontContactCount = 0;
}

void KvBike::PruneContacts(float h)
{
    mFrontWheel.Step(h);
    mBackWheel.Step(h);
    mFrontContactCount = mFrontWheel.mOnGround != 0 ? 1 : 0;
    mContactCount = mFrontContactCount + (mBackWheel.mOnGround != 0 ? 1 : 0);
    cVehicle::PruneContacts(h);
}

void KvBike::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    mFrontWheel.ResolveContacts(h);
    mBackWheel.ResolveContacts(h);
    cVehicle::ResolveContacts(h);
}

void KvBike::Integrate(float h)
{
    mFrontWheel.mBodyPushOut = mPushOut;
    mBackWheel.mBodyPushOut = mPushOut;
    cVehicle::Integrate(h);
    mFrontWheel.ProbeContact(h);
    mBackWheel.ProbeContact(h);
}

void KvBike::Reset(const Vector3& position, const Matrix33& rotation)
{
    cVehicle::Reset(position, rotation);
    mFrontWheel.Reset();
    mBackWheel.Reset();
    mContactCount = 0;
    mFrontContactCount = 0;
}
