#pragma once
// Every number that shapes the race cameras, as tweak variables. Lengths are world units, angles radians,
// times steps of 1/60 s. Members marked "not read" exist for listings and settings files only.

#include "tweak/tweak.h"

struct sCameraGeneralTuning
{
    IntTweakVariable mNumCameras{1, "camera/num_cameras", 0, 4};       ///< Views; 0 is taken as 1 (ViewCount)
    BoolTweakVariable mDebugCamerasOn{false, "camera/DebugCamerasOn"}; ///< Not read
    FloatTweakVariable mBlurMinSpeed{0.75f, "camera/blur_minspeed", 0.0f, 2.0f};
    FloatTweakVariable mBlurMultiplier{600.0f, "camera/blur_multiplier", 0.0f, 1500.0f};
    IntTweakVariable mBlurMax{200, "camera/blur_max", 0, 255};
    FloatTweakVariable mLinSpeedScale{-0.889f, "camera/camLinSpeedScaleFactor", -1.0f, 1.0f};
    FloatTweakVariable mRotSpeedScale{0.0f, "camera/camRotSpeedScaleFactor", -1.0f, 1.0f}; ///< Not read
    IntTweakVariable mDrawDistance{100, "track/draw_dist", 0, 100};
    FloatTweakVariable mOffsetBikeFront{-0.7f, "camera/offset/bikefront", -2.0f, 2.0f};
    FloatTweakVariable mOffsetBikeUp{0.5f, "camera/offset/bikeup", -2.0f, 2.0f};
    FloatTweakVariable mOffsetBikeVel{2.0f, "camera/offset/bikevel", 0.0f, 10.0f};

    /// The views to show: "camera/num_cameras", with at least one.
    int ViewCount() const { return mNumCameras.Value() > 0 ? mNumCameras.Value() : 1; }
};

struct sRearCameraTuning
{
    FloatTweakVariable mPosFront{2.0f, "camera/rear/pos_front", 0.0f, 5.0f};
    FloatTweakVariable mPosUp{0.0f, "camera/rear/pos_up", -2.0f, 5.0f};
    FloatTweakVariable mPosWorldUp{2.0f, "camera/rear/pos_worldup", 0.0f, 5.0f};
    FloatTweakVariable mLookPitch{-0.4f, "camera/rear/look_pitch", -1.0f, 0.0f};
    FloatTweakVariable mLean{0.4f, "camera/rear/lean", 0.0f, 2.0f};
    FloatTweakVariable mNearClip{2.0f, "camera/rear/nearclip", 0.0f, 5.0f};  ///< Not read
    FloatTweakVariable mFarClip{20.0f, "camera/rear/farclip", 0.0f, 100.0f}; ///< Not read
};

struct sHazeTuning
{
    FloatTweakVariable mNormalFocus{8.0f, "display/haze/normal_focus"};
    FloatTweakVariable mTrackFocus{3.0f, "display/haze/track_focus"};
    IntTweakVariable mScanDist{75, "display/haze/scan_dist"};
    IntTweakVariable mScanGap{5, "display/haze/scan_gap"};
    FloatTweakVariable mScale{4.0f, "display/haze/scale"};
    FloatTweakVariable mThreshold{0.333f, "display/haze/threshold"};
};

/// Near clip, far clip, near weight and perspective of a camera's shadow; not read.
struct sShadowTuning
{
    FloatTweakVariable mNearClip;
    FloatTweakVariable mFarClip;
    FloatTweakVariable mNearWeight;
    FloatTweakVariable mPerspective;
};

struct sBikeCameraTuning
{
    BoolTweakVariable mRandomSwitch{false, "camera/bikecam/random_switch"};
    IntTweakVariable mSwitchTime{120, "camera/bikecam/switch_time", 0, 3600};
    FloatTweakVariable mCockpitFovMinSpeed{0.8f, "camera/cockpit/fovtweak_minspeed", 0.0f, 2.0f};
    FloatTweakVariable mCockpitFovMultiplier{1.2f, "camera/cockpit/fovtweak_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mCockpitHorizSplitFov{0.2f, "camera/cockpit/horiz_split_fov", -1.0f, 1.0f};
    FloatTweakVariable mCockpitVertSplitFov{0.0f, "camera/cockpit/vert_split_fov", -1.0f, 1.0f};
    sShadowTuning mCockpitShadow[2];
    FloatTweakVariable mCollisionSmoothing{0.8f, "camera/coll/smoothing", 0.1f, 1.0f};

    sBikeCameraTuning();
    /// The rotation period of the random bike camera, in steps; at least 1.
    int SwitchPeriod() const { return mSwitchTime.Value() > 0 ? mSwitchTime.Value() : 1; }
};

struct sCrashCameraTuning
{
    IntTweakVariable mDelay{25, "camera/crash/delay", 0, 600};         ///< Steps of a player's crash before mode 5
    FloatTweakVariable mFront{0.5f, "camera/crash/front", 0.0f, 1.0f}; ///< Not read
    FloatTweakVariable mVel{0.95f, "camera/crash/vel", 0.0f, 1.0f};
    FloatTweakVariable mUp{0.2f, "camera/crash/up", 0.0f, 1.0f};
    FloatTweakVariable mStartHeight{0.1f, "camera/crash/start_height", 0.0f, 20.0f};
    FloatTweakVariable mZoomSize{5.0f, "camera/crash/zoom_size", 0.0f, 50.0f};
    FloatTweakVariable mZoomSpeed{0.93f, "camera/crash/zoom_speed", 0.0f, 1.0f};
    IntTweakVariable mSplineOff{1, "camera/crash/spline_off", -100, 100};
    FloatTweakVariable mUpSpeed{0.1f, "camera/crash/up_speed", 0.0f, 1.0f};
    FloatTweakVariable mAccelDamp{2.0f, "camera/crash/accel_damp", 0.0f, 2.0f};
    FloatTweakVariable mAccelGentleDamp{0.8f, "camera/crash/accel_gentle_damp", 0.0f, 2.0f};
    FloatTweakVariable mAccelToUp{0.01f, "camera/crash/accel_to_up", 0.0f, 2.0f};
    IntTweakVariable mTargetSwitch{120, "camera/crash/target_switch", 0, 600};
    FloatTweakVariable mTargetInterp{0.05f, "camera/crash/target_interp", 0.0f, 1.0f}; ///< Not read
    IntTweakVariable mGentleTime{60, "camera/crash/gentle_time", 0, 600};
    FloatTweakVariable mDirShake{0.07f, "camera/crash/dir_shake", 0.0f, 5.0f};
    FloatTweakVariable mPosShake{0.1f, "camera/crash/pos_shake", 0.0f, 5.0f};
    IntTweakVariable mBlurAmount{64, "camera/crash/blur_amount", 0, 255};
    FloatTweakVariable mMaxDistance{100.0f, "camera/crash/max_distance", 0.0f, 100.0f};
    FloatTweakVariable mMinDistance{1.0f, "camera/crash/min_distance", 0.0f, 100.0f};
    FloatTweakVariable mMaxVel{0.2f, "camera/crash/max_vel", 0.0f, 100.0f};
};

/// One of the three chase-camera distances ("camera/normal/1/" to "3/").
struct sChaseSetTuning
{
    FloatTweakVariable mPosFront;
    FloatTweakVariable mPosUp;
    FloatTweakVariable mTargetUp;
    FloatTweakVariable mLean;
    FloatTweakVariable mSpeedFront;
    FloatTweakVariable mSpeedUp;
    sShadowTuning mShadow;
};

struct sChaseCameraTuning
{
    sChaseSetTuning mSets[3];
    FloatTweakVariable mCrashFront{-3.0f, "camera/normal/crash_front", -5.0f, 0.0f};
    FloatTweakVariable mCrashUp{0.3f, "camera/normal/crash_up", 0.0f, 5.0f};
    FloatTweakVariable mCrashTarget{0.4f, "camera/normal/crash_target", 0.0f, 5.0f};
    FloatTweakVariable mCrashPosSpeed{40.0f, "camera/normal/crash_pos_speed", 1.0f, 1000.0f};
    FloatTweakVariable mCrashHeightSpeed{60.0f, "camera/normal/crash_height_speed", 1.0f, 1000.0f};
    FloatTweakVariable mFovMinSpeed{0.6f, "camera/normal/fovtweak_minspeed", 0.0f, 2.0f};
    FloatTweakVariable mFovMultiplier{0.578f, "camera/normal/fovtweak_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mHorizSplitFov{0.333f, "camera/normal/horiz_split_fov", -1.0f, 1.0f};
    FloatTweakVariable mVertSplitFov{-0.333f, "camera/normal/vert_split_fov", -1.0f, 1.0f};
    FloatTweakVariable mQuadSplitFov{0.2f, "camera/normal/quad_split_fov", -1.0f, 1.0f};
    FloatTweakVariable mMaxSkidScale{0.5f, "camera/normal/max_skid_scale", 0.0f, 1.0f};
    FloatTweakVariable mMinSkidScale{0.1f, "camera/normal/min_skid_scale", 0.0f, 1.0f};
    FloatTweakVariable mLockAmountScale{2.0f, "camera/normal/lock_amount_scale", 0.0f, 50.0f};
    FloatTweakVariable mSpinAmountScale{20.0f, "camera/normal/spin_amount_scale", 0.0f, 50.0f};
    FloatTweakVariable mSkidSmoothUp{0.05f, "camera/normal/skid_smooth_up", 0.0f, 1.0f};
    FloatTweakVariable mSkidSmoothDown{0.005f, "camera/normal/skid_smooth_down", 0.0f, 1.0f};

    sChaseCameraTuning();
};

struct sStartCameraTuning
{
    IntTweakVariable mBrollyTweak{0, "camera/brolly/tweak", 0, 3};
    FloatTweakVariable mBrollyMu{0.0f, "camera/brolly/mu", 0.0f, 1.0f}; ///< Not read
    IntTweakVariable mBrollyWhich{0, "camera/brolly/which", 0, 7};
    FloatTweakVariable mStartGridIncrement{0.01f, "camera/start/start_grid_increment", 0.0f, 0.05f}; ///< Not read
    FloatTweakVariable mUmbrellaGirlsIncrement{0.005f, "camera/start/umbrella_girls_increment", 0.0f, 0.05f};
    FloatTweakVariable mSpinBikeIncrement{0.005f, "camera/start/spin_bike_increment", 0.0f, 0.05f};
    FloatTweakVariable mFront{7.5f, "camera/start/front", 0.0f, 10.0f};
    FloatTweakVariable mFrontWide{6.0f, "camera/start/front_wide", 0.0f, 10.0f};
    FloatTweakVariable mUp{2.5f, "camera/start/up", 0.0f, 10.0f};
    FloatTweakVariable mPitch{2.0f, "camera/start/pitch", 0.0f, 10.0f};
    FloatTweakVariable mFov{0.9f, "camera/start/fov", 0.0f, 2.0f};
};

struct sAutoSwitchTuning
{
    BoolTweakVariable mBike{false, "camera/autoswitch/bike"};
    BoolTweakVariable mCamera{false, "camera/autoswitch/camera"};
    BoolTweakVariable mFilter{false, "camera/autoswitch/filter"};
    BoolTweakVariable mUnlockFilters{false, "camera/autoswitch/unlock_filters"};
};

struct sTrackCameraTuning
{
    IntTweakVariable mZoomChangeMask{63, "camera/track/zoomchangemask", 0, 65535};
    IntTweakVariable mZoomMask{7, "camera/track/zoommask", 0, 255};
    IntTweakVariable mZoomTime{500, "camera/track/zoomtime", 0, 1000};
    IntTweakVariable mNoTrackingMinZoom{2, "camera/track/notrackingminzoom", 0, 255};
    FloatTweakVariable mNoTrackingZoomRate{0.1f, "camera/track/notrackingzoomrate", 0.0f, 1.0f};
    FloatTweakVariable mNoTrackingDamping{0.95f, "camera/track/notrackingdamping", 0.0f, 1.0f};
    FloatTweakVariable mShakeMaxLengthSq{50.0f, "camera/track/shake/maxlengthsq", 0.0f, 100.0f};
    FloatTweakVariable mShakeScale{0.0197f, "camera/track/shake/scale", 0.0f, 0.1f};
    FloatTweakVariable mShakeFreq{1.0f, "camera/track/shake/freq", 0.0f, 100.0f};
    FloatTweakVariable mBikeFocalPoint[3] = {{0.0f, "camera/track/bikefocalpointx", -2.0f, 2.0f},
                                             {0.731f, "camera/track/bikefocalpointy", 0.0f, 2.0f},
                                             {-0.928f, "camera/track/bikefocalpointz", -2.0f, 2.0f}};
    FloatTweakVariable mShadowNearClip{0.1f, "camera/track/trackcam_shadow_nearClip", 0.0f, 20.0f}; ///< Not read
    FloatTweakVariable mShadowFarClip{50.0f, "camera/track/trackcam_shadow_farClip", 0.0f, 200.0f}; ///< Not read
    BoolTweakVariable mShadowTightFraming{true, "camera/track/trackcam_shadow_tightframing"};       ///< Not read
    FloatTweakVariable mInertia{0.97f, "camera/track/inertia", 0.0f, 1.0f};
    FloatTweakVariable mForce{0.5f, "camera/track/force", 0.0f, 1.0f};
};

struct sHeliCameraTuning
{
    IntTweakVariable mWobbleGran{3, "camera/heli/wobble_gran", 0, 15};         ///< Not read
    FloatTweakVariable mWobbleMag{0.3f, "camera/heli/wobble_mag", 0.0f, 2.0f}; ///< Not read
    IntTweakVariable mChangeMask{15, "camera/heli/change_mask", 0, 1023};      ///< Not read
    FloatTweakVariable mMaxVel{1.0f, "camera/heli/maxvel", 0.0f, 10.0f};
    FloatTweakVariable mZoomRate{0.05f, "camera/heli/zoomrate", 0.0f, 0.1f};
    IntTweakVariable mMinZoom{3, "camera/heli/minzoom", 0, 5};
    FloatTweakVariable mSmoothness{0.3f, "camera/heli/smoothness", 0.0f, 1.0f};
    FloatTweakVariable mUpDamping{10.0f, "camera/heli/updamping", 1.0f, 1000.0f};
    FloatTweakVariable mOffTrackSens{2.0f, "camera/heli/offtrack_sens", 0.5f, 5.0f};
    FloatTweakVariable mDamp1{5e-05f, "camera/heli/damp1", 0.0f, 1.0f};
    FloatTweakVariable mDamp2{0.01f, "camera/heli/damp2", 0.0f, 1.0f};
    FloatTweakVariable mDamp3{0.9f, "camera/heli/damp3", 0.0f, 1.0f};
    FloatTweakVariable mInertia{0.97f, "camera/heli/inertia", 0.0f, 1.0f};
    FloatTweakVariable mForce{0.5f, "camera/heli/force", 0.0f, 1.0f};
};

struct sWheelCameraTuning
{
    FloatTweakVariable mFrontY{0.683f, "camera/wheel/front/y", -1.0f, 2.0f};
    FloatTweakVariable mFrontZ{0.07f, "camera/wheel/front/z", -2.0f, 1.0f};
    FloatTweakVariable mRearY{0.5f, "camera/wheel/rear/y", -1.0f, 2.0f};
    FloatTweakVariable mRearZ{-1.67f, "camera/wheel/rear/z", -2.0f, 1.0f};
    FloatTweakVariable mFov{1.15f, "camera/wheel/fov", 0.1f, 3.0f}; ///< Not read
    sShadowTuning mShadow[2];                                       ///< Front, rear

    sWheelCameraTuning();
};

struct sDebugCameraTuning
{
    FloatTweakVariable mFov{1.15f, "camera/debug/fov", 0.0001f, 1.8f};
    FloatTweakVariable mRotate{0.0f, "camera/debug/rotate", -2.0f, 2.0f};
    FloatTweakVariable mStrafeMul{1e-05f, "camera/mousetrap/strafeMul", 0.0f, 0.01f};
    FloatTweakVariable mRotMul{1e-05f, "camera/mousetrap/rotMul", 0.0f, 0.01f};
    FloatTweakVariable mDist{3.0f, "camera/debug2/dist", 0.0001f, 1000.0f};
    FloatTweakVariable mRotate2{3.14159f, "camera/debug2/rotate", -3.14159f, 3.14159f};
    FloatTweakVariable mAngle{-0.5f, "camera/debug2/angle", -1.56298f, 1.56298f};
    VectorTweakVariable mOffset{0.0f, 0.0f, 0.0f, "camera/debug2/offset", -10.0f, 10.0f};
    BoolTweakVariable mLock{false, "camera/debug2/lock"};
};

struct sSpeedoCurveTuning
{
    FloatTweakVariable mEdgeImageSize{0.0089f, "cockpit/speedocurve/edge/Image Size", 0.0f, 0.1f};
    FloatTweakVariable mEdgeAlignmentHack{0.0001f, "cockpit/speedocurve/edge/Alignment Hack", 0.0f, 0.2f};
    FloatTweakVariable mEdgeStartImageOffset{0.0215f, "cockpit/speedocurve/edge/Start Image Offset", 0.0f, 0.2f};
    FloatTweakVariable mLineStart1{0.012f, "cockpit/speedocurve/curves/Line Start 1", 0.0f, 1.0f};
};

inline constexpr int kCameraTracks = 35;

/// The trackside modes' smallest fields of view, by track number.
struct sMinimumFovTuning
{
    FloatTweakVariable* mTrack[kCameraTracks];
    FloatTweakVariable* mTv[kCameraTracks];

    /// A race that creates its cameras sets every tv value to 0.4.
    void ResetTvValues();
};

/// One camera mount of the race bike ("bike/code/cameras/tweakWheel<n>/...").
struct sBikeCameraMount
{
    FloatTweakVariable* mX;
    FloatTweakVariable* mY;
    FloatTweakVariable* mZ;
    FloatTweakVariable* mXRot;
    FloatTweakVariable* mYRot;
    FloatTweakVariable* mFov;
    FloatTweakVariable* mTrackPosXScale;
    FloatTweakVariable* mTrackPosYScale;
    FloatTweakVariable* mLeanAmount;
    FloatTweakVariable* mUseBikeCoords;
    FloatTweakVariable* mCoordSmoothing;
    FloatTweakVariable* mCrossSmoothing;
    FloatTweakVariable* mPosSmoothing;
    FloatTweakVariable* mLookAtBike;
    FloatTweakVariable* mShadowNearClip;
};
inline constexpr int kBikeCameraMounts = 6;

struct sCameraTuning
{
    sCameraGeneralTuning mGeneral;
    sRearCameraTuning mRear;
    sHazeTuning mHaze;
    sBikeCameraTuning mBike;
    sCrashCameraTuning mCrash;
    sChaseCameraTuning mChase;
    sStartCameraTuning mStart;
    sAutoSwitchTuning mAutoSwitch;
    sTrackCameraTuning mTrack;
    sHeliCameraTuning mHeli;
    sWheelCameraTuning mWheel;
    sDebugCameraTuning mDebug;
    sSpeedoCurveTuning mSpeedoCurve;
    sMinimumFovTuning mMinimumFov;
    sBikeCameraMount mMounts[kBikeCameraMounts];

    sCameraTuning();
};

extern sCameraTuning gCameraTuning;
