#pragma once
// The gearbox and clutch of a vehicle: automatic choice by torque or by rev windows, manual shifting,
// clutch engagement and the good-shift window. Revs are revolutions per minute, speeds metres per second.
#include "core/heap/newable.h"
#include "core/maths/bin_curve.h"

#include <cstdint>
#include <memory>

class cVehicle;

enum class eGearboxType : int32_t
{
    AutoByTorque = 0,
    AutoByRevs = 1,
    Manual = 2,
};

enum class eGearboxMode : int32_t
{
    Driving = 0,
    Reverse = 1,    ///< Target gear 0
    ClutchOpen = 2, ///< Clutch target 0
};

/// One gear as the set-up gives it.
struct sGearSetup
{
    float mRatio = 0.0f;
    float mDownShiftRevs = 0.0f;
    float mUpShiftRevs = 0.0f;    ///< At up-shift blend 1
    float mUpShiftRevsMin = 0.0f; ///< At up-shift blend 0
};

struct sGearEntry : sGearSetup, DeclareNewable
{
    float mSpeed = 0.0f; ///< Speed at the set-up revs; 0 for a ratio of 0
};

struct sGearboxSetup
{
    static constexpr int kMaxGears = 10;
    static constexpr int kMaxClutchSamples = 20;

    sGearboxSetup();

    int32_t mGearCount = 5;
    sGearSetup mGears[kMaxGears];
    int32_t mClutchSampleCount = 2;
    float mClutchSamples[kMaxClutchSamples] = {0.1f, 1.0f};
    float mFinalRatio = 10.0f;
    float mShiftTime = 0.2f;     ///< Seconds
    float mMinTimeInGear = 0.1f; ///< Seconds
};

struct sGearboxState
{
    int32_t mGear = 0;
    int32_t mTargetGear = 0;
    float mClutch = 0.0f;
    float mShiftTimer = 0.0f;
    float mTimeSinceShift = 0.0f;
    int32_t mMode = 0;
    int32_t mShifting = 0;
};

class cGearbox
{
public:
    /// Loads the clutch curve and the gears; revs is where each gear's speed is taken. Keeps the shift state.
    void Setup(const sGearboxSetup& setup, float revs);
    void SetGears(const sGearSetup* gears, int32_t count, float revs);
    void Reset(int32_t gear);
    void SetMode(eGearboxMode mode);
    void RequestGear(int32_t gear);
    void ShiftUp();
    /// Never above the clutch cap.
    void SetClutch(float clutch) { mClutch = clutch < mClutchCap ? clutch : mClutchCap; }
    /// Once per sub-step after the vehicle's integration; forwardSpeed along the vehicle's forward axis.
    void Update(float revs, float forwardSpeed, float dt);
    /// For the rev counter: 0 in gear 0.
    float GetRevsFraction(float forwardSpeed) const;
    float GetGearRatio(int32_t gear) const { return Gear(gear).mRatio; }
    sGearboxState GetShiftState() const;
    void SetShiftState(const sGearboxState& state);
    /// Engine revs in a gear at a road speed.
    float RevsInGear(int32_t gear, float forwardSpeed) const;
    /// A gear of the table; gears outside it read as a gear of ratio 0.
    const sGearEntry& Gear(int32_t gear) const;

    eGearboxType mType = eGearboxType::AutoByRevs;
    cVehicle* mOwner = nullptr;
    std::unique_ptr<sGearEntry[]> mGears;
    int32_t mGearCount = 0; ///< Gear 0 is reverse or neutral
    float mFinalRatio = 0.0f;
    float mShiftTime = 0.0f;
    float mMinTimeInGear = 0.0f;
    int32_t mGear = 0;
    int32_t mTargetGear = 0;
    float mClutch = 0.0f; ///< 0 open .. 1 closed
    float mShiftTimer = 0.0f;
    float mTimeSinceShift = 0.0f;
    int32_t mGoodShift = 0; ///< A manual up-shift ended inside the good-shift window
    eGearboxMode mMode = eGearboxMode::Driving;
    int32_t mShifting = 0;
    int32_t mHold = 0; ///< While set the automatic choice does not run
    float mClutchCap = 1.0f;
    float mUpShiftBlend = 1.0f; ///< Chooses between a gear's two up-shift revs
    float mGoodShiftBelow = 0.0f;
    float mGoodShiftAbove = 0.0f;
    Tallix::cBinCurve1D mClutchCurve;

private:
    void StartShift();
    float BlendedUpShiftRevs(int32_t gear) const;
    void AutoShift(float revs, float forwardSpeed);
    void UpdateClutch(float dt, float revs, float forwardSpeed);
    int32_t ChooseGearByTorque(float forwardSpeed) const;
    int32_t ChooseGearByRevs(float forwardSpeed) const;
    void CheckGoodShift(float revs);
};
