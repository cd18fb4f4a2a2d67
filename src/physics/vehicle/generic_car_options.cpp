#include "physics/vehicle/generic_car.h"

#include "physics/vehicle/option_text.h"

#include <algorithm>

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
    static const sFloatKeyword<sCarOptions> kFloats[] = {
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
    int wheel = 0;
    ForEachOptionToken(text, [&](const char* token, sOptionCursor& c) {
        bool found = ReadFloatKeyword(token, c, *this, kFloats) || ReadBodyOption(token, c, mBody);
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
            found =
                found || ReadCurveOption(token, c, k.count, k.list, this->*k.bins, this->*k.samples, kMaxCurveSamples);
        if (found)
            return;
        sWheelSetup& ws = mWheels[wheel];
        if (IsOptionKeyword(token, "RESISTANCE"))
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
        else if (ReadEngineOption(token, c, mEngine) || ReadGearboxOption(token, c, mGearbox) ||
                 ReadBrakeOption(token, c, mBrake, "BRAKECURVE") || ReadWheelOption(token, c, ws, false))
        {
        }
        else if (IsOptionKeyword(token, "GEARWAITTIME"))
            ReadOptionFloat(c, mGearbox.mMinTimeInGear);
        else if (IsOptionKeyword(token, "CLUTCHBITECURVE"))
            ReadOptionList(c, mGearbox.mClutchSamples, mGearbox.mClutchSampleCount, sGearboxSetup::kMaxClutchSamples);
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
        else if (!ReadShapesOption(token, c, "NCOLLSPHERES", "COLLSPHERE", mCollSphereCount, mCollSpheres,
                                   kMaxCollShapes))
            ReadShapesOption(token, c, "NCOLLPLANES", "COLLPLANE", mCollPlaneCount, mCollPlanes, kMaxCollShapes);
    });
    return 0;
}
