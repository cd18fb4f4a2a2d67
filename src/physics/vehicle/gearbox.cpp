#include "physics/vehicle/gearbox.h"

#include "physics/vehicle/vehicle.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kRpmToRadiansPerSecond = 0.10471976f;
constexpr float kRadiansPerSecondToRpm = 9.549296f;
/// 10000 revolutions per minute in radians per second: the rev difference of a fully slipping clutch.
constexpr float kClutchSlipRange = 1047.1976f;

const sGearEntry kNoGear{};

} // namespace

sGearboxSetup::sGearboxSetup()
{
    const float ratios[] = {-6.0f, 5.0f, 3.0f, 2.0f, 1.0f};
    for (int g = 0; g < kMaxGears; ++g)
        mGears[g] = sGearSetup{g < 5 ? ratios[g] : 0.0f, 4000.0f, 10000.0f, 10000.0f};
}

void cGearbox::SetGears(const sGearSetup* gears, int32_t count, float revs)
{
    count = std::max(count, 0);
    if (count != mGearCount || mGears == nullptr)
    {
        mGears = std::make_unique<sGearEntry[]>(static_cast<size_t>(count));
        mGearCount = count;
    }
    for (int32_t g = 0; g < count; ++g)
    {
        sGearEntry& e = mGears[static_cast<size_t>(g)];
        static_cast<sGearSetup&>(e) = gears[g];
        const float overall = mFinalRatio * e.mRatio;
        e.mSpeed = e.mRatio != 0.0f && overall != 0.0f ? revs * kRpmToRadiansPerSecond / overall : 0.0f;
    }
}

void cGearbox::Setup(const sGearboxSetup& setup, float revs)
{
    mClutchCurve.SetValues(std::clamp(setup.mClutchSampleCount, 0, sGearboxSetup::kMaxClutchSamples),
                           setup.mClutchSamples);
    mClutchCurve.SetRange(1.0f, 1.0f);
    mFinalRatio = setup.mFinalRatio;
    mShiftTime = setup.mShiftTime;
    mMinTimeInGear = setup.mMinTimeInGear;
    SetGears(setup.mGears, std::clamp(setup.mGearCount, 0, sGearboxSetup::kMaxGears), revs);
}

void cGearbox::Reset(int32_t gear)
{
    mGear = mTargetGear = gear;
    mClutch = 0.0f;
    mShiftTimer = 0.0f;
    mTimeSinceShift = 0.0f;
    mGoodShift = 0;
    mMode = eGearboxMode::Driving;
    mShifting = 0;
    mHold = 0;
    mClutchCap = 1.0f;
    mUpShiftBlend = 1.0f;
}

const sGearEntry& cGearbox::Gear(int32_t gear) const
{
    return gear >= 0 && gear < mGearCount ? mGears[static_cast<size_t>(gear)] : kNoGear;
}

float cGearbox::RevsInGear(int32_t gear, float forwardSpeed) const
{
    return forwardSpeed * mFinalRatio * Gear(gear).mRatio * kRadiansPerSecondToRpm;
}

float cGearbox::BlendedUpShiftRevs(int32_t gear) const
{
    const sGearEntry& e = Gear(gear);
    return (1.0f - mUpShiftBlend) * e.mUpShiftRevsMin + mUpShiftBlend * e.mUpShiftRevs;
}

void cGearbox::StartShift()
{
    mShifting = 1;
    mShiftTimer = 0.0f;
    mTimeSinceShift = 0.0f;
}

void cGearbox::RequestGear(int32_t gear)
{
    if (gear == mTargetGear)
        return;
    mTargetGear = gear;
    StartShift();
}

void cGearbox::ShiftUp()
{
    if (mTargetGear < mGearCount - 1)
    {
        ++mTargetGear;
        StartShift();
    }
}

void cGearbox::SetMode(eGearboxMode mode)
{
    if (mode == mMode)
        return;
    if (mode == eGearboxMode::Driving || mode == eGearboxMode::ClutchOpen)
    {
        if (mTargetGear != mGear)
        {
            mTargetGear = mGear;
            StartShift();
        }
    }
    else if (mode == eGearboxMode::Reverse && mTargetGear != 0)
    {
        mTargetGear = 0;
        StartShift();
    }
    mMode = mode;
}

void cGearbox::Update(float revs, float forwardSpeed, float dt)
{
    if (mType == eGearboxType::AutoByTorque || mType == eGearboxType::AutoByRevs)
    {
        if (mMode != eGearboxMode::Reverse && mHold == 0)
            AutoShift(revs, forwardSpeed);
        if (mShifting != 0)
        {
            mShiftTimer += dt;
            if (mShiftTimer > mShiftTime)
            {
                mGear = mTargetGear;
                mShiftTimer = 0.0f;
                mShifting = 0;
            }
        }
        mTimeSinceShift += dt;
    }
    else if (mType == eGearboxType::Manual && mShifting != 0)
    {
        mTimeSinceShift += dt;
        if (mGear != mTargetGear && mTimeSinceShift >= mShiftTimer)
        {
            mShiftTimer += dt;
            if (!std::isnan(mShiftTimer))
                CheckGoodShift(revs);
            mGear = mTargetGear;
            mTimeSinceShift = 0.0f;
            mShifting = 0;
            SetClutch(0.0f);
            mClutchCap = 1.0f;
        }
        else
        {
            float overall = Gear(mGear).mRatio * mFinalRatio;
            if (overall == 0.0f)
                overall = 1.0f;
            const float slip = (revs * kRpmToRadiansPerSecond / overall - forwardSpeed) / (kClutchSlipRange / overall);
            SetClutch(1.0f - std::clamp(slip, 0.0f, 1.0f));
            mClutchCap = 1.0f;
        }
    }
    UpdateClutch(dt, revs, forwardSpeed);
}

void cGearbox::AutoShift(float, float forwardSpeed)
{
    if (mMode != eGearboxMode::Driving)
    {
        if (mTargetGear != mGear)
        {
            mTargetGear = mGear;
            StartShift();
        }
        mMode = eGearboxMode::Driving;
        return;
    }
    int32_t gear = 0;
    if (mType == eGearboxType::AutoByTorque)
        gear = ChooseGearByTorque(forwardSpeed);
    else if (mType == eGearboxType::AutoByRevs)
        gear = ChooseGearByRevs(forwardSpeed);
    if (gear != mTargetGear && gear != mGear && mTimeSinceShift > mMinTimeInGear)
        RequestGear(gear);
}

int32_t cGearbox::ChooseGearByTorque(float forwardSpeed) const
{
    if (mGearCount < 2 || mOwner == nullptr)
        return 1;
    const Tallix::cBinCurve1D& torque = mOwner->mEngine.mTorqueCurve;
    const float maxRevs = torque.Range();
    const float maxRevsCubed = maxRevs * maxRevs * maxRevs;
    float best = 0.0f;
    int32_t answer = 1;
    for (int32_t g = 1; g < mGearCount; ++g)
    {
        const float r = RevsInGear(g, forwardSpeed);
        if (!(r > 0.0f))
            continue;
        const float falloff = maxRevsCubed != 0.0f ? 1.0f - r * r * r / maxRevsCubed : 1.0f;
        const float t = torque.Evaluate(r) * falloff * Gear(g).mRatio;
        if (t >= best)
        {
            best = t;
            answer = g;
        }
    }
    return answer;
}

int32_t cGearbox::ChooseGearByRevs(float forwardSpeed) const
{
    if (mGear == 0)
        return 1;
    int32_t g = mGear;
    while (g > 1 && RevsInGear(g, forwardSpeed) < Gear(g).mDownShiftRevs)
        --g;
    while (g < mGearCount - 1 && RevsInGear(g, forwardSpeed) > BlendedUpShiftRevs(g))
        ++g;
    return g;
}

void cGearbox::UpdateClutch(float dt, float revs, float forwardSpeed)
{
    float target = 0.0f;
    if (mShifting == 0 && mMode != eGearboxMode::ClutchOpen)
    {
        if (mOwner != nullptr && mOwner->mThrottle != 0.0f)
            target = 1.0f;
        else if (revs != 0.0f)
            target = std::clamp(RevsInGear(mGear, forwardSpeed) / revs, 0.0f, 1.0f);
    }
    if (mShiftTime == 0.0f)
    {
        // No travel time: the clutch is at once where it is asked to be.
        mClutch = target;
    }
    else if (target > mClutch)
    {
        mClutch += dt / mShiftTime;
    }
    else if (target < mClutch)
    {
        mClutch -= dt / mShiftTime;
    }
    mClutch = std::clamp(mClutch, 0.0f, 1.0f);
}

void cGearbox::CheckGoodShift(float revs)
{
    const float u = Gear(mGear).mUpShiftRevsMin;
    if (revs >= u - mGoodShiftBelow && revs <= u + mGoodShiftAbove && mTargetGear > mGear)
        mGoodShift = 1;
}

float cGearbox::GetRevsFraction(float forwardSpeed) const
{
    if (mGear == 0)
        return 0.0f;
    const float upShift = BlendedUpShiftRevs(mGear);
    return upShift != 0.0f ? RevsInGear(mGear, forwardSpeed) / upShift : 0.0f;
}

sGearboxState cGearbox::GetShiftState() const
{
    return {mGear, mTargetGear, mClutch, mShiftTimer, mTimeSinceShift, static_cast<int32_t>(mMode), mShifting};
}

void cGearbox::SetShiftState(const sGearboxState& s)
{
    mGear = s.mGear;
    mTargetGear = s.mTargetGear;
    mClutch = s.mClutch;
    mShiftTimer = s.mShiftTimer;
    mTimeSinceShift = s.mTimeSinceShift;
    mMode = s.mMode >= 0 && s.mMode <= 2 ? static_cast<eGearboxMode>(s.mMode) : eGearboxMode::Driving;
    mShifting = s.mShifting;
}
