#include "physics/bike/kv_bike.h"

namespace
{

const sKvBikeRacer kNoRacer{};

} // namespace

KvBike::KvBike(const sKvBikeRacer* racer) : mRacer(racer != nullptr ? racer : &kNoRacer)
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

void KvBike::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    mFrontWheel.ResolveContacts(h);
    mBackWheel.ResolveContacts(h);
    cVehicle::ResolveContacts(h);
}
