#include "physics/vehicle/generic_car.h"

#include "physics/narrow_phase.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "physics/vehicle/option_text.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kMph = 2.2374146f;
constexpr float kMetresPerMph = 0.44694445f;
constexpr float kOpposedNormals = -0.087155744f;
constexpr float kSteepContact = 0.70710677f;
constexpr float kRpmPerRadian = 9.549296f;
constexpr float kRadiansPerRpm = 0.10471976f;

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

float Mph(float x)
{
    return std::fabs(x) * kMph;
}

/// 0 counts as positive.
bool SameSign(float a, float b)
{
    return (a >= 0.0f) == (b >= 0.0f);
}

void SetCurve(Tallix::cBinCurve1D& curve, int32_t bins, const float* samples, float range)
{
    curve.SetValues(bins, samples);
    curve.SetRange(range, 1.0f);
}

} // namespace

sCarOptions::sCarOptions()
{
    mBody.mMass = 1.0f;
    mBody.mFriction = 1.0f;
    mBody.mHardness = 0.2f;
    mBody.mResistance = Vector3(0, 0, 0);
    mBody.mAngResistance = Vector3(0.1f, 0.0f, 0.1f);
    mEngine.SetDefaults();
    mEngine.mMinRevs = 2000.0f;
    mEngine.mMaxRevs = 13500.0f;
    mEngine.mRevRate = 50.0f;
    mEngine.mFriction = 3.0f;
    mEngine.mSampleCount = 15;
    const float torque[15] = {0, 0.5f, 0.55f, 0.65f, 0.75f, 0.85f, 0.9f, 0.95f, 1, 1, 1, 1, 1, 1, 1};
    std::copy(std::begin(torque), std::end(torque), mEngine.mSamples);
    sGearboxSetup& g = mGearbox;
    g.mGearCount = 7;
    const float ratios[7] = {-3.0f, 4.0f, 2.7f, 1.8f, 1.3f, 1.15f, 1.0f};
    for (int i = 0; i < 7; ++i)
    {
        g.mGears[i].mRatio = ratios[i];
        g.mGears[i].mDownShiftRevs = i == 0 ? 0.0f : 4000.0f;
        g.mGears[i].mUpShiftRevsMin = i == 0 ? 0.0f : 11000.0f;
        // Gears 5 and 6 have no blend-1 value of their own: they take their blend-0 revs.
        g.mGears[i].mUpShiftRevs = i < 5 ? 10000.0f : g.mGears[i].mUpShiftRevsMin;
    }
    g.mClutchSampleCount = 2;
    g.mClutchSamples[0] = 0.1f;
    g.mClutchSamples[1] = 1.0f;
    g.mFinalRatio = 23.0f;
    g.mShiftTime = 0.5f;
    g.mMinTimeInGear = 0.1f;
    mBrake.mForceMax = 20.0f;
    mBrake.mMinSpeed = 0.0f;
    mBrake.mMaxSpeed = 50.0f;
    mBrake.mSampleCount = 5;
    std::fill(mBrake.mSamples, mBrake.mSamples + 5, 1.0f);
    const float mounts[6][3] = {{-0.79f, -0.3f, 1.54f}, {0.79f, -0.3f, 1.54f},   {-0.79f, -0.3f, -0.96f},
                                {0.79f, -0.3f, -0.96f}, {-0.79f, -0.3f, -1.96f}, {0.79f, -0.3f, -1.96f}};
    for (int i = 0; i < kMaxWheels; ++i)
    {
        sWheelSetup& w = mWheels[i];
        w.mMount = Vector3(mounts[i][0], mounts[i][1], mounts[i][2]);
        w.mRadius = 0.35f;
        w.mMinPos = -1.5f;
        w.mMaxPos = 1.5f;
        w.mMaxVel = 8.0f;
        w.mStiffness = 150.0f;
        w.mDamping = 6.0f;
    }
    const float w = mWidth, l = mLength;
    int n = 0;
    for (int k = 0; k < 5; ++k)
        for (float x : {-w / 2, 0.0f, w / 2})
            mCollSpheres[n++] = Vector4(x, 0.3f, (static_cast<float>(k) - 4.0f) * l / 2.0f, 0.2f);
    for (int k = 0; k < 3; ++k)
        for (float x : {-w / 3, 0.0f, w / 3})
            mCollSpheres[n++] = Vector4(x, 0.5f, (static_cast<float>(k) / 4.0f - 0.5f) * l, 0.2f);
    const Vector4 planes[6] = {{-1, 0, 0, -w / 2}, {1, 0, 0, -w / 2}, {0, 0, -1, -l / 2},
                               {0, 0, 1, -l / 2},  {0, -1, 0, -1},    {0, 1, 0, -1}};
    std::copy(std::begin(planes), std::end(planes), mCollPlanes);
}

int sCarOptions::Parse(char* text, int)
{
    struct sFloat
    {
        const char* keyword;
        float sCarOptions::*field;
    };
    static const sFloat kFloats[] = {
        {"WIDTH", &sCarOptions::mWidth},
        {"HEIGHT", &sCarOptions::mHeight},
        {"LENGTH", &sCarOptions::mLength},
        {"MAXSTEERANGLE", &sCarOptions::mMaxSteerAngle},
        {"WHEELBASE", &sCarOptions::mWheelbase},
        {"STEERDRAGSCALE", &sCarOptions::mSteerDragScale},
        {"WHEELSPINDIFF", &sCarOptions::mWheelSpinDiff},
        {"CORNERINGFORCEVELMAX", &sCarOptions::mCorneringForceVelMax},
        {"SIDEFORCEVELMAX", &sCarOptions::mSideForceVelMax},
        {"ANGDAMPINGVELMAX", &sCarOptions::mAngDampingVelMax},
        {"ANGDAMPINGREVERSE", &sCarOptions::mAngDampingReverse},
        {"ANGDAMPINGREVERSESTEERSCALE", &sCarOptions::mAngDampingReverseSteerScale},
        {"SLIDESCALEVELMAX", &sCarOptions::mSlideScaleVelMax},
        {"FORCEPOINT", &sCarOptions::mForcePoint},
        {"AIRALIGNSCALE", &sCarOptions::mAirAlignScale},
        {"AIRALIGNTORQUEMAX", &sCarOptions::mAirAlignTorqueMax},
        {"AIRGRAVITYSCALE", &sCarOptions::mAirGravityScale},
        {"INAIRGRAVSCALE", &sCarOptions::mAirGravityScale},
        {"AIRRESISTANCE", &sCarOptions::mAirResistance},
        {"STEERRATEVELMAX", &sCarOptions::mSteerRateVelMax},
        {"ACCRATE", &sCarOptions::mAccRate},
        {"ACCRETURNRATE", &sCarOptions::mAccReturnRate},
        {"SLIDERATE", &sCarOptions::mSlideRate},
        {"SLIDERETURNRATE", &sCarOptions::mSlideReturnRate},
        {"BRAKERATE", &sCarOptions::mBrakeRate},
        {"BRAKERETURNRATE", &sCarOptions::mBrakeReturnRate},
        {"MAXBUMPVEL", &sCarOptions::mMaxBumpVel},
        {"WHEELSPINREVSCALE", &sCarOptions::mWheelSpinRevScale},
        {"OPTIMUMREVSCALE", &sCarOptions::mOptimumRevScale},
    };
    struct sPair
    {
        const char* keyword;
        sGripPair sCarOptions::*field;
    };
    static const sPair kPairs[] = {
        {"CORNERINGFORCEMAX", &sCarOptions::mCorneringForceMax},
        {"SIDEFORCEMAX", &sCarOptions::mSideForceMax},
        {"ANGDAMPINGMAX", &sCarOptions::mAngDampingMax},
        {"TORQUESLIDESCALE", &sCarOptions::mTorqueSlideScale},
        {"SIDEFORCESLIDESCALE", &sCarOptions::mSideForceSlideScale},
        {"DRIVEFORCESLIDESCALE", &sCarOptions::mDriveForceSlideScale},
        {"DRIVEFORCESPINSCALE", &sCarOptions::mDriveForceSpinScale},
        {"BRAKEFORCESLIDESCALE", &sCarOptions::mBrakeForceSlideScale},
        {"SLIDEHANDBRAKERATE", &sCarOptions::mSlideHandbrakeRate},
        {"SLIDEHANDBRAKERETURNRATE", &sCarOptions::mSlideHandbrakeReturnRate},
        {"SLIDEBRAKERATE", &sCarOptions::mSlideBrakeRate},
        {"SLIDEBRAKERETURNRATE", &sCarOptions::mSlideBrakeReturnRate},
        {"SLIDESTEERRATE", &sCarOptions::mSlideSteerRate},
        {"SLIDESTEERRETURNRATE", &sCarOptions::mSlideSteerReturnRate},
        {"SLIDESCALEACCMODIFIER", &sCarOptions::mSlideScaleAccModifier},
        {"STEERRATE", &sCarOptions::mSteerRate},
        {"STEERRETURNRATE", &sCarOptions::mSteerReturnRate},
    };
    struct sCurve
    {
        const char* count;
        const char* list;
        int32_t sCarOptions::*bins;
        float (sCarOptions::*samples)[kMaxCurveSamples];
    };
    static const sCurve kCurves[] = {
        {"NCORNERINGFORCEBINS", "CORNERINGFORCECURVE", &sCarOptions::mCorneringForceBins,
         &sCarOptions::mCorneringForceCurve},
        {"NSIDEFORCEBINS", "SIDEFORCECURVE", &sCarOptions::mSideForceBins, &sCarOptions::mSideForceCurve},
        {"NANGDAMPINGBINS", "ANGDAMPINGCURVE", &sCarOptions::mAngDampingBins, &sCarOptions::mAngDampingCurve},
        {"NSLIDESCALEBINS", "SLIDESCALECURVE", &sCarOptions::mSlideScaleBins, &sCarOptions::mSlideScaleCurve},
        {"NSTEERRATEBINS", "STEERRATECURVE", &sCarOptions::mSteerRateBins, &sCarOptions::mSteerRateCurve},
    };
    sOptionCursor c{text};
    int wheel = 0;
    while (const char* token = NextOptionToken(c))
    {
        if ((token[0] == 'N' || token[0] == 'n') && (token[1] == 'P' || token[1] == 'p'))
        {
            SkipOptionLine(c);
            continue;
        }
        bool found = false;
        for (const sFloat& f : kFloats)
            if (IsOptionKeyword(token, f.keyword))
            {
                ReadOptionFloat(c, this->*f.field);
                found = true;
                break;
            }
        for (const sPair& p : kPairs)
            if (!found && IsOptionKeyword(token, p.keyword))
            {
                float full = 0.0f, none = 0.0f;
                ReadOptionFloat(c, full);
                ReadOptionFloat(c, none);
                (this->*p.field).Set(full, none, 0.0f);
                found = true;
            }
        for (const sCurve& k : kCurves)
            if (!found && IsOptionKeyword(token, k.count))
            {
                ReadOptionInt(c, this->*k.bins);
                this->*k.bins = std::clamp(this->*k.bins, 0, kMaxCurveSamples);
                found = true;
            }
            else if (!found && IsOptionKeyword(token, k.list))
            {
                ReadOptionList(c, this->*k.samples, this->*k.bins, kMaxCurveSamples);
                found = true;
            }
        if (found)
            continue;
        sWheelSetup& ws = mWheels[wheel];
        if (IsOptionKeyword(token, "MASS"))
            ReadOptionFloat(c, mBody.mMass);
        else if (IsOptionKeyword(token, "FRICTION"))
            ReadOptionFloat(c, mBody.mFriction);
        else if (IsOptionKeyword(token, "HARDNESS"))
            ReadOptionFloat(c, mBody.mHardness);
        else if (IsOptionKeyword(token, "RESISTANCE"))
            ReadOptionVector(c, mBody.mResistance);
        else if (IsOptionKeyword(token, "ANGRESISTANCE"))
            ReadOptionVector(c, mBody.mAngResistance);
        else if (IsOptionKeyword(token, "AIRRESISTRIGHT"))
            ReadOptionFloat(c, mBody.mResistance.x);
        else if (IsOptionKeyword(token, "AIRRESISTUP"))
            ReadOptionFloat(c, mBody.mResistance.y);
        else if (IsOptionKeyword(token, "AIRRESISTLOOK"))
            ReadOptionFloat(c, mBody.mResistance.z);
        else if (IsOptionKeyword(token, "AIRRESISTPITCH"))
            ReadOptionFloat(c, mBody.mAngResistance.x);
        else if (IsOptionKeyword(token, "AIRRESISTYAW"))
            ReadOptionFloat(c, mBody.mAngResistance.y);
        else if (IsOptionKeyword(token, "AIRRESISTROLL"))
            ReadOptionFloat(c, mBody.mAngResistance.z);
        else if (IsOptionKeyword(token, "AIRALIGNOFFSET"))
            ReadOptionVector(c, mAirAlignOffset);
        else if (IsOptionKeyword(token, "ENGINETORQUEMAX"))
            ReadOptionFloat(c, mEngine.mTorqueMax);
        else if (IsOptionKeyword(token, "ENGINEMINREVS"))
            ReadOptionFloat(c, mEngine.mMinRevs);
        else if (IsOptionKeyword(token, "ENGINEMAXREVS"))
            ReadOptionFloat(c, mEngine.mMaxRevs);
        else if (IsOptionKeyword(token, "ENGINEREVRATE"))
            ReadOptionFloat(c, mEngine.mRevRate);
        else if (IsOptionKeyword(token, "ENGINEFRICTION"))
            ReadOptionFloat(c, mEngine.mFriction);
        else if (IsOptionKeyword(token, "NENGINEBINS"))
        {
            ReadOptionInt(c, mEngine.mSampleCount);
            mEngine.mSampleCount = std::clamp(mEngine.mSampleCount, 0, sEngineSetup::kMaxSamples);
        }
        else if (IsOptionKeyword(token, "ENGINETORQUECURVE"))
            ReadOptionList(c, mEngine.mSamples, mEngine.mSampleCount, sEngineSetup::kMaxSamples);
        else if (IsOptionKeyword(token, "NGEARS"))
        {
            ReadOptionInt(c, mGearbox.mGearCount);
            mGearbox.mGearCount = std::clamp(mGearbox.mGearCount, 0, sGearboxSetup::kMaxGears);
        }
        else if (IsOptionKeyword(token, "GEARRATIOS"))
            for (int g = 0; g < mGearbox.mGearCount; ++g)
            {
                ReadOptionFloat(c, mGearbox.mGears[g].mRatio);
                ReadOptionFloat(c, mGearbox.mGears[g].mUpShiftRevsMin);
                ReadOptionFloat(c, mGearbox.mGears[g].mDownShiftRevs);
            }
        else if (IsOptionKeyword(token, "GEARCHANGETIME"))
            ReadOptionFloat(c, mGearbox.mShiftTime);
        else if (IsOptionKeyword(token, "GEARMULTIPLIER"))
            ReadOptionFloat(c, mGearbox.mFinalRatio);
        else if (IsOptionKeyword(token, "GEARWAITTIME"))
            ReadOptionFloat(c, mGearbox.mMinTimeInGear);
        else if (IsOptionKeyword(token, "CLUTCHBITECURVE"))
            ReadOptionList(c, mGearbox.mClutchSamples, mGearbox.mClutchSampleCount, sGearboxSetup::kMaxClutchSamples);
        else if (IsOptionKeyword(token, "BRAKEFORCEMAX"))
            ReadOptionFloat(c, mBrake.mForceMax);
        else if (IsOptionKeyword(token, "BRAKEVELMAX"))
            ReadOptionFloat(c, mBrake.mMaxSpeed);
        else if (IsOptionKeyword(token, "NBRAKEBINS"))
        {
            ReadOptionInt(c, mBrake.mSampleCount);
            mBrake.mSampleCount = std::clamp(mBrake.mSampleCount, 0, sBrakeSetup::kMaxSamples);
        }
        else if (IsOptionKeyword(token, "BRAKECURVE"))
            ReadOptionList(c, mBrake.mSamples, mBrake.mSampleCount, sBrakeSetup::kMaxSamples);
        else if (IsOptionKeyword(token, "NWHEELS"))
        {
            ReadOptionInt(c, mWheelCount);
            mWheelCount = std::clamp(mWheelCount, 0, kMaxWheels);
        }
        else if (IsOptionKeyword(token, "WHEEL"))
        {
            int32_t n = 0;
            ReadOptionInt(c, n);
            wheel = std::clamp(n, 0, kMaxWheels - 1);
        }
        else if (IsOptionKeyword(token, "WHEELOFFSET"))
            ReadOptionVector(c, ws.mMount);
        else if (IsOptionKeyword(token, "WHEELAXIS"))
            ReadOptionVector(c, ws.mAxis);
        else if (IsOptionKeyword(token, "WHEELMASS"))
            ReadOptionFloat(c, ws.mMass);
        else if (IsOptionKeyword(token, "WHEELRADIUS"))
            ReadOptionFloat(c, ws.mRadius);
        else if (IsOptionKeyword(token, "WHEELWIDTH"))
            ReadOptionFloat(c, ws.mWidth);
        else if (IsOptionKeyword(token, "WHEELMINPOS"))
            ReadOptionFloat(c, ws.mMinPos);
        else if (IsOptionKeyword(token, "WHEELMAXPOS"))
            ReadOptionFloat(c, ws.mMaxPos);
        else if (IsOptionKeyword(token, "WHEELMAXVEL"))
            ReadOptionFloat(c, ws.mMaxVel);
        else if (IsOptionKeyword(token, "WHEELSTIFFNESS"))
            ReadOptionFloat(c, ws.mStiffness);
        else if (IsOptionKeyword(token, "WHEELDAMPING"))
            ReadOptionFloat(c, ws.mDamping);
        else if (IsOptionKeyword(token, "NCOLLSPHERES"))
        {
            ReadOptionInt(c, mCollSphereCount);
            mCollSphereCount = std::clamp(mCollSphereCount, 0, kMaxCollShapes);
        }
        else if (IsOptionKeyword(token, "COLLSPHERE"))
            for (int s = 0; s < mCollSphereCount; ++s)
                ReadOptionVector4(c, mCollSpheres[s]);
        else if (IsOptionKeyword(token, "NCOLLPLANES"))
        {
            ReadOptionInt(c, mCollPlaneCount);
            mCollPlaneCount = std::clamp(mCollPlaneCount, 0, kMaxCollShapes);
        }
        else if (IsOptionKeyword(token, "COLLPLANE"))
            for (int s = 0; s < mCollPlaneCount; ++s)
                ReadOptionVector4(c, mCollPlanes[s]);
    }
    return 0;
}

cCar::cCar()
{
    mGearbox.mOwner = this;
    mEngine.SetOwner(this);
    Setup(sCarOptions());
}

void cCar::SetWheelCount(int n)
{
    n = std::clamp(n, 0, sCarOptions::kMaxWheels);
    if (n != mWheelCount || !mWheels)
    {
        mWheels = std::make_unique<cCarWheel[]>(static_cast<size_t>(n));
        mWheelCount = n;
    }
    for (int i = 0; i < mWheelCount; ++i)
    {
        mWheels[static_cast<size_t>(i)].mVehicle = this;
        mWheels[static_cast<size_t>(i)].mCar = this;
    }
}

void cCar::Setup(const sCarOptions& o)
{
    sBodySetup body = o.mBody;
    body.mDeactivateTime = 2.0f;
    body.mInertia = BoxInertia(o.mBody.mMass, o.mWidth, o.mHeight, o.mLength);
    cBody::Setup(body);
    mAirGravityScale = o.mAirGravityScale;
    mAirAlignScale = o.mAirAlignScale;
    mAirAlignTorqueMax = o.mAirAlignTorqueMax;
    mAirAlignOffset = o.mAirAlignOffset;
    mAirResistance = o.mAirResistance;
    mEngine.Setup(o.mEngine);
    mGearbox.Setup(o.mGearbox, o.mEngine.mMaxRevs); // a negative ratio of gear 0 is the reverse gear
    mBrakeUnit.Setup(o.mBrake);
    mWheelbase = o.mWheelbase;
    mMaxSteerAngle = o.mMaxSteerAngle;
    mSteerDragScale = o.mSteerDragScale;
    mWheelSpinDiff = o.mWheelSpinDiff;
    SetCurve(mCorneringForceCurve, o.mCorneringForceBins, o.mCorneringForceCurve, o.mCorneringForceVelMax);
    SetCurve(mSideForceCurve, o.mSideForceBins, o.mSideForceCurve, o.mSideForceVelMax);
    SetCurve(mAngDampingCurve, o.mAngDampingBins, o.mAngDampingCurve, o.mAngDampingVelMax);
    SetCurve(mSlideScaleCurve, o.mSlideScaleBins, o.mSlideScaleCurve, o.mSlideScaleVelMax);
    SetCurve(mSteerRateCurve, o.mSteerRateBins, o.mSteerRateCurve, o.mSteerRateVelMax);
    auto pair = [](sGripPair& to, const sGripPair& from) { to.Set(from.mFullGrip, from.mNoGrip, 0.0f); };
    pair(mCorneringForceMax, o.mCorneringForceMax);
    pair(mSideForceMax, o.mSideForceMax);
    pair(mAngDampingMax, o.mAngDampingMax);
    pair(mTorqueSlideScale, o.mTorqueSlideScale);
    pair(mSideForceSlideScale, o.mSideForceSlideScale);
    pair(mDriveForceSlideScale, o.mDriveForceSlideScale);
    pair(mDriveForceSpinScale, o.mDriveForceSpinScale);
    pair(mBrakeForceSlideScale, o.mBrakeForceSlideScale);
    pair(mSlideScaleAccModifier, o.mSlideScaleAccModifier);
    pair(mSlideHandbrakeRate, o.mSlideHandbrakeRate);
    pair(mSlideHandbrakeReturnRate, o.mSlideHandbrakeReturnRate);
    pair(mSlideBrakeRate, o.mSlideBrakeRate);
    pair(mSlideBrakeReturnRate, o.mSlideBrakeReturnRate);
    pair(mSlideSteerRate, o.mSlideSteerRate);
    pair(mSlideSteerReturnRate, o.mSlideSteerReturnRate);
    pair(mSteerRate, o.mSteerRate);
    pair(mSteerReturnRate, o.mSteerReturnRate);
    mAngDampingReverse = o.mAngDampingReverse;
    mAngDampingReverseSteerScale = o.mAngDampingReverseSteerScale;
    mForcePoint = o.mForcePoint;
    mAccRate = o.mAccRate;
    mAccReturnRate = o.mAccReturnRate;
    mBrakeRate = o.mBrakeRate;
    mBrakeReturnRate = o.mBrakeReturnRate;
    mSlideRate = o.mSlideRate;
    mSlideReturnRate = o.mSlideReturnRate;
    mMaxBumpVel = o.mMaxBumpVel;
    mWheelSpinRevScale = o.mWheelSpinRevScale;
    mOptimumRevScale = o.mOptimumRevScale;
    SetWheelCount(o.mWheelCount);
    for (int i = 0; i < mWheelCount; ++i)
    {
        cCarWheel& w = Wheel(i);
        w.Setup(o.mWheels[i]);
        w.mDriven = i > 1 ? 1 : 0;
        w.mSteered = 0;
    }
}

void cCar::UpdateGripSettings()
{
    const float f = 1.0f - mGrip;
    for (sGripPair* p : {&mCorneringForceMax, &mSideForceMax, &mAngDampingMax, &mTorqueSlideScale,
                         &mSideForceSlideScale, &mDriveForceSlideScale, &mBrakeForceSlideScale, &mSlideScaleAccModifier,
                         &mSlideHandbrakeRate, &mSlideHandbrakeReturnRate, &mSlideBrakeRate, &mSlideBrakeReturnRate,
                         &mSlideSteerRate, &mSlideSteerReturnRate, &mSteerRate, &mSteerReturnRate})
        p->Update(f);
}

void cCar::ClearContacts()
{
    cBody::ClearContacts();
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ClearContacts();
    mWheelsOnGround = mFrontWheelsOnGround = 0;
}

void cCar::ClearState()
{
    mThrottleTarget = mSteerTarget = mBrakeTarget = mAuxInput = 0.0f;
    mThrottle = mSteer = mBrake = mAux = 0.0f;
}

void cCar::Reset(const Vector3& position, const Matrix33& rotation)
{
    cBody::Reset(position, rotation);
    mGearbox.Reset(1);
    mEngine.Reset();
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).Reset();
    ClearContacts();
    mGroundSide = rotation.Row(0);
    mGroundNormal = rotation.Row(1);
    mGroundForward = rotation.Row(2);
    mGroundVelocity = mGroundAngularVelocity = Vector3(0, 0, 0);
    mGroundSpeed = 0.0f;
    ClearState();
    mSlideAmount = mWheelSpin = mDistance = 0.0f;
    mGrip = mSurfaceDrag = 1.0f;
    mDriveForce = mBrakeForce = mLongDrag = mSteerDrag = mSideForce = mSideDrag = mCorneringForce = 0.0f;
}

void cCar::UpdateControlsWithBrake(float, bool fullBrake)
{
    if (fullBrake)
        mBrake = 1.0f;
    mSteer = std::clamp(mSteer, -1.0f, 1.0f);
    mThrottle = std::clamp(mThrottle, 0.0f, 1.0f);
    mAux = std::clamp(mAux, 0.0f, 1.0f);
    mBrake = std::clamp(mBrake, 0.0f, 1.0f);
}

void cCar::PruneContacts(float h)
{
    mGrip = 0.0f;
    mSurfaceDrag = 0.0f;
    float best = -2.0f;
    Vector3 n = mGroundNormal;
    for (int i = 0; i < mWheelCount; ++i)
    {
        cCarWheel& w = Wheel(i);
        w.Step(h);
        if (w.mOnGround == 0)
            continue;
        ++mWheelsOnGround;
        if (i < 2)
            ++mFrontWheelsOnGround;
        const float a = Vector3Dot(w.mGroundNormal, mRotation.Row(1));
        if (a > best)
        {
            best = a;
            n = w.mGroundNormal;
        }
        mGrip += w.mGroundFriction;
        mSurfaceDrag += w.mSurfaceFactor;
    }
    if (mWheelsOnGround > 0)
    {
        mGrip /= static_cast<float>(mWheelsOnGround);
        mSurfaceDrag /= static_cast<float>(mWheelsOnGround);
        mGroundNormal = n;
        const Vector3& forward = mRotation.Row(2);
        Vector3 f = forward - n * Vector3Dot(forward, n);
        if (Vector3Length(f) < 1e-6f)
        {
            const Vector3& up = mRotation.Row(1);
            f = up - n * Vector3Dot(up, n);
        }
        const float length = Vector3Length(f);
        if (length > 0.0f)
            mGroundForward = f * (1.0f / length);
        mGroundSide = Cross(n, mGroundForward);
        mGroundVelocity = Vector3(Vector3Dot(mVelocity, mGroundSide), Vector3Dot(mVelocity, n),
                                  Vector3Dot(mVelocity, mGroundForward));
        mGroundAngularVelocity = Vector3(Vector3Dot(mAngularVelocity, mGroundSide), Vector3Dot(mAngularVelocity, n),
                                         Vector3Dot(mAngularVelocity, mGroundForward));
        mGroundSpeed = Vector3Length(mGroundVelocity);
    }
    cBody::PruneContacts(h);
}

void cCar::ApplyGravity(float h)
{
    if (IsAsleep())
        return;
    if (mWheelsOnGround > 0)
    {
        mForce += PhysicsGravity() * mMass;
        UpdateGripSettings();
        ComputeForces(h);
    }
    else
    {
        mForce += PhysicsGravity() * (mMass * mAirGravityScale);
        ComputeAirForces();
    }
    // The car hands its forces to the integration as impulses.
    mImpulse += mForce * h;
    mAngularImpulse += mTorque * h;
    mForce = mTorque = Vector3(0, 0, 0);
    ApplyImpulses();
}

void cCar::ComputeForces(float)
{
    const float v = mGroundVelocity.z, vs = mGroundVelocity.x, V = mGroundSpeed;
    const float T = mThrottle, B = mBrake, St = mSteer;
    const float R = mEngine.mRevs, Rmax = mEngine.MaxRevs();
    const float r = mGearbox.GetGearRatio(mGearbox.mGear), F = mGearbox.mFinalRatio, c = mGearbox.mClutch;

    const float h = std::sqrt(v * v + vs * vs);
    const float ds = h > 1e-6f ? vs / h : 0.0f, df = h > 1e-6f ? v / h : 0.0f;
    mSlideAmount = std::fabs(ds);
    const float S = mSlideAmount;

    const float x = R - std::fabs(mGearbox.RevsInGear(mGearbox.mGear, V));
    if ((x > mWheelSpinRevScale * Rmax || mWheelSpin > 0.0f) && Rmax != 0.0f)
        mWheelSpin = std::clamp(x / Rmax * T * 2.0f - mWheelSpinDiff, 0.0f, 1.0f);
    const float W = mWheelSpin, M = std::max(W, S);

    float D = 0.0f;
    const float revFraction = Rmax != 0.0f ? R / Rmax : 0.0f;
    if (W < 0.5f)
        D = mEngine.mTorqueCurve.Evaluate(R) * (1.0f - revFraction * revFraction * revFraction) * T;
    else
        D = mEngine.GetMaxTorque() * T;
    D *= (1.0f - mDriveForceSpinScale.mCurrent * W) * r * (1.0f - mDriveForceSlideScale.mCurrent * S) * F * c;
    const float e = std::fabs(r) * (revFraction - T) * mEngine.mFriction;
    if (e > 0.0f)
        D += v > 0.0f ? -e : e;

    const float brakeCurve = mBrakeUnit.Force(Mph(v));
    float Fb = -brakeCurve * (1.0f - mBrakeForceSlideScale.mCurrent * S) * B;
    if (v < 0.0f)
        Fb = -Fb;

    float Cr = 0.0f;
    if (std::fabs(St) > 0.05f)
    {
        const float a = mMaxSteerAngle * 0.017453292f * St;
        const float q = ds * std::cos(a) + df * std::sin(a) - ds;
        Cr = mCorneringForceCurve.Evaluate(Mph(V)) * mCorneringForceMax.mCurrent * q;
    }
    float Ds = std::fabs(Cr) * mSteerDragScale;
    if (v > 0.0f)
        Ds = -Ds;

    float Sd = mSideForceCurve.Evaluate(Mph(vs)) * (1.0f - M * mSideForceSlideScale.mCurrent) * mSideForceMax.mCurrent;
    if (std::fabs(vs) < kMetresPerMph)
        Sd *= Mph(vs); // fades to nothing below 1 mph sideways
    if (vs > 0.0f)
        Sd = -Sd;

    const float Y = -mAngDampingCurve.Evaluate(h * kMph) * (1.0f - M * mTorqueSlideScale.mCurrent) *
                    mGroundAngularVelocity.y * mAngDampingMax.mCurrent;
    const float L = -0.000625f * std::fabs(v) * v * (mAirResistance + mSurfaceDrag);
    const float Sg = -0.000625f * std::fabs(vs) * vs * mSurfaceDrag;

    float load = 0.0f;
    for (int i = 0; i < mWheelCount; ++i)
    {
        const cCarWheel& w = mWheels[static_cast<size_t>(i)];
        if (w.mOnGround != 0 && w.mSuspension > 0.0f)
            load += w.mStiffness * w.mSuspension;
    }
    const float gravity = std::fabs(PhysicsGravity().y);
    const float G = gravity > 0.0f ? std::clamp(load / gravity, 0.0f, 1.0f) : 0.0f;
    D *= G;
    Fb *= G;
    Sd *= G;

    const Vector3 point = mGroundNormal * mForcePoint;
    AddForceAtPoint(mGroundForward * ((L + Fb) * 0.5f + Ds) + mGroundSide * (Sg * 0.5f),
                    mGroundForward * mWheelbase + point);
    AddForceAtPoint(mGroundForward * ((L + Fb) * 0.5f + D) + mGroundSide * (Sg * 0.5f),
                    mGroundForward * -mWheelbase + point);
    AddForceAtPoint(mGroundSide * Sd, point);
    mTorque += mGroundNormal * (Cr * mWheelbase + Y);

    mDriveForce = D;
    mBrakeForce = Fb;
    mLongDrag = L;
    mSteerDrag = Ds;
    mSideForce = Sd;
    mSideDrag = Sg;
    mCorneringForce = Cr;
    mFullBrakeForce = -(1.0f - std::fabs(St) * S * mBrakeForceSlideScale.mCurrent) * brakeCurve * G;
}

void cCar::ComputeAirForces()
{
    if (mAirAlignScale == 0.0f)
        return;
    const Vector3 p = Vector3(mAirAlignOffset).RotateByMatrix33(mRotation);
    const Vector3 u = mVelocity - Cross(mAngularVelocity, p);
    Vector3 tau = Cross(p, u) * mAirAlignScale;
    const float length = Vector3Length(tau);
    if (length > mAirAlignTorqueMax && length > 0.0f)
        tau = tau * (mAirAlignTorqueMax / length);
    mTorque += tau;
}

void cCar::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ResolveContacts(h);
    if (mContactHead != nullptr)
        cBody::ResolveContacts(h);
}

void cCar::Integrate(float h)
{
    if (IsAsleep())
        return;
    cBody::Integrate(h);
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ProbeContact(h);
    const float v = mGroundVelocity.z, vs = mGroundVelocity.x;
    const float Rmax = mEngine.MaxRevs(), T = mThrottle;
    const float k = mGearbox.GetGearRatio(mGearbox.mTargetGear) * mGearbox.mFinalRatio;
    float E = k * v + k * std::fabs(vs) * 0.3f;
    E += mWheelSpin * (Rmax * kRadiansPerRpm - E);
    const float free = T * Rmax * kRadiansPerRpm;
    float d = free;
    if (mWheelsOnGround > 0 && mGearbox.mMode != eGearboxMode::ClutchOpen)
    {
        d = E;
        if (mGearbox.mTargetGear == 1)
        {
            const float s = std::sqrt(std::max(0.0f, 1.0f - mGearbox.mClutch));
            d = (1.0f - s) * E + s * free;
        }
    }
    mEngine.SetTargetRevs(std::max(d * kRpmPerRadian, mEngine.mMinRevs));
    mEngine.Update(h);
    mGearbox.Update(mEngine.mRevs, v, h);
    const float along = mVelocity.x * mGroundForward.x + mVelocity.z * mGroundForward.z;
    mDistance += h * std::min(along, mMaxBumpVel * kMetresPerMph);
}

float cCar::GetSkidAmount() const
{
    return std::clamp(std::max({mWheelSpin, std::fabs(mGroundVelocity.x) * kMph, mSlideAmount}), 0.0f, 1.0f);
}

float cCar::GetSteerAngle() const
{
    return mCorneringForceCurve.Evaluate(mGroundSpeed) * mSteer * mMaxSteerAngle;
}

void cCarWheel::Reset()
{
    cWheel::Reset();
    mAirTime = 9e30f;
    mSuspensionForce = mPush = 0.0f;
}

void cCarWheel::ProbeContact(float dt)
{
    if (mActive == 0)
        return;
    UpdateWorldMount();
    const cCar& car = *mCar;
    if (mOnGround == 0)
    {
        float d = mSuspensionSpeed * mDamping;
        if ((mSuspensionSpeed < 0.0f && mSuspensionSpeed * mMass > d * dt) ||
            (mSuspensionSpeed > 0.0f && mSuspensionSpeed * mMass < d * dt))
        {
            mSuspensionSpeed = 0.0f;
            d = 0.0f;
        }
        mSuspensionForce -= mStiffness * mSuspension + d;
    }
    if (mMass != 0.0f)
        mSuspensionSpeed = std::clamp(mSuspensionSpeed + mSuspensionForce / mMass * dt, -mMaxVel, mMaxVel);
    mSuspension = std::clamp(mSuspension + dt * mSuspensionSpeed + mPush, mMinPos, mMaxPos);

    const float r = car.mGearbox.GetGearRatio(car.mGearbox.mGear);
    const float v = car.mGroundVelocity.z;
    const float rolling = mRadius != 0.0f ? v / mRadius : 0.0f;
    if (mDriven != 0 && r != 0.0f && car.mGearbox.mMode != eGearboxMode::ClutchOpen)
    {
        mSpin = car.mWheelSpin > 0.0f && mRadius != 0.0f
                    ? car.mWheelSpin * car.mEngine.mRevs / (r * mRadius) * kRadiansPerRpm * car.mGearbox.mClutch
                    : rolling;
    }
    else
    {
        mSpin = mOnGround != 0 ? rolling : (1.0f - car.mBrake) * mSpin * 0.999f;
    }
    mAngle = std::fmod(mAngle + dt * mSpin, 6.2831855f);
    if (mAngle < 0.0f)
        mAngle += 6.2831855f;
    mPrevCentre = mCentre + mBodyPushOut;
    mCentre = car.mPosition + mMountWorld + mAxisWorld * mSuspension;
}

void cCarWheel::Step(float dt)
{
    if (mActive == 0)
        return;
    cCar& car = *mCar;
    mAirTime += dt;
    mPrevSurface = mSurface;
    mSuspensionForce = 0.0f;
    mPush = 0.0f;
    for (cWheelCollInfo* c = mFirstContact; c != nullptr;)
    {
        cWheelCollInfo* next = c->mNewer;
        bool removed = false;
        for (cWheelCollInfo* d = c->mOlder; d != nullptr;)
        {
            cWheelCollInfo* older = d->mOlder;
            const Vector3 gap = c->mContact.mPoint - d->mContact.mPoint;
            if (Vector3Dot(c->mContact.mNormal, d->mContact.mNormal) < kOpposedNormals)
            {
                if (c->mContact.mPrevDepth > d->mContact.mPrevDepth)
                {
                    RemoveContact(c);
                    removed = true;
                    break;
                }
                RemoveContact(d);
            }
            else if (Vector3Dot(gap, gap) < 0.0001f)
            {
                RemoveContact(d); // two contacts at one point count as one
            }
            d = older;
        }
        c = removed ? next : c->mNewer;
    }
    cWheelCollInfo* chosen = nullptr;
    const Vector3 mountVelocity = car.mVelocity + Vector3(car.mAngularVelocity).Cross(mMountWorld);
    for (cWheelCollInfo* wc = mFirstContact; wc != nullptr; wc = wc->mNewer)
    {
        cBodyCollInfo& c = wc->mContact;
        const float a = Vector3Dot(c.mNormal, mAxisWorld);
        if (c.mDepth > mGroundDepth)
        {
            chosen = wc;
            mGroundAlignment = a;
            mGroundDepth = c.mDepth;
        }
        mOnGround = 1;
        if (std::fabs(a) < kSteepContact && Vector3Dot(mountVelocity, c.mNormal) < 0.0f)
        {
            // Well off the suspension axis: the body answers it as a contact of its own.
            c.mRestitution = 0.0f;
            c.mFriction = 0.1f;
            car.AddContact(&c);
        }
        else
        {
            car.AddPushOut(c.mNormal * ((1.0f - std::fabs(a)) * c.mDepth), c.mPoint);
        }
    }
    if (chosen == nullptr)
    {
        mOnGround = 0;
        return;
    }
    const cBodyCollInfo& g = chosen->mContact;
    mAirTime = 0.0f;
    mGroundNormal = g.mNormal;
    mGroundPlane = g.mPlaneValue;
    mGroundPoint = car.mPosition + g.mPoint + g.mNormal * g.mDepth;
    mGroundFriction = g.mFriction;
    mSurface = g.mSurface;
    mSurfaceAttribute = g.mSurfaceAttribute;
    mGroundDepth = g.mDepth;
    mSurfaceFactor = mSurface != 0 ? SurfaceRecord(mSurface).mDrag * PhysicsDragScale() : 1.0f;
    if (mSurfaceAttribute != 0)
    {
        mGroundDepth -= BumpHeight(mSurfaceAttribute, car.mDistance + mMount.x + mMount.z);
        if (mGroundDepth < -0.03f)
            mOnGround = 0;
    }
    if (mGroundDepth > 0.0f)
        mPush = mGroundAlignment * mGroundDepth;
    mSuspensionSpeed = std::clamp(-mGroundAlignment * Vector3Dot(mountVelocity, mGroundNormal), -mMaxVel, mMaxVel);
    if (!SameSign(mSuspension + mPush, mGroundAlignment))
        mOnGround = 0;
}

void cCarWheel::ResolveContacts(float)
{
    if (mActive == 0 || mOnGround == 0)
        return;
    cCar& car = *mCar;
    mSuspension += mPush;
    mPush = 0.0f;
    if (mSuspension > mMaxPos)
    {
        car.AddPushOut(mGroundNormal * (mSuspension - mMaxPos), mMountWorld);
        mSuspension = mMaxPos;
    }
    else if (mSuspension < mMinPos)
    {
        car.AddPushOut(mGroundNormal * (mMinPos - mSuspension), mMountWorld);
        mSuspension = mMinPos;
    }
    const float f = mDamping * mSuspensionSpeed + mStiffness * mSuspension;
    mSuspensionForce = -f;
    // The suspension only pushes the car away from the ground.
    if (SameSign(f, mGroundAlignment))
        car.AddForceAtPoint(mGroundNormal * std::fabs(f), mMountWorld);
}

int CollideGenericCarTrackTree(cCar& car, const cCollSkinKDTree& tree)
{
    Box3 box;
    for (int i = 0; i < car.mWheelCount; ++i)
    {
        const cCarWheel& w = car.Wheel(i);
        for (const Vector3& c : {w.mPrevCentre, w.mCentre})
        {
            box.mMin = Vector3(std::min(box.mMin.x, c.x - w.mRadius), std::min(box.mMin.y, c.y - w.mRadius),
                               std::min(box.mMin.z, c.z - w.mRadius));
            box.mMax = Vector3(std::max(box.mMax.x, c.x + w.mRadius), std::max(box.mMax.y, c.y + w.mRadius),
                               std::max(box.mMax.z, c.z + w.mRadius));
        }
    }
    int made = 0;
    for (const sTreeNode* leaf : tree.LeavesInBox(box))
    {
        for (int32_t t = 0; t < leaf->mTriangleCount; ++t)
        {
            const sCollTriangle& triangle = tree.Triangle(leaf->mFirstTriangle + t);
            const int32_t surface = KnownSurface(triangle.Surface());
            for (int i = 0; i < car.mWheelCount; ++i)
            {
                cCarWheel& wheel = car.Wheel(i);
                const float minor = wheel.mWidth * 0.5f;
                sTriangleHit hit;
                Vector3 offset;
                if (!TorusTriangleTest(triangle, car.mRotation, wheel.mPrevCentre, wheel.mCentre, wheel.mRadius - minor,
                                       minor, hit, offset))
                    continue;
                cWheelCollInfo* c = AllocWheelCollInfo(&car, i, &wheel, nullptr);
                if (c == nullptr)
                    continue;
                c->mContact.mPoint = offset + wheel.mCentre - car.mPosition;
                c->mContact.mDepth = hit.mDepth;
                c->mContact.mPrevDepth = hit.mPrevDepth;
                c->mContact.mNormal = hit.mPlane.mNormal;
                c->mContact.mPlaneValue = hit.mPlane.mD;
                c->mContact.mSurface = surface;
                c->mContact.mSurfaceAttribute = KnownSurfaceAttribute(triangle.SurfaceAttribute());
                c->mContact.mFriction = PhysicsFrictionScale() * SurfaceRecord(surface).mFriction;
                c->mContact.mKind = 1;
                c->Commit();
                ++made;
            }
        }
    }
    return made;
}
