#include "ride_scene.h"

#include "physics/coll_triangle.h"
#include "tweak/korvan_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace RideBench
{

bool LoadHandling(const std::string& folder, std::string& error)
{
    // The model's set-up variables must exist before its file is read, or its entries have no home.
    if (RegisterSetupData(kModelName) == nullptr)
    {
        error = std::string("no room for the set-up data of \"") + kModelName + "\"";
        return false;
    }
    for (const char* name : kHandlingFiles)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            error = path.string() + ": cannot be opened";
            return false;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        KorvanLoader loader;
        loader.SetText(std::move(text));
        if (loader.Parse() != 0)
        {
            error = path.string() + ": no tuning entries";
            return false;
        }
    }
    std::string variable;
    if (!CheckHandlingSet(variable))
    {
        error = folder + ": incomplete handling: " + variable;
        return false;
    }
    return true;
}

std::unique_ptr<cCollSkinKDTree> FlatMesh(float width, float length, float cell, eSurface surface)
{
    const int across = std::max(1, static_cast<int>(std::ceil(width / cell)));
    const int along = std::max(1, static_cast<int>(std::ceil(length / cell)));
    const int count = across * along * 2;
    auto triangles = std::make_unique<sCollTriangle[]>(static_cast<size_t>(count));
    const uint32_t flags = static_cast<uint32_t>(surface);
    const float dx = width / static_cast<float>(across), dz = length / static_cast<float>(along);
    int n = 0;
    for (int i = 0; i < across; ++i)
    {
        const float xa = -0.5f * width + dx * static_cast<float>(i), xb = xa + dx;
        for (int j = 0; j < along; ++j)
        {
            const float za = -0.5f * length + dz * static_cast<float>(j), zb = za + dz;
            // Both triangles wind so that their normal points up.
            MakeCollTriangle(Vector3(xa, 0, za), Vector3(xa, 0, zb), Vector3(xb, 0, za), flags, triangles[n++]);
            MakeCollTriangle(Vector3(xb, 0, za), Vector3(xa, 0, zb), Vector3(xb, 0, zb), flags, triangles[n++]);
        }
    }
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(triangles), count, 10);
    return tree;
}

namespace
{
sRideUpgrades gUpgrades;
sRideGearing gGearing;
} // namespace

void SetRideUpgrades(const sRideUpgrades& upgrades)
{
    gUpgrades = upgrades;
}

void SetRideGearing(const sRideGearing& gearing)
{
    gGearing = gearing;
}

cRideScene::cRideScene(eSurface surface, eControllerKind controller, float expThrottle, bool wet)
    : mGround(FlatMesh(kWidth, kLength, 100.0f, surface)), mGroundEntry(mGround.get()), mBike(&mRacer),
      mEntry(&mSkin, &mBike, nullptr, true)
{
    mRacer.mController = controller;
    mRacer.mExpThrottle = expThrottle;
    mRacer.mWetWeather = wet;
    mRacer.mUpgradeThrottle = gUpgrades.mThrottle;
    mRacer.mUpgradeTransmission = gUpgrades.mTransmission;
    mRacer.mUpgradeCornering = gUpgrades.mCornering;
    mRacer.mUpgradeBraking = gUpgrades.mBraking;
    mRacer.mUpgradeWheelie = gUpgrades.mWheelie;
    mRacer.mUpgradeExitWiggle = gUpgrades.mExitWiggle;
    mRacer.mUpgradePowerSlide = gUpgrades.mPowerSlide;
    mRacer.mUpgradeFishTail = gUpgrades.mFishTail;
    mRacer.mGearRatioMultiplier = gGearing.mMultiplier;
    for (int gear = 1; gear <= 6; ++gear)
        mRacer.mGearRatios[gear] = gGearing.mRatios[gear - 1];
    ResetPhysicsWorld();
    RegisterPhysObj(&mGroundEntry, true, false);
    mBike.Initialise(*FindSetupData(kModelName));
    mSkin.SetBody(&mBike);
    mSkin.SetBodySpheresFromTuning();
    RegisterPhysObj(&mEntry, false, false);
    Restart();
}

float cRideScene::HeadingDegrees() const
{
    const Vector3 forward = mBike.mRotation.Row(2);
    return std::atan2(-forward.x, forward.z) * 57.29578f;
}

float cRideScene::PitchDegrees() const
{
    return std::asin(std::clamp(mBike.mRotation.Row(2).y, -1.0f, 1.0f)) * 57.29578f;
}

bool cRideScene::IsFinite() const
{
    const KvBike& b = mBike;
    return std::isfinite(b.mPosition.x) && std::isfinite(b.mPosition.y) && std::isfinite(b.mPosition.z) &&
           std::isfinite(b.mOrientation.x) && std::isfinite(b.mOrientation.y) && std::isfinite(b.mOrientation.z) &&
           std::isfinite(b.mOrientation.w);
}

bool cRideScene::IsInside(float margin) const
{
    return std::fabs(mBike.mPosition.x) < 0.5f * kWidth - margin &&
           std::fabs(mBike.mPosition.z) < 0.5f * kLength - margin;
}

void cRideScene::Step(float throttle, float brake, float steer, float riderPos)
{
    PhysicsTick(kTick);
    mBike.mThrottleTarget = throttle;
    mBike.mBrakeTarget = brake;
    mBike.mFrontBrakeTarget = mBike.mBackBrakeTarget = 0.0f;
    mBike.mSteerTarget = steer;
    mBike.mRiderPosTarget = riderPos;
    mBike.UpdateControls(kTick);
}

void cRideScene::Cruise(float mph, float steer)
{
    Step(std::clamp((mph - Mph()) * 0.2f, 0.0f, 1.0f), 0.0f, steer, 1.0f);
}

void cRideScene::Drive(uint8_t throttle, uint8_t brake, int8_t steer, uint8_t frontBrake, uint8_t backBrake)
{
    PhysicsTick(kTick);
    sBikeControlInput in;
    in.mSteer = steer;
    in.mThrottle = throttle;
    in.mBrake = brake;
    in.mFrontBrake = frontBrake;
    in.mBackBrake = backBrake;
    in.mPreviousBrake = mPreviousBrake;
    in.mSpeed = Mph();
    in.mRaceFrame = mFrame++;
    mPreviousBrake = brake;
    mControl.ApplyControls(in, mBike, mEntry);
}

void cRideScene::DriveAt(float mph, int8_t steer)
{
    Drive(static_cast<uint8_t>(std::clamp((mph - Mph()) * 0.2f, 0.0f, 1.0f) * 255.0f), 0, steer);
}

void cRideScene::Restart()
{
    mBike.Reset(kStart, Matrix33::Identity);
    mSkin.Place(mBike.mPosition, mBike.mRotation);
    mRacer.mRaceStarted = false;
    mControl = cBikeControl{};
    mPreviousBrake = 0;
    mFrame = 0;
    for (int tick = 0; tick < 60; ++tick)
        Step(0.0f, 0.0f, 0.0f, 0.0f);
    mRacer.mRaceStarted = true;
}

} // namespace RideBench
