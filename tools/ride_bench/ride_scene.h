#pragma once
// The racing bike on a long flat triangle mesh, ridden by scripted controls: the handling files read
// through the tuning-file reader, the bike with its collision shape in the physics world, and a tick
// that steps the physics and then the controls, as the race does.
#include "physics/bike/bike_control.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "physics/world.h"

#include <memory>
#include <string>

namespace RideBench
{

inline constexpr float kTick = 1.0f / 60.0f;
inline constexpr float kMph = 2.2374146f; ///< mph per m/s
inline constexpr float kKmh = 3.6f;       ///< km/h per m/s

/// The files read from the handling folder, in order; a later file overrides an earlier one.
inline constexpr const char* kHandlingFiles[] = {"generic_phys.params", "ai_control.params", "starter_phys.params"};
/// The params name of the model the bench rides.
inline constexpr const char* kModelName = "starter";

/// Reads the handling files of folder into the handling set and the model's set-up data, then checks
/// that the set can build a bike. False with a message naming the file or variable at fault.
bool LoadHandling(const std::string& folder, std::string& error);

/// The mesh: a flat rectangle of ground at height 0, width metres across x and length metres along z,
/// centred on the origin, in squares of cell metres of two triangles each.
std::unique_ptr<cCollSkinKDTree> FlatMesh(float width, float length, float cell, eSurface surface);

/// The part upgrades of the bikes of the scenes made from then on: percents of the handling's upgrade
/// headroom, as the race's "upgrade/*" give them (-100..100 each).
struct sRideUpgrades
{
    int32_t mThrottle = 0;     ///< Top speed
    int32_t mTransmission = 0; ///< Acceleration
    int32_t mCornering = 0;
    int32_t mBraking = 0;
    int32_t mWheelie = 0;
    int32_t mExitWiggle = 0;
    int32_t mPowerSlide = 0;
    int32_t mFishTail = 0;
};
void SetRideUpgrades(const sRideUpgrades& upgrades);

/// The set-up gearing of the bikes of the scenes made from then on, as the race's "setup/gearratio_*" give
/// it: a multiplier above 0 with ratios for gears 1 to 6 is a custom gearbox, -1 the bike's own.
struct sRideGearing
{
    float mMultiplier = -1.0f;
    float mRatios[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
};
void SetRideGearing(const sRideGearing& gearing);

class cRideScene
{
public:
    static constexpr float kWidth = 4000.0f;
    static constexpr float kLength = 12000.0f;
    /// The start of every ride: upright near one end of the mesh, facing +z.
    static inline const Vector3 kStart = Vector3(0.0f, 0.5f, -5600.0f);

    /// Resets the world, registers the ground and the bike, and lets the bike settle for one second
    /// before the race starts. LoadHandling must have succeeded.
    explicit cRideScene(eSurface surface = eSurface::Track, eControllerKind controller = eControllerKind::Human,
                        float expThrottle = 0.0f, bool wet = false);
    cRideScene(const cRideScene&) = delete;
    cRideScene& operator=(const cRideScene&) = delete;

    KvBike& Bike() { return mBike; }
    const KvBike& Bike() const { return mBike; }
    /// Forward ground speed.
    float Mph() const { return mBike.mGroundVelocity.z * kMph; }
    /// Direction of the bike's forward axis in the ground plane, degrees, growing to the left.
    float HeadingDegrees() const;
    /// Pitch of the bike's forward axis above the ground, degrees.
    float PitchDegrees() const;
    /// True when position and orientation are all numbers.
    bool IsFinite() const;
    /// True when the bike is more than margin metres inside the mesh's edges.
    bool IsInside(float margin) const;

    /// One race tick: the physics, then the controls for the next tick.
    void Step(float throttle, float brake, float steer, float riderPos);
    /// Holds the forward speed near mph with the throttle, tucked, steering as given.
    void Cruise(float mph, float steer);
    /// One race tick driven by a controller state, through the bike control as the race drives it: the
    /// bytes as a pad or the keys give them (steer -127 full left; a key gives its full value).
    void Drive(uint8_t throttle, uint8_t brake, int8_t steer, uint8_t frontBrake = 0, uint8_t backBrake = 0);
    /// Drive with the throttle byte holding the forward speed near mph.
    void DriveAt(float mph, int8_t steer);
    /// Places the bike back at the start, at rest.
    void Restart();

private:
    std::unique_ptr<cCollSkinKDTree> mGround;
    PhysObj mGroundEntry;
    sKvBikeRacer mRacer;
    cBikeControl mControl;
    uint8_t mPreviousBrake = 0;
    int32_t mFrame = 0;
    KvBike mBike;
    CollSkinKvBike mSkin;
    BikePhysObj mEntry;
};

} // namespace RideBench
