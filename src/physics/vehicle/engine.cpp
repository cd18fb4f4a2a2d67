#include "physics/vehicle/engine.h"

#include <algorithm>
#include <iterator>

void sEngineSetup::SetDefaults()
{
    mTorqueMax = 4.0f;
    mMinRevs = 1000.0f;
    mMaxRevs = 7000.0f;
    mRevRate = 5.0f;
    mFriction = 0.01f;
    const float samples[] = {0.0f, 0.3f, 0.6f, 0.8f, 0.9f, 1.0f, 0.9f, 0.9f, 0.7f, 0.0f};
    mSampleCount = 10;
    std::copy(std::begin(samples), std::end(samples), mSamples);
}

void cEngine::Setup(const sEngineSetup& setup)
{
    mTorqueCurve.SetValues(std::clamp(setup.mSampleCount, 0, sEngineSetup::kMaxSamples), setup.mSamples);
    mTorqueCurve.SetRange(setup.mMaxRevs, setup.mTorqueMax);
    mMinRevs = setup.mMinRevs;
    mRevRate = setup.mRevRate;
    mFriction = setup.mFriction;
}
