#pragma once
// Tuning of the bike's motion effects: wobble noise, exit wiggle, corner state, brake fish-tail and surface feedback.
#include "tweak/tweak.h"

struct sBikeMotionTuning
{
    sBikeMotionTuning();

    FloatTweakVariable mCrashAngmomMax{1.5f, "bike/code/crash/angmom_max", -1000000.0f, 1000000.0f};
    FloatTweakVariable mJitterFadeout{1.0f, "bike/code/jitter/fadeout", 0.0f, 1.0f};
    FloatTweakVariable mJitterDecrement{0.01f, "bike/code/jitter/decrement", 0.0f, 1.0f};
    float mCornerwobbleBrakeFishTailPercentPerlinContribution =
        0.5f; ///< Node "/bike/code/cornerwobble/BrakeFishTailPercentPerlinContribution", 0.0f to 1.0f
    float mPerlinNoiseGlobalPerlinAmplitude = 0.0f; ///< Node "PerlinNoiseGlobal/PerlinAmplitude", 0.0f to 5.0f
    float mPerlinNoiseGlobalPerlinFrequency = 0.0f; ///< Node "PerlinNoiseGlobal/PerlinFrequency", 0.0f to 10.0f
    int mPerlinNoiseGlobalNumSamplesPow2 = 0;       ///< Node "PerlinNoiseGlobal/NumSamplesPow2", 0 to 7
    int mPerlinNoiseGlobalNumOctaves = 0;           ///< Node "PerlinNoiseGlobal/NumOctaves", 0 to 7
    float mPerlinNoiseGlobalPersistance = 0.0f;     ///< Node "PerlinNoiseGlobal/Persistance", 0.0f to 1.0f
    FloatTweakVariable mPerlinNoiseGlobalExitWigglePerlinAmpYaw{
        0.35512f, "bike/code/PerlinNoiseGlobal/ExitWigglePerlinAmpYaw", 0.0f, 5.0f};
    FloatTweakVariable mPerlinNoiseGlobalExitWigglePerlinFreqYaw{
        0.4412f, "bike/code/PerlinNoiseGlobal/ExitWigglePerlinFreqYaw", 0.0f, 10.0f};
    FloatTweakVariable mPerlinNoiseGlobalExitWigglePerlinAmpRoll{
        0.26612f, "bike/code/PerlinNoiseGlobal/ExitWigglePerlinAmpRoll", 0.0f, 5.0f};
    FloatTweakVariable mPerlinNoiseGlobalExitWigglePerlinFreqRoll{
        0.2712f, "bike/code/PerlinNoiseGlobal/ExitWigglePerlinFreqRoll", 0.0f, 10.0f};
    FloatTweakVariable mPerlinNoiseGlobalBrakeFishTailPerlinAmpYaw{
        1.012f, "bike/code/PerlinNoiseGlobal/BrakeFishTailPerlinAmpYaw", 0.0f, 5.0f};
    FloatTweakVariable mPerlinNoiseGlobalBrakeFishTailPerlinFreqYaw{
        8.012f, "bike/code/PerlinNoiseGlobal/BrakeFishTailPerlinFreqYaw", 0.0f, 10.0f};
    BoolTweakVariable mCornerstateShowDebugInfo{true, "bike/code/cornerstate/show_debug_info"};
    FloatTweakVariable mCornerstateDebugInfoX{0.678f, "bike/code/cornerstate/debug_info_x", -5.0f, 5.0f};
    FloatTweakVariable mCornerstateDebugInfoY{0.0289f, "bike/code/cornerstate/debug_info_y", -5.0f, 5.0f};
    IntTweakVariable mExitwiggleApproachCornerLookAhead{0, "bike/code/exitwiggle/approach_corner_look_ahead", 0, 50};
    FloatTweakVariable mExitwigglePointsFromAccIntensity{4.0f, "bike/code/exitwiggle/points_from_acc_intensity", 0.0f,
                                                         10.0f};
    FloatTweakVariable mExitwiggleTargetIntensityIncRate{0.05f, "bike/code/exitwiggle/target_intensity_inc_rate", 0.0f,
                                                         0.2f};
    FloatTweakVariable mExitwiggleTargetIntensityDecRate{0.05f, "bike/code/exitwiggle/target_intensity_dec_rate", 0.0f,
                                                         0.2f};
    FloatTweakVariable mExitwiggleLeanAngleDifferenceScale{10.0f, "bike/code/exitwiggle/lean_angle_difference_scale",
                                                           5.0f, 50.0f};
    BoolTweakVariable mExitwigglePrintDebugInfo{false, "bike/code/exitwiggle/print_debug_info"};
    FloatTweakVariable mExitwiggleCurvatureScale{0.15f, "bike/code/exitwiggle/curvature_scale", 0.0f, 0.4f};
    BoolTweakVariable mExitwiggleRollPertOn{true, "bike/code/exitwiggle/roll_pert_on"};
    BoolTweakVariable mExitwiggleYawPertOn{true, "bike/code/exitwiggle/yaw_pert_on"};
    FloatTweakVariable mExitwiggleFreqScaler{5.0f, "bike/code/exitwiggle/freq_scaler", 0.0f, 10.0f};
    FloatTweakVariable mExitwiggleFreqChangeRateYaw{0.000005f, "bike/code/exitwiggle/freq_change_rate_yaw", 0.0f,
                                                    0.00002f};
    FloatTweakVariable mExitwiggleFreqChangeRateRoll{0.000005f, "bike/code/exitwiggle/freq_change_rate_roll", 0.0f,
                                                     0.00002f};
    FloatTweakVariable mCornerexitDebugInfoX{0.678f, "bike/code/cornerexit/debug_info_x", -5.0f, 5.0f};
    FloatTweakVariable mCornerexitDebugInfoY{0.202f, "bike/code/cornerexit/debug_info_y", -5.0f, 5.0f};
    FloatTweakVariable mBrakeFishtailDebugInfoX{0.678f, "bike/code/brake_fishtail/debug_info_x", -5.0f, 5.0f};
    FloatTweakVariable mBrakeFishtailDebugInfoY{0.679f, "bike/code/brake_fishtail/debug_info_y", -5.0f, 5.0f};
    FloatTweakVariable mBrakeFishtailHighSpeedBrakeThreshold{
        150.0f, "bike/code/brake_fishtail/high_speed_brake_threshold", 0.0f, 200.0f};
    FloatTweakVariable mBrakeFishtailMedSpeedBrakeThreshold{
        100.0f, "bike/code/brake_fishtail/med_speed_brake_threshold", 0.0f, 200.0f};
    FloatTweakVariable mBrakeFishtailLowSpeedBrakeThreshold{50.0f, "bike/code/brake_fishtail/low_speed_brake_threshold",
                                                            0.0f, 200.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceFrontWheelHighThreshold{
        5.0f, "bike/code/brake_fishtail/brake_force_front_wheel_high_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceFrontWheelMedThreshold{
        3.0f, "bike/code/brake_fishtail/brake_force_front_wheel_med_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceFrontWheelLowThreshold{
        1.0f, "bike/code/brake_fishtail/brake_force_front_wheel_low_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceBackWheelHighThreshold{
        5.0f, "bike/code/brake_fishtail/brake_force_back_wheel_high_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceBackWheelMedThreshold{
        3.0f, "bike/code/brake_fishtail/brake_force_back_wheel_med_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailBrakeForceBackWheelLowThreshold{
        1.0f, "bike/code/brake_fishtail/brake_force_back_wheel_low_threshold", 0.0f, 10.0f};
    FloatTweakVariable mBrakeFishtailMinBrakingFrameThreshold{
        0.5f, "bike/code/brake_fishtail/min_braking_frame_threshold", 0.0f, 3.0f};
    FloatTweakVariable mBrakeFishtailMinLeanThreshold{15.0f, "bike/code/brake_fishtail/min_lean_threshold", 0.0f,
                                                      45.0f};
    FloatTweakVariable mBrakeFishtailMaxLeanThreshold{45.0f, "bike/code/brake_fishtail/max_lean_threshold", 0.0f,
                                                      45.0f};
    FloatTweakVariable mBrakeFishtailMinSpeedThreshold{50.0f, "bike/code/brake_fishtail/min_speed_threshold", 50.0f,
                                                       250.0f};
    FloatTweakVariable mBrakeFishtailSlideDissipateRate{0.99f, "bike/code/brake_fishtail/slide_dissipate_rate", 0.7f,
                                                        1.0f};
    FloatTweakVariable mBrakeFishtailSpeedForMaxEffect{150.0f, "bike/code/brake_fishtail/speed_for_max_effect", 0.0f,
                                                       250.0f};
    FloatTweakVariable mSurfaceFeedbackSuspensionBumpPhaseDifference{
        50.0f, "bike/code/surface_feedback/suspensionBumpPhaseDifference", 0.0f, 3600.0f};
    FloatTweakVariable mSurfaceFeedbackSuspensionAmountMultiplier{
        1.0f, "bike/code/surface_feedback/suspensionAmountMultiplier", 0.0f, 5.0f};
    FloatTweakVariable mSurfaceFeedbackRollBumpAmountMultiplier{
        1.0f, "bike/code/surface_feedback/rollBumpAmountMultiplier", 0.0f, 5.0f};
    FloatTweakVariable mSurfaceFeedbackYawBumpAmountMultiplier{
        1.0f, "bike/code/surface_feedback/yawBumpAmountMultiplier", 0.0f, 5.0f};
    FloatTweakVariable mSurfaceFeedbackWheelBumpAmountMultiplier{
        1.0f, "bike/code/surface_feedback/wheelBumpAmountMultiplier", 0.0f, 5.0f};
    FloatTweakVariable mSurfaceFeedbackBumpDamping{1.0f, "bike/code/surface_feedback/bumpDamping", 0.95f, 1.0f};
    BoolTweakVariable mTelemetryDisableAllOnScreenTelem{true, "bike/code/telemetry/disable_all_on_screen_telem"};
    BoolTweakVariable mTelemetryPrintBikeModelName{false, "bike/code/telemetry/print_bike_model_name"};
    BoolTweakVariable mTelemetryPrintCornerState{false, "bike/code/telemetry/print_corner_state"};
    BoolTweakVariable mTelemetryShowSplinePtInfo{false, "bike/code/telemetry/show_spline_pt_info"};
    BoolTweakVariable mTelemetryShowCornerExitInfo{false, "bike/code/telemetry/show_corner_exit_info"};
    BoolTweakVariable mTelemetryShowFishTailBrakingInfo{false, "bike/code/telemetry/ShowFishTailBrakingInfo"};
};

extern sBikeMotionTuning gBikeMotionTuning;
