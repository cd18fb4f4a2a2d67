#include "physics/vehicle/generic_bike.h"

#include "physics/vehicle/option_text.h"

#include <algorithm>

sBikeOptions::sBikeOptions()
{
    mBody.mMass = 1.0f;
    mBody.mFriction = 1.5f;
    mBody.mHardness = 0.2f;
    mBody.mAngResistance = Vector3(0.1f, 0.1f, 0.1f);
    sGearboxSetup& g = mGearbox;
    g.mGearCount = 7;
    const float ratios[7] = {0.0f, 4.8f, 4.1f, 3.5f, 2.7f, 2.1f, 1.6f};
    for (int i = 0; i < 7; ++i)
    {
        g.mGears[i].mRatio = ratios[i];
        g.mGears[i].mDownShiftRevs = i < 2 ? 0.0f : 5000.0f;
        g.mGears[i].mUpShiftRevsMin = i == 0 ? 0.0f : 12000.0f;
        // Gears 5 and 6 have no blend-1 value of their own: they take their blend-0 revs.
        g.mGears[i].mUpShiftRevs = i < 5 ? 10000.0f : g.mGears[i].mUpShiftRevsMin;
    }
    g.mClutchSampleCount = 20;
    g.mClutchSamples[0] = 0.0f;
    for (int i = 1; i < 20; ++i)
        g.mClutchSamples[i] = 1.0f;
    g.mFinalRatio = 10.0f;
    g.mShiftTime = 0.3f;
    g.mMinTimeInGear = 0.1f;
    sEngineSetup& e = mEngine;
    e.mTorqueMax = 0.8f;
    e.mMinRevs = 2000.0f;
    e.mMaxRevs = 15000.0f;
    e.mRevRate = 5.0f;
    e.mFriction = 0.1f;
    e.mSampleCount = 10;
    const float torque[10] = {0, 0.3f, 0.4f, 0.5f, 0.62f, 0.76f, 0.9f, 1, 0.7f, 0};
    std::copy(std::begin(torque), std::end(torque), e.mSamples);
    const float front[10] = {0.7f, 0.8f, 0.9f, 0.95f, 1, 1, 1, 1, 1, 1};
    for (int w = 0; w < 2; ++w)
    {
        sBrakeSetup& b = mBrakes[w];
        b.mForceMax = w == 0 ? 28.0f : 15.0f;
        b.mMinSpeed = 0.0f;
        b.mMaxSpeed = 50.0f;
        b.mSampleCount = 10;
        for (int i = 0; i < 10; ++i)
            b.mSamples[i] = w == 0 ? front[i] : 1.0f;
        sWheelSetup& s = mWheels[w];
        s.mMount = Vector3(0.0f, -0.2f, w == 0 ? 1.0f : -1.0f);
        s.mAxis = Vector3(0, 1, 0);
        s.mMass = 0.1f;
        s.mRadius = 0.25f;
        s.mWidth = 0.1f;
        s.mMinPos = -0.2f;
        s.mMaxPos = 0.15f;
        s.mMaxVel = 8.0f;
        s.mStiffness = 250.0f;
        s.mDamping = 18.0f;
        s.mSpinRate = 3.0f;
        s.mLockRate = 1.0f;
    }
    const Vector4 spheres[6] = {{0, -0.1f, 0.5f, 0.25f},  {0, -0.1f, 0.15f, 0.25f}, {0, -0.1f, -0.15f, 0.25f},
                                {0, -0.1f, -0.5f, 0.25f}, {0, 0.3f, 0.6f, 0.3f},    {0, 0.3f, -0.6f, 0.2f}};
    std::copy(std::begin(spheres), std::end(spheres), mCollSpheres);
}

int sBikeOptions::Parse(char* text, int)
{
    static const sFloatKeyword<sBikeOptions> kFloats[] = {
        {"WIDTH", &sBikeOptions::mWidth},
        {"HEIGHT", &sBikeOptions::mHeight},
        {"LENGTH", &sBikeOptions::mLength},
        {"AIRRESISTANCE", &sBikeOptions::mAirResistance},
        {"AIRGRAVSCALE", &sBikeOptions::mAirGravScale},
        {"LEANANGLEMAX", &sBikeOptions::mLeanAngleMax},
        {"LEANANGLEVELMAX", &sBikeOptions::mLeanAngleVelMax},
        {"LEANANGLEFRICTIONSCALE", &sBikeOptions::mLeanAngleFrictionScale},
        {"LEANRATEMAXTORQUE", &sBikeOptions::mLeanRateMaxTorque},
        {"LEANRATEDAMPING", &sBikeOptions::mLeanRateDamping},
        {"LEANRATEVELMAX", &sBikeOptions::mLeanRateVelMax},
        {"TURNFORCEMAX", &sBikeOptions::mTurnForceMax},
        {"TURNFORCEVELMAX", &sBikeOptions::mTurnForceVelMax},
        {"TURNDRAGFORCEMAX", &sBikeOptions::mTurnDragForceMax},
        {"LEANANGLEBRAKESCALE", &sBikeOptions::mLeanAngleBrakeScale},
        {"LEANANGLBRAKESCALE", &sBikeOptions::mLeanAngleBrakeScale},
        {"LEANANGLEBRAKERATE", &sBikeOptions::mLeanAngleBrakeScale},
        {"LEANANGLEACCSCALE", &sBikeOptions::mLeanAngleAccScale},
        {"LEANANGLACCSCALE", &sBikeOptions::mLeanAngleAccScale},
        {"LEANANGLEACCRATE", &sBikeOptions::mLeanAngleAccScale},
        {"LEANRATEBRAKESCALE", &sBikeOptions::mLeanRateBrakeScale},
        {"LEANRATEACCSCALE", &sBikeOptions::mLeanRateAccScale},
        {"WHEELBASE", &sBikeOptions::mWheelbase},
        {"WHEELFRICTION", &sBikeOptions::mWheelFriction},
        {"FRONTFORCEPOINT", &sBikeOptions::mFrontForcePoint},
        {"BACKFORCEPOINT", &sBikeOptions::mBackForcePoint},
        {"WHEELSPINSCALE", &sBikeOptions::mWheelSpinScale},
        {"WHEELLOCKSCALE", &sBikeOptions::mWheelLockScale},
        {"WHEELWOBBLEMAG", &sBikeOptions::mWheelWobbleMagnitude},
        {"WHEELWOBBLEFREQ", &sBikeOptions::mWheelWobbleFrequency},
        {"SPINREVSCALE", &sBikeOptions::mSpinRevScale},
        {"DONUTFORCESCALE", &sBikeOptions::mDonutForceScale},
        {"RIDERPOSFRONTPITCHMODIFIER", &sBikeOptions::mRiderPosFrontPitchModifier},
        {"RIDERPOSBACKPITCHMODIFIER", &sBikeOptions::mRiderPosBackPitchModifier},
        {"RIDERPOSBRAKEMODIFIER", &sBikeOptions::mRiderPosBrakeModifier},
        {"RIDERPOSACCMODIFIER", &sBikeOptions::mRiderPosAccModifier},
        {"STUNTINITIATIONANGLE", &sBikeOptions::mStuntInitiationAngle},
        {"STUNTCRITICALANGLE", &sBikeOptions::mStuntCriticalAngle},
        {"WHEELIETORQUE", &sBikeOptions::mWheelieTorque},
        {"WHEELIEMAINTAINTORQUE", &sBikeOptions::mWheelieMaintainTorque},
        {"ENDOTORQUE", &sBikeOptions::mEndoTorque},
        {"ENDOMAINTAINTORQUE", &sBikeOptions::mEndoMaintainTorque},
        {"FRONTSLIDEFORCEMAX", &sBikeOptions::mFrontSlideForceMax},
        {"BACKSLIDEFORCEMAX", &sBikeOptions::mBackSlideForceMax},
        {"FRONTDRIVEFORCEMAX", &sBikeOptions::mFrontDriveForceMax},
        {"BACKDRIVEFORCEMAX", &sBikeOptions::mBackDriveForceMax},
        {"FRONTBRAKEBIAS", &sBikeOptions::mFrontBrakeBias},
        {"REVERSESPEED", &sBikeOptions::mReverseSpeed},
        {"REVERSEFORCE", &sBikeOptions::mReverseForce},
        {"CRASHMAXCOLLISIONVEL", &sBikeOptions::mCrashMaxCollisionVel},
        {"CRASHMAXSLIDEVEL", &sBikeOptions::mCrashMaxSlideVel},
        {"CRASHMAXANGVEL", &sBikeOptions::mCrashMaxAngVel},
    };
    static const char* const kRates[8] = {"ACCRATE",   "ACCRATERETURN",   "STEERRATE",    "STEERRATERETURN",
                                          "BRAKERATE", "BRAKERATERETURN", "RIDERPOSRATE", "RIDERPOSRATERETURN"};
    int wheel = 0;
    ForEachOptionToken(text, [&](const char* token, sOptionCursor& c) {
        bool found = ReadFloatKeyword(token, c, *this, kFloats) || ReadBodyOption(token, c, mBody);
        for (int i = 0; i < 8 && !found; ++i)
            if (IsOptionKeyword(token, kRates[i]))
            {
                ReadOptionFloat(c, mControlRates[i]);
                found = true;
            }
        if (found)
            return;
        sWheelSetup& ws = mWheels[wheel];
        sBrakeSetup& bs = mBrakes[wheel];
        if (ReadCurveOption(token, c, "NLEANANGLEBINS", "LEANANGLECURVE", mLeanAngleBins, mLeanAngleCurve,
                            kMaxCurveSamples) ||
            ReadCurveOption(token, c, "NLEANRATEBINS", "LEANRATECURVE", mLeanRateBins, mLeanRateCurve,
                            kMaxCurveSamples) ||
            ReadCurveOption(token, c, "NTURNFORCEBINS", "TURNFORCECURVE", mTurnForceBins, mTurnForceCurve,
                            kMaxCurveSamples))
        {
        }
        else if (IsOptionKeyword(token, "WHEEL"))
        {
            int32_t n = 0;
            ReadOptionInt(c, n);
            wheel = std::clamp(n, 0, 1);
        }
        else if (ReadGearboxOption(token, c, mGearbox) || ReadEngineOption(token, c, mEngine) ||
                 ReadBrakeOption(token, c, bs, "BRAKEFORCECURVE") || ReadWheelOption(token, c, ws, true))
        {
        }
        else
            ReadShapesOption(token, c, "NCOLLSPHERES", "COLLSPHERE", mCollSphereCount, mCollSpheres, kMaxCollSpheres);
    });
    return 0;
}

int sBikeStuntOptions::Parse(char* text, int)
{
    static const sFloatKeyword<sBikeStuntOptions> kFloats[] = {
        {"ENGINEMAXREVS", &sBikeStuntOptions::mEngineMaxRevs},
        {"AIRMAXSIDESLIP", &sBikeStuntOptions::mAirMaxSideSlip},
        {"AIRLEANCORRECTIONFORCE", &sBikeStuntOptions::mAirLeanCorrectionForce},
        {"AIRYAWCORRECTIONFORCE", &sBikeStuntOptions::mAirYawCorrectionForce},
        {"AIRGRAVCOEFFSCALE", &sBikeStuntOptions::mAirGravCoeffScale},
        {"AIRGRAVCOEFFBOUNDARY", &sBikeStuntOptions::mAirGravCoeffBoundary},
        {"PHYSICALWHEELIECAP", &sBikeStuntOptions::mPhysicalWheelieCap},
        {"PHYSICALENDOCAP", &sBikeStuntOptions::mPhysicalEndoCap},
        {"WHEELIETIMEMAX", &sBikeStuntOptions::mWheelieTimeMax},
        {"WHEELIETARGETPITCH", &sBikeStuntOptions::mWheelieTargetPitch},
        {"WHEELIEMAXPITCHVEL", &sBikeStuntOptions::mWheelieMaxPitchVel},
        {"WHEELIETORQUECOEFF", &sBikeStuntOptions::mWheelieTorqueCoeff},
        {"WHEELIESTEERCOEFF", &sBikeStuntOptions::mWheelieSteerCoeff},
        {"ENDOBRAKECOEFF", &sBikeStuntOptions::mEndoBrakeCoeff},
        {"ENDOFORCEAPPLICATIONPOINTCOEFF", &sBikeStuntOptions::mEndoForceApplicationPointCoeff},
        {"ENDOMAXPITCH", &sBikeStuntOptions::mEndoMaxPitch},
        {"ENDOMAXPITCHVEL", &sBikeStuntOptions::mEndoMaxPitchVel},
        {"ENDOTORQUECOEFF", &sBikeStuntOptions::mEndoTorqueCoeff},
        {"STUNTDETECTIONTIME", &sBikeStuntOptions::mStuntDetectionTime},
        {"TURBODURATION", &sBikeStuntOptions::mTurboDuration},
        {"TURBOMAGNITUDE", &sBikeStuntOptions::mTurboMagnitude},
        {"WOBBLEMAGNITUDE", &sBikeStuntOptions::mWobbleMagnitude},
        {"WOBBLETIME", &sBikeStuntOptions::mWobbleTime},
        {"WOBBLEFREQUENCY", &sBikeStuntOptions::mWobbleFrequency},
    };
    ForEachOptionToken(text, [&](const char* token, sOptionCursor& c) {
        if (!ReadCurveOption(token, c, "TURBOCURVENPOINTS", "TURBOCURVEDATA", mTurboCurvePoints, mTurboCurve,
                             kMaxTurboPoints))
            ReadFloatKeyword(token, c, *this, kFloats);
    });
    return 0;
}
